// The word gear and the loudspeaker on the shipped pictures and layouts, driven through pointer
// input on a stretched root, with a manual clock.
#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "WordMachineEnv.h"
#include "events/GameEvent.h"
#include "objects/gears/Kolo.h"
#include "objects/gears/Repro.h"
#include "platform/display/Container.h"
#include "platform/input/Input.h"
#include "scenes/Gears.h"
#include "utils/GlobalSettings.h"
#include "utils/ProjectVars.h"
#include "utils/SoundManager.h"

namespace {

// Builds the pieces straight onto the root without the Gears scene, so the tests call what a scene
// would call after a drop. gearLayout supplies each piece's axle, tray place, typ, smer and speed,
// and got records in order the drag, drop and tap events that reach the stage. Nothing moves on
// until frames() runs.
class GearsPiecesTest : public WordMachineEnv {
 protected:
  void SetUp() override {
    WordMachineEnv::SetUp();
    ProjectVars::SND_DIR = std::string(LUMEKO_ASSETS_DIR) + "/snd/";
    ProjectVars::efekty = -1;
    gearLayout = {
        {300, 200, 100, 650, 4, -1, 1},   // gear 0
        {600, 300, 400, 650, 2, 1, 1.6},  // gear 1
        {700, 450, 500, 700, 12, 1, 1},   // gear 2: no pictures of typ 12
    };
    for (const char* t : {GameEvent::OBJECT_DRAGGED, GameEvent::OBJECT_DROPPED, GameEvent::CARD_CLICKED})
      conns += runtime->stage().on(t, [this](plat::Event& e) {
        // The pointer form of any_cast gives null for another payload type instead of throwing.
        // The payload must be exactly a shared_ptr to DisplayObject; anything else is recorded as
        // null and fails the tests' pointer comparisons.
        auto* d = std::any_cast<std::shared_ptr<plat::DisplayObject>>(&e.val);
        got.emplace_back(e.type, d ? d->get() : nullptr);
      });
  }
  void TearDown() override {
    gearLayout.clear();
    WordMachineEnv::TearDown();
  }
  // The root stretched like the app's: logical pixels times the scale factors.
  void stretch(double sx, double sy) {
    // The global factors and the root's scale must agree: screen() multiplies by the globals,
    // while the root's own scale decides where a piece is drawn. At 1.5 by 0.96, logical (120,
    // 640) is screen (180, 614.4).
    GlobalConsts::SCALE_X = sx, GlobalConsts::SCALE_Y = sy;
    root->setScaleX(sx);
    root->setScaleY(sy);
  }
  std::shared_ptr<Kolo> gear(const std::string& word, int id) {
    auto k = std::make_shared<Kolo>(word, id, entry(id));
    root->addChild(k);
    // Gives up after 50 frames and returns the gear even if incomplete, because the failing
    // picture test needs such a gear. Other callers check complete() themselves.
    for (int i = 0; i < 50 && !k->complete(); ++i) frames(1);
    return k;
  }
  // Screen pixels of a logical point.
  plat::Point screen(double x, double y) const {
    return {x * GlobalConsts::SCALE_X, y * GlobalConsts::SCALE_Y};
  }
  std::vector<std::string> types() const {
    std::vector<std::string> v;
    for (auto& g : got) v.push_back(g.first);
    return v;
  }

  std::vector<std::pair<std::string, plat::DisplayObject*>> got;
  // The gears of the scene being played, as the game gives them to its pieces.
  std::vector<GearEntry> gearLayout;
  std::optional<GearEntry> entry(int id) const {
    // An id outside the layout gives no entry. The result is a copy, so a later push_back to
    // gearLayout cannot leave it dangling.
    if (id < 0 || static_cast<std::size_t>(id) >= gearLayout.size()) return std::nullopt;
    return gearLayout[static_cast<std::size_t>(id)];
  }
};

TEST_F(GearsPiecesTest, GearCompletesWithItsChildrenInDrawingOrderAtItsTrayPlace) {
  // Built by hand instead of through gear(), which would run frames before the hidden state could
  // be checked.
  auto k = std::make_shared<Kolo>("cat", 0, entry(0));
  EXPECT_FALSE(k->visible()) << "nothing shows before the pictures load";
  root->addChild(k);
  // The number in the gear pictures is the entry's typ, here 4; the word's backing is the same
  // picture for every typ only as far as its name carries no number.
  EXPECT_EQ(k->picturePaths()[0], "pic/gears/hra5Kolo4.png");
  EXPECT_EQ(k->picturePaths()[1], "pic/gears/hra5TextBack.png");
  EXPECT_EQ(k->picturePaths()[2], "pic/gears/hra5KoloMale4.png");
  for (int i = 0; i < 50 && !k->complete(); ++i) frames(1);
  ASSERT_TRUE(k->complete());
  EXPECT_TRUE(k->visible());
  // Bottom to top: child 0 is drawn first, so each text must follow the picture it lies on.
  const std::vector<plat::DisplayObject*> order = {k->osa().get(),     k->velke().get(),
                                                   k->podklad().get(), k->velkyText().get(),
                                                   k->male().get(),    k->malyText().get()};
  ASSERT_EQ(k->numChildren(), static_cast<int>(order.size()));
  for (std::size_t i = 0; i < order.size(); ++i)
    EXPECT_EQ(k->getChildAt(static_cast<int>(i)).get(), order[i]) << i;
  for (auto* b : {k->velke().get(), k->podklad().get(), k->male().get()}) {
    // Rotation turns about the local origin, so a picture not centred there would wobble as the
    // gear spins.
    EXPECT_DOUBLE_EQ(b->x(), -b->width() / 2) << "centred on the gear's origin";
    EXPECT_DOUBLE_EQ(b->y(), -b->height() / 2);
  }
  EXPECT_DOUBLE_EQ(k->x(), 100);
  EXPECT_DOUBLE_EQ(k->y(), 650);
  EXPECT_EQ(k->mod(), Kolo::IDLE);
  // In the tray only the small picture and its word show; the large set waits for a drag.
  EXPECT_TRUE(k->male()->visible() && k->malyText()->visible());
  EXPECT_FALSE(k->velke()->visible() || k->podklad()->visible() || k->velkyText()->visible());
}

TEST_F(GearsPiecesTest, GearWhosePictureFailsLogsItAndCanNeverBePickedUp) {
  auto k = gear("dog", 2);
  EXPECT_FALSE(k->complete());
  EXPECT_FALSE(k->visible());
  EXPECT_TRUE(traced("hra5Kolo12.png"));
  input->pointerDown(500, 700);
  input->pointerUp(500, 700);
  EXPECT_TRUE(got.empty());
}

TEST_F(GearsPiecesTest, LabelsFollowTheLetterCaseAndLongWordsShrinkToFit) {
  // letters states: 0 lowercase, 2 uppercase
  struct Case {
    int state;
    std::string word, shown;
  } cases[] = {
      {0, "I", "I"},     {0, "Christmas", "Christmas"}, {0, "the", "the"},
      {2, "the", "THE"}, {2, "Christmas", "CHRISTMAS"},
  };
  for (auto& c : cases) {
    // Set before the gear is built, since each case checks the text of a newly made gear.
    GlobalSettings::getInstance().letters.currentState = c.state;
    auto k = gear(c.word, 0);
    ASSERT_TRUE(k->complete());
    EXPECT_EQ(k->velkyText()->text(), c.shown) << c.word;
    EXPECT_EQ(k->malyText()->text(), c.shown) << c.word;
    root->removeChild(k);
  }
  GlobalSettings::getInstance().letters.currentState = 2;
  auto k = gear("wonderfully", 0);
  EXPECT_LE(k->velkyText()->textWidth(), 105);
  EXPECT_LE(k->malyText()->textWidth(), 60);
  // The text is centred in a box 40 high that starts at -20: a height of 30 gives y = -15. The
  // small label does the same in a box 28 high from -14.
  EXPECT_NEAR(k->velkyText()->y(), -20 + (40 - k->velkyText()->textHeight()) / 2, 1e-9);
  EXPECT_NEAR(k->malyText()->y(), -14 + (28 - k->malyText()->textHeight()) / 2, 1e-9);
}

// The grab point stays under the pointer on a stretched screen, and a release far away still ends
// the drag.
TEST_F(GearsPiecesTest, DragKeepsTheGrabPointUnderThePointerAndEndsOnAnyRelease) {
  stretch(1.5, 0.96);
  auto k = gear("cat", 0);
  ASSERT_TRUE(k->complete());
  // The grab is off centre on purpose: a gear that jumped its centre to the pointer would pass a
  // test that pressed at the centre.
  const auto p = screen(100 + 20, 650 - 10);  // right of and above the centre
  input->pointerDown(p.x, p.y);
  ASSERT_EQ(types(), std::vector<std::string>{GameEvent::OBJECT_DRAGGED});
  EXPECT_EQ(got[0].second, k.get());
  EXPECT_EQ(k->mod(), Kolo::DRAGGED);
  EXPECT_TRUE(k->velke()->visible() && k->podklad()->visible() && k->velkyText()->visible());
  EXPECT_FALSE(k->male()->visible());
  EXPECT_DOUBLE_EQ(k->x(), 100) << "no jump at the press";
  frames(2);
  ASSERT_FALSE(sounds.empty());
  // Either of the two grab sounds is accepted.
  EXPECT_TRUE(sounds.back() == "gears/hra5_uchop1.mp3" || sounds.back() == "gears/hra5_uchop2.mp3")
      << sounds.back();
  for (auto [x, y] : {std::pair{300.0, 400.0}, {711.0, 123.0}}) {
    const auto q = screen(x, y);
    input->pointerMove(q.x, q.y);
    // The offset from the press, 20 right and 10 up, is kept in logical units: pointer (711, 123)
    // puts the gear at (691, 133). The tolerance covers rounding in the scaling.
    EXPECT_NEAR(k->x(), x - 20, 1e-9);
    EXPECT_NEAR(k->y(), y + 10, 1e-9);
  }
  // The release position is not applied to the gear: y is still 133 afterwards, from the last
  // move.
  input->pointerUp(5000, -3000);  // far off the gear and the screen
  EXPECT_EQ(types(), (std::vector<std::string>{GameEvent::OBJECT_DRAGGED, GameEvent::OBJECT_DROPPED}));
  EXPECT_EQ(got[1].second, k.get());
  EXPECT_FALSE(k->dragging());
  const double x = k->x();
  input->pointerMove(10, 10);
  EXPECT_DOUBLE_EQ(k->x(), x) << "no move after the release";
  EXPECT_NEAR(k->y(), 123 + 10, 1e-9) << "it stays where it was released";

  k->vratZpet();
  EXPECT_DOUBLE_EQ(k->x(), 100);
  EXPECT_DOUBLE_EQ(k->y(), 650);
  EXPECT_EQ(k->mod(), Kolo::IDLE);
  // The gear is back in its tray, so the first grab point hits it again. The cancel counts as a
  // release, which makes two drag and drop pairs, four events.
  input->pointerDown(p.x, p.y);
  input->pointerCancel();  // leaving the screen ends the drag
  EXPECT_EQ(types().size(), 4u);
  EXPECT_EQ(types().back(), GameEvent::OBJECT_DROPPED);
}

// Two tray gears whose pictures overlap: a press goes to the gear whose round body is under the
// finger, not to the square of the picture drawn on top; a corner of a picture is no gear.
TEST_F(GearsPiecesTest, APressPicksTheGearWhoseRoundBodyIsUnderTheFinger) {
  // Must come before gear("dog", 3), which looks the entry up. The tray places are 108 apart,
  // close enough for the pictures to overlap.
  gearLayout.push_back({300, 200, 208, 650, 4, 1, 1});  // gear 3, drawn above gear 0
  auto below = gear("cat", 0);
  auto above = gear("dog", 3);
  ASSERT_TRUE(below->complete() && above->complete());
  const double r = below->bodyRadius();
  ASSERT_GT(r, 40);
  ASSERT_LT(r, below->male()->width() / 2) << "the teeth lie inside the picture";
  struct Case {
    double x, y;
    Kolo* want;
  } cases[] = {
      {100, 650, below.get()},          // centre of the lower gear
      {100 + r - 2, 650, below.get()},  // inside the lower body, on the upper picture's square
      {208 - r + 2, 650, above.get()},  // inside the upper body
      {100 - 57, 650 - 57, nullptr},    // the lower picture's corner
  };
  for (const auto& c : cases) {
    got.clear();
    input->pointerDown(c.x, c.y);
    if (c.want) {
      // Counted before the release, which would add the drop event.
      ASSERT_EQ(got.size(), 1u) << c.x;
      EXPECT_EQ(got[0].second, c.want) << c.x;
    } else {
      EXPECT_TRUE(got.empty()) << c.x;
    }
    input->pointerUp(c.x, c.y);
    // Both gears return to the tray so that the next case's coordinates hold.
    below->vratZpet();
    above->vratZpet();
  }
}

TEST_F(GearsPiecesTest, PlacedGearSnapsToItsAxleAndIgnoresThePointer) {
  auto k = gear("cat", 0);
  input->pointerDown(100, 650);
  input->pointerMove(290, 210);
  input->pointerUp(290, 210);
  // Releasing near the axle does not place the gear by itself. These two calls do, and they move
  // it from (290, 210) to exactly (300, 200).
  k->deaktivuj();
  k->protocKolo();
  EXPECT_DOUBLE_EQ(k->x(), 300);
  EXPECT_DOUBLE_EQ(k->y(), 200);
  EXPECT_EQ(k->mod(), Kolo::PLACED);
  EXPECT_TRUE(k->velke()->visible());
  EXPECT_FALSE(k->podklad()->visible() || k->velkyText()->visible() || k->male()->visible() ||
               k->malyText()->visible())
      << "a placed gear shows no word";
  frames(1);
  ASSERT_FALSE(sounds.empty());
  EXPECT_EQ(sounds.back(), "gears/hra5_cvrcek.mp3");
  // Drops the events of the first drag, so that an empty list proves the placed gear ignored the
  // second.
  got.clear();
  input->pointerDown(300, 200);
  input->pointerMove(500, 500);
  input->pointerUp(500, 500);
  EXPECT_TRUE(got.empty());
  EXPECT_DOUBLE_EQ(k->x(), 300);
  k->vratZpet();
  EXPECT_DOUBLE_EQ(k->x(), 300) << "a placed gear stays on its axle";
}

TEST_F(GearsPiecesTest, OneTurnGoesFullCircleEitherWayAndEndsAtZero) {
  // The two gears differ in smer and in speed, yet both turn 10 degrees a frame: the single turn
  // does not use the speed.
  for (int id : {0, 1}) {
    auto k = gear("cat", id);
    const int smer = gearLayout[static_cast<std::size_t>(id)].smer;
    k->deaktivuj();
    k->protocKolo();
    frames(1);
    EXPECT_NEAR(k->rotation(), smer * 10, 1e-9) << "smer " << smer;
    // 35 frames have now run, leaving the gear 10 degrees short of the full circle. The next frame
    // ends the turn and sets the angle to exactly 0, not 360.
    frames(34);
    EXPECT_TRUE(k->turning());
    frames(1);
    EXPECT_FALSE(k->turning()) << "36 frames make one turn";
    EXPECT_DOUBLE_EQ(k->rotation(), 0);
    frames(5);
    EXPECT_DOUBLE_EQ(k->rotation(), 0);
  }
}

TEST_F(GearsPiecesTest, EndlessSpinRunsAtItsSpeedUntilRemoved) {
  auto a = gear("cat", 0), b = gear("dog", 1);
  a->deaktivuj();
  a->protocKolo();
  frames(3);
  // Called three frames into the single turn. The next step is -5, not -15, so the spin replaces
  // the turn instead of adding to it.
  a->toceniKola();
  b->toceniKola();
  const double ra = a->rotation(), rb = b->rotation();
  frames(1);
  EXPECT_NEAR(a->rotation() - ra, -5, 1e-9) << "smer -1, speed 1";
  // A step is 5 degrees times smer times speed: 5 * 1 * 1.6 = 8.
  EXPECT_NEAR(b->rotation() - rb, 8, 1e-9) << "smer 1, speed 1.6";
  // Removal stops the spin and empties the gear; the test's own pointer keeps the object alive for
  // the checks.
  root->removeChild(b);
  EXPECT_FALSE(b->spinning());
  EXPECT_EQ(b->numChildren(), 0);
  const double r = b->rotation();
  frames(2);
  EXPECT_DOUBLE_EQ(b->rotation(), r);
  EXPECT_TRUE(a->spinning());
}

TEST_F(GearsPiecesTest, LoudspeakerStandsOnItsAxleAndSpeaksOnlyWhileActive) {
  stretch(1.25, 1.25);
  auto r = std::make_shared<Repro>("cat", 1, entry(1));
  EXPECT_EQ(r->currentFrame(), 1);
  root->addChild(r);
  EXPECT_DOUBLE_EQ(r->x(), 600);
  EXPECT_DOUBLE_EQ(r->y(), 300);
  const auto p = screen(600, 300);
  input->pointerDown(p.x, p.y);
  input->pointerUp(p.x, p.y);
  ASSERT_EQ(types(), std::vector<std::string>{GameEvent::CARD_CLICKED});
  EXPECT_EQ(got[0].second, r.get());
  // A tap only reports itself. The frame change is left to the receiver, so the test moves to
  // frame 2 by hand before zastavRepro() brings back frame 1.
  EXPECT_EQ(r->currentFrame(), 1);
  r->gotoAndStop(2);
  r->zastavRepro();
  EXPECT_EQ(r->currentFrame(), 1);
  r->deaktivuj();
  EXPECT_FALSE(r->aktivni());
  EXPECT_FALSE(r->visible());
  input->pointerDown(p.x, p.y);
  input->pointerUp(p.x, p.y);
  EXPECT_EQ(got.size(), 1u) << "a deactivated loudspeaker ignores taps";
}

}  // namespace
