#pragma once
#include <optional>

#include "platform/core/Event.h"
#include "platform/core/Geometry.h"
#include "utils/GlobalConsts.h"

// Where a pointer event lies in logical pixels: the stage position over the stretch factors, the
// space of the app's root and of every scene.
class PointerHelper {
 public:
  // Nothing for an event that is not a pointer event.
  static std::optional<plat::Point> logical(const plat::Event& e) {
    const auto* p = dynamic_cast<const plat::PointerEvent*>(&e);
    if (!p) return std::nullopt;
    return logical(plat::Point{p->stageX, p->stageY});
  }
  // A stage point (screen pixels) in logical pixels.
  static plat::Point logical(plat::Point stage) {
    return {stage.x / GlobalConsts::SCALE_X, stage.y / GlobalConsts::SCALE_Y};
  }
};
