#pragma once
#include <functional>

#include "platform/core/EventDispatcher.h"

// The pieces of a drag along one axis that coasts on after the release, in the owner's units
// (logical pixels). Each owner gives its own numbers. The coasts run on a frame listener: the
// handle `frame` when one is given (a scene's lifetime slot, so the visit's end stops them),
// else one of their own.

// The bounds a dragged position stays between; the upper one is tested first.
struct DragBounds {
  double lo, hi;
  double clamp(double v) const { return v > hi ? hi : v < lo ? lo : v; }
  bool inside(double v) const { return v > lo && v < hi; }
};

// How far a press may travel and still be a tap.
struct TapLimit {
  double limit;
  bool atLimit = true;  // whether a travel of exactly `limit` is still a tap
  bool allows(double travel) const;
};

// A press and the pointer's moves along the axis: the travel since the press and the last step.
class DragTrack {
 public:
  explicit DragTrack(TapLimit tap = {0}) : tap_(tap) {}

  void press(double at);
  void move(double at);
  void release() { pressed_ = false; }

  bool pressed() const { return pressed_; }
  double moved() const { return last_ - from_; }   // from the press to the latest position
  double lastStep() const { return last_ - prev_; }  // 0 until the first move
  bool tap() const { return tap_.allows(moved()); }

 private:
  TapLimit tap_;
  bool pressed_ = false;
  double from_ = 0, prev_ = 0, last_ = 0;
};

// A coast from the release speed: the speed shrinks by `friction` every frame and each frame's
// move is `friction` times the speed, cut toward zero to whole pixels.
class Coast {
 public:
  struct Rules {
    double flick;     // a release speed of at most this does not coast
    double launch;    // the coast's first speed: this times the release speed
    double friction;  // the speed's factor each frame
    double stop;      // the coast ends once its speed is below this
  };

  explicit Coast(Rules rules, plat::Connection* frame = nullptr);
  Coast(const Coast&) = delete;
  Coast& operator=(const Coast&) = delete;

  // Coasts on from speed v unless it is no flick. Every frame `step` gets the move and returns false
  // where the content may not move on (the coast ends there without moving); `rest` runs when the
  // coast ends by itself or does not start.
  bool start(double v, std::function<bool(double)> step, std::function<void()> rest);
  // Ends a coast where it stands; `rest` does not run.
  void stop();
  bool running() const { return frame_->connected(); }
  double speed() const { return speed_; }

 private:
  Rules rules_;
  plat::Connection own_;
  plat::Connection* frame_;
  double speed_ = 0;
  std::function<bool(double)> step_;
  std::function<void()> rest_;

  void frame();
  void finish();
};

// A position that follows the pointer with easing while held and, after the release, eases on to
// the last target pushed on by the last step; at a bound its step is 0. Every frame the step is the
// distance to the target over the easing divisor, and the position moves by half of it.
class EasedFollow {
 public:
  struct Rules {
    double dragEase;   // easing divisor while held
    double coastEase;  // easing divisor after the release
    double push;       // last steps the target is pushed on by at the release
    double settled;    // a step below this ends the coast
  };

  explicit EasedFollow(Rules rules, plat::Connection* frame = nullptr);
  EasedFollow(const EasedFollow&) = delete;
  EasedFollow& operator=(const EasedFollow&) = delete;

  // Takes hold with the pointer at `pointer`, `offset` from the position: the position follows
  // pointer - offset within `bounds`; `at` reads and `place` writes it. The step is kept.
  void grab(double pointer, double offset, DragBounds bounds, std::function<double()> at,
            std::function<void(double)> place);
  void point(double pointer) { pointer_ = pointer; }
  void release();
  // Forgets the last step, as if the position had been at rest.
  void forgetStep() { step_ = 0; }
  // Ends the following at once and forgets the step.
  void stop();

  bool held() const { return held_; }
  bool moving() const { return frame_->connected(); }
  double step() const { return step_; }

 private:
  Rules rules_;
  plat::Connection own_;
  plat::Connection* frame_;
  bool held_ = false;
  double pointer_ = 0, target_ = 0, offset_ = 0, step_ = 0, ease_;
  DragBounds bounds_{0, 0};
  std::function<double()> at_;
  std::function<void(double)> place_;

  void frame();
};
