/*
 * Turns the command line into a RunOptions value, starting from the defaults and reading the
 * arguments from left to right. Plain flags set a field at once; the other options take the next
 * argument through a local helper that also advances the loop. The first bad argument ends parsing
 * with a message in error and no options. The result is only returned: parse() does not change
 * current().
 */
#include "platform/runner/RunOptions.h"

#include <charconv>

namespace plat {

namespace {
// Accepts only decimal digits filling the whole string: "12x", "-1", "" and numbers past 64 bits
// are refused.
bool parseInt(const std::string& s, std::uint64_t& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size() && !s.empty();
}

bool parseSize(const std::string& s, int& w, int& h) {
  auto x = s.find('x');
  std::uint64_t a = 0, b = 0;
  if (x == std::string::npos || !parseInt(s.substr(0, x), a) || !parseInt(s.substr(x + 1), b)) return false;
  // Checked on the 64-bit values, before narrowing to int; on failure w and h keep their values.
  // "1280x800" gives 1280 and 800, while "1280x800x2" has already failed at "800x2".
  if (a < 1 || b < 1 || a > 16384 || b > 16384) return false;
  w = static_cast<int>(a), h = static_cast<int>(b);
  return true;
}
}  // namespace

RunOptions& RunOptions::current() {
  static RunOptions o;
  return o;
}

std::optional<RunOptions> RunOptions::parse(int argc, char** argv, std::string& error) {
  RunOptions o;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        error = "option " + arg + " needs a value";
        return false;
      }
      // Taken as it is, even with leading dashes: "--size --headless" reports "--headless" as a
      // bad size.
      out = argv[++i];
      return true;
    };
    std::string v;
    if (arg == "--help" || arg == "-h") {
      // Parsing goes on, so a bad option after --help still fails.
      o.help = true;
    } else if (arg == "--fullscreen") {
      o.fullscreen = true;
    } else if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--trace-sounds") {
      o.traceSounds = true;
    } else if (arg == "--size") {
      if (!value(v)) return std::nullopt;
      if (!parseSize(v, o.width, o.height)) {
        error = "bad --size '" + v + "' (want WxH, e.g. 1280x800)";
        return std::nullopt;
      }
    } else if (arg == "--seed") {
      if (!value(v)) return std::nullopt;
      std::uint64_t n = 0;
      if (!parseInt(v, n)) {
        error = "bad --seed '" + v + "' (want a whole number)";
        return std::nullopt;
      }
      o.seed = n;
    } else if (arg == "--os") {
      if (!value(v)) return std::nullopt;
      o.os = v;
    } else {
      std::string* field = arg == "--assets"         ? &o.assetsDir
                           : arg == "--data"         ? &o.dataDir
                           : arg == "--settings-url" ? &o.settingsUrl
                           : arg == "--promo-url"    ? &o.promoUrl
                           : arg == "--ca-file"      ? &o.caFile
                           : arg == "--trace"        ? &o.traceFile
                           : arg == "--audio-out"    ? &o.audioOut
                           : arg == "--script"       ? &o.script
                           : arg == "--symbol"       ? &o.symbol
                                                     : nullptr;
      // Tested before value(), so an unknown option at the end is reported as unknown, not as
      // lacking a value.
      if (!field) {
        error = "unknown option '" + arg + "' (--help lists the options)";
        return std::nullopt;
      }
      if (!value(*field)) return std::nullopt;
    }
  }
  if (!o.script.empty()) o.headless = true;  // a script always drives the manual clock
  return o;
}

}  // namespace plat
