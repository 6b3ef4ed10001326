#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/EventDispatcher.h"

// What a scene starts while it is shown, ended together when it leaves the stage: listeners and
// frame or task subscriptions (connections), tweens, timers and loads. Each of these ends when its
// handle is dropped, so the bag ends them by dropping or emptying their handles.
//
//   life() += button->on(plat::events::CLICK, ...);          // ends with the visit
//   plat::Connection& _frame = life().slot<plat::Connection>();  // a member handle the scene
//                                                             // reassigns; emptied at the end
class Lifetime {
 public:
  Lifetime() = default;
  Lifetime(const Lifetime&) = delete;
  Lifetime& operator=(const Lifetime&) = delete;
  ~Lifetime() { end(); }

  Lifetime& operator+=(plat::Connection c) {
    listeners_ += std::move(c);
    return *this;
  }

  // A handle that lives as long as the scene and is set back to T{} at the end of every visit
  // (a connection disconnected, a tween stopped, a std::unique_ptr to a timer or load destroyed).
  template <class T>
  T& slot() {
    auto p = std::make_shared<T>();
    T* raw = p.get();
    slots_.push_back({std::move(p), [raw] { *raw = T{}; }});
    return *raw;
  }

  // Ends everything: the listeners are disconnected, the slots emptied (latest first).
  void end() {
    listeners_.clear();
    for (std::size_t i = slots_.size(); i-- > 0;) {
      auto reset = slots_[i].reset;
      reset();
    }
  }

 private:
  struct Slot {
    std::shared_ptr<void> handle;
    std::function<void()> reset;
  };
  plat::Connections listeners_;
  std::vector<Slot> slots_;
};
