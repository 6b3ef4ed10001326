/*
 * Drives the lid, the word card and the face frame by frame on the manual clock and checks clip
 * position, visibility and tap state after each step. Calls such as otevriPoklop or probud only
 * start a mode; the clip moves when frames() runs, so most results are read after that. Taps and
 * wake-ups are reported as events that the fixture counts at the stage.
 */
#include <memory>
#include <string>
#include <vector>

#include "WordMachineEnv.h"
#include "events/GameEvent.h"
#include "objects/wordmachine/Poklop.h"
#include "objects/wordmachine/Slovo.h"
#include "objects/wordmachine/Tvar.h"
#include "utils/GlobalSettings.h"
#include "utils/WordsManager.h"

namespace {

// Tests refer to these words by position: 0 Run, 1 I, 2 Christmas, 3 Everything. Reordering them
// changes what the tests check.
const char* kWords = R"(<databaze>
  <polozka><slovo>Run</slovo><kategorie>0</kategorie></polozka>
  <polozka><slovo>I</slovo><kategorie>0</kategorie></polozka>
  <polozka><slovo>Christmas</slovo><kategorie>0</kategorie></polozka>
  <polozka><slovo>Everything</slovo><kategorie>0</kategorie></polozka>
</databaze>)";

class PiecesTest : public WordMachineEnv {
 protected:
  void SetUp() override {
    WordMachineEnv::SetUp();
    ASSERT_TRUE(WordsManager::getInstance().nactiXML(kWords));
    // The lid gets this clip as its child; the fixture keeps its own pointer to read the current
    // frame.
    clip = plat::Layouts::createClip("PoklopAnim2");
    ASSERT_TRUE(clip);
    // The mode tests need at least one frame between closed (1) and open (the last).
    ASSERT_GE(clip->totalFrames(), 3);
    lid = std::make_shared<Poklop>(clip, 2);
    runtime->stage().addChild(lid);
    conns += runtime->stage().on(GameEvent::CARD_CLICKED, [this](plat::Event&) { ++clicks; });
    conns += runtime->stage().on(GameEvent::MACHINE_WAKE, [this](plat::Event&) { ++wakes; });
  }
  void TearDown() override {
    // The listeners hold this fixture's address, so they go before the environment is taken down.
    conns.clear();
    WordMachineEnv::TearDown();
  }
  void tapLid() {
    // The event goes straight to the lid without a hit test, so whether it counts is decided by
    // the lid's own state.
    plat::PointerEvent e(plat::events::CLICK, 10, 10);
    lid->dispatch(e);
  }
  bool victoryShown(int i) const { return lid->getChildByName("victory" + std::to_string(i))->visible(); }

  plat::ClipPtr clip;
  std::shared_ptr<Poklop> lid;
  plat::Connections conns;
  int clicks = 0, wakes = 0;
};

TEST_F(PiecesTest, LidTakesOverItsClipBelowEverythingAndStartsClosed) {
  EXPECT_EQ(lid->getChildIndex(clip.get()), 0);
  EXPECT_DOUBLE_EQ(clip->x(), 170);
  EXPECT_DOUBLE_EQ(clip->y(), 101);
  EXPECT_EQ(clip->currentFrame(), 1);
  EXPECT_FALSE(lid->otevren());
  EXPECT_FALSE(lid->takesTaps());
  EXPECT_FALSE(lid->mouseChildren());
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(victoryShown(i));
  EXPECT_FALSE(lid->getChildByName("indikator")->visible());
}

// The mode table: each mode moves the clip one frame per app frame and ends as the table says.
TEST_F(PiecesTest, LidModesStepTheClipAndShowWhatEachModeShows) {
  const int last = clip->totalFrames();
  lid->setSlovo(0);
  lid->otevriPoklop();
  // Opening takes one step fewer than the clip has frames: with 5 frames, steps 1 to 3 show frames
  // 2 to 4 without taps, and step 4 reaches frame 5.
  for (int f = 2; f < last; ++f) {
    frames(1);
    EXPECT_EQ(clip->currentFrame(), f);
    EXPECT_FALSE(lid->otevren());
    EXPECT_FALSE(lid->takesTaps()) << "no taps while opening";
  }
  frames(1);
  EXPECT_EQ(clip->currentFrame(), last);
  EXPECT_TRUE(lid->otevren());
  EXPECT_TRUE(lid->takesTaps()) << "taps from the frame the clip reaches its last frame";
  EXPECT_FALSE(lid->animating());

  lid->spatne();
  EXPECT_EQ(lid->child<plat::Clip>("indikator")->currentFrame(), 2);
  lid->zavriPoklop();
  EXPECT_FALSE(lid->takesTaps()) << "a closing lid stops taking taps at once";
  frames(1);
  EXPECT_EQ(clip->currentFrame(), last - 1);
  EXPECT_FALSE(lid->getChildByName("indikator")->visible()) << "the mark goes on the first closing frame";
  EXPECT_FALSE(lid->otevren());
  // More steps than the way back needs, so this also shows that the clip stops at frame 1 instead
  // of running on.
  frames(last);
  EXPECT_EQ(clip->currentFrame(), 1);
  EXPECT_FALSE(lid->animating());

  // closed and told to close: one frame, then it stops
  lid->zavriPoklop();
  frames(1);
  EXPECT_FALSE(lid->animating());

  lid->win();
  // From frame 1 the last frame is last - 1 steps away, so the victory picture must still be
  // hidden one step before. Its number, 2, is the one the lid was constructed with.
  frames(last - 2);
  EXPECT_FALSE(victoryShown(2));
  frames(1);
  EXPECT_TRUE(victoryShown(2));
  for (int i : {0, 1, 3, 4}) EXPECT_FALSE(victoryShown(i));
  EXPECT_FALSE(lid->otevren()) << "the word stays hidden at the win";

  // fully open and told to open: the word and taps come on the next frame
  lid->otevriPoklop();
  frames(1);
  EXPECT_TRUE(lid->otevren());
  EXPECT_TRUE(lid->takesTaps());
}

TEST_F(PiecesTest, LidOpeningWhileTheGameTakesNoAnswersStaysDeaf) {
  lid->setTapsAllowed(false);
  lid->otevriPoklop();
  frames(clip->totalFrames());
  EXPECT_TRUE(lid->otevren());
  EXPECT_FALSE(lid->takesTaps());
  // The lid is already open, so the second otevriPoklop has no way left to go and taps come with
  // the next frame.
  lid->setTapsAllowed(true);
  lid->otevriPoklop();
  frames(1);
  EXPECT_TRUE(lid->takesTaps());
}

TEST_F(PiecesTest, ASecondTapOnALidIsIgnored) {
  lid->otevriPoklop();
  frames(clip->totalFrames());
  // No frame runs between the two taps, so the first one alone must make the lid deaf.
  tapLid();
  tapLid();
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(lid->takesTaps());
}

TEST_F(PiecesTest, LidAndCardShowWordsByTheLetterCaseRuleAndShrinkLongOnes) {
  auto& letters = GlobalSettings::getInstance().letters;
  auto card = std::make_shared<wordmachine::Slovo>(0);
  runtime->stage().addChild(card);
  EXPECT_EQ(card->textField()->text(), "?");
  struct Case {
    int word;
    int state;
    const char* shown;
  };
  // Each row is word index, letter case (0 lowercase, 1 capitalized, 2 uppercase) and shown text.
  // "I" and "Christmas" keep their capital in lowercase.
  const std::vector<Case> cases = {{0, 0, "run"}, {1, 0, "I"},         {2, 0, "Christmas"}, {0, 1, "Run"},
                                   {0, 2, "RUN"}, {2, 2, "CHRISTMAS"}, {1, 2, "I"}};
  for (const auto& c : cases) {
    letters.currentState = c.state;
    lid->setSlovo(c.word);
    EXPECT_EQ(lid->slovo(), c.word);
    EXPECT_EQ(lid->textField()->text(), c.shown);
    card->setSlovo(WordsManager::getInstance().getWordAtIndex(c.word));
    EXPECT_EQ(card->textField()->text(), c.shown);
  }
  letters.currentState = 0;
  lid->setSlovo(0);
  EXPECT_EQ(lid->textField()->textFormat().size.value_or(0), 30);
  // The field's y is its top edge, so half the text height is added; the middle of the text must
  // lie at 75.
  const double bandMiddle = lid->textField()->y() + lid->textField()->textHeight() / 2;
  EXPECT_NEAR(bandMiddle, 52 + 23, 0.5);
  letters.currentState = 2;
  lid->setSlovo(3);  // EVERYTHING
  // In capitals this word is too wide at 30 points, so it must shrink until it fits the box width
  // minus 15.
  EXPECT_LT(lid->textField()->textFormat().size.value_or(0), 30);
  EXPECT_LE(lid->textField()->textWidth(), lid->textField()->boxWidth() - 15);
  lid->setSlovo(0);
  EXPECT_EQ(lid->textField()->textFormat().size.value_or(0), 30) << "each word starts at the full size";
  card->setSlovo("Everything");
  // The card's full size is 35, not the lid's 30, and it too must come back after a long word.
  EXPECT_LT(card->textField()->textFormat().size.value_or(0), 35);
  card->setSlovo("Run");
  EXPECT_EQ(card->textField()->textFormat().size.value_or(0), 35);
  letters.currentState = 0;
}

TEST_F(PiecesTest, FaceWakesInOneFrameLessThanItsWakeClipAndShowsOneStateAtATime) {
  auto face = std::make_shared<Tvar>();
  runtime->stage().addChild(face);
  const int n = face->probuzeni()->totalFrames();
  ASSERT_GE(n, 2);
  EXPECT_TRUE(face->probuzeni()->visible());
  EXPECT_FALSE(face->emoceAno()->visible());
  face->probud();
  // The wake clip starts on frame 1 and needs n - 1 steps to its end: with 10 frames nothing is
  // reported after 8 steps, and the ninth reports.
  frames(n - 2);
  EXPECT_EQ(wakes, 0);
  frames(1);
  EXPECT_EQ(wakes, 1);
  EXPECT_EQ(face->probuzeni()->currentFrame(), n);
  // Extra frames show that the wake is reported once, not again while the clip rests on its last
  // frame.
  frames(5);
  EXPECT_EQ(wakes, 1);

  face->mluv(true);
  EXPECT_TRUE(face->mluveni()->isPlaying());
  face->spravne();
  EXPECT_TRUE(face->emoceAno()->visible());
  EXPECT_FALSE(face->probuzeni()->visible());
  EXPECT_FALSE(face->mluveni()->visible());
  face->spatne();
  EXPECT_TRUE(face->emoceNe()->visible());
  EXPECT_FALSE(face->emoceAno()->visible());
  // Ending speech hides the emotion and returns to the awake picture on its last frame, without
  // playing the wake again; the speech clip is rewound and stopped.
  face->mluv(false);
  EXPECT_FALSE(face->emoceNe()->visible());
  EXPECT_TRUE(face->probuzeni()->visible());
  EXPECT_EQ(face->probuzeni()->currentFrame(), n) << "awake, where it stood";
  EXPECT_EQ(face->mluveni()->currentFrame(), 1);
  EXPECT_FALSE(face->mluveni()->isPlaying());

  // a wake cut short by removal never reports
  face->probud();
  // After removal, n + 2 frames would be more than enough to finish the wake, yet the count stays
  // at 1 and the clip is back on frame 1.
  frames(1);
  runtime->stage().removeChild(face);
  frames(n + 2);
  EXPECT_EQ(wakes, 1);
  EXPECT_EQ(face->probuzeni()->currentFrame(), 1);
}

}  // namespace
