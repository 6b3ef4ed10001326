#include "platform/core/Background.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/time/Runtime.h"

namespace plat {

namespace {

constexpr double kPollMs = 4;

constexpr int kMaxWorkers = 4;

// Shared with the worker threads, which may outlive everything else at process exit.
struct Shared {
  std::mutex m;
  std::condition_variable cv;  // a job finished
  std::vector<std::pair<std::uint64_t, Background::Result>> done;
  // The pool: up to kMaxWorkers threads, started as jobs wait, each taking queued jobs in turn.
  std::condition_variable work;  // a job was queued
  std::deque<std::pair<std::uint64_t, std::function<Background::Result()>>> queue;
  int workers = 0, idle = 0;
};

void workerLoop(std::shared_ptr<Shared> shared) {
  std::unique_lock lock(shared->m);
  for (;;) {
    ++shared->idle;
    shared->work.wait(lock, [&] { return !shared->queue.empty(); });
    --shared->idle;
    auto [id, job] = std::move(shared->queue.front());
    shared->queue.pop_front();
    lock.unlock();
    Background::Result r;
    try {
      r = job();
    } catch (...) {
      r = nullptr;
    }
    job = nullptr;  // what the job holds goes here, off the main thread
    lock.lock();
    shared->done.emplace_back(id, std::move(r));
    shared->cv.notify_all();
  }
}

struct MainSide {
  std::shared_ptr<Shared> shared = std::make_shared<Shared>();
  std::uint64_t nextId = 0;
  int outstanding = 0;
  Connection drainTask;
};

MainSide& side() {
  static MainSide* m = new MainSide;  // never destroyed: workers may still report during exit
  return *m;
}

void arm();

void drain() {
  MainSide& ms = side();
  bool manual = rt().manualClock() != nullptr;
  std::vector<std::pair<std::uint64_t, Background::Result>> ready;
  {
    std::unique_lock lock(ms.shared->m);
    if (manual)
      ms.shared->cv.wait(lock, [&] { return static_cast<int>(ms.shared->done.size()) >= ms.outstanding; });
    ready.swap(ms.shared->done);
  }
  if (manual) std::sort(ready.begin(), ready.end(), [](auto& a, auto& b) { return a.first < b.first; });
  ms.outstanding -= static_cast<int>(ready.size());
  for (auto& [id, fn] : ready)
    if (fn) fn();
  arm();
}

void arm() {
  MainSide& ms = side();
  if (ms.outstanding <= 0 || ms.drainTask.connected()) return;
  ms.drainTask = rt().manualClock() ? rt().post(drain) : rt().schedule(kPollMs, drain);
}

}  // namespace

void Background::run(std::function<Result()> work) {
  MainSide& ms = side();
  std::uint64_t id = ms.nextId++;
  ++ms.outstanding;
  {
    std::lock_guard lock(ms.shared->m);
    ms.shared->queue.emplace_back(id, std::move(work));
    if (ms.shared->idle < static_cast<int>(ms.shared->queue.size()) && ms.shared->workers < kMaxWorkers) {
      ++ms.shared->workers;
      std::thread(workerLoop, ms.shared).detach();
    }
  }
  ms.shared->work.notify_one();
  arm();
}

int Background::outstanding() {
  return side().outstanding;
}

int Background::workers() {
  std::lock_guard lock(side().shared->m);
  return side().shared->workers;
}

}  // namespace plat
