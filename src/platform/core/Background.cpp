#include "platform/core/Background.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/time/Runtime.h"

namespace plat {

namespace {

constexpr double kPollMs = 4;

// Shared with the worker threads, which may outlive everything else at process exit.
struct Shared {
  std::mutex m;
  std::condition_variable cv;
  std::vector<std::pair<std::uint64_t, Background::Result>> done;
};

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
  std::thread([shared = ms.shared, id, work = std::move(work)] {
    Result r;
    try {
      r = work();
    } catch (...) {
      r = nullptr;
    }
    {
      std::lock_guard lock(shared->m);
      shared->done.emplace_back(id, std::move(r));
    }
    shared->cv.notify_all();
  }).detach();
  arm();
}

int Background::outstanding() {
  return side().outstanding;
}

}  // namespace plat
