/*
 * Fills a map of pictures by name, trying the cache as a whole first and the server second.
 * retrieveImages() reads the files on a worker and hands the results to fromCache(), which
 * finishes, starts downloadNext() or gives up when offline. From there downloadNext() and
 * downloaded() follow each other, with _next as the position in the list, until the list is used
 * up and allThere() sends the event. Each worker result checks its weak copy of _run before it
 * touches the loader.
 */
#include "modules/promo/ImagesLoader.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "helpers/NetHelper.h"
#include "modules/promo/PromoSettings.h"
#include "platform/core/Background.h"
#include "platform/core/Trace.h"

using plat::trace;

namespace {
std::string cacheKey(const std::string& name) {
  return PromoSettings::PROMO_SUBDIR + PromoSettings::IMAGES_SUBDIR + name;
}

std::string sizeText(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

// insert() reports whether the name was new, so the first occurrence keeps its place: a, b, a
// gives a, b.
std::vector<std::string> once(std::vector<std::string> names) {
  std::vector<std::string> out;
  std::set<std::string> seen;
  for (auto& n : names)
    if (seen.insert(n).second) out.push_back(std::move(n));
  return out;
}

// How each of n source pixels, spanning [i, i + 1), falls into m <= n cells of n / m pixels each:
// `first` of it into `cell`, the rest into cell + 1.
struct Share {
  int cell;
  float first;
};

std::vector<Share> shares(int n, int m) {
  const double size = double(n) / m;
  std::vector<Share> out(n);
  for (int i = 0; i < n; ++i) {
    const int cell = std::min(int(i / size), m - 1);
    const double end = (cell + 1) * size;
    // The last cell takes its pixels whole, whatever the rounding of end; averaged() relies on
    // this, as it writes to cell + 1 whenever first is below 1.
    out[i] = {cell, cell == m - 1 ? 1.0f : float(std::min(1.0, end - i))};
  }
  return out;
}

// One row of the picture as premultiplied 0xAARRGGBB values.
void premultipliedRow(const plat::BitmapData& src, int y, std::vector<std::uint32_t>& out) {
  cairo_surface_t* s = src.surface();
  const auto format = s ? cairo_image_surface_get_format(s) : CAIRO_FORMAT_INVALID;
  if (format == CAIRO_FORMAT_ARGB32 || format == CAIRO_FORMAT_RGB24) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s) +
                                                             std::size_t(y) * cairo_image_surface_get_stride(s));
    // Cairo leaves the top byte of RGB24 pixels undefined, so alpha has to be forced to 255 here.
    const std::uint32_t opaque = format == CAIRO_FORMAT_RGB24 ? 0xFF000000u : 0;
    for (std::size_t x = 0; x < out.size(); ++x) out[x] = row[x] | opaque;
    return;
  }
  plat::Rect line;
  line.y = y;
  line.width = src.width();
  line.height = 1;
  const auto px = src.getPixels(line);
  for (std::size_t x = 0; x < out.size(); ++x) {
    const std::uint8_t* p = &px[x * 4];
    // The bytes come as alpha, red, green, blue with plain colours; adding 127 rounds to nearest:
    // 200 at alpha 128 gives 25727 / 255 = 100.
    auto pm = [&](int k) { return std::uint32_t((p[k] * p[0] + 127) / 255); };
    out[x] = std::uint32_t(p[0]) << 24 | pm(1) << 16 | pm(2) << 8 | pm(3);
  }
}

// The picture at tw x th (each at most its own side): every pixel the average of the source area
// it covers, in premultiplied values, so clear pixels add no colour.
plat::BitmapDataPtr averaged(const plat::BitmapData& src, int tw, int th) {
  const int w = src.width(), h = src.height();
  const auto xs = shares(w, tw), ys = shares(h, th);
  // Cairo requires a flush before the pixel memory is read directly, or pending drawing could be
  // absent from it.
  if (src.surface()) cairo_surface_flush(src.surface());
  // Per cell: the sums of alpha and of the premultiplied red, green and blue.
  std::vector<float> sums(std::size_t(tw) * th * 4, 0.f), row(std::size_t(tw) * 4);
  std::vector<std::uint32_t> px(w);
  for (int y = 0; y < h; ++y) {
    premultipliedRow(src, y, px);
    std::fill(row.begin(), row.end(), 0.f);
    for (int x = 0; x < w;) {
      // The run of pixels wholly in this cell, summed exactly in whole numbers, then the one split
      // with the next cell, if any.
      const int cell = xs[x].cell;
      std::uint32_t a = 0, r = 0, g = 0, b = 0;
      for (; x < w && xs[x].cell == cell && xs[x].first == 1; ++x) {
        const std::uint32_t p = px[x];
        a += p >> 24, r += p >> 16 & 255, g += p >> 8 & 255, b += p & 255;
      }
      float* c = &row[std::size_t(cell) * 4];
      c[0] += float(a), c[1] += float(r), c[2] += float(g), c[3] += float(b);
      if (x < w && xs[x].cell == cell) {
        const std::uint32_t p = px[x];
        const float first = xs[x].first, v[4] = {float(p >> 24), float(p >> 16 & 255), float(p >> 8 & 255),
                                                 float(p & 255)};
        // c[4 + k] is the same channel of the next cell. It stays inside the row because a split
        // pixel never belongs to the last cell.
        for (int k = 0; k < 4; ++k) c[k] += first * v[k], c[4 + k] += (1 - first) * v[k];
        ++x;
      }
    }
    // The finished row is shared out between target rows by the same rule as pixels between
    // columns, so a source row on a border counts partly in both.
    const auto [cell, first] = ys[y];
    float* r = &sums[std::size_t(cell) * tw * 4];
    for (std::size_t k = 0; k < row.size(); ++k) r[k] += first * row[k];
    if (first < 1)
      for (std::size_t k = 0; k < row.size(); ++k) r[std::size_t(tw) * 4 + k] += (1 - first) * row[k];
  }
  // Source pixels per target pixel, which turns a sum into an average. With one opaque red and one
  // clear pixel in a cell, the area is 2 and the alpha and red sums are 255: alpha becomes 128 and
  // red 255 * 255 / 255 = 255, so the edge fades without darkening.
  const double area = double(w) / tw * (double(h) / th);
  std::vector<std::uint8_t> out(sums.size());
  for (std::size_t i = 0; i < sums.size(); i += 4) {
    const double a = sums[i];
    // A fully clear cell keeps its zeros; going on would divide by zero below.
    if (a <= 0) continue;
    out[i] = std::uint8_t(std::clamp(std::lround(a / area), 0L, 255L));
    for (int k = 1; k < 4; ++k)
      out[i + k] = std::uint8_t(std::clamp(std::lround(sums[i + k] * 255 / a), 0L, 255L));
  }
  auto bmp = std::make_shared<plat::BitmapData>(tw, th, true, 0);
  bmp->setPixels(bmp->rect(), out);
  return bmp;
}
}  // namespace

// The folder address is fixed here, so promoDir must already have its final value, including a
// change to the default folder by XMLLoader::failed().
ImagesLoader::ImagesLoader(std::vector<std::string> imagesToLoad, std::map<std::string, PictureBound> bounds)
    : _imagesToLoad(once(std::move(imagesToLoad))),
      _bounds(std::move(bounds)),
      _imagesDir(PromoSettings::rootDir + PromoSettings::promoDir + PromoSettings::IMAGES_SUBDIR) {}

ImagesLoader::~ImagesLoader() = default;

std::string ImagesLoader::encodeName(const std::string& name) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // The unsigned type keeps bytes above 127 valid for isalnum and for the two table indexes. A
  // space becomes %20 and a slash %2F, so a name cannot add a folder level to the address.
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
  // The tighter side decides: 200 x 100 into 82 x 82 gives min(0.41, 0.82) = 0.41 and so 82 x 41.
  // The lower clamp matters for thin pictures: 1000 x 2 would round to a height of 0.
  const double scale = std::min(double(maxWidth) / w, double(maxHeight) / h);
  const int tw = std::clamp(int(std::lround(w * scale)), 1, maxWidth);
  const int th = std::clamp(int(std::lround(h * scale)), 1, maxHeight);
  return averaged(*picture, tw, th);
}

PictureBound ImagesLoader::boundOf(const std::string& name) const {
  auto it = _bounds.find(name);
  return it == _bounds.end() ? PictureBound{CacheHelper::MAX_SIDE, CacheHelper::MAX_SIDE} : it->second;
}

void ImagesLoader::retrieveImages() {
  _images.clear();
  _load.end();
  // Dropping the old token expires the weak copies held by workers still running; it has no
  // content of its own.
  _run = std::make_shared<char>();
  struct Read {
    std::string path;
    PictureBound bound;
  };
  std::vector<Read> reads;
  for (auto& name : _imagesToLoad) {
    auto path = CacheHelper::filePath(cacheKey(name));
    // A name without a cache path ends the list early. allKeys is then false, which rules out a
    // complete cache result even if every file read succeeds.
    if (!path) break;
    reads.push_back({*path, boundOf(name)});
  }
  const bool allKeys = reads.size() == _imagesToLoad.size();
  // In list order up to the first that is missing, on a worker: even when all are there, the result
  // comes on a later turn, so listeners added after this call hear it.
  plat::Background::run([this, run = std::weak_ptr<char>(_run), reads = std::move(reads),
                         allKeys]() -> plat::Background::Result {
    auto found = std::make_shared<std::vector<CacheHelper::PictureRead>>();
    for (auto& r : reads) {
      found->push_back(CacheHelper::readBitmapFile(r.path, r.bound.width, r.bound.height));
      // One missing picture forces a full download, so reading further files would be wasted work.
      // The null entry stays in the list for fromCache() to find.
      if (!found->back().bitmap) break;
    }
    return [this, run, found, allKeys] {
      if (!run.expired()) fromCache(*found, allKeys);
    };
  });
}

void ImagesLoader::fromCache(const std::vector<CacheHelper::PictureRead>& reads, bool allKeys) {
  // An empty image list passes this test and the loop, so it ends in the event at once without
  // asking for a connection.
  bool all = allKeys && reads.size() == _imagesToLoad.size();
  for (std::size_t i = 0; i < reads.size(); ++i) {
    auto bmp = CacheHelper::loggedRead(cacheKey(_imagesToLoad[i]), reads[i]);
    if (!bmp) {
      all = false;
      break;
    }
    _images[_imagesToLoad[i]] = bmp;
  }
  if (all) {
    allThere();
    return;
  }
  // Pictures already taken from the cache are dropped, so a set never mixes cached and newly
  // downloaded ones.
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

// _next stays on this picture until the worker result is handled, so the name used for the bound,
// the cache key and the messages is the same one.
void ImagesLoader::downloaded() {
  auto picture = _load->bitmap();
  if (!picture) {
    failed();
    return;
  }
  // Scaled to its bound and compressed for the cache on a worker; the next request starts when the
  // result is back.
  plat::Background::run([this, run = std::weak_ptr<char>(_run), picture = std::move(picture),
                         bound = boundOf(_imagesToLoad[_next])]() mutable -> plat::Background::Result {
    auto kept = fitted(picture, bound.width, bound.height);
    // fitted() returns the same pointer when nothing had to change, so comparing pointers tells
    // whether a copy was made. The original size is taken before the reference is released.
    const bool scaled = kept != picture;
    const int w = picture->width(), h = picture->height();
    picture.reset();
    auto encoded = std::make_shared<std::string>(CacheHelper::encodeBitmap(*kept));
    return [this, run, kept, scaled, w, h, encoded] {
      if (run.expired()) return;
      _load.end();  // the full-size picture goes with the finished loader
      const std::string& name = _imagesToLoad[_next];
      if (scaled)
        trace("obrazek " + name + " " + sizeText(w, h) + " zmensen na " + sizeText(kept->width(), kept->height()));
      _images[name] = kept;
      CacheHelper::putEncodedBitmap(cacheKey(name), *encoded);
      trace("soubor " + name + " stazen");
      ++_next;
      downloadNext();
    };
  });
}
// Reached from a failed request and from a finished one without a bitmap, where the error text may
// be empty. Nothing is sent and _next does not move, so the chain stops here.
void ImagesLoader::failed() {
  if (!_load->error().empty()) trace(_load->error());
  trace("CHYBA - obrazek " + _imagesDir + encodeName(_imagesToLoad[_next]) +
        " nebyl nalezen a nemohl byt proto stazen");
}

void ImagesLoader::allThere() { dispatch(ImagesLoaderEvent::RETRIEVED); }
