// The game in a real X window (Xvfb): what happens when the X server goes away under it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "LumekoRun.h"

namespace {

using namespace std::chrono_literals;

bool onPath(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Waits up to `limit` for the child to end; its wait status, or nothing while it still runs.
std::optional<int> waitFor(pid_t pid, std::chrono::milliseconds limit) {
  auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid) return status;
    if (std::chrono::steady_clock::now() > end) return std::nullopt;
    std::this_thread::sleep_for(50ms);
  }
}

// An Xvfb of its own: -displayfd makes the server choose a free display and report its number.
struct Xvfb {
  pid_t pid = -1;
  std::string display;

  bool start() {
    int fds[2];
    if (::pipe(fds) != 0) return false;
    pid = ::fork();
    if (pid == 0) {
      ::close(fds[0]);
      std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x800x24", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    ::close(fds[1]);
    std::string number;
    char c;
    while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    if (number.empty()) return false;
    display = ":" + number;
    return true;
  }
  void stop() {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    if (!waitFor(pid, 5s)) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
    pid = -1;
  }
  ~Xvfb() { stop(); }
};

}  // namespace

TEST(WindowE2E, TheXServerGoingAwayEndsTheRunWithoutACrash) {
  if (!onPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  Xvfb x;
  ASSERT_TRUE(x.start()) << "Xvfb did not start";
  auto dir = e2e::freshDir("window_xloss");
  auto out = dir / "out.txt", err = dir / "err.txt";
  pid_t game = ::fork();
  if (game == 0) {
    ::setenv("DISPLAY", x.display.c_str(), 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string cmd = std::string("exec '") + LUMEKO_BINARY + "' --size 1280x800 " + e2e::appArgs() + "--data '" +
                      (dir / "data").string() + "' >'" + out.string() + "' 2>'" + err.string() + "'";
    execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // The app is running once its start step has traced.
  auto until = std::chrono::steady_clock::now() + 30s;
  while (e2e::slurp(out).find("start app\n") == std::string::npos && std::chrono::steady_clock::now() < until &&
         !waitFor(game, 0ms))
    std::this_thread::sleep_for(50ms);
  ASSERT_NE(e2e::slurp(out).find("start app\n"), std::string::npos) << e2e::slurp(err);
  std::this_thread::sleep_for(300ms);  // the logo intro plays, with its sound

  x.stop();
  auto status = waitFor(game, 15s);
  if (!status) {
    ::kill(game, SIGKILL);
    ::waitpid(game, nullptr, 0);
    FAIL() << "the app kept running without its X server";
  }
  std::string errText = e2e::slurp(err);
  ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status) << "\n" << errText;
  EXPECT_EQ(WEXITSTATUS(*status), 1) << errText;
  EXPECT_NE(e2e::slurp(out).find("display lost: the X server went away\n"), std::string::npos);
  EXPECT_EQ(errText.find("Sanitizer"), std::string::npos) << errText;
}
