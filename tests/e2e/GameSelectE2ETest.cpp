/*
 * Plays a script of timed commands in the application, then judges the run by its exit code, its
 * printed lines and a dumped scene tree. Each screen size gets two separate runs, one that taps a
 * tile and one that only presses back.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "LumekoRun.h"

namespace fs = std::filesystem;
using nlohmann::json;

using namespace e2e;

// The real binary on the game selection, in both layouts: the greeting, a tile that starts the
// gears game after its voice while the back key waits, and the back key to the players.
TEST(GameSelectE2E, GearsTileStartsTheGameAfterItsVoiceAndBackGoesToThePlayers) {
  for (auto [size, cls] : {std::pair{"1280x800", "GameSelect"}, std::pair{"1024x768", "GameSelect_TV"}}) {
    SCOPED_TRACE(size);
    // The tree is dumped before the tap, while the selection is still shown. The back key follows
    // the tap with no wait, so it arrives before the game has loaded.
    auto r = runApp(std::string("gameselect_") + cls,
                    "wait 9000\n"
                    "event loadScene GameSelect\n"
                    "wait 500\n"
                    "tree select.json\n"
                    "tapname hra4\n"
                    "key back\n"
                    "wait 3000\n",
                    size, "--trace-sounds");
    ASSERT_EQ(r.code, 0) << r.err;
    auto tree = json::parse(slurp(r.dir / "select.json"));
    const json* scene = find(tree, "class", cls);
    ASSERT_TRUE(scene) << tree.dump(1).substr(0, 2000);
    // The search starts at the scene's node, so a same-named node elsewhere in the tree does not
    // count.
    for (const char* name :
         {"hra0", "hra2", "hra4", "hra5", "level0", "level6", "letters", "lettersTlac2", "back"})
      EXPECT_TRUE(find(*scene, "name", name)) << name;
    EXPECT_TRUE(r.has("sound snd/gameSelect/gameSelect_uvod.mp3")) << r.out;
    // The numbers differ by one: tapping hra4 plays the hra5 voice.
    EXPECT_TRUE(r.has("sound snd/gameSelect/gameSelect_hra5_active.mp3")) << r.out;
    EXPECT_LT(r.at("sound snd/gameSelect/gameSelect_hra5_active.mp3"), r.at("nacti Gears")) << r.out;
    EXPECT_FALSE(r.has("Chyba: Trida sceny \"norvane.scenes.Gears\" neexistuje!")) << r.out;
    EXPECT_TRUE(r.has("sound snd/gears/hra5_uvod.mp3")) << "the game started\n" << r.out;
    EXPECT_FALSE(r.has("nacti Players")) << "the back key waits while the game starts\n" << r.out;
    fs::remove_all(r.dir);

    // Without a tap the same key does load Players, which gives the missing line in the first run
    // its meaning.
    r = runApp(std::string("gameselect_") + cls + "_back",
               "wait 9000\nevent loadScene GameSelect\nwait 500\nkey back\nwait 200\n", size,
               "--trace-sounds");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(r.has("nacti Players")) << r.out;
    fs::remove_all(r.dir);
  }
}
