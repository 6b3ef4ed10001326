#pragma once
// Runs the real binary headless, driven by a script, for the end-to-end tests.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace e2e {

namespace fs = std::filesystem;

inline std::string slurp(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

struct Run {
  fs::path dir;
  int code = -1;
  std::string out, err;
  std::vector<std::string> lines;  // standard output, line by line
  bool has(const std::string& line) const { return out.find(line + "\n") != std::string::npos; }
  std::size_t at(const std::string& line) const { return out.find(line + "\n"); }
};

// A fresh folder for one run, named after the test and this process.
inline fs::path freshDir(const std::string& name) {
  fs::path dir = fs::temp_directory_path() / ("lumeko_e2e_" + name + "_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// The options that run the app on the shipped assets as on a Linux desktop.
inline std::string appArgs() {
  return std::string("--assets '") + LUMEKO_ASSETS_DIR + "' --os 'Linux 6.1.0-18-amd64' ";
}

// Runs `lumeko --headless --script run.txt --data DIR/data ARGS` in `dir` (its private folder stays
// there, so a second run in the same folder finds what the first stored). A run that hangs is killed
// before its test's time is up, so that no process outlives the test.
inline Run runIn(const fs::path& dir, const std::string& script, const std::string& args) {
  Run r;
  r.dir = dir;
  std::ofstream(dir / "run.txt") << script;
  std::string cmd = "cd '" + dir.string() + "' && timeout -s KILL 250 '" + LUMEKO_BINARY +
                    "' --headless --script run.txt --data '" + (dir / "data").string() + "' " + args +
                    " >out.txt 2>err.txt";
  int status = std::system(cmd.c_str());
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = slurp(dir / "out.txt");
  r.err = slurp(dir / "err.txt");
  std::istringstream in(r.out);
  for (std::string l; std::getline(in, l);) r.lines.push_back(l);
  return r;
}

inline Run run(const std::string& name, const std::string& script, const std::string& args = "") {
  return runIn(freshDir(name), script, args);
}

// The app on the shipped assets (appArgs()) at a screen size ("1280x800"; "": the app's own) with
// more options, run in `dir` as runIn does.
inline Run runAppIn(const fs::path& dir, const std::string& script, const std::string& size = "",
                    const std::string& more = "") {
  return runIn(dir, script, appArgs() + (size.empty() ? "" : "--size " + size + " ") + more);
}

// The same in a fresh folder named `name`.
inline Run runApp(const std::string& name, const std::string& script, const std::string& size = "",
                  const std::string& more = "") {
  return runAppIn(freshDir(name), script, size, more);
}

// The first object of the tree (depth first) whose `key` is `value`.
inline const nlohmann::json* find(const nlohmann::json& node, const std::string& key,
                                  const std::string& value) {
  if (node.is_object() && node.value(key, "") == value) return &node;
  if (node.is_object() && node.contains("children"))
    for (const auto& c : node["children"])
      if (auto* hit = find(c, key, value)) return hit;
  return nullptr;
}

}  // namespace e2e
