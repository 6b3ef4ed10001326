#pragma once
#include <memory>
#include <string>

#include "platform/display/BitmapData.h"
#include "platform/core/EventDispatcher.h"

namespace plat {

// Loads a picture (PNG, JPEG, or SVG by its ".svg" ending) from a path relative to the install folder
// (or an absolute one), or a PNG or JPEG from an https:// address: a downloaded picture is decoded by
// what its bytes are, whatever the address says, and anything else is refused. Reading, downloading and
// decoding (with the decoder's size limits) run on a worker thread; completion comes on a later loop turn as
// COMPLETE or IO_ERROR. A cancelled load (cancel(), a new load(), or destroying the loader) never reports.
class ImageLoader : public EventDispatcher {
 public:
  ImageLoader();
  ~ImageLoader() override;

  // svgScale: the rasterising scale of an SVG (1: its own size in pixels).
  void load(const std::string& pathOrUrl, double svgScale = 1);
  void cancel();
  bool loading() const { return job_ != nullptr; }

  const std::shared_ptr<BitmapData>& bitmap() const { return bitmap_; }  // after COMPLETE
  const std::string& error() const { return error_; }                    // after IO_ERROR
  int status() const { return status_; }                                 // HTTP status (0 for files)

  struct Job;

 private:
  std::shared_ptr<BitmapData> bitmap_;
  std::string error_;
  int status_ = 0;
  std::shared_ptr<Job> job_;
};

}  // namespace plat
