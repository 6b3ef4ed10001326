#pragma once
#include "scenes/Records.h"

// The records screen in the 4:3 layout: its own layout and card slots.
class Records_TV : public Records {
 public:
  static const LayoutValues TV;
  Records_TV();
};
