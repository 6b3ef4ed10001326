#pragma once
#include <vector>

#include "objects/gears/GearEntry.h"

// The gears game. Its gear layout list is class-wide: the gears and loudspeakers read their entry
// by their index.
class Gears {
 public:
  static inline std::vector<GearEntry> poleKol;
};
