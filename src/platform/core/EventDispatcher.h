#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Event.h"

namespace plat {

using Handler = std::function<void(Event&)>;

namespace detail {
struct Slot {
  std::string type;
  Handler handler;
  const void* key = nullptr;
  bool alive = true;
};
}  // namespace detail

// A registration that ends when this handle is destroyed, reset or disconnected.
// Owners keep their connections as members, so nothing they registered outlives them.
class Connection {
 public:
  Connection() = default;
  explicit Connection(std::weak_ptr<detail::Slot> s) : slot_(std::move(s)) {}
  Connection(Connection&& o) noexcept : slot_(std::move(o.slot_)) { o.slot_.reset(); }
  Connection& operator=(Connection&& o) noexcept {
    if (this != &o) {
      disconnect();
      slot_ = std::move(o.slot_);
      o.slot_.reset();
    }
    return *this;
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() { disconnect(); }

  void disconnect() {
    if (auto s = slot_.lock()) s->alive = false;
    slot_.reset();
  }
  bool connected() const {
    auto s = slot_.lock();
    return s && s->alive;
  }

 private:
  std::weak_ptr<detail::Slot> slot_;
};

// A bag of connections that all end together (when cleared or destroyed).
class Connections {
 public:
  void add(Connection c) { list_.push_back(std::move(c)); }
  Connections& operator+=(Connection c) {
    add(std::move(c));
    return *this;
  }
  void clear() { list_.clear(); }
  bool empty() const { return list_.empty(); }

 private:
  std::vector<Connection> list_;
};

// Any object can dispatch events. Listeners run in registration order; listeners added
// during a dispatch do not run in it, removed ones do not run once removed.
class EventDispatcher {
 public:
  EventDispatcher() = default;
  EventDispatcher(const EventDispatcher&) = delete;
  EventDispatcher& operator=(const EventDispatcher&) = delete;
  virtual ~EventDispatcher();

  // Registers a handler. With a non-null key, a second registration of the same type and key
  // has no effect while the first lives (the returned connection is then empty).
  [[nodiscard]] Connection on(const std::string& type, Handler h, const void* key = nullptr);
  bool hasListener(const std::string& type) const;
  bool hasListener(const std::string& type, const void* key) const;
  // Live listeners of every type.
  std::size_t listenerCount() const;

  // Delivers the event at this object; display objects in the view also bubble it (see DisplayObject).
  virtual void dispatch(Event& e);
  // Convenience: dispatches a plain event of this type.
  void dispatch(const std::string& type, bool bubbles = false);

 protected:
  // Runs this object's own listeners for e (e.currentTarget is set to this).
  void deliver(Event& e);

 private:
  std::vector<std::shared_ptr<detail::Slot>> slots_;
  int depth_ = 0;  // nested dispatches in progress (dead slots are swept when 0)
  // Cleared on destruction, so a dispatch whose handler destroyed this object stops touching it.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  void sweep();
};

}  // namespace plat
