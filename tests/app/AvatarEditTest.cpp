// The avatar editor on the packaged layouts and catalogue: paging within each group, the tabs, the
// name field's rules, saving on start, back and the back key, the greetings and the spider.
#include <gtest/gtest.h>

#include "LayoutChecks.h"
#include "PlayerScreensEnv.h"
#include "helpers/DisplayHelper.h"
#include "objects/avatar/AvatarLoader.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Layouts.h"
#include "scenes/AvatarEdit.h"

namespace {

// Tests call choose() before openEditor(), because the editor shows the player that is loaded when
// it opens. Typing and taps then go through the simulated input of the base fixture.
class AvatarEditTest : public PlayerScreensTest {
 protected:
  // The editor opened last. openEditor() replaces the pointer, so tests that open it again first
  // remove the old one from root.
  std::shared_ptr<AvatarEdit> scene;

  // The player of a slot is active, as the carousel leaves it; its avatar set in memory.
  void choose(int slot, std::optional<std::vector<int>> avatar = std::nullopt) {
    // The slot number goes in first, since nactiProfil() takes no argument and has to find it
    // there.
    ProjectVars::aktProfile = slot;
    ProfileManager::getInstance().nactiProfil();
    // This comes after the load, which would otherwise replace it. Nothing is saved here, so the
    // stored slot keeps its own avatar until the editor saves.
    if (avatar) ProfileManager::getInstance().avatar = *avatar;
  }
  void openEditor() {
    // A failed ASSERT in a helper ends only the helper, so the calling test would go on with a
    // null scene.
    scene = open<AvatarEdit>("AvatarEdit");
    ASSERT_TRUE(scene);
  }
  // A tab rests on frame 2 when its group is chosen and on frame 1 otherwise.
  int tabFrame(int g) const { return scene->child<plat::Clip>("group" + std::to_string(g))->currentFrame(); }
  void focusName() {
    // Typed text and backspaces reach the name only while the field has the focus, so tests call
    // this before any input.
    tapChild(*scene, "jmeno");
    ASSERT_EQ(runtime->stage().focus(), scene->nameField());
  }
  // Reads what is stored, as opposed to the player held in memory, so a test can tell a saved
  // value from one that was only edited.
  std::optional<ProfileManager::StoredProfile> storedSlot(int slot) const {
    return ProfileManager::getInstance().testExistingProfile(slot);
  }
};

// Each group tab's name, chosen or not, keeps clear of the tab's edge and of its picture.
TEST_F(AvatarEditTest, TheTabNamesKeepClearOfTheTabsEdgesAndPictures) {
  choose(4);
  openEditor();
  for (int g = 0; g < 3; ++g)
    for (int frame : {1, 2}) {
      SCOPED_TRACE("group" + std::to_string(g) + " frame " + std::to_string(frame));
      auto tab = scene->child<plat::Clip>("group" + std::to_string(g));
      ASSERT_TRUE(tab);
      tab->gotoAndStop(frame);
      std::shared_ptr<plat::DisplayObject> face, picture, name;
      // The parts are told apart by type and order among the visible children: a text field is the
      // name, the first other child is the face, and a later one is the picture. With two or more
      // later ones the last would win, so a new shape in the tab changes what is measured.
      for (auto& c : tab->children())
        if (!c->visible()) continue;
        else if (std::dynamic_pointer_cast<plat::TextField>(c)) name = c;
        else if (!face) face = c;
        else picture = c;
      ASSERT_TRUE(face && picture && name);
      const int w = 260, h = 160;
      // All inks are taken relative to the same tab and over the same area, so their boxes can be
      // compared directly.
      const Ink faceInk(*face, *tab, w, h), nameInk(*name, *tab, w, h);
      const plat::Rect edge = faceInk.box(), words = nameInk.box();
      // With the edge at x = 0 the first letter may start at 18 at the earliest; the right side is
      // held to the same margin.
      EXPECT_GE(words.x - edge.x, 18);
      EXPECT_GE(edge.right() - words.right(), 18);  // the outline and 8 more
      EXPECT_EQ(nameInk.near(Ink(*picture, *tab, w, h), 4), 0);
    }
}

// One tap on an arrow: the picture shown before, the child tapped, the picture expected after it,
// and the group both belong to.
struct PageCase {
  int from;
  const char* arrow;
  int to;
  int group;
};

// Adds GetParam() to the editor's fixture, so the table's rows can use the same helpers as the
// plain tests.
class AvatarEditPagingTest : public AvatarEditTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(AvatarEditPagingTest, PagingWrapsWithinTheGroup) {
  const PageCase& k = GetParam();
  // The parentheses matter: this makes three entries of k.from, while braces would make the two
  // entries 3 and k.from.
  choose(4, std::vector<int>(3, k.from));
  openEditor();
  EXPECT_EQ(scene->aktGroup(), k.group);
  // From 32, the last of group 1, "btn_dale" must go to 16 and not on to 33, which belongs to
  // group 2.
  tapChild(*scene, k.arrow);
  EXPECT_EQ(scene->myAvatar(), std::vector<int>(3, k.to));
  EXPECT_EQ(scene->aktGroup(), k.group);
  for (int g = 0; g < 3; ++g) EXPECT_EQ(tabFrame(g), g == k.group ? 2 : 1) << g;
  EXPECT_EQ(count("avatar/avatarListovani.mp3"), 1);
}

// Each group gets three rows: a wrap forwards from its last picture, a wrap backwards from its
// first, and a plain step in the middle.
INSTANTIATE_TEST_SUITE_P(Table, AvatarEditPagingTest,
                         ::testing::Values(PageCase{15, "btn_dale", 0, 0}, PageCase{0, "btn_zpet", 15, 0},
                                           PageCase{7, "btn_dale", 8, 0}, PageCase{32, "btn_dale", 16, 1},
                                           PageCase{16, "btn_zpet", 32, 1}, PageCase{19, "btn_zpet", 18, 1},
                                           PageCase{98, "btn_dale", 33, 2}, PageCase{33, "btn_zpet", 98, 2},
                                           PageCase{50, "btn_dale", 51, 2}));

TEST_F(AvatarEditTest, TheGroupsOfTheCatalogue) {
  choose(4);
  openEditor();
  // Both ends of a pair belong to the group, so the groups hold 16, 17 and 66 pictures and
  // together cover 0 to 98 without a gap.
  EXPECT_EQ(scene->avatarHranice(), (std::vector<std::pair<int, int>>{{0, 15}, {16, 32}, {33, 98}}));
  // The sample player (avatar 19) is a girl.
  EXPECT_EQ(scene->aktGroup(), 1);
  EXPECT_EQ(scene->myAvatar(), (std::vector<int>{19, 19, 19}));
  EXPECT_EQ(scene->nameField()->text(), "Dazu");
}

TEST_F(AvatarEditTest, ANewPlayerStartsOnTheFirstTabWithPictureOne) {
  choose(6);
  openEditor();
  EXPECT_EQ(scene->nameField()->text(), "Player");
  // A new player gets index 1, not 0. That keeps this case distinct from the fallback for unknown
  // avatars, which is index 0.
  EXPECT_EQ(scene->myAvatar(), (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(scene->aktGroup(), 0);
  EXPECT_EQ(tabFrame(0), 2);
  EXPECT_EQ(tabFrame(1), 1);
  EXPECT_EQ(tabFrame(2), 1);
  // The picture is loaded after the scene opens, so time has to pass before bitmap() is set.
  ms(200);
  EXPECT_TRUE(scene->avatarView()->bitmap());
}

// An avatar the catalogue does not hold, or no catalogue at all, falls back to group 0's first.
TEST_F(AvatarEditTest, AnUnknownAvatarFallsBackToTheFirstOfGroupZero) {
  // One index above the catalogue, one below it, and an avatar with no entries at all, where there
  // is no first element to read.
  for (auto avatar : {std::vector<int>{500, 500, 500}, std::vector<int>{-1, -1, -1}, std::vector<int>{}}) {
    choose(4, avatar);
    openEditor();
    EXPECT_EQ(scene->aktGroup(), 0);
    EXPECT_EQ(scene->myAvatar(), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(tabFrame(0), 2);
    // Going on to 1 shows that the index itself became 0, not just the picture on display.
    tapChild(*scene, "btn_dale");
    EXPECT_EQ(scene->myAvatar(), (std::vector<int>{1, 1, 1}));
    root->removeChild(scene);
  }
  AvatarManager::resetInstance();  // the list never arrived
  choose(4);
  openEditor();
  EXPECT_EQ(scene->aktGroup(), 0);
  EXPECT_EQ(scene->myAvatar(), (std::vector<int>{0, 0, 0}));
  // With no catalogue there is nothing to page through, so neither the arrows nor another tab may
  // move the index away from 0.
  tapChild(*scene, "btn_dale");
  tapChild(*scene, "btn_zpet");
  tapChild(*scene, "group2");
  EXPECT_EQ(scene->myAvatar(), (std::vector<int>{0, 0, 0}));
  tapChild(*scene, "start_btn");
  // The sample player was stored with 19, so zeros here prove that start saved the fallback.
  EXPECT_EQ(storedSlot(4)->avatar, (std::vector<int>{0, 0, 0}));
}

TEST_F(AvatarEditTest, TheChosenTabDoesNothingAnotherShowsItsFirstPicture) {
  setEffects(true);
  choose(4, std::vector<int>{20, 20, 20});
  openEditor();
  // Together with the clear below, this sets aside the sounds of the opening, so the next
  // requested() lists only what the taps caused.
  requested();
  sounds.clear();
  tapChild(*scene, "group1");
  EXPECT_EQ(scene->myAvatar(), (std::vector<int>{20, 20, 20}));
  EXPECT_TRUE(requested().empty());
  tapChild(*scene, "group2");
  EXPECT_EQ(scene->myAvatar(), (std::vector<int>{33, 33, 33}));
  EXPECT_EQ(scene->aktGroup(), 2);
  EXPECT_EQ(tabFrame(1), 1);
  EXPECT_EQ(tabFrame(2), 2);
  EXPECT_EQ(requested(), (std::vector<std::string>{"avatar/avatar_group_2.mp3", "default_button.mp3"}));
  tapChild(*scene, "group0");
  EXPECT_EQ(scene->myAvatar(), (std::vector<int>{0, 0, 0}));
}

TEST_F(AvatarEditTest, WithEffectsOffATabIsSilentAndTheGreetingGoesOn) {
  setEffects(false);
  choose(4);
  openEditor();
  ms(50);  // the greeting plays
  auto playing = [] {
    std::vector<std::string> p;
    for (auto& s : SoundManager::getInstance().playingSounds()) p.push_back(s.path);
    return p;
  };
  ASSERT_EQ(playing().size(), 1u);
  const std::string greeting = playing()[0];
  // Searched for rather than compared, since the playing path may carry more than the name that
  // was requested.
  EXPECT_NE(greeting.find("avatar/avatar_uvod"), std::string::npos);
  tapChild(*scene, "group2");
  EXPECT_EQ(scene->aktGroup(), 2);
  // The tab still changes the group, but the list holds the greeting alone: with effects off the
  // tap does not even request a sound.
  EXPECT_EQ(requested(), std::vector<std::string>{"avatar/avatar_uvod.mp3"});
  EXPECT_EQ(playing(), std::vector<std::string>{greeting});
}

TEST_F(AvatarEditTest, TheNameTakesTenLettersDigitsAndBlanks) {
  choose(6);
  openEditor();
  focusName();
  // Six backspaces empty the field, as "Player" has six letters.
  for (int i = 0; i < 6; ++i) input->backspace();
  EXPECT_EQ(scene->nameField()->text(), "");
  input->text("Abcdefghijk");  // eleven
  EXPECT_EQ(scene->nameField()->text(), "Abcdefghij");
  for (int i = 0; i < 10; ++i) input->backspace();
  input->text("Zo\xC3\xA9-_!?.e");  // é and punctuation are dropped
  EXPECT_EQ(scene->nameField()->text(), "Zoe");
  input->text(" 2 & Tom Jerry");  // a paste goes through the same filter and limit
  // The filter runs before the limit. "Zoe" leaves seven places; dropping the & first gives " 2
  // Tom", which fills them exactly. Cutting first would have lost the m.
  EXPECT_EQ(scene->nameField()->text(), "Zoe 2  Tom");
}

TEST_F(AvatarEditTest, TheStoredNameIsShownAsItIs) {
  choose(3);
  // Seventeen characters with a hyphen break both rules for typing, yet the name must appear
  // whole: the rules bind what is typed, not what is loaded.
  ProfileManager::getInstance().jmeno = "Anne-Marie Dupont";
  ProfileManager::getInstance().ulozProfil();
  openEditor();
  EXPECT_EQ(scene->nameField()->text(), "Anne-Marie Dupont");
}

// The ways out of the editor. Start leads on to the game choice, the other two lead back to the
// players.
enum class Exit { Start, Back, Key };

class AvatarEditExitTest : public AvatarEditTest, public ::testing::WithParamInterface<Exit> {};

// Start, back and the back key all save the typed name (still focused) and the avatar.
TEST_P(AvatarEditExitTest, TheTypedNameIsKept) {
  choose(6);
  openEditor();
  tapChild(*scene, "btn_dale");
  focusName();
  for (int i = 0; i < 6; ++i) input->backspace();
  // The field keeps the focus until the exit, so leaving has to pick up the text itself and cannot
  // count on an earlier loss of focus.
  input->text("Mia");
  switch (GetParam()) {
    case Exit::Start:
      tapChild(*scene, "start_btn");
      break;
    case Exit::Back:
      tapChild(*scene, "back");
      break;
    case Exit::Key:
      scene->keyBackClick();
      break;
  }
  auto s = storedSlot(6);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->jmeno, "Mia");
  // The new player began with picture 1 and one tap on "btn_dale" made it 2.
  EXPECT_EQ(s->avatar, (std::vector<int>{2, 2, 2}));
  EXPECT_EQ(loads, std::vector<std::string>{GetParam() == Exit::Start ? "GameSelect" : "Players"});
  // The screen listens no more: further taps change nothing.
  loads.clear();
  scene->okUp();
  tapChild(*scene, "btn_dale");
  EXPECT_EQ(scene->myAvatar(), (std::vector<int>{2, 2, 2}));
}

INSTANTIATE_TEST_SUITE_P(Ways, AvatarEditExitTest, ::testing::Values(Exit::Start, Exit::Back, Exit::Key));

TEST_F(AvatarEditTest, AnEmptiedNameIsNeverStoredAndTheSlotKeepsItsPlayer) {
  choose(2);
  openEditor();
  focusName();
  for (int i = 0; i < 6; ++i) input->backspace();
  press(5, 790);  // anywhere else: the field loses the focus
  release(5, 790);
  // Losing the focus puts even an empty name into the player in memory, while the stored slot is
  // still untouched.
  EXPECT_EQ(ProfileManager::getInstance().jmeno, "");
  EXPECT_EQ(storedSlot(2)->jmeno, "Player") << "not stored before start or back";
  tapChild(*scene, "back");
  ASSERT_TRUE(storedSlot(2));
  EXPECT_EQ(storedSlot(2)->jmeno, "Player") << "the slot keeps the name it had";
  // Leaving also brings the old name back into memory, so later screens do not see an empty one.
  EXPECT_EQ(ProfileManager::getInstance().jmeno, "Player");
}

TEST_F(AvatarEditTest, SoundsOfStartAndBackFollowTheEffectsVolume) {
  setEffects(true);
  choose(4);
  openEditor();
  tapChild(*scene, "start_btn");
  EXPECT_EQ(count("default_button.mp3"), 1);
  // An editor that has been left ignores further taps, so the next exit needs a new one.
  root->removeChild(scene);
  openEditor();
  requested();
  sounds.clear();
  tapChild(*scene, "back");
  EXPECT_EQ(count("default_button.mp3"), 1);
  root->removeChild(scene);
  // With effects off the button sounds play silently.
  setEffects(false);
  openEditor();
  tapChild(*scene, "back");
  ms(20);
  for (auto& p : SoundManager::getInstance().playingSounds())
    if (p.path.find("default_button") != std::string::npos) {
      EXPECT_EQ(p.volume, 0);
    }
}

TEST_F(AvatarEditTest, TheFirstVisitGreetsAndLaterOnesWelcomeBack) {
  // The flag is shared by all scenes and cleared by the first opening, which is why only the first
  // of the three visits gets the introduction.
  EXPECT_TRUE(ProjectVars::prvniSpusteniAvatar);
  choose(4);
  openEditor();
  EXPECT_EQ(MyContainer::predchoziScena, "Players");
  EXPECT_FALSE(ProjectVars::prvniSpusteniAvatar);
  root->removeChild(scene);
  openEditor();
  root->removeChild(scene);
  openEditor();
  EXPECT_EQ(requested(), (std::vector<std::string>{"avatar/avatar_uvod.mp3", "avatar/avatar_navrat.mp3",
                                                   "avatar/avatar_navrat.mp3"}));
}

TEST_F(AvatarEditTest, TheSpiderRestartsOnlyFromItsFirstOrLastFrame) {
  choose(4);
  openEditor();
  auto pavouk = scene->child<plat::Clip>("pavouk");
  ASSERT_TRUE(pavouk);
  const int last = pavouk->totalFrames();
  // The checks below expect the clip to be still running at frame 7, so it must be clearly longer
  // than that.
  ASSERT_GT(last, 10);
  EXPECT_EQ(pavouk->currentFrame(), 1);
  frames(3);
  EXPECT_EQ(pavouk->currentFrame(), 1) << "it rests";
  tapChild(*scene, "pavouk");
  frames(5);
  EXPECT_EQ(pavouk->currentFrame(), 6);
  tapChild(*scene, "pavouk");  // ignored while it runs
  frames(1);
  EXPECT_EQ(pavouk->currentFrame(), 7);
  // More frames than are left from frame 7, so a clip that looped would be caught somewhere before
  // its end.
  frames(last);
  EXPECT_EQ(pavouk->currentFrame(), last) << "it stays on its last frame";
  tapChild(*scene, "pavouk");
  // A tap on the last frame goes back to frame 1 at once; two frames later the clip stands on 3.
  EXPECT_EQ(pavouk->currentFrame(), 1);
  frames(2);
  EXPECT_EQ(pavouk->currentFrame(), 3);
  // Three taps but two sounds: the one ignored during the run is silent as well.
  EXPECT_EQ(count("avatar/avatarPavouk.mp3"), 2);
  root->removeChild(scene);
  // The scene went away in the middle of a run, and stepping must end with it. The pointer held
  // here keeps the clip alive for the question.
  EXPECT_FALSE(DisplayHelper::isStepping(pavouk.get()));
}

TEST_F(AvatarEditTest, StaticArtBecomesBitmapsAndThePictureLiesUnderTheFrame) {
  for (bool tv : {false, true}) {
    useLayout(tv, 1.5, 1.35);
    choose(4);
    openEditor();
    EXPECT_EQ(scene->className(), tv ? "AvatarEdit_TV" : "AvatarEdit");
    auto art = scene->getChildByName("bmp_art");
    ASSERT_TRUE(art);
    EXPECT_TRUE(std::dynamic_pointer_cast<plat::Bitmap>(art));
    EXPECT_EQ(scene->getChildIndex(art.get()), 0);
    auto mriz = scene->getChildByName("mriz");
    ASSERT_TRUE(mriz);
    const int m = scene->getChildIndex(mriz.get());
    // Exactly one other child lies between the picture and the frame.
    EXPECT_EQ(scene->getChildIndex(scene->avatarView().get()), m - 2);
    EXPECT_DOUBLE_EQ(scene->avatarView()->x(), tv ? 357 : 485);
    EXPECT_DOUBLE_EQ(scene->avatarView()->y(), tv ? 295 : 282);
    root->removeChild(scene);
  }
}

// The longest name that can be typed shows whole in both layouts: ten of any allowed character lie
// inside the field, and the field inside the white of its box, clear of the pencil beside it.
TEST_F(AvatarEditTest, TenOfTheWidestCharactersShowWholeBesideThePencil) {
  for (bool tv : {false, true}) {
    SCOPED_TRACE(tv ? "4:3" : "wide");
    useLayout(tv);
    choose(6);
    openEditor();
    // The art is built afresh because the scene shows it as one bitmap, where the box and the
    // pencil can no longer be found by name.
    auto art = plat::Layouts::createClip(tv ? "AvatarEditArt_TV" : "AvatarEditArt");
    ASSERT_TRUE(art);
    auto box = art->getChildByName("name_box"), pencil = art->getChildByName("pencil");
    ASSERT_TRUE(box && pencil);
    const plat::Rect white = box->getBounds(art.get()), pen = pencil->getBounds(art.get());
    const double stroke = 8;
    auto field = scene->nameField();
    // Measured in the scene's coordinates and compared with bounds in the art's, which holds as
    // long as the art sits unscaled at the scene's origin.
    const plat::Rect at = field->getBounds(scene.get());
    EXPECT_GE(at.x, white.x + stroke);
    EXPECT_LE(at.right(), pen.x);
    EXPECT_GE(at.y, white.y + stroke);
    EXPECT_LE(at.bottom(), white.bottom() - stroke);
    focusName();
    for (int i = 0; i < 6; ++i) input->backspace();
    for (char c : std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789")) {
      input->text(std::string(10, c));
      // Fewer than ten would make the width check below pass too easily.
      ASSERT_EQ(field->text().size(), 10u);
      const plat::Rect ink = field->glyphBounds();
      EXPECT_GE(ink.x, -1) << field->text() << " is cut at the left";
      EXPECT_LE(ink.right(), field->boxWidth() + 1) << field->text() << " is cut at the right";
      // The field must be empty again, or the limit of ten would keep the next character out.
      for (int i = 0; i < 10; ++i) input->backspace();
    }
    root->removeChild(scene);
  }
}

}  // namespace

// Play answers a release over it, wherever the press began.
TEST_F(AvatarEditTest, PlayStartsOnAReleaseOverItNotOnOneThatSlidOff) {
  choose(3);
  openEditor();
  auto start = scene->getChildByName("start_btn");
  ASSERT_TRUE(start);
  // Taken in root coordinates, the ones that press, move and release are given here.
  plat::Rect r = start->getBounds(root.get());
  const double cx = r.x + r.width / 2, cy = r.y + r.height / 2;
  press(cx, cy);
  move(cx, cy - r.height * 2);
  move(5, 790);
  release(5, 790);
  EXPECT_TRUE(loads.empty());
  // The reverse case: the press begins in the corner, slides onto the button and is released
  // there, which does start the game.
  press(5, 790);
  move(cx, cy);
  release(cx, cy);
  EXPECT_EQ(loads, std::vector<std::string>{"GameSelect"});
}
