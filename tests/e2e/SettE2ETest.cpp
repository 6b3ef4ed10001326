/*
 * Makes one scripted run per window size through the settings scene, then judges it from two
 * sources: the object tree dumped before the back key, and the output lines that the tap and the
 * key caused. Both runs share one script and differ only in size and expected scene class.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "LumekoRun.h"

namespace fs = std::filesystem;
using nlohmann::json;

// The real binary on the settings screen, in both layouts: the grid of the first category, a tab,
// the back key to the main menu.
namespace {

using namespace e2e;

TEST(SettE2E, TheScreenShowsItsControlsAndTheBackKeyGoesToTheMenu) {
  for (auto [size, cls] : {std::pair{"1280x800", "Sett"}, std::pair{"1024x768", "Sett_TV"}}) {
    SCOPED_TRACE(size);
    auto r = runApp(std::string("sett_") + cls,
                    "wait 9000\n"
                    "event loadScene Sett\n"
                    "wait 500\n"
                    "tapname kat5\n"
                    "wait 200\n"
                    "tree sett.json\n"
                    "key back\n"
                    "wait 200\n",
                    size, "--trace-sounds");
    ASSERT_EQ(r.code, 0) << r.err;
    auto tree = json::parse(slurp(r.dir / "sett.json"));
    // The names below are looked up inside this node, so an object of the same name elsewhere in
    // the tree cannot satisfy the check.
    const json* scene = find(tree, "class", cls);
    ASSERT_TRUE(scene) << tree.dump(1).substr(0, 2000);
    for (const char* name : {"back", "music", "sounds", "speed", "letters", "jmeno_txt", "kat0", "kat5",
                             "lowWords", "lowWords_spell", "kontSlova"})
      EXPECT_TRUE(find(*scene, "name", name)) << name;
    EXPECT_TRUE(r.has("sound snd/default_button.mp3")) << r.out;
    EXPECT_TRUE(r.has("nacti Menu")) << r.out;
    fs::remove_all(r.dir);
  }
}

}  // namespace
