// Start-up time: from process start to the first presented frame that shows the splash picture,
// with the SDL backend (SDL_VIDEODRIVER=dummy) on the real clock. Each iteration starts a fresh
// process that runs the real runner and app (src/main.cpp is compiled in below) and reports on a
// pipe when the backend has presented that frame. Goal: median of 10 runs at most 250 ms.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/runner/App.h"
#include "platform/display/Container.h"
#include "platform/time/Runtime.h"
#include "platform/display/Stage.h"
#include "utils/ZipManager.h"

#define LUMEKO_SOURCE_ASSETS LUMEKO_ASSETS_DIR
#define main lumeko_main
#include "../src/main.cpp"
#undef main

extern char** environ;

namespace {

constexpr const char* kChildFlag = "--startup-child";

bool splashShown(const plat::DisplayObject& o) {
  if (auto* z = dynamic_cast<const ZipManager*>(&o)) {
    auto holder = std::dynamic_pointer_cast<plat::Container>(z->getChildAt(0));
    return holder && holder->numChildren() > 0;
  }
  if (auto* c = dynamic_cast<const plat::Container*>(&o))
    for (auto& ch : c->children())
      if (splashShown(*ch)) return true;
  return false;
}

// Child: the real runner and app; writes one byte to fd 3 as soon as the backend has presented a
// frame with the splash, then quits.
int child(int argc, char** argv) {
  plat::setPresentObserver([] {
    static bool told = false;
    if (told || !splashShown(plat::rt().stage())) return;
    told = true;
    char b = 1;
    if (::write(3, &b, 1) != 1) std::_Exit(3);
    plat::rt().requestQuit();
  });
  return lumeko_main(argc, argv);
}

// Milliseconds from spawning the child to its report.
double oneRun(const std::string& self) {
  int fds[2];
  if (::pipe(fds) != 0) return -1;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, fds[1], 3);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  std::string assets = LUMEKO_ASSETS_DIR;
  std::vector<std::string> args = {self, kChildFlag, "--assets", assets, "--size", "1280x800"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  ::setenv("SDL_VIDEODRIVER", "dummy", 0);  // bench/window.sh sets x11
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto t0 = std::chrono::steady_clock::now();
  pid_t pid = 0;
  int rc = posix_spawn(&pid, self.c_str(), &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  ::close(fds[1]);
  double ms = -1;
  if (rc == 0) {
    pollfd p{fds[0], POLLIN, 0};
    char b = 0;
    if (::poll(&p, 1, 10000) == 1 && ::read(fds[0], &b, 1) == 1)
      ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
  }
  ::close(fds[0]);
  return ms;
}

std::string selfPath() {
  char buf[4096];
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  return n > 0 ? std::string(buf, n) : std::string();
}

void BM_StartupToSplashFrame(benchmark::State& state) {
  std::string self = selfPath();
  std::vector<double> runs;
  for (auto _ : state) {
    double ms = oneRun(self);
    if (ms < 0) {
      state.SkipWithError("the app did not show its splash");
      return;
    }
    runs.push_back(ms);
    state.SetIterationTime(ms / 1000);
  }
  std::sort(runs.begin(), runs.end());
  state.counters["median_ms"] = (runs[(runs.size() - 1) / 2] + runs[runs.size() / 2]) / 2;
  state.counters["max_ms"] = runs.back();
}
BENCHMARK(BM_StartupToSplashFrame)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], kChildFlag) == 0) {
    argv[1] = argv[0];
    return child(argc - 1, argv + 1);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
