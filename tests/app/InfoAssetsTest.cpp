#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <cairo.h>

#include "../platform/FreshLayouts.h"
#include "../platform/TraceCapture.h"
#include "LayoutChecks.h"
#include "platform/display/Container.h"
#include "platform/store/Files.h"
#include "platform/runner/LayoutPreview.h"
#include "platform/display/Layouts.h"
#include "utils/ProjectVars.h"

// Everything the info screen names is shipped: its sound, its layout symbols with the children the
// code looks for, and every picture those symbols draw.
namespace {

const std::string kAssets = LUMEKO_ASSETS_DIR;

TEST(InfoAssets, LayoutsHoldWhatTheCodeNames) {
  EXPECT_TRUE(plat::Files::exists(kAssets + "/snd/" + ProjectVars::BUTTON_SOUND));
  std::vector<std::string> traces;
  TraceCapture capture(traces);
  FreshLayouts layouts;
  ASSERT_TRUE(plat::Layouts::loadFolder(kAssets + "/layouts"));
  struct Row {
    const char* symbol;
    int w, h;
  };
  for (const Row r : {Row{"Info", 1280, 800}, Row{"Info_TV", 1024, 768}}) {
    SCOPED_TRACE(r.symbol);
    auto scene = std::dynamic_pointer_cast<plat::Container>(plat::Layouts::create(r.symbol));
    ASSERT_TRUE(scene);
    EXPECT_TRUE(std::dynamic_pointer_cast<plat::Container>(scene->getChildByName("text_mc")));
    EXPECT_TRUE(scene->getChildByName("back"));
    ASSERT_TRUE(rendersFrame(r.symbol, 1, r.w, r.h));
  }
  expectNoLayoutFaults(traces);
}

}  // namespace
