#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Trace.h"

// Trace lines go to `lines` (or to the vector or function given) while the capture lives; the sink
// it replaced is put back when it ends, also when a failed assertion leaves the test early, so no
// later trace line writes through a vector that is gone. end() puts it back sooner.
class TraceCapture {
 public:
  TraceCapture() : TraceCapture(lines) {}
  explicit TraceCapture(std::vector<std::string>& into)
      : TraceCapture([&into](const std::string& l) { into.push_back(l); }) {}
  explicit TraceCapture(std::function<void(const std::string&)> each)
      : old_(plat::setTraceSink(std::move(each))) {}
  ~TraceCapture() { end(); }
  TraceCapture(const TraceCapture&) = delete;
  TraceCapture& operator=(const TraceCapture&) = delete;

  void end() {
    if (!ended_) plat::setTraceSink(std::move(old_));
    ended_ = true;
  }
  // The lines captured in `lines`, one a line.
  std::string all() const {
    std::string s;
    for (auto& l : lines) s += l + "\n";
    return s;
  }

  std::vector<std::string> lines;

 private:
  std::function<void(const std::string&)> old_;
  bool ended_ = false;
};
