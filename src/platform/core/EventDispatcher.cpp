#include "platform/core/EventDispatcher.h"

#include <algorithm>

namespace plat {

EventDispatcher::~EventDispatcher() {
  *alive_ = false;
  for (auto& s : slots_) s->alive = false;
}

Connection EventDispatcher::on(const std::string& type, Handler h, const void* key) {
  if (key && hasListener(type, key)) return {};
  auto s = std::make_shared<detail::Slot>();
  s->type = type;
  s->handler = std::move(h);
  s->key = key;
  slots_.push_back(s);
  return Connection(s);
}

bool EventDispatcher::hasListener(const std::string& type) const {
  return std::any_of(slots_.begin(), slots_.end(), [&](auto& s) { return s->alive && s->type == type; });
}

bool EventDispatcher::hasListener(const std::string& type, const void* key) const {
  return std::any_of(slots_.begin(), slots_.end(),
                     [&](auto& s) { return s->alive && s->type == type && s->key == key; });
}

std::size_t EventDispatcher::listenerCount() const {
  return static_cast<std::size_t>(std::count_if(slots_.begin(), slots_.end(), [](auto& s) { return s->alive; }));
}

void EventDispatcher::dispatch(Event& e) {
  e.target = this;
  deliver(e);
}

void EventDispatcher::dispatch(const std::string& type, bool bubbles) {
  Event e(type, bubbles);
  dispatch(e);
}

void EventDispatcher::deliver(Event& e) {
  e.currentTarget = this;
  // Snapshot: listeners added now wait for the next dispatch; removed ones are skipped.
  std::vector<std::shared_ptr<detail::Slot>> snapshot;
  for (auto& s : slots_)
    if (s->alive && s->type == e.type) snapshot.push_back(s);
  // Stopping propagation ends the bubbling, not the remaining listeners of this object.
  auto alive = alive_;
  ++depth_;
  for (auto& s : snapshot) {
    if (!s->alive) continue;
    Handler h = s->handler;  // the handler may drop its own connection while it runs
    h(e);
    if (!*alive) return;  // this dispatcher was destroyed by the handler
  }
  --depth_;
  if (depth_ == 0) sweep();
}

void EventDispatcher::sweep() {
  slots_.erase(std::remove_if(slots_.begin(), slots_.end(), [](auto& s) { return !s->alive; }), slots_.end());
}

}  // namespace plat
