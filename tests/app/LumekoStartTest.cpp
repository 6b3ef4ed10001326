/*
 * Boots the app's root on a test stage and steps the runtime's clock by hand to check what
 * start-up does and when. SetUp registers probe scenes and a timed trace capture, boot() sizes the
 * stage and adds the root, and the tests then read trace lines, the child tree and shared values.
 * Much of that state is static, such as the parent scene, volume, layout and scale, so TearDown
 * puts it back, and a test that boots more than once has to call TearDown and SetUp in between. A
 * second fixture draws the registered scenes in both layouts and counts the pixels they leave
 * uncovered, which is the condition for dropping the splash once a scene shows.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "AppEnv.h"
#include "Lumeko.h"
#include "events/GameEvent.h"
#include "interfaces/IBackableScene.h"
#include "modules/promo/Promo.h"
#include "platform/media/Audio.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Layouts.h"
#include "platform/display/Renderer.h"
#include "platform/display/Shape.h"
#include "platform/device/Device.h"
#include "platform/core/Event.h"
#include "platform/store/Files.h"
#include "platform/text/Fonts.h"
#include "platform/time/Runtime.h"
#include "scenes/Scene.h"
#include "utils/GlobalConsts.h"
#include "utils/MyContainer.h"
#include "utils/ProjectVars.h"
#include "utils/SceneRegistry.h"
#include "utils/ZipManager.h"

namespace {

// The logo intro and one scene with a parent, as far as start-up needs them; a covering probe lies
// over the whole logical stage, as every screen does.
class StartProbe : public plat::Container, public IBackableScene {
 public:
  // The value in writes decides how the back key treats the probe: an empty string marks a
  // top-level scene, a name such as "Menu" gives it a parent, and no value leaves predchoziScena
  // as it was.
  explicit StartProbe(std::optional<std::string> writes, bool covers = true) : writes_(std::move(writes)) {
    if (covers) {
      auto back = std::make_shared<plat::Shape>();
      back->beginFill(0x336699);
      back->drawRect(0, 0, GlobalConsts::STAGE_WIDTH, GlobalConsts::STAGE_HEIGHT);
      back->endFill();
      addChild(back);
    }
    // The target check reacts to the probe's own arrival only, not to an event that comes from a
    // child such as the background shape.
    c_ += on(plat::events::ADDED_TO_STAGE, [this](plat::Event& e) {
      if (e.target == this && writes_) MyContainer::predchoziScena = *writes_;
    });
  }
  void keyBackClick() override { ++backs; }
  int backs = 0;

 private:
  std::optional<std::string> writes_;
  plat::Connections c_;
};

// The app's root on the stage of the shared environment, which leaves the fonts and layouts to the
// app's own start-up; probes stand in for the logo intro and a scene with a parent.
class LumekoStartTest : public AppTest {
 protected:
  // These switches are set in the constructor because AppTest::SetUp runs after it and has to find
  // them already in place.
  LumekoStartTest() {
    catchLoads = false;
    layoutsAndFonts = false;
  }

  std::shared_ptr<Lumeko> app;
  std::vector<std::unique_ptr<SceneRegistry::Scoped>> regs;
  std::vector<std::pair<double, std::string>> timed;  // trace lines with the clock time
  // Optional, so that the capture can start after AppTest::SetUp and end before AppTest::TearDown,
  // inside the lifetime of what the base sets up.
  std::optional<TraceCapture> timing;                  // into traces and timed

  void SetUp() override {
    AppTest::SetUp();
    timing.emplace([this](const std::string& l) {
      traces.push_back(l);
      // A line written while no runtime exists gets the time -1, the same value timeOf() returns
      // for a line that never came.
      timed.emplace_back(plat::Runtime::exists() ? plat::rt().now() : -1, l);
    });
    plat::Files::setInstallDir(LUMEKO_ASSETS_DIR);
    plat::Device::setOsOverride("Linux 6.1.0-18-amd64");
    plat::Audio::setMasterVolume(1);
    MyContainer::predchoziScena.reset();
    // The layout decides which of the two names start-up asks for, so both lead to a probe, and
    // both write the empty parent of a top-level scene.
    for (const char* cls : {"norvane.scenes.Default", "norvane.scenes.Default_TV"})
      regs.push_back(std::make_unique<SceneRegistry::Scoped>(
          cls, [](const std::any&) { return std::make_shared<StartProbe>(std::string()); }));
    // Registered without the "_TV" form, so a test that loads Players has to boot a wide stage.
    regs.push_back(std::make_unique<SceneRegistry::Scoped>(
        "norvane.scenes.Players", [](const std::any&) { return std::make_shared<StartProbe>("Menu"); }));
  }

  void TearDown() override {
    // A test may end before boot() or call TearDown itself, so both the pointer and the parent are
    // checked before the root is taken off the stage.
    if (app && app->parent()) runtime->stage().removeChild(app);
    app.reset();
    Promo::resetInstance();  // the start step initiates it once per run
    regs.clear();
    plat::Device::setOsOverride("");
    plat::Device::keepAwake(false);
    plat::Audio::setMasterVolume(1);
    // Layout and scale are static and outlive the app. Going back to 1280x800 keeps a 4:3 or
    // stretched case from leaking into the next test.
    Lumeko::chooseLayout(1280, 800);
    Lumeko::computeScale(1280, 800);
    timing.reset();
    AppTest::TearDown();
  }

  // The stage gets its size before the root exists, because the root picks its layout and splash
  // from the size it finds. A later setSize only changes the scale.
  void boot(int w = 1280, int h = 800) {
    runtime->stage().setSize(w, h);
    app = std::make_shared<Lumeko>();
    runtime->stage().addChild(app);
  }

  std::shared_ptr<ZipManager> zip() const {
    return std::dynamic_pointer_cast<ZipManager>(app->getChildAt(0));
  }
  // The splash picture, once shown.
  plat::DisplayObjectPtr splash() const {
    // Walks from the root's first child to its holder and then to the picture. An absent holder
    // and an empty one both give null, so null means only that no picture is in view. The app must
    // have been booted.
    auto z = zip();
    if (!z || z->numChildren() == 0) return nullptr;
    auto holder = std::dynamic_pointer_cast<plat::Container>(z->getChildAt(0));
    return holder && holder->numChildren() ? holder->getChildAt(0) : nullptr;
  }
  bool has(const std::string& line) const {
    return std::find(traces.begin(), traces.end(), line) != traces.end();
  }
  // Gives the time of the first matching line; later repeats are ignored.
  double timeOf(const std::string& line) const {
    for (auto& [t, l] : timed)
      if (l == line) return t;
    return -1;
  }
  void key(int code) {
    plat::KeyEvent k(plat::events::KEY_DOWN, code);
    runtime->stage().dispatch(k);
  }
  std::shared_ptr<StartProbe> scene() const {
    return std::dynamic_pointer_cast<StartProbe>(app->displayContainer->currentScene());
  }
};

TEST_F(LumekoStartTest, SplashThenStartOneSecondLaterThenTheContainer) {
  boot();
  EXPECT_TRUE(has("add app"));
  EXPECT_EQ(zip()->splashName(), "loading.jpg");
  EXPECT_EQ(ProjectVars::SND_DIR, std::string(LUMEKO_ASSETS_DIR) + "/snd/");
  EXPECT_EQ(ProjectVars::PIC_DIR, std::string(LUMEKO_ASSETS_DIR) + "/pic/");
  runtime->advance(999);
  ASSERT_TRUE(splash()) << "the splash is shown before start-up goes on";
  auto bitmap = std::dynamic_pointer_cast<plat::Bitmap>(splash());
  ASSERT_TRUE(bitmap);
  // The weak pointer watches the pixel data without owning it. The bitmap pointer is dropped on
  // the next line because it would keep the data alive and the expired() check below could not
  // pass.
  std::weak_ptr<plat::BitmapData> picture = bitmap->bitmapData();
  bitmap.reset();
  EXPECT_FALSE(has("start app"));
  EXPECT_EQ(app->displayContainer->parent(), nullptr);
  runtime->advance(1);
  EXPECT_TRUE(has("start app"));
  EXPECT_DOUBLE_EQ(timeOf("start app"), 1000);
  ASSERT_EQ(app->displayContainer->parent(), app.get());
  EXPECT_EQ(app->getChildIndex(app->displayContainer.get()), 1) << "above the splash holder";
  ASSERT_TRUE(scene()) << "the container starts the logo intro at once";
  EXPECT_EQ(MyContainer::predchoziScena, "");
  EXPECT_TRUE(plat::Device::keepingAwake());
  EXPECT_EQ(splash(), nullptr) << "the intro covers the stage: the splash has left the view";
  EXPECT_TRUE(picture.expired()) << "and its picture is let go";
  EXPECT_EQ(app->getChildAt(0), zip()) << "its holder stays";
}

TEST_F(LumekoStartTest, SplashStaysUnderAnIntroThatDoesNotCoverTheStage) {
  // These registrations reuse the names from SetUp and have to be made before boot(), so that
  // start-up creates probes without a background.
  for (const char* cls : {"norvane.scenes.Default", "norvane.scenes.Default_TV"})
    regs.push_back(std::make_unique<SceneRegistry::Scoped>(
        cls, [](const std::any&) { return std::make_shared<StartProbe>(std::string(), false); }));
  boot();
  runtime->advance(1000);
  ASSERT_TRUE(scene());
  ASSERT_TRUE(splash());
  EXPECT_TRUE(splash()->onStage());
}

// The first frame shows the splash; the fonts and the layouts are read after it has been drawn and
// before start-up goes on.
TEST_F(LumekoStartTest, FontsAndLayoutsAreReadOnceTheSplashIsOnTheScreen) {
  // Fonts loaded by an earlier test would make the check for unread fonts fail, so the table is
  // emptied first.
  plat::Fonts::clear();
  struct Drawn {
    double at;
    bool splash, layouts, fonts;
  };
  std::vector<Drawn> renders;
  runtime->setRenderer([&](plat::Stage&) {
    renders.push_back(
        {runtime->now(), splash() != nullptr, plat::Layouts::has("Default"), plat::Fonts::has("ArialBold")});
  });
  boot();
  EXPECT_FALSE(plat::Layouts::has("Default"));
  // Steps one millisecond at a time until a frame has been drawn with the splash in it, so the
  // last record describes the first such frame. The assertion inside keeps the loop from running
  // forever if no splash comes.
  while (renders.empty() || !renders.back().splash) {
    ASSERT_LT(runtime->now(), 100) << "the splash is drawn at once";
    runtime->advance(1);
  }
  EXPECT_FALSE(renders.back().layouts);
  EXPECT_FALSE(renders.back().fonts);
  const double shown = renders.back().at;
  runtime->advance(1);
  EXPECT_TRUE(plat::Layouts::has("Default"));
  EXPECT_TRUE(plat::Fonts::has("ArialBold"));
  EXPECT_FALSE(has("start app"));
  // The clock is now at least 1001 ms past the drawn splash, so the start has already happened.
  // The exact moment is read from the timed trace, not from the clock.
  runtime->advance(1000);
  EXPECT_DOUBLE_EQ(timeOf("start app"), shown + 1000) << "the second counts from the splash";
  // The callback refers to the local list of renders, so it must be gone before the test returns.
  runtime->setRenderer(nullptr);
}

// A broken layout file is named in the trace, with a line of the start-up step after it; the other
// files are read.
TEST_F(LumekoStartTest, ABrokenLayoutFileIsLoggedAndTheOthersRead) {
  TempDir install;
  namespace fs = std::filesystem;
  fs::copy_file(LUMEKO_ASSETS_DIR "/loading.jpg", install / "loading.jpg");
  fs::create_directories(install / "layouts");
  std::ofstream(install / "layouts/a.xml") << "<layouts><symbol name=\"Good\"><rect w=\"4\" h=\"4\" fill=\"#ff0000\"/>"
                                                    << "</symbol></layouts>";
  // The symbol and the root element are never closed, so the file is not well-formed XML.
  std::ofstream(install / "layouts/b.xml") << "<layouts><symbol name=\"Bad\">";
  plat::Files::setInstallDir(install.path());
  boot();
  runtime->advance(999);
  ASSERT_TRUE(splash());
  EXPECT_TRUE(plat::Layouts::has("Good"));
  EXPECT_FALSE(plat::Layouts::has("Bad"));
  auto at = [&](const std::string& part) {
    for (std::size_t i = 0; i < traces.size(); ++i)
      if (traces[i].find(part) != std::string::npos) return static_cast<int>(i);
    return -1;
  };
  // The slash binds tighter than the plus, so the colon belongs to the path and the text searched
  // for ends in "layouts/b.xml:".
  int fault = at("Layouts: " + install / "layouts/b.xml:");
  int summary = at("ZipManager: not every layout of " + install / "layouts could be read");
  EXPECT_GE(fault, 0);
  // Since at() gives -1 for text that is not found, being greater than a found fault also proves
  // that the summary line exists.
  EXPECT_GT(summary, fault);
  EXPECT_GT(summary, at("add app"));
  runtime->advance(1);
  EXPECT_GT(at("start app"), summary);
}

TEST_F(LumekoStartTest, MissingSplashStillStartsOneSecondLater) {
  TempDir empty;
  plat::Files::setInstallDir(empty.path());
  boot();
  runtime->advance(999);
  EXPECT_EQ(splash(), nullptr);
  EXPECT_TRUE(traced("loading.jpg")) << "the load error is logged";
  EXPECT_FALSE(has("start app"));
  runtime->advance(1);
  EXPECT_TRUE(has("start app"));
  EXPECT_TRUE(scene());
}

TEST_F(LumekoStartTest, SplashIsChosenByTheFittingAndCoversTheStage) {
  struct Case {
    int w, h;
    const char* name;
  } cases[] = {
      {1280, 800, "loading.jpg"},     {1024, 768, "loading_TV.jpg"},     {1920, 1080, "loading.jpg"},
      {2560, 1600, "loading@2x.jpg"}, {2048, 1536, "loading_TV@2x.jpg"}, {1600, 1200, "loading_TV.jpg"},
  };
  for (const auto& c : cases) {
    // The framework has already run SetUp once and will run TearDown after the last case, so each
    // round tears down first to keep the calls paired.
    TearDown();
    SetUp();
    boot(c.w, c.h);
    std::string at = std::to_string(c.w) + "x" + std::to_string(c.h);
    EXPECT_EQ(zip()->splashName(), c.name) << at;
    runtime->advance(10);
    auto s = splash();
    ASSERT_TRUE(s) << at;
    plat::Rect logical = s->getBounds(app.get());
    EXPECT_DOUBLE_EQ(logical.width, GlobalConsts::STAGE_WIDTH) << at;
    EXPECT_DOUBLE_EQ(logical.height, GlobalConsts::STAGE_HEIGHT) << at;
    // Bounds against the root ignore its stretch, and bounds against nothing include it. At
    // 1920x1080 the first are 1280x800 and the second 1920x1080, with a small tolerance for the
    // rounding of factors such as 1.35.
    plat::Rect screen = s->getBounds(nullptr);
    EXPECT_NEAR(screen.width, c.w, 1e-9) << at;
    EXPECT_NEAR(screen.height, c.h, 1e-9) << at;
  }
}

TEST_F(LumekoStartTest, EveryResizeStretchesTheRootAgain) {
  boot(1280, 800);
  EXPECT_DOUBLE_EQ(app->scaleX(), 1);
  runtime->stage().setSize(1920, 1080);
  // Each axis has its own factor: 1920 / 1280 is 1.5 and 1080 / 800 is 1.35, so the picture is
  // stretched rather than letterboxed.
  EXPECT_DOUBLE_EQ(GlobalConsts::SCALE_X, 1.5);
  EXPECT_DOUBLE_EQ(GlobalConsts::SCALE_Y, 1.35);
  EXPECT_DOUBLE_EQ(app->scaleX(), 1.5);
  EXPECT_DOUBLE_EQ(app->scaleY(), 1.35);
  EXPECT_EQ(ProjectVars::assetVersion, "") << "the layout stays";
  runtime->stage().setSize(640, 400);
  EXPECT_DOUBLE_EQ(app->scaleX(), 0.5);
  EXPECT_DOUBLE_EQ(app->scaleY(), 0.5);
}

TEST_F(LumekoStartTest, PortraitStageGetsTheFourByThreeLayout) {
  boot(768, 1024);
  EXPECT_EQ(ProjectVars::orientace, "portrait");
  EXPECT_EQ(ProjectVars::assetVersion, "_TV");
  // The logical stage keeps its landscape width of 1024 although the screen is only 768 wide.
  EXPECT_EQ(GlobalConsts::STAGE_WIDTH, 1024);
  TearDown();
  SetUp();
  boot(1280, 800);
  EXPECT_EQ(ProjectVars::orientace, "landscape");
}

// The back key depends on three states of predchoziScena, one for each of these tests: an empty
// string quits, a name goes back, and no value does nothing. Empty and unset must therefore stay
// distinct.
TEST_F(LumekoStartTest, BackKeyGoesBackOrQuits) {
  boot();
  runtime->advance(1000);
  ASSERT_TRUE(has("start app"));
  // The logo intro is top level: the back key quits.
  plat::KeyEvent k(plat::events::KEY_DOWN, plat::KEY_BACK);
  runtime->stage().dispatch(k);
  // The event is built here and not through key(), because its flag has to be read after the
  // dispatch.
  EXPECT_TRUE(k.defaultPrevented());
  EXPECT_TRUE(has("end"));
  EXPECT_TRUE(runtime->quitRequested());
  EXPECT_FALSE(has("zpet"));
}

TEST_F(LumekoStartTest, BackKeyOnASceneWithAParentGoesBack) {
  boot();
  runtime->advance(1000);
  GameEvent load(GameEvent::LOAD_SCENE, std::string("Players"));
  // Sent from the scene itself, so the request has to travel up to the container as it does from a
  // real screen.
  app->displayContainer->currentScene()->dispatch(load);
  auto players = scene();
  ASSERT_TRUE(players);
  key(plat::KEY_BACK);
  EXPECT_TRUE(has("zpet"));
  EXPECT_TRUE(has("prevScene"));
  EXPECT_EQ(players->backs, 1);
  EXPECT_FALSE(runtime->quitRequested());
}

TEST_F(LumekoStartTest, BackKeyBeforeTheLogoIntroDoesNothing) {
  boot();
  runtime->advance(1000);
  MyContainer::predchoziScena.reset();  // as before the logo intro has written it
  key(plat::KEY_BACK);
  EXPECT_FALSE(has("zpet"));
  EXPECT_FALSE(has("end"));
  EXPECT_FALSE(runtime->quitRequested());
}

TEST_F(LumekoStartTest, HomeKeyAndBackgroundMuteUntilTheAppIsBack) {
  boot();
  runtime->advance(1000);
  key(plat::KEY_HOME);
  EXPECT_DOUBLE_EQ(plat::Audio::masterVolume(), 0);
  EXPECT_FALSE(plat::Device::keepingAwake());
  key(plat::KEY_HOME);  // stays silent until activation
  EXPECT_DOUBLE_EQ(plat::Audio::masterVolume(), 0);
  runtime->stage().dispatch(plat::events::ACTIVATE);
  EXPECT_DOUBLE_EQ(plat::Audio::masterVolume(), 1);
  EXPECT_TRUE(plat::Device::keepingAwake());
  runtime->stage().dispatch(plat::events::DEACTIVATE);
  EXPECT_DOUBLE_EQ(plat::Audio::masterVolume(), 0);
  EXPECT_FALSE(plat::Device::keepingAwake());
  runtime->stage().dispatch(plat::events::ACTIVATE);
  EXPECT_DOUBLE_EQ(plat::Audio::masterVolume(), 1);
}

// Every screen lies opaque over the whole logical stage, in both layouts, when it starts and a
// second later: nothing under a scene is ever seen, so the splash can leave the view.
class ScreensHideTheSplash : public AppTest {
 protected:
  ScreensHideTheSplash() { words = avatars = settings = true; }

  // Pixels of the stage that the root's drawing leaves not fully opaque.
  long uncovered() {
    const int w = GlobalConsts::STAGE_WIDTH, h = GlobalConsts::STAGE_HEIGHT;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    // Only the root is drawn, onto a surface that cairo creates fully transparent, so a pixel no
    // child paints keeps alpha 0 and is counted.
    plat::Renderer().drawObject(*root, cr);
    cairo_destroy(cr);
    // Cairo requires a flush before the pixel memory is read directly.
    cairo_surface_flush(s);
    long n = 0;
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y) {
      // The stride is in bytes and may exceed four times the width, so the row offset is added
      // before the cast to 32-bit pixels.
      auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
      // ARGB32 keeps alpha in the top byte: 0xff336699 gives 0xff and is covered, while 0x80336699
      // gives 0x80 and counts as a gap.
      for (int x = 0; x < w; ++x) n += (row[x] >> 24) != 0xff;
    }
    cairo_surface_destroy(s);
    return n;
  }
};

TEST_F(ScreensHideTheSplash, EveryScreenCoversTheWholeStage) {
  // With no scenes listed the loops below would pass without testing anything.
  ASSERT_FALSE(Scene::all().empty());
  for (bool tv : {false, true}) {
    for (const auto& listing : Scene::all()) {
      const std::string at = listing.name + (tv ? " (4:3)" : " (wide)");
      // The layout is chosen before the scene opens, since it sets the stage size that uncovered()
      // measures against.
      useLayout(tv);
      auto scene = open(listing.name);
      ASSERT_TRUE(scene) << at;
      frames(1);
      EXPECT_EQ(uncovered(), 0) << at << " on its first frame";
      frames(20);
      EXPECT_EQ(uncovered(), 0) << at << " a second later";
      // A scene left on the root would lie under the next one and hide its gaps.
      root->removeChild(scene);
    }
  }
}

}  // namespace
