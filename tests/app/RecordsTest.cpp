// The records screen on its real layouts, driven through pointer input on a manual clock: the ring
// of category cards, paging by drag, scrolling the centre card, the reset, back.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "AppEnv.h"
#include "events/GameEvent.h"
#include "objects/records/RecordCard.h"
#include "objects/records/RecordTable.h"
#include "platform/display/Layouts.h"
#include "platform/input/Input.h"
#include "platform/time/Runtime.h"
#include "scenes/Records.h"
#include "utils/GlobalConsts.h"
#include "utils/MyContainer.h"
#include "utils/SceneRegistry.h"
#include "utils/SoundCache.h"
#include "utils/SoundLoad.h"
#include "utils/SoundManager.h"

namespace {


// Owns one records screen at a time on the stage of the base fixture. Tests open it themselves,
// because stored records and the choice of layout have to be in place first.
class RecordsTest : public AppTest {
 protected:
  // Null until open() and again after close(). A test that wants to look at a screen after it has
  // left must keep its own pointer.
  std::shared_ptr<Records> scene;

  void SetUp() override {
    AppTest::SetUp();
    ProjectVars::efekty = -1;
    // Differs from the "Menu" that the screen writes on entry, so the entry test can tell that the
    // write took place.
    MyContainer::predchoziScena = "Players";
  }

  void TearDown() override {
    close();
    AppTest::TearDown();
  }

  // Starts a fresh visit: a screen still open is removed first, so a test may call this
  // repeatedly. The asset suffix and the stage size are set before the scene is created and must
  // agree with the scene name, which gets the same suffix.
  void open(bool tv = false) {
    close();
    ProjectVars::assetVersion = tv ? "_TV" : "";
    GlobalConsts::STAGE_WIDTH = tv ? 1024 : 1280;
    GlobalConsts::STAGE_HEIGHT = tv ? 768 : 800;
    scene = std::dynamic_pointer_cast<Records>(
        SceneRegistry::create(std::string("norvane.scenes.Records") + (tv ? "_TV" : "")));
    ASSERT_TRUE(scene);
    root->addChild(scene);
  }
  void close() {
    // Removal from the root is what makes the screen leave; dropping the pointer alone would not,
    // as the root holds it too. The parent check makes a second call harmless.
    if (scene && scene->parent()) root->removeChild(scene);
    scene.reset();
  }

  // Categories in slot order: centre, left, far left, right, far right. The order is not the one
  // seen from left to right.
  std::vector<int> ringCategories() const {
    std::vector<int> v;
    for (auto& k : scene->karty()) v.push_back(k->kategorie());
    return v;
  }
  // Looks the card up anew on each call. Paging replaces the cards, so after the rebuild the same
  // slot gives another object; copy karty() beforehand to follow the old ones.
  RecordCardPtr card(int slot) const { return scene->karty().at(static_cast<std::size_t>(slot)); }
  // A point well inside the visible part of a slot's card.
  plat::Point inCard(int slot) const {
    // The clamp keeps the point at least 40 px from the stage edge. In the wide layout the left
    // card at 9 gives 189 and the right one at 909 gives 1089, both unclamped; a far right card at
    // 1359 would give 1539 and is pulled back to 1240.
    double x = std::clamp(card(slot)->x() + 180, 40.0, GlobalConsts::STAGE_WIDTH - 40.0);
    return {x, 420};
  }
  // One press, one move and one release at the same height. A dx of 0 still sends the move, so it
  // stands for a press that never travels.
  void drag(int slot, double dx) {
    auto p = inCard(slot);
    input->pointerDown(p.x, p.y);
    input->pointerMove(p.x + dx, p.y);
    input->pointerUp(p.x + dx, p.y);
  }
  plat::Point centre(const std::string& name) const {
    auto o = scene->getChildByName(name);
    EXPECT_TRUE(o) << name;
    plat::Rect r = o->getBounds(nullptr);
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  void tap(const std::string& name) {
    auto p = centre(name);
    input->pointerDown(p.x, p.y);
    input->pointerUp(p.x, p.y);
  }
  // Counts the slide sounds since the list was last cleared. It also advances the clock by 1,
  // which a test with tight timing has to take into account.
  long slides() {
    runtime->advance(1);
    return std::count(sounds.begin(), sounds.end(), std::string(Records::SLIDE_SOUND));
  }
  // Stores a record of the player "Ema" with avatar 3 in that table.
  static void record(int kategorie, int hra, int score) {
    auto& pm = ProfileManager::getInstance();
    pm.jmeno = "Ema";
    pm.avatar = {3, 3, 3};
    // The record is made under the active profile, so profile 0 is active just for this call and
    // -1 is put back before a screen opens.
    ProjectVars::aktProfile = 0;
    RecordsManager::getInstance().tryNewRecord(kategorie, hra, score);
    ProjectVars::aktProfile = -1;
  }
  // The game number is the child index in the card's stack. Gives null when that child is not a
  // table.
  static std::shared_ptr<RecordTable> tableOf(const RecordCardPtr& c, int game) {
    return std::dynamic_pointer_cast<RecordTable>(c->stack()->getChildAt(game));
  }
};

TEST_F(RecordsTest, EntryBuildsTheRingAroundPreKInBothLayouts) {
  struct Row {
    bool tv;
    std::array<double, 5> xs;
  };
  // The positions are written out because the steps are not uniform: wide slots lie 450 px apart,
  // while the other layout has 460 px steps except for the far left card, 450 px beyond the left
  // one.
  for (const Row& r : {Row{false, {459, 9, -441, 909, 1359}}, Row{true, {329, -131, -581, 789, 1249}}}) {
    SCOPED_TRACE(r.tv ? "Records_TV" : "Records");
    open(r.tv);
    EXPECT_EQ(MyContainer::predchoziScena, "Menu");
    EXPECT_EQ(scene->aktIndex(), 0);
    // Around category 0 the left side counts down and wraps, -1 to 5 and -2 to 4, and the right
    // side counts up to 1 and 2. Category 3 has no card at this moment.
    EXPECT_EQ(ringCategories(), (std::vector<int>{0, 5, 4, 1, 2}));
    const int confirm = scene->getChildIndex(scene->getChildByName("resetBack").get());
    for (int s = 0; s < 5; ++s) {
      EXPECT_DOUBLE_EQ(card(s)->x(), r.xs[s]);
      EXPECT_DOUBLE_EQ(card(s)->y(), Records::KARTA_Y);
      EXPECT_DOUBLE_EQ(card(s)->startX(), r.xs[s]);
      EXPECT_EQ(card(s)->aktivni, s == 0);
      // Each card above the ones made before it, all below the confirmation.
      EXPECT_EQ(scene->getChildIndex(card(s).get()), confirm - 5 + s);
    }
    EXPECT_FALSE(scene->confirmationShown());
    EXPECT_FALSE(scene->getChildByName("resetYes")->visible());
    EXPECT_FALSE(scene->getChildByName("resetNo")->visible());
  }
}

// No word of a card is cut by the screen's edge: a card that stands partly beyond it (the 4:3 side
// cards) shows none, a card wholly on the screen (the wide side cards, every centre card) all.
TEST_F(RecordsTest, NoWordIsCutByTheScreensEdge) {
  for (bool tv : {false, true}) {
    SCOPED_TRACE(tv ? "Records_TV" : "Records");
    open(tv);
    const double w = GlobalConsts::STAGE_WIDTH;
    for (int s = 0; s < 5; ++s) {
      int shown = 0, texts = 0;
      // Walks the card's whole display tree with a list of containers still to visit, since the
      // texts sit several levels down, inside the tables of the stack.
      std::vector<const plat::Container*> todo{card(s).get()};
      while (!todo.empty()) {
        const plat::Container* c = todo.back();
        todo.pop_back();
        for (auto& o : c->children()) {
          if (auto inner = std::dynamic_pointer_cast<plat::Container>(o)) todo.push_back(inner.get());
          auto t = std::dynamic_pointer_cast<plat::TextField>(o);
          if (!t) continue;
          // Hidden texts are counted too, so that the totals below can tell "all shown" from "some
          // shown".
          ++texts;
          if (!t->visible()) continue;
          ++shown;
          // The ink box goes from the text's own space to global and back into the scene's, where
          // the screen spans 0 to the stage width. The ink is measured and not the field, as a
          // field may reach past its letters.
          const plat::Rect ink = (scene->globalMatrix().inverted() * t->globalMatrix()).mapRect(t->inkBounds());
          EXPECT_TRUE(ink.x >= 0 && ink.right() <= w) << "slot " << s << ": \"" << t->text() << "\" at " << ink.x;
        }
      }
      const plat::Rect box = card(s)->getBounds(scene.get());
      const bool onScreen = box.x >= 0 && box.right() <= w;
      EXPECT_EQ(shown, onScreen ? texts : 0) << "slot " << s;
      // Pins down which cards are wholly visible, so the check above cannot pass merely because
      // each card counts as off screen. At 1280 the side cards at 9 and 909 fit; at 1024 the left
      // one starts at -131 and does not.
      EXPECT_EQ(onScreen, s == 0 || (!tv && (s == 1 || s == 3))) << "slot " << s;
    }
  }
}

// One drag on a fresh screen each: which slot's card, how far; the centre category after it.
TEST_F(RecordsTest, SideCardDragsPageByTheirDirection) {
  struct Row {
    int slot;
    double dx;
    int centre;  // -1: the ring returns, no paging
  };
  // The direction decides, not the side that was grabbed: a drag to the left gives category 1 from
  // either side card, a drag to the right gives 5, which is 0 - 1 wrapped.
  const std::vector<Row> rows = {
      {1, 0, -1},                 // press and release: no paging
      {1, -9, -1},  {3, 9, -1},   // within 10 px of the slot: back
      {1, -10, 1},  {3, -10, 1},  // exactly 10 px pages; leftwards the next category comes in
      {3, -200, 1}, {1, 200, 5}, {3, 10, 5},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.slot) + " by " + std::to_string(r.dx));
    open();
    sounds.clear();
    int events = 0;
    plat::Connections seen;
    // Listens on the root, above the scene, where a bubbling event would arrive if the screen let
    // it through.
    seen += root->on(GameEvent::OBJECT_DRAGGED, [&](plat::Event&) { ++events; });
    drag(r.slot, r.dx);
    EXPECT_EQ(events, 0) << "the screen stops the card's events";
    if (r.centre < 0) {
      EXPECT_EQ(scene->aktIndex(), 0);
      EXPECT_FALSE(scene->changePending());
      // poleSour holds the resting x of each slot, so equality means the ring went back
      // completely, not just the dragged card.
      for (int s = 0; s < 5; ++s) EXPECT_DOUBLE_EQ(card(s)->x(), scene->poleSour()[s]);
      EXPECT_EQ(slides(), 0);
      continue;
    }
    EXPECT_EQ(scene->aktIndex(), r.centre);
    EXPECT_TRUE(scene->changePending());
    EXPECT_EQ(slides(), 1);
    // Long enough for the glide and the rebuild after it. Until then aktIndex() is already the new
    // category while the cards are still the old ones.
    runtime->advance(400);
    EXPECT_FALSE(scene->changePending());
    EXPECT_EQ(card(0)->kategorie(), r.centre);
    for (int s = 0; s < 5; ++s) EXPECT_DOUBLE_EQ(card(s)->x(), scene->poleSour()[s]);
  }
}

TEST_F(RecordsTest, CardsFollowTheDragAndGlideToTheirNewSlots) {
  open();
  auto p = inCard(3);
  input->pointerDown(p.x, p.y);
  input->pointerMove(p.x - 120, p.y);
  // All five cards move by the pointer's travel, not only the one under it.
  for (int s = 0; s < 5; ++s) EXPECT_DOUBLE_EQ(card(s)->x(), scene->poleSour()[s] - 120);
  input->pointerUp(p.x - 120, p.y);
  // A copy of the list, which keeps the old cards alive and in their old slot order once the
  // rebuild has replaced them.
  auto old = scene->karty();
  runtime->advance(310);  // the glide is over, the rebuild not yet
  EXPECT_TRUE(scene->changePending());
  EXPECT_DOUBLE_EQ(old[0]->x(), 9);           // centre to the left slot
  EXPECT_DOUBLE_EQ(old[1]->x(), -441);        // left to far left
  EXPECT_DOUBLE_EQ(old[3]->x(), 459);         // right to the centre
  EXPECT_DOUBLE_EQ(old[4]->x(), 909);         // far right to the right
  EXPECT_DOUBLE_EQ(old[2]->x(), -441 - 120);  // far left stays where the drag left it
  runtime->advance(40);
  // At 350 after the release the ring is built anew around 1: left 0 and 5, right 2 and 3.
  // Category 4 has gone and 3 has come in.
  EXPECT_EQ(ringCategories(), (std::vector<int>{1, 0, 5, 2, 3}));
  EXPECT_EQ(old[0]->parent(), nullptr);
}

TEST_F(RecordsTest, FarDragPagesWithoutRelease) {
  open();
  auto p = inCard(1);
  input->pointerDown(p.x, p.y);
  // This move alone triggers the paging. Going right brings in the previous category, so 0 becomes
  // 5 while the pointer is still down.
  input->pointerMove(p.x + 501, p.y);
  EXPECT_EQ(scene->aktIndex(), 5);
  EXPECT_TRUE(scene->changePending());
  EXPECT_FALSE(card(1)->dragging());
  input->pointerMove(p.x + 800, p.y);  // the drag is over: the cards glide on
  input->pointerUp(p.x + 800, p.y);
  // Still 5 and one sound: neither the further move nor the late release may page a second time.
  EXPECT_EQ(scene->aktIndex(), 5);
  EXPECT_EQ(slides(), 1);
}

TEST_F(RecordsTest, PagingWrapsAroundTheSixCategories) {
  open();
  drag(1, 100);  // -1 from 0
  // The rebuild has to finish before the next drag, because that drag takes hold of the right card
  // of the new ring.
  runtime->advance(400);
  EXPECT_EQ(scene->aktIndex(), 5);
  EXPECT_EQ(ringCategories(), (std::vector<int>{5, 4, 3, 0, 1}));
  drag(3, -100);  // +1 from 5
  runtime->advance(400);
  EXPECT_EQ(scene->aktIndex(), 0);
  EXPECT_EQ(ringCategories(), (std::vector<int>{0, 5, 4, 1, 2}));
}

TEST_F(RecordsTest, CentreCardScrollsWithinItsLimitsInBothLayouts) {
  for (bool tv : {false, true}) {
    SCOPED_TRACE(tv ? "Records_TV" : "Records");
    open(tv);
    auto c = card(0);
    auto stack = c->stack();
    // The lowest line for the bottom of the stack. Its top rests at 90, so the wide layout leaves
    // a window of 660 - 90 = 570 px.
    const double limit = tv ? 538 : 660;
    // Without a stack taller than the limit there would be nothing to scroll, and the steps below
    // would prove nothing.
    ASSERT_GT(stack->height(), limit);
    auto p = inCard(0);
    input->pointerDown(p.x, p.y);
    input->pointerMove(p.x, p.y - 100);
    EXPECT_DOUBLE_EQ(stack->y(), 90 - 100);  // exactly the pointer's travel from the first move
    // The 30 px sideways are ignored: the centre card only scrolls, and its travel is counted from
    // the press, 150 in total and not 100 + 150.
    input->pointerMove(p.x + 30, p.y - 150);
    EXPECT_DOUBLE_EQ(stack->y(), 90 - 150);
    input->pointerUp(p.x, p.y - 150);
    EXPECT_DOUBLE_EQ(stack->y(), 90 - 150);
    // The stored value is the offset from the rest position, so y = -60 is kept as -150.
    EXPECT_DOUBLE_EQ(scene->polePosunuTabulek()[0], -150);
    // A tap applies the limits where the stack stands: nothing moves.
    input->pointerDown(p.x, p.y);
    input->pointerUp(p.x, p.y);
    EXPECT_DOUBLE_EQ(stack->y(), 90 - 150);
    // Below its rest: back to 90.
    input->pointerDown(p.x, 200);
    // Starts at -60 and is pulled down by 400, which would end at 340; the release brings it back
    // to 90.
    input->pointerMove(p.x, 600);
    input->pointerUp(p.x, 600);
    EXPECT_DOUBLE_EQ(stack->y(), 90);
    EXPECT_DOUBLE_EQ(scene->polePosunuTabulek()[0], 0);
    // Far above: the bottom on the limit.
    input->pointerDown(p.x, p.y);
    input->pointerMove(p.x, -3000);
    input->pointerUp(p.x, -3000);
    EXPECT_DOUBLE_EQ(stack->y() + stack->height(), limit);
    // The same position as an offset. A stack 1000 px high in the wide layout would stand at 660 -
    // 1000 = -340 and be stored as -430.
    EXPECT_DOUBLE_EQ(scene->polePosunuTabulek()[0], limit - stack->height() - 90);
    EXPECT_EQ(scene->aktIndex(), 0);
    EXPECT_FALSE(scene->changePending());
    // A stack shorter than its window stays at rest whichever way it is dragged.
    while (stack->numChildren() > 1) stack->removeChildAt(stack->numChildren() - 1);
    ASSERT_LT(stack->height(), limit - 90);
    // Up beyond the limit, up a little and down: for a short stack the rest position must win over
    // the bottom limit, which would otherwise push it below 90.
    for (double to : {-3000.0, p.y - 100, 600.0}) {
      input->pointerDown(p.x, p.y);
      input->pointerMove(p.x, to);
      input->pointerUp(p.x, to);
      EXPECT_DOUBLE_EQ(stack->y(), 90) << to;
    }
  }
}

TEST_F(RecordsTest, ScrollPositionsSurvivePagingWithinAVisitOnly) {
  open();
  auto p = inCard(0);
  input->pointerDown(p.x, p.y);
  input->pointerMove(p.x, p.y - 200);
  input->pointerUp(p.x, p.y - 200);
  // Pages forward to category 1, so category 0 gets a new card in the left slot. Its scroll can
  // survive only through the stored offsets, which go by category and not by slot.
  drag(3, -100);
  runtime->advance(400);
  EXPECT_DOUBLE_EQ(card(1)->stack()->y(), 90 - 200);  // category 0, now left
  EXPECT_DOUBLE_EQ(card(0)->stack()->y(), 90);
  drag(1, 100);
  runtime->advance(400);
  EXPECT_DOUBLE_EQ(card(0)->stack()->y(), 90 - 200);
  // A new visit creates a new scene, whose six offsets start at zero.
  open();
  EXPECT_DOUBLE_EQ(card(0)->stack()->y(), 90);
  EXPECT_EQ(scene->polePosunuTabulek(), std::vector<double>(6, 0.0));
}

TEST_F(RecordsTest, TablesShowTheStoredRows) {
  record(0, 2, 40);
  // The better score is stored second, so finding 70 in the first row shows that rows are ordered
  // by score and not by time of entry.
  record(0, 2, 70);
  open();
  auto t = tableOf(card(0), 2);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->title()->text(), "W. MACHINE");
  EXPECT_EQ(t->nameField(0)->text(), "Ema");
  EXPECT_EQ(t->scoreField(0)->text(), "70");
  EXPECT_EQ(t->scoreField(1)->text(), "40");
  EXPECT_EQ(t->nameField(2)->text(), "---");
  EXPECT_EQ(t->scoreField(2)->text(), "0");
  EXPECT_FALSE(t->placeholder(0)->visible());
  EXPECT_TRUE(t->avatarView(0));
  EXPECT_TRUE(t->placeholder(2)->visible());
  // An empty row shows the placeholder on its last frame; a row with a player hides it and has an
  // avatar view instead.
  EXPECT_EQ(t->placeholder(2)->currentFrame(), t->placeholder(2)->totalFrames());
  EXPECT_FALSE(t->avatarView(2));
  // A long name shrinks to its field.
  ProfileManager::getInstance().jmeno = "WWWWWWWWWWWW";
  ProjectVars::aktProfile = 0;
  RecordsManager::getInstance().tryNewRecord(1, 0, 5);
  ProjectVars::aktProfile = -1;
  // Built directly, without a screen, because one table is enough to see how a name is fitted.
  auto longName = std::make_shared<RecordTable>(1, 0);
  EXPECT_LE(longName->nameField(0)->textWidth(), longName->nameField(0)->width());
  // The stack holds the games 0..4 at the table pitch.
  auto stack = card(0)->stack();
  ASSERT_EQ(stack->numChildren(), 5);
  for (int g = 0; g < 5; ++g) {
    auto tg = tableOf(card(0), g);
    EXPECT_EQ(tg->hra(), g);
    // The pitch is the table's own height plus MEZERA: game 0 at 0, game 1 one pitch down, game 4
    // four pitches.
    EXPECT_DOUBLE_EQ(tg->y(), g * (tg->height() + RecordTable::MEZERA));
  }
}

TEST_F(RecordsTest, ResetEmptiesTheFirstFiveGamesAfterConfirmation) {
  for (int k = 0; k < 6; ++k)
    for (int g = 0; g < 6; ++g) record(k, g, 10 + g);
  open();
  tap("reset");
  EXPECT_TRUE(scene->confirmationShown());
  EXPECT_EQ(scene->child<plat::Clip>("reset")->currentFrame(), 1) << "a release shows the rest frame";
  tap("resetNo");
  EXPECT_FALSE(scene->confirmationShown());
  tap("reset");
  EXPECT_EQ(scene->child<plat::Clip>("resetNo")->currentFrame(), 1) << "the question opens at rest";
  EXPECT_EQ(scene->child<plat::Clip>("resetYes")->currentFrame(), 1);
  tap("resetNo");
  // Declining leaves the store alone: game 1 was filled with 10 + 1 = 11.
  EXPECT_EQ(RecordsManager::getInstance().getRecordTable(3, 1)[0].score, 11);
  // Scroll category 0 and confirm.
  auto p = inCard(0);
  input->pointerDown(p.x, p.y);
  // Scrolls before the reset, so that the check further down can show the rebuilt content keeping
  // its offset of -120.
  input->pointerMove(p.x, p.y - 120);
  input->pointerUp(p.x, p.y - 120);
  tap("reset");
  tap("resetYes");
  EXPECT_FALSE(scene->confirmationShown());
  EXPECT_FALSE(scene->getChildByName("resetYes")->visible());
  auto& rm = RecordsManager::getInstance();
  for (int k = 0; k < 6; ++k) {
    for (int g = 0; g < 5; ++g) {
      // All six categories are read from the store, including the one that has no card on the
      // ring, so the reset cannot be limited to what is on display.
      auto rows = rm.getRecordTable(k, g);
      for (auto& r : rows) {
        EXPECT_EQ(r.jmeno, "---");
        EXPECT_EQ(r.score, 0);
      }
    }
    EXPECT_EQ(rm.getRecordTable(k, 5)[0].score, 15) << "flashCards stays";
  }
  for (int s = 0; s < 5; ++s)
    for (int g = 0; g < 5; ++g) {
      // The cards are looked up after the reset, and no paging happened since; the open screen has
      // to show the emptied rows by itself.
      auto t = tableOf(card(s), g);
      for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(t->nameField(i)->text(), "---");
        EXPECT_EQ(t->scoreField(i)->text(), "0");
      }
    }
  EXPECT_DOUBLE_EQ(card(0)->stack()->y(), 90 - 120);
  // The buttons of the confirmation are off again.
  tap("resetYes");
  EXPECT_EQ(rm.getRecordTable(0, 0)[0].score, 0);
}

// The buttons answer a release over them, wherever the press began; one slid off does nothing.
TEST_F(RecordsTest, ResetButtonsActOnAReleaseOverThem) {
  // A score to lose: the final 0 would mean nothing if the table had been empty from the start.
  record(0, 0, 10);
  open();
  auto reset = centre("reset");
  input->pointerDown(reset.x, reset.y);
  input->pointerMove(reset.x, reset.y - 200);
  input->pointerUp(reset.x, reset.y - 200);
  EXPECT_FALSE(scene->confirmationShown());
  EXPECT_EQ(scene->child<plat::Clip>("reset")->currentFrame(), 1);
  // The press lands in the corner, away from the button, and only the release is over it.
  input->pointerDown(5, 5);
  input->pointerMove(reset.x, reset.y);
  input->pointerUp(reset.x, reset.y);
  ASSERT_TRUE(scene->confirmationShown());
  auto yes = centre("resetYes"), no = centre("resetNo");
  // Pressed on "no", released on "yes": the button under the release decides, so the records are
  // emptied.
  input->pointerDown(no.x, no.y);
  input->pointerMove(yes.x, yes.y);
  input->pointerUp(yes.x, yes.y);
  EXPECT_FALSE(scene->confirmationShown());
  EXPECT_EQ(RecordsManager::getInstance().getRecordTable(0, 0)[0].score, 0) << "yes was released on";
}

TEST_F(RecordsTest, ConfirmationCoversTheCards) {
  open();
  tap("reset");
  auto p = inCard(1);
  input->pointerDown(p.x, p.y);
  // The same drag pages to category 5 when no question is open, as the table of side drags shows.
  input->pointerMove(p.x + 200, p.y);
  input->pointerUp(p.x + 200, p.y);
  EXPECT_EQ(scene->aktIndex(), 0);
  EXPECT_DOUBLE_EQ(card(1)->x(), scene->poleSour()[1]);
}

TEST_F(RecordsTest, BackAndTheBackKeyGoToTheMenu) {
  for (bool key : {false, true}) {
    open();
    loads.clear();
    // Sets a rate by hand, so the later comparison reads what leaving the screen restored.
    runtime->setFrameRate(30);
    if (key)
      scene->keyBackClick();
    else
      tap("back");
    EXPECT_EQ(loads, std::vector<std::string>{"Menu"});
    EXPECT_EQ(runtime->frameRate(), GlobalConsts::DEFAULT_FPS);
    // Input is already off once the load has been requested, so a second back key cannot request
    // the menu again.
    EXPECT_FALSE(scene->inputOn());
    scene->keyBackClick();  // handlers are gone
    EXPECT_EQ(loads.size(), 1u);
  }
}

TEST_F(RecordsTest, LeavingDuringAPagingStopsTheRebuild) {
  open();
  // Lets the sipky clip run past frame 1, so its return to that frame on leaving can be observed.
  runtime->advance(500);
  auto sipky = scene->child<plat::Clip>("sipky");
  ASSERT_TRUE(sipky);
  EXPECT_GT(sipky->currentFrame(), 1);
  drag(3, -100);
  // Keeps the screen alive past close(), which drops the fixture's pointer, so its state can still
  // be read.
  auto kept = scene;
  auto old = scene->karty();
  close();
  EXPECT_EQ(sipky->currentFrame(), 1);
  // Far beyond the time a rebuild takes after a release. The equal lists below compare pointers,
  // so the very same card objects are still in place.
  runtime->advance(1000);
  EXPECT_EQ(kept->karty(), old);
  EXPECT_FALSE(kept->changePending());
  EXPECT_FALSE(kept->inputOn());
}

}  // namespace
