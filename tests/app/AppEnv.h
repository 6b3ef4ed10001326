#pragma once
// The one environment of the app tests that need a view: a runtime on the manual clock with pointer
// input, the packaged layouts, fonts, pictures and sounds, fresh stores and singletons (AppStoreTest
// plus the sound and rating managers), a root stretched like the app's, a record of the sounds
// requested and of the scenes asked for, and a screen in one line:
//
//   auto info = open<Info>("Info");   // the running layout's class, added to the root
//
// The layout is the wide one at stretch factor 1 unless the fixture picks another: `useLayout(tv,
// sx, sy)` for a layout and stretch factors, `useScreen(w, h)` for a screen of that many pixels
// (the layout and factors the app would choose for it).
//
// A fixture sets what it needs in its constructor before SetUp runs: `words` (the fixture word list
// and the profiles), `avatars` (the packaged avatar list), `settings` (GlobalSettings loaded),
// `catchLoads` (false: "loadScene" bubbles on to a container in the view), `soundAndPictureFolders`
// (false: the sound and picture folders stay relative to the install folder), `layoutsAndFonts`
// (false: none loaded, for tests of start-up, which loads them, and of probes that need none).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "AppTestEnv.h"
#include "Lumeko.h"
#include "events/GameEvent.h"
#include "platform/device/Device.h"
#include "platform/display/Container.h"
#include "platform/display/Layouts.h"
#include "platform/input/Input.h"
#include "platform/text/Fonts.h"
#include "platform/time/Runtime.h"
#include "scenes/Scene.h"
#include "utils/GlobalConsts.h"
#include "utils/MyContainer.h"
#include "utils/RateManager.h"
#include "utils/SceneRegistry.h"
#include "utils/SoundCache.h"
#include "utils/SoundLoad.h"
#include "utils/SoundManager.h"

class AppTest : public AppStoreTest {
 protected:
  // What SetUp brings besides the view (set in the fixture's constructor).
  bool words = false;
  bool avatars = false;
  bool settings = false;
  bool catchLoads = true;
  bool soundAndPictureFolders = true;  // false: ProjectVars' folders stay relative to the install folder
  bool layoutsAndFonts = true;

  std::unique_ptr<plat::Runtime> runtime;
  std::unique_ptr<plat::Input> input;
  std::shared_ptr<plat::Container> root;
  std::vector<std::string> sounds;  // every sound file whose load started, relative to the sound folder
  std::vector<std::string> loads;   // every "loadScene" asked for (when catchLoads)
  plat::Connections conns;

  void SetUp() override {
    AppStoreTest::SetUp();
    runtime = std::make_unique<plat::Runtime>(std::make_unique<plat::ManualClock>());
    input = std::make_unique<plat::Input>(runtime->stage());
    oldHeadless_ = plat::Device::headless();
    plat::Device::setHeadless(true);
    plat::Layouts::clear();
    if (layoutsAndFonts) {
      ASSERT_TRUE(plat::Fonts::loadFolder(LUMEKO_ASSETS_DIR "/fonts"));
      plat::Layouts::setPictureFolder(LUMEKO_ASSETS_DIR "/pic/");
      ASSERT_TRUE(plat::Layouts::loadFolder(LUMEKO_ASSETS_DIR "/layouts"));
    }
    oldW_ = GlobalConsts::STAGE_WIDTH, oldH_ = GlobalConsts::STAGE_HEIGHT;
    oldSnd_ = ProjectVars::SND_DIR;
    oldPic_ = ProjectVars::PIC_DIR;
    if (soundAndPictureFolders) {
      ProjectVars::SND_DIR = LUMEKO_ASSETS_DIR "/snd/";
      ProjectVars::PIC_DIR = LUMEKO_ASSETS_DIR "/pic/";
    }
    SoundManager::resetInstance();
    RateManager::resetInstance();
    SoundCache::instance().clear();
    SoundLoad::setExtraLatency([this](const std::string& path) {
      const std::string& dir = ProjectVars::SND_DIR;
      sounds.push_back(path.rfind(dir, 0) == 0 ? path.substr(dir.size()) : path);
      return 0.0;
    });
    if (words) {
      loadFixtureWords();
      ProjectVars::aktProfile = -1;  // a later run: the sample player exists, nobody is chosen yet
    }
    if (avatars) {
      auto list = plat::Files::read(LUMEKO_ASSETS_DIR "/xml/avatars.xml");
      ASSERT_TRUE(list);
      ASSERT_TRUE(AvatarManager::getInstance().nactiXML(*list));
    }
    if (settings) GlobalSettings::getInstance().load();
    MyContainer::predchoziScena.reset();
    if (catchLoads)
      conns += runtime->stage().on(GameEvent::LOAD_SCENE, [this](plat::Event& e) {
        e.stopPropagation();
        loads.push_back(std::any_cast<std::string>(e.val));
      });
    useLayout(false);
  }

  void TearDown() override {
    if (root) root->removeChildren();
    root.reset();
    conns.clear();
    SoundManager::getInstance().stopAll(false);
    SoundLoad::setExtraLatency(nullptr);
    SoundManager::resetInstance();
    RateManager::resetInstance();
    SoundCache::instance().clear();
    input.reset();
    runtime.reset();
    plat::Layouts::clear();
    plat::Device::setHeadless(oldHeadless_);
    ProjectVars::SND_DIR = oldSnd_;
    ProjectVars::PIC_DIR = oldPic_;
    ProjectVars::assetVersion = "";
    GlobalConsts::STAGE_WIDTH = oldW_;
    GlobalConsts::STAGE_HEIGHT = oldH_;
    GlobalConsts::SCALE_X = GlobalConsts::SCALE_Y = 1;
    ProjectVars::inicProfile = 0;
    ProjectVars::efekty = 0;
    ProjectVars::prvniSpusteni = true;
    ProjectVars::prvniSpusteniAvatar = true;
    MyContainer::predchoziScena.reset();
    AppStoreTest::TearDown();
  }

  // The layout (4:3 or wide) and the stretch factors of the screen; a new root in the stage.
  void useLayout(bool tv, double sx = 1, double sy = 1) {
    ProjectVars::assetVersion = tv ? "_TV" : "";
    GlobalConsts::STAGE_WIDTH = tv ? 1024 : 1280;
    GlobalConsts::STAGE_HEIGHT = tv ? 768 : 800;
    GlobalConsts::SCALE_X = sx;
    GlobalConsts::SCALE_Y = sy;
    runtime->stage().setSize(static_cast<int>(GlobalConsts::STAGE_WIDTH * sx),
                             static_cast<int>(GlobalConsts::STAGE_HEIGHT * sy));
    if (root) runtime->stage().removeChild(root);
    root = std::make_shared<plat::Container>();
    root->setScaleX(sx);
    root->setScaleY(sy);
    runtime->stage().addChild(root);
  }
  // A screen of w by h pixels: the layout and stretch factors the app picks for it, a new root.
  void useScreen(int w, int h) {
    Lumeko::chooseLayout(w, h);
    Lumeko::computeScale(w, h);
    useLayout(tv(), GlobalConsts::SCALE_X, GlobalConsts::SCALE_Y);
    runtime->stage().setSize(w, h);  // exactly, whatever the factors round to
  }
  bool tv() const { return ProjectVars::tvLayout(); }

  // A scene of the running layout by its scene name (the class the container would ask for).
  template <class T = plat::DisplayObject>
  std::shared_ptr<T> make(const std::string& name) {
    const bool one = SceneRegistry::has(std::string(Scene::PACKAGE) + "." + name) &&
                     !SceneRegistry::has(std::string(Scene::PACKAGE) + "." + name + "_TV");
    auto scene = std::dynamic_pointer_cast<T>(
        SceneRegistry::create(std::string(Scene::PACKAGE) + "." + name + (one ? "" : ProjectVars::assetVersion)));
    EXPECT_TRUE(scene) << name;
    return scene;
  }
  // The same, added to the root: the screen is shown.
  template <class T = plat::DisplayObject>
  std::shared_ptr<T> open(const std::string& name) {
    auto scene = make<T>(name);
    if (scene) root->addChild(scene);
    return scene;
  }

  void setEffects(bool on) {
    GlobalSettings::getInstance().effects.currentState = on ? 0 : 1;
    ProjectVars::efekty = on ? -1 : 0;
  }

  // Pointer input in logical pixels, turned into screen pixels.
  void press(double x, double y) { input->pointerDown(x * GlobalConsts::SCALE_X, y * GlobalConsts::SCALE_Y); }
  void move(double x, double y) { input->pointerMove(x * GlobalConsts::SCALE_X, y * GlobalConsts::SCALE_Y); }
  void release(double x, double y) { input->pointerUp(x * GlobalConsts::SCALE_X, y * GlobalConsts::SCALE_Y); }
  void tapAt(double x, double y) {
    press(x, y);
    release(x, y);
  }
  // A click at the centre of a named child, through the pointer (what a finger does).
  void tapChild(const plat::Container& scene, const std::string& name) {
    auto o = scene.getChildByName(name);
    ASSERT_TRUE(o) << name;
    plat::Rect r = o->getBounds(root.get());
    tapAt(r.x + r.width / 2, r.y + r.height / 2);
  }

  // Sound loads report on a later loop turn: the loop runs a moment before the record is read.
  const std::vector<std::string>& requested() {
    runtime->advance(20);
    return sounds;
  }
  int count(const std::string& sound) {
    requested();
    return static_cast<int>(std::count(sounds.begin(), sounds.end(), sound));
  }
  void frames(int n) { runtime->runFrames(n); }
  void ms(double t) { runtime->advance(t); }
  double now() const { return runtime->now(); }

 private:
  std::string oldSnd_, oldPic_;
  bool oldHeadless_ = false;
  int oldW_ = 0, oldH_ = 0;
};
