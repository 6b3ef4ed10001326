#pragma once
#include <fstream>
#include <memory>
#include <string>

#include "platform/core/EventDispatcher.h"
#include "platform/runner/RunOptions.h"

namespace plat {

class DisplayObject;
class HeadlessBackend;
class Input;
class Runtime;
class SdlBackend;
struct ScriptCommand;

// Runs the app: in a window on the real clock, or headless on the manual clock driven by a script.
//   Runner runner(options);
//   if (!runner.open()) return 1;  // the runtime and the backend exist after this
//   ... services set up here ...
//   int rc = runner.run();         // adds the app's root (or the --symbol) and runs to the end
//   runner.finish();               // ends the app, its sounds and the services in order
//   return rc;
// Without a registered app (and without --symbol) the stage stays empty.
//
// Every way a run ends comes to finish(): the script's end or `quit`, the app's quit request (the
// back key at the top), the window closed by its manager or destroyed from outside, the X server
// gone, SIGTERM or SIGINT (headless: caught here; in a window: SDL turns them into a quit).
class Runner {
 public:
  explicit Runner(RunOptions options);
  ~Runner();

  bool open();
  // Exit code: 0 at the end of the script, on `quit`, on the app's quit request, on SIGTERM or
  // SIGINT, or when the window closes; 2 for a bad script line (reported on stderr with its line
  // number); 1 when it cannot start.
  int run();
  // Ends the run in order, once: the app's root leaves the stage (its scenes end their listeners,
  // timers and sounds), then every sound stops, the audio output closes and the stores close.
  void finish();

  Runtime& runtime() { return *rt_; }
  Input& input() { return *input_; }
  // The headless backend (nullptr in a window, or before open()).
  HeadlessBackend* headless() { return headless_.get(); }

  // The first visible object of that instance name, searching from the top of the view.
  static std::shared_ptr<DisplayObject> findVisible(DisplayObject& root, const std::string& name);

 private:
  RunOptions opts_;
  std::unique_ptr<Runtime> rt_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<HeadlessBackend> headless_;
  std::unique_ptr<SdlBackend> window_;
  std::shared_ptr<DisplayObject> root_;
  std::ofstream traceFile_;
  bool ended_ = false;  // `quit`, or the back key left the app
  bool finished_ = false;

  Connection resize_;
  bool createRoot(std::string& error);
  bool createSymbolPreview(std::string& error);
  int runScript();
  int runStdinScript();
  std::string exec(const ScriptCommand& c);  // "" or an error text
};

}  // namespace plat
