/*
 * Starts the real binary as a child process and checks its exit status, its two output streams and
 * the files it writes. Scripts known in advance go through run, hand-built command lines through
 * shell, and scripts fed over standard input through a pipe. Status 0 means an orderly end, 1 a
 * missing display, and 2 bad input such as an unknown option, command or symbol. Each test works
 * in its own folder and removes it last, so a fatal assertion, which returns early, leaves the
 * folder behind.
 */
#include <cairo.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>

#include "LumekoRun.h"
#include "PipedBinary.h"

namespace fs = std::filesystem;

namespace {
using e2e::Run;
using e2e::run;
using e2e::slurp;

// The 0xRRGGBB colour of one pixel of a PNG.
unsigned pixel(const fs::path& png, int x, int y) {
  cairo_surface_t* s = cairo_image_surface_create_from_png(png.c_str());
  // The start value has bits above the low 24, so a picture that fails to load can never equal a
  // masked colour.
  unsigned v = 0xdeadbeef;
  if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
    // The stride counts bytes and may include padding, so the row is found in bytes before it is
    // read as 32-bit pixels. The mask drops the top byte, which holds alpha or nothing. x and y
    // must lie inside the picture.
    auto* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
    v = reinterpret_cast<const uint32_t*>(row)[x] & 0xffffff;
  }
  cairo_surface_destroy(s);
  return v;
}

// The trailing space lets a caller append further options directly.
const std::string kFixture = std::string("--assets '") + LUMEKO_FIXTURES_DIR + "/runner' ";

// Runs a shell command in a fresh folder, its output kept there.
Run shell(const std::string& name, const std::string& command) {
  Run r;
  r.dir = e2e::freshDir(name);
  // The cd comes first so that relative paths in the command, and both output files, land in the
  // fresh folder.
  int status = std::system(("cd '" + r.dir.string() + "' && " + command + " >out.txt 2>err.txt").c_str());
  // system returns a wait status, not an exit code. A shell that did not exit normally gives -1,
  // which matches no expected code.
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = slurp(r.dir / "out.txt");
  r.err = slurp(r.dir / "err.txt");
  return r;
}

// The options that a section of the README names.
std::set<std::string> readmeOptions(const std::string& heading) {
  const std::string readme = slurp(fs::path(LUMEKO_SOURCE_DIR) / "README.md");
  auto at = readme.find("\n## " + heading + "\n");
  // The search for the next heading starts one character further on, or it would find this heading
  // again. In the last section it finds nothing, and the huge length is clamped to the end of the
  // text. A missing heading makes substr throw.
  std::string section = readme.substr(at, readme.find("\n## ", at + 1) - at);
  std::set<std::string> names;
  std::regex option("--[a-z][a-z-]*");
  for (std::sregex_iterator i(section.begin(), section.end(), option), end; i != end; ++i) names.insert(i->str());
  return names;
}
}  // namespace

// --help prints one line for every option of the README's "Running" and exits 0; an unknown option
// exits 2 and points to --help.
TEST(RunnerE2E, HelpListsEveryOptionOneALineAndAnUnknownOnePointsToIt) {
  auto help = shell("help", std::string("'") + LUMEKO_BINARY + "' --help");
  EXPECT_EQ(help.code, 0) << help.err;
  const auto names = readmeOptions("Running");
  // The loop below would pass without checking anything if no names were found, so a minimum is
  // required first.
  ASSERT_GE(names.size(), 15u);
  // The name must be followed by a space or a line end, so a line for --trace-sounds does not
  // count as one for --trace.
  for (const std::string& name : names)
    EXPECT_TRUE(std::regex_search(help.out, std::regex("(^|\n)  " + name + "( |\n)"))) << name << "\n" << help.out;
  fs::remove_all(help.dir);

  auto bad = shell("help_bad", std::string("'") + LUMEKO_BINARY + "' --colour red");
  EXPECT_EQ(bad.code, 2);
  EXPECT_NE(bad.err.find("unknown option '--colour' (--help lists the options)"), std::string::npos) << bad.err;
  fs::remove_all(bad.dir);
}

// Without a display and without --headless: what is missing and how to run headless, and a failure.
TEST(RunnerE2E, WithoutADisplayItSaysHowToRunHeadlessAndFails) {
  // The variables are removed for this command only, so the result does not depend on the desktop
  // running the tests. If the program hangs, timeout ends it with status 124, which fails the
  // check for 1.
  auto r = shell("no_display", std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 30 '") +
                                   LUMEKO_BINARY + "' " + e2e::appArgs() + "--data data");
  EXPECT_EQ(r.code, 1) << r.err;
  EXPECT_NE(r.err.find("no display"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("DISPLAY"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("--headless --script FILE"), std::string::npos) << r.err;
  fs::remove_all(r.dir);
}

// SIGTERM while a headless run waits for its next command: the run ends in order, with status 0,
// and what start-up stored is there.
TEST(RunnerE2E, SigtermEndsAHeadlessRunInOrder) {
  const fs::path dir = e2e::freshDir("sigterm");
  e2e::PipedBinary game(LUMEKO_BINARY, {"--headless", "--script", "-", "--data", (dir / "data").string(), "--assets",
                                        LUMEKO_ASSETS_DIR, "--os", "Linux 6.1.0-18-amd64"});
  ASSERT_TRUE(game.ok());
  game.send("wait 3000");
  // The tree is requested so that its arrival proves start-up is over. The pipe stays open and no
  // command follows, so the signal meets a program waiting for input.
  game.send("tree -");
  std::string line;
  // The loop also ends when the output closes, so the assertion after it tells a tree from an
  // early exit.
  while (game.readLine(line) && line.rfind("{", 0) != 0) {
  }
  ASSERT_EQ(line.rfind("{", 0), 0u) << "no tree came";
  ::kill(game.pid(), SIGTERM);
  int status = 0;
  ASSERT_EQ(::waitpid(game.pid(), &status, 0), game.pid());
  // A process killed by the signal's default action has no exit status. This check therefore
  // separates a handled SIGTERM from an abrupt death.
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  sqlite3* h = nullptr;
  // Read-only mode does not create a missing database, so a run that stored nothing fails here.
  ASSERT_EQ(sqlite3_open_v2((dir / "data/stores.db").c_str(), &h, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  int rows = 0;
  // The callback stores the count and then returns 0 through the comma operator, since any other
  // value would abort the query. If the query fails, rows stays 0 and the check below fails.
  sqlite3_exec(h, "SELECT count(*) FROM kv WHERE store = 'LumekoLite_profile_player5'",
               [](void* n, int, char** v, char**) { return *static_cast<int*>(n) = std::atoi(v[0]), 0; }, &rows,
               nullptr);
  sqlite3_close(h);
  EXPECT_GT(rows, 0);
  fs::remove_all(dir);
}

TEST(RunnerE2E, ScriptRunsToItsEndAndWritesTreeAndShot) {
  auto r = run("basic",
               "# a comment\n"
               "wait 120\n"
               "frames 2\n"
               "tap 10 10\n"
               "press 5 5\nmove 50 50\nrelease 60 60\n"
               "deactivate\nactivate\n"
               "key home\n"
               "type hello\n"
               "tree tree.json\n"
               "shot shot.png\n",
               "--size 640x400");
  ASSERT_EQ(r.code, 0) << r.err;
  auto tree = nlohmann::json::parse(slurp(r.dir / "tree.json"));
  EXPECT_EQ(tree["class"], "Stage");
  EXPECT_TRUE(tree["visible"].get<bool>());
  EXPECT_TRUE(tree["children"].is_array());
  EXPECT_TRUE(tree["bounds"].contains("width"));

  cairo_surface_t* png = cairo_image_surface_create_from_png((r.dir / "shot.png").c_str());
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  // The picture has the size given by --size, with no scaling in between.
  EXPECT_EQ(cairo_image_surface_get_width(png), 640);
  EXPECT_EQ(cairo_image_surface_get_height(png), 400);
  cairo_surface_destroy(png);
  fs::remove_all(r.dir);
}

TEST(RunnerE2E, BadInputExitsTwoWithTheLineNumber) {
  struct Case {
    const char* name;
    const char* script;
    const char* args;
    const char* inErr;
  };
  const Case cases[] = {
      {"unknown", "wait 10\n\n# note\njump 3\n", "", "line 4: unknown command 'jump'"},
      {"args", "tap 10\n", "", "line 1: tap needs X Y"},
      {"number", "wait soon\n", "", "line 1: wait needs one number"},
      {"key", "key escape\n", "", "line 1: key needs back, home or a key code"},
      {"tapname", "wait 10\ntapname nothingHere\n", "", "line 2: no visible object named 'nothingHere'"},
      {"option", "wait 10\n", "--colour red", "unknown option '--colour' (--help lists the options)"},
      {"size", "wait 10\n", "--size 12", "bad --size"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = run(std::string("bad_") + c.name, c.script, c.args);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find(c.inErr), std::string::npos) << r.err;
    fs::remove_all(r.dir);
  }
}

TEST(RunnerE2E, QuitEndsTheRunAndTraceLinesGoToTheTraceFile) {
  auto r = run("quit", "wait 10\nquit\nshot never.png\n", "--trace trace.txt");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_FALSE(fs::exists(r.dir / "never.png"));
  EXPECT_TRUE(fs::exists(r.dir / "trace.txt"));
  // The trace must equal the beginning of standard output, so output is cut to the trace's length.
  // A trace longer than the output is not cut and the comparison fails.
  EXPECT_EQ(slurp(r.dir / "trace.txt"), r.out.substr(0, slurp(r.dir / "trace.txt").size()));
  fs::remove_all(r.dir);
}

TEST(RunnerE2E, SymbolIsStretchedToTheScreenAsTheLogicalStage) {
  struct Case {
    const char* size;
    double sx, sy;       // the preview's scale
    int greenX, greenY;  // a pixel of butt_ok (1280-wide layout at 540,600 200x100)
  };
  // The scale is the screen size divided by the stage size, each axis on its own: 1920/1280 is 1.5
  // and 1080/800 is 1.35. The button then covers x 810 to 1110 and y 810 to 945, which contains
  // the point 960,880. A screen of exactly 3:2, such as 960x640, still uses the 1280x800 stage.
  const Case cases[] = {{"640x400", 0.5, 0.5, 320, 325},
                        {"1920x1080", 1.5, 1.35, 960, 880},
                        {"1024x768", 1, 1, 600, 650},  // narrower than 3:2: the 1024x768 stage
                        {"960x640", 0.75, 0.8, 480, 520}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.size);
    auto r = run("symbol", "frames 2\ntapname butt_ok\ntree tree.json\nshot shot.png\n",
                 kFixture + "--symbol RunnerFixture --size " + c.size);
    ASSERT_EQ(r.code, 0) << r.err;
    auto tree = nlohmann::json::parse(slurp(r.dir / "tree.json"));
    // The preview is the stage's first child and holds the symbol. The children are taken by
    // index, so reordering them in the fixture breaks these lines.
    auto& preview = tree["children"][0];
    auto& symbol = preview["children"][0];
    EXPECT_EQ(symbol["class"], "RunnerFixture");
    auto& butt = symbol["children"][1];
    EXPECT_EQ(butt["name"], "butt_ok");
    // Bounds are in screen pixels. x checks the horizontal factor and height the vertical one, so
    // swapped factors are noticed where they differ.
    EXPECT_NEAR(butt["bounds"]["x"].get<double>(), 540 * c.sx, 1e-9);
    EXPECT_NEAR(butt["bounds"]["height"].get<double>(), 100 * c.sy, 1e-9);
    auto& blinker = symbol["children"][2];
    EXPECT_EQ(blinker["totalFrames"], 4);
    EXPECT_TRUE(blinker["currentFrame"].is_number());
    EXPECT_EQ(pixel(r.dir / "shot.png", c.greenX, c.greenY), 0x00ff00u);
    EXPECT_EQ(pixel(r.dir / "shot.png", 5, 5), 0x3a7bd5u);
    fs::remove_all(r.dir);
  }
  auto r = run("nosymbol", "wait 10\n", kFixture + "--symbol NoSuchSymbol");
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("no symbol 'NoSuchSymbol'"), std::string::npos) << r.err;
  fs::remove_all(r.dir);
}

// Commands from standard input as they arrive; `tree -` writes one line of JSON; --trace-sounds
// prints "sound <file>" for every sound that starts.
TEST(RunnerE2E, ScriptFromStandardInputTreeToStandardOutputAndSoundTrace) {
  const fs::path dir = e2e::freshDir("stdin");
  const std::string cmd = "cd '" + dir.string() + "' && '" + LUMEKO_BINARY +
                          "' --headless --script - --data '" + (dir / "data").string() +
                          "' --trace-sounds >out.txt 2>err.txt";
  // The pipe carries only standard input, which is why the command sends both outputs to files.
  FILE* p = ::popen(cmd.c_str(), "w");
  ASSERT_TRUE(p);
  std::fputs("wait 3000\n# a comment\nevent loadScene WordMachine\nwait 200\ntree -\nquit\n", p);
  // pclose closes the pipe and waits for the program, so the output files are complete when they
  // are read.
  const int status = ::pclose(p);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << slurp(dir / "err.txt");
  std::istringstream out(slurp(dir / "out.txt"));
  bool intro = false, music = false, tree = false;
  for (std::string line; std::getline(out, line);) {
    intro = intro || line == "sound snd/wordMachine/hra3_uvod.mp3";
    music = music || line == "sound snd/music/memory_hudba.mp3";
    if (!line.empty() && line[0] == '{') {
      auto j = nlohmann::json::parse(line, nullptr, false);
      ASSERT_FALSE(j.is_discarded());
      // The sound flags stay set once found, while this one is overwritten by each JSON line, so
      // the last tree decides.
      tree = line.find("\"WordMachine\"") != std::string::npos && j.contains("children");
    }
  }
  EXPECT_TRUE(intro);
  EXPECT_TRUE(music);
  EXPECT_TRUE(tree);
  fs::remove_all(dir);
}

TEST(RunnerE2E, BadLineFromStandardInputStopsTheRunWithItsNumber) {
  const fs::path dir = e2e::freshDir("stdin_bad");
  // The doubled backslashes leave \n for printf to turn into line breaks. A pipeline's status is
  // that of its last command, so the program's own exit code is seen here.
  const std::string cmd = "cd '" + dir.string() + "' && printf 'wait 10\\nfly away\\nwait 10\\n' | '" +
                          LUMEKO_BINARY + "' --headless --script - --data '" + (dir / "data").string() +
                          "' >out.txt 2>err.txt";
  const int status = std::system(cmd.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2);
  EXPECT_NE(slurp(dir / "err.txt").find("line 2"), std::string::npos);
  fs::remove_all(dir);
}

// ./run names a headless script for a machine without a display: that script exists and plays
// through the screens to its end.
TEST(RunnerE2E, HeadlessScriptNamedByTheRunScriptPlaysThrough) {
  const std::string runScript = slurp(fs::path(LUMEKO_SOURCE_DIR) / "run");
  const std::string flag = "--script ";
  auto at = runScript.find(flag);
  ASSERT_NE(at, std::string::npos);
  at += flag.size();
  // The path runs from just after the flag to the next space, double quote or line end, so it must
  // contain none of these.
  const std::string script = runScript.substr(at, runScript.find_first_of(" \"\n", at) - at);
  const fs::path file = fs::path(LUMEKO_SOURCE_DIR) / script;
  ASSERT_TRUE(fs::is_regular_file(file)) << script;
  auto r = e2e::runApp("run_hint", slurp(file));
  EXPECT_EQ(r.code, 0) << r.err;
  // These lines are evidence that the script reached each screen, which exit status 0 alone would
  // not show.
  for (const char* screen : {"nacti Menu", "nacti GameSelect", "nacti WordMachine"}) EXPECT_TRUE(r.has(screen)) << screen;
  fs::remove_all(r.dir);
}
