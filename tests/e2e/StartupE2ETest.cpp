#include <cairo.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "LumekoRun.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using e2e::Run;
using e2e::slurp;

// The real binary, headless, in a fresh folder with a private folder of its own.
Run runApp(const std::string& name, const std::string& script, const std::string& args) {
  return e2e::run("start_" + name, script, e2e::appArgs() + args);
}

const json* find(const json& node, const std::string& cls) {
  return e2e::find(node, "class", cls);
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
