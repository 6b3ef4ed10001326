#pragma once
#include <memory>
#include <string>

#include "platform/display/Bitmap.h"
#include "platform/display/Container.h"
#include "platform/net/ImageLoader.h"

// The background picture of one gears scene: "hra5Back" + number + layout suffix + ".jpg", loaded at
// once and shown at (0, 0); a picture that fails is logged. Removal drops the picture.
class GearsScena : public plat::Container {
 public:
  explicit GearsScena(int scena);
  ~GearsScena() override;
  std::string className() const override { return "GearsScena"; }

  std::string picturePath() const;
  const plat::BitmapPtr& picture() const { return _pic; }

 private:
  int _scena;
  plat::BitmapPtr _pic;
  std::unique_ptr<plat::ImageLoader> _loader;
  plat::Connections _conns, _stage;
};
