#pragma once
#include "scenes/GameSelect.h"

// The game selection in the 4:3 layout: its own layout and letter-case knob stops.
class GameSelect_TV : public GameSelect {
 public:
  static const LayoutValues TV;
  GameSelect_TV();
};
