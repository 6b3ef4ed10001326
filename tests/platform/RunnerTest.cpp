/*
 * Runs a whole Runner in-process: a script file supplies the input, listeners on the stage record
 * what arrives, and the log is compared with the expected events.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/store/Files.h"
#include "platform/runner/Runner.h"
#include "platform/time/Runtime.h"

using namespace plat;

// The runner in-process on a fixture symbol: script input reaches the view as real presses.
TEST(Runner, ScriptInputReachesTheViewAndAnUnhandledBackKeyEndsTheRun) {
  // The process id keeps test processes running at the same time out of each other's folder.
  auto dir = std::filesystem::temp_directory_path() / ("lumeko_runner_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto script = (dir / "s.txt").string();
  std::ofstream(script) << "tapname butt_ok\n"
                           "press 10 10\nmove 300 300\nrelease 300 300\n"
                           "wait 100\n"
                           "key back\n"
                           "wait 100\n";
  Files::setInstallDir(std::string(LUMEKO_FIXTURES_DIR) + "/runner/");
  RunOptions o;
  o.headless = true;
  o.script = script;
  o.symbol = "RunnerFixture";
  o.width = 640, o.height = 400;
  Runner runner(o);
  ASSERT_TRUE(runner.open());
  std::vector<std::string> log;
  Connections cs;
  Stage& stage = runner.runtime().stage();
  // Listening on the stage catches events aimed at objects below it; e.target tells which one was
  // meant.
  for (auto type : {events::MOUSE_DOWN, events::CLICK, events::RELEASE_OUTSIDE, events::KEY_DOWN})
    cs += stage.on(type, [&log, type](Event& e) {
      log.push_back(std::string(type) + ":" + static_cast<DisplayObject*>(e.target)->name());
    });
  EXPECT_EQ(runner.run(), 0);
  // The second press starts on bg and ends away from it, so it gives releaseOutside and no click.
  // The key event's target has an empty name.
  EXPECT_EQ(log, (std::vector<std::string>{"mouseDown:butt_ok", "click:butt_ok", "mouseDown:bg",
                                           "releaseOutside:bg", "keyDown:"}));
  EXPECT_EQ(runner.runtime().now(), 100);  // the last wait never ran
  std::filesystem::remove_all(dir);
}
