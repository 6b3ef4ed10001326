#pragma once
#include <memory>
#include <string>

#include "platform/display/Bitmap.h"
#include "platform/display/Container.h"
#include "platform/core/Geometry.h"
#include "platform/net/ImageLoader.h"
#include "platform/time/Tween.h"

// The flying points badge: drops from above the stage to its middle in 1 s, then shrinks to 0.2
// while it flies to the target in 1 s, and sends "pointsFinish" with itself. It starts when added to
// the view; removal stops it (no notice follows). A picture that cannot be loaded is logged and the
// badge flies empty on the same timing, so its holder is never left waiting.
class Points : public plat::Container {
 public:
  static inline const std::string PIC_DIR = "body/";
  static constexpr double START_Y = -300;
  static constexpr double FLIGHT_S = 1;
  static constexpr double END_SCALE = 0.2;

  Points(int pocetBodu, plat::Point cil);
  ~Points() override;
  std::string className() const override { return "Points"; }

  int pocetBodu() const { return _pocetBodu; }
  const plat::Point& cil() const { return _cilSour; }
  // The picture's path under the install folder.
  std::string picturePath() const;
  const plat::BitmapPtr& picture() const { return _pic; }
  bool arrived() const { return _arrived; }

 private:
  int _pocetBodu;
  plat::Point _cilSour;
  plat::BitmapPtr _pic;
  std::unique_ptr<plat::ImageLoader> _loader;
  plat::Connections _loaderConns;
  plat::Connections _stage;
  plat::Tween _tx, _ty, _tsx, _tsy;
  bool _started = false, _arrived = false;

  void added();
  void uklid();
  void picLoaded();
  void picFailed();
  void firstFlight();
  void secondFlight();
  void stopTweens();
};
