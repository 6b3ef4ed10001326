#include "modules/promo/ImagesLoader.h"

#include "helpers/CacheHelper.h"
#include "helpers/NetHelper.h"
#include "modules/promo/PromoSettings.h"
#include "platform/core/Trace.h"
#include "platform/time/Runtime.h"
#include "utils/GlobalConsts.h"

using plat::trace;

namespace {
std::string cacheKey(const std::string& name) {
  return PromoSettings::PROMO_SUBDIR + PromoSettings::IMAGES_SUBDIR + name;
}

// No promotion picture is shown larger than the screen; a larger one would cover the whole list at
// its own size and cost tens of megabytes to keep and cache.
bool fitsTheScreen(const plat::BitmapData& b) {
  return b.width() <= GlobalConsts::STAGE_WIDTH && b.height() <= GlobalConsts::STAGE_HEIGHT;
}
}  // namespace

ImagesLoader::ImagesLoader(std::vector<std::string> imagesToLoad)
    : _imagesToLoad(std::move(imagesToLoad)),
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

void ImagesLoader::retrieveImages() {
  _images.clear();
  bool all = true;
  for (auto& name : _imagesToLoad) {
    auto bmp = CacheHelper::getBitmapFromCache(cacheKey(name));
    if (!bmp || !fitsTheScreen(*bmp)) {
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
  _listeners.clear();
  _finished = std::move(_loader);  // the loader whose report may be running now
  if (_next >= _imagesToLoad.size()) {
    trace("all loaded");
    allThere();
    return;
  }
  _loader = std::make_unique<plat::ImageLoader>();
  _listeners += _loader->on(plat::events::COMPLETE, [this](plat::Event&) { downloaded(); });
  _listeners += _loader->on(plat::events::IO_ERROR, [this](plat::Event&) { failed(); });
  _loader->load(_imagesDir + encodeName(_imagesToLoad[_next]));
}

void ImagesLoader::downloaded() {
  if (!_loader->bitmap()) {
    failed();
    return;
  }
  const std::string& name = _imagesToLoad[_next];
  if (!fitsTheScreen(*_loader->bitmap())) {
    trace("obrazek " + name + " je vetsi nez obrazovka (" + std::to_string(_loader->bitmap()->width()) + " x " +
          std::to_string(_loader->bitmap()->height()) + ")");
    failed();
    return;
  }
  _images[name] = _loader->bitmap();
  CacheHelper::cacheBitmap(cacheKey(name), *_loader->bitmap());
  trace("soubor " + name + " stazen");
  ++_next;
  downloadNext();
}

void ImagesLoader::failed() {
  if (!_loader->error().empty()) trace(_loader->error());
  trace("CHYBA - obrazek " + _imagesDir + encodeName(_imagesToLoad[_next]) +
        " nebyl nalezen a nemohl byt proto stazen");
}

void ImagesLoader::allThere() { dispatch(ImagesLoaderEvent::RETRIEVED); }
