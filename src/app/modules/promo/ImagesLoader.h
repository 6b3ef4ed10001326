#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "helpers/CacheHelper.h"
#include "helpers/Load.h"
#include "platform/core/EventDispatcher.h"
#include "platform/display/BitmapData.h"
#include "platform/net/ImageLoader.h"

class ImagesLoaderEvent {
 public:
  ImagesLoaderEvent() = delete;
  static constexpr const char* RETRIEVED = "imageLoaded";
};

// The largest size a picture is shown at, in pixels.
struct PictureBound {
  int width = 0, height = 0;
};

// The promotion pictures: all from the cache, or, when one is missing and there is a connection, all
// downloaded again one after another from PromoSettings::rootDir + promoDir + "images/" and cached.
// A name listed more than once is read, fetched and kept once.
// A downloaded picture larger than its bound is scaled down to fit it before it is kept and cached;
// a cached one larger than its bound counts as missing. A name without a bound has the cache's
// largest side, CacheHelper::MAX_SIDE, as its bound.
// Inflating the cached pictures, and scaling and compressing a downloaded one, run on a worker
// thread; the main loop only takes the results.
// Sends "imageLoaded" (always on a later loop turn) once every picture is there; nothing when one is
// missing offline or fails to download.
class ImagesLoader : public plat::EventDispatcher {
 public:
  explicit ImagesLoader(std::vector<std::string> imagesToLoad, std::map<std::string, PictureBound> bounds = {});
  ~ImagesLoader() override;

  void retrieveImages();
  const std::map<std::string, plat::BitmapDataPtr>& loadedImages() const { return _images; }

  // A picture name as it goes into a request: every byte outside [A-Za-z0-9._~-] percent-encoded.
  static std::string encodeName(const std::string& name);
  // The picture itself when it fits maxWidth x maxHeight, else a copy scaled down to fit, with its
  // aspect ratio (each side at least 1), each pixel the average of the area it covers. It only reads
  // the picture, so it may run on a worker thread.
  static plat::BitmapDataPtr fitted(const plat::BitmapDataPtr& picture, int maxWidth, int maxHeight);

 private:
  std::vector<std::string> _imagesToLoad;  // each name once, in the order first listed
  std::map<std::string, PictureBound> _bounds;
  std::string _imagesDir;
  std::map<std::string, plat::BitmapDataPtr> _images;
  std::size_t _next = 0;
  Load<plat::ImageLoader> _load;
  // Replaced by each retrieveImages(): worker results of an earlier one, or of a destroyed loader,
  // find it expired and are dropped.
  std::shared_ptr<char> _run;

  void fromCache(const std::vector<CacheHelper::PictureRead>& reads, bool allKeys);
  void downloadNext();
  void downloaded();
  void failed();
  void allThere();
  PictureBound boundOf(const std::string& name) const;
};
