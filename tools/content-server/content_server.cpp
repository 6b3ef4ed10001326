// A small local HTTPS server for the sample project and promotion settings: serves the files of a
// data folder laid out as the servers are, with a self-signed certificate made on the first start
// (kept in the user's cache folder unless --cert-dir says where). Options: kUsage below.
#include <httplib.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

const char* kUsage =
    "usage: content_server [OPTION...]\n"
    "  --port N             the port on 127.0.0.1 (default 8443; 0: any free port)\n"
    "  --data DIR           the folder served (default: the sample data beside this tool's source)\n"
    "  --cert-dir DIR       where the self-signed certificate is kept, made when missing\n"
    "                       (default: lumeko/content-server in the user's cache folder)\n"
    "  --promo-action NAME  which sample answers promoSettings.xml: appList (default),\n"
    "                       fullScreenBanner or promotedAppLink\n"
    "  --help               print this and exit\n";

// One whole line of the log at a time: requests are answered on several threads.
void logLine(const std::string& line) {
  static std::mutex m;
  // Held until the line is flushed, so two threads cannot mix their text.
  std::lock_guard lock(m);
  std::cout << line << std::endl;
}

int badUsage(const std::string& why) {
  std::cerr << "content_server: " << why << " (--help lists the options)\n";
  return 2;
}

// $XDG_CACHE_HOME/lumeko/content-server, else ~/.cache/..., else the temporary folder's.
fs::path defaultCertDir() {
  const char* cache = std::getenv("XDG_CACHE_HOME");
  const char* home = std::getenv("HOME");
  // An empty or relative value is passed over, so the folder never depends on the directory the
  // server was started from.
  if (cache && *cache == '/') return fs::path(cache) / "lumeko" / "content-server";
  if (home && *home == '/') return fs::path(home) / ".cache" / "lumeko" / "content-server";
  std::error_code ec;
  return fs::temp_directory_path(ec) / "lumeko-content-server";
}

// Runs a program with arguments, without a shell; true when it exits with 0.
bool runProgram(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  // The pointers borrow the strings in args, which outlive the spawn. The const_cast is there
  // because posix_spawnp takes char* const[].
  for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  // The name is looked up in PATH, and the child inherits this process's environment and output,
  // so openssl's own messages reach the terminal.
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) < 0) return false;
  // A child killed by a signal has no exit status, so it counts as a failure.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool makeCertificate(const fs::path& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  logLine("making a self-signed certificate in " + dir.string());
  // With -nodes the key is written unencrypted, so neither openssl nor the server asks for a
  // passphrase. Clients match the host against subjectAltName, hence both the address and
  // localhost are listed there.
  return runProgram({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                     "-nodes", "-days", "825", "-subj", "/CN=localhost", "-addext",
                     "subjectAltName=IP:127.0.0.1,DNS:localhost", "-keyout", (dir / "key.pem").string(),
                     "-out", (dir / "cert.pem").string()});
}

// The relative path of a request, when every segment is [A-Za-z0-9._-] and none is "." or "..".
bool safePath(const std::string& path) {
  if (path.empty() || path[0] != '/') return false;
  std::stringstream in(path.substr(1));
  std::string seg;
  bool any = false;
  while (std::getline(in, seg, '/')) {
    // An empty segment comes from a doubled slash: "//a" leaves "/a" after the first character is
    // cut, whose first segment is empty.
    if (seg.empty() || seg == "." || seg == "..") return false;
    for (char c : seg)
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-') return false;
    any = true;
  }
  // getline yields no empty segment after a final slash, so "/a/" passes the loop and is refused
  // here. "/" alone has no segment and leaves any false.
  return any && path.back() != '/';
}

std::string contentType(const fs::path& p) {
  auto ext = p.extension().string();
  if (ext == ".xml") return "application/xml; charset=utf-8";
  if (ext == ".png") return "image/png";
  if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
  if (ext == ".svg") return "image/svg+xml";
  return "application/octet-stream";
}

}  // namespace

int main(int argc, char** argv) {
  int port = 8443;
  fs::path data = CONTENT_SERVER_DIR "/data";
  fs::path certDir;
  std::string action = "appList";
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if (a != "--port" && a != "--data" && a != "--cert-dir" && a != "--promo-action")
      return badUsage("unknown option '" + a + "'");
    if (i + 1 >= argc) return badUsage("option " + a + " needs a value");
    std::string v = argv[++i];
    if (a == "--port") {
      auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), port);
      // The whole value must be used up: "80x" stops at the x and is refused, as is an empty
      // value. "-1" parses and fails the range check.
      if (ec != std::errc() || end != v.data() + v.size() || port < 0 || port > 65535)
        return badUsage("bad --port '" + v + "' (want 0 to 65535)");
    } else if (a == "--data") {
      data = v;
    } else if (a == "--cert-dir") {
      certDir = v;
    } else {
      action = v;
    }
  }
  if (action != "appList" && action != "fullScreenBanner" && action != "promotedAppLink")
    return badUsage("bad --promo-action '" + action + "' (want appList, fullScreenBanner or promotedAppLink)");
  if (certDir.empty()) certDir = defaultCertDir();
  // The key and the certificate must match, so if either is missing both are made anew. A complete
  // pair is reused on later starts.
  if (!fs::exists(certDir / "cert.pem") || !fs::exists(certDir / "key.pem")) {
    if (!makeCertificate(certDir)) {
      std::cerr << "cannot make the certificate (is openssl installed?)\n";
      return 1;
    }
  }
  httplib::SSLServer server((certDir / "cert.pem").c_str(), (certDir / "key.pem").c_str());
  if (!server.is_valid()) {
    std::cerr << "cannot start TLS with the certificate in " << certDir.string() << "\n";
    return 1;
  }
  // The library's default also sets SO_REUSEPORT, with which a second server shares a port already
  // taken and gets half its requests. SO_REUSEADDR alone still lets a restart take the port at once.
  server.set_socket_options([](socket_t sock) {
    int yes = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  server.Get(R"(/.*)", [&](const httplib::Request& req, httplib::Response& res) {
    fs::path file;
    if (safePath(req.path)) {
      file = data / req.path.substr(1);
      // With the action appList, a request for /x/promoSettings.xml is answered from
      // x/promoSettings.appList.xml if that exists, else from the plain file.
      if (file.filename() == "promoSettings.xml") {
        fs::path variant = file.parent_path() / ("promoSettings." + action + ".xml");
        if (fs::is_regular_file(variant)) file = variant;
      }
    }
    std::ifstream in(file, std::ios::binary);
    // A refused path leaves file empty, so it gets the same 404 as a missing file or a directory.
    if (file.empty() || !fs::is_regular_file(file) || !in) {
      res.status = 404;
      logLine("GET " + req.path + " 404");
      return;
    }
    std::ostringstream body;
    body << in.rdbuf();
    res.set_content(body.str(), contentType(file));
    // The logged name is the file really sent, which shows the chosen variant.
    logLine("GET " + req.path + " 200 " + fs::relative(file, data).string());
  });
  // Cleared so that a bind failure that sets no errno is reported with the general text, not a
  // stale error.
  errno = 0;
  int bound = port == 0 ? server.bind_to_any_port("127.0.0.1") : (server.bind_to_port("127.0.0.1", port) ? port : -1);
  if (bound <= 0) {
    // Saved before the output below, which may itself change errno.
    const int why = errno;
    std::cerr << "content_server: cannot listen on 127.0.0.1:" << port << ": "
              << (why == EADDRINUSE ? "the port is already in use (another server?)"
                                    : why ? std::strerror(why) : "the address cannot be bound")
              << "; choose another with --port N (0: any free port)\n";
    return 1;
  }
  logLine("listening on https://127.0.0.1:" + std::to_string(bound) + "/ serving " + data.string() +
          " (promo action " + action + ")");
  logLine("certificate: " + (certDir / "cert.pem").string());
  server.listen_after_bind();
  return 0;
}
