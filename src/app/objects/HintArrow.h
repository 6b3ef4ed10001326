#pragma once
#include <memory>

#include "platform/display/Clip.h"
#include "platform/time/Tween.h"

// A pointing arrow (layout "HintArrow", whose child `sipka` is the arrow itself, frame 1 its rest
// look). Taps pass through it. With `anim` it pulses while it is in the view: `sipka` grows to 1.2
// over half a second at the default frame rate with ease-out, shrinks back with ease-in, and again.
class HintArrow : public plat::Clip {
 public:
  static constexpr double PULSE_SCALE = 1.2;

  explicit HintArrow(bool anim = true);
  ~HintArrow() override;

  // Starts the pulse from scale 1 (called when the arrow joins the view with anim on).
  void spustAnim();

  bool anim() const { return _anim; }
  const std::shared_ptr<plat::Clip>& sipka() const { return _sipka; }
  bool pulsing() const { return _sy.running(); }

 private:
  bool _anim;
  std::shared_ptr<plat::Clip> _sipka;
  plat::Tween _sx, _sy;
  plat::Connections _stage;

  void added();
  void pulse(bool grow);
  void stopAnim();
};
