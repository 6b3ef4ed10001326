#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <cairo.h>
#include "GoldenImage.h"
#include "LayoutChecks.h"
#include "WordMachineEnv.h"
#include "events/GameEvent.h"
#include "helpers/DisplayHelper.h"
#include "objects/Points.h"
#include "objects/wordmachine/Poklop.h"
#include "objects/wordmachine/Slovo.h"
#include "objects/wordmachine/Tvar.h"

#include <cstdlib>
#include <filesystem>

#include "platform/display/Image.h"
#include "platform/display/Renderer.h"
#include "platform/media/Mixer.h"
#include "platform/media/Mp3Decoder.h"
#include "platform/media/Sound.h"
#include "scenes/WordMachine.h"
#include "utils/MyContainer.h"
#include "utils/SceneRegistry.h"
#include "utils/SoundCache.h"
#include "utils/SoundLoad.h"
#include "utils/SoundManager.h"

namespace {

// Words of the shipped list (their recordings exist), To/Too/Two among them.
const std::vector<std::string> kWords = {"And",  "Big",  "Blue", "Can",  "Come", "Down", "Find", "For", "Go",
                                         "Help", "Here", "Jump", "Look", "Make", "To",   "Too",  "Two"};

// Puts every word into category 1, the one category that useWords switches on. The words go in
// unescaped, so they must not contain XML markup characters.
std::string wordList(const std::vector<std::string>& words) {
  std::string x = "<databaze>";
  for (auto& w : words) x += "<polozka><slovo>" + w + "</slovo><kategorie>1</kategorie></polozka>";
  return x + "</databaze>";
}

class WordMachineTest : public WordMachineEnv {
 protected:
  // The base class goes first, since the runtime used below comes from it. The singletons and
  // ProjectVars outlive a test, so they get known values here before any scene exists.
  void SetUp() override {
    WordMachineEnv::SetUp();
    SoundManager::resetInstance();
    SoundCache::instance().clear();
    ProjectVars::ctenaVerzeSlova = 1;
    ProjectVars::spustenaHra = 2;
    ProjectVars::efekty = -1;
    MyContainer::predchoziScena.reset();
    // Runs when a sound load starts; the returned number is an extra delay in milliseconds. The
    // path is cut after "snd/", so ".../snd/words/x.mp3" is kept as "words/x.mp3", while a path
    // without that folder is kept whole. The latency member is looked up on each load, so a test
    // can set or clear it in the middle of a game.
    SoundLoad::setExtraLatency([this](const std::string& path) {
      const auto at = path.find("snd/");
      loads.push_back(at == std::string::npos ? path : path.substr(at + 4));
      return latency ? latency(path) : 0.0;
    });
    plat::Sound::setPlayObserver([this](const std::string& path) {
      const auto at = path.find("snd/");
      played.push_back(at == std::string::npos ? path : path.substr(at + 4));
    });
    // Stopping the event keeps the request from going further, so the test records it and the
    // scene stays on the stage for more checks.
    conns += runtime->stage().on(GameEvent::LOAD_SCENE, [this](plat::Event& e) {
      e.stopPropagation();
      auto* s = std::any_cast<std::string>(&e.val);
      // The pointer form of any_cast gives null instead of throwing, so a request without a string
      // shows up as "?" in the list.
      scenesAsked.push_back(s ? *s : "?");
      sceneAskedAt = now();
    });
  }
  // The scene leaves the stage while the hooks are still set, and the hooks are cleared before the
  // fixture goes because they capture this. It must also work when no scene was started, since the
  // tests that loop call it before their first game.
  void TearDown() override {
    if (scene && scene->parent()) runtime->stage().removeChild(scene);
    scene.reset();
    conns.clear();
    SoundLoad::setExtraLatency(nullptr);
    plat::Sound::setPlayObserver(nullptr);
    SoundManager::resetInstance();
    SoundCache::instance().clear();
    MyContainer::predchoziScena.reset();
    WordMachineEnv::TearDown();
  }

  // Words of the list, categories and flags for a player (slot 0) or the guest.
  void useWords(const std::vector<std::string>& words, bool player = false) {
    ASSERT_TRUE(WordsManager::getInstance().nactiXML(wordList(words)));
    auto& pm = ProfileManager::getInstance();
    ProjectVars::aktProfile = player ? 0 : -1;
    pm.nactiProfil();
    pm.kategorie = {0, 1, 0, 0, 0, 0};
    for (std::size_t i = 0; i < words.size(); ++i) pm.setSlovoIndex(static_cast<int>(i), 1);
  }
  void start(bool tv = false) {
    if (tv) {
      GlobalConsts::STAGE_WIDTH = 1024;
      GlobalConsts::STAGE_HEIGHT = 768;
    }
    scene = std::dynamic_pointer_cast<WordMachine>(
        SceneRegistry::create(std::string("norvane.scenes.") + (tv ? "WordMachine_TV" : "WordMachine")));
    ASSERT_TRUE(scene);
    runtime->stage().addChild(scene);
  }
  bool runUntil(const std::function<bool()>& done, double maxMs = 30000) {
    for (double t = 0; t < maxMs; t += 10) {
      if (done()) return true;
      runtime->advance(10);
    }
    return done();
  }
  // A fresh scene in the given layout on the test's words, until its first lids take taps.
  bool freshUntilChoosing(bool tv) {
    TearDown();
    SetUp();
    useWords(kWords);
    start(tv);
    return untilChoosing();
  }
  // Until the lids of a turn have opened and take taps.
  bool untilChoosing() {
    return runUntil([this] {
      for (auto& p : scene->poklopy())
        if (p->takesTaps()) return true;
      return false;
    });
  }
  std::shared_ptr<Poklop> rightLid() const {
    for (auto& p : scene->poklopy())
      if (p->aktivni && p->slovo() == scene->aktSlovo()) return p;
    return nullptr;
  }
  std::shared_ptr<Poklop> wrongOpenLid() const {
    for (auto& p : scene->poklopy())
      if (p->aktivni && p->slovo() != scene->aktSlovo() && p->takesTaps()) return p;
    return nullptr;
  }
  void tap(const std::shared_ptr<plat::DisplayObject>& o) {
    auto b = o->getBounds(nullptr);
    plat::PointerEvent e(plat::events::CLICK, b.x + b.width / 2, b.y + b.height / 2);
    o->dispatch(e);
  }
  // One turn: `wrong` wrong lids, then the right one; waits for the badge to land.
  // Returns the points that the badge showed.
  int playTurn(int wrong = 0) {
    EXPECT_TRUE(untilChoosing());
    for (int i = 0; i < wrong; ++i) {
      auto w = wrongOpenLid();
      EXPECT_TRUE(w);
      if (!w) break;
      tap(w);
      EXPECT_TRUE(untilChoosing());
    }
    auto r = rightLid();
    EXPECT_TRUE(r && r->takesTaps());
    if (!r) return -1;
    const int before = scene->skore();
    const std::string shown = digits();
    const std::string word = WordsManager::getInstance().getWordAtIndex(scene->aktSlovo());
    tap(r);
    // the card shows the word at once; the score display waits for the badge
    EXPECT_EQ(scene->karty()[scene->pocitadlo() - 1]->slovo(), word);
    EXPECT_TRUE(runUntil([this] { return scene->body() != nullptr; }));
    const int points = scene->body() ? scene->body()->pocetBodu() : -1;
    EXPECT_EQ(scene->skore(), before + points);
    EXPECT_EQ(digits(), shown);
    EXPECT_TRUE(runUntil([this] { return scene->body() == nullptr; }));
    char expected[8];
    std::snprintf(expected, sizeof expected, "%03d", scene->skore());
    EXPECT_EQ(digits(), expected);
    return points;
  }
  std::vector<std::string> wordSayings() const {
    std::vector<std::string> out;
    for (auto& l : played)
      if (l.rfind("words/", 0) == 0) out.push_back(l);
    return out;
  }
  long count(const std::string& prefix) const {
    return std::count_if(played.begin(), played.end(),
                         [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
  }
  std::string digits() const {
    return scene->child<plat::TextField>("sta_txt")->text() +
           scene->child<plat::TextField>("des_txt")->text() +
           scene->child<plat::TextField>("jed_txt")->text();
  }

  std::shared_ptr<WordMachine> scene;
  std::vector<std::string> loads;   // sound files whose load started, under the sound folder
  std::vector<std::string> played;  // sound files that started to play
  // Empty means no extra delay.
  std::function<double(const std::string&)> latency;
  std::vector<std::string> scenesAsked;
  double sceneAskedAt = 0;
  plat::Connections conns;
};

// The badges run 1, 2, 4 and then nine times 5, which gives 7 + 45 = 52. The level changes after
// six turns, and the multiplier is not set back by it.
TEST_F(WordMachineTest, TwelveRightTapsScoreFiftyTwoOfferTheRecordOnceAndGoBackSevenSecondsLater) {
  useWords(kWords, true);
  start();
  EXPECT_EQ(*MyContainer::predchoziScena, "GameSelect");
  EXPECT_EQ(digits(), "000");
  EXPECT_EQ(scene->child<plat::TextField>("level_txt")->text(), "1");
  std::vector<int> badges;
  for (int turn = 0; turn < 12; ++turn) {
    if (turn == 6) {
      ASSERT_TRUE(untilChoosing());
      EXPECT_EQ(scene->aktLevel(), 2);
      EXPECT_EQ(scene->child<plat::TextField>("level_txt")->text(), "2");
      for (auto& k : scene->karty()) EXPECT_EQ(k->slovo(), "?");
    }
    // level 1 never opens lids 1 and 3
    if (turn < 6) {
      // With two of the five lids shut, a level 1 turn has three to choose from, so at most two
      // wrong taps are possible there.
      EXPECT_FALSE(scene->poklopy()[1]->aktivni);
      EXPECT_FALSE(scene->poklopy()[3]->aktivni);
    }
    badges.push_back(playTurn());
    if (turn < 6) {
      EXPECT_FALSE(scene->poklopy()[1]->otevren());
      EXPECT_FALSE(scene->poklopy()[3]->otevren());
    }
  }
  EXPECT_EQ(badges, (std::vector<int>{1, 2, 4, 5, 5, 5, 5, 5, 5, 5, 5, 5}));
  EXPECT_EQ(scene->skore(), 52);
  EXPECT_EQ(digits(), "052");
  // A set drops duplicates, so twelve entries mean that no target came twice.
  std::set<int> targets(scene->poleVybranychSlov().begin(), scene->poleVybranychSlov().end());
  EXPECT_EQ(targets.size(), 12u) << "twelve different targets";

  // the win: the record table of the highest category and game 2 holds the score, no other table
  const int k = ProfileManager::getInstance().nejvyssiKategorie();
  auto& rm = RecordsManager::getInstance();
  EXPECT_EQ(rm.getRecordTable(k, 2)[0].score, 52);
  EXPECT_EQ(rm.getRecordTable(k, 2)[1].score, 0);
  EXPECT_EQ(rm.getRecordTable(k, 4)[0].score, 0);
  EXPECT_EQ(rm.getRecordTable(0, 2)[0].score, 0);
  // Taken when the last badge has just gone, which is where the seven seconds start. The lid
  // checks below use up one of them, but the event handler notes its own time, so the difference
  // is not affected.
  const double winAt = now();
  EXPECT_EQ(count("hlasky/pochvala"), 1);
  EXPECT_TRUE(scene->getChildByName("winZare")->visible());
  // the lids open one by one, 200 ms apart
  for (int i = 0; i < 5; ++i) {
    runtime->advance(200);
    frames(1);
    EXPECT_EQ(scene->poklopy()[i]->mod(), Poklop::WIN) << i;
  }
  runUntil([this] { return !scenesAsked.empty(); }, 10000);
  ASSERT_EQ(scenesAsked, (std::vector<std::string>{"GameSelect"}));
  // The 60 ms margin leaves room for the 10 ms steps and for frame timing.
  EXPECT_NEAR(sceneAskedAt - winAt, 7000, 60);
  runtime->advance(100);
  EXPECT_EQ(played.back(), ProjectVars::BUTTON_SOUND);
}

// Right answers raise the badge through 1, 2, 4 and 5, where it stays. A wrong tap makes the right
// one of the same turn worth 1 again: in the first case turn four gives 1 instead of 5, and the
// climb then starts over with 2, 4, 5.
TEST_F(WordMachineTest, TheMultiplierStepsAndAWrongAnswerSetsItBack) {
  struct Case {
    std::vector<int> wrongs;  // wrong taps before the right one, per turn
    std::vector<int> badges;
  };
  // Two wrong taps are the most that level 1 allows, so the row with four has them in turn eight,
  // where level 2 has all five lids open.
  const std::vector<Case> cases = {
      {{0, 0, 0, 1, 0, 0, 0, 0}, {1, 2, 4, 1, 2, 4, 5, 5}},
      {{2, 0, 0, 0, 0, 2, 0}, {1, 2, 4, 5, 5, 1, 2}},  // into level 2 with the multiplier running on
      {{0, 0, 0, 0, 0, 0, 0, 4}, {1, 2, 4, 5, 5, 5, 5, 1}},
  };
  for (const auto& c : cases) {
    // Each row needs a fresh game, so the fixture is taken down and set up again by hand. The
    // framework's own SetUp ran before the first pass, and its TearDown will follow the last.
    TearDown();
    SetUp();
    useWords(kWords);
    start();
    std::vector<int> got;
    for (int w : c.wrongs) got.push_back(playTurn(w));
    EXPECT_EQ(got, c.badges);
  }
}

TEST_F(WordMachineTest, TargetsNeverRepeatAndNoTurnShowsTwoOfToTooTwo) {
  for (std::uint64_t seed = 1; seed <= 12; ++seed) {
    TearDown();
    SetUp();
    // Seeded before the game starts, so that a failing seed can be played again; the messages name
    // it.
    Random::seed(seed);
    useWords({"And", "Big", "Can", "To", "Too", "Two", "Go", "Help", "Here", "Jump", "Look", "Make", "Find"});
    start();
    auto& wm = WordsManager::getInstance();
    for (int turn = 0; turn < 12; ++turn) {
      ASSERT_TRUE(untilChoosing()) << "seed " << seed;
      std::set<int> shown;
      int similar = 0;
      // Looks at all five lids, including those that stay shut in level 1, so the rule about
      // similar words covers lids that cannot be chosen.
      for (auto& p : scene->poklopy()) {
        shown.insert(p->slovo());
        const auto t = wm.getWordAtIndex(p->slovo());
        similar += t == "To" || t == "Too" || t == "Two";
      }
      EXPECT_EQ(shown.size(), 5u) << "five different words, seed " << seed;
      EXPECT_LE(similar, 1) << "seed " << seed;
      ASSERT_TRUE(rightLid());
      EXPECT_TRUE(rightLid()->aktivni);
      playTurn();
    }
    std::set<int> targets(scene->poleVybranychSlov().begin(), scene->poleVybranychSlov().end());
    EXPECT_EQ(targets.size(), 12u) << "seed " << seed;
  }
}

// Fewer words than a game needs: it plays with what there is, repeating only when it must.
TEST_F(WordMachineTest, WithTooFewWordsTheGameStillEnds) {
  useWords({"And", "Big", "Can"});
  start();
  for (int turn = 0; turn < 12; ++turn) playTurn();
  const auto& t = scene->poleVybranychSlov();
  ASSERT_EQ(t.size(), 12u);
  // Three words for twelve turns force repeats, but the first three targets must use up every
  // word.
  EXPECT_EQ(std::set<int>(t.begin(), t.begin() + 3).size(), 3u) << "no repeat while an unused word is left";
  EXPECT_TRUE(runUntil([this] { return !scenesAsked.empty(); }, 10000));
}

TEST_F(WordMachineTest, WithNoWordsItSaysSoAndOffersOnlyTheWayBack) {
  useWords(kWords);
  // The words stay loaded; switching off every category is what leaves nothing to play.
  ProfileManager::getInstance().kategorie.assign(6, 0);
  start();
  EXPECT_TRUE(traced("WordMachine: no words to play; only the way back"));
  // Twenty seconds is longer than the word repeat and the decoration interval, so a turn that
  // started by mistake would be heard.
  runtime->advance(20000);
  EXPECT_TRUE(wordSayings().empty());
  for (const std::string& l : loads) EXPECT_EQ(l.find("words/"), std::string::npos) << l;
  for (auto& p : scene->poklopy()) EXPECT_FALSE(p->takesTaps());
  EXPECT_TRUE(scenesAsked.empty());
  scene->keyBackClick();
  EXPECT_EQ(scenesAsked, std::vector<std::string>{"GameSelect"});
}

// ctenaVerzeSlova names the recording for the next saying and switches after each one. Starting at
// 2, the sayings go aa02, aa01, aa02 and so on, so after an even number of them it is 2 again.
TEST_F(WordMachineTest, TheTwoRecordingsAlternateFromOneSayingToTheNext) {
  useWords(kWords);
  ProjectVars::ctenaVerzeSlova = 2;
  start();
  playTurn();
  playTurn(1);
  auto said = wordSayings();
  ASSERT_GE(said.size(), 4u);
  for (std::size_t i = 0; i < said.size(); ++i)
    EXPECT_EQ(said[i].substr(0, 10), i % 2 == 0 ? "words/aa02" : "words/aa01") << said[i];
  EXPECT_EQ(ProjectVars::ctenaVerzeSlova, said.size() % 2 == 0 ? 2 : 1);
}

// The numbers tell a restarted timer from one that runs on. The tap comes 3000 ms after a repeat,
// so an old timer would speak 3000 ms after the tap; at 5900 ms there must still be nothing new,
// and at 6100 ms exactly one more.
TEST_F(WordMachineTest, RepeatTimerSaysTheWordEverySixSecondsAndATapRestartsIt) {
  useWords(kWords);
  start();
  ASSERT_TRUE(untilChoosing());
  auto n = wordSayings().size();
  runtime->advance(6000);
  EXPECT_EQ(wordSayings().size(), n + 1);
  runtime->advance(3000);
  tap(scene->getChildByName("opak"));
  runtime->advance(10);
  EXPECT_EQ(wordSayings().size(), n + 2);
  runtime->advance(5890);
  EXPECT_EQ(wordSayings().size(), n + 2) << "6000 ms counted from the tap";
  runtime->advance(200);
  EXPECT_EQ(wordSayings().size(), n + 3);
  tap(scene->tvar());
  runtime->advance(10);
  EXPECT_EQ(wordSayings().size(), n + 4) << "the face says it again too";
  // from a right tap until the next face has woken, nothing repeats and the button is off
  tap(rightLid());
  EXPECT_FALSE(scene->opakEnabled());
  EXPECT_FALSE(scene->getChildByName("opak")->mouseEnabled());
  EXPECT_FALSE(scene->opakTimer()->running());
  // Waits for the next turn while its face has not finished waking: the counter already stands at
  // 1, but the button must still be off.
  runUntil([this] { return scene->pocitadlo() == 1 && scene->modCteni() == WordMachine::UVOD; });
  EXPECT_FALSE(scene->opakEnabled());
  runUntil([this] { return scene->opakEnabled(); });
  EXPECT_TRUE(scene->getChildByName("opak")->mouseEnabled());
}

// The first sound is due at 10000 ms, so the checks stand at 9990 and 10010. The tap comes about
// 5000 ms later and adds a sound of its own; without a restart the timer would play about 5000 ms
// after the tap, yet the count must still be 2 nearly 10000 ms after it.
TEST_F(WordMachineTest, DecorationTimerPlaysEveryTenSecondsAndATapRestartsIt) {
  useWords(kWords);
  start();
  runtime->advance(9990);
  EXPECT_EQ(count("wordMachine/anim"), 0);
  runtime->advance(20);
  EXPECT_EQ(count("wordMachine/anim"), 1) << "also during the intro";
  runtime->advance(5000);
  auto pec = scene->child<plat::Clip>("animPec");
  tap(pec);
  frames(1);
  EXPECT_EQ(count("wordMachine/animPec.mp3"), 1 + (played[0] == "wordMachine/animPec.mp3"));
  EXPECT_GT(pec->currentFrame(), 1);
  runtime->advance(9940);
  EXPECT_EQ(count("wordMachine/anim"), 2);
  runtime->advance(100);
  EXPECT_EQ(count("wordMachine/anim"), 3) << "10000 ms after the tap";
  // a decoration plays once and rests at frame 1; the smoke's tap area plays the four puffs
  runtime->advance(3000);
  EXPECT_EQ(pec->currentFrame(), 1);
  EXPECT_FALSE(pec->isPlaying());
  // This object is only a tap area; the clips that play are the four numbered ones checked below.
  tap(scene->getChildByName("animKour"));
  frames(1);
  EXPECT_EQ(count("wordMachine/animKour.mp3"), 1);
  for (int k = 0; k < 4; ++k)
    EXPECT_TRUE(scene->child<plat::Clip>("animKour" + std::to_string(k))->isPlaying());
  EXPECT_FALSE(scene->getChildByName("animKour0")->mouseEnabled()) << "only the listed decorations take taps";
}

// The wrong lid's taps end the moment the KO sound ends, before the others take theirs back.
TEST_F(WordMachineTest, TheWrongLidCannotAnswerAgainAfterTheKoSound) {
  useWords(kWords);
  start();
  ASSERT_TRUE(untilChoosing());
  auto wrong = wrongOpenLid();
  ASSERT_TRUE(wrong);
  tap(wrong);
  EXPECT_EQ(scene->multiplikator(), 1);
  // The right lid taking taps again marks the end of the wait after the KO sound, the first moment
  // when a second tap on the wrong lid could count.
  ASSERT_TRUE(runUntil([this] { return rightLid()->takesTaps(); }));
  EXPECT_FALSE(wrong->takesTaps());
  const auto kos = count("globalKO");
  tap(wrong);
  EXPECT_EQ(count("globalKO"), kos);
  EXPECT_TRUE(rightLid()->takesTaps()) << "the second tap was not taken as an answer";
  runtime->advance(2000);
  EXPECT_FALSE(wrong->otevren()) << "a wrong lid stays closed for the turn";
}

// A lid still opening when the right one is tapped does not start taking answers.
TEST_F(WordMachineTest, LidsThatFinishOpeningAfterARightTapStayDeaf) {
  useWords(kWords);
  start();
  ASSERT_TRUE(runUntil([this] {
    for (auto& p : scene->poklopy())
      if (p->animating() && p->mod() == Poklop::OPEN) return true;
    return false;
  }));
  // tap the right lid by its event while the lids are still opening
  auto r = rightLid();
  // A click would not do here, since the lids do not take taps until they are open; the event that
  // reports a chosen card is sent directly instead.
  GameEvent ev(GameEvent::CARD_CLICKED, std::static_pointer_cast<plat::DisplayObject>(r));
  r->dispatch(ev);
  frames(20);
  for (auto& p : scene->poklopy()) EXPECT_FALSE(p->takesTaps()) << p->ID();
}

// A word recording that ends late (here: loads slowly) is stopped when the next turn begins, so its
// end cannot open that turn's lids during the face's wake.
TEST_F(WordMachineTest, ALateWordFromTheLastTurnNeverOpensTheNextTurnsLids) {
  useWords(kWords);
  start();
  ASSERT_TRUE(untilChoosing());
  // The saying after the "ok" voice starts late enough to end in the middle of the next face's wake
  // (the badge lands 2 s after that saying was asked for; the wake takes 550 ms).
  bool armed = true;
  // Delays only the first word loaded after this point, then disarms itself. The delay is 2300 ms
  // less the length of the recording, so the word ends 2300 ms after it was asked for: an 800 ms
  // word waits 1500 ms. The wake lasts from about 2000 to 2550 ms, so the end falls inside it.
  latency = [&armed](const std::string& path) {
    if (!armed || path.find("words/") == std::string::npos) return 0.0;
    armed = false;
    auto bytes = plat::Files::read(path.rfind('/', 0) == 0 ? path : plat::Files::installDir() + path);
    auto pcm = bytes ? plat::Mp3Decoder::decode(*bytes, plat::Mixer::kRate, nullptr) : nullptr;
    const double len = pcm ? pcm->lengthMs() : 0;
    return std::max(0.0, 2000 + 300 - len);
  };
  tap(rightLid());
  bool early = false;
  // The condition doubles as a watcher: at every step it notes whether a lid opens while the face
  // is still waking, which a check after the loop would miss.
  runUntil(
      [&] {
        for (auto& p : scene->poklopy())
          if (scene->tvar()->waking() && p->animating() && p->mod() == Poklop::OPEN) early = true;
        return scene->pocitadlo() == 1 && scene->opakEnabled();
      },
      15000);
  EXPECT_FALSE(early);
  // The function holds a reference to the local variable armed, while the member outlives this
  // test body, so it must be cleared here.
  latency = nullptr;
  EXPECT_TRUE(untilChoosing());
}

// Leaves 300 ms into the intro and then lets 20 seconds pass, enough for a first turn and for the
// 10 second decoration timer to show up if either were still alive.
TEST_F(WordMachineTest, BackDuringTheIntroStopsTheSpeechAndOffersNoRecord) {
  useWords(kWords, true);
  start();
  runtime->advance(300);
  ASSERT_TRUE(scene->waitsForIntro());
  scene->keyBackClick();
  ASSERT_EQ(scenesAsked, (std::vector<std::string>{"GameSelect"}));
  EXPECT_FALSE(scene->waitsForIntro());
  for (auto& s : SoundManager::getInstance().playingSounds())
    EXPECT_EQ(s.path.find("hra3_uvod"), std::string::npos) << s.path;
  runtime->advance(20000);
  EXPECT_EQ(scenesAsked.size(), 1u);
  EXPECT_EQ(count("words/"), 0) << "no turn starts after leaving";
  EXPECT_EQ(count("wordMachine/anim"), 0) << "the decoration timer ended";
  scene->keyBackClick();
  tap(scene->getChildByName("back"));
  EXPECT_EQ(scenesAsked.size(), 1u) << "a second back does nothing";
  const int k = ProfileManager::getInstance().nejvyssiKategorie();
  EXPECT_EQ(RecordsManager::getInstance().getRecordTable(k, 2)[0].score, 0);
}

TEST_F(WordMachineTest, BackDuringTheLevelBannerEndsItsSteppingAndEveryTimer) {
  useWords(kWords);
  start(true);
  EXPECT_EQ(scene->className(), "WordMachine_TV");
  EXPECT_DOUBLE_EQ(scene->poklopy()[1]->x(), 9 + 166);
  // Six turns finish level 1, which brings up the banner.
  for (int i = 0; i < 6; ++i) playTurn();
  auto banner = scene->child<plat::Clip>("novyLevel");
  ASSERT_TRUE(runUntil([&] { return banner->currentFrame() > 2; }, 2000));
  EXPECT_TRUE(DisplayHelper::isStepping(banner.get()));
  tap(scene->getChildByName("back"));
  ASSERT_EQ(scenesAsked.size(), 1u);
  EXPECT_FALSE(DisplayHelper::isStepping(banner.get()));
  // The sound count is taken 100 ms later than the frame, so that the button sound is already in
  // it; from then on 30 seconds may add nothing.
  const int frame = banner->currentFrame();
  runtime->advance(100);
  const auto n = played.size();
  EXPECT_EQ(played.back(), ProjectVars::BUTTON_SOUND);
  runtime->advance(30000);
  EXPECT_EQ(banner->currentFrame(), frame);
  EXPECT_EQ(played.size(), n) << "no applause end, no timer, no decoration after leaving";
  EXPECT_EQ(scene->aktLevel(), 2);
  EXPECT_EQ(scene->pocitadlo(), 0);
}

// The test's own pointer keeps the scene alive after it leaves the stage, so its state can still
// be read. It is removed shortly after a right tap, when the fractal exists and has to be let go.
TEST_F(WordMachineTest, RemovedFromTheViewItReleasesEverything) {
  useWords(kWords);
  start();
  playTurn();
  ASSERT_TRUE(untilChoosing());
  tap(rightLid());
  runtime->advance(100);
  ASSERT_TRUE(scene->fractal());
  runtime->stage().removeChild(scene);
  EXPECT_FALSE(scene->fractal());
  EXPECT_FALSE(scene->body());
  runtime->advance(100);
  const auto n = played.size();
  runtime->advance(30000);
  EXPECT_EQ(played.size(), n);
  EXPECT_FALSE(scene->child<plat::Clip>("okno")->isPlaying());
}

// The row of lids stands on the machine, between its left edge and the found-words board, with
// the same gap on both sides, in both layouts; no two lids touch.
TEST_F(WordMachineTest, TheLidsStandInARowOnTheMachineClearOfTheBoard) {
  for (bool tv : {false, true}) {
    SCOPED_TRACE(tv ? "4:3" : "wide");
    ASSERT_TRUE(freshUntilChoosing(tv));
    const plat::Rect board = scene->getChildByName("tabule")->getBounds(scene.get());
    const plat::Rect body = scene->getChildByName("stroj")->getBounds(scene.get());
    std::vector<plat::Rect> frames;
    for (auto& p : scene->poklopy()) frames.push_back(p->getChildAt(0)->getBounds(scene.get()));
    ASSERT_EQ(frames.size(), 5u);
    for (std::size_t i = 1; i < frames.size(); ++i) EXPECT_LT(frames[i - 1].right(), frames[i].x) << i;
    EXPECT_LT(frames.back().right(), board.x);
    EXPECT_GT(frames.front().x, body.x);
    const double left = frames.front().x - body.x, right = std::min(board.x, body.right()) - frames.back().right();
    EXPECT_GE(left, 10);
    EXPECT_GE(right, 10);
  }
}

// What a parent sees stand apart, in both layouts: the back button on the screen and above the
// found-words board, every found-word card inside the board's border, the lever clear of the lights
// strip and the porthole, the spark's electrodes clear of the board. The win's rays lie under the
// chimney and the horn and reach past every corner of the wall they light, so that no ray ends on
// the screen.
TEST_F(WordMachineTest, ItsPiecesStandApartOnTheScreen) {
  for (bool tv : {false, true}) {
    SCOPED_TRACE(tv ? "4:3" : "wide");
    ASSERT_TRUE(freshUntilChoosing(tv));
    const int w = tv ? 1024 : 1280, h = tv ? 768 : 800;
    auto ink = [&](const std::string& name) { return Ink(*scene->getChildByName(name), *scene, w, h); };
    EXPECT_EQ(ink("back").outside({0, 0, double(w), double(h)}), 0);
    for (auto [a, b] : std::vector<std::pair<const char*, const char*>>{
             {"back", "tabule"}, {"animPaka", "animDiody"}, {"animPaka", "okno"}, {"animJiskra", "tabule"}})
      EXPECT_EQ(ink(a).near(ink(b)), 0) << a << " over " << b;
    plat::Rect inside = scene->getChildByName("tabule")->getBounds(scene.get());
    inside = {inside.x + 10, inside.y + 10, inside.width - 20, inside.height - 20};  // within the border
    ASSERT_EQ(scene->karty().size(), 6u);
    for (auto& k : scene->karty()) EXPECT_EQ(Ink(*k, *scene, w, h).outside(inside), 0) << k->y();

    auto zare = scene->getChildByName("winZare");
    for (const char* over : {"komin", "animNoty"})
      EXPECT_LT(scene->getChildIndex(zare.get()), scene->getChildIndex(scene->getChildByName(over).get())) << over;
    ASSERT_TRUE(zare->mask());
    const plat::Rect wall = zare->mask()->getBounds(scene.get());
    const double reach = zare->width() / 2 * std::cos(0.13);  // a ray's tip: the middle of its end
    for (double x : {wall.x, wall.right()})
      for (double y : {wall.y, wall.bottom()})
        EXPECT_GT(reach, std::hypot(x - zare->x(), y - zare->y())) << x << "," << y;
  }
}

// The game while the child chooses, in both layouts, against committed pictures.
// LUMEKO_UPDATE_GOLDENS=1 writes the pictures anew (look at them before committing).
TEST_F(WordMachineTest, GoldenImagesOfBothLayouts) {
  for (bool tv : {false, true}) {
    TearDown();
    SetUp();
    // A fixed seed gives the same words and lids on every run, without which the pictures could
    // not be compared.
    Random::seed(11);
    useWords(kWords);
    start(tv);
    ASSERT_TRUE(untilChoosing());
    // untilChoosing returns at the first lid that takes taps, so another second gives the rest
    // time to come to a standstill.
    runtime->advance(1000);
    const int w = tv ? 1024 : 1280, h = tv ? 768 : 800;
    ASSERT_NO_FATAL_FAILURE(expectGoldenImage(runtime->stage(), "wordmachine", w, h));
    EXPECT_FALSE(traced("missing picture"));
  }
}

}  // namespace
