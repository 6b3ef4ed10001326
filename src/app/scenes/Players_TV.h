#pragma once
#include "scenes/Players.h"

// The players carousel in the 4:3 layout: the same behaviour, its card row a little higher.
class Players_TV : public Players {
 public:
  static constexpr double ROW_Y_TV = 140;
  Players_TV();
};
