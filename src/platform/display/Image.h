#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include "platform/display/BitmapData.h"

namespace plat {

// The result of a decode: the picture, or an error text (bitmap null).
struct ImageResult {
  std::shared_ptr<BitmapData> bitmap;
  std::string error;
  explicit operator bool() const { return bitmap != nullptr; }
};

// Pictures larger than this on a side, or larger than this decoded, are refused before decoding.
inline constexpr int kMaxImageSide = 8192;
inline constexpr std::size_t kMaxImageBytes = std::size_t(64) << 20;
// A JPEG of more scans than this is refused when its decoding reaches the next one: each scan goes
// over the whole picture again, real pictures have a dozen or so, and a hostile one can have
// hundreds of thousands.
inline constexpr int kMaxJpegScans = 300;
// Empty when a picture of this size may be decoded, else the reason.
std::string checkImageSize(double width, double height);

// PNG or JPEG, told apart by their signatures (anything else is refused). Synchronous; safe to call
// on a worker thread.
ImageResult decodeImage(const std::string& bytes);
ImageResult loadImageFile(const std::string& path);
// SVG rasterised at scale (1: its own size in pixels).
ImageResult decodeSvg(const std::string& bytes, double scale);
ImageResult loadSvgFile(const std::string& path, double scale);

}  // namespace plat
