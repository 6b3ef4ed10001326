#pragma once
#include <optional>
#include <string>
#include <vector>

namespace plat {

// One script line: the command word, its numbers and its text argument. `event TYPE [TEXT]` sends a
// bubbling event of that type at the stage, with the text as its value (tests of the app's requests).
struct ScriptCommand {
  int line = 0;
  std::string op;       // wait frames tap press move release tapname key type event deactivate activate
                        // shot tree quit
  double a = 0, b = 0;  // wait: ms; frames: count; tap/press/move/release: x, y; key: key code
  std::string text;     // tapname: name; type: text; shot/tree: file; event: type
  std::optional<std::string> payload;  // event: the text sent as the event's value
};

// A headless run's script: one command a line; blank lines and lines starting with '#' are skipped,
// and so is " # ..." after a command other than `type`.
class Script {
 public:
  // The commands, or nothing with `error` ("line N: ...") for the first bad line.
  static std::optional<Script> parse(const std::string& text, std::string& error);
  static std::optional<Script> load(const std::string& path, std::string& error);
  // One line numbered lineNo: false with `error` ("line N: ...") when bad; `cmd` stays empty for a
  // blank or comment line.
  static bool parseLine(const std::string& raw, int lineNo, std::optional<ScriptCommand>& cmd,
                        std::string& error);
  std::vector<ScriptCommand> commands;
};

}  // namespace plat
