#pragma once
#include "scenes/Menu.h"

// The main menu in the 4:3 layout: its own layout and hold-button places; it leaves its effect
// sounds running (muted) while the app is in the background.
class Menu_TV : public Menu {
 public:
  static const LayoutValues TV;
  Menu_TV();
};
