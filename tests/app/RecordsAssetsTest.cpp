/*
 * Checks the shipped sounds and layouts of the records screen without opening the screen. The
 * layout test loads the folder once, then creates each symbol, in its plain and _TV form where
 * both exist, and looks up children by name and type. Traces are captured from before the load
 * until the final check, which therefore also covers the frames rendered in between.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../platform/FreshLayouts.h"
#include "../platform/TraceCapture.h"
#include "LayoutChecks.h"
#include "objects/records/RecordTable.h"
#include "platform/display/Clip.h"
#include "platform/store/Files.h"
#include "platform/runner/LayoutPreview.h"
#include "platform/display/Layouts.h"
#include "platform/text/TextField.h"
#include "scenes/Records.h"
#include "utils/ProjectVars.h"

#include <cairo.h>

// Everything the records screen names is shipped: its sounds, its layout symbols with the children
// the code looks for, and every picture those symbols draw.
namespace {

const std::string kAssets = LUMEKO_ASSETS_DIR;

TEST(RecordsAssets, SoundsExist) {
  // Both entries have to be of one type for the list to be deduced, so the slide sound is turned
  // into a string first.
  for (std::string f : {std::string(Records::SLIDE_SOUND), ProjectVars::BUTTON_SOUND})
    EXPECT_TRUE(plat::Files::exists(kAssets + "/snd/" + f)) << f;
}

TEST(RecordsAssets, LayoutsHoldWhatTheCodeNames) {
  std::vector<std::string> traces;
  TraceCapture capture(traces);
  FreshLayouts layouts;
  ASSERT_TRUE(plat::Layouts::loadFolder(kAssets + "/layouts"));
  for (const char* symbol : {"Records", "Records_TV"}) {
    SCOPED_TRACE(symbol);
    auto m = std::dynamic_pointer_cast<plat::Clip>(plat::Layouts::create(symbol));
    ASSERT_TRUE(m);
    EXPECT_TRUE(m->getChildByName("back"));
    EXPECT_TRUE(m->getChildByName("resetBack"));
    for (const char* b : {"reset", "resetYes", "resetNo"}) {
      // The typed lookup asks for more than presence: a child of that name that is not a clip
      // gives null and fails, since the code needs frames to switch.
      auto c = m->child<plat::Clip>(b);
      ASSERT_TRUE(c) << b;
      // Frame 2 is the pressed look, so a button with a single frame would have nothing to show
      // while held.
      EXPECT_GE(c->totalFrames(), 2) << b;
    }
    EXPECT_TRUE(m->child<plat::Clip>("sipky"));
    ASSERT_TRUE(rendersFrame(symbol, 1, 1280, 800));
  }
  for (const char* symbol : {"RecordCard", "RecordCard_TV"}) {
    SCOPED_TRACE(symbol);
    auto m = std::dynamic_pointer_cast<plat::Clip>(plat::Layouts::create(symbol));
    ASSERT_TRUE(m);
    EXPECT_TRUE(m->child<plat::TextField>("katName"));
    EXPECT_TRUE(m->getChildByName("maska"));
  }
  auto t = std::dynamic_pointer_cast<plat::Clip>(plat::Layouts::create("RecordTable"));
  ASSERT_TRUE(t);
  EXPECT_TRUE(t->child<plat::TextField>("hra_txt"));
  // A table has three rows, and the row number is the suffix of its children: row 0 uses avatar0,
  // jmeno0 and score0.
  for (int i = 0; i < 3; ++i) {
    const std::string d = std::to_string(i);
    auto ph = t->child<plat::Clip>("avatar" + d);
    ASSERT_TRUE(ph) << i;
    EXPECT_GE(ph->totalFrames(), 2);
    EXPECT_TRUE(t->child<plat::TextField>("jmeno" + d)) << i;
    EXPECT_TRUE(t->child<plat::TextField>("score" + d)) << i;
  }
  // Pressed frames and the placeholder's last frame too.
  for (auto& [symbol, frame] : std::vector<std::pair<const char*, int>>{{"RecordsReset", 2},
                                                                        {"RecordsYes", 2},
                                                                        {"RecordsNo", 2},
                                                                        {"RecordAvatarPh", 2},
                                                                        {"RecordsSipky", 12}}) {
    // The screens above were drawn on their first frame only, so a picture used just by these
    // later frames would otherwise go unnoticed.
    ASSERT_TRUE(rendersFrame(symbol, frame, 400, 200));
  }
  expectNoLayoutFaults(traces);
}

}  // namespace
