#pragma once
#include <string>

#include "platform/core/Event.h"

// The promotion module's notice, sent on Promo itself: no payload, does not bubble.
class PromoEvent : public plat::Event {
 public:
  explicit PromoEvent(std::string type) : plat::Event(std::move(type), false) {}

  static constexpr const char* SCENE_CLOSED = "sceneClosed";
};
