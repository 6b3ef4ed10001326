#pragma once
#include <memory>
#include <string>

#include "platform/display/Clip.h"
#include "platform/core/EventDispatcher.h"
#include "platform/time/Timer.h"
#include "platform/time/Tween.h"

// The promotion banner over the main menu, on the layout `BannerMC` (frame 1 at the right edge,
// frame 2 at the left; `messageMC` > `txtHolder` > `txt` holds the message, `imageMC` the picture).
// Each time it joins the view it slides to its end place at the edge (only the first showing of a
// run moves visibly) and its message pulses every few seconds. Its taps are handled by Promo.
class Banner : public plat::Clip {
 public:
  static constexpr double _IMAGE_WIDTH = 82;
  static constexpr double _X_RIGHT_LANDSCAPE = 775;  // plus WIDE_SHIFT on the wide layout
  static constexpr double _X_RIGHT_PORTRAIT = 519;
  static constexpr double _X_LEFT = -55;
  static constexpr double WIDE_SHIFT = 256;
  static constexpr double OFFSTAGE_MARGIN = 50;
  static constexpr double _SLIDE_ANIM_DURATION = 0.8;  // seconds
  static constexpr double _SLIDE_ANIM_DELAY = 0;
  static constexpr double _MESSAGE_ANIM_INTERVAL = 6000;       // ms
  static constexpr double _MESSAGE_ANIM_INIT_INTERVAL = 1000;  // ms
  static constexpr double PULSE_SCALE = 1.1;
  static constexpr double PULSE_DURATION = 0.15;  // seconds, each way
  static constexpr double PULSE_DELAY = 1;        // seconds
  static constexpr int PULSE_PLAYS = 3;

  // Reads PromoSettings: edge, y, message and the banner picture.
  Banner();
  ~Banner() override;
  // Its class name, not its layout's.
  std::string className() const override { return plat::DisplayObject::className(); }

  // Where the slide ends.
  double endX() const { return _endX; }
  bool atRightEdge() const { return _right; }

  // For tests and the tree dump.
  const plat::DisplayObjectPtr& message() const { return _message; }
  const plat::Timer& pulseTimer() const { return _timer; }
  bool sliding() const { return _slide.running(); }

 private:
  bool _right = true;
  double _endX = 0;
  plat::DisplayObjectPtr _message;
  plat::Timer _timer{_MESSAGE_ANIM_INIT_INTERVAL, 0};
  plat::Tween _slide, _pulse, _shrink;  // the shrink has its own handle: it starts when the pulse ends
  plat::Connections _listeners;

  void shown();
  void hidden();
  void pulse();
  void shrink();
};
