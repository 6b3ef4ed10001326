#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "AppTestEnv.h"
#include "platform/store/Files.h"
#include "platform/text/Fonts.h"
#include "platform/display/Layouts.h"
#include "platform/time/Runtime.h"
#include "utils/GlobalConsts.h"
#include "utils/Random.h"

// A manual-clock runtime on a wide logical stage, the shipped layouts, fonts and pictures, fresh stores
// and managers, and a fixed random source.
class WordMachineEnv : public AppStoreTest {
 protected:
  void SetUp() override {
    AppStoreTest::SetUp();
    runtime = std::make_unique<plat::Runtime>(std::make_unique<plat::ManualClock>());
    oldInstall = plat::Files::installDir();
    plat::Files::setInstallDir(std::string(LUMEKO_ASSETS_DIR) + "/");
    ASSERT_TRUE(plat::Fonts::loadFolder(LUMEKO_ASSETS_DIR "/fonts"));
    plat::Layouts::clear();
    plat::Layouts::setPictureFolder(LUMEKO_ASSETS_DIR "/pic");
    ASSERT_TRUE(plat::Layouts::loadFolder(LUMEKO_ASSETS_DIR "/layouts"));
    oldW = GlobalConsts::STAGE_WIDTH, oldH = GlobalConsts::STAGE_HEIGHT;
    GlobalConsts::STAGE_WIDTH = 1280;
    GlobalConsts::STAGE_HEIGHT = 800;
    Random::seed(7);
  }
  void TearDown() override {
    runtime->stage().removeChildren();
    runtime.reset();
    plat::Layouts::clear();
    plat::Files::setInstallDir(oldInstall);
    GlobalConsts::STAGE_WIDTH = oldW, GlobalConsts::STAGE_HEIGHT = oldH;
    AppStoreTest::TearDown();
  }
  void frames(int n) { runtime->runFrames(n); }
  double now() const { return runtime->now(); }

  std::unique_ptr<plat::Runtime> runtime;
  std::string oldInstall;
  int oldW = 0, oldH = 0;
};
