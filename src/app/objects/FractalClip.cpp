/*
 * Emits a burst of short-lived particles around a point. Stage entry creates the container and a
 * timer, and each timer tick has pridejObjekt add one clip with its own set of tweens. The end of
 * a particle's fade calls odeberNejstarsi, which takes the front of the queue. Stage exit tears
 * down the timer, the tweens and the clips in that order.
 */
#include "objects/FractalClip.h"

#include "helpers/NumberHelper.h"
#include "platform/display/Layouts.h"

FractalClip::FractalClip(double sX, double sY, unsigned pocet, int oneFrame)
    : _sX(sX), _sY(sY), _pocetObj(pocet), _currentFrame(oneFrame) {
  // Drawn once per burst, so its particles share the same final opacity, 0.6 to 0.8, and the same
  // final scale, 0.8 to 1.
  _endAlpha = NumberHelper::randomRange(6, 8) * 0.1;
  _endScale = NumberHelper::randomRange(8, 10) * 0.1;
  setMouseEnabled(false);
  setMouseChildren(false);
  _stage += onStageEntry([this] { added(); });
  _stage += onStageExit([this] { uklid(); });
}

FractalClip::~FractalClip() = default;

void FractalClip::konec() {
  if (auto* p = parent()) p->removeChild(this);
}

void FractalClip::added() {
  if (_started) return;  // a removed burst is not reused
  _started = true;
  _kont = std::make_shared<plat::Container>();
  _kont->setPosition(_sX, _sY);
  addChild(_kont);
  _timer = std::make_unique<plat::Timer>(TICK_MS, static_cast<int>(_pocetObj));
  _timerConns += _timer->on(plat::events::TIMER, [this](plat::Event&) { pridejObjekt(); });
  // With a count of zero the timer is never started and the burst stays empty.
  if (_pocetObj > 0) _timer->start();
}

void FractalClip::uklid() {
  _timerConns.clear();
  _timer.reset();
  _poleTweenu.clear();  // stops every particle's tweens
  // The pointer itself is kept after removal, so a set _kont tells that the burst has started, not
  // that it is still running.
  if (_kont) {
    _kont->removeChildren();
    removeChild(_kont);
  }
}

void FractalClip::pridejObjekt() {
  if (!_kont) return;
  ++_made;
  auto cil = NumberHelper::randomAnglePoint(_minVzdalenost, _maxVzdalenost);
  auto p = std::make_unique<Particle>();
  p->clip = plat::Layouts::createClip(PARTICLE_SYMBOL);
  // An empty clip stands in for a missing symbol, so the tweens, the count and the removal work
  // unchanged.
  if (!p->clip) p->clip = std::make_shared<plat::Clip>();
  // -1 picks a random frame for each particle, any other value gives them all the same look.
  int frame = _currentFrame != -1 ? _currentFrame : NumberHelper::randomRange(1, p->clip->totalFrames());
  p->clip->gotoAndStop(frame);
  const double rot = NumberHelper::randomRange(0, 360);
  p->clip->setRotation(rot);
  p->clip->setAlpha(_startAlpha);
  p->clip->setScale(_startScale);
  _kont->addChild(p->clip);
  using plat::TweenProp, plat::TweenUnit;
  const auto& c = p->clip;
  const auto S = TweenUnit::Seconds;
  p->x = plat::Tween(c, TweenProp::X, plat::ease::regularIn, 0, cil.x, _casLetu, S);
  p->y = plat::Tween(c, TweenProp::Y, plat::ease::regularIn, 0, cil.y, _casLetu, S);
  p->sx = plat::Tween(c, TweenProp::ScaleX, plat::ease::regularIn, _startScale, _endScale, _casLetu, S);
  p->sy = plat::Tween(c, TweenProp::ScaleY, plat::ease::regularIn, _startScale, _endScale, _casLetu, S);
  p->rot = plat::Tween(c, TweenProp::Rotation, plat::ease::linear, rot, rot + 240, _casLetu, S);
  // The fade lasts 0.6 s against 0.5 s for the other tweens, so removing the particle when it ends
  // cuts no movement short.
  p->alpha = plat::Tween(c, TweenProp::Alpha, plat::ease::regularOut, _startAlpha, _endAlpha, 0.6, S);
  p->alpha.onComplete([this] { odeberNejstarsi(); });
  _poleTweenu.push_back(std::move(p));
}

// Every particle lives equally long, so the one whose fade ended is the oldest.
void FractalClip::odeberNejstarsi() {
  if (_poleTweenu.empty()) return;
  // Taking ownership first keeps the particle alive until the function returns, as it owns the
  // very tween whose completion is being handled.
  auto p = std::move(_poleTweenu.front());
  _poleTweenu.pop_front();
  if (_kont && p->clip) _kont->removeChild(p->clip);
}
