// The game selection on its real layouts and sounds, driven through pointer input on a manual
// clock: category toggles, the letter-case slider, the game tiles, the music on return, back.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <array>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "AppEnv.h"
#include "events/GameEvent.h"
#include "events/SoundManagerEvent.h"
#include "platform/display/Clip.h"
#include "platform/display/Layouts.h"
#include "platform/input/Input.h"
#include "platform/time/Runtime.h"
#include "scenes/GameSelect.h"
#include "utils/GlobalConsts.h"
#include "utils/MyContainer.h"
#include "utils/NVSoundID.h"
#include "utils/SceneRegistry.h"
#include "utils/SoundCache.h"
#include "utils/SoundLoad.h"
#include "utils/SoundManager.h"

namespace {

const std::string kAssets = LUMEKO_ASSETS_DIR;
const std::string kPlayerStore = "LumekoLite_profile_player5";  // the sample player, slot 4

class GameSelectTest : public AppTest {
 protected:
  std::shared_ptr<GameSelect> scene;
  std::vector<std::pair<double, std::string>> requests;  // "loadScene": time and scene name

  GameSelectTest() { catchLoads = false; }

  void SetUp() override {
    AppTest::SetUp();
    auto text = plat::Files::read(kAssets + "/xml/words.xml");
    ASSERT_TRUE(text);
    ASSERT_TRUE(WordsManager::getInstance().nactiXML(*text));
    ProfileManager::getInstance().init();  // the sample player in slot 4, only category 0 on
    ASSERT_EQ(ProjectVars::aktProfile, 4);
    ASSERT_EQ(WordsManager::getInstance().pocetKategorii(), 6);
    conns += runtime->stage().on(GameEvent::LOAD_SCENE, [this](plat::Event& e) {
      e.stopPropagation();
      requests.emplace_back(runtime->now(), std::any_cast<std::string>(e.val));
    });
    ProjectVars::efekty = -1;
    ProjectVars::spustenaHra = 0;
    MyContainer::predchoziScena = "Menu";
  }

  void TearDown() override {
    close();
    ProjectVars::spustenaHra = 0;
    AppTest::TearDown();
  }

  void open(const std::string& cls, double sx = 1, double sy = 1) {
    close();
    GlobalConsts::SCALE_X = sx;
    GlobalConsts::SCALE_Y = sy;
    root->setScaleX(sx);
    root->setScaleY(sy);
    scene = std::dynamic_pointer_cast<GameSelect>(SceneRegistry::create("norvane.scenes." + cls));
    ASSERT_TRUE(scene) << cls;
    root->addChild(scene);
  }
  void close() {
    if (scene && scene->parent()) root->removeChild(scene);
    scene.reset();
  }

  plat::DisplayObjectPtr part(const std::string& name) const {
    auto o = scene->getChildByName(name);
    EXPECT_TRUE(o) << name;
    return o;
  }
  plat::ClipPtr clip(const std::string& name) const {
    return std::dynamic_pointer_cast<plat::Clip>(part(name));
  }
  plat::Point centre(const std::string& name) const {
    plat::Rect r = part(name)->getBounds(nullptr);
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  void press(const std::string& name) {
    auto p = centre(name);
    input->pointerDown(p.x, p.y);
  }
  void tap(const std::string& name) {
    auto p = centre(name);
    input->pointerDown(p.x, p.y);
    input->pointerUp(p.x, p.y);
  }
  // Screen point of the knob's origin; its x is the knob's own x times the stretch.
  plat::Point knob() const { return part("letters")->localToGlobal({0, 0}); }
  double knobX() const { return part("letters")->x(); }
  // How often the file was asked for; a load reports (and is counted) on the next loop turn.
  long count(const std::string& file) {
    runtime->advance(1);
    return std::count(sounds.begin(), sounds.end(), file);
  }
  static std::string inDir(const char* f) { return std::string(GameSelect::DIR) + f; }
  std::vector<std::string> scenesRequested() const {
    std::vector<std::string> v;
    for (auto& r : requests) v.push_back(r.second);
    return v;
  }
  int letters() const { return GlobalSettings::getInstance().letters.currentState; }
};

std::vector<int> storedList(const std::string& store, const std::string& key) {
  auto v = plat::Store::open(store)->get(key);
  return v && v->is_array() ? v->get<std::vector<int>>() : std::vector<int>{};
}
int storedInt(const std::string& store, const std::string& key) {
  auto v = plat::Store::open(store)->get(key);
  return v && v->is_number_integer() ? v->get<int>() : -100;
}

}  // namespace

// Each row on a fresh screen: the player's categories, the toggle clicked, what follows.
TEST_F(GameSelectTest, CategoryTogglesKeepOneCategoryOn) {
  struct Row {
    std::vector<int> before;
    int digit;
    std::vector<int> after;
    bool warning;
  };
  const std::vector<Row> rows = {
      {{1, 0, 0, 0, 0, 0}, 1, {1, 1, 0, 0, 0, 0}, false},  // off -> on
      {{1, 1, 0, 0, 0, 0}, 0, {0, 1, 0, 0, 0, 0}, false},  // on -> off, another stays on
      {{1, 0, 0, 0, 0, 0}, 0, {1, 0, 0, 0, 0, 0}, true},   // the only one on stays on
      {{0, 0, 0, 1, 0, 0}, 3, {0, 0, 0, 1, 0, 0}, true},
      {{1, 1, 1, 1, 1, 0}, 5, {1, 1, 1, 1, 1, 1}, false},  // the last missing one: all on
      {{1, 1, 1, 1, 1, 1}, 6, {1, 0, 0, 0, 0, 0}, false},  // all -> only category 0
      {{0, 1, 1, 0, 0, 0}, 6, {1, 1, 1, 1, 1, 1}, false},  // some -> all
      {{1}, 4, {1, 0, 0, 0, 1}, false},                    // a short stored list grows
  };
  auto& pm = ProfileManager::getInstance();
  for (const auto& row : rows) {
    SCOPED_TRACE("categories before " + plat::Json(row.before).dump() + ", toggle " +
                 std::to_string(row.digit));
    pm.kategorie = row.before;
    open("GameSelect");
    sounds.clear();
    tap("level" + std::to_string(row.digit));
    EXPECT_EQ(pm.kategorie, row.after);
    EXPECT_EQ(storedList(kPlayerStore, "kategorie"), row.after) << "stored on every click";
    EXPECT_EQ(count(GameSelect::WARNING_SOUND), row.warning ? 1 : 0);
    EXPECT_EQ(count(ProjectVars::BUTTON_SOUND), 1);
    const bool all = std::count(row.after.begin(), row.after.end(), 1) == 6;
    for (int d = 0; d < 6; ++d) {
      const bool on = d < static_cast<int>(row.after.size()) && row.after[d] == 1;
      EXPECT_EQ(clip("level" + std::to_string(d))->currentFrame(), on ? 2 : 1) << "level" << d;
    }
    EXPECT_EQ(clip("level6")->currentFrame(), all ? 2 : 1) << "the all-categories toggle";
  }
}

struct SliderCase {
  const char* cls;
  double sx, sy;
  std::array<double, 3> stops;
};

void PrintTo(const SliderCase& c, std::ostream* os) {
  *os << c.cls << " at " << c.sx << "x" << c.sy;
}

class GameSelectSliderTest : public GameSelectTest, public ::testing::WithParamInterface<SliderCase> {};

// Released at each boundary and just left of it; the knob glides to the chosen stop.
TEST_P(GameSelectSliderTest, ReleaseSnapsByTheHalfwayBoundaries) {
  const auto& p = GetParam();
  open(p.cls, p.sx, p.sy);
  ASSERT_EQ(scene->poleSourLetters(), p.stops);
  const double b1 = (p.stops[0] + p.stops[1]) / 2, b2 = (p.stops[1] + p.stops[2]) / 2;
  const std::vector<std::pair<double, int>> table = {{p.stops[0], 0}, {b1 - 0.5, 0}, {b1, 1},
                                                     {p.stops[1], 1}, {b2 - 0.5, 1}, {b2, 2},
                                                     {p.stops[2], 2}, {b1, 1}};
  long slides = 0;
  for (auto [x, state] : table) {
    SCOPED_TRACE("release at " + std::to_string(x));
    ASSERT_EQ(knobX(), p.stops[static_cast<std::size_t>(letters())]) << "starts on a stop";
    auto k = knob();
    input->pointerDown(k.x, k.y);
    input->pointerMove(x * p.sx, k.y + 30);
    EXPECT_EQ(knobX(), x);
    input->pointerUp(x * p.sx, k.y + 30);
    EXPECT_FALSE(scene->dragging());
    EXPECT_EQ(letters(), state);
    EXPECT_EQ(storedInt("LumekoLite_settings", "letters"), state);
    EXPECT_EQ(ProfileManager::getInstance().letters, state);
    EXPECT_EQ(storedInt(kPlayerStore, "letters"), state);
    EXPECT_EQ(count(GameSelect::SLIDER_SOUND), ++slides) << "on every release";
    runtime->advance(150);
    EXPECT_TRUE(scene->snapping());
    runtime->advance(250);
    EXPECT_FALSE(scene->snapping());
    EXPECT_EQ(knobX(), p.stops[static_cast<std::size_t>(state)]);
  }
}

// Running into an end finishes the drag at once, with the finger still down.
TEST_P(GameSelectSliderTest, DragPastEitherEndEndsTheDragOnce) {
  const auto& p = GetParam();
  open(p.cls, p.sx, p.sy);
  auto k = knob();
  input->pointerDown(k.x, k.y);
  input->pointerMove((p.stops[1]) * p.sx, k.y);
  input->pointerMove((p.stops[2] + 40) * p.sx, k.y);
  EXPECT_EQ(knobX(), p.stops[2]);
  EXPECT_FALSE(scene->dragging());
  EXPECT_EQ(letters(), 2);
  EXPECT_EQ(count(GameSelect::SLIDER_SOUND), 1);
  input->pointerMove(p.stops[0] * p.sx, k.y);  // still down: the knob no longer follows
  input->pointerUp(p.stops[0] * p.sx, k.y);
  EXPECT_EQ(knobX(), p.stops[2]);
  EXPECT_EQ(letters(), 2);
  EXPECT_EQ(count(GameSelect::SLIDER_SOUND), 1);

  runtime->advance(400);
  k = knob();
  input->pointerDown(k.x, k.y);
  input->pointerMove((p.stops[0] - 40) * p.sx, k.y);
  EXPECT_EQ(knobX(), p.stops[0]);
  EXPECT_FALSE(scene->dragging());
  EXPECT_EQ(letters(), 0);
  input->pointerMove((p.stops[2] + 40) * p.sx, k.y);
  input->pointerUp((p.stops[2] + 40) * p.sx, k.y);
  EXPECT_EQ(letters(), 0);
  EXPECT_EQ(count(GameSelect::SLIDER_SOUND), 2);
}

INSTANTIATE_TEST_SUITE_P(Layouts, GameSelectSliderTest,
                         ::testing::Values(SliderCase{"GameSelect", 1.5, 1.35, {1026, 1096, 1171}},
                                           SliderCase{"GameSelect_TV", 1.25, 1.25, {785, 862, 932}}),
                         [](const auto& info) { return std::string(info.param.cls); });

TEST_F(GameSelectTest, PressWithoutMovingStoresTheStateAgain) {
  GlobalSettings::getInstance().letters.currentState = 1;
  open("GameSelect");
  auto k = knob();
  input->pointerDown(k.x, k.y);
  input->pointerUp(k.x, k.y);
  EXPECT_EQ(letters(), 1);
  EXPECT_EQ(storedInt("LumekoLite_settings", "letters"), 1);
  EXPECT_EQ(storedInt(kPlayerStore, "letters"), 1);
  EXPECT_EQ(count(GameSelect::SLIDER_SOUND), 1);
}

TEST_F(GameSelectTest, SliderButtonsJumpAndTheCurrentOneDoesNothing) {
  open("GameSelect_TV");
  tap("lettersTlac2");
  EXPECT_EQ(knobX(), 932) << "at once";
  EXPECT_FALSE(scene->snapping());
  EXPECT_EQ(letters(), 2);
  EXPECT_EQ(storedInt("LumekoLite_settings", "letters"), 2);
  EXPECT_EQ(storedInt(kPlayerStore, "letters"), 2);
  EXPECT_EQ(count(GameSelect::SLIDER_SOUND), 1);
  tap("lettersTlac2");
  EXPECT_EQ(count(GameSelect::SLIDER_SOUND), 1);
  tap("lettersTlac0");
  EXPECT_EQ(knobX(), 785);
  EXPECT_EQ(letters(), 0);
}

// The glide stops on a new press, on a slider button and when the screen leaves, so it never
// pulls the knob away from where the child or a button put it.
TEST_F(GameSelectTest, SnapAnimationStopsOnPressButtonAndLeaving) {
  open("GameSelect");
  auto k = knob();
  auto releaseAt = [&](double x) {
    auto from = knob();
    input->pointerDown(from.x, from.y);
    input->pointerMove(x, from.y);
    input->pointerUp(x, from.y);
  };
  releaseAt(1070);  // snaps to 1096
  runtime->advance(100);
  ASSERT_TRUE(scene->snapping());
  k = knob();
  input->pointerDown(k.x, k.y);
  EXPECT_FALSE(scene->snapping());
  const double held = knobX();
  runtime->advance(400);
  EXPECT_EQ(knobX(), held) << "the knob stays under the finger";
  input->pointerUp(k.x, k.y);

  releaseAt(1150);  // snaps to 1171
  runtime->advance(100);
  ASSERT_TRUE(scene->snapping());
  tap("lettersTlac0");
  EXPECT_FALSE(scene->snapping());
  runtime->advance(400);
  EXPECT_EQ(knobX(), 1026);

  releaseAt(1080);
  ASSERT_TRUE(scene->snapping());
  auto knobObj = part("letters");
  close();
  EXPECT_EQ(knobObj->x(), 1080);
  runtime->advance(400);
  EXPECT_EQ(knobObj->x(), 1080) << "nothing moves a screen that has left";
}

TEST_F(GameSelectTest, StoredLetterCaseOutOfRangeIsClampedBeforeItPlacesTheKnob) {
  auto& gs = GlobalSettings::getInstance();
  for (auto [state, x] : std::vector<std::pair<int, double>>{{7, 1171}, {-2, 1026}, {1, 1096}}) {
    gs.letters.currentState = state;
    open("GameSelect");
    EXPECT_EQ(knobX(), x) << state;
  }
}

struct StartCase {
  const char* tile;
  int index;
  const char* voice;
  const char* scene;
  int efekty;
};

void PrintTo(const StartCase& c, std::ostream* os) {
  *os << c.tile << " -> " << c.scene << ", efekty " << c.efekty;
}

class GameSelectStartTest : public GameSelectTest, public ::testing::WithParamInterface<StartCase> {};

// A press stores the game, takes the input away and stops the effects; the game is asked for only
// when the tile's voice has ended (silent with effects off, but just as long).
TEST_P(GameSelectStartTest, GameStartsAtTheEndOfTheTileVoice) {
  const auto& p = GetParam();
  ProjectVars::efekty = p.efekty;
  open("GameSelect");
  runtime->advance(200);
  ASSERT_FALSE(SoundManager::getInstance().playingSounds().empty()) << "the greeting plays";
  int completes = 0;
  conns +=
      SoundManager::getInstance().on(SoundManagerEvent::SOUNDS_COMPLETE, [&](plat::Event&) { ++completes; });
  const auto before = ProfileManager::getInstance().kategorie;

  press(p.tile);
  const double t0 = runtime->now();
  EXPECT_EQ(ProjectVars::spustenaHra, p.index);
  EXPECT_FALSE(scene->inputOn());
  EXPECT_TRUE(SoundManager::getInstance().playingSounds().empty());
  EXPECT_EQ(completes, 0) << "stopped without the notice";
  EXPECT_EQ(count(inDir(p.voice)), 1);
  ASSERT_TRUE(scene->tileVoiceSound());
  EXPECT_EQ(scene->tileVoiceSound()->volume(), p.efekty == 0 ? 0 : 1);
  auto tile = part(p.tile);
  EXPECT_DOUBLE_EQ(tile->scaleX(), 0.9);
  EXPECT_DOUBLE_EQ(part(std::string("anim") + std::to_string(p.index))->scaleY(), 0.9);

  // Nothing else reacts until the game has loaded.
  input->pointerUp(centre(p.tile).x, centre(p.tile).y);
  scene->keyBackClick();
  tap("level3");
  tap("lettersTlac2");
  tap(p.index == 2 ? "hra4" : "hra2");
  tap("back");
  EXPECT_EQ(ProfileManager::getInstance().kategorie, before);
  EXPECT_EQ(letters(), 0);
  EXPECT_EQ(ProjectVars::spustenaHra, p.index);

  runtime->advance(1900);  // both voices last a little over two seconds
  EXPECT_TRUE(requests.empty());
  runtime->advance(1100);
  ASSERT_EQ(scenesRequested(), std::vector<std::string>{p.scene});
  EXPECT_GE(requests[0].first - t0, 2000);
  EXPECT_FALSE(scene->tileVoiceSound());
  runtime->advance(3000);
  EXPECT_EQ(requests.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Tiles, GameSelectStartTest,
                         ::testing::Values(StartCase{"hra4", 4, "gameSelect_hra5_active.mp3", "Gears", -1},
                                           StartCase{"hra2", 2, "gameSelect_hra3_active.mp3", "WordMachine",
                                                     -1},
                                           StartCase{"hra4", 4, "gameSelect_hra5_active.mp3", "Gears", 0}),
                         [](const auto& info) {
                           return std::string(info.param.scene) +
                                  (info.param.efekty == 0 ? "EffectsOff" : "");
                         });

TEST_F(GameSelectTest, MissingTileVoiceStillLeadsToTheGame) {
  TempDir empty;
  ProjectVars::SND_DIR = empty.path();
  open("GameSelect");
  press("hra2");
  runtime->advance(500);
  EXPECT_EQ(scenesRequested(), std::vector<std::string>{"WordMachine"});
}

// The games of tiles 0, 1, 3 and 5 have no scene: a short sound, and the screen stays usable.
TEST_F(GameSelectTest, TilesWithoutAGameKeepTheScreenUsable) {
  ProjectVars::spustenaHra = 2;
  open("GameSelect");
  for (const char* t : {"hra0", "hra1", "hra3", "hra5"}) {
    tap(t);
    EXPECT_TRUE(scene->inputOn()) << t;
    EXPECT_DOUBLE_EQ(part(t)->scaleX(), 1) << t;
  }
  EXPECT_EQ(count(GameSelect::NO_GAME_SOUND), 4);
  EXPECT_FALSE(scene->tileVoiceSound());
  runtime->advance(3000);
  EXPECT_TRUE(requests.empty());
  EXPECT_EQ(ProjectVars::spustenaHra, 2);
  tap("level2");
  EXPECT_EQ(ProfileManager::getInstance().kategorie[2], 1);
  press("hra4");
  runtime->advance(3000);
  EXPECT_EQ(scenesRequested(), std::vector<std::string>{"Gears"});
}

// Back from a game ("GameSelect" as the parent): with music on the game's music gives way to the
// menu music; from the players screen, or with music off, the music is left as it is.
TEST_F(GameSelectTest, MenuMusicReturnsOnlyAfterAGameWithMusicOn) {
  struct Row {
    const char* parent;
    int music;  // 0 "ON", 1 "OFF"
    bool restarts;
  };
  for (auto row : {Row{"GameSelect", 0, true}, Row{"GameSelect", 1, false}, Row{"Menu", 0, false}}) {
    SCOPED_TRACE(std::string(row.parent) + " music " + std::to_string(row.music));
    SoundManager::resetInstance();
    GlobalSettings::getInstance().music.currentState = row.music;
    auto& sm = SoundManager::getInstance();
    sm.playMusic("music/gears_hudba");
    runtime->advance(100);
    MyContainer::predchoziScena = row.parent;
    open("GameSelect");
    runtime->advance(100);
    EXPECT_EQ(sm.lastMusicName(), row.restarts ? "music/menuBack" : "music/gears_hudba");
    if (row.restarts) {
      EXPECT_EQ(sm.musicVolume(), 1);
      EXPECT_NE(sm.musicPath().find("music/menuBack"), std::string::npos) << sm.musicPath();
    }
    EXPECT_EQ(MyContainer::predchoziScena, "Players");
  }
}

TEST_F(GameSelectTest, BackButtonAndBackKeyLoadThePlayers) {
  open("GameSelect");
  sounds.clear();
  tap("back");
  EXPECT_EQ(scenesRequested(), std::vector<std::string>{"Players"});
  EXPECT_EQ(count(ProjectVars::BUTTON_SOUND), 1);
  EXPECT_FALSE(scene->inputOn());

  requests.clear();
  open("GameSelect_TV");
  scene->keyBackClick();
  EXPECT_EQ(scenesRequested(), std::vector<std::string>{"Players"});
}

// Each cue sounds while its clip stands on the cue's frame; leaving stops the clips and the cues.
TEST_F(GameSelectTest, AmbientCuesSoundOnTheirFramesUntilTheScreenLeaves) {
  open("GameSelect");
  std::vector<std::pair<std::string, int>> heard;  // cue sound, its clip's frame when requested
  SoundLoad::setExtraLatency([&](const std::string& path) {
    std::string f = path.substr(ProjectVars::SND_DIR.size());
    for (const auto& cue : GameSelect::CUES)
      if (f == inDir(cue.sound)) {
        plat::ClipPtr c;
        for (const char* a : {"anim2", "anim3", "anim4"})
          if (!c) c = clip(a)->child<plat::Clip>(cue.clip);
        heard.emplace_back(cue.sound, c ? c->currentFrame() : -1);
      }
    return 0.0;
  });
  runtime->runFrames(225);  // hlava runs 220 frames, then starts again
  for (const auto& cue : GameSelect::CUES) {
    auto n = std::count(heard.begin(), heard.end(), std::pair<std::string, int>{cue.sound, cue.frame});
    EXPECT_GE(n, 1) << cue.clip << " " << cue.frame;
  }
  for (auto& [sound, frame] : heard) {
    bool matches = false;
    for (const auto& cue : GameSelect::CUES) matches |= sound == cue.sound && frame == cue.frame;
    EXPECT_TRUE(matches) << sound << " on frame " << frame;
  }
  auto anim4 = clip("anim4");
  auto hlava = anim4->child<plat::Clip>("hlava");
  close();
  EXPECT_EQ(hlava->currentFrame(), 1);
  EXPECT_FALSE(hlava->isPlaying());
}

// A drag in progress ends with the screen: the finger's later moves and release change nothing.
TEST_F(GameSelectTest, LeavingMidDragEndsTheDrag) {
  open("GameSelect");
  auto k = knob();
  input->pointerDown(k.x, k.y);
  input->pointerMove(k.x + 50, k.y);
  ASSERT_TRUE(scene->dragging());
  auto knobObj = part("letters");
  root->removeChild(scene);
  EXPECT_FALSE(scene->dragging());
  EXPECT_FALSE(scene->cuesWatched());
  EXPECT_FALSE(scene->inputOn());
  scene.reset();
  input->pointerMove(k.x + 120, k.y);
  input->pointerUp(k.x + 120, k.y);
  EXPECT_EQ(knobObj->x(), 1076);
  EXPECT_EQ(letters(), 0);
  EXPECT_EQ(count(GameSelect::SLIDER_SOUND), 0);
}
