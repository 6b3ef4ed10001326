#pragma once
#include "scenes/WordMachine.h"

// The word machine in the 4:3 layout: the same game on its own layout numbers.
class WordMachine_TV : public WordMachine {
 public:
  static const Rozlozeni TV;
  WordMachine_TV();
};
