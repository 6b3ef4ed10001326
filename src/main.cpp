// Entry point: parses the command line, picks the backend and runs the loop.
#include <cstdio>

#include "platform/runner/RunOptions.h"
#include "platform/runner/Runner.h"
#include "platform/runner/Services.h"

namespace {
const char* kUsage =
    "usage: lumeko [--size WxH] [--fullscreen] [--os DESC] [--assets DIR] [--data DIR]\n"
    "              [--settings-url URL] [--promo-url URL] [--ca-file FILE] [--trace FILE]\n"
    "              [--audio-out FILE.wav] [--seed N] [--symbol NAME] [--trace-sounds]\n"
    "              [--headless [--script FILE|-]]\n";
}

int main(int argc, char** argv) {
  std::string error;
  auto options = plat::RunOptions::parse(argc, argv, error);
  if (!options) {
    std::fprintf(stderr, "lumeko: %s\n%s", error.c_str(), kUsage);
    return 2;
  }
  options->app = {"lumeko", "Lumeko", "0.1"};
  plat::Runner runner(*options);
  if (!runner.open()) return 1;
  // Services set up here, from plat::RunOptions::current(); the runtime exists now.
  plat::Services::start(plat::RunOptions::current(), LUMEKO_SOURCE_ASSETS);
  int rc = runner.run();
  plat::Services::stop();
  return rc;
}
