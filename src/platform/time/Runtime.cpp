/*
 * Drives timed work: a turn runs the tasks that are due, then at most one frame if its time has
 * come. Tasks wait in a map ordered by due time, while frame and tween subscribers sit in lists
 * that run on each frame. An entry shares a liveness flag with its Connection, so cancelling only
 * marks it dead and the containers drop it later. With a manual clock, advance() jumps from one
 * due time to the next and takes a turn at each; runFrames() builds on that, or sleeps between
 * turns on a real clock.
 */
#include "platform/time/Runtime.h"

#include "platform/device/Device.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <thread>
#include <vector>

namespace plat {

namespace {
Runtime* current = nullptr;

// A registration whose liveness is shared with the Connection handed out for it.
struct Entry {
  std::shared_ptr<detail::Slot> slot = std::make_shared<detail::Slot>();
  std::function<void()> fn;
  bool alive() const { return slot->alive; }
};
using EntryPtr = std::shared_ptr<Entry>;

EntryPtr makeEntry(std::function<void()> fn) {
  auto e = std::make_shared<Entry>();
  e->fn = std::move(fn);
  return e;
}

// Frame subscribers run in registration order over a snapshot; dead ones are swept afterwards.
struct SubscriberList {
  std::vector<EntryPtr> list;

  void run() {
    if (list.empty()) return;
    // A callback may subscribe others and so reallocate the list; the copy keeps the iteration
    // valid and leaves newcomers for the next frame.
    auto snapshot = list;
    for (auto& e : snapshot)
      if (e->alive()) e->fn();
    std::erase_if(list, [](const EntryPtr& e) { return !e->alive(); });
  }
};

// Gathers parents before their children, ahead of any dispatch, so handlers can change the tree
// without disturbing the walk.
void collectFrameListeners(const DisplayObjectPtr& o, std::vector<DisplayObjectPtr>& out) {
  if (o->hasListener(events::ENTER_FRAME)) out.push_back(o);
  if (auto* c = dynamic_cast<Container*>(o.get()))
    for (auto& ch : c->children()) collectFrameListeners(ch, out);
}
}  // namespace

struct Runtime::Impl {
  // Tasks ordered by due time, then by the order they were posted.
  std::map<std::pair<double, std::uint64_t>, EntryPtr> tasks;
  // Makes each key unique, so tasks with equal due times neither collide in the map nor lose their
  // order.
  std::uint64_t nextSeq = 0;
  SubscriberList frameSubs, tweenSubs;
  double nextFrameAt = 0;
  double lastFrameAt = -1;  // < 0: no frame has run yet

  // Cancelled tasks are erased once they reach the front, so they don't wake the loop. Infinity
  // for an empty queue lets the frame time win in nextWorkAt().
  double nextTaskAt() {
    while (!tasks.empty() && !tasks.begin()->second->alive()) tasks.erase(tasks.begin());
    return tasks.empty() ? std::numeric_limits<double>::infinity() : tasks.begin()->first.first;
  }

  // Runs the tasks due at `now`, in due order. Tasks they post wait for a later turn.
  void runDueTasks(double now) {
    // Due tasks leave the map before any of them runs; otherwise a task reposting itself with no
    // delay would keep this loop going forever.
    std::vector<EntryPtr> due;
    while (!tasks.empty() && tasks.begin()->first.first <= now) {
      due.push_back(std::move(tasks.begin()->second));
      tasks.erase(tasks.begin());
    }
    for (auto& e : due) {
      if (!e->alive()) continue;  // cancelled by an earlier task of this turn
      e->slot->alive = false;     // done: its connection reports disconnected
      e->fn();
    }
  }
};

Runtime::Runtime(std::unique_ptr<Clock> clock)
    : clock_(std::move(clock)), stage_(std::make_shared<Stage>()), impl_(std::make_unique<Impl>()) {
  if (current) {
    std::fputs("Runtime: a second runtime was created while one exists\n", stderr);
    std::abort();
  }
  current = this;
  Device::resetQuit();
  // The first frame is due at once, so the first turn runs it.
  impl_->nextFrameAt = now();
}

Runtime::~Runtime() {
  // The view goes first, while Runtime::get() still works for the objects' own clean-up.
  stage_->removeChildren();
  stage_.reset();
  impl_.reset();
  current = nullptr;
}

Runtime::Pending Runtime::pending() const {
  Pending p;
  // Cancelled entries may still sit in the containers, so the live ones are counted rather than
  // taking the sizes.
  for (auto& [key, e] : impl_->tasks) p.tasks += e->alive() ? 1 : 0;
  for (auto& e : impl_->frameSubs.list) p.frames += e->alive() ? 1 : 0;
  for (auto& e : impl_->tweenSubs.list) p.tweens += e->alive() ? 1 : 0;
  return p;
}

Runtime& Runtime::get() {
  if (!current) {
    std::fputs("Runtime::get(): no runtime exists\n", stderr);
    std::abort();
  }
  return *current;
}

bool Runtime::exists() {
  return current != nullptr;
}

ManualClock* Runtime::manualClock() {
  return dynamic_cast<ManualClock*>(clock_.get());
}

Connection Runtime::post(std::function<void()> fn) {
  return schedule(0, std::move(fn));
}

Connection Runtime::schedule(double delayMs, std::function<void()> fn) {
  auto e = makeEntry(std::move(fn));
  // Negative delays count as 0. At time 100 a delay of 50 gives the key time 150.
  impl_->tasks.emplace(std::make_pair(now() + std::max(0.0, delayMs), impl_->nextSeq++), e);
  return Connection(e->slot);
}

Connection Runtime::onFrame(std::function<void()> fn) {
  auto e = makeEntry(std::move(fn));
  impl_->frameSubs.list.push_back(e);
  return Connection(e->slot);
}

Connection Runtime::onTweenStep(std::function<void()> fn) {
  auto e = makeEntry(std::move(fn));
  impl_->tweenSubs.list.push_back(e);
  return Connection(e->slot);
}

void Runtime::setFrameRate(double fps) {
  // Written as a negated comparison so that NaN is rejected along with zero and negative rates.
  if (!(fps > 0) || !std::isfinite(fps)) return;
  fps_ = fps;
  // Moves the waiting frame to suit the new rate: after a frame at 1000, 50 fps makes the next one
  // due at 1020.
  if (impl_->lastFrameAt >= 0) impl_->nextFrameAt = impl_->lastFrameAt + 1000.0 / fps_;
}

bool Runtime::quitRequested() const {
  return quit_ || Device::quitRequested();
}

bool Runtime::turn() {
  impl_->runDueTasks(now());
  if (now() < impl_->nextFrameAt) return false;
  runFrame();
  return true;
}

void Runtime::runFrame() {
  double t = now();
  double interval = 1000.0 / fps_;
  // A frame that runs late shifts the next one; a millisecond of wake-up jitter does not.
  double late = t - impl_->nextFrameAt;
  // At 20 fps a frame due at 100 that runs at 100.6 keeps the beat, with the next at 150; one that
  // runs at 130 puts the next at 180, so missed frames are not made up in a burst. This is set
  // before any callback, so setFrameRate() called from one still takes effect.
  impl_->nextFrameAt = (late <= 1.0 ? impl_->nextFrameAt : t) + interval;
  impl_->lastFrameAt = t;
  ++frames_;

  auto stage = stage_;  // kept alive through the frame
  stage->advanceFrame();
  impl_->frameSubs.run();
  std::vector<DisplayObjectPtr> listeners;
  collectFrameListeners(stage, listeners);
  for (auto& o : listeners) {
    // An earlier handler in this loop may have taken the object off the stage.
    if (!o->onStage()) continue;
    Event e(events::ENTER_FRAME);
    o->dispatch(e);
  }
  impl_->tweenSubs.run();
  if (stage->dirty()) renderNow();
  ++framesDone_;
}

void Runtime::renderNow() {
  // This draw covers whatever a waiting renderSoon() was meant to show.
  soon_.disconnect();
  lastRenderAt_ = now();
  ++renders_;
  if (render_) render_(*stage_);
  stage_->clearDirty();
  stage_->takeRedrawRequest();  // any render answers a pending request
}

void Runtime::renderSoon() {
  if (soon_.connected()) return;
  // With a render at 1000, 20 fps and a call at 1010, the wait is 40 ms. Before the first render
  // the wait is 0.
  double wait = std::max(0.0, lastRenderAt_ + 1000.0 / fps_ - now());
  soon_ = schedule(wait, [this] {
    if (stage_->dirty()) renderNow();
  });
}

double Runtime::nextWorkAt() const {
  return std::min(impl_->nextTaskAt(), impl_->nextFrameAt);
}

double Runtime::msUntilNextWork() const {
  return std::max(0.0, nextWorkAt() - now());
}

// From 0 to 60 with a task at 30 and a frame at 50, the clock stops at 30, 50 and 60. Repeating
// work needs a delay above 0, or time would never get past its due point.
void Runtime::advance(double ms) {
  ManualClock* mc = manualClock();
  if (!mc) return;
  double target = now() + std::max(0.0, ms);
  while (!quitRequested()) {
    double next = nextWorkAt();
    if (next > target) break;
    // Work that is overdue runs at the present time; the clock is not set back.
    if (next > now()) mc->set(next);
    turn();
  }
  if (!quitRequested() && now() < target) mc->set(target);
}

// Ends early on a quit request, and a negative n runs nothing. On a real clock, a turn without a
// frame sleeps until the next task or frame is due.
void Runtime::runFrames(int n) {
  std::uint64_t goal = frames_ + std::max(0, n);
  ManualClock* mc = manualClock();
  while (frames_ < goal && !quitRequested()) {
    if (mc) {
      advance(std::max(0.0, impl_->nextFrameAt - now()));
    } else if (!turn()) {
      std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(msUntilNextWork()));
    }
  }
}

}  // namespace plat
