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
  if (!fitsTheScreen(*_load->bitmap())) {
    trace("obrazek " + name + " je vetsi nez obrazovka (" + std::to_string(_load->bitmap()->width()) + " x " +
          std::to_string(_load->bitmap()->height()) + ")");
    failed();
    return;
  }
  _images[name] = _load->bitmap();
  CacheHelper::cacheBitmap(cacheKey(name), *_load->bitmap());
  trace("soubor " + name + " stazen");
  ++_next;
  downloadNext();
}

void ImagesLoader::failed() {
  if (!_load->error().empty()) trace(_load->error());
  trace("CHYBA - obrazek " + _imagesDir + encodeName(_imagesToLoad[_next]) +
        " nebyl nalezen a nemohl byt proto stazen");
}

void ImagesLoader::allThere() { dispatch(ImagesLoaderEvent::RETRIEVED); }
