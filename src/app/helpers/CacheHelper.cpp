/*
 * Keeps texts and pictures as files below one cache directory, each named by the caller's key. A
 * key is checked before it is joined to that directory, so it cannot climb out of it. Pictures are
 * stored as a zlib stream of width and pixels, and reading one runs from filePath through
 * readBitmapFile to loggedRead. Expiry goes by modification time and happens only when a caller
 * asks for it.
 */
#include "helpers/CacheHelper.h"

#include <algorithm>
#include <cstdint>

#include "platform/core/Trace.h"
#include "platform/store/Files.h"
#include "platform/store/Zlib.h"

using plat::Files;
using plat::trace;

namespace {

// The ranges are spelled out, so the locale has no influence; spaces, backslashes, colons and
// non-ASCII bytes are refused.
bool allowedChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '_' || c == '-';
}

// The key as it may appear in a log line: bytes outside printable ASCII shown as '?'.
std::string printable(const std::string& key) {
  std::string out;
  for (char c : key) out += (c >= ' ' && c <= '~') ? c : '?';
  return out;
}

// Functions on whole directories pass true, so "" means the cache directory itself; functions on
// single files pass false.
bool checked(const std::string& key, bool emptyMeansRoot) {
  if (CacheHelper::validKey(key, emptyMeansRoot)) return true;
  trace("cache: neplatny klic \"" + printable(key) + "\" odmitnut");
  return false;
}

// Plain joining works because cacheDirPath ends in '/'. The key must have passed checked first.
std::string pathOf(const std::string& key) { return CacheHelper::cacheDirPath() + key; }

// Age in minutes; a time in the future counts as older than any limit.
bool expired(const std::string& path, double minutes) {
  auto mtime = Files::modifiedMs(path);
  // A file whose time cannot be read counts as fresh and is kept.
  if (!mtime) return false;
  // Example: 90,000,000 ms give 1500 minutes, which is over a one-day limit of 1440.
  double age = (Files::wallClockMs() - *mtime) / 1000 / 60;
  return age < 0 || age > minutes;
}

}  // namespace

std::string CacheHelper::cacheDirPath() { return Files::privateDir() + "cache/"; }

bool CacheHelper::validKey(const std::string& key, bool emptyMeansRoot) {
  if (key.empty()) return emptyMeansRoot;
  // One trailing slash is allowed, so "promo/" is valid. "a//" still fails, because its remainder
  // "a/" ends in an empty segment.
  std::string body = key.back() == '/' ? key.substr(0, key.size() - 1) : key;
  if (body.empty()) return false;
  std::size_t start = 0;
  while (true) {
    auto slash = body.find('/', start);
    std::string seg = body.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    // An empty segment also stands for a leading slash, so absolute paths are refused along with
    // "." and "..".
    if (seg.empty() || seg == "." || seg == "..") return false;
    for (char c : seg)
      if (!allowedChar(c)) return false;
    if (slash == std::string::npos) return true;
    start = slash + 1;
  }
}

std::optional<std::string> CacheHelper::getFromCacheUTF(const std::string& cacheKey) {
  if (!checked(cacheKey, false)) return std::nullopt;
  trace("Getting from cache: " + pathOf(cacheKey));
  // A key such as "promo/" passes the check yet may name a directory, which counts as not readable
  // here.
  auto text = Files::isDir(pathOf(cacheKey)) ? std::nullopt : Files::read(pathOf(cacheKey));
  if (!text) trace("soubor " + cacheKey + " nemohl byt nacten z cache");
  return text;
}

namespace {
bool store(const std::string& key, const std::string& bytes) {
  if (!checked(key, false)) return false;
  bool ok = Files::write(pathOf(key), bytes);
  trace("soubor " + key + (ok ? " ulozen do cache" : " nemohl byt ulozen do cache"));
  return ok;
}
}  // namespace

bool CacheHelper::putInCacheUTF(const std::string& cacheKey, const std::string& data) {
  return store(cacheKey, data);
}

std::string CacheHelper::encodeBitmap(const plat::BitmapData& bitmap) {
  auto w = static_cast<std::uint32_t>(bitmap.width());
  std::string payload;
  // The width goes first, high byte first: 300 becomes 00 00 01 2C. The height is not stored;
  // decodeBitmap derives it from the length.
  for (int i = 3; i >= 0; --i) payload += static_cast<char>((w >> (8 * i)) & 0xFF);
  auto pixels = bitmap.getPixels(bitmap.rect());
  payload.append(pixels.begin(), pixels.end());
  return plat::Zlib::compress(payload);
}

plat::BitmapDataPtr CacheHelper::decodeBitmap(const std::string& fileContent, int maxWidth, int maxHeight) {
  // Clamping comes before the unsigned cast, so a zero or negative limit becomes 1 instead of a
  // huge number.
  const auto maxW = static_cast<std::uint32_t>(std::clamp(maxWidth, 1, MAX_SIDE));
  const auto maxH = static_cast<std::size_t>(std::clamp(maxHeight, 1, MAX_SIDE));
  // The limit passed to inflate is the width field plus the largest picture allowed: 20,004 bytes
  // for 100 x 50.
  auto raw = plat::Zlib::inflate(fileContent, 4 + std::size_t(4) * maxW * maxH);
  if (!raw || raw->size() < 4) return nullptr;
  std::uint32_t w = 0;
  for (int i = 0; i < 4; ++i) w = (w << 8) | static_cast<unsigned char>((*raw)[i]);
  if (w == 0 || w > maxW) return nullptr;
  std::size_t rowBytes = std::size_t(4) * w;
  std::size_t body = raw->size() - 4;
  // Only whole rows are accepted: at width 10 a row is 40 bytes, so 800 bytes give height 20 and
  // 810 give null.
  if (body == 0 || body % rowBytes != 0) return nullptr;
  std::size_t h = body / rowBytes;
  // The byte limit alone would let a narrow picture be too tall: under 100 x 50, width 1 could
  // reach 5000 rows.
  if (h > maxH) return nullptr;
  auto bmp = std::make_shared<plat::BitmapData>(int(w), int(h), true, 0);
  std::vector<std::uint8_t> pixels(raw->begin() + 4, raw->end());
  bmp->setPixels(bmp->rect(), pixels);
  return bmp;
}

bool CacheHelper::cacheBitmap(const std::string& cacheKey, const plat::BitmapData& bitmap) {
  // Checked before encoding, so a refused key costs no compression.
  if (!checked(cacheKey, false)) return false;
  return store(cacheKey, encodeBitmap(bitmap));
}

// The bytes are stored as given; if they are not in encodeBitmap's format, that shows only as a
// null picture on reading.
bool CacheHelper::putEncodedBitmap(const std::string& cacheKey, const std::string& encoded) {
  return store(cacheKey, encoded);
}

plat::BitmapDataPtr CacheHelper::getBitmapFromCache(const std::string& cacheKey, int maxWidth, int maxHeight) {
  auto path = filePath(cacheKey);
  return path ? loggedRead(cacheKey, readBitmapFile(*path, maxWidth, maxHeight)) : nullptr;
}

std::optional<std::string> CacheHelper::filePath(const std::string& cacheKey) {
  if (!checked(cacheKey, false)) return std::nullopt;
  return pathOf(cacheKey);
}

// Takes a finished path and neither checks nor logs. `opened` with a null bitmap means the file
// was read but did not decode.
CacheHelper::PictureRead CacheHelper::readBitmapFile(const std::string& path, int maxWidth, int maxHeight) {
  PictureRead out;
  auto bytes = Files::isDir(path) ? std::nullopt : Files::read(path);
  if (!bytes) return out;
  out.opened = true;
  out.bitmap = decodeBitmap(*bytes, maxWidth, maxHeight);
  return out;
}

plat::BitmapDataPtr CacheHelper::loggedRead(const std::string& cacheKey, const PictureRead& read) {
  if (!read.opened) {
    trace("soubor " + cacheKey + " nemohl byt nacten z cache");
    return nullptr;
  }
  trace("soubor " + cacheKey + " nacten z cache");
  if (!read.bitmap) trace("soubor " + cacheKey + " neni platny obrazek");
  return read.bitmap;
}

void CacheHelper::deleteFileIfOlderThan(double minutes, const std::string& cacheKey) {
  if (!checked(cacheKey, false)) return;
  const std::string path = pathOf(cacheKey);
  if (!Files::exists(path) || Files::isDir(path)) return;
  if (expired(path, minutes)) {
    trace("file " + cacheKey + " expirovana, smazano");
    if (Files::remove(path)) trace("vymazal jsem cache file " + cacheKey);
  } else {
    trace("file " + cacheKey + " je stale aktualni");
  }
}

void CacheHelper::deleteCacheIfOlderThan(double minutes, const std::string& dir) {
  if (!checked(dir, true)) return;
  const std::string path = pathOf(dir);
  if (!Files::isDir(path)) return;
  // The age is that of the directory's own timestamp, not of the files inside it.
  if (expired(path, minutes)) {
    trace("cache " + dir + " expirovana, smazano");
    deleteCacheDir(dir);
  } else {
    trace("cache je stale aktualni");
  }
}

// With "" this removes the whole cache directory.
void CacheHelper::deleteCacheDir(const std::string& dir) {
  if (!checked(dir, true)) return;
  const std::string path = pathOf(dir);
  if (!Files::isDir(path)) return;
  if (Files::removeTree(path)) trace("vymazal jsem cache dir " + dir);
}

bool CacheHelper::cacheDirExists(const std::string& dir, bool createNew) {
  if (!checked(dir, true)) return false;
  const std::string path = pathOf(dir);
  if (!Files::isDir(path) && createNew) Files::makeDirs(path);
  // Tested again after makeDirs, so a failed creation or a plain file of that name gives false.
  return Files::isDir(path);
}
