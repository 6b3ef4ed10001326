#pragma once
// The player screens' tests: the shared app environment with the fixture word list (the first
// run's sample player in slot 4), the packaged avatar list and the stored settings.
#include "AppEnv.h"

class PlayerScreensTest : public AppTest {
 protected:
  PlayerScreensTest() { words = avatars = settings = true; }
};
