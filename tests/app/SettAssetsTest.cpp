/*
 * Checks the shipped assets without opening the settings scene. One test looks for the sound files
 * on disk; the other loads the real layouts, builds each symbol, queries its children by name and
 * type, and renders frames. That second test captures traces from its start, so layout faults
 * logged while loading, building or rendering are judged once, at its end.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "../platform/FreshLayouts.h"
#include "../platform/TraceCapture.h"
#include "LayoutChecks.h"
#include "objects/sett/Slovo.h"
#include "platform/display/Clip.h"
#include "platform/store/Files.h"
#include "platform/runner/LayoutPreview.h"
#include "platform/display/Layouts.h"
#include "platform/text/TextField.h"
#include "scenes/Sett.h"
#include "utils/ProjectVars.h"

#include <cairo.h>

// Everything the settings screen names is shipped: its sounds, its layout symbols with the children
// the code looks for, and every picture those symbols draw.
namespace {

const std::string kAssets = LUMEKO_ASSETS_DIR;

TEST(SettAssets, SoundsExist) {
  // The music constant is a bare name, so the extension is added here; the others are used as file
  // names unchanged.
  for (std::string f : {std::string(Sett::MUSIC) + ".mp3", std::string(Sett::SLIDER_SOUND),
                        std::string(Sett::WARNING_SOUND), ProjectVars::BUTTON_SOUND})
    EXPECT_TRUE(plat::Files::exists(kAssets + "/snd/" + f)) << f;
}

TEST(SettAssets, LayoutsHoldWhatTheCodeNames) {
  std::vector<std::string> traces;
  TraceCapture capture(traces);
  FreshLayouts layouts;
  plat::Layouts::setPictureFolder(kAssets + "/pic/");
  ASSERT_TRUE(plat::Layouts::loadFolder(kAssets + "/layouts"));
  // Each symbol is paired with the pixel size its first frame is rendered at.
  for (auto [symbol, w, h] :
       std::vector<std::tuple<const char*, int, int>>{{"Sett", 1280, 800}, {"Sett_TV", 1024, 768}}) {
    SCOPED_TRACE(symbol);
    auto m = std::dynamic_pointer_cast<plat::Clip>(plat::Layouts::create(symbol));
    ASSERT_TRUE(m);
    for (const char* name :
         {"back", "speed", "letters", "playerZpet", "playerDale", "lowWords", "lowWords_spell"})
      EXPECT_TRUE(m->getChildByName(name)) << name;
    // Here the type matters too: the scene's text is read through a TextField.
    EXPECT_TRUE(m->child<plat::TextField>("jmeno_txt"));
    for (const char* name : {"music", "sounds", "kat0", "kat1", "kat2", "kat3", "kat4", "kat5"}) {
      auto c = m->child<plat::Clip>(name);
      ASSERT_TRUE(c) << name;
      // The scene shows a switched-off toggle or the chosen tab on frame 2, so a single frame is
      // not enough.
      EXPECT_GE(c->totalFrames(), 2) << name;
    }
    int wheels = 0, tabs = 0;
    for (auto& c : m->children()) {
      // Matches anywhere in the name, so "kolo0" counts as a wheel.
      if (c->name().find("kolo") != std::string::npos) ++wheels;
      if (c->name().find("kat") != std::string::npos) ++tabs;
    }
    EXPECT_GE(wheels, 1);
    // kat0 to kat5 were each found above, so a count of 6 means no other child's name contains
    // "kat".
    EXPECT_EQ(tabs, 6);  // every child named with "kat" is a tab
    ASSERT_TRUE(rendersFrame(symbol, 1, w, h));
  }
  // The word toggle is a symbol of its own, so it is built and checked apart from the two screens.
  auto t = std::dynamic_pointer_cast<plat::Clip>(plat::Layouts::create(sett::Slovo::SYMBOL));
  ASSERT_TRUE(t);
  EXPECT_TRUE(t->child<plat::TextField>("slovo_txt"));
  auto ind = t->child<plat::Clip>("indikator");
  ASSERT_TRUE(ind);
  EXPECT_GE(ind->totalFrames(), 2);
  // Second frames too: toggles off, tabs chosen, the word indicator off.
  for (auto& [symbol, frame] : std::vector<std::pair<const char*, int>>{{"SettMusic", 2},
                                                                        {"SettSounds", 2},
                                                                        {"SettKat3", 2},
                                                                        {"SettIndikator", 2},
                                                                        {"SettLowWords", 1},
                                                                        {"SettLowWordsSpell_TV", 1}}) {
    ASSERT_TRUE(rendersFrame(symbol, frame, 300, 300)) << symbol;
  }
  // Must stay last, after every load and render has had its chance to log.
  expectNoLayoutFaults(traces);
}

}  // namespace
