#pragma once
#include <any>
#include <string>

#include "platform/core/Event.h"

// Asks start-up to fit the screen again.
class FullscreenEvent : public plat::Event {
 public:
  static constexpr const char* FULL_SCREEN = "fullscreen";

  explicit FullscreenEvent(std::string type, std::any val = {})
      : plat::Event(std::move(type), true, std::move(val)) {}
};
