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
//   return runner.run();           // adds the app's root (or the --symbol) and runs to the end
// Without a registered app (and without --symbol) the stage stays empty.
class Runner {
 public:
  explicit Runner(RunOptions options);
  ~Runner();

  bool open();
  // Exit code: 0 at the end of the script, on `quit`, on the app's quit request or when the window
  // closes; 2 for a bad script line (reported on stderr with its line number); 1 when it cannot start.
  int run();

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

  Connection resize_;
  bool createRoot(std::string& error);
  bool createSymbolPreview(std::string& error);
  int runScript();
  int runStdinScript();
  std::string exec(const ScriptCommand& c);  // "" or an error text
};

}  // namespace plat
