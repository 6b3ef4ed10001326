// The cost of a frame on every screen, rendering included, through the real app: the headless runner
// on the manual clock with the project's renderer, at 1280x800 and 1024x768, each screen at rest or
// in its busiest motion. Each row runs in a fresh process (the app's managers live once a process).
// Frames run back to back; a frame's cost is the wall time from its start to the next frame's start
// (timers, loads, input and the render on the way). The anchor is a copy of one full frame of pixels
// (memcpy of the screen's 32-bit image), measured in the same process.
//
// Prints: screen, size, the median, 99th percentile and longest frame (ms), % of one core at the
// screen's frame rate (from the mean), the ratio of the median to the anchor, the share of the
// screen's pixels redrawn per frame (mean) and the number of frames.
// Goals: p99 at most 6 ms and no frame over 12 ms on every row; p99 at most 2 ms at rest where only
// a small part moves.
//
// Each row is the best of three fresh runs (by the ratio of the p99 to the copy of the same run).
//
//   bench_screens              every row
//   bench_screens records      the rows whose name contains "records"
//   bench_screens --runs 5     five runs a row
//   bench_screens --slow 4     also lists, on stderr, every frame over 4 ms: its number, its time,
//                              the pixels it redrew and the rasters it drew
//
// Instructions of the measured frames only, repeatable on a busy machine: one file a frame (the
// "totals:" line of each callgrind.out.PID.N is that frame's count):
//   valgrind --tool=callgrind --instr-atstart=no bench_screens --runs 1 "records dragging"
#include <fcntl.h>
#include <sys/wait.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#define CALLGRIND_DUMP_STATS
#endif
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ContentServer.h"
#include "modules/promo/Banner.h"
#include "objects/butts/ButtMoreGames.h"
#include "objects/wordmachine/Poklop.h"
#include "platform/core/Trace.h"
#include "platform/display/Container.h"
#include "platform/display/Renderer.h"
#include "platform/display/Stage.h"
#include "platform/input/Input.h"
#include "platform/runner/HeadlessBackend.h"
#include "platform/runner/RunOptions.h"
#include "platform/runner/Runner.h"
#include "platform/runner/Services.h"
#include "platform/time/Runtime.h"
#include "scenes/IntroPromo.h"
#include "scenes/MoreGames.h"
#include "scenes/WordMachine.h"

using namespace plat;

namespace {

double wallMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return (v[(v.size() - 1) / 2] + v[v.size() / 2]) / 2;
}

// The value that 99 % of the frames do not exceed (nearest rank).
double p99(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::size_t(std::ceil(0.99 * double(v.size()))) - 1];
}

// The local content server for the rows that show promotion data (started once, by the parent).
std::unique_ptr<e2e::ContentServer> server;
int slowFd = -1;       // the --slow listing (the parent's stderr)
double slowMs = -1;    // frames over this are listed

// The app running, and the means to drive it.
struct App {
  Runner& runner;
  Runtime& rt() { return runner.runtime(); }
  Input& in() { return runner.input(); }
  int w, h;
  bool reached = true;  // false: the row's screen was not reached (the row fails)
  void ms(double t) { rt().advance(t); }
  double frameMs() { return 1000.0 / rt().frameRate(); }
  void load(const std::string& scene, double settle = 2000) {
    Event e("loadScene", true);
    e.val = scene;
    rt().stage().dispatch(e);
    ms(settle);
  }
  void event(const std::string& type, const std::string& text) {
    Event e(type, true);
    e.val = text;
    rt().stage().dispatch(e);
  }
  // Logical (1280x800 or 1024x768 layout) point to screen pixels.
  double sx(double x) { return x * w / (w * 10 < h * 15 ? 1024.0 : 1280.0); }
  double sy(double y) { return y * h / (w * 10 < h * 15 ? 768.0 : 800.0); }
  void tap(double x, double y) {
    in().pointerDown(x, y);
    in().pointerUp(x, y);
  }
  // A drag from a to b over `frames` frames, `perFrame` pointer moves in each.
  void drag(double ax, double ay, double bx, double by, int frames, int perFrame = 3) {
    in().pointerDown(ax, ay);
    ms(frameMs());
    for (int f = 1; f <= frames; ++f) {
      for (int k = 1; k <= perFrame; ++k) {
        double t = (f - 1 + double(k) / perFrame) / frames;
        in().pointerMove(std::round(ax + (bx - ax) * t),
                         std::round(ay + (by - ay) * t));  // as a window: whole pixels
      }
      ms(frameMs());
    }
    in().pointerUp(bx, by);
  }
  // Every object of that class, in drawing order.
  void find(const DisplayObject& o, const std::string& cls, std::vector<const DisplayObject*>& out) {
    if (o.className() == cls) out.push_back(&o);
    if (auto* c = dynamic_cast<const Container*>(&o))
      for (auto& ch : c->children()) find(*ch, cls, out);
  }
  Point centre(const DisplayObject& o) {
    Rect b = o.getBounds(nullptr);
    return {b.x + b.width / 2, b.y + b.height / 2};
  }
  template <class T>
  T* findType(DisplayObject& o) {
    if (auto* t = dynamic_cast<T*>(&o)) return t;
    if (auto* c = dynamic_cast<Container*>(&o))
      for (auto& ch : c->children())
        if (auto* t = findType<T>(*ch)) return t;
    return nullptr;
  }
  // Plays the word machine up to its win: the lid with the spoken word is tapped once it takes taps.
  void winWordMachine() {
    reached = false;
    for (int i = 0; i < 6000; ++i) {
      auto* wm = findType<WordMachine>(rt().stage());
      if (!wm) return;
      if (auto z = wm->getChildByName("winZare"); z && z->visible()) {
        reached = true;
        return;
      }
      for (auto& lid : wm->poklopy())
        if (lid->takesTaps() && lid->slovo() == wm->aktSlovo()) {
          Point p = centre(*lid);
          tap(p.x, p.y);
          break;
        }
      ms(50);
    }
  }
};

struct Row {
  const char* name;
  std::function<void(App&)> reach;    // from the start of the app to the screen
  std::function<void(App&)> measure;  // what is measured
  enum Data { None, Promo, Settings } data = None;  // promotion data, or remote settings, from the server
};

// At rest: ten seconds (every periodic change shows); a win: three seconds of its celebration,
// before the game goes on to another screen by itself.
const double kRest = 10000, kWin = 3000;

std::vector<Row> rows() {
  auto toMenu = [](App& a) { a.ms(9500); };
  // The main menu's more-games button held three seconds.
  auto toMoreGames = [](App& a) {
    a.ms(9500);
    a.reached = false;
    auto* button = a.findType<ButtMoreGames>(a.rt().stage());
    if (!button) return;
    Point p = a.centre(*button);
    a.in().pointerDown(p.x, p.y);
    a.ms(3200);
    a.in().pointerUp(p.x, p.y);
    a.ms(1500);
    a.reached = a.findType<MoreGames>(a.rt().stage()) != nullptr;
  };
  return {
      {"menu at rest", toMenu, [](App& a) { a.ms(kRest); }},
      {"game selection at rest", [](App& a) { a.ms(9500), a.load("GameSelect"); },
       [](App& a) { a.ms(kRest); }},
      {"game selection slider drag", [](App& a) { a.ms(9500), a.load("GameSelect"); },
       [](App& a) {
         for (int i = 0; i < 3; ++i) {
           std::vector<const DisplayObject*> k;
           auto knob = Runner::findVisible(a.rt().stage(), "letters");
           if (!knob) return;
           Point p = a.centre(*knob);
           a.drag(p.x, p.y, p.x + a.sx(i % 2 ? -150 : 150), p.y, 20);
           a.ms(400);
         }
       }},
      {"players drag", [](App& a) { a.ms(9500), a.load("Players"); },
       [](App& a) {
         for (int i = 0; i < 3; ++i) a.drag(a.sx(900), a.sy(400), a.sx(300), a.sy(400), 30), a.ms(1500);
       }},
      {"avatar editor at rest",
       [](App& a) {
         a.ms(9500), a.load("Players");
         a.tap(a.w / 2.0, a.h / 2.0);
         a.ms(2500);
       },
       [](App& a) { a.ms(kRest); }},
      {"word machine mid-game", [](App& a) { a.ms(9500), a.load("WordMachine", 9000); },
       [](App& a) { a.ms(kRest); }},
      {"word machine win", [](App& a) { a.ms(9500), a.load("WordMachine", 100), a.winWordMachine(); },
       [](App& a) { a.ms(kWin); }},
      {"gears drag", [](App& a) { a.ms(9500), a.load("Gears", 6000); },
       [](App& a) {
         std::vector<const DisplayObject*> kola;
         a.find(a.rt().stage(), "Kolo", kola);
         if (kola.empty()) return;
         Point p = a.centre(*kola[0]);
         for (int i = 0; i < 3; ++i) a.drag(p.x, p.y, a.w / 2.0, a.h / 3.0, 30), a.ms(800);
       }},
      {"gears win",
       [](App& a) {
         a.ms(9500), a.load("Gears", 6000);
         std::vector<const DisplayObject*> kola, repro;
         a.find(a.rt().stage(), "Kolo", kola);
         a.find(a.rt().stage(), "Repro", repro);
         for (std::size_t i = 0; i < kola.size() && i < repro.size(); ++i) {
           Point p = a.centre(*kola[i]);
           Point q = a.rt().stage().globalToLocal(repro[i]->localToGlobal({0, 0}));
           Point g = kola[i]->localToGlobal({0, 0});
           a.drag(p.x, p.y, q.x + (p.x - g.x), q.y + (p.y - g.y), 4, 1);
           a.ms(300);
         }
         a.ms(200);
       },
       [](App& a) { a.ms(kWin); }},
      {"records at rest", [](App& a) { a.ms(9500), a.load("Records"); }, [](App& a) { a.ms(kRest); }},
      {"records dragging", [](App& a) { a.ms(9500), a.load("Records"); },
       [](App& a) {
         for (int i = 0; i < 3; ++i)
           a.drag(a.sx(640), a.sy(500), a.sx(640), a.sy(300), 30), a.ms(300),
               a.drag(a.sx(640), a.sy(300), a.sx(640), a.sy(500), 30), a.ms(300);
       }},
      {"info scrolling", [](App& a) { a.ms(9500), a.load("Info"); },
       [](App& a) {
         for (int i = 0; i < 3; ++i) a.drag(a.sx(640), a.sy(600), a.sx(640), a.sy(200), 20), a.ms(1000);
       }},
      {"settings slider drag", [](App& a) { a.ms(9500), a.load("Sett"); },
       [](App& a) {
         auto knob = Runner::findVisible(a.rt().stage(), "speed");
         if (!knob) return;
         for (int i = 0; i < 3; ++i) {
           Point p = a.centre(*knob);
           a.drag(p.x, p.y, p.x + a.sx(i % 2 ? -120 : 120), p.y, 20);
           a.ms(400);
         }
       }},
      {"gate", [](App& a) { a.ms(9500), a.event("parentalStart", "https://example.com/"), a.ms(2000); },
       [](App& a) { a.ms(kRest); }},
      {"more games at rest", toMoreGames, [](App& a) { a.ms(kRest); }},
      {"more games scrolling", toMoreGames,
       [](App& a) {
         for (int i = 0; i < 3; ++i)
           a.drag(a.sx(640), a.sy(650), a.sx(640), a.sy(250), 20), a.ms(500),
               a.drag(a.sx(640), a.sy(250), a.sx(640), a.sy(650), 20), a.ms(500);
       }},
      {"menu with banner at rest",
       [](App& a) {
         a.reached = false;
         for (int i = 0; i < 200 && !a.reached; ++i) {
           a.ms(100);
           auto* banner = a.findType<Banner>(a.rt().stage());
           a.reached = i >= 95 && banner && banner->visible() && banner->onStage();
         }
         a.ms(2000);
       },
       [](App& a) { a.ms(kRest); }, Row::Promo},
      {"intro promotion wall at rest",
       [](App& a) {
         a.reached = false;
         for (int i = 0; i < 200 && !a.reached; ++i) {
           a.ms(100);
           a.reached = i >= 95 && a.findType<IntroPromo>(a.rt().stage()) != nullptr;
         }
         a.ms(2000);
       },
       [](App& a) { a.ms(kRest); }, Row::Settings},
  };
}

struct Result {
  double medianMs = 0, p99Ms = 0, maxMs = 0, meanMs = 0, fps = 0, copyMs = 0, drawnShare = 0;
  int frames = 0;
};

// In the child process: runs one row and returns its figures.
Result runRow(const Row& row, int w, int h) {
  setTraceSink([](const std::string&) {});
  std::string data =
      (std::filesystem::temp_directory_path() / ("lumeko_bench_" + std::to_string(::getpid()))).string();
  std::filesystem::remove_all(data);
  RunOptions o;
  o.width = w, o.height = h;
  o.headless = true;
  o.assetsDir = LUMEKO_ASSETS_DIR;
  o.dataDir = data;
  o.os = "Linux 6.1.0-18-amd64";
  o.seed = 5;
  if (server && row.data == Row::Promo) o.promoUrl = server->url("norvane_google/promo");
  if (server && row.data == Row::Settings) o.settingsUrl = server->url("norvane_google/settings");
  if (server) o.caFile = server->caFile();
  Runner runner(o);
  Result r;
  if (!runner.open()) return r;
  Services::start(RunOptions::current(), LUMEKO_ASSETS_DIR);
  runner.run();  // no script: the app's root is on the stage now
  App app{runner, w, h};
  row.reach(app);
  if (!app.reached) {
    Services::stop();
    std::filesystem::remove_all(data);
    return r;
  }
  // At each frame's start: the time, the pixels drawn and the rasters drawn so far (the frame
  // before's figures are the differences).
  struct Mark {
    double at;
    std::int64_t drawn;
    std::uint64_t renders, rasters;
  };
  std::vector<Mark> marks;
  const Renderer& renderer = runner.headless()->renderer();
  std::int64_t drawn = 0;
  std::uint64_t lastRenders = runner.runtime().renderCount();
  Connection c = runner.runtime().onFrame([&] {
    std::uint64_t n = runner.runtime().renderCount();
    if (n != lastRenders) drawn += renderer.lastDrawnArea(), lastRenders = n;  // at most one a frame
    marks.push_back({wallMs(), drawn, n, renderer.rastersDrawn()});
    CALLGRIND_DUMP_STATS;  // under callgrind: one file a frame
  });
  CALLGRIND_START_INSTRUMENTATION;
  row.measure(app);
  CALLGRIND_STOP_INSTRUMENTATION;
  c.disconnect();
  r.fps = runner.runtime().frameRate();
  std::vector<double> d;
  for (std::size_t i = 1; i < marks.size(); ++i) {
    d.push_back(marks[i].at - marks[i - 1].at);
    if (slowFd >= 0 && d.back() > slowMs)
      dprintf(slowFd, "  %s %dx%d frame %zu: %.2f ms, %lld px, %llu renders (to %llu), %llu rasters\n", row.name, w, h, i - 1,
              d.back(), (long long)(marks[i].drawn - marks[i - 1].drawn),
              (unsigned long long)(marks[i].renders - marks[i - 1].renders), (unsigned long long)marks[i].renders,
              (unsigned long long)(marks[i].rasters - marks[i - 1].rasters));
  }
  r.medianMs = median(d);
  r.p99Ms = p99(d);
  r.maxMs = d.empty() ? 0 : *std::max_element(d.begin(), d.end());
  r.meanMs = d.empty() ? 0 : (marks.back().at - marks.front().at) / double(d.size());
  r.frames = static_cast<int>(d.size());
  if (r.frames > 0)
    r.drawnShare = double(marks.back().drawn - marks.front().drawn) / r.frames / (double(w) * h);
  std::vector<unsigned char> src(std::size_t(w) * h * 4, 7), dst(src.size());
  std::vector<double> copies;
  for (int i = 0; i < 60; ++i) {
    double t0 = wallMs();
    std::memcpy(dst.data(), src.data(), src.size());
    copies.push_back(wallMs() - t0);
    src[i] = dst[src.size() - 1 - i];
  }
  r.copyMs = median(copies);
  Services::stop();
  std::filesystem::remove_all(data);
  return r;
}

// Runs one row in a fresh process; false when it failed.
bool runChild(const Row& row, int w, int h, Result& r) {
  int fds[2];
  if (::pipe(fds) != 0) return false;
  std::fflush(stdout);
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    int null = ::open("/dev/null", O_WRONLY);  // the app's trace lines
    if (null >= 0) ::dup2(null, 1);
    if (null >= 0 && slowFd < 0) ::dup2(null, 2);
    Result mine = runRow(row, w, h);
    if (::write(fds[1], &mine, sizeof mine) != sizeof mine) std::_Exit(3);
    std::_Exit(0);
  }
  ::close(fds[1]);
  bool ok = ::read(fds[0], &r, sizeof r) == sizeof r;
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return ok && r.frames > 0;
}

}  // namespace

int main(int argc, char** argv) {
  const char* only = nullptr;
  int runs = 3;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
      runs = std::max(1, std::atoi(argv[++i]));
    else if (std::strcmp(argv[i], "--slow") == 0 && i + 1 < argc)
      slowMs = std::atof(argv[++i]), slowFd = ::dup(2);
    else
      only = argv[i];
  }
  const auto all = rows();
  if (std::any_of(all.begin(), all.end(), [&](const Row& r) { return r.data != Row::None && (!only || std::strstr(r.name, only)); })) {
    auto dir = std::filesystem::temp_directory_path() / ("lumeko_bench_server_" + std::to_string(::getpid()));
    server = std::make_unique<e2e::ContentServer>(dir);
    if (!server->ok()) server.reset();
  }
  std::printf("%-30s %-9s %7s %7s %7s %7s %8s %8s %7s\n", "screen", "size", "median", "p99", "max", "% core",
              "x copy", "redrawn", "frames");
  for (auto& row : all) {
    if (only && !std::strstr(row.name, only)) continue;
    for (auto [w, h] : {std::pair{1280, 800}, std::pair{1024, 768}}) {
      // The best of a few fresh runs: a run slowed by the rest of the machine says little.
      Result best;
      bool any = false;
      for (int k = 0; k < runs; ++k) {
        Result r;
        if (!runChild(row, w, h, r)) continue;
        if (!any || r.p99Ms / r.copyMs < best.p99Ms / best.copyMs) best = r;
        any = true;
      }
      std::string size = std::to_string(w) + "x" + std::to_string(h);
      if (!any) {
        std::printf("%-30s %-9s   (failed)\n", row.name, size.c_str());
        continue;
      }
      std::printf("%-30s %-9s %7.2f %7.2f %7.2f %6.1f%% %8.1f %7.1f%% %7d\n", row.name, size.c_str(), best.medianMs,
                  best.p99Ms, best.maxMs, best.meanMs * best.fps / 10,
                  best.copyMs > 0 ? best.medianMs / best.copyMs : 0, best.drawnShare * 100, best.frames);
    }
  }
  return 0;
}
