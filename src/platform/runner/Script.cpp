/*
 * Turns script text into a list of checked commands, so whoever runs them needs no further checks
 * of argument count or number syntax. Text comes in from a file or a string, is cut into lines,
 * and each line is trimmed, split into a command word and arguments, and checked against what that
 * word takes. Parsing stops at the first bad line and gives no partial script.
 */
#include "platform/runner/Script.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/core/Event.h"

namespace plat {

namespace {
std::string trim(const std::string& s) {
  auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

bool number(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  // The whole word must be used up, so "12px" fails, and so do "inf", "nan" and "1e400", which
  // strtod accepts but which are not finite.
  return end == s.c_str() + s.size() && std::isfinite(out);
}

// Parses one non-empty, non-comment line; returns an error text or "".
std::string parseCommand(const std::string& line, ScriptCommand& c) {
  std::istringstream in(line);
  in >> c.op;
  // Cutting by the length of the word is right only because parseLine has trimmed the line, so the
  // word starts at offset 0.
  std::string rest = trim(line.substr(c.op.size()));
  // Handled before comments are cut, so "type a #1" keeps "a #1" as its text.
  if (c.op == "type") {
    if (rest.empty()) return "type needs a text";
    c.text = rest;
    return "";
  }
  if (auto hash = rest.find(" #"); hash != std::string::npos) rest = trim(rest.substr(0, hash));
  // In "quit # bye" the trim has already taken the space before '#', so the search for " #" misses
  // it.
  if (rest.starts_with("#")) rest.clear();
  std::vector<std::string> args;
  std::istringstream ar(rest);
  for (std::string w; ar >> w;) args.push_back(w);
  auto want = [&](size_t n) { return args.size() == n; };

  if (c.op == "wait" || c.op == "frames") {
    if (!want(1) || !number(args[0], c.a) || c.a < 0) return c.op + " needs one number of 0 or more";
    if (c.op == "frames" && (c.a != std::floor(c.a) || c.a > 2147483647))
      return "frames needs a whole number";
  } else if (c.op == "tap" || c.op == "press" || c.op == "move" || c.op == "release") {
    if (!want(2) || !number(args[0], c.a) || !number(args[1], c.b))
      return c.op + " needs X Y in screen pixels";
  } else if (c.op == "tapname" || c.op == "shot" || c.op == "tree") {
    if (!want(1)) return c.op + (c.op == "tapname" ? " needs an instance name" : " needs a file name");
    c.text = args[0];
  } else if (c.op == "key") {
    if (!want(1)) return "key needs back, home or a key code";
    if (args[0] == "back") {
      c.a = KEY_BACK;
    } else if (args[0] == "home") {
      c.a = KEY_HOME;
    } else if (!number(args[0], c.a) || c.a != std::floor(c.a) || c.a < 0 || c.a > 2147483647) {
      return "key needs back, home or a key code";
    }
  } else if (c.op == "event") {
    if (args.empty() || args.size() > 2) return "event needs a type and at most one text";
    c.text = args[0];
    if (args.size() == 2) c.payload = args[1];
  } else if (c.op == "deactivate" || c.op == "activate" || c.op == "quit") {
    if (!want(0)) return c.op + " takes no arguments";
  } else {
    return "unknown command '" + c.op + "'";
  }
  return "";
}
}  // namespace

bool Script::parseLine(const std::string& raw, int lineNo, std::optional<ScriptCommand>& cmd,
                       std::string& error) {
  cmd.reset();
  std::string line = trim(raw);
  if (line.empty() || line[0] == '#') return true;
  ScriptCommand c;
  c.line = lineNo;
  if (auto e = parseCommand(line, c); !e.empty()) {
    error = "line " + std::to_string(lineNo) + ": " + e;
    return false;
  }
  cmd = std::move(c);
  return true;
}

std::optional<Script> Script::parse(const std::string& text, std::string& error) {
  Script s;
  std::istringstream in(text);
  int n = 0;
  for (std::string raw; std::getline(in, raw);) {
    std::optional<ScriptCommand> c;
    // Blank and comment lines are counted too, so the number in an error matches the file.
    if (!parseLine(raw, ++n, c, error)) return std::nullopt;
    if (c) s.commands.push_back(std::move(*c));
  }
  return s;
}

std::optional<Script> Script::load(const std::string& path, std::string& error) {
  // Binary mode leaves line ends as they are; the '\r' of a CRLF line goes in trim.
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    error = "cannot read the script " + path;
    return std::nullopt;
  }
  std::stringstream ss;
  ss << f.rdbuf();
  return parse(ss.str(), error);
}

}  // namespace plat
