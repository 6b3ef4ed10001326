#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "helpers/Load.h"
#include "platform/core/EventDispatcher.h"
#include "platform/display/BitmapData.h"
#include "platform/net/ImageLoader.h"

class ImagesLoaderEvent {
 public:
  ImagesLoaderEvent() = delete;
  static constexpr const char* RETRIEVED = "imageLoaded";
};

// The promotion pictures: all from the cache, or, when one is missing and there is a connection, all
// downloaded again one after another from PromoSettings::rootDir + promoDir + "images/" and cached.
// Sends "imageLoaded" (always on a later loop turn) once every picture is there; nothing when one is
// missing offline or fails to download. A picture larger than the screen counts as failed (from the
// cache: as missing).
class ImagesLoader : public plat::EventDispatcher {
 public:
  explicit ImagesLoader(std::vector<std::string> imagesToLoad);
  ~ImagesLoader() override;

  void retrieveImages();
  const std::map<std::string, plat::BitmapDataPtr>& loadedImages() const { return _images; }

  // A picture name as it goes into a request: every byte outside [A-Za-z0-9._~-] percent-encoded.
  static std::string encodeName(const std::string& name);

 private:
  std::vector<std::string> _imagesToLoad;
  std::string _imagesDir;
  std::map<std::string, plat::BitmapDataPtr> _images;
  std::size_t _next = 0;
  Load<plat::ImageLoader> _load;
  plat::Connection _later;

  void downloadNext();
  void downloaded();
  void failed();
  void allThere();
};
