// The gears game on a small gear layout of its own (the same scene ten times), the shipped
// pictures and layouts, the fixture word list, driven through pointer input with a manual clock.
#include <any>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "LayoutChecks.h"
#include "WordMachineEnv.h"
#include "events/GameEvent.h"
#include "objects/Points.h"
#include "objects/gears/GearsScena.h"
#include "objects/gears/Kolo.h"
#include "objects/gears/Repro.h"
#include "platform/input/Input.h"
#include "scenes/Gears.h"
#include "utils/ProjectVars.h"
#include "utils/SceneRegistry.h"
#include "utils/SoundManager.h"
#include "utils/WordsManager.h"
#include "helpers/StringHelper.h"
#include "helpers/TextValue.h"
#include <algorithm>

namespace {

// gear 0 and 1: overlapping loudspeakers (0 lies below); 2 and 3 far apart
const char* kScene =
    "<scena>"
    "<polozka><sX>300</sX><sY>200</sY><sX1>100</sX1><sY1>650</sY1><typ>1</typ><smer>1</smer><rychlost>1</"
    "rychlost></polozka>"
    "<polozka><sX>340</sX><sY>200</sY><sX1>300</sX1><sY1>650</sY1><typ>2</typ><smer>-1</smer><rychlost>1.6</"
    "rychlost></polozka>"
    "<polozka><sX>700</sX><sY>300</sY><sX1>500</sX1><sY1>650</sY1><typ>3</typ><smer>1</smer></polozka>"
    "<polozka><sX>900</sX><sY>300</sY><sX1>700</sX1><sY1>650</sY1><typ>4</typ><smer>1</smer><rychlost>1</"
    "rychlost></polozka>"
    "</scena>";

class GearsTest : public WordMachineEnv {
 protected:
  // The game as the container makes it, in the run's layout.
  static std::shared_ptr<Gears> makeGears() {
    return std::dynamic_pointer_cast<Gears>(SceneRegistry::create("norvane.scenes.Gears"));
  }
  void SetUp() override {
    WordMachineEnv::SetUp();
    oldXml = ProjectVars::XML_DIR;
    ProjectVars::XML_DIR = xml.path();
    std::string text = "<databaze>";
    for (int i = 0; i < Gears::MAX_SCENES; ++i) text += kScene;
    for (const char* file : {"gears.xml", "gears_TV.xml"}) std::ofstream(xml / file) << text << "</databaze>";
    ProjectVars::efekty = -1;
    ProjectVars::assetVersion = "";
    ProjectVars::spustenaHra = 4;
  }
  void TearDown() override {
    runtime->stage().removeChildren();
    scene.reset();
    ProjectVars::XML_DIR = oldXml;
    ProjectVars::spustenaHra = 0;
    WordMachineEnv::TearDown();
  }
  void start() {
    if (!WordsManager::getInstance().nacteno()) loadFixtureWords();
    scene = makeGears();
    runtime->stage().addChild(scene);
    for (int i = 0; i < 60 && !(scene->built() && allComplete()); ++i) frames(1);
    ASSERT_TRUE(scene->built());
    ASSERT_TRUE(allComplete());
  }
  bool allComplete() const {
    for (auto& k : scene->kola())
      if (!k->complete()) return false;
    return true;
  }
  // Drags gear i from where it lies to (x, y).
  void drop(int i, double x, double y) {
    auto& k = scene->kola()[static_cast<std::size_t>(i)];
    input->pointerDown(k->x(), k->y());
    input->pointerMove(x, y);
    input->pointerUp(x, y);
  }
  bool inTray(int i) const {
    auto& k = scene->kola()[static_cast<std::size_t>(i)];
    return k->x() == k->startPoint().x && k->y() == k->startPoint().y && k->mod() == Kolo::IDLE;
  }

  TempDir xml;
  std::string oldXml;
  std::shared_ptr<Gears> scene;
};

TEST_F(GearsTest, LayoutFileIsReadWithTheWideShiftAndMissingValuesAsZero) {
  const std::string text = std::string("<databaze><scena/>") + kScene + "</databaze>";
  std::vector<GearEntry> gears;
  ASSERT_TRUE(Gears::parseScenes(text, 1, true, gears));
  ASSERT_EQ(gears.size(), 4u);
  EXPECT_EQ(gears[0].sX, 300 + 128);
  EXPECT_EQ(gears[0].sX1, 100 + 128);
  EXPECT_EQ(gears[0].sY, 200) << "y as stored";
  EXPECT_EQ(gears[1].smer, -1);
  EXPECT_DOUBLE_EQ(gears[1].rychlost, 1.6);
  EXPECT_DOUBLE_EQ(gears[2].rychlost, 0) << "a missing element reads as 0";
  ASSERT_TRUE(Gears::parseScenes(text, 1, false, gears));
  EXPECT_EQ(gears[0].sX, 300);
  ASSERT_TRUE(Gears::parseScenes(text, 0, true, gears));
  EXPECT_TRUE(gears.empty());
  ASSERT_TRUE(Gears::parseScenes(text, 7, true, gears));
  EXPECT_TRUE(gears.empty()) << "a scene beyond the file has no gears";
}

// Right drops score 1, 2, 4 ...; a wrong one resets the multiplier; a drop on a solved axle or
// elsewhere changes nothing; overlapping loudspeakers: the lower index decides.
TEST_F(GearsTest, DropsScoreWithTheMultiplierAndTheWinWaitsForTheLastBadge) {
  start();
  EXPECT_EQ(scene->xmlFileName(), "gears.xml");
  ASSERT_EQ(scene->kola().size(), 4u);
  const auto words = scene->vybranaSlova();
  for (std::size_t i = 0; i < words.size(); ++i)
    for (std::size_t j = 0; j < i; ++j) EXPECT_NE(words[i], words[j]) << "distinct words";

  drop(1, 320 + 128, 200);  // on both 0 and 1: 0 decides, wrong
  EXPECT_TRUE(inTray(1));
  EXPECT_TRUE(scene->repros()[1]->aktivni());
  drop(0, 300 + 128, 200);
  EXPECT_EQ(scene->skore(), 1);
  EXPECT_EQ(scene->multiplikator(), 2);
  EXPECT_FALSE(scene->repros()[0]->aktivni());
  EXPECT_DOUBLE_EQ(scene->kola()[0]->x(), 300 + 128);
  drop(2, 262 + 128, 200);  // on the solved axle 0 only: elsewhere
  EXPECT_TRUE(inTray(2));
  EXPECT_EQ(scene->multiplikator(), 2) << "no penalty";
  drop(1, 340 + 128, 200);
  EXPECT_EQ(scene->skore(), 3);
  EXPECT_EQ(scene->multiplikator(), 4);
  drop(3, 700 + 128, 300);  // another word's loudspeaker
  EXPECT_TRUE(inTray(3));
  EXPECT_EQ(scene->multiplikator(), 1);
  drop(2, 700 + 128, 300);
  runtime->advance(1500);
  drop(3, 900 + 128, 300);
  EXPECT_EQ(scene->skore(), 1 + 2 + 1 + 2);
  for (int i = 0; i < 200 && !scene->won(); ++i) {
    frames(1);
    int flying = 0;
    for (auto& c : scene->children()) flying += std::dynamic_pointer_cast<Points>(c) != nullptr;
    if (flying > 0) {
      EXPECT_FALSE(scene->won()) << "the win waits for the second badge";
    }
  }
  ASSERT_TRUE(scene->won());
  for (auto& c : scene->children())
    EXPECT_FALSE(std::dynamic_pointer_cast<Points>(c)) << "every badge arrived";
  auto win = scene->child<plat::Clip>("winClip");
  ASSERT_TRUE(win);
  EXPECT_EQ(scene->getChildIndex(win.get()), scene->numChildren() - 1) << "the banner lies above back";
  for (auto& k : scene->kola()) EXPECT_TRUE(k->spinning());
  EXPECT_TRUE(loads.empty());
  scene->keyBackClick();
  EXPECT_EQ(loads, std::vector<std::string>{"GameSelect"});
}

TEST_F(GearsTest, BackWorksFromTheStartAndLeavesOnce) {
  loadFixtureWords();
  scene = makeGears();
  runtime->stage().addChild(scene);
  scene->keyBackClick();
  EXPECT_EQ(loads, std::vector<std::string>{"GameSelect"}) << "before the layout file has loaded";
  frames(60);
  EXPECT_FALSE(scene->built()) << "nothing is built after leaving";
  EXPECT_TRUE(scene->kola().empty());
  scene->keyBackClick();
  EXPECT_EQ(loads.size(), 1u);
}

TEST_F(GearsTest, BackLeavesOnceTheGearsAreBuilt) {
  start();
  scene->keyBackClick();
  EXPECT_EQ(loads, std::vector<std::string>{"GameSelect"});
  EXPECT_TRUE(scene->kola().empty()) << "the pieces are gone";
  scene->keyBackClick();
  EXPECT_EQ(loads.size(), 1u);
}

// A gear whose type has no picture is logged and left out with its loudspeaker: the other three
// still win the game.
TEST_F(GearsTest, AGearTypeWithoutAPictureIsLeftOutAndTheGameCanStillBeWon) {
  std::string scene3 = kScene;
  scene3.replace(scene3.find("<typ>3</typ>"), 12, "<typ>12</typ>");
  std::string text = "<databaze>";
  for (int i = 0; i < Gears::MAX_SCENES; ++i) text += scene3;
  std::ofstream(xml / "gears.xml") << text << "</databaze>";
  start();
  EXPECT_TRUE(traced("gear 2: type 12 is not 1 to 11; left out")) << "logged";
  ASSERT_EQ(scene->kola().size(), 3u);
  const double targets[][2] = {{300 + 128, 200}, {340 + 128, 200}, {900 + 128, 300}};
  for (int i = 0; i < 3; ++i) drop(i, targets[i][0], targets[i][1]);
  frames(200);
  EXPECT_TRUE(scene->won());
}

// The highlight ring belongs to the loudspeaker last tapped: solving another axle at the same x
// leaves it, solving the tapped one clears it.
TEST_F(GearsTest, TheHighlightIsClearedOnlyBySolvingItsOwnLoudspeaker) {
  std::string sameX = kScene;
  sameX.replace(sameX.find("<sX>340</sX><sY>200</sY>"), 24, "<sX>300</sX><sY>450</sY>");
  std::string text = "<databaze>";
  for (int i = 0; i < Gears::MAX_SCENES; ++i) text += sameX;
  std::ofstream(xml / "gears.xml") << text << "</databaze>";
  start();
  auto ring = scene->child<plat::Clip>("aktivniClip");
  ASSERT_TRUE(ring);
  input->pointerDown(300 + 128, 200);
  input->pointerUp(300 + 128, 200);
  ASSERT_TRUE(ring->visible());
  frames(3);
  EXPECT_GT(ring->currentFrame(), 1) << "the ring pulses";
  drop(1, 300 + 128, 450);  // the other loudspeaker at the same x, solved
  EXPECT_FALSE(inTray(1));
  EXPECT_TRUE(ring->visible()) << "still on the tapped loudspeaker";
  frames(20);
  input->pointerDown(300 + 128, 200);  // a second tap pulses again
  input->pointerUp(300 + 128, 200);
  frames(3);
  EXPECT_GT(ring->currentFrame(), 1);
  drop(0, 300 + 128, 200);
  EXPECT_FALSE(ring->visible());
}

// Words are drawn by their lower-case text: no two gears show the same word, whatever its stored
// case, and with fewer different words than axles the game uses fewer gears.
TEST_F(GearsTest, TheDrawNeverRepeatsAWordAndUsesFewerGearsForFewWords) {
  std::string list = "<databaze>";
  for (const char* w : {"Cat", "cat", "CAT", "Dog", "dog", "Two", "two"})
    list += std::string("<polozka><slovo>") + w + "</slovo><kategorie>0</kategorie></polozka>";
  ASSERT_TRUE(WordsManager::getInstance().nactiXML(list + "</databaze>"));
  ProfileManager::getInstance().init();
  for (int seed = 1; seed <= 8; ++seed) {
    Random::seed(static_cast<std::uint64_t>(seed));
    start();
    std::vector<std::string> texts;
    for (int w : scene->vybranaSlova()) texts.push_back(StringHelper::lowerAll(WordsManager::getInstance().getWordAtIndex(w)));
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"cat", "dog", "two"})) << "seed " << seed;
    EXPECT_EQ(scene->kola().size(), 3u);
    EXPECT_TRUE(traced("3 different words for 4 gears"));
    runtime->stage().removeChild(scene);
    scene.reset();
  }
}

TEST_F(GearsTest, UnreadableLayoutFileIsLoggedAndBackStillLeaves) {
  loadFixtureWords();
  std::ofstream(xml / "gears.xml") << "not xml <";
  scene = makeGears();
  runtime->stage().addChild(scene);
  frames(5);
  EXPECT_TRUE(traced("gears.xml neexistuje, nemohlo byt stazeno"));
  EXPECT_TRUE(scene->kola().empty());
  scene->keyBackClick();
  EXPECT_EQ(loads, std::vector<std::string>{"GameSelect"});
}

TEST_F(GearsTest, WithNoWordsItSaysSoAndOffersOnlyTheWayBack) {
  loadFixtureWords();
  ProfileManager::getInstance().kategorie.assign(6, 0);
  scene = makeGears();
  runtime->stage().addChild(scene);
  frames(10);
  EXPECT_TRUE(traced("Gears: no words to play; only the way back"));
  EXPECT_TRUE(scene->kola().empty());
  scene->keyBackClick();
  EXPECT_EQ(loads, std::vector<std::string>{"GameSelect"});
}

}  // namespace

namespace {

// Seven words, three of them "To", "Too" and "Two", for four gears: never two of those three.
TEST_F(GearsTest, OneGameNeverHoldsTwoOfToTooAndTwo) {
  std::string list = "<databaze>";
  for (const char* w : {"To", "Too", "Two", "cat", "dog", "sun", "hat"})
    list += std::string("<polozka><slovo>") + w + "</slovo><kategorie>0</kategorie></polozka>";
  ASSERT_TRUE(WordsManager::getInstance().nactiXML(list + "</databaze>"));
  ProfileManager::getInstance().init();
  ASSERT_EQ(ProfileManager::getInstance().getAktivniSlova().size(), 7u);
  for (int seed = 1; seed <= 12; ++seed) {
    Random::seed(static_cast<std::uint64_t>(seed));
    start();
    int group = 0;
    for (int w : scene->vybranaSlova()) {
      const std::string s = WordsManager::getInstance().getWordAtIndex(w);
      group += s == "To" || s == "Too" || s == "Two";
    }
    EXPECT_LE(group, 1) << "seed " << seed;
    EXPECT_EQ(scene->vybranaSlova().size(), 4u);
    runtime->stage().removeChild(scene);
    scene.reset();
  }
}

}  // namespace

namespace {

// Numbers of the layout files are read the same in any C locale: a dot is the decimal mark.
// In both layouts the score and the back button lie on the wall above the board, on no pixel of
// the board's dark border, and inside the screen; the win banner's words stand in its middle.
class GearsLayoutTest : public GearsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(GearsLayoutTest, TheScoreAndTheBackButtonStandClearOfTheBoardAndTheWordsInTheBanner) {
  const bool tv = GetParam();
  useLayout(tv);
  ASSERT_NO_FATAL_FAILURE(start());
  const int w = tv ? 1024 : 1280, h = tv ? 768 : 800;
  std::shared_ptr<GearsScena> bg;
  for (auto& c : scene->children())
    if (auto g = std::dynamic_pointer_cast<GearsScena>(c)) bg = g;
  ASSERT_TRUE(bg);
  for (int i = 0; i < 100 && !bg->picture(); ++i) runtime->advance(10);
  ASSERT_TRUE(bg->picture());
  const Ink wall(*bg, *scene, w, h);
  for (const char* name : {"scoreClip", "back"}) {
    const Ink ink(*scene->getChildByName(name), *scene, w, h);
    const plat::Rect box = scene->getChildByName(name)->getBounds(scene.get());
    EXPECT_TRUE(box.x >= 0 && box.y >= 0 && box.right() <= w && box.bottom() <= h) << name;
    EXPECT_EQ(ink.outside({0, 0, double(w), double(h)}), 0) << name;
    EXPECT_EQ(ink.near(wall, 0, Ink::dark), 0) << name << " over the board's border";
  }
  auto banner = std::dynamic_pointer_cast<plat::Container>(scene->getChildByName("winClip"));
  ASSERT_TRUE(banner);
  const plat::Rect frame = Ink(*banner->getChildAt(0), *banner, w, h).box();
  const plat::Rect words = Ink(*banner->getChildAt(1), *banner, w, h).box();
  EXPECT_NEAR(words.y + words.height / 2, frame.y + frame.height / 2, 3);
  EXPECT_NEAR(words.x + words.width / 2, frame.x + frame.width / 2, 6);
}

INSTANTIATE_TEST_SUITE_P(Layouts, GearsLayoutTest, ::testing::Bool());

TEST(TextValueNumber, ReadsDecimalTextAndRefusesTheRest) {
  struct Case {
    const char* text;
    std::optional<double> want;
  } cases[] = {{"1.6", 1.6}, {" -1 ", -1}, {"12", 12}, {"+3", 3}, {"0.5\n", 0.5},
               {"", std::nullopt}, {"1,6", std::nullopt}, {"abc", std::nullopt}, {"2x", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(TextValue::toNumber(c.text), c.want) << '"' << c.text << '"';
}

}  // namespace
