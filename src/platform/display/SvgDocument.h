#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/BitmapData.h"

typedef struct _RsvgHandle RsvgHandle;

namespace plat {

// A parsed SVG picture, rasterised on demand at a scale and kept per scale.
class SvgDocument {
 public:
  ~SvgDocument();
  SvgDocument(const SvgDocument&) = delete;
  SvgDocument& operator=(const SvgDocument&) = delete;

  // nullptr with error set when the data is not a usable SVG.
  static std::shared_ptr<SvgDocument> fromData(const std::string& bytes, std::string& error);
  static std::shared_ptr<SvgDocument> fromFile(const std::string& path, std::string& error);

  double width() const { return width_; }  // its own size in pixels
  double height() const { return height_; }
  // A picture of the whole document at scale, made now; nullptr with error on failure.
  std::shared_ptr<BitmapData> render(double scale, std::string& error) const;
  // As render, through a small cache of recent scales (nullptr on failure, logged once).
  std::shared_ptr<BitmapData> cached(double scale) const;
  // Frees the cached pictures (they are made again when next drawn).
  void releaseRasters() const { cache_.clear(); }
  // A picture made beforehand (render() of another document of the same file, on a worker thread),
  // kept as cached(scale) would keep it; nothing when one of that scale is there already.
  void adopt(double scale, std::shared_ptr<BitmapData> bd) const;
  bool hasRaster(double scale) const;
  // Whether a picture was adopted since the last call (one made ready for a frame still to come).
  bool takeAdopted() const { return std::exchange(adopted_, false); }
  // Whether the picture covers a point of the document (pixels of its own size): the alpha of the
  // most recent raster there, or of one at scale 1.
  bool covers(double x, double y) const;

 private:
  SvgDocument() = default;
  static std::shared_ptr<SvgDocument> finish(RsvgHandle* h, std::string& error);
  RsvgHandle* handle_ = nullptr;
  double width_ = 0, height_ = 0;
  mutable std::vector<std::pair<double, std::shared_ptr<BitmapData>>> cache_;
  mutable bool failed_ = false, adopted_ = false;
};

using SvgDocumentPtr = std::shared_ptr<SvgDocument>;

}  // namespace plat
