/*
 * Passes each trace line to one replaceable sink, or to standard output while none is set.
 */
#include "platform/core/Trace.h"

#include <cstdio>

namespace plat {

namespace {
std::function<void(const std::string&)>& sink() {
  static std::function<void(const std::string&)> s;
  return s;
}
}  // namespace

void trace(const std::string& line) {
  if (sink()) {
    sink()(line);
    return;
  }
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

std::function<void(const std::string&)> setTraceSink(std::function<void(const std::string&)> s) {
  // A moved-from function has an unspecified state, so the sink must be assigned right after.
  auto old = std::move(sink());
  sink() = std::move(s);
  return old;
}

}  // namespace plat
