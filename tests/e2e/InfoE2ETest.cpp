#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "LumekoRun.h"

namespace fs = std::filesystem;
using nlohmann::json;

// The real binary, in both layouts: the menu's info button opens the info screen, a drag scrolls
// its text, a double tap and the back key return to the menu with the button sound.
namespace {

using namespace e2e;

double textY(const fs::path& file, const std::string& cls) {
  auto tree = json::parse(slurp(file));
  const json* scene = find(tree, "class", cls);
  EXPECT_TRUE(scene) << tree.dump(1).substr(0, 2000);
  if (!scene) return 0;
  EXPECT_TRUE(find(*scene, "name", "back"));
  const json* text = find(*scene, "name", "text_mc");
  EXPECT_TRUE(text);
  return text ? text->value("y", 0.0) : 0;
}

// After `from`: the menu is requested and the button sound starts (it may start a turn later).
bool backWithSound(const Run& r, std::size_t from) {
  return r.out.find("nacti Menu\n", from) != std::string::npos &&
         r.out.find("sound snd/default_button.mp3\n", from) != std::string::npos;
}

}  // namespace

TEST(InfoE2E, OpensFromTheMenuScrollsAndADoubleTapGoesBack) {
  for (auto [size, cls] : {std::pair{"1280x800", "Info"}, std::pair{"1024x768", "Info_TV"}}) {
    SCOPED_TRACE(size);
    auto r = runApp(std::string("info_") + cls,
                    "wait 9000\n"
                    "event loadScene Menu\n"
                    "wait 500\n"
                    "tapname info_btn\n"
                    "wait 500\n"
                    "tree rest.json\n"
                    "press 500 600\n"
                    "move 500 300\n"
                    "wait 300\n"
                    "release 500 300\n"
                    "wait 2000\n"
                    "tree scrolled.json\n"
                    "tap 500 400\n"
                    "wait 100\n"
                    "tap 500 400\n"
                    "wait 500\n",
                    size, "--trace-sounds");
    ASSERT_EQ(r.code, 0) << r.err;
    const double rest = textY(r.dir / "rest.json", cls);
    EXPECT_LT(textY(r.dir / "scrolled.json", cls), rest - 300) << "dragged 300 up and coasted on";
    ASSERT_TRUE(r.has("nacti Info")) << r.out;
    const auto info = r.at("nacti Info");
    EXPECT_TRUE(backWithSound(r, info)) << r.out;
    fs::remove_all(r.dir);

    r = runApp(std::string("info_") + cls + "_key",
               "wait 9000\nevent loadScene Info\nwait 500\nkey back\nwait 200\n", size, "--trace-sounds");
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_TRUE(r.has("nacti Info")) << r.out;
    EXPECT_TRUE(backWithSound(r, r.at("nacti Info"))) << r.out;
    fs::remove_all(r.dir);
  }
}
