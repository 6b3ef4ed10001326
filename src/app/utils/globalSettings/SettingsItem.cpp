/*
 * Looks up a setting's label by index and its index by label; currentState is a public field, so
 * its range is checked at each read.
 */
#include "utils/globalSettings/SettingsItem.h"

#include <algorithm>

const std::string& SettingsItem::currentStateLabel() const {
  static const std::string none;
  if (currentState < 0 || currentState >= static_cast<int>(states.size())) return none;
  return states[static_cast<std::size_t>(currentState)];
}

int SettingsItem::indexOf(const std::string& label) const {
  auto it = std::find(states.begin(), states.end(), label);
  return it == states.end() ? -1 : static_cast<int>(it - states.begin());
}
