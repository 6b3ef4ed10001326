#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "LumekoRun.h"

namespace fs = std::filesystem;
using nlohmann::json;

// The real binary from the splash through the logo intro to a working main menu, in both layouts.
namespace {

using namespace e2e;

TEST(MenuE2E, SplashIntroThenAWorkingMenuInBothLayouts) {
  struct Case {
    const char* size;
    const char* cls;
  } cases[] = {{"1280x800", "Menu"}, {"1024x768", "Menu_TV"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    // Splash (1 s) and the logo intro (7 s) run out by themselves; then the menu shows.
    auto r = runApp(std::string("menu_") + c.cls,
                    "wait 10000\n"
                    "tree menu.json\n"
                    "shot menu.png\n"
                    "deactivate\n"
                    "wait 200\n"
                    "activate\n"
                    "tapname records_btn\n"
                    "wait 100\n"
                    "tree after.json\n",
                    c.size);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(r.has("nacti Menu")) << r.out;
    auto tree = json::parse(slurp(r.dir / "menu.json"));
    const json* menu = find(tree, "class", c.cls);
    ASSERT_TRUE(menu) << tree.dump(1).substr(0, 2000);
    for (const char* name : {"Sett_btn", "players_mc", "records_btn", "info_btn", "kolo0", "kolo7"})
      EXPECT_TRUE(find(*menu, "name", name)) << name;
    EXPECT_TRUE(find(*menu, "class", "ButtRate"));
    EXPECT_TRUE(find(*menu, "class", "ButtMoreGames"));
    EXPECT_TRUE(fs::exists(r.dir / "menu.png"));

    // Only the wide menu pauses its sounds in the background.
    const bool wide = std::string(c.cls) == "Menu";
    EXPECT_EQ(r.has("sleep"), wide);
    EXPECT_EQ(r.has("wake"), wide);

    // A tap on a scene button asks the container for its scene; a screen that does not exist
    // yet leaves the menu where it was.
    EXPECT_TRUE(r.has("nacti Records")) << r.out;
    auto after = json::parse(slurp(r.dir / "after.json"));
    std::string records = std::string("Chyba: Trida sceny \"norvane.scenes.Records") +
                          (std::string(c.cls) == "Menu" ? "" : "_TV") + "\" neexistuje!";
    if (r.has(records)) {
      EXPECT_TRUE(find(after, "class", c.cls));
    }
  }
}

}  // namespace
