#pragma once
#include "scenes/Info.h"

// The info screen in the 4:3 layout: its own layout and a smaller bottom margin.
class Info_TV : public Info {
 public:
  static const LayoutValues TV;
  Info_TV();
};
