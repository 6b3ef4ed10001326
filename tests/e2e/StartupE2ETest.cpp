#include <cairo.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

struct Run {
  fs::path dir;
  int code = -1;
  std::string out, err;
  std::vector<std::string> lines;
};

std::string slurp(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// The real binary, headless, in a fresh folder with a private folder of its own.
Run runApp(const std::string& name, const std::string& script, const std::string& args) {
  Run r;
  r.dir = fs::temp_directory_path() / ("lumeko_start_" + name + "_" + std::to_string(::getpid()));
  fs::remove_all(r.dir);
  fs::create_directories(r.dir);
  std::ofstream(r.dir / "run.txt") << script;
  std::string cmd = "cd '" + r.dir.string() + "' && '" + LUMEKO_BINARY +
                    "' --headless --script run.txt --assets '" + LUMEKO_ASSETS_DIR + "' --data '" +
                    (r.dir / "data").string() + "' --os 'Linux 6.1.0-18-amd64' " + args +
                    " >out.txt 2>err.txt";
  int status = std::system(cmd.c_str());
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = slurp(r.dir / "out.txt");
  r.err = slurp(r.dir / "err.txt");
  std::istringstream in(r.out);
  for (std::string l; std::getline(in, l);) r.lines.push_back(l);
  return r;
}

// The first object of that class, depth first.
const json* find(const json& node, const std::string& cls) {
  if (node.value("class", "") == cls) return &node;
  if (node.contains("children"))
    for (const auto& c : node["children"])
      if (auto* hit = find(c, cls)) return hit;
  return nullptr;
}

int indexOf(const std::vector<std::string>& lines, const std::string& line) {
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i] == line) return static_cast<int>(i);
  return -1;
}

TEST(StartupE2E, SplashThenStartAfterOneSecondThenTheLogoIntro) {
  auto r = runApp("wide",
                  "wait 999\n"
                  "tree splash.json\n"
                  "shot splash.png\n"
                  "wait 1\n"
                  "tree started.json\n",
                  "--size 1280x800");
  ASSERT_EQ(r.code, 0) << r.err;

  auto splash = json::parse(slurp(r.dir / "splash.json"));
  const json* zip = find(splash, "ZipManager");
  ASSERT_TRUE(zip) << splash.dump(1);
  const json* picture = find(*zip, "Bitmap");
  ASSERT_TRUE(picture) << "the splash picture is shown";
  EXPECT_DOUBLE_EQ(picture->at("bounds").at("width").get<double>(), 1280);
  EXPECT_DOUBLE_EQ(picture->at("bounds").at("height").get<double>(), 800);
  EXPECT_EQ(find(splash, "MyContainer"), nullptr) << "start-up waits one second";

  int add = indexOf(r.lines, "add app"), start = indexOf(r.lines, "start app");
  ASSERT_GE(add, 0) << r.out;
  ASSERT_GT(start, add) << r.out;

  auto started = json::parse(slurp(r.dir / "started.json"));
  const json* box = find(started, "MyContainer");
  ASSERT_TRUE(box) << "the container is added by the start step";
  ASSERT_TRUE(box->contains("children"));
  ASSERT_FALSE(box->at("children").empty());
  EXPECT_EQ(box->at("children")[0].value("class", ""), "Default")
      << "the container's first scene is the logo intro";
  fs::remove_all(r.dir);
}

TEST(StartupE2E, FourByThreeScreenStartsTheFourByThreeIntro) {
  auto r = runApp("tv", "wait 1000\ntree t.json\n", "--size 1024x768");
  ASSERT_EQ(r.code, 0) << r.err;
  auto tree = json::parse(slurp(r.dir / "t.json"));
  const json* box = find(tree, "MyContainer");
  ASSERT_TRUE(box && !box->at("children").empty()) << tree.dump(1);
  EXPECT_EQ(box->at("children")[0].value("class", ""), "Default_TV");
  fs::remove_all(r.dir);
}

TEST(StartupE2E, BackKeyOnTheLogoIntroQuits) {
  auto r = runApp("back", "wait 1000\nkey back\nwait 100\ntree never.json\n", "--size 1280x800");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_GT(indexOf(r.lines, "end"), indexOf(r.lines, "start app")) << r.out;
  EXPECT_EQ(indexOf(r.lines, "zpet"), -1) << r.out;
  EXPECT_FALSE(fs::exists(r.dir / "never.json")) << "the run ends on the quit request";
  fs::remove_all(r.dir);
}

}  // namespace
