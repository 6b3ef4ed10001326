#pragma once
#include "objects/butts/ButtHold.h"

// The main menu's hold-to-confirm button of type "more_games".
class ButtMoreGames : public ButtHold {
 public:
  explicit ButtMoreGames(int delay = 3) : ButtHold("more_games", "ButtMoreGames", delay) {}
};
