/*
 * Runs tables of screen sizes and operating system descriptions through Lumeko's static start-up
 * functions and compares what they leave in the globals ProjectVars and GlobalConsts. The rows see
 * a result only through those globals, so a row must call the function before it reads them. The
 * globals outlive a test, which is why both tests reset some of them at their end.
 */
#include <gtest/gtest.h>

#include "Lumeko.h"
#include "utils/GlobalConsts.h"
#include "utils/ProjectVars.h"

namespace {

// The expected factors are the screen size divided by the stage size that the ratio selects, so
// the layout is chosen before the scale is computed. For 960x640 the ratio is 1.5, the stage
// becomes 1280x800 and the factors are 960/1280 = 0.75 and 640/800 = 0.8.
TEST(LumekoFitting, ScreenSizesGiveLayoutAndStretchFactors) {
  struct Case {
    int w, h;
    const char* suffix;
    int stageW, stageH;
    double sx, sy;
  } cases[] = {
      {2048, 1536, "_TV", 1024, 768, 2, 2},                     // 4:3 at twice the size
      {960, 640, "", 1280, 800, 0.75, 0.8},                     // exactly 1.5: wide
      {959, 640, "_TV", 1024, 768, 959.0 / 1024, 640.0 / 768},  // just below 1.5
      {1920, 1200, "", 1280, 800, 1.5, 1.5},                    // 16:10
      {1920, 1080, "", 1280, 800, 1.5, 1.35},                   // 16:9: stretched unevenly
      {1280, 800, "", 1280, 800, 1, 1},
      {1024, 768, "_TV", 1024, 768, 1, 1},
      {768, 1024, "_TV", 1024, 768, 0.75, 1024.0 / 768},  // portrait stage
      {2560, 1600, "", 1280, 800, 2, 2},
  };
  for (const auto& c : cases) {
    Lumeko::chooseLayout(c.w, c.h);
    Lumeko::computeScale(c.w, c.h);
    std::string at = std::to_string(c.w) + "x" + std::to_string(c.h);
    EXPECT_EQ(ProjectVars::assetVersion, c.suffix) << at;
    EXPECT_EQ(GlobalConsts::STAGE_WIDTH, c.stageW) << at;
    EXPECT_EQ(GlobalConsts::STAGE_HEIGHT, c.stageH) << at;
    EXPECT_DOUBLE_EQ(GlobalConsts::SCALE_X, c.sx) << at;
    EXPECT_DOUBLE_EQ(GlobalConsts::SCALE_Y, c.sy) << at;
  }
  // Leaves the wide stage with both factors at 1 for whatever runs next in this process.
  Lumeko::chooseLayout(1280, 800);
  Lumeko::computeScale(1280, 800);
}

// The version is normally the last word, but a comma anywhere in the text moves it to the word
// before, as the "Android,Linux 13" row shows.
TEST(LumekoFitting, OperatingSystemDescriptions) {
  struct Case {
    const char* os;
    const char* type;
    const char* version;
    bool iPhone;
  } cases[] = {
      {"Linux 6.1.0-18-amd64", "Android", "6.1.0-18-amd64", false},
      {"Windows 10", "Windows", "10", false},
      {"Windows XP 64", "Windows", "64", false},
      {"iPhone OS 9.3.5 iPhone5,1", "iOS", "9.3.5", true},  // a model after the version
      {"iPhone OS 11.2", "iOS", "11.2", false},             // only a leading "iPhone"
      {"iPhone OS 10.3 iPod7,1", "iOS", "10.3", true},
      {"Mac OS 10.15.7", "Mac", "10.15.7", false},  // other platforms keep their first word
      {"Linux", "", "Linux", false},                // no blank
      {"", "", "", false},
      {"Android,Linux 13", "Android", "Android,Linux", false},  // comma: the word before the last
  };
  for (const auto& c : cases) {
    Lumeko::readOsDescription(c.os);
    EXPECT_EQ(ProjectVars::os_type, c.type) << c.os;
    EXPECT_EQ(ProjectVars::os_version, c.version) << c.os;
    EXPECT_EQ(ProjectVars::iPhone_export, c.iPhone) << c.os;
    EXPECT_EQ(ProjectVars::id, c.iPhone ? "3926A" : "3926B") << c.os;
  }
  ProjectVars::iPhone_export = false;
}

}  // namespace
