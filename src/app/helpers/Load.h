#pragma once
#include <functional>
#include <memory>
#include <utility>

#include "platform/core/Event.h"
#include "platform/core/EventDispatcher.h"

// One load at a time (a plat::URLLoader or plat::ImageLoader) with its two listeners, "complete"
// and "ioError". A new start keeps the loader before it until the next start or end, as the start
// may come from inside that loader's report.
//
//   _load.start([this] { loaded(); }, [this] { failed(); }).load(url);
//   ... _load->data() ... _load.end();
template <class Loader>
class Load {
 public:
  Loader& start(std::function<void()> done, std::function<void()> failed) {
    listeners_.clear();
    finished_ = std::move(loader_);
    loader_ = std::make_unique<Loader>();
    listeners_ += loader_->on(plat::events::COMPLETE, [done = std::move(done)](plat::Event&) { done(); });
    listeners_ += loader_->on(plat::events::IO_ERROR, [failed = std::move(failed)](plat::Event&) { failed(); });
    return *loader_;
  }
  // Drops the listeners and the loader (a load still running is cancelled).
  void end() {
    listeners_.clear();
    loader_.reset();
  }

  explicit operator bool() const { return loader_ != nullptr; }
  Loader* operator->() const { return loader_.get(); }

 private:
  std::unique_ptr<Loader> loader_, finished_;
  plat::Connections listeners_;
};
