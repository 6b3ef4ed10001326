// Resident memory over repeated play, through the real binary as a family runs it: `lumeko
// --headless --script -` on the shipped assets, driven line by line from here. A round is one word
// machine game (the spoken word heard in the "sound" lines, its open lid found in the tree and
// tapped, twelve words to the win) and one gears game (every gear dragged onto its loudspeaker),
// each started from its tile on the game selection and ended by the game's own way back there.
// After each game, at rest on the game selection, the process's resident memory is read from
// /proc/PID/status.
//
// Prints: round, game, what was won, resident MB, growth over the first round. Goal: after five rounds resident
// memory is within 15 MB of the first round's.
//
// With --sounds it then prints what the sounds take decoded: those each screen started in the run,
// and every packaged sound by folder (the figures behind the sound cache's budget).
//
//   bench_memory [--rounds N] [--size WxH] [--binary PATH] [--sounds]
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include "platform/media/Mixer.h"
#include "platform/media/Mp3Decoder.h"
#include "platform/store/Files.h"
#include "PipedBinary.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr double kGoalMb = 15;

// The app as a child process: commands on its standard input, its output read back.
class Child : public e2e::PipedBinary {
 public:
  using PipedBinary::PipedBinary;
  std::function<void(const std::string&)> onLine;  // every line but the trees
  // Runs everything sent so far and returns the tree after it; the other lines on the way are added
  // to `lines`.
  std::optional<json> tree(std::vector<std::string>& lines) {
    send("tree -");
    std::string line;
    while (readLine(line)) {
      if (!line.empty() && line[0] == '{') {
        auto t = json::parse(line, nullptr, false);
        if (t.is_discarded()) return std::nullopt;
        return t;
      }
      if (onLine) onLine(line);
      lines.push_back(line);
    }
    return std::nullopt;
  }
};

double residentMb(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/status");
  std::string key;
  while (f >> key) {
    if (key == "VmRSS:") {
      double kb = 0;
      f >> kb;
      return kb / 1024;
    }
    f.ignore(1 << 12, '\n');
  }
  return 0;
}

void collect(const json& o, const std::string& cls, std::vector<const json*>& out) {
  if (o.value("class", "") == cls) out.push_back(&o);
  for (auto& c : o["children"]) collect(c, cls, out);
}

std::string lower(std::string s) {
  for (auto& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return s;
}

// The word a lid shows once it is open ("" while it is shut).
std::string lidWord(const json& lid) {
  for (auto& c : lid["children"])
    if (c.value("name", "") == "slovo_txt" && c.value("visible", false)) return lower(c.value("text", ""));
  return "";
}

std::string centre(const json& o) {
  const auto& b = o["bounds"];
  return std::to_string(b["x"].get<double>() + b["width"].get<double>() / 2) + " " +
         std::to_string(b["y"].get<double>() + b["height"].get<double>() / 2);
}

bool has(const std::vector<std::string>& lines, const std::string& line) {
  for (auto& l : lines)
    if (l == line) return true;
  return false;
}

// One word machine game from the game selection back to it: each time the machine says a word, the
// lid that shows it is tapped once it is open.
int playWordMachine(Child& app) {
  static const std::regex said(R"(sound snd/words/aa0[12]_(.+)\.mp3)");
  int right = 0;
  app.send("tapname hra2");
  std::string word;
  int said_ = 0, tappedFor = -1;
  std::vector<std::string> lines;
  for (int poll = 0; poll < 3000; ++poll) {  // 300 s of game time at most
    app.send("wait 100");
    std::size_t seen = lines.size();
    auto t = app.tree(lines);
    if (!t) return 0;
    for (std::size_t i = seen; i < lines.size(); ++i) {
      std::smatch m;
      if (std::regex_match(lines[i], m, said)) word = m[1], ++said_;
      if (lines[i].rfind("sound snd/hlasky/ok", 0) == 0) ++right;
      if (lines[i] == "nacti GameSelect") return right;
    }
    if (word.empty() || tappedFor == said_) continue;
    std::vector<const json*> lids;
    collect(*t, "Poklop", lids);
    for (auto* l : lids)
      if (lidWord(*l) == word) {
        app.send("tap " + centre(*l));
        tappedFor = said_;
        break;
      }
  }
  return 0;
}

// One gears game: every gear dragged onto its loudspeaker, then the game goes back by itself.
int playGears(Child& app) {
  app.send("tapname hra4");
  app.send("wait 6000");
  std::vector<std::string> lines;
  auto t = app.tree(lines);
  if (!t) return 0;
  std::vector<const json*> repro, kola;
  collect(*t, "Repro", repro);
  collect(*t, "Kolo", kola);
  if (kola.empty() || kola.size() != repro.size()) return 0;
  auto at = [](const json& o) { return std::to_string(o["x"].get<double>()) + " " + std::to_string(o["y"].get<double>()); };
  for (std::size_t i = 0; i < kola.size(); ++i) {
    app.send("press " + at(*kola[i]));
    app.send("move " + at(*repro[i]));
    app.send("release " + at(*repro[i]));
    app.send("wait 300");
  }
  for (int poll = 0; poll < 60; ++poll) {
    if (has(lines, "nacti GameSelect")) return has(lines, "sound snd/gears/hra5_konec.mp3") ? int(kola.size()) : 0;
    app.send("wait 500");
    if (!app.tree(lines)) return 0;
  }
  return 0;
}

// What a sound file takes decoded, as the game keeps it (stereo float at the mixer's rate).
double decodedMb(const std::string& path) {
  static std::map<std::string, double> known;
  if (auto it = known.find(path); it != known.end()) return it->second;
  double mb = 0;
  if (auto bytes = plat::Files::read(path))
    if (auto pcm = plat::Mp3Decoder::decode(*bytes, plat::Mixer::kRate, nullptr))
      mb = static_cast<double>(pcm->samples.size() * sizeof(float)) / (1 << 20);
  return known[path] = mb;
}

// The sounds each screen started in the run (music counted where it started), decoded: the largest
// single visit and all visits together; then every packaged sound by folder.
void printSounds(const std::vector<std::pair<std::string, std::multiset<std::string>>>& visits) {
  auto mbOf = [](const auto& files, double* music) {
    double mb = 0;
    for (auto& f : files) {
      double m = decodedMb(std::string(LUMEKO_ASSETS_DIR) + "/" + f);
      mb += m;
      if (music && f.rfind("snd/music/", 0) == 0) *music += m;
    }
    return mb;
  };
  struct Tally {
    std::set<std::string> all;
    double visitMb = 0, visitMusic = 0;
    std::size_t visitFiles = 0, visitStarts = 0;
  };
  std::map<std::string, Tally> screens;
  for (auto& [screen, files] : visits) {
    auto& t = screens[screen];
    t.all.insert(files.begin(), files.end());
    std::set<std::string> distinct(files.begin(), files.end());
    double music = 0, mb = mbOf(distinct, &music);
    if (mb > t.visitMb)
      t.visitMb = mb, t.visitMusic = music, t.visitFiles = distinct.size(), t.visitStarts = files.size();
  }
  std::printf("\nsounds decoded (stereo float at %d Hz) that each screen started in the run\n",
              plat::Mixer::kRate);
  // Files started more than once in the whole run: what a cache saves decoding again.
  std::multiset<std::string> starts;
  for (auto& v : visits) starts.insert(v.second.begin(), v.second.end());
  std::set<std::string> again, againNoMusic;
  for (auto& f : starts)
    if (starts.count(f) > 1) {
      again.insert(f);
      if (f.rfind("snd/music/", 0) != 0) againNoMusic.insert(f);
    }
  std::printf("(the largest visit of each screen: sounds started, distinct files, their MB, of it music;\n"
              "then the distinct files of all its visits together, and of those the ones started again)\n");
  std::printf("%-14s %7s %7s %8s %8s %10s %8s %9s\n", "screen", "starts", "files", "MB", "music", "all files",
              "all MB", "again MB");
  for (auto& [screen, t] : screens) {
    std::set<std::string> mine;
    for (auto& f : t.all)
      if (again.count(f)) mine.insert(f);
    std::printf("%-14s %7zu %7zu %8.1f %8.1f %10zu %8.1f %9.1f\n", screen.c_str(), t.visitStarts, t.visitFiles,
                t.visitMb, t.visitMusic, t.all.size(), mbOf(t.all, nullptr), mbOf(mine, nullptr));
  }
  std::printf("started again in the run: %zu files, %.1f MB decoded; without music %zu files, %.1f MB\n",
              again.size(), mbOf(again, nullptr), againNoMusic.size(), mbOf(againNoMusic, nullptr));
  std::map<std::string, std::pair<int, double>> folders;
  const fs::path snd = fs::path(LUMEKO_ASSETS_DIR) / "snd";
  for (auto& e : fs::recursive_directory_iterator(snd)) {
    if (e.path().extension() != ".mp3") continue;
    std::string rel = fs::relative(e.path(), snd).string();
    auto slash = rel.find('/');
    auto& f = folders[slash == std::string::npos ? "(top)" : rel.substr(0, slash)];
    ++f.first;
    f.second += decodedMb(e.path().string());
  }
  std::printf("\nevery packaged sound decoded, by folder\n%-14s %7s %10s\n", "folder", "files", "MB");
  int n = 0;
  double all = 0;
  for (auto& [folder, f] : folders) {
    std::printf("%-14s %7d %10.1f\n", folder.c_str(), f.first, f.second);
    n += f.first, all += f.second;
  }
  std::printf("%-14s %7d %10.1f\n", "all", n, all);
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 5;
  bool withSounds = false;
  std::string size = "1280x800", binary = LUMEKO_BINARY;
  for (int i = 1; i < argc; ++i)
    if (!std::strcmp(argv[i], "--sounds")) withSounds = true;
  for (int i = 1; i + 1 < argc; ++i) {
    if (!std::strcmp(argv[i], "--rounds")) rounds = std::max(1, std::atoi(argv[i + 1]));
    else if (!std::strcmp(argv[i], "--size")) size = argv[i + 1];
    else if (!std::strcmp(argv[i], "--binary")) binary = argv[i + 1];
  }
  const fs::path data = fs::temp_directory_path() / ("lumeko_bench_memory_" + std::to_string(::getpid()));
  fs::remove_all(data);
  Child app(binary, {"--headless", "--script", "-", "--trace-sounds", "--seed", "7", "--size", size,
                     "--assets", LUMEKO_ASSETS_DIR, "--os", "Linux 6.1.0-18-amd64", "--data", data.string()});
  if (!app.ok()) return 1;
  // Each visit of a screen and the sound files started during it.
  std::vector<std::pair<std::string, std::multiset<std::string>>> sounds = {{"Intro", {}}};
  app.onLine = [&](const std::string& l) {
    if (l.rfind("nacti ", 0) == 0) sounds.push_back({l.substr(6), {}});
    if (l.rfind("sound ", 0) == 0) sounds.back().second.insert(l.substr(6));
  };
  std::vector<std::string> lines;
  app.send("wait 9000");  // the logo intro, then the main menu
  app.send("event loadScene GameSelect");
  app.send("wait 1500");
  if (!app.tree(lines)) return 1;
  std::printf("%s: resident memory after each game, at rest on the game selection\n", size.c_str());
  std::printf("%-6s %-13s %-9s %7s %16s %8s\n", "round", "game", "won", "RSS MB", "over round 1 MB", "wall s");
  std::printf("%-6s %-13s %-9s %7.1f\n", "0", "(start)", "", residentMb(app.pid()));
  double first = 0, last = 0, most = 0;
  for (int r = 1; r <= rounds; ++r) {
    for (auto [name, play, unit] : {std::tuple{"word machine", &playWordMachine, "words"},
                                    std::tuple{"gears", &playGears, "gears"}}) {
      auto t0 = std::chrono::steady_clock::now();
      int won = play(app);
      if (won == 0) {
        std::printf("%-6d %-13s (the game did not end in a win on the game selection)\n", r, name);
        fs::remove_all(data);
        return 1;
      }
      app.send("wait 1500");
      if (!app.tree(lines)) return 1;
      double mb = residentMb(app.pid());
      double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      std::string w = std::to_string(won) + " " + unit;
      if (r == 1 && std::strcmp(name, "gears") == 0) first = mb;
      if (r == 1)
        std::printf("%-6d %-13s %-9s %7.1f %16s %8.1f\n", r, name, w.c_str(), mb, "", wall);
      else
        std::printf("%-6d %-13s %-9s %7.1f %+16.1f %8.1f\n", r, name, w.c_str(), mb, mb - first, wall);
      std::fflush(stdout);
      last = mb;
      if (r > 1) most = std::max(most, mb - first);
    }
  }
  app.finish();
  fs::remove_all(data);
  const double growth = last - first;
  std::printf("growth over round 1: %+.1f MB after round %d, %+.1f MB at most (goal: at most %.0f MB) %s\n",
              growth, rounds, most, kGoalMb, most <= kGoalMb ? "ok" : "OVER");
  if (withSounds) printSounds(sounds);
  return 0;
}
