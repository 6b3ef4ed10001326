// The players carousel on the packaged layouts: the ring of nine cards under drags, coasts and
// arrow moves, taps and hit tests at several stretch factors, the stored carousel position, the
// guest, going back and the delete question.
#include <gtest/gtest.h>

#include <random>

#include "PlayerScreensEnv.h"
#include "objects/avatar/AvatarLoader.h"
#include "objects/players/PlayersCard.h"
#include "scenes/Players.h"

namespace {

class PlayersTest : public PlayerScreensTest {
 protected:
  std::shared_ptr<Players> scene;

  void openPlayers() {
    scene = open<Players>("Players");
    ASSERT_TRUE(scene);
  }
  PlayersCardPtr cardAt(int place) const { return scene->cards().at(place); }
  PlayersCardPtr cardOf(int slot) const {
    for (auto& c : scene->cards())
      if (c->playerProfileIndex() == slot) return c;
    return nullptr;
  }
  // The centre of a card or of its delete button, in logical pixels.
  plat::Point centreOf(const plat::DisplayObject& o) const {
    plat::Rect r = o.getBounds(root.get());
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  plat::Point eraseOf(const PlayersCard& c) const { return centreOf(*c.getChildByName("erase")); }

  // A drag from x over the given steps (each a move), then the release where the last move ended.
  void drag(double x, const std::vector<int>& steps, double y = 400) {
    press(x, y);
    for (int s : steps) move(x += s, y);
    release(x, y);
  }

  // Every invariant of the ring: nine cards, places 0..8 in list order, slots in ring order, each a
  // child of the scene, inicProfile the slot at place 0.
  void expectRing(const std::string& where) const {
    const auto& cards = scene->cards();
    ASSERT_EQ(cards.size(), 9u) << where;
    for (int k = 0; k < 9; ++k) {
      EXPECT_EQ(cards[k]->ID_stage, k) << where;
      EXPECT_EQ(cards[k]->parent(), scene.get()) << where;
      if (k > 0) {
        EXPECT_EQ(cards[k]->playerProfileIndex(), (cards[k - 1]->playerProfileIndex() + 1) % 9) << where;
        EXPECT_DOUBLE_EQ(cards[k]->x() - cards[k - 1]->x(), 376) << where;
      }
    }
    EXPECT_EQ(ProjectVars::inicProfile, cards[0]->playerProfileIndex()) << where;
  }
  void expectWithinLimits(const std::string& where) const {
    for (auto& c : scene->cards()) {
      EXPECT_GT(c->x(), scene->leftLimit()) << where;
      EXPECT_LT(c->x(), scene->rightLimit()) << where;
    }
  }
};

struct LayoutCase {
  bool tv;
  int width;
  double rowY;
};

class PlayersLayoutTest : public PlayersTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(PlayersLayoutTest, NothingStoredShowsSlotZeroFirstAndTheSamplePlayerInTheMiddle) {
  useLayout(GetParam().tv, 1, 1);
  openPlayers();
  EXPECT_EQ(scene->className(), GetParam().tv ? "Players_TV" : "Players");
  expectRing("start");
  for (int k = 0; k < 9; ++k) {
    EXPECT_EQ(cardAt(k)->playerProfileIndex(), k);
    EXPECT_DOUBLE_EQ(cardAt(k)->x(), GetParam().width / 2.0 - 188 + 376 * (k - 4));
    EXPECT_DOUBLE_EQ(cardAt(k)->y(), GetParam().rowY);
    EXPECT_EQ(cardAt(k)->startX(), static_cast<int>(cardAt(k)->x()));
  }
  EXPECT_EQ(cardAt(4)->nameField()->text(), "Dazu");
  ASSERT_TRUE(cardAt(4)->avatarView());
  // The middle card stands centred on the stage: its picture, its name and its delete button.
  for (const char* part : {"jmeno", "erase"})
    EXPECT_NEAR(centreOf(*cardAt(4)->getChildByName(part)).x, GetParam().width / 2.0, 1) << part;
  EXPECT_NEAR(cardAt(4)->x() + cardAt(4)->avatarView()->x() + PlayersCard::AVATAR_W / 2, GetParam().width / 2.0, 1);
  EXPECT_EQ(MyContainer::predchoziScena, "Menu");
  EXPECT_EQ(runtime->frameRate(), 30);
  EXPECT_EQ(count("menu/players_uvod.mp3"), 1);
  EXPECT_FALSE(scene->questionShown());
  // The pointer layer lies under the guest button and over every card.
  auto layer = scene->getChildByName("aktivni");
  ASSERT_TRUE(layer);
  EXPECT_EQ(scene->getChildIndex(layer.get()) + 1,
            scene->getChildIndex(scene->getChildByName("guest").get()));
  for (auto& c : scene->cards()) EXPECT_LT(scene->getChildIndex(c.get()), scene->getChildIndex(layer.get()));
  // The arrows stand clear of every empty slot's picture and its "+".
  for (const char* a : {"zpet", "dale"}) {
    const plat::Rect r = scene->getChildByName(a)->getBounds(scene.get());
    for (auto& c : scene->cards()) {
      auto slot = c->getChildByName("playerDefault");
      if (!slot || !slot->visible()) continue;
      const plat::Rect q = slot->getBounds(scene.get());
      EXPECT_TRUE(r.right() <= q.x || q.right() <= r.x || r.bottom() <= q.y || q.bottom() <= r.y)
          << a << " over the card of slot " << c->playerProfileIndex();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, PlayersLayoutTest,
                         ::testing::Values(LayoutCase{false, 1280, 147}, LayoutCase{true, 1024, 140}));

// Random drags of any speed, coasts and arrow moves, in any order: the ring always holds.
TEST_F(PlayersTest, RandomDragsAndArrowMovesKeepTheRing) {
  openPlayers();
  std::mt19937 rng(12345);
  std::uniform_int_distribution<int> op(0, 5), step(-700, 700), nsteps(1, 6), wait(0, 700);
  for (int i = 0; i < 300; ++i) {
    const std::string where = "op " + std::to_string(i);
    switch (op(rng)) {
      case 0:
      case 1: {
        std::vector<int> steps;
        int sum = 0;
        for (int n = nsteps(rng); n > 0; --n) {
          steps.push_back(step(rng) / (1 + static_cast<int>(rng() % 8)));
          sum += steps.back();
        }
        if (std::abs(sum) <= 10) steps.push_back(sum < 0 ? -40 : 40);  // a drag, never a tap
        drag(640, steps);
        break;
      }
      case 2:
        tapChild(*scene, "dale");
        break;
      case 3:
        tapChild(*scene, "zpet");
        break;
      default:
        ms(wait(rng));
        break;
    }
    expectRing(where);
    if (!scene->locked() && !scene->coasting()) expectWithinLimits(where);
    ASSERT_TRUE(loads.empty()) << where;  // a drag chooses nothing
  }
  ms(3000);
  expectRing("end");
  expectWithinLimits("end");
}

// One move of many pitches: every card that passed the end comes back, and no gap is left.
TEST_F(PlayersTest, AFastDragAcrossManyCardsLeavesNoGap) {
  openPlayers();
  press(1200, 250);
  move(-3000, 250);  // 4200 pixels, more than eleven pitches
  expectRing("left");
  expectWithinLimits("left");
  EXPECT_EQ(ProjectVars::inicProfile, 11 % 9);
  move(4000, 250);
  expectRing("right");
  expectWithinLimits("right");
  release(4000, 250);
}

struct CoastCase {
  int lastStep;               // pixels of the last move, leftward positive
  std::vector<int> perFrame;  // how far the row moves left on each frame of the coast
};

class PlayersCoastTest : public PlayersTest, public ::testing::WithParamInterface<CoastCase> {};

TEST_P(PlayersCoastTest, TheLastStepDecidesTheCoast) {
  openPlayers();
  const int v = GetParam().lastStep;
  // 30 pixels first, so that the release is a drag whatever the last step.
  drag(640, {v > 0 ? -30 : 30, -v});
  auto card = cardAt(4);
  std::vector<int> seen;
  double x = card->x();
  for (int f = 0; f < 40 && scene->coasting(); ++f) {
    frames(1);
    seen.push_back(static_cast<int>(x - card->x()));
    x = card->x();
  }
  EXPECT_FALSE(scene->coasting());
  EXPECT_EQ(seen, GetParam().perFrame);
  for (auto& c : scene->cards()) EXPECT_EQ(c->startX(), static_cast<int>(c->x())) << "fixed where it stopped";
}

INSTANTIATE_TEST_SUITE_P(Table, PlayersCoastTest,
                         ::testing::Values(CoastCase{5, {}}, CoastCase{-5, {}},
                                           CoastCase{6, {9, 7, 6, 4, 3, 3, 2, 2, 1}},
                                           CoastCase{-6, {-9, -7, -6, -4, -3, -3, -2, -2, -1}},
                                           CoastCase{20, {32, 25, 20, 16, 13, 10, 8, 6, 5, 4, 3, 2, 2, 1}}));

TEST_F(PlayersTest, ACoastOf20PixelsCovers147) {
  openPlayers();
  drag(640, {-30, -20});
  const double before = cardAt(4)->x();
  frames(20);
  EXPECT_DOUBLE_EQ(before - cardAt(4)->x(), 147);
}

TEST_F(PlayersTest, APressStopsACoastWhereTheRowStands) {
  openPlayers();
  drag(640, {-100, -40});
  frames(2);
  ASSERT_TRUE(scene->coasting());
  const double at = cardAt(4)->x();
  press(300, 400);
  EXPECT_FALSE(scene->coasting());
  EXPECT_EQ(cardAt(4)->startX(), static_cast<int>(at));
  frames(5);
  EXPECT_DOUBLE_EQ(cardAt(4)->x(), at);
  release(300, 400);
}

struct TapCase {
  std::vector<int> moves;  // offsets from the press, in order
  int releaseAt;           // offset of the release
  bool tap;
};

class PlayersTapTest : public PlayersTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(PlayersTapTest, TenPixelsIsATapElevenADrag) {
  openPlayers();
  press(640, 400);
  for (int m : GetParam().moves) move(640 + m, 400);
  release(640 + GetParam().releaseAt, 400);
  if (GetParam().tap) {
    EXPECT_EQ(loads, std::vector<std::string>{"AvatarEdit"});
    EXPECT_EQ(ProjectVars::aktProfile, 4);
    EXPECT_EQ(runtime->frameRate(), 20);
  } else {
    EXPECT_TRUE(loads.empty());
    EXPECT_EQ(ProjectVars::aktProfile, -1);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, PlayersTapTest,
                         ::testing::Values(TapCase{{}, 0, true}, TapCase{{10}, 10, true},
                                           TapCase{{-10}, -10, true}, TapCase{{11}, 11, false},
                                           TapCase{{-11}, -11, false},
                                           TapCase{{5, 10}, 30, true},  // the release point does not count
                                           TapCase{{11}, 0, false}));   // nor does a move back on release

struct StretchCase {
  bool tv;
  double sx, sy;
};

class PlayersStretchTest : public PlayersTest, public ::testing::WithParamInterface<StretchCase> {};

TEST_P(PlayersStretchTest, HitTestsCompareLogicalPixels) {
  useLayout(GetParam().tv, GetParam().sx, GetParam().sy);
  openPlayers();
  auto middle = cardAt(4);
  // The delete button asks for the middle card's slot.
  auto e = eraseOf(*middle);
  tapAt(e.x, e.y);
  EXPECT_TRUE(scene->questionShown());
  EXPECT_EQ(scene->askedSlot(), 4);
  EXPECT_TRUE(loads.empty());
  tapChild(*scene, "buttNo");
  EXPECT_FALSE(scene->questionShown());
  // Between two cards nothing happens.
  plat::Rect r = middle->getBounds(root.get());
  tapAt(r.right() + 16, r.y + r.height / 2);
  EXPECT_TRUE(loads.empty());
  // The card itself chooses its slot.
  auto c = centreOf(*middle);
  tapAt(c.x, c.y);
  EXPECT_EQ(loads, std::vector<std::string>{"AvatarEdit"});
  EXPECT_EQ(ProjectVars::aktProfile, 4);
}

INSTANTIATE_TEST_SUITE_P(Factors, PlayersStretchTest,
                         ::testing::Values(StretchCase{false, 2, 2}, StretchCase{false, 1.5, 1.35},
                                           StretchCase{true, 2, 2}, StretchCase{true, 1.5, 1.35}));

TEST_F(PlayersTest, ChoosingASlotStoresItSoTheNextVisitCentresIt) {
  const std::vector<std::pair<int, int>> table = {{0, 5}, {4, 0}, {8, 4}, {2, 7}};
  for (auto [slot, stored] : table) {
    loads.clear();
    openPlayers();
    auto card = cardOf(slot);
    ASSERT_TRUE(card);
    card->zvolAvatar();
    EXPECT_EQ(GlobalSettings::getInstance().lastPlayerIndex, stored) << slot;
    EXPECT_EQ(this->stored("LumekoLite_settings", "lastPlayerIndex"), plat::Json(stored)) << slot;
    EXPECT_EQ(loads, std::vector<std::string>{"AvatarEdit"});
    root->removeChild(scene);
    // The next visit starts from the stored value: the chosen slot stands in the middle.
    GlobalSettings::resetInstance();
    GlobalSettings::getInstance().load();
    openPlayers();
    EXPECT_EQ(cardAt(0)->playerProfileIndex(), stored);
    EXPECT_EQ(cardAt(4)->playerProfileIndex(), slot);
    root->removeChild(scene);
  }
}

TEST_F(PlayersTest, ChoosingAnEmptySlotCreatesThePlayerBeforeTheSceneHearsOfIt) {
  openPlayers();
  std::optional<ProfileManager::StoredProfile> seen;
  conns += scene->on(
      GameEvent::AVATAR_CHOSEN,
      [&](plat::Event&) { seen = ProfileManager::getInstance().testExistingProfile(6); }, this);
  cardOf(6)->zvolAvatar();
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->jmeno, "Player");
  EXPECT_EQ(seen->avatar, (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(ProjectVars::aktProfile, 6);
}

TEST_F(PlayersTest, BackAndTheBackKeyStoreTheSlotAtPlaceZero) {
  for (bool key : {false, true}) {
    loads.clear();
    openPlayers();
    drag(640, {-400, -400, -20});  // about two cards to the left, then a coast
    frames(30);
    const int atZero = cardAt(0)->playerProfileIndex();
    ASSERT_NE(atZero, 0);
    if (key)
      scene->keyBackClick();
    else
      tapChild(*scene, "back");
    EXPECT_EQ(loads, std::vector<std::string>{"Menu"});
    EXPECT_EQ(GlobalSettings::getInstance().lastPlayerIndex, atZero);
    EXPECT_EQ(stored("LumekoLite_settings", "lastPlayerIndex"), plat::Json(atZero));
    EXPECT_EQ(runtime->frameRate(), 20);
    root->removeChild(scene);
    GlobalSettings::getInstance().lastPlayerIndex = 0;
    GlobalSettings::getInstance().save("lastPlayerIndex");
    ProjectVars::inicProfile = 0;
  }
}

TEST_F(PlayersTest, TheBackKeyPlaysNoPressSoundButTheButtonDoes) {
  setEffects(true);
  openPlayers();
  scene->keyBackClick();
  EXPECT_EQ(count("default_button.mp3"), 0);
  root->removeChild(scene);
  loads.clear();
  openPlayers();
  tapChild(*scene, "back");
  EXPECT_EQ(count("default_button.mp3"), 1);
  EXPECT_EQ(loads, std::vector<std::string>{"Menu"});
}

TEST_F(PlayersTest, TheGuestPlaysWithDefaultsAndStoresNothing) {
  GlobalSettings& gs = GlobalSettings::getInstance();
  gs.lastPlayerIndex = 3;
  gs.save("lastPlayerIndex");
  gs.labels.currentState = 1;
  gs.speed.currentState = 2;
  setEffects(true);
  openPlayers();
  drag(640, {-200, -200});
  frames(30);
  requested();
  sounds.clear();
  tapChild(*scene, "guest");
  EXPECT_EQ(loads, std::vector<std::string>{"GameSelect"});
  EXPECT_EQ(ProjectVars::aktProfile, -1);
  EXPECT_EQ(ProfileManager::getInstance().jmeno, "Guest");
  EXPECT_EQ(gs.labels.currentStateLabel(), "ON");
  EXPECT_EQ(gs.speed.currentStateLabel(), "slow");
  EXPECT_EQ(stored("LumekoLite_settings", "lastPlayerIndex"), plat::Json(3));
  EXPECT_EQ(runtime->frameRate(), 20);
  EXPECT_TRUE(requested().empty());
}

TEST_F(PlayersTest, TwoArrowClicksWithinTheLockMoveOneCard) {
  setEffects(true);
  openPlayers();
  const double x4 = cardAt(4)->x();
  requested();
  sounds.clear();
  tapChild(*scene, "dale");
  ms(100);
  tapChild(*scene, "dale");
  EXPECT_EQ(count("default_button.mp3"), 2);
  EXPECT_EQ(count("effects/avatarSlide.mp3"), 1);
  ms(300);
  EXPECT_DOUBLE_EQ(cardAt(4)->x(), x4 + 376);
  // Once the lock ends, the card pushed past place 8 (slot 8) is back at place 0.
  ms(200);
  expectRing("after the lock");
  EXPECT_EQ(cardAt(0)->playerProfileIndex(), 8);
  EXPECT_EQ(cardAt(5)->playerProfileIndex(), 4);
  EXPECT_EQ(ProjectVars::inicProfile, 8);
  tapChild(*scene, "zpet");
  ms(600);
  EXPECT_EQ(cardAt(0)->playerProfileIndex(), 0);
  EXPECT_DOUBLE_EQ(cardAt(4)->x(), x4);
}

TEST_F(PlayersTest, AnArrowAndADragNeverMoveTheRowAtOnce) {
  openPlayers();
  // An arrow during a coast stops the coast and slides exactly one pitch from where the row stood.
  drag(640, {-100, -40});
  frames(2);
  ASSERT_TRUE(scene->coasting());
  tapChild(*scene, "dale");
  const double from = cardAt(4)->x();
  EXPECT_FALSE(scene->coasting());
  frames(10);
  EXPECT_DOUBLE_EQ(cardAt(4)->x(), from + 376);
  ms(600);
  expectRing("after the arrow");
  // A press during a slide stops the slide where it stands.
  tapChild(*scene, "zpet");
  frames(2);
  press(640, 400);
  const double at = cardAt(4)->x();
  frames(10);
  EXPECT_DOUBLE_EQ(cardAt(4)->x(), at);
  move(600, 400);
  EXPECT_DOUBLE_EQ(cardAt(4)->x(), at - 40);
  release(600, 400);
  ms(600);
  expectRing("after the press");
}

TEST_F(PlayersTest, DeletingAPlayerAfterTheQuestion) {
  setEffects(true);
  openPlayers();
  auto dazu = cardOf(4);
  auto e = eraseOf(*dazu);
  requested();
  sounds.clear();
  tapAt(e.x, e.y);
  EXPECT_EQ(count("dragEffect.mp3"), 1);
  EXPECT_EQ(count("default_button.mp3"), 1);
  ASSERT_TRUE(scene->questionShown());
  // The question lies over everything, backdrop, yes, no from the bottom up.
  const int n = scene->numChildren();
  EXPECT_EQ(scene->getChildAt(n - 3)->name(), "eraseBack");
  EXPECT_EQ(scene->getChildAt(n - 2)->name(), "buttYes");
  EXPECT_EQ(scene->getChildAt(n - 1)->name(), "buttNo");
  // Its backdrop takes every tap: cards, arrows and the guest button do nothing meanwhile.
  auto c = centreOf(*cardOf(5));
  tapAt(c.x, c.y);
  tapChild(*scene, "dale");
  tapChild(*scene, "guest");
  drag(640, {-300});
  EXPECT_TRUE(loads.empty());
  EXPECT_FALSE(scene->locked());
  EXPECT_EQ(ProjectVars::aktProfile, -1);
  // No keeps the player.
  tapChild(*scene, "buttNo");
  EXPECT_FALSE(scene->questionShown());
  EXPECT_TRUE(ProfileManager::getInstance().testExistingProfile(4));
  // Yes deletes it and shows the card empty.
  tapAt(e.x, e.y);
  requested();
  sounds.clear();
  tapChild(*scene, "buttYes");
  EXPECT_EQ(count("default_button.mp3"), 1);
  EXPECT_FALSE(scene->questionShown());
  EXPECT_FALSE(ProfileManager::getInstance().testExistingProfile(4));
  EXPECT_TRUE(dazu->getChildByName("playerDefault")->visible());
  EXPECT_EQ(dazu->nameField()->text(), "");
  EXPECT_FALSE(dazu->avatarView());
  EXPECT_TRUE(dazu->getChildByName("erase")->visible());
  EXPECT_EQ(ProjectVars::aktProfile, -1);
  expectRing("after deleting");
  // An empty slot can be "deleted" too and stays empty.
  e = eraseOf(*cardOf(5));
  tapAt(e.x, e.y);
  tapChild(*scene, "buttYes");
  EXPECT_FALSE(ProfileManager::getInstance().testExistingProfile(5));
}

// The question remembers the slot: the card that asked may be recycled before the answer.
TEST_F(PlayersTest, TheQuestionKeepsTheSlotWhenItsCardIsRecycled) {
  openPlayers();
  auto asked = cardOf(4);
  asked->vymazClick();
  ASSERT_TRUE(scene->questionShown());
  for (int i = 0; i < 5; ++i) {
    scene->vytvorPosunKaret(1);
    ms(600);
  }
  expectRing("moved");
  auto now = cardOf(4);
  ASSERT_TRUE(now);
  ASSERT_NE(now, asked) << "the asking card was recycled";
  EXPECT_EQ(now->ID_stage, 0);
  tapChild(*scene, "buttYes");
  EXPECT_FALSE(ProfileManager::getInstance().testExistingProfile(4));
  EXPECT_EQ(now->nameField()->text(), "");
  EXPECT_TRUE(now->getChildByName("playerDefault")->visible());
}

TEST_F(PlayersTest, ATapOnACardSoundsTheDragEffectThenTheButton) {
  setEffects(true);
  openPlayers();
  requested();
  sounds.clear();
  auto c = centreOf(*cardAt(4));
  press(c.x, c.y);
  EXPECT_EQ(requested(), std::vector<std::string>{"dragEffect.mp3"});
  release(c.x, c.y);
  EXPECT_EQ(count("default_button.mp3"), 1);
  EXPECT_EQ(loads, std::vector<std::string>{"AvatarEdit"});
}

TEST_F(PlayersTest, WithEffectsOffOnlyTheGreetingSounds) {
  setEffects(false);
  openPlayers();
  drag(640, {-100, -30});
  tapChild(*scene, "dale");
  cardOf(4)->vymazClick();
  tapChild(*scene, "buttNo");
  auto c = centreOf(*cardAt(4));
  tapAt(c.x, c.y);
  EXPECT_EQ(requested(), std::vector<std::string>{"menu/players_uvod.mp3"});
}

TEST_F(PlayersTest, LeavingTheViewReleasesEverything) {
  openPlayers();
  drag(640, {-100, -40});
  tapChild(*scene, "dale");
  press(500, 400);
  move(450, 400);
  std::weak_ptr<PlayersCard> card = cardAt(4);
  root->removeChild(scene);
  EXPECT_TRUE(scene->cards().empty());
  EXPECT_FALSE(scene->coasting());
  EXPECT_TRUE(card.expired());
  // A drag in progress and the lock timer no longer reach the scene.
  move(300, 400);
  release(300, 400);
  ms(1000);
  EXPECT_TRUE(loads.empty());
}

}  // namespace
