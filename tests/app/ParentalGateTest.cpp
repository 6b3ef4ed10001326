/*
 * Checks the sum that stands between a child and an outgoing link, first on bare ParentalGate
 * objects and then inside a MyContainer on a running stage. The bare tests look at the drawn
 * numbers alone. The fixture registers a scene that counts taps, boots the container at a given
 * screen size and dispatches events from that scene, which the container answers with a gate, an
 * alert or a rating prompt. Taps go in as pointer input, and the outcome is read from the opened
 * links, the tap count and the stored rating. Platform, store and rating link are globals, so boot
 * must follow their setup.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>

#include "AppEnv.h"
#include "events/GameEvent.h"
#include "events/PurchaseEvent.h"
#include "modules/ParentalGate.h"
#include "platform/display/Layouts.h"
#include "platform/display/Shape.h"
#include "platform/text/TextField.h"
#include "utils/GlobalConsts.h"
#include "utils/MyContainer.h"
#include "utils/ProjectVars.h"
#include "utils/Random.h"
#include "utils/RateManager.h"
#include "utils/SceneRegistry.h"

namespace {

// The sum runs from 10 + 1 = 11 to 13 + 3 = 16, while the offered answers may lie between 10 and
// 17, so even the smallest and largest sums have room for a wrong answer on both sides.
TEST(ParentalGateDraw, ManySeededDraws) {
  plat::Layouts::clear();
  const int kDraws = 4000;
  std::array<int, 4> rightAt{};
  std::set<int> firsts, seconds;
  bool below = false, above = false;
  // The fixed seed repeats the same 4000 draws on each run, so the statistical check at the end
  // cannot fail now and then by chance.
  Random::seed(20261227);
  for (int n = 0; n < kDraws; ++n) {
    ParentalGate gate(std::string("https://example.com/"));
    const int sum = gate.num1() + gate.num2();
    ASSERT_GE(gate.num1(), 10);
    ASSERT_LE(gate.num1(), 13);
    ASSERT_GE(gate.num2(), 1);
    ASSERT_LE(gate.num2(), 3);
    firsts.insert(gate.num1());
    seconds.insert(gate.num2());
    const auto& r = gate.results();
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(std::set<int>(r.begin(), r.end()).size(), 4u) << "four distinct answers";
    EXPECT_EQ(std::count(r.begin(), r.end(), sum), 1) << "exactly one right answer";
    for (int v : r) {
      ASSERT_GE(v, 10);
      ASSERT_LE(v, 17);
      // Both flags gather over all draws: one gate may have its wrong answers on one side of the
      // sum, but the whole run must show both sides, or the right answer could be guessed by its
      // rank.
      below |= v < sum;
      above |= v > sum;
    }
    ++rightAt[std::size_t(std::find(r.begin(), r.end(), sum) - r.begin())];
  }
  // Together with the range checks in the loop, four and three different values mean that 10 to 13
  // and 1 to 3 all came up.
  EXPECT_EQ(firsts.size(), 4u);
  EXPECT_EQ(seconds.size(), 3u);
  EXPECT_TRUE(below && above);
  // Uniform: 1000 each; more than 5 standard deviations (27) off would be a fault.
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(rightAt[std::size_t(i)], kDraws / 4, 140) << "button " << i;
}

TEST(ParentalGateDraw, StuckRandomSourceStillGivesFourDistinctAnswers) {
  plat::Layouts::clear();
  // A constant source yields the same number on each call, so picking answers by drawing again
  // until they differ would never end. The values are the bottom, the middle and nearly the top of
  // the range from 0 to 1.
  for (double v : {0.0, 0.5, 0.999999}) {
    Random::setSourceForTests([v] { return v; });
    ParentalGate gate;
    const auto& r = gate.results();
    EXPECT_EQ(std::set<int>(r.begin(), r.end()).size(), 4u) << v;
    EXPECT_EQ(std::count(r.begin(), r.end(), gate.num1() + gate.num2()), 1) << v;
  }
  // The source is shared by the whole test program, so the constant one must not outlive this
  // test.
  Random::setSourceForTests(nullptr);
}

// A scene with a button that counts the taps it gets.
class SceneWithButton : public plat::Container {
 public:
  SceneWithButton() {
    button = std::make_shared<plat::Shape>();
    button->beginFill(0x00FF00);
    // The button is as large as a 1280 by 800 stage, so a tap that slips past the gate is counted
    // wherever it lands.
    button->drawRect(0, 0, 1280, 800);
    button->endFill();
    addChild(button);
    c_ = button->on(plat::events::CLICK, [this](plat::Event&) { ++taps; });
  }
  std::shared_ptr<plat::Shape> button;
  int taps = 0;

 private:
  plat::Connection c_;
};

struct Screen {
  int w, h;
};
// GoogleTest finds this by the argument's type, so it must stay in Screen's namespace; failures
// then show 1024x768 instead of raw bytes.
void PrintTo(const Screen& s, std::ostream* os) {
  *os << s.w << "x" << s.h;
}

class GateInContainerTest : public AppTest, public ::testing::WithParamInterface<Screen> {
 protected:
  std::shared_ptr<MyContainer> box;
  std::shared_ptr<SceneWithButton> scene;
  std::vector<std::unique_ptr<SceneRegistry::Scoped>> regs;
  // Saved when the fixture is constructed, which is before SetUp overwrites both globals.
  std::string osType = ProjectVars::os_type, store = ProjectVars::target_store;

  GateInContainerTest() { catchLoads = false; }

  void SetUp() override {
    AppTest::SetUp();
    ProjectVars::os_type = "Android";
    ProjectVars::target_store = "Google";
    // The container may ask for the normal or the TV scene depending on the screen, so both names
    // lead to the same kind of scene. The factory also keeps what it made in scene, which is how
    // the tests reach it.
    for (const char* cls : {"norvane.scenes.Default", "norvane.scenes.Default_TV"})
      regs.push_back(std::make_unique<SceneRegistry::Scoped>(cls, [this](const std::any&) {
        scene = std::make_shared<SceneWithButton>();
        return scene;
      }));
    Random::seed(5);
  }
  // The stage lets go of the container first, then the fixture's own references go, then the
  // registrations, whose factories capture this fixture. The globals are put back last, before the
  // base class closes down.
  void TearDown() override {
    if (root) root->removeChildren();
    box.reset();
    scene.reset();
    regs.clear();
    ProjectVars::os_type = osType;
    ProjectVars::target_store = store;
    GlobalConsts::RATE_LINK.clear();
    AppTest::TearDown();
  }

  // The app's layout and root for a screen of that size, the container in the root.
  void boot(Screen s) {
    useScreen(s.w, s.h);
    box = std::make_shared<MyContainer>("norvane.scenes");
    root->addChild(box);
    // Fails when the container did not build its scene through the registered factory. A fatal
    // assertion leaves boot alone, not the test that called it.
    ASSERT_TRUE(scene);
  }
  void send(plat::Event&& e) { scene->dispatch(e); }
  void startGate(std::any link) { send(GameEvent(GameEvent::PARENTAL_START, std::move(link))); }
  std::shared_ptr<ParentalGate> gate() const {
    return std::dynamic_pointer_cast<ParentalGate>(box->parentalGate());
  }
  // Needs an open gate, and must be asked anew for each one, since a new gate draws new numbers
  // and a new order.
  int rightIndex() const {
    auto g = gate();
    const auto& r = g->results();
    return int(std::find(r.begin(), r.end(), g->num1() + g->num2()) - r.begin());
  }
  // The screen point at the centre of the gate's answer clip.
  plat::Point answerCentre(int i) const {
    plat::Rect b = gate()->getChildByName("vysl" + std::to_string(i))->getBounds(nullptr);
    return {b.x + b.width / 2, b.y + b.height / 2};
  }
  // A screen point from a logical point of the stage.
  static plat::Point screen(double lx, double ly) {
    // With SCALE_X at 1.5, for example, logical x 640 becomes screen x 960.
    return {lx * GlobalConsts::SCALE_X, ly * GlobalConsts::SCALE_Y};
  }
  void tap(plat::Point p) {
    input->pointerMove(p.x, p.y);
    input->pointerDown(p.x, p.y);
    input->pointerUp(p.x, p.y);
  }
};

TEST_P(GateInContainerTest, ShowsTheQuestionAndTheAnswers) {
  boot(GetParam());
  startGate(std::string("https://example.com/a"));
  auto g = gate();
  ASSERT_TRUE(g);
  EXPECT_EQ(box->getChildAt(box->numChildren() - 1), g) << "on top";
  // On the TV layout the gate is shifted left by the widescreen margin; the tap points for the
  // panel further down use the same shift.
  EXPECT_EQ(g->x(), tv() ? -GlobalConsts::WIDESCREEN_DELTA : 0);
  auto q = g->child<plat::TextField>("priklad");
  ASSERT_TRUE(q);
  EXPECT_EQ(q->text(), std::to_string(g->num1()) + " + " + std::to_string(g->num2()) + " =");
  EXPECT_EQ(q->textFormat().size, 49);
  EXPECT_EQ(q->textFormat().color, 0x00B1FFu);
  for (int i = 0; i < 4; ++i) {
    auto clip = g->child<plat::Container>("vysl" + std::to_string(i));
    ASSERT_TRUE(clip);
    auto t = clip->child<plat::TextField>("vysledek");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->text(), std::to_string(g->results()[std::size_t(i)]));
    // Each answer lies wholly on the screen.
    plat::Rect b = clip->getBounds(nullptr);
    EXPECT_GE(b.x, 0);
    EXPECT_GE(b.y, 0);
    EXPECT_LE(b.right(), GetParam().w);
    EXPECT_LE(b.bottom(), GetParam().h);
  }
  // The backdrop covers the whole screen.
  plat::Rect cover = g->getChildByName("backdrop")->getBounds(nullptr);
  EXPECT_LE(cover.x, 0);
  EXPECT_LE(cover.y, 0);
  EXPECT_GE(cover.right(), GetParam().w);
  EXPECT_GE(cover.bottom(), GetParam().h);
}

TEST_P(GateInContainerTest, RightAnswerOpensTheLink) {
  boot(GetParam());
  startGate(std::string("https://example.com/right"));
  tap(answerCentre(rightIndex()));
  EXPECT_EQ(opened(), std::vector<std::string>{"https://example.com/right"});
  EXPECT_EQ(box->parentalGate(), nullptr);
  // The button lies under the answer as well, so zero taps shows that the click which closed the
  // gate did not fall through.
  EXPECT_EQ(scene->taps, 0);
}

TEST_P(GateInContainerTest, WrongAnswersAndTapsBesideTheAnswersOpenNothing) {
  boot(GetParam());
  const double dx = tv() ? -GlobalConsts::WIDESCREEN_DELTA : 0;
  // The points are functions because they can be worked out only while a gate is open, and the
  // loop opens a fresh one with a new question for each entry.
  std::vector<std::pair<std::string, std::function<plat::Point()>>> taps;
  // Steps of 1 to 3 around the four answers miss the right one: with the right answer at 2, they
  // give 3, 0 and 1.
  for (int k = 1; k < 4; ++k)
    taps.emplace_back("wrong " + std::to_string(k),
                      [this, k] { return answerCentre((rightIndex() + k) % 4); });
  taps.emplace_back("between two answers", [this] {
    plat::Rect a = gate()->getChildByName("vysl0")->getBounds(nullptr);
    plat::Rect b = gate()->getChildByName("vysl1")->getBounds(nullptr);
    return plat::Point{(a.right() + b.x) / 2, a.y + a.height / 2};
  });
  taps.emplace_back("on the question", [this] {
    plat::Rect q = gate()->getChildByName("priklad")->getBounds(nullptr);
    return plat::Point{q.x + q.width / 2, q.y + q.height / 2};
  });
  taps.emplace_back("panel corner", [dx] { return screen(335 + dx, 195); });
  taps.emplace_back("screen corner", [] { return screen(3, 3); });
  taps.emplace_back("far screen corner",
                    [] { return screen(GlobalConsts::STAGE_WIDTH - 2, GlobalConsts::STAGE_HEIGHT - 2); });
  for (auto& [what, where] : taps) {
    startGate(std::string("https://example.com/wrong"));
    ASSERT_TRUE(gate()) << what;
    tap(where());
    EXPECT_EQ(box->parentalGate(), nullptr) << what << ": one tap decides";
    EXPECT_TRUE(opened().empty()) << what;
    EXPECT_EQ(scene->taps, 0) << what << ": nothing below the gate is reached";
  }
  // With the gate closed, the scene's button takes taps again.
  tap(screen(3, 3));
  EXPECT_EQ(scene->taps, 1);
}

TEST_P(GateInContainerTest, StaysOnTopOfOverlaysThatComeLater) {
  boot(GetParam());
  // Made beforehand and handed out by the factory, so that the test can count the taps on the very
  // alert the container shows.
  auto cover = std::make_shared<SceneWithButton>();
  SceneRegistry::Scoped alert("Alert", [cover](const std::any&) { return cover; });
  startGate(std::string("https://example.com/top"));
  send(PurchaseEvent(PurchaseEvent::SHOW_ALERT, std::vector<std::string>{"message", "title"}));
  // Without this check the gate would also be on top if the alert had never been added.
  ASSERT_EQ(cover->parent(), box.get());
  EXPECT_EQ(box->getChildAt(box->numChildren() - 1), box->parentalGate());
  tap(screen(3, 3));
  EXPECT_EQ(cover->taps, 0);
  EXPECT_EQ(box->parentalGate(), nullptr);
  EXPECT_TRUE(opened().empty());
}

TEST_P(GateInContainerTest, GateWithoutALinkOpensNothing) {
  boot(GetParam());
  // An empty std::any stands for no link; the gate still opens and asks, and the right answer just
  // closes it.
  startGate({});
  ASSERT_TRUE(gate());
  EXPECT_FALSE(gate()->urlReq());
  tap(answerCentre(rightIndex()));
  EXPECT_EQ(box->parentalGate(), nullptr);
  EXPECT_TRUE(opened().empty());
}

TEST_P(GateInContainerTest, WithoutItsLayoutTheGateLogsAndClosesWithFalse) {
  boot(GetParam());
  // Cleared after boot, so the container and scene are built as usual and the gate alone finds no
  // layout.
  plat::Layouts::clear();
  traces.clear();
  startGate(std::string("https://example.com/nolayout"));
  EXPECT_TRUE(traced("Chyba: layout ParentalGate neexistuje!"));
  runtime->advance(1);
  EXPECT_EQ(box->parentalGate(), nullptr) << "closed at once";
  EXPECT_TRUE(opened().empty());
  tap(screen(3, 3));
  EXPECT_EQ(scene->taps, 1) << "the screen below stays usable";
}

TEST_P(GateInContainerTest, RatingPromptThroughTheGate) {
  boot(GetParam());
  const std::string link = "market://details?id=com.norvane.lumeko";
  // Boot derives this link from the Android and Google values given in SetUp.
  ASSERT_EQ(GlobalConsts::RATE_LINK, link);
  EXPECT_EQ(stored("LumekoLite_settings", "rated"), plat::Json(0));
  send(PurchaseEvent(PurchaseEvent::SHOW_RATE_BANNER, true));
  ASSERT_TRUE(box->rateBanner());
  // A tap on the prompt asks the gate; a wrong answer leaves the prompt.
  tap(screen(640, 300));
  ASSERT_TRUE(gate());
  EXPECT_EQ(gate()->urlReq(), link);
  tap(answerCentre((rightIndex() + 1) % 4));
  EXPECT_TRUE(box->rateBanner());
  EXPECT_FALSE(RateManager::getInstance().rated());
  // A right answer opens the store, marks the app as rated and takes the prompt away.
  tap(screen(640, 300));
  // The second tap on the prompt opened another gate, so the right index is looked up again.
  tap(answerCentre(rightIndex()));
  EXPECT_EQ(opened(), std::vector<std::string>{link});
  EXPECT_TRUE(RateManager::getInstance().rated());
  EXPECT_EQ(stored("LumekoLite_settings", "rated"), plat::Json(1));
  EXPECT_EQ(box->rateBanner(), nullptr);
}

TEST_P(GateInContainerTest, RatingPromptNoButtonClosesIt) {
  boot(GetParam());
  send(PurchaseEvent(PurchaseEvent::SHOW_RATE_BANNER, true));
  auto banner = std::dynamic_pointer_cast<plat::Container>(box->rateBanner());
  ASSERT_TRUE(banner);
  plat::Rect no = banner->getChildByName("no_btn")->getBounds(nullptr);
  tap({no.x + no.width / 2, no.y + no.height / 2});
  EXPECT_EQ(box->rateBanner(), nullptr);
  EXPECT_EQ(box->parentalGate(), nullptr) << "the no button asks for no link";
}

INSTANTIATE_TEST_SUITE_P(Screens, GateInContainerTest,
                         ::testing::Values(Screen{1920, 1080}, Screen{1024, 768}, Screen{1536, 1037}),
                         [](const auto& info) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, hence the plain x between the numbers.
                           return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

// A TEST_F on a parameterised fixture runs once and must not call GetParam, so the screen size is
// written out.
TEST_F(GateInContainerTest, EmptyRatingLinkOpensNothing) {
  // Has to come before boot, which sets the rating link for the platform.
  ProjectVars::os_type = "Darwin";
  boot({1280, 800});
  EXPECT_EQ(GlobalConsts::RATE_LINK, "");
  send(GameEvent(GameEvent::PARENTAL_END, GlobalConsts::RATE_LINK));
  EXPECT_TRUE(opened().empty());
  EXPECT_FALSE(RateManager::getInstance().rated());
  startGate(GlobalConsts::RATE_LINK);
  tap(answerCentre(rightIndex()));
  EXPECT_TRUE(opened().empty());
}

// PARENTAL_END sent directly skips the question. Both links open, but the rating is marked only by
// the one that carries the app's id.
TEST_F(GateInContainerTest, DirectLinksWithTheAppsIdMarkItAsRated) {
  boot({1280, 800});
  send(GameEvent(GameEvent::PARENTAL_END, std::string("https://example.com/other")));
  EXPECT_FALSE(RateManager::getInstance().rated());
  send(GameEvent(GameEvent::PARENTAL_END,
                 std::string("https://play.google.com/store/apps/details?id=com.norvane.lumeko")));
  EXPECT_TRUE(RateManager::getInstance().rated());
  EXPECT_EQ(opened().size(), 2u);
}

}  // namespace
