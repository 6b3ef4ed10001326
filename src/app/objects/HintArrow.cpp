/*
 * Displays an arrow that can pulse for as long as it is on the stage. Entry disables pointer input
 * and starts the pulse if asked for, and pulse then keeps calling itself with the direction
 * reversed until exit stops both tweens.
 */
#include "objects/HintArrow.h"

#include "helpers/LayoutHelper.h"
#include "utils/GlobalConsts.h"

HintArrow::HintArrow(bool anim) : plat::Clip(LayoutHelper::definition("HintArrow")), _anim(anim) {
  _sipka = child<plat::Clip>("sipka");
  if (_sipka) _sipka->gotoAndStop(1);
  _stage += onStageEntry([this] { added(); });
  _stage += onStageExit([this] { stopAnim(); });
}

HintArrow::~HintArrow() = default;

void HintArrow::added() {
  setMouseEnabled(false);
  setMouseChildren(false);
  if (_anim) spustAnim();
}

void HintArrow::spustAnim() {
  pulse(true);
}

void HintArrow::pulse(bool grow) {
  if (!_sipka) return;
  using plat::TweenProp;
  const double from = grow ? 1 : PULSE_SCALE, to = grow ? PULSE_SCALE : 1;
  // The length is in whole frames, cut down: 25 frames per second would give 12.
  const double frames = static_cast<int>(GlobalConsts::DEFAULT_FPS * 0.5);
  plat::Easing ease = grow ? plat::ease::regularOut : plat::ease::regularIn;
  _sx = plat::Tween(_sipka, TweenProp::ScaleX, ease, from, to, frames);
  _sy = plat::Tween(_sipka, TweenProp::ScaleY, ease, from, to, frames);
  // Both scales run equally long, so one completion is enough to start the opposite half. A second
  // one would start it twice.
  _sy.onComplete([this, grow] { pulse(!grow); });
}

void HintArrow::stopAnim() {
  _sx.stop();
  _sy.stop();
}
