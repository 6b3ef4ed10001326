/*
 * Plays one fixed script per screen size and judges the run only after the process has ended, from
 * what it left behind: two object trees, a screenshot and the printed sound lines. The script
 * order decides what each tree shows, the first being dumped before the drag and the second after
 * the back key. The table pairs each size with the class names expected there, so a wrong layout
 * choice fails as a missing class.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "LumekoRun.h"

namespace fs = std::filesystem;
using nlohmann::json;

// The real binary: the menu's records button opens the records screen, a drag pages its cards,
// the back key returns to the menu; in both layouts.
namespace {

using namespace e2e;

TEST(RecordsE2E, OpenPageAndBackInBothLayouts) {
  struct Case {
    const char* size;
    const char* cls;
    const char* menu;
    int rightCardX;  // a point on the right card, in screen pixels
  } cases[] = {{"1280x800", "Records", "Menu", 1000}, {"1024x768", "Records_TV", "Menu_TV", 900}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    // The drag keeps its height and moves 200 pixels left, so 1000 becomes 800 and 900 becomes
    // 700.
    const std::string x = std::to_string(c.rightCardX), x2 = std::to_string(c.rightCardX - 200);
    auto r = runApp(std::string("records_") + c.cls,
                    "wait 10000\n"
                    "tapname records_btn\n"
                    "wait 1500\n"
                    "tree records.json\n"
                    "press " +
                        x +
                        " 420\n"
                        "move " +
                        x2 +
                        " 420\n"
                        "release " +
                        x2 +
                        " 420\n"
                        "wait 600\n"
                        "shot paged.png\n"
                        "key back\n"
                        "wait 1500\n"
                        "tree back.json\n",
                    c.size, "--trace-sounds");
    ASSERT_EQ(r.code, 0) << r.err;
    auto tree = json::parse(slurp(r.dir / "records.json"));
    // The pointer leads into tree, and searching below it keeps a match elsewhere on the stage
    // from counting.
    const json* screen = find(tree, "class", c.cls);
    ASSERT_TRUE(screen) << r.out;
    EXPECT_TRUE(
        find(*screen, "class", std::string("RecordCard") + (c.cls == std::string("Records") ? "" : "_TV")));
    EXPECT_TRUE(find(*screen, "class", "RecordTable"));
    EXPECT_TRUE(r.has("sound snd/effects/slide.mp3")) << r.out;
    EXPECT_TRUE(fs::exists(r.dir / "paged.png"));
    auto back = json::parse(slurp(r.dir / "back.json"));
    EXPECT_TRUE(find(back, "class", c.menu));
    EXPECT_FALSE(find(back, "class", c.cls));
  }
}

}  // namespace
