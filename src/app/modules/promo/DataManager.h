#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/EventDispatcher.h"

class DataManagerEvent {
 public:
  DataManagerEvent() = delete;
  // Settings read and every picture there: PromoSettings (apps and pictures included) is complete.
  static constexpr const char* DATA_READY = "dataReady";
  // The settings switch the promotion off.
  static constexpr const char* PROMO_DISABLED = "promoDisabled";
};

class XMLLoader;
class ImagesLoader;

// The promotion data flow: the settings file and its pictures from the cache or the server, read
// into PromoSettings. init() ends with "dataReady" or "promoDisabled" sent on this object, always on
// a later loop turn, or with nothing (no data this run). It builds no display objects.
class DataManager : public plat::EventDispatcher {
 public:
  DataManager();
  ~DataManager() override;

  // Runs the flow once; PromoSettings::rootDir and promoDir must be set.
  void init();

 private:
  struct Impl;
  std::unique_ptr<Impl> _impl;
};
