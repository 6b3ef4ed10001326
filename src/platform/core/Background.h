#pragma once
#include <functional>

namespace plat {

// Work on worker threads whose results come back to the main loop.
//
// run() queues work() for a small pool of worker threads (at most four, started while jobs wait and
// kept for later jobs); the function that work() returns then runs on the main
// loop, as a task of a later turn. With the real clock the loop looks for finished jobs every few ms
// and runs them in the order they finished. With a manual clock the next turn waits for every
// outstanding job and runs the results in the order the jobs were started, so results come at
// repeatable clock times. Result functions check by themselves whether their owner still wants them.
class Background {
 public:
  using Result = std::function<void()>;
  static void run(std::function<Result()> work);
  // Jobs started whose results have not run yet.
  static int outstanding();
  // Worker threads started so far (they are kept).
  static int workers();
};

}  // namespace plat
