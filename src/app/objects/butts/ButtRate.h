#pragma once
#include "objects/butts/ButtHold.h"

// The main menu's hold-to-confirm button of type "rate".
class ButtRate : public ButtHold {
 public:
  explicit ButtRate(int delay = 3) : ButtHold("rate", "ButtRate", delay) {}
};
