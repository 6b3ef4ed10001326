#pragma once
// The games' tests and their pieces: the shared app environment (a manual-clock runtime on a wide
// logical stage, the shipped layouts, fonts, pictures and sounds, fresh stores and singletons), the
// shipped install folder and a fixed random source.
#include <string>

#include "AppEnv.h"
#include "platform/store/Files.h"
#include "utils/Random.h"

class WordMachineEnv : public AppTest {
 protected:
  WordMachineEnv() { soundAndPictureFolders = false; }

  void SetUp() override {
    AppTest::SetUp();
    oldInstall = plat::Files::installDir();
    plat::Files::setInstallDir(std::string(LUMEKO_ASSETS_DIR) + "/");
    Random::seed(7);
  }
  void TearDown() override {
    runtime->stage().removeChildren();
    root.reset();
    plat::Files::setInstallDir(oldInstall);
    AppTest::TearDown();
  }

  std::string oldInstall;
};
