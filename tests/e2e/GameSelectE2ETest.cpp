#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace fs = std::filesystem;
using nlohmann::json;

// The real binary on the game selection, in both layouts: the greeting, a tile that starts the
// gears game after its voice while the back key waits, and the back key to the players.
namespace {

std::string slurp(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

struct Run {
  fs::path dir;
  int code = -1;
  std::string out, err;
  bool has(const std::string& line) const { return out.find(line + "\n") != std::string::npos; }
  std::size_t at(const std::string& line) const { return out.find(line + "\n"); }
};

Run runApp(const std::string& name, const std::string& script, const std::string& size) {
  Run r;
  r.dir = fs::temp_directory_path() / ("lumeko_gameselect_" + name + "_" + std::to_string(::getpid()));
  fs::remove_all(r.dir);
  fs::create_directories(r.dir);
  std::ofstream(r.dir / "run.txt") << script;
  std::string cmd = "cd '" + r.dir.string() + "' && '" + LUMEKO_BINARY +
                    "' --headless --script run.txt --assets '" + LUMEKO_ASSETS_DIR + "' --data '" +
                    (r.dir / "data").string() + "' --os 'Linux 6.1.0-18-amd64' --size " + size +
                    " --trace-sounds >out.txt 2>err.txt";
  int status = std::system(cmd.c_str());
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = slurp(r.dir / "out.txt");
  r.err = slurp(r.dir / "err.txt");
  return r;
}

const json* find(const json& node, const std::string& key, const std::string& value) {
  if (node.value(key, "") == value) return &node;
  if (node.contains("children"))
    for (const auto& c : node["children"])
      if (auto* hit = find(c, key, value)) return hit;
  return nullptr;
}

}  // namespace

TEST(GameSelectE2E, GearsTileStartsTheGameAfterItsVoiceAndBackGoesToThePlayers) {
  for (auto [size, cls] : {std::pair{"1280x800", "GameSelect"}, std::pair{"1024x768", "GameSelect_TV"}}) {
    SCOPED_TRACE(size);
    auto r = runApp(cls,
                    "wait 9000\n"
                    "event loadScene GameSelect\n"
                    "wait 500\n"
                    "tree select.json\n"
                    "tapname hra4\n"
                    "key back\n"
                    "wait 3000\n",
                    size);
    ASSERT_EQ(r.code, 0) << r.err;
    auto tree = json::parse(slurp(r.dir / "select.json"));
    const json* scene = find(tree, "class", cls);
    ASSERT_TRUE(scene) << tree.dump(1).substr(0, 2000);
    for (const char* name :
         {"hra0", "hra2", "hra4", "hra5", "level0", "level6", "letters", "lettersTlac2", "back"})
      EXPECT_TRUE(find(*scene, "name", name)) << name;
    EXPECT_TRUE(r.has("sound snd/gameSelect/gameSelect_uvod.mp3")) << r.out;
    EXPECT_TRUE(r.has("sound snd/gameSelect/gameSelect_hra5_active.mp3")) << r.out;
    EXPECT_LT(r.at("sound snd/gameSelect/gameSelect_hra5_active.mp3"), r.at("nacti Gears")) << r.out;
    EXPECT_TRUE(r.has("Chyba: Trida sceny \"norvane.scenes.Gears\" neexistuje!")) << r.out;
    EXPECT_FALSE(r.has("nacti Players")) << "the back key waits while the game starts\n" << r.out;
    fs::remove_all(r.dir);

    r = runApp(std::string(cls) + "_back",
               "wait 9000\nevent loadScene GameSelect\nwait 500\nkey back\nwait 200\n", size);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(r.has("nacti Players")) << r.out;
    fs::remove_all(r.dir);
  }
}
