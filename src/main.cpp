// Entry point: parses the command line, picks the backend and runs the loop.
#include <cstdio>

#include "platform/runner/RunOptions.h"
#include "platform/runner/Runner.h"
#include "platform/runner/Services.h"

namespace {
// Adjacent literals join into one string, so each line needs its own \n. The options themselves
// are read by RunOptions::parse, and this text has to be kept in step with it by hand.
const char* kUsage =
    "usage: lumeko [OPTION...]\n"
    "  --size WxH           the window's size (default 1280x800)\n"
    "  --fullscreen         full screen instead of a window\n"
    "  --headless           no window: a manual clock, driven by --script\n"
    "  --script FILE        run the commands of FILE, headless (- : standard input, line by line)\n"
    "  --symbol NAME        show one layout symbol stretched to the screen instead of the app\n"
    "  --os DESC            the operating-system description the app reads (e.g. \"iPhone OS 9.3.5 iPhone5,1\")\n"
    "  --assets DIR         the install folder of data, sounds and pictures\n"
    "  --data DIR           the private folder of the stores and the cache\n"
    "  --settings-url URL   where the project settings are downloaded from\n"
    "  --promo-url URL      where the promotion settings and pictures are downloaded from\n"
    "  --ca-file FILE       trust the certificates of FILE for HTTPS (the sample settings server's)\n"
    "  --trace FILE         also write the trace lines to FILE\n"
    "  --audio-out FILE.wav headless: write what is heard to a WAV file\n"
    "  --seed N             seed the random choices, for repeatable runs\n"
    "  --trace-sounds       print \"sound FILE\" for every sound that starts\n"
    "  --help               print this and exit\n";
}

// The exit code is 2 for a command line that does not parse, 1 when the runner cannot open, 0
// after --help, and otherwise whatever run() returned.
int main(int argc, char** argv) {
  std::string error;
  auto options = plat::RunOptions::parse(argc, argv, error);
  if (!options) {
    std::fprintf(stderr, "lumeko: %s\n", error.c_str());
    return 2;
  }
  // Answered before a Runner exists, so asking for help opens nothing.
  if (options->help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  // Filled in before the next line hands the options to the runner.
  options->app = {"lumeko", "Lumeko", "0.1"};
  plat::Runner runner(*options);
  // On failure neither the services nor the loop start, and finish() is not called.
  if (!runner.open()) return 1;
  // Services set up here, from plat::RunOptions::current(); the runtime exists now.
  plat::Services::start(plat::RunOptions::current(), LUMEKO_SOURCE_ASSETS);
  // The result is held so that finish() runs between the loop's end and the return.
  int rc = runner.run();
  runner.finish();
  return rc;
}
