/*
 * Plays one turn over a pipe: the test sends script lines, reads the app's answers and chooses its
 * tap from them. Driven asks for a tree and reads up to the JSON line, storing the sound lines it
 * passes; the helpers then pick objects out of that tree. Sounds are therefore only noticed when a
 * tree is requested.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "LumekoRun.h"
#include "PipedBinary.h"

namespace fs = std::filesystem;

namespace {

// The app on a private data folder; every "sound" line on the way to a tree is kept.
class Driven : public e2e::PipedBinary {
 public:
  explicit Driven(const fs::path& data)
      : PipedBinary(LUMEKO_BINARY, {"--headless", "--script", "-", "--trace-sounds", "--seed", "5",
                                    "--data", data.string()}) {}
  // The next tree.
  std::optional<nlohmann::json> tree() {
    send("tree -");
    std::string line;
    while (readLine(line)) {
      // Drops the six characters of "sound ", leaving the path alone.
      if (line.rfind("sound ", 0) == 0) sounds.push_back(line.substr(6));
      // Parsing without exceptions gives a discarded value for broken JSON, which the caller must
      // tell apart from the empty result at the end of output.
      if (!line.empty() && line[0] == '{') return nlohmann::json::parse(line, nullptr, false);
    }
    return std::nullopt;
  }
  std::vector<std::string> sounds;
};

// Parents come before their children and siblings keep their order, so the results follow the
// tree.
void collect(const nlohmann::json& o, const std::string& cls, std::vector<nlohmann::json>& out) {
  if (o.value("class", "") == cls) out.push_back(o);
  if (o.contains("children"))
    for (auto& c : o["children"]) collect(c, cls, out);
}

std::string childText(const nlohmann::json& o, bool needVisible) {
  for (auto& c : o["children"])
    if (c.value("name", "") == "slovo_txt" && (!needVisible || c.value("visible", false)))
      return c.value("text", "");
  return "";
}

std::string lower(std::string s) {
  // The cast matters: tolower is undefined for negative char values other than EOF.
  for (auto& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return s;
}

}  // namespace

// A program plays one turn from outside: it hears the word in the sound lines, finds the lid that
// shows it in the tree, taps it, and sees the first card show the word.
TEST(WordMachineE2E, AProgramPlaysATurnFromOutside) {
  const fs::path dir = e2e::freshDir("wm");
  Driven app(dir / "data");
  ASSERT_TRUE(app.ok());
  app.send("wait 3000");
  app.send("event loadScene WordMachine");
  const std::regex said(R"(snd/words/aa0[12]_(.+)\.mp3)");
  std::string word;
  nlohmann::json target;
  // Gives up after 300 waits of 100, and stops as soon as a lid matches.
  for (int i = 0; i < 300 && target.is_null(); ++i) {
    app.send("wait 100");
    auto t = app.tree();
    ASSERT_TRUE(t && !t->is_discarded());
    std::smatch m;
    // Goes through all sounds so far, so the latest spoken word wins; "snd/words/aa01_dum.mp3"
    // would give "dum".
    for (auto& s : app.sounds)
      if (std::regex_match(s, m, said)) word = m[1];
    std::vector<nlohmann::json> lids;
    collect(*t, "Poklop", lids);
    for (auto& l : lids)
      if (!word.empty() && lower(childText(l, true)) == word) target = l;
  }
  ASSERT_FALSE(target.is_null()) << "no open lid showed the spoken word '" << word << "'";
  const auto& b = target["bounds"];
  app.send("tap " + std::to_string(b["x"].get<double>() + b["width"].get<double>() / 2) + " " +
           std::to_string(b["y"].get<double>() + b["height"].get<double>() / 2));
  app.send("wait 200");
  // This request also gathers the sounds made since the tap, which the voice check below needs.
  auto t = app.tree();
  ASSERT_TRUE(t);
  std::vector<nlohmann::json> cards;
  collect(*t, "Slovo", cards);
  ASSERT_EQ(cards.size(), 6u);
  EXPECT_EQ(lower(childText(cards[0], false)), word);
  EXPECT_EQ(childText(cards[1], false), "?");
  bool ok = false;
  for (auto& s : app.sounds) ok = ok || s.rfind("snd/hlasky/ok", 0) == 0;
  EXPECT_TRUE(ok) << "the right-answer voice";
  EXPECT_EQ(app.finish(), 0);
  fs::remove_all(dir);
}
