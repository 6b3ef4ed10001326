#pragma once
#include <any>
#include <string>

#include "platform/core/Event.h"

// Notice of the start-up step: the splash has been shown and start-up may go on.
class ZipManagerEvent : public plat::Event {
 public:
  static constexpr const char* CHECK_COMPLETE = "checkComplete";

  explicit ZipManagerEvent(std::string type, std::any val = {})
      : plat::Event(std::move(type), true, std::move(val)) {}
};
