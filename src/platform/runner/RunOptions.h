#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace plat {

// The command line as the runner parsed it. Services read what concerns them from current().
struct RunOptions {
  int width = 1280, height = 800;     // --size WxH
  bool fullscreen = false;            // --fullscreen
  std::optional<std::string> os;      // --os "DESCRIPTION"
  std::string assetsDir;              // --assets DIR ("" : the default install folder)
  std::string dataDir;                // --data DIR ("" : the platform's private folder)
  std::string settingsUrl;            // --settings-url URL
  std::string promoUrl;               // --promo-url URL
  std::string caFile;                 // --ca-file FILE
  std::string traceFile;              // --trace FILE
  std::string audioOut;               // --audio-out FILE.wav (headless)
  std::optional<std::uint64_t> seed;  // --seed N
  bool headless = false;              // --headless
  std::string script;                 // --script FILE ("-": standard input, line by line)
  bool traceSounds = false;           // --trace-sounds: "sound <file>" for every sound that starts
  std::string symbol;                 // --symbol NAME: show one layout symbol
  bool help = false;                  // --help, -h: print the usage and run nothing

  // Who runs: the app's main() says it. `name` names the private folder, leads the web requests'
  // user agent (name/version), the runner's error lines and the window's path variable
  // (NAME_WINDOW_PATH); `title` is the window's.
  struct App {
    std::string name = "app", title = "App", version = "0";
  } app;

  // The options of this run (defaults until the runner sets them).
  static RunOptions& current();
  // Parses argv; on an error returns nothing and sets `error`.
  static std::optional<RunOptions> parse(int argc, char** argv, std::string& error);
};

}  // namespace plat
