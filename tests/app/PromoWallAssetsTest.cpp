/*
 * Loads the shipped assets through the same parser, image loader and layout registry that the code
 * under test names, and checks them against constants taken from the classes themselves. The first
 * test parses the list and follows each entry to its icon on disk. The second loads the layout
 * folder once, creates symbols from it, looks up the named children and renders frames. Traces are
 * collected from before that load, so the closing check covers both the loading and the drawing.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <set>
#include <string>
#include <vector>

#include "../platform/FreshLayouts.h"
#include "../platform/TraceCapture.h"
#include "LayoutChecks.h"
#include "platform/display/Clip.h"
#include "platform/display/Image.h"
#include "platform/display/Layouts.h"
#include "platform/runner/LayoutPreview.h"
#include "platform/store/Files.h"
#include "scenes/MoreGames.h"
#include "utils/OtherApps.h"
#include "utils/ProjectVars.h"

// Everything the more-games screen and the promotion walls name is shipped: the list with its
// twelve apps and their icons, the sounds, the layout symbols with the children the code looks for
// (a banner clip has one frame per app of its list), and every picture they draw.
namespace {

const std::string kAssets = LUMEKO_ASSETS_DIR;

TEST(PromoWallAssets, TheListHoldsTwelveAppsWithTheirIconsAndWebLinks) {
  auto text = plat::Files::read(kAssets + "/xml/" + MoreGames::LIST_FILE);
  ASSERT_TRUE(text);
  std::vector<Game::Item> items;
  std::string error;
  ASSERT_TRUE(MoreGames::parseList(*text, items, error)) << error;
  ASSERT_EQ(items.size(), 12u);
  std::set<std::string> links;
  // The checks on a name and link let the loop go on to the next entry, but an icon that fails to
  // load ends the test, because its bitmap is read right after.
  for (const auto& i : items) {
    SCOPED_TRACE(i.name);
    EXPECT_FALSE(i.name.empty());
    // A reverse search that starts at position 0 can match only there, so a result of 0 means the
    // link begins with this prefix.
    EXPECT_EQ(i.link.rfind("https://play.google.com/store/apps/details?id=com.norvane.", 0), 0u) << i.link;
    links.insert(i.link);
    EXPECT_EQ(i.icon.rfind("more_games/", 0), 0u);
    EXPECT_EQ(i.icon.substr(i.icon.size() - 4), ".png");
    auto icon = plat::loadImageFile(kAssets + "/pic/" + i.icon);
    ASSERT_TRUE(icon) << icon.error;
    EXPECT_EQ(icon.bitmap->width(), icon.bitmap->height());
  }
  // The set drops duplicates, so twelve links here mean that no two entries lead to the same page.
  EXPECT_EQ(links.size(), 12u) << "twelve different apps";
  for (const char* s : {"dragEffect.mp3", "effects/button3.mp3"})
    EXPECT_TRUE(plat::Files::exists(kAssets + "/snd/" + s)) << s;
}

TEST(PromoWallAssets, LayoutsHoldWhatTheCodeNames) {
  std::vector<std::string> traces;
  TraceCapture capture(traces);
  FreshLayouts layouts;
  ASSERT_TRUE(plat::Layouts::loadFolder(kAssets + "/layouts"));
  struct Wall {
    const char* symbol;
    const char* banners;  // the banner clips' symbols: this and the clip's number
    // One inner list per banner clip; its length is the number of frames that clip must have.
    const std::vector<std::vector<int>>* lists;
    std::vector<const char*> buttons;
  } walls[] = {
      {"IntroPromo", "IntroPromoBanner", &OtherApps::INTRO_PROMO, {"btn_SkipAndPlay", "btn_SkipAndBack", "btnMore", "btnMoreZUL"}},
      {"Intro_iPhone", "IntroPhoneBanner", &OtherApps::INTRO_IPHONE, {"btn_SkipAndPlay", "btn_SkipAndBack", "btn_More"}},
  };
  for (const auto& w : walls) {
    SCOPED_TRACE(w.symbol);
    auto wall = std::dynamic_pointer_cast<plat::Clip>(plat::Layouts::create(w.symbol));
    ASSERT_TRUE(wall);
    EXPECT_EQ(wall->totalFrames(), 2);
    // Lists count from 0 and clips from 1: list 0 of the first wall belongs to the child bannner1,
    // drawn by the symbol IntroPromoBanner1.
    for (std::size_t i = 0; i < w.lists->size(); ++i) {
      auto clip = wall->child<plat::Clip>("bannner" + std::to_string(i + 1));
      ASSERT_TRUE(clip) << i + 1;
      EXPECT_EQ(clip->totalFrames(), int((*w.lists)[i].size())) << i + 1;
      for (int f = 1; f <= clip->totalFrames(); ++f) {
        ASSERT_TRUE(rendersFrame(w.banners + std::to_string(i + 1), f, 320, 400));
      }
    }
    // The number after the last list must be free. With three lists a bannner4 would be a clip
    // that no list fills.
    EXPECT_FALSE(wall->getChildByName("bannner" + std::to_string(w.lists->size() + 1)));
    for (const char* b : w.buttons) EXPECT_TRUE(wall->getChildByName(b)) << b;
    for (int frame : {1, 2}) {
      // Frame 1 is drawn at 1024 by 768 and frame 2 at 1280 by 800.
      ASSERT_TRUE(rendersFrame(w.symbol, frame, frame == 1 ? 1024 : 1280, frame == 1 ? 768 : 800));
    }
  }
  auto screen = std::dynamic_pointer_cast<plat::Container>(plat::Layouts::create(MoreGames::SYMBOL));
  ASSERT_TRUE(screen);
  auto bg = screen->child<plat::Clip>("bmp_pozadi");
  ASSERT_TRUE(bg);
  EXPECT_EQ(bg->totalFrames(), 2);
  EXPECT_TRUE(screen->getChildByName("back_btn"));
  auto tile = std::dynamic_pointer_cast<plat::Container>(plat::Layouts::create(Game::SYMBOL));
  ASSERT_TRUE(tile);
  for (const char* c : {"text_txt", "maska", "back"}) EXPECT_TRUE(tile->getChildByName(c)) << c;
  // The element type comes from the first entry, the only one that spells out the pair; the others
  // convert to it.
  for (auto [sym, frame] : {std::pair{"MoreGamesBg", 1}, {"MoreGamesBg", 2}, {"Game", 1}}) {
    ASSERT_TRUE(rendersFrame(sym, frame, 1280, 800));
  }
  expectNoLayoutFaults(traces);
}

}  // namespace
