// The game in a real X window (Xvfb, driven with xdotool): every way a run ends (the window
// destroyed from outside at the logo intro, at the main menu with its music and during a game,
// SIGTERM, the back key at the menu, the X server gone) ends the run in order with status 0, no
// sanitizer report, and the stores holding what was saved.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>
#include <thread>

#include "LumekoRun.h"

namespace fs = std::filesystem;

namespace {

using namespace std::chrono_literals;

bool onPath(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Waits up to `limit` for the child to end; its wait status, or nothing while it still runs.
std::optional<int> waitFor(pid_t pid, std::chrono::milliseconds limit) {
  auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid) return status;
    if (std::chrono::steady_clock::now() > end) return std::nullopt;
    std::this_thread::sleep_for(50ms);
  }
}

// An Xvfb of its own: -displayfd makes the server choose a free display and report its number.
struct Xvfb {
  pid_t pid = -1;
  std::string display;

  bool start() {
    int fds[2];
    if (::pipe(fds) != 0) return false;
    pid = ::fork();
    if (pid == 0) {
      ::close(fds[0]);
      std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x800x24", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    ::close(fds[1]);
    std::string number;
    char c;
    while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    if (number.empty()) return false;
    display = ":" + number;
    return true;
  }
  void stop() {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    if (!waitFor(pid, 5s)) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
    pid = -1;
  }
  ~Xvfb() { stop(); }
};


// The game in a window on that display, its output in `dir`.
struct WindowGame {
  pid_t pid = -1;
  fs::path dir;
  std::optional<int> status;

  WindowGame(const std::string& display, const fs::path& folder) : dir(folder) {
    pid = ::fork();
    if (pid == 0) {
      ::setenv("DISPLAY", display.c_str(), 1);
      ::setenv("SDL_AUDIODRIVER", "dummy", 1);
      std::string cmd = std::string("exec '") + LUMEKO_BINARY + "' --size 1280x800 --trace-sounds " + e2e::appArgs() +
                        "--data '" + (dir / "data").string() + "' >'" + (dir / "out.txt").string() + "' 2>'" +
                        (dir / "err.txt").string() + "'";
      execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~WindowGame() {
    if (pid > 0 && !status) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
  }
  std::string out() const { return e2e::slurp(dir / "out.txt"); }
  std::string err() const { return e2e::slurp(dir / "err.txt"); }
  // Until the line is in the output (false when the time is up or the game has ended).
  bool reach(const std::string& line, std::chrono::milliseconds limit = 60s) {
    auto until = std::chrono::steady_clock::now() + limit;
    while (out().find(line + "\n") == std::string::npos) {
      if (status || std::chrono::steady_clock::now() > until || (status = waitFor(pid, 0ms))) return false;
      std::this_thread::sleep_for(50ms);
    }
    return true;
  }
  // The end of the run: its exit status, or nothing (it is killed) when it does not end in time.
  std::optional<int> end(std::chrono::milliseconds limit = 20s) {
    if (!status) status = waitFor(pid, limit);
    return status;
  }
};

// xdotool on that display; its standard output.
std::string xdo(const std::string& display, const std::string& args) {
  std::string cmd = "DISPLAY=" + display + " xdotool " + args + " 2>/dev/null";
  std::string text;
  if (FILE* p = ::popen(cmd.c_str(), "r")) {
    char buf[256];
    while (std::fgets(buf, sizeof buf, p)) text += buf;
    ::pclose(p);
  }
  return text;
}

// The stored value (JSON text) of a key, "" when absent.
std::string stored(const fs::path& data, const std::string& store, const std::string& key) {
  sqlite3* h = nullptr;
  std::string value;
  if (sqlite3_open_v2((data / "stores.db").c_str(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* q = nullptr;
    if (sqlite3_prepare_v2(h, "SELECT value FROM kv WHERE store = ?1 AND key = ?2", -1, &q, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(q, 1, store.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(q, 2, key.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(q) == SQLITE_ROW) value = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
    }
    sqlite3_finalize(q);
  }
  sqlite3_close(h);
  return value;
}

// Where a named object's centre is on the screen, from a tree dump.
std::string centreOf(const nlohmann::json& tree, const std::string& name) {
  const auto* o = e2e::find(tree, "name", name);
  if (!o) return "";
  const auto& b = (*o)["bounds"];
  return std::to_string(int(b["x"].get<double>() + b["width"].get<double>() / 2)) + " " +
         std::to_string(int(b["y"].get<double>() + b["height"].get<double>() / 2));
}

// The way from the main menu to a word machine game, as the headless app shows it at 1280x800:
// the players button, the middle of the carousel (a new player), the start button, the second
// category (stored in the profile as [1,1,0,0,0,0]) and the word machine's tile.
struct GamePath {
  std::string players, start, category, tile;
  static const GamePath& get() {
    static const GamePath p = [] {
      GamePath g;
      auto r =
          e2e::runApp("window_path",
                      "wait 9000\ntree menu.json\ntapname players_mc\nwait 3000\ntap 640 400\nwait 1500\n"
                      "tree players.json\ntapname start_btn\nwait 2000\ntree select.json\n",
                      "1280x800");
      auto tree = [&](const char* f) { return nlohmann::json::parse(e2e::slurp(r.dir / f), nullptr, false); };
      g.players = centreOf(tree("menu.json"), "players_mc");
      g.start = centreOf(tree("players.json"), "start_btn");
      g.category = centreOf(tree("select.json"), "level1");
      g.tile = centreOf(tree("select.json"), "hra2");
      fs::remove_all(r.dir);
      return g;
    }();
    return p;
  }
};

struct Ending {
  const char* name;
  // Brings the game where the run is to end; false (with a message) when it does not get there.
  std::function<bool(WindowGame&, const std::string& display, std::string& why)> reach;
  // Ends the run from outside.
  std::function<void(WindowGame&, const std::string& display)> end;
  // The trace line of that end ("" for none), then the store, key and value the run saved.
  const char *trace, *store, *key, *value;
};

void PrintTo(const Ending& e, std::ostream* os) {
  *os << e.name;
}

bool reachMenuMusic(WindowGame& g, const std::string&, std::string& why) {
  if (!g.reach("sound snd/music/menuBack.mp3")) return why = "no menu music", false;
  std::this_thread::sleep_for(1s);
  return true;
}

void destroyWindow(WindowGame& g, const std::string& display) {
  std::string id = xdo(display, "search --pid " + std::to_string(g.pid));
  xdo(display, "windowclose " + id.substr(0, id.find('\n')));
}

const char* kLost = "window lost: the window was destroyed";

const Ending kEndings[] = {
    {"DestroyedAtTheIntro",
     [](WindowGame& g, const std::string&, std::string& why) {
       if (!g.reach("sound snd/default/splash.mp3")) return why = "no intro", false;
       return true;
     },
     destroyWindow, kLost, "LumekoLite_settings", "music", "0"},
    {"DestroyedAtTheMenuWithMusic", reachMenuMusic, destroyWindow, kLost, "LumekoLite_profile_player5", "jmeno",
     "\"Dazu\""},
    {"DestroyedDuringAGame",
     [](WindowGame& g, const std::string& d, std::string& why) {
       const GamePath& p = GamePath::get();
       if (p.players.empty() || p.start.empty() || p.category.empty() || p.tile.empty())
         return why = "the way to the game was not found headless", false;
       auto click = [&](const std::string& at) { xdo(d, "mousemove " + at + " click 1"); };
       if (!g.reach("nacti Menu")) return why = "no menu", false;
       std::this_thread::sleep_for(1500ms);
       click(p.players);
       if (!g.reach("nacti Players")) return why = "no players", false;
       std::this_thread::sleep_for(3s);
       click("640 400");
       if (!g.reach("nacti AvatarEdit")) return why = "no avatar editor", false;
       std::this_thread::sleep_for(1500ms);
       click(p.start);
       if (!g.reach("nacti GameSelect")) return why = "no game selection", false;
       std::this_thread::sleep_for(2s);
       click(p.category);
       std::this_thread::sleep_for(500ms);
       click(p.tile);
       if (!g.reach("nacti WordMachine")) return why = "no game", false;
       std::this_thread::sleep_for(1s);
       return true;
     },
     destroyWindow, kLost, "LumekoLite_profile_player5", "kategorie", "[1,1,0,0,0,0]"},
    {"SigtermAtTheMenu", reachMenuMusic, [](WindowGame& g, const std::string&) { ::kill(g.pid, SIGTERM); }, "",
     "LumekoLite_settings", "music", "0"},
    {"BackKeyAtTheMenu", reachMenuMusic,
     [](WindowGame& g, const std::string& d) {
       std::string id = xdo(d, "search --pid " + std::to_string(g.pid));
       xdo(d, "windowfocus " + id.substr(0, id.find('\n')) + " key Escape");
     },
     "end", "LumekoLite_settings", "music", "0"},
};

class WindowEnd : public ::testing::TestWithParam<Ending> {};

}  // namespace

TEST_P(WindowEnd, EndsInOrderWithStatusZeroAndTheStoresKept) {
  const Ending& e = GetParam();
  if (!onPath("Xvfb") || !onPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
  Xvfb x;
  ASSERT_TRUE(x.start()) << "Xvfb did not start";
  WindowGame g(x.display, e2e::freshDir(std::string("window_") + e.name));
  std::string why;
  ASSERT_TRUE(e.reach(g, x.display, why)) << why << "\n" << g.out() << g.err();
  e.end(g, x.display);
  auto status = g.end();
  ASSERT_TRUE(status) << "the run did not end\n" << g.out();
  const std::string err = g.err();
  ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status) << "\n" << err;
  EXPECT_EQ(WEXITSTATUS(*status), 0) << err;
  for (const char* report : {"Sanitizer", "runtime error", "X Error"})
    EXPECT_EQ(err.find(report), std::string::npos) << err;
  if (*e.trace) {
    EXPECT_NE(g.out().find(std::string(e.trace) + "\n"), std::string::npos) << g.out();
  }
  EXPECT_EQ(stored(g.dir / "data", e.store, e.key), e.value) << g.out();
  fs::remove_all(g.dir);
}

INSTANTIATE_TEST_SUITE_P(Ways, WindowEnd, ::testing::ValuesIn(kEndings),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WindowE2E, TheXServerGoingAwayEndsTheRunInOrder) {
  if (!onPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  Xvfb x;
  ASSERT_TRUE(x.start()) << "Xvfb did not start";
  WindowGame g(x.display, e2e::freshDir("window_xloss"));
  ASSERT_TRUE(g.reach("sound snd/music/menuBack.mp3")) << g.out() << g.err();
  std::this_thread::sleep_for(500ms);

  x.stop();
  auto status = g.end(15s);
  ASSERT_TRUE(status) << "the app kept running without its X server";
  std::string errText = g.err();
  ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status) << "\n" << errText;
  EXPECT_EQ(WEXITSTATUS(*status), 0) << errText;
  EXPECT_NE(g.out().find("display lost: the X server went away\n"), std::string::npos);
  EXPECT_EQ(errText.find("Sanitizer"), std::string::npos) << errText;
  EXPECT_EQ(stored(g.dir / "data", "LumekoLite_profile_player5", "jmeno"), "\"Dazu\"");
  fs::remove_all(g.dir);
}
