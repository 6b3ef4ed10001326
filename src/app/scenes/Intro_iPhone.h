#pragma once
#include "scenes/IntroPromo.h"

// The intro promotion wall of iPhone builds: seven banners and one store-search button, and the
// iPhone editions' store pages.
class Intro_iPhone : public IntroPromo {
 public:
  static const Variant PHONE;
  static const Table<Values> TABLE;
  explicit Intro_iPhone(const Layout<Values>& layout) : IntroPromo(layout) {}
};
