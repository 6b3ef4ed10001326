// The player card: its background look by slot, the stored player or the placeholder, the name
// shrunk to fit and centred, the choice and the delete request.
#include <gtest/gtest.h>

#include "PlayerScreensEnv.h"
#include "objects/avatar/AvatarLoader.h"
#include "objects/players/PlayersCard.h"

namespace {

class PlayersCardTest : public PlayerScreensTest {
 protected:
  std::shared_ptr<PlayersCard> card(int slot) {
    auto c = std::make_shared<PlayersCard>(slot);
    root->addChild(c);
    return c;
  }
  // The manager works on the slot in aktProfile, so that is set first. Loading before the name is
  // changed keeps the slot's other values in what is saved, and -1 leaves no player chosen for the
  // test that follows.
  void storePlayer(int slot, const std::string& name) {
    ProjectVars::aktProfile = slot;
    ProfileManager& pm = ProfileManager::getInstance();
    pm.nactiProfil();
    pm.jmeno = name;
    pm.ulozProfil();
    ProjectVars::aktProfile = -1;
  }
};

// The three looks repeat along the slots: slot 7 gives 7 % 3 + 1 = 2.
TEST_F(PlayersCardTest, TheBackgroundFrameFollowsTheSlot) {
  for (int slot = 0; slot < 9; ++slot) {
    auto c = card(slot);
    EXPECT_EQ(c->totalFrames(), 3);
    EXPECT_EQ(c->currentFrame(), slot % 3 + 1) << slot;
    // A clip with several frames could play on by itself, so the look is checked again after two
    // frames.
    frames(2);
    EXPECT_EQ(c->currentFrame(), slot % 3 + 1) << "stays on its frame";
  }
}

TEST_F(PlayersCardTest, AnEmptySlotShowsThePlaceholderAndKeepsItsDeleteButton) {
  auto c = card(0);
  EXPECT_TRUE(c->getChildByName("playerDefault")->visible());
  EXPECT_EQ(c->nameField()->text(), "");
  EXPECT_FALSE(c->avatarView());
  EXPECT_TRUE(c->getChildByName("erase")->visible());
  // The card takes no pointer input of its own, which is why these tests call zvolAvatar and
  // vymazClick directly.
  EXPECT_FALSE(c->mouseEnabled());
  EXPECT_FALSE(c->mouseChildren());
}

TEST_F(PlayersCardTest, AStoredPlayerShowsNameAndPictureAboveEverything) {
  auto c = card(4);  // the sample player
  EXPECT_FALSE(c->getChildByName("playerDefault")->visible());
  EXPECT_EQ(c->nameField()->text(), "Dazu");
  ASSERT_TRUE(c->avatarView());
  // The last child is drawn on top, so nothing in the card can cover the picture.
  EXPECT_EQ(c->getChildIndex(c->avatarView().get()), c->numChildren() - 1);
  // the picture takes the empty slot's place
  EXPECT_DOUBLE_EQ(c->avatarView()->x(), c->getChildByName("playerDefault")->x());
  EXPECT_DOUBLE_EQ(c->avatarView()->y(), c->getChildByName("playerDefault")->y());
  ms(200);  // the picture loads
  ASSERT_TRUE(c->avatarView()->bitmap());
  plat::Rect r = c->avatarView()->getBounds(c.get());
  EXPECT_NEAR(r.width, 207, 1);
  EXPECT_NEAR(r.height, 279, 1);
}

TEST_F(PlayersCardTest, ALongNameShrinksUntilItFitsAndIsCentredVertically) {
  // A fresh clip gives the name field's original position, since the card moves its own field when
  // centring the name.
  auto layoutField = plat::Layouts::createClip("PlayersCard")->child<plat::TextField>("jmeno");
  ASSERT_TRUE(layoutField);
  struct Case {
    std::string name;
    bool shrinks;
  };
  // Maximilian and the row of Ws both have ten letters, so it is the measured width, not the
  // length, that decides on shrinking.
  for (const Case& k : {Case{"Ann", false}, Case{"Maximilian", false}, Case{"WWWWWWWWWW", true}}) {
    storePlayer(2, k.name);
    auto c = card(2);
    auto f = c->nameField();
    EXPECT_EQ(f->text(), k.name);
    const double size = f->textFormat().size.value_or(0);
    if (k.shrinks)
      EXPECT_LT(size, 30) << k.name;
    else
      EXPECT_EQ(size, 30) << k.name;
    EXPECT_LE(f->textWidth(), f->width() - 15) << k.name;
    if (k.shrinks) {
      // one point larger would not have fitted
      auto bigger = std::make_shared<plat::TextField>();
      // The copy has the same box and format and differs only in the size, so its overflow proves
      // that the card stopped at the largest whole-point step that fits.
      bigger->setSize(f->boxWidth(), f->boxHeight());
      plat::TextFormat fmt = f->textFormat();
      fmt.size = size + 1;
      bigger->setDefaultTextFormat(fmt);
      bigger->setText(k.name);
      EXPECT_GT(bigger->textWidth(), f->width() - 15) << k.name;
    }
    // A field 50 high with text 30 high, for instance, moves down by 10 from its place in the
    // layout.
    EXPECT_NEAR(f->y(), layoutField->y() + (f->height() - f->textHeight()) / 2, 0.01) << k.name;
  }
}

TEST_F(PlayersCardTest, ChoosingStoresTheCarouselPositionAndLoadsThePlayer) {
  setEffects(true);
  GlobalSettings::getInstance().speed.currentState = 2;
  auto c = card(4);
  std::vector<std::string> seen;
  conns += c->on(GameEvent::AVATAR_CHOSEN, [&](plat::Event& e) {
    seen.push_back(e.type);
    // any_cast needs the exact stored type and throws otherwise, so the event must carry a
    // DisplayObjectPtr and not a pointer to PlayersCard.
    EXPECT_EQ(std::any_cast<plat::DisplayObjectPtr>(e.val), c);
  });
  c->zvolAvatar();
  EXPECT_EQ(seen.size(), 1u);
  EXPECT_EQ(ProjectVars::aktProfile, 4);
  // The stored position is the slot at place 0, four places before the chosen one, so that the
  // choice stands in the middle of nine: slot 4 gives 0, and slot 2 would wrap round to 7.
  EXPECT_EQ(ProjectVars::inicProfile, 0);
  EXPECT_EQ(ProfileManager::getInstance().jmeno, "Dazu");
  EXPECT_EQ(GlobalSettings::getInstance().speed.currentState, ProfileManager::getInstance().speed);
  EXPECT_EQ(count("default_button.mp3"), 1);
}

TEST_F(PlayersCardTest, WithEffectsOffChoosingAndTheDeleteRequestAreSilent) {
  setEffects(false);
  auto c = card(3);
  int deletes = 0;
  conns += c->on(GameEvent::AVATAR_DELETE, [&](plat::Event& e) {
    ++deletes;
    EXPECT_EQ(std::any_cast<plat::DisplayObjectPtr>(e.val), c);
  });
  c->vymazClick();
  c->zvolAvatar();
  EXPECT_EQ(deletes, 1);
  EXPECT_TRUE(requested().empty());
}

TEST_F(PlayersCardTest, StartXIsAlwaysAWholeNumberAndASlideEndsOnIt) {
  auto c = card(1);
  c->setStartX(12.9);
  EXPECT_EQ(c->startX(), 12);
  // The fraction is cut off towards zero; rounding down would give -13.
  c->setStartX(-12.9);
  EXPECT_EQ(c->startX(), -12);
  // At 30 frames a second the default slide of 0.2 seconds takes six frames, so it still runs
  // after five.
  runtime->setFrameRate(30);
  c->posun(400);
  frames(5);
  EXPECT_TRUE(c->slides());
  frames(1);
  EXPECT_FALSE(c->slides());
  EXPECT_DOUBLE_EQ(c->x(), 400);
  EXPECT_EQ(c->startX(), 400);
  // With true as the third argument the card jumps: x is already 100 although no frame has run.
  c->posun(100, 0.2, true);
  EXPECT_DOUBLE_EQ(c->x(), 100);
  EXPECT_EQ(c->startX(), 100);
}

TEST_F(PlayersCardTest, LeavingTheViewDropsThePictureAndTheSlides) {
  auto c = card(4);
  c->posun(900);
  // The test still holds the card, so it is the removal from the stage, not destruction, that must
  // drop the picture and stop the slide.
  root->removeChild(c);
  EXPECT_FALSE(c->avatarView());
  EXPECT_FALSE(c->slides());
}

}  // namespace
