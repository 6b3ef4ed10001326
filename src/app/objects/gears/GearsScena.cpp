/*
 * Loads one background picture as soon as the object is built, adds it as a child when it arrives
 * and drops both loader and picture on leaving the stage, after which the object does not load
 * again.
 */
#include "objects/gears/GearsScena.h"

#include "platform/core/Trace.h"
#include "utils/ProjectVars.h"

GearsScena::GearsScena(int scena) : _scena(scena) {
  setMouseEnabled(false);
  setMouseChildren(false);
  _loader = std::make_unique<plat::ImageLoader>();
  _conns += _loader->on(plat::events::COMPLETE, [this](plat::Event&) {
    if (auto data = _loader->bitmap()) {
      _pic = std::make_shared<plat::Bitmap>(data, true);
      addChild(_pic);
    }
    _conns.clear();
  });
  _conns += _loader->on(plat::events::IO_ERROR, [this](plat::Event&) {
    plat::trace(_loader->error());
    _conns.clear();
  });
  _loader->load(picturePath());
  _stage += onStageExit([this] {
    // Disconnected first, so a picture still on its way is not added after the exit.
    _conns.clear();
    _loader.reset();
    if (_pic) removeChild(_pic);
    _pic.reset();
  });
}

GearsScena::~GearsScena() = default;

std::string GearsScena::picturePath() const {
  return ProjectVars::PIC_DIR + "gears/hra5Back" + std::to_string(_scena) + ProjectVars::assetVersion +
         ".jpg";
}
