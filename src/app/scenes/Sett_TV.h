#pragma once
#include "scenes/Sett.h"

// The settings screen in the 4:3 layout: its own layout, slider stops and word grids.
class Sett_TV : public Sett {
 public:
  static const LayoutValues TV;
  Sett_TV();
};
