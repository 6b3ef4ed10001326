/*
 * Checks the shipped assets against the names in the menu's code, without running the menu. One
 * test looks for sound files, the other loads the whole layout folder, inspects the menu symbols
 * through the menu's own lookup functions and renders chosen frames while a trace capture collects
 * any faults.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../platform/FreshLayouts.h"
#include "../platform/TraceCapture.h"
#include "LayoutChecks.h"
#include "objects/butts/ButtMoreGames.h"
#include "objects/butts/ButtRate.h"
#include "platform/display/Clip.h"
#include "platform/store/Files.h"
#include "platform/runner/LayoutPreview.h"
#include "platform/display/Layouts.h"
#include "scenes/Menu.h"
#include "utils/ProjectVars.h"

#include <cairo.h>

// Everything the main menu names is shipped: its sounds, its layout symbols with the children the
// code looks for, and every picture those symbols draw.
namespace {

const std::string kAssets = LUMEKO_ASSETS_DIR;

TEST(MenuAssets, SoundsExist) {
  // The music name is kept without its extension, so ".mp3" is added here to get the file name.
  for (std::string f : {std::string(Menu::GREETING), std::string(Menu::BELT_SOUND),
                        std::string(Menu::MUSIC) + ".mp3", ProjectVars::BUTTON_SOUND,
                        std::string("music/default_background.mp3"), std::string("menu/players_uvod.mp3")})
    EXPECT_TRUE(plat::Files::exists(kAssets + "/snd/" + f)) << f;
}

TEST(MenuAssets, LayoutsHoldWhatTheCodeNames) {
  std::vector<std::string> traces;
  // The capture starts before the folder is loaded, so that faults from reading as well as from
  // drawing reach the final check.
  TraceCapture capture(traces);
  FreshLayouts layouts;
  ASSERT_TRUE(plat::Layouts::loadFolder(kAssets + "/layouts"));
  for (const char* symbol : {"Menu", "Menu_TV"}) {
    SCOPED_TRACE(symbol);
    auto m = std::dynamic_pointer_cast<plat::Clip>(plat::Layouts::create(symbol));
    ASSERT_TRUE(m);
    std::vector<int> digits(8, 0);
    std::vector<std::string> scenes;
    for (auto& c : m->children()) {
      // Only names with a wheel speed get here, and their last digit is the index: "kolo_c3"
      // counts under 3.
      if (auto s = Menu::wheelSpeed(c->name())) ++digits[c->name().back() - '0'];
      auto scene = Menu::sceneOfButton(c->name());
      if (!scene.empty()) scenes.push_back(scene);
    }
    for (int d = 0; d < 8; ++d) EXPECT_GE(digits[d], 1) << "a wheel kolo" << d;
    // Compared in child order and in full, so a missing, duplicate or reordered button fails.
    EXPECT_EQ(scenes, (std::vector<std::string>{"Players", "Records", "Info"}));
    auto sett = m->child<plat::Clip>("Sett_btn");
    ASSERT_TRUE(sett);
    // Pressing the settings button shows frame 3, so fewer frames would leave it without its
    // pressed look.
    EXPECT_GE(sett->totalFrames(), 3);
    auto progress = sett->child<plat::Clip>("parentalClip");
    ASSERT_TRUE(progress);
    EXPECT_GE(progress->totalFrames(), 2);
    ASSERT_TRUE(rendersFrame(symbol, 1, 1280, 800));
  }
  for (const char* symbol : {"ButtRate", "ButtMoreGames"}) {
    EXPECT_TRUE(plat::Layouts::definition(symbol)) << symbol;
    ASSERT_TRUE(rendersFrame(symbol, 1, 200, 200));
  }
  // Pressed frames too.
  for (auto& [symbol, frame] :
       std::vector<std::pair<const char*, int>>{{"MenuSettBtn", 3}, {"MenuPlayersMc", 15}}) {
    ASSERT_TRUE(rendersFrame(symbol, frame, 200, 200));
  }
  expectNoLayoutFaults(traces);
}

}  // namespace
