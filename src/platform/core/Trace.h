#pragma once
#include <functional>
#include <string>

namespace plat {

// The app's trace lines. The runner prints them (and writes them to --trace FILE); tests can capture them.
void trace(const std::string& line);
// Replaces where trace lines go (nullptr: standard output). Returns the previous sink.
std::function<void(const std::string&)> setTraceSink(std::function<void(const std::string&)> sink);

}  // namespace plat
