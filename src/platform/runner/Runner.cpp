/*
 * Takes one run of the app from setup to teardown. open() builds the runtime, the input and then
 * either a window or a headless backend; run() puts a root on the stage and hands control to the
 * window's loop or to script commands, which come from a file or line by line from standard input
 * and all go through exec(). A command ends the run by setting a flag that both script loops test
 * before the next one, and a stop signal does the same through a process-wide flag. run() needs a
 * successful open() first, because it uses the runtime without checking it.
 */
#include "platform/runner/Runner.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <utility>

#include "platform/runner/App.h"
#include "platform/device/Device.h"
#include "platform/store/Files.h"
#include "platform/runner/HeadlessBackend.h"
#include "platform/input/Input.h"
#include "platform/display/Layouts.h"
#include "platform/time/Runtime.h"
#include "platform/runner/Script.h"
#include "platform/runner/SdlBackend.h"
#include "platform/runner/Services.h"
#include "platform/media/Sound.h"
#include "platform/core/Memory.h"
#include "platform/core/Trace.h"
#include "platform/display/TreeDump.h"

namespace plat {

namespace {
// findTopFirst() looks only at the search root and below, so this walk up to the top catches a
// hidden ancestor above that root.
bool shown(const DisplayObject& o) {
  for (const DisplayObject* p = &o; p; p = p->parent())
    if (!p->visible()) return false;
  return true;
}

// SIGTERM and SIGINT of a headless run: noted, and told through a pipe that a wait on standard
// input also watches, so the run ends between two commands. (In a window SDL turns them into a quit.)
volatile std::sig_atomic_t stopSignal = 0;
int signalPipe[2] = {-1, -1};
bool caught = false;
struct sigaction oldTerm, oldInt;

// Does only what is allowed inside a signal handler: sets the flag and writes one byte. errno is
// put back because the interrupted code may be about to read it.
extern "C" void onStopSignal(int) {
  stopSignal = 1;
  const int saved = errno;
  if (signalPipe[1] >= 0) {
    char c = 0;
    [[maybe_unused]] auto n = ::write(signalPipe[1], &c, 1);
  }
  errno = saved;
}

// A signal that the starting process ignores (SIGINT of a background job) stays ignored.
void catchStopSignals() {
  stopSignal = 0;
  // The pipe is made once and kept. Non-blocking, so a full pipe cannot hang the handler; if it
  // cannot be made, both ends stay -1 and readLine() watches standard input alone.
  if (signalPipe[0] < 0 && ::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) signalPipe[0] = signalPipe[1] = -1;
  // The flags stay zero, so without SA_RESTART a blocked read returns with EINTR and readLine()
  // gets to see the stop flag.
  struct sigaction sa {};
  sa.sa_handler = onStopSignal;
  sigemptyset(&sa.sa_mask);
  for (auto [sig, old] : {std::pair{SIGTERM, &oldTerm}, std::pair{SIGINT, &oldInt}}) {
    ::sigaction(sig, nullptr, old);
    if (old->sa_handler != SIG_IGN) ::sigaction(sig, &sa, nullptr);
  }
  caught = true;
}

void releaseStopSignals() {
  // Without a catch before it, the saved actions are still zeroed, and restoring them would reset
  // both signals to their defaults.
  if (!caught) return;
  ::sigaction(SIGTERM, &oldTerm, nullptr);
  ::sigaction(SIGINT, &oldInt, nullptr);
  caught = false;
}

// The next line of standard input (without its newline); false at the end of the input or once a
// stop signal came. `pending` keeps what was read past the line.
bool readLine(std::string& pending, std::string& line) {
  for (;;) {
    if (stopSignal) return false;
    // One read can bring several lines, so the buffer is emptied before waiting again: "wait
    // 5\ntap 1 2\nqu" yields two lines at once and leaves "qu" for the next read.
    if (auto nl = pending.find('\n'); nl != std::string::npos) {
      line = pending.substr(0, nl);
      pending.erase(0, nl + 1);
      return true;
    }
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {signalPipe[0], POLLIN, 0}};
    if (::poll(fds, signalPipe[0] >= 0 ? 2 : 1, -1) < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // The wake-up may have come from the pipe with nothing on standard input, where the read below
    // would block.
    if (stopSignal) return false;
    char chunk[4096];
    ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) {  // the end: a last line without its newline still counts
      if (pending.empty()) return false;
      line.swap(pending);
      // After the swap `pending` holds the caller's previous line, which would otherwise be
      // delivered again on the next call.
      pending.clear();
      return true;
    }
    pending.append(chunk, static_cast<std::size_t>(n));
  }
}

// Top-most first: later children before earlier ones, children before their parent.
std::shared_ptr<DisplayObject> findTopFirst(const std::shared_ptr<DisplayObject>& o,
                                            const std::string& name) {
  // A hidden object closes off its whole subtree, even children that are visible themselves.
  if (!o->visible()) return nullptr;
  if (auto* c = dynamic_cast<Container*>(o.get()))
    for (int i = c->numChildren() - 1; i >= 0; --i)
      if (auto hit = findTopFirst(c->getChildAt(i), name)) return hit;
  return o->name() == name ? o : nullptr;
}
}  // namespace

Runner::Runner(RunOptions options) : opts_(std::move(options)) {}

// The backends and the input work on the runtime, so they go before it; SdlBackend's destructor
// still calls into it. The play observer and the trace sink capture `this` and must not outlive
// the runner; the sink goes last so that lines traced during the teardown still have somewhere to
// go.
Runner::~Runner() {
  releaseStopSignals();
  resize_.disconnect();
  if (opts_.traceSounds) Sound::setPlayObserver(nullptr);
  root_.reset();
  window_.reset();
  headless_.reset();
  input_.reset();
  rt_.reset();
  setTraceSink(nullptr);
}

std::shared_ptr<DisplayObject> Runner::findVisible(DisplayObject& root, const std::string& name) {
  auto hit = findTopFirst(root.self(), name);
  return hit && shown(*hit) ? hit : nullptr;
}

bool Runner::open() {
  Memory::keepLargeBlocksMapped();
  // Set before the runtime and the backend are built, so whatever reads current() from there on
  // sees this run's options.
  RunOptions::current() = opts_;
  if (opts_.os) Device::setOsOverride(*opts_.os);
  Device::setHeadless(opts_.headless);
  if (!opts_.traceFile.empty()) {
    traceFile_.open(opts_.traceFile, std::ios::binary | std::ios::trunc);
    if (!traceFile_) {
      std::fprintf(stderr, "%s: cannot write the trace file %s\n", opts_.app.name.c_str(),
                   opts_.traceFile.c_str());
      return false;
    }
  }
  // Each line is flushed at once: when the X server goes away the process leaves through _Exit,
  // which would drop anything still buffered in traceFile_.
  setTraceSink([this](const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    if (traceFile_.is_open()) traceFile_ << line << '\n' << std::flush;
  });

  if (opts_.traceSounds) {
    Sound::setPlayObserver([this](const std::string& path) {
      const std::string& base = Files::installDir();
      // True when the path starts with the install folder, which is then cut off: with "/opt/app/"
      // as the folder, "/opt/app/snd/a.wav" is printed as "sound snd/a.wav". Other paths are
      // printed whole.
      const bool inside = !base.empty() && path.rfind(base, 0) == 0;
      const std::string line = "sound " + (inside ? path.substr(base.size()) : path);
      std::fwrite(line.data(), 1, line.size(), stdout);
      std::fputc('\n', stdout);
      std::fflush(stdout);
      if (traceFile_.is_open()) traceFile_ << line << '\n' << std::flush;
    });
  }
  if (opts_.headless) {
    rt_ = std::make_unique<Runtime>(std::make_unique<ManualClock>());
  } else {
    rt_ = std::make_unique<Runtime>(std::make_unique<RealClock>());
  }
  input_ = std::make_unique<Input>(rt_->stage());
  if (opts_.headless) {
    // No window supplies a size here, so the options do.
    rt_->stage().setSize(opts_.width, opts_.height);
    headless_ = std::make_unique<HeadlessBackend>(*rt_);
    catchStopSignals();
    return true;
  }
  // The callback is for the loss of the X server, when the window's loop never returns and the
  // caller cannot reach finish() itself.
  window_ = std::make_unique<SdlBackend>(*rt_, *input_, [this] { finish(); });
  std::string error;
  if (!window_->open(opts_, error)) {
    std::fprintf(stderr, "%s: %s\n", opts_.app.name.c_str(), error.c_str());
    return false;
  }
  return true;
}

// One layout symbol, stretched to the stage the way the app fits its logical stage: 1024x768 when the
// screen is narrower than 3:2, else 1280x800, each axis scaled on its own.
bool Runner::createSymbolPreview(std::string& error) {
  auto dir = (std::filesystem::path(Files::installDir()) / "layouts").string();
  Layouts::loadFolder(dir);
  if (!Layouts::has(opts_.symbol)) {
    error = "--symbol: no symbol '" + opts_.symbol + "' in " + dir;
    return false;
  }
  auto root = std::make_shared<Container>();
  root->setClassName("SymbolPreview");
  root->addChild(Layouts::create(opts_.symbol));
  Stage& stage = rt_->stage();
  // The weak pointer keeps the stage's listener from holding the preview alive.
  auto fit = [&stage, w = std::weak_ptr<Container>(root)] {
    auto r = w.lock();
    if (!r) return;
    double sw = stage.stageWidth(), sh = stage.stageHeight();
    // 1920x1080 is 1.78, so the scales are 1920/1280 = 1.5 and 1080/800 = 1.35; 2048x1536 is 1.33,
    // so both are 2. Exactly 1.5 counts as wide.
    bool narrow = sw / sh < 1.5;
    r->setScaleX(sw / (narrow ? 1024 : 1280));
    r->setScaleY(sh / (narrow ? 768 : 800));
  };
  // The stage got its size in open(), so the first fit cannot wait for a resize event.
  fit();
  resize_ = stage.on(events::RESIZE, [fit](Event&) { fit(); });
  root_ = root;
  return true;
}

bool Runner::createRoot(std::string& error) {
  // A symbol takes precedence, and the registered app's factory is then not called.
  if (!opts_.symbol.empty()) {
    if (!createSymbolPreview(error)) return false;
  } else if (auto& factory = registeredApp()) {
    root_ = factory();
  }
  if (root_) rt_->stage().addChild(root_);
  return true;
}

int Runner::run() {
  std::string error;
  // A bad script stops the run before the app starts.
  std::optional<Script> script;
  const bool fromStdin = opts_.script == "-";
  if (!opts_.script.empty() && !fromStdin) {
    script = Script::load(opts_.script, error);
    if (!script) {
      std::fprintf(stderr, "%s: %s: %s\n", opts_.app.name.c_str(), opts_.script.c_str(), error.c_str());
      return 2;
    }
  }
  if (!createRoot(error)) {
    std::fprintf(stderr, "%s: %s\n", opts_.app.name.c_str(), error.c_str());
    return 2;
  }
  if (window_) {
    window_->run();
    return rt_->exitCode();
  }
  if (fromStdin) return runStdinScript();
  if (!script) return rt_->exitCode();
  for (auto& c : script->commands) {
    if (ended_ || rt_->quitRequested() || stopSignal) break;
    if (auto e = exec(c); !e.empty()) {
      std::fprintf(stderr, "%s: %s: line %d: %s\n", opts_.app.name.c_str(), opts_.script.c_str(), c.line,
                   e.c_str());
      return 2;
    }
  }
  return rt_->exitCode();
}

void Runner::finish() {
  // The flag is set before the work, so a second call, even one made from within the teardown,
  // does nothing.
  if (finished_ || !rt_) return;
  finished_ = true;
  resize_.disconnect();
  if (root_ && root_->parent()) rt_->stage().removeChild(root_);
  Services::stop();
}

// Commands from standard input, each run as soon as its line arrives; output is flushed after each.
int Runner::runStdinScript() {
  int n = 0;
  std::string pending;
  // The end flags are tested before readLine(), so after `quit` the run does not wait for another
  // line.
  for (std::string raw; !ended_ && !rt_->quitRequested() && readLine(pending, raw);) {
    std::optional<ScriptCommand> c;
    std::string error;
    // Blank and comment lines are counted too, so reported numbers match the input. The parser's
    // error already carries its line number; exec()'s does not.
    if (!Script::parseLine(raw, ++n, c, error)) {
      std::fprintf(stderr, "%s: -: %s\n", opts_.app.name.c_str(), error.c_str());
      return 2;
    }
    if (!c) continue;
    if (auto e = exec(*c); !e.empty()) {
      std::fprintf(stderr, "%s: -: line %d: %s\n", opts_.app.name.c_str(), c->line, e.c_str());
      return 2;
    }
    std::fflush(stdout);
  }
  return rt_->exitCode();
}

// Reached only in a headless run, so headless_ is set here. An op that matches no branch does
// nothing and returns "".
std::string Runner::exec(const ScriptCommand& c) {
  Runtime& rt = *rt_;
  Input& in = *input_;
  const std::string& op = c.op;
  if (op == "wait") {
    rt.advance(c.a);
  } else if (op == "frames") {
    rt.runFrames(static_cast<int>(c.a));
  } else if (op == "tap") {
    in.pointerDown(c.a, c.b);
    in.pointerUp(c.a, c.b);
  } else if (op == "press") {
    in.pointerDown(c.a, c.b);
  } else if (op == "move") {
    in.pointerMove(c.a, c.b);
  } else if (op == "release") {
    in.pointerUp(c.a, c.b);
  } else if (op == "tapname") {
    auto o = findVisible(rt.stage(), c.text);
    if (!o) return "no visible object named '" + c.text + "'";
    // The tap goes to the centre of the bounds as an ordinary pointer press, not to the object
    // itself: x 100 and width 50 give 125.
    Rect b = o->getBounds(nullptr);
    double x = b.x + b.width / 2, y = b.y + b.height / 2;
    in.pointerDown(x, y);
    in.pointerUp(x, y);
  } else if (op == "key") {
    int code = static_cast<int>(c.a);
    if (code == 8) {
      // key() is called for every other code, but only an unprevented back key ends the run, the
      // same rule the window follows.
      in.backspace();  // Backspace edits the focused text field only
    } else if (in.key(code) && code == KEY_BACK) {
      ended_ = true;  // not prevented: the back key's own action leaves the app
    }
  } else if (op == "type") {
    in.text(c.text);
  } else if (op == "deactivate") {
    in.setActive(false);
  } else if (op == "activate") {
    in.setActive(true);
  } else if (op == "shot") {
    if (!headless_->shot(c.text)) return "cannot write the picture " + c.text;
  } else if (op == "tree") {
    if (c.text == "-") {
      const std::string json = TreeDump::toJson(rt.stage()).dump();
      std::fwrite(json.data(), 1, json.size(), stdout);
      std::fputc('\n', stdout);
      std::fflush(stdout);
    } else if (!TreeDump::write(rt.stage(), c.text)) {
      return "cannot write the tree " + c.text;
    }
  } else if (op == "event") {
    Event e(c.text, true);
    // Without a text the event keeps its default value, which differs from sending an empty one.
    if (c.payload) e.val = *c.payload;
    rt.stage().dispatch(e);
  } else if (op == "quit") {
    ended_ = true;
  }
  return "";
}

}  // namespace plat
