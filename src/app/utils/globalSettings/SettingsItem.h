#pragma once
#include <string>
#include <vector>

// One multi-state setting: its state labels and the index of the current state.
class SettingsItem {
 public:
  explicit SettingsItem(std::vector<std::string> states) : states(std::move(states)) {}

  const std::vector<std::string> states;
  int currentState = 0;

  // states[currentState]; "" when currentState is not an index of states.
  const std::string& currentStateLabel() const;
  // The index of the label in states, or -1.
  int indexOf(const std::string& label) const;
};
