#include "platform/store/Files.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>

#include "platform/core/Trace.h"

namespace plat {

namespace fs = std::filesystem;

namespace {

std::string& installDirRef() {
  static std::string d;
  return d;
}
std::string& privateDirRef() {
  static std::string d;
  return d;
}
std::string withSlash(std::string d) {
  if (!d.empty() && d.back() != '/') d += '/';
  return d;
}
std::string parentOf(const std::string& path) {
  auto p = fs::path(path).parent_path().string();
  return p.empty() ? "." : p;
}
bool writeAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}
void fail(const std::string& what, const std::string& path) {
  trace("files: " + what + " " + path + ": " + std::strerror(errno));
}
// What write() adds to the file's name for its temporary file; mkostemp fills in the X's.
constexpr std::string_view kTempSuffix = ".tmpXXXXXX";
static_assert(kTempSuffix.size() == Files::TEMP_SUFFIX_LENGTH);
// The path without trailing slashes, so that a link at it names the link, not its target.
std::string unslashed(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

// Folders are kept absolute, so paths formed from them (the app's sound and picture folders)
// never depend on the working directory or get the folder prefixed twice.
void Files::setInstallDir(const std::string& dir) {
  std::error_code ec;
  // An empty name stays empty, so callers can test for a missing folder. Otherwise
  // "data/../assets" under /srv becomes "/srv/assets/".
  installDirRef() = withSlash(dir.empty() ? dir : fs::absolute(dir, ec).lexically_normal().string());
}
void Files::setPrivateDir(const std::string& dir) {
  std::error_code ec;
  privateDirRef() = withSlash(dir.empty() ? dir : fs::absolute(dir, ec).lexically_normal().string());
}
const std::string& Files::installDir() {
  return installDirRef();
}
const std::string& Files::privateDir() {
  return privateDirRef();
}

std::string Files::defaultInstallDir() {
  char* base = SDL_GetBasePath();
  std::string d = base ? base : "./";
  SDL_free(base);
  return withSlash(d) + "assets/";
}

std::string Files::defaultPrivateDir(const std::string& app) {
  char* pref = SDL_GetPrefPath(app.c_str(), app.c_str());
  std::string d = pref ? pref : "";
  SDL_free(pref);
  return withSlash(d);
}

std::optional<std::string> Files::read(const std::string& path) {
  // Non-blocking: opening a FIFO for reading would otherwise wait for a writer.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  std::string out;
  out.reserve(static_cast<std::size_t>(st.st_size));
  char buf[64 * 1024];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    out.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return out;
}

bool Files::write(const std::string& path, std::string_view data) {
  std::string dir = parentOf(path);
  if (!makeDirs(dir)) return false;
  std::string tmp = path + std::string(kTempSuffix);
  int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
  if (fd < 0) {
    fail("cannot create", tmp);
    return false;
  }
  bool ok = writeAll(fd, data) && ::fchmod(fd, 0644) == 0 && ::fsync(fd) == 0;
  if (!ok) fail("cannot write", tmp);
  ok = (::close(fd) == 0) && ok;
  if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) {
    fail("cannot rename onto", path);
    ok = false;
  }
  if (!ok) {
    ::unlink(tmp.c_str());
    return false;
  }
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

bool Files::isTemporaryName(std::string_view name) {
  if (name.size() <= TEMP_SUFFIX_LENGTH) return false;
  auto suffix = name.substr(name.size() - TEMP_SUFFIX_LENGTH);
  if (suffix.substr(0, 4) != kTempSuffix.substr(0, 4)) return false;
  for (char c : suffix.substr(4))
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

bool Files::remove(const std::string& path) {
  const std::string p = unslashed(path);
  const Kind k = kind(p);
  return k != Kind::None && k != Kind::Folder && ::unlink(p.c_str()) == 0;
}

bool Files::removeTree(const std::string& path) {
  // remove_all does not follow links inside the tree, nor one at a path without a trailing slash.
  std::error_code ec;
  fs::remove_all(unslashed(path), ec);
  return !ec;
}

Files::Kind Files::kind(const std::string& path) {
  struct stat st {};
  if (::lstat(unslashed(path).c_str(), &st) != 0) return Kind::None;
  if (S_ISREG(st.st_mode)) return Kind::File;
  if (S_ISDIR(st.st_mode)) return Kind::Folder;
  if (S_ISLNK(st.st_mode)) return Kind::Link;
  return Kind::Other;
}

bool Files::makeDirs(const std::string& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  if (ec || !isDir(path)) {
    trace("files: cannot create folder " + path + ": " + ec.message());
    return false;
  }
  return true;
}

bool Files::exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

bool Files::isDir(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::optional<double> Files::modifiedMs(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return static_cast<double>(st.st_mtim.tv_sec) * 1000.0 + static_cast<double>(st.st_mtim.tv_nsec) / 1e6;
}

double Files::wallClockMs() {
  using namespace std::chrono;
  return duration<double, std::milli>(system_clock::now().time_since_epoch()).count();
}

}  // namespace plat
