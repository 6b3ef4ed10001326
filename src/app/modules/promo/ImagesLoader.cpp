#include "modules/promo/ImagesLoader.h"

#include <algorithm>
#include <cmath>

#include "helpers/CacheHelper.h"
#include "helpers/NetHelper.h"
#include "modules/promo/PromoSettings.h"
#include "platform/core/Trace.h"
#include "platform/display/Bitmap.h"
#include "platform/time/Runtime.h"

using plat::trace;

namespace {
std::string cacheKey(const std::string& name) {
  return PromoSettings::PROMO_SUBDIR + PromoSettings::IMAGES_SUBDIR + name;
}

std::string sizeText(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

plat::BitmapDataPtr drawnAt(const plat::BitmapDataPtr& picture, int w, int h) {
  auto out = std::make_shared<plat::BitmapData>(w, h, true, 0);
  auto view = std::make_shared<plat::Bitmap>(picture, true);
  out->draw(*view, plat::Matrix::scaling(double(w) / picture->width(), double(h) / picture->height()), true);
  return out;
}
}  // namespace

ImagesLoader::ImagesLoader(std::vector<std::string> imagesToLoad, std::map<std::string, PictureBound> bounds)
    : _imagesToLoad(std::move(imagesToLoad)),
      _bounds(std::move(bounds)),
      _imagesDir(PromoSettings::rootDir + PromoSettings::promoDir + PromoSettings::IMAGES_SUBDIR) {}

ImagesLoader::~ImagesLoader() = default;

std::string ImagesLoader::encodeName(const std::string& name) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : name) {
    if (std::isalnum(c) || c == '.' || c == '_' || c == '~' || c == '-') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

plat::BitmapDataPtr ImagesLoader::fitted(const plat::BitmapDataPtr& picture, int maxWidth, int maxHeight) {
  if (!picture || maxWidth < 1 || maxHeight < 1) return picture;
  const int w = picture->width(), h = picture->height();
  if (w <= maxWidth && h <= maxHeight) return picture;
  const double scale = std::min(double(maxWidth) / w, double(maxHeight) / h);
  const int tw = std::clamp(int(std::lround(w * scale)), 1, maxWidth);
  const int th = std::clamp(int(std::lround(h * scale)), 1, maxHeight);
  // Halves first: a smoothed draw at half the size averages each 2 x 2 block, so no pixel is skipped.
  auto step = picture;
  while (step->width() / 2 >= tw && step->height() / 2 >= th)
    step = drawnAt(step, step->width() / 2, step->height() / 2);
  return step->width() == tw && step->height() == th ? step : drawnAt(step, tw, th);
}

PictureBound ImagesLoader::boundOf(const std::string& name) const {
  auto it = _bounds.find(name);
  return it == _bounds.end() ? PictureBound{CacheHelper::MAX_SIDE, CacheHelper::MAX_SIDE} : it->second;
}

void ImagesLoader::retrieveImages() {
  _images.clear();
  bool all = true;
  for (auto& name : _imagesToLoad) {
    auto bound = boundOf(name);
    auto bmp = CacheHelper::getBitmapFromCache(cacheKey(name), bound.width, bound.height);
    if (!bmp) {
      all = false;
      break;
    }
    _images[name] = bmp;
  }
  if (all) {
    // Reported on a later turn, like a download, so listeners added after this call hear it.
    _later = plat::rt().post([this] { allThere(); });
    return;
  }
  _images.clear();
  if (NetHelper::isConnected() == NetHelper::NONE) return;
  _next = 0;
  downloadNext();
}

void ImagesLoader::downloadNext() {
  if (_next >= _imagesToLoad.size()) {
    _load.end();
    trace("all loaded");
    allThere();
    return;
  }
  _load.start([this] { downloaded(); }, [this] { failed(); }).load(_imagesDir + encodeName(_imagesToLoad[_next]));
}

void ImagesLoader::downloaded() {
  if (!_load->bitmap()) {
    failed();
    return;
  }
  const std::string& name = _imagesToLoad[_next];
  const auto& picture = _images[name] = shown(name, _load->bitmap());
  CacheHelper::cacheBitmap(cacheKey(name), *picture);
  trace("soubor " + name + " stazen");
  ++_next;
  downloadNext();
}

plat::BitmapDataPtr ImagesLoader::shown(const std::string& name, const plat::BitmapDataPtr& picture) const {
  auto bound = boundOf(name);
  auto out = fitted(picture, bound.width, bound.height);
  if (out != picture)
    trace("obrazek " + name + " " + sizeText(picture->width(), picture->height()) + " zmensen na " +
          sizeText(out->width(), out->height()));
  return out;
}

void ImagesLoader::failed() {
  if (!_load->error().empty()) trace(_load->error());
  trace("CHYBA - obrazek " + _imagesDir + encodeName(_imagesToLoad[_next]) +
        " nebyl nalezen a nemohl byt proto stazen");
}

void ImagesLoader::allThere() { dispatch(ImagesLoaderEvent::RETRIEVED); }
