#include <cairo.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace fs = std::filesystem;

namespace {
// Runs the real binary in a fresh folder; stdout and stderr are kept in files there.
struct Run {
  fs::path dir;
  int code = -1;
  std::string out, err;
};

std::string slurp(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

Run runLumeko(const std::string& name, const std::string& script, const std::string& args = "") {
  Run r;
  r.dir = fs::temp_directory_path() / ("lumeko_e2e_" + name + "_" + std::to_string(::getpid()));
  fs::remove_all(r.dir);
  fs::create_directories(r.dir);
  std::ofstream(r.dir / "run.txt") << script;
  std::string cmd = "cd '" + r.dir.string() + "' && '" + LUMEKO_BINARY +
                    "' --headless --script run.txt --data '" + (r.dir / "data").string() + "' " + args +
                    " >out.txt 2>err.txt";
  int status = std::system(cmd.c_str());
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = slurp(r.dir / "out.txt");
  r.err = slurp(r.dir / "err.txt");
  return r;
}
}  // namespace

TEST(RunnerE2E, ScriptRunsToItsEndAndWritesTreeAndShot) {
  auto r = runLumeko("basic",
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
      {"option", "wait 10\n", "--colour red", "unknown option '--colour'"},
      {"size", "wait 10\n", "--size 12", "bad --size"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = runLumeko(std::string("bad_") + c.name, c.script, c.args);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find(c.inErr), std::string::npos) << r.err;
    fs::remove_all(r.dir);
  }
}

TEST(RunnerE2E, QuitEndsTheRunAndTraceLinesGoToTheTraceFile) {
  auto r = runLumeko("quit", "wait 10\nquit\nshot never.png\n", "--trace trace.txt");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_FALSE(fs::exists(r.dir / "never.png"));
  EXPECT_TRUE(fs::exists(r.dir / "trace.txt"));
  EXPECT_EQ(slurp(r.dir / "trace.txt"), r.out.substr(0, slurp(r.dir / "trace.txt").size()));
  fs::remove_all(r.dir);
}
