/*
 * Keeps files under the cache/ folder of the private directory, addressed by keys such as
 * "a/b.xml". Public calls that take a key first test its form and then clear obstacles from its
 * path, so even a read may delete a wrong-kind entry that stands in the way. Text is stored as
 * given, while bitmaps go through a compressed format whose width and size are checked again on
 * decoding. Expiry relies on file modification times alone, with no index kept beside the files.
 * Failures come back as false, null or an empty optional, and most are traced.
 */
#include "helpers/CacheHelper.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/core/Trace.h"
#include "platform/store/Files.h"
#include "platform/store/Zlib.h"

using plat::Files;
using plat::trace;

namespace {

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

// Tests the form of the key only and touches no file. The refused key is logged through printable,
// so a line break in it can't split the log line.
bool checked(const std::string& key, bool emptyMeansRoot) {
  if (CacheHelper::validKey(key, emptyMeansRoot)) return true;
  trace("cache: neplatny klic \"" + printable(key) + "\" odmitnut");
  return false;
}

// Plain concatenation with no check of its own, so the key must have passed validKey first. An
// empty key gives cache/ itself.
std::string pathOf(const std::string& key) { return CacheHelper::cacheDirPath() + key; }

// Removes the entry at `rel` (a path from the private folder), a link as a link.
void removeDamaged(const std::string& rel) {
  const std::string path = Files::privateDir() + rel;
  if (Files::kind(path) == Files::Kind::Folder ? Files::removeTree(path) : Files::remove(path))
    trace("cache: poskozena polozka " + rel + " odstranena");
}

// Removes what stands in the way of a valid key: a folder of its path (cache/ itself included) that
// is not a folder, and an entry that is not what the key names (a regular file, or a folder).
void repair(const std::string& key, bool folderKey) {
  // For the file key "a/b/c.png" the loop gives folders cache, cache/a, cache/a/b and entry c.png.
  // As a folder key, the last segment joins the folders too and entry stays empty.
  std::vector<std::string> folders{"cache"};
  std::string entry;
  std::string rest = key;
  while (!rest.empty()) {
    auto slash = rest.find('/');
    std::string seg = rest.substr(0, slash);
    rest = slash == std::string::npos ? "" : rest.substr(slash + 1);
    if (rest.empty() && !folderKey)
      entry = seg;
    else
      folders.push_back(folders.back() + "/" + seg);
  }
  // Goes from the outermost folder inwards, since a deeper path means nothing until its parent is
  // known to be a folder.
  for (const auto& f : folders) {
    const Files::Kind k = Files::kind(Files::privateDir() + f);
    if (k == Files::Kind::Folder) continue;
    if (k != Files::Kind::None) removeDamaged(f);
    return;  // nothing lies below it
  }
  if (entry.empty()) return;
  const std::string rel = folders.back() + "/" + entry;
  const Files::Kind k = Files::kind(Files::privateDir() + rel);
  if (k != Files::Kind::None && k != Files::Kind::File) removeDamaged(rel);
}

// A valid key whose way is cleared.
bool usable(const std::string& key, bool folderKey) {
  // The form check has to come before repair, which deletes: a key with ".." in it must never get
  // that far. folderKey also decides whether an empty key is accepted, so only folder calls can
  // name the whole cache.
  if (!checked(key, folderKey)) return false;
  repair(key, folderKey);
  return true;
}

// Age in minutes; a time in the future counts as older than any limit.
bool expired(const std::string& path, double minutes) {
  auto mtime = Files::modifiedMs(path);
  // Without a readable modification time the entry counts as fresh and is kept.
  if (!mtime) return false;
  double age = (Files::wallClockMs() - *mtime) / 1000 / 60;
  return age < 0 || age > minutes;
}

}  // namespace

std::string CacheHelper::cacheDirPath() { return Files::privateDir() + "cache/"; }

bool CacheHelper::validKey(const std::string& key, bool emptyMeansRoot) {
  if (key.empty()) return emptyMeansRoot;
  // One trailing slash is tolerated, so "promo/" equals "promo" here. A lone "/" leaves nothing
  // and is refused, and "a//b" or a leading slash fails below on its empty segment.
  std::string body = key.back() == '/' ? key.substr(0, key.size() - 1) : key;
  if (body.empty()) return false;
  std::size_t start = 0;
  while (true) {
    auto slash = body.find('/', start);
    std::string seg = body.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    // Temporary names are refused because removeTemporaryFiles would delete an entry stored under
    // one.
    if (seg.empty() || seg == "." || seg == ".." || seg.size() > MAX_NAME || Files::isTemporaryName(seg))
      return false;
    for (char c : seg)
      if (!allowedChar(c)) return false;
    if (slash == std::string::npos) return true;
    start = slash + 1;
  }
}

std::optional<std::string> CacheHelper::getFromCacheUTF(const std::string& cacheKey) {
  if (!usable(cacheKey, false)) return std::nullopt;
  trace("Getting from cache: " + pathOf(cacheKey));
  auto text = Files::read(pathOf(cacheKey));
  if (!text) trace("soubor " + cacheKey + " nemohl byt nacten z cache");
  return text;
}

namespace {
bool store(const std::string& key, const std::string& bytes) {
  if (!usable(key, false)) return false;
  bool ok = Files::write(pathOf(key), bytes);
  trace("soubor " + key + (ok ? " ulozen do cache" : " nemohl byt ulozen do cache"));
  return ok;
}
}  // namespace

bool CacheHelper::putInCacheUTF(const std::string& cacheKey, const std::string& data) {
  return store(cacheKey, data);
}

// The format is the width in four bytes, highest first, then the pixels, all compressed. A width
// of 300 is written as 00 00 01 2C. The height isn't stored: decodeBitmap derives it from the
// length.
std::string CacheHelper::encodeBitmap(const plat::BitmapData& bitmap) {
  auto w = static_cast<std::uint32_t>(bitmap.width());
  std::string payload;
  for (int i = 3; i >= 0; --i) payload += static_cast<char>((w >> (8 * i)) & 0xFF);
  auto pixels = bitmap.getPixels(bitmap.rect());
  payload.append(pixels.begin(), pixels.end());
  return plat::Zlib::compress(payload);
}

plat::BitmapDataPtr CacheHelper::decodeBitmap(const std::string& fileContent, int maxWidth, int maxHeight) {
  // Limits below 1 count as 1 and those above MAX_SIDE as MAX_SIDE, which also bounds the size
  // handed to inflate: for 100 x 100 that is 4 + 40000 bytes.
  const auto maxW = static_cast<std::uint32_t>(std::clamp(maxWidth, 1, MAX_SIDE));
  const auto maxH = static_cast<std::size_t>(std::clamp(maxHeight, 1, MAX_SIDE));
  auto raw = plat::Zlib::inflate(fileContent, 4 + std::size_t(4) * maxW * maxH);
  if (!raw || raw->size() < 4) return nullptr;
  std::uint32_t w = 0;
  // The cast to unsigned char matters: where char is signed, a byte above 0x7F would sign-extend
  // and spoil the width.
  for (int i = 0; i < 4; ++i) w = (w << 8) | static_cast<unsigned char>((*raw)[i]);
  // Zero must be ruled out before the width serves as a divisor below.
  if (w == 0 || w > maxW) return nullptr;
  std::size_t rowBytes = std::size_t(4) * w;
  std::size_t body = raw->size() - 4;
  // Only whole rows are accepted. With w = 2 a row takes 8 bytes, so 24 bytes of pixels give h =
  // 3, while 25 are refused.
  if (body == 0 || body % rowBytes != 0) return nullptr;
  std::size_t h = body / rowBytes;
  if (h > maxH) return nullptr;
  auto bmp = std::make_shared<plat::BitmapData>(int(w), int(h), true, 0);
  std::vector<std::uint8_t> pixels(raw->begin() + 4, raw->end());
  bmp->setPixels(bmp->rect(), pixels);
  return bmp;
}

bool CacheHelper::cacheBitmap(const std::string& cacheKey, const plat::BitmapData& bitmap) {
  if (!checked(cacheKey, false)) return false;  // refused before the encoding
  return store(cacheKey, encodeBitmap(bitmap));
}

// The bytes are stored unexamined; a wrong format shows only when decodeBitmap returns null on
// reading.
bool CacheHelper::putEncodedBitmap(const std::string& cacheKey, const std::string& encoded) {
  return store(cacheKey, encoded);
}

plat::BitmapDataPtr CacheHelper::getBitmapFromCache(const std::string& cacheKey, int maxWidth, int maxHeight) {
  auto path = filePath(cacheKey);
  return path ? loggedRead(cacheKey, readBitmapFile(*path, maxWidth, maxHeight)) : nullptr;
}

std::optional<std::string> CacheHelper::filePath(const std::string& cacheKey) {
  if (!usable(cacheKey, false)) return std::nullopt;
  return pathOf(cacheKey);
}

// Works on a path from filePath and logs nothing. The result keeps a file that couldn't be read
// apart from one that isn't a valid picture, and loggedRead turns that into the matching trace.
CacheHelper::PictureRead CacheHelper::readBitmapFile(const std::string& path, int maxWidth, int maxHeight) {
  PictureRead out;
  auto bytes = Files::read(path);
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
  if (!usable(cacheKey, false)) return;
  const std::string path = pathOf(cacheKey);
  if (Files::kind(path) != Files::Kind::File) return;
  if (expired(path, minutes)) {
    trace("file " + cacheKey + " expirovana, smazano");
    if (Files::remove(path)) trace("vymazal jsem cache file " + cacheKey);
  } else {
    trace("file " + cacheKey + " je stale aktualni");
  }
}

void CacheHelper::deleteCacheIfOlderThan(double minutes, const std::string& dir) {
  if (!usable(dir, true)) return;
  const std::string path = pathOf(dir);
  if (Files::kind(path) != Files::Kind::Folder) return;
  // The age is that of the folder's own path; the files inside aren't looked at one by one. An
  // empty dir puts the whole cache under this test.
  if (expired(path, minutes)) {
    trace("cache " + dir + " expirovana, smazano");
    deleteCacheDir(dir);
  } else {
    trace("cache je stale aktualni");
  }
}

void CacheHelper::deleteCacheDir(const std::string& dir) {
  if (!usable(dir, true)) return;
  const std::string path = pathOf(dir);
  if (Files::kind(path) != Files::Kind::Folder) return;
  if (Files::removeTree(path)) trace("vymazal jsem cache dir " + dir);
}

bool CacheHelper::cacheDirExists(const std::string& dir, bool createNew) {
  if (!usable(dir, true)) return false;
  const std::string path = pathOf(dir);
  // A file in the folder's place has already been removed by usable, so the path is free to
  // create. Asking for the kind again below reports a failed creation as false.
  if (Files::kind(path) == Files::Kind::None && createNew) Files::makeDirs(path);
  return Files::kind(path) == Files::Kind::Folder;
}

// Age plays no part, so a write still under way would lose its file. startApp calls this ahead of
// its other cache calls.
void CacheHelper::removeTemporaryFiles() {
  namespace fs = std::filesystem;
  const std::string root = Files::privateDir();
  if (Files::kind(root + "cache") != Files::Kind::Folder) return;
  // Listed first, removed after: the walk follows no link to a folder.
  std::vector<std::string> found;
  // With an error code the walk doesn't throw on a file system error; it ends there, and what was
  // listed so far is still removed.
  std::error_code ec;
  for (fs::recursive_directory_iterator it(root + "cache", ec), end; !ec && it != end; it.increment(ec))
    if (Files::isTemporaryName(it->path().filename().string())) found.push_back(it->path().string());
  for (const auto& path : found)
    if (Files::kind(path) != Files::Kind::Folder && Files::remove(path))
      trace("cache: docasny soubor " + path.substr(root.size()) + " smazan");
}
