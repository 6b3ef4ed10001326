#pragma once
#include <optional>
#include <string>

#include "platform/display/BitmapData.h"
#include "platform/store/Files.h"

// The file cache in the private storage folder: texts as UTF-8, pictures as one zlib stream holding
// the big-endian width and straight A, R, G, B pixels, expiry by age in minutes.
// A key is a relative path of segments of [A-Za-z0-9._-], none empty, "." or "..", none longer than
// MAX_NAME nor named like a temporary file of Files::write; a folder name may end in '/'. Other keys
// are refused with a log line and touch no file.
// The cache never follows a link. Before a key is used, what stands in its way is removed with the
// log line "cache: poskozena polozka <path> odstranena" (the path from the private folder): a link,
// a file or anything but a folder where a folder of the key (or cache/ itself) should be, and, where
// the entry itself should be, anything but a regular file (a folder, a link, a FIFO) for a file key
// and anything but a folder for a folder key.
class CacheHelper {
 public:
  CacheHelper() = delete;

  // Each side of a cached picture is at most this many pixels.
  static constexpr int MAX_SIDE = 4096;
  // The longest segment of a key: what the file system holds in a name (255 bytes) less the suffix of
  // the temporary file a write goes through.
  static constexpr std::size_t MAX_NAME = 255 - plat::Files::TEMP_SUFFIX_LENGTH;

  // The cache folder: "cache/" in the private folder.
  static std::string cacheDirPath();
  // Whether the key has the allowed form ("" is allowed only when emptyMeansRoot).
  static bool validKey(const std::string& key, bool emptyMeansRoot = false);

  static std::optional<std::string> getFromCacheUTF(const std::string& cacheKey);
  // Replaces the file through a temporary file and a rename. False when it was not stored.
  static bool putInCacheUTF(const std::string& cacheKey, const std::string& data);
  static bool cacheBitmap(const std::string& cacheKey, const plat::BitmapData& bitmap);
  // A new transparent picture, or null when the file is missing or not a valid cached picture of at
  // most maxWidth x maxHeight; a larger one is refused without inflating more than such a picture.
  static plat::BitmapDataPtr getBitmapFromCache(const std::string& cacheKey, int maxWidth = MAX_SIDE,
                                                int maxHeight = MAX_SIDE);

  // The same two calls in steps, so that the zlib work can run on a worker thread. Writing:
  // encodeBitmap (any thread), then putEncodedBitmap (main thread: the file and its log line).
  // Reading: filePath (main thread: checks the key), readBitmapFile (any thread: touches only the
  // file), then loggedRead (main thread: the log lines of getBitmapFromCache, the picture or null).
  struct PictureRead {
    bool opened = false;
    plat::BitmapDataPtr bitmap;  // null when not a valid cached picture within the bound
  };
  static bool putEncodedBitmap(const std::string& cacheKey, const std::string& encoded);
  static std::optional<std::string> filePath(const std::string& cacheKey);
  static PictureRead readBitmapFile(const std::string& path, int maxWidth = MAX_SIDE, int maxHeight = MAX_SIDE);
  static plat::BitmapDataPtr loggedRead(const std::string& cacheKey, const PictureRead& read);

  // The cached-picture file content and its reading; both may run on a worker thread.
  static std::string encodeBitmap(const plat::BitmapData& bitmap);
  static plat::BitmapDataPtr decodeBitmap(const std::string& fileContent, int maxWidth = MAX_SIDE,
                                          int maxHeight = MAX_SIDE);

  // Entries whose modification time lies more than `minutes` in the past, or in the future, are
  // deleted; missing entries are left alone.
  static void deleteFileIfOlderThan(double minutes, const std::string& cacheKey);
  static void deleteCacheIfOlderThan(double minutes, const std::string& dir = "");
  // The folder with all its contents, when it exists; "" is the whole cache folder.
  static void deleteCacheDir(const std::string& dir = "");
  // Creates the folder (with those above it) when missing and createNew; whether it exists.
  static bool cacheDirExists(const std::string& dir, bool createNew = true);
  // Deletes the temporary files that writes killed midway left anywhere in the cache, each with the
  // log line "cache: docasny soubor <path> smazan". Start-up calls it before anything is written.
  static void removeTemporaryFiles();
};
