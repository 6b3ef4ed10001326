#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace plat {

// The file system as the app sees it: the read-only install folder (the assets), the private writable
// folder, and whole-file operations on full paths. Folder names end in '/'.
class Files {
 public:
  // The runner sets both (from --assets / --data, else defaultInstallDir() / defaultPrivateDir(app)).
  static void setInstallDir(const std::string& dir);
  static void setPrivateDir(const std::string& dir);
  static const std::string& installDir();
  static const std::string& privateDir();
  // SDL's base path + "assets/", and SDL's per-user preference folder of the app of that name
  // ("" when SDL has none).
  static std::string defaultInstallDir();
  static std::string defaultPrivateDir(const std::string& app);

  // The whole file, or nothing when it cannot be read or is not a regular file (a FIFO or a device
  // is refused without waiting on it).
  static std::optional<std::string> read(const std::string& path);
  // Replaces the file atomically: a temporary file beside it (the name + ".tmp" + 6 characters),
  // fsync, rename, fsync of the folder. Creates the missing folders on the path. False (logged) on
  // failure; the old file then stays.
  static bool write(const std::string& path, std::string_view data);
  // The length of the suffix of write()'s temporary files, and whether a name is one of them.
  static constexpr std::size_t TEMP_SUFFIX_LENGTH = 10;
  static bool isTemporaryName(std::string_view name);
  // Neither follows a link at the path, with or without a trailing '/': a link is removed itself.
  static bool remove(const std::string& path);      // a file or link, not a folder; false when not there
  static bool removeTree(const std::string& path);  // a folder with all its contents
  // What the path names, its last part not followed when it is a link.
  enum class Kind { None, File, Folder, Link, Other };
  static Kind kind(const std::string& path);
  static bool makeDirs(const std::string& path);    // with the folders above it
  static bool exists(const std::string& path);      // file or folder
  static bool isDir(const std::string& path);
  // Modification time of a file or folder in ms since the epoch; nothing when absent.
  static std::optional<double> modifiedMs(const std::string& path);
  // The wall clock in ms since the epoch.
  static double wallClockMs();
};

}  // namespace plat
