#pragma once
#include <any>
#include <string>

#include "platform/core/Event.h"

// The app's notification event (alerts, the rating prompt): a type and one payload `val`. It always bubbles.
class PurchaseEvent : public plat::Event {
 public:
  explicit PurchaseEvent(std::string type, std::any val = {})
      : plat::Event(std::move(type), true, std::move(val)) {}

  // val: std::vector<std::string> {message, title}.
  static constexpr const char* SHOW_ALERT = "showAlert";
  // val: bool, true to show the rating prompt, false to remove it.
  static constexpr const char* SHOW_RATE_BANNER = "showRateBanner";
};
