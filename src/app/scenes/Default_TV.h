#pragma once
#include "scenes/Default.h"

// The logo intro in the 4:3 layout: the same behaviour on its own layout.
class Default_TV : public Default {
 public:
  Default_TV();
};
