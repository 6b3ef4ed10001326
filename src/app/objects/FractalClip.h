#pragma once
#include <deque>
#include <memory>
#include <string>

#include "platform/display/Clip.h"
#include "platform/display/Container.h"
#include "platform/time/Timer.h"
#include "platform/time/Tween.h"

// The particle burst: one particle every 60 ms, _pocetObj in all, each flying from the centre to a
// point of the ring between 20 and 50 pixels while it grows, turns and fades in, and removed 0.6 s
// after it started. Starts when added to the view; removal stops it and removes every particle.
class FractalClip : public plat::Container {
 public:
  // The layout symbol of one particle: one look per frame.
  static inline const std::string PARTICLE_SYMBOL = "FractalParticle";
  static constexpr double TICK_MS = 60;

  FractalClip(double sX, double sY, unsigned pocet = 10, int oneFrame = -1);
  ~FractalClip() override;
  std::string className() const override { return "FractalClip"; }

  // Removes the burst from its parent.
  void konec();

  double endAlpha() const { return _endAlpha; }
  double endScale() const { return _endScale; }
  const std::shared_ptr<plat::Container>& kont() const { return _kont; }
  int particlesMade() const { return _made; }

  const double _casLetu = 0.5;
  const unsigned _minVzdalenost = 20, _maxVzdalenost = 50;
  const double _startAlpha = 0.2, _startScale = 0.1;

 private:
  struct Particle {
    plat::ClipPtr clip;
    plat::Tween x, y, sx, sy, rot, alpha;
  };
  double _sX, _sY;
  unsigned _pocetObj;
  int _currentFrame;
  double _endAlpha, _endScale;
  int _made = 0;
  std::shared_ptr<plat::Container> _kont;
  std::unique_ptr<plat::Timer> _timer;
  plat::Connections _timerConns, _stage;
  std::deque<std::unique_ptr<Particle>> _poleTweenu;  // alive particles, oldest first
  bool _started = false;

  void added();
  void uklid();
  void pridejObjekt();
  void odeberNejstarsi();
};
