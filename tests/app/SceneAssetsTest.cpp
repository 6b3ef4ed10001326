// Every scene made on the scene base, in both layouts: its class names are registered, its layout
// symbol exists and holds the back button and every child the scene's code names.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "../platform/FreshLayouts.h"
#include "../platform/TraceCapture.h"
#include "platform/display/Container.h"
#include "platform/display/Layouts.h"
#include "scenes/Scene.h"
#include "utils/SceneRegistry.h"

namespace {

// The child at a dotted path ("Sett_btn.parentalClip"), or nullptr.
plat::DisplayObjectPtr childAt(const plat::DisplayObjectPtr& scene, const std::string& path) {
  // An empty path returns the scene itself, since the loop then reads no part.
  plat::DisplayObjectPtr at = scene;
  std::stringstream parts(path);
  std::string part;
  while (at && std::getline(parts, part, '.')) {
    // A part below something that is not a container ends the walk with nullptr, just as a missing
    // child does.
    auto c = std::dynamic_pointer_cast<plat::Container>(at);
    at = c ? c->getChildByName(part) : nullptr;
  }
  return at;
}

TEST(SceneAssets, EverySceneAndLayoutHoldsWhatItsCodeNeeds) {
  // Declared before the capture that fills it, so it is destroyed after it.
  std::vector<std::string> traces;
  TraceCapture capture(traces);
  FreshLayouts layouts;
  ASSERT_TRUE(plat::Layouts::loadFolder(LUMEKO_ASSETS_DIR "/layouts"));

  std::vector<std::string> names;
  for (const auto& scene : Scene::all()) {
    names.push_back(scene.name);
    for (const auto& [cls, row] : scene.classes()) {
      SCOPED_TRACE(cls);
      EXPECT_TRUE(SceneRegistry::has(cls));
      // ASSERT rather than EXPECT, because the symbol is used to build the view; a failure here
      // ends the test, so later scenes go unchecked.
      ASSERT_TRUE(row->symbol);
      auto view = plat::Layouts::create(row->symbol);
      ASSERT_TRUE(view) << row->symbol;
      // A scene may have no back button; its row then holds null and the check is skipped.
      if (row->back) {
        EXPECT_TRUE(childAt(view, row->back)) << row->back;
      }
      for (const auto& need : scene.needs) EXPECT_TRUE(childAt(view, need)) << need;
    }
    // For a scene with one name, the 4:3 row is taken straight from the scene, so that its layout
    // gets the same symbol, back button and child checks.
    if (scene.names == Scene::Names::One) {
      SCOPED_TRACE(scene.name);
      ASSERT_TRUE(scene.tv->symbol);
      auto view = plat::Layouts::create(scene.tv->symbol);
      ASSERT_TRUE(view) << scene.tv->symbol;
      if (scene.tv->back) {
        EXPECT_TRUE(childAt(view, scene.tv->back)) << scene.tv->back;
      }
      for (const auto& need : scene.needs) EXPECT_TRUE(childAt(view, need)) << need;
    }
  }
  // Guards the loop above: with an empty scene list it would pass without checking anything.
  for (const char* expected : {"Menu", "Info"})
    EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
  for (auto& l : traces) EXPECT_EQ(l.find("unknown symbol"), std::string::npos) << l;
}

}  // namespace
