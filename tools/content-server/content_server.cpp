// A small local HTTPS server for the sample project and promotion settings: serves the files of a
// data folder laid out as the servers are, with a self-signed certificate made on the first start.
//
//   content-server [--port N] [--data DIR] [--cert-dir DIR] [--promo-action ACTION]
//
// --port 0 picks a free port. ACTION (appList, fullScreenBanner, promotedAppLink) chooses which
// sample answers a request for promoSettings.xml: the file promoSettings.ACTION.xml beside it.
#include <httplib.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

// Runs a program with arguments, without a shell; true when it exits with 0.
bool runProgram(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) < 0) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool makeCertificate(const fs::path& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  std::cout << "making a self-signed certificate in " << dir.string() << std::endl;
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
    if (seg.empty() || seg == "." || seg == "..") return false;
    for (char c : seg)
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-') return false;
    any = true;
  }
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

int usage() {
  std::cerr << "usage: content-server [--port N] [--data DIR] [--cert-dir DIR] "
               "[--promo-action appList|fullScreenBanner|promotedAppLink]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int port = 8443;
  fs::path data = CONTENT_SERVER_DIR "/data";
  fs::path certDir = CONTENT_SERVER_DIR "/cert";
  std::string action = "appList";
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (i + 1 >= argc) return usage();
    std::string v = argv[++i];
    if (a == "--port")
      port = std::atoi(v.c_str());
    else if (a == "--data")
      data = v;
    else if (a == "--cert-dir")
      certDir = v;
    else if (a == "--promo-action")
      action = v;
    else
      return usage();
  }
  if (action != "appList" && action != "fullScreenBanner" && action != "promotedAppLink") return usage();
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
  server.Get(R"(/.*)", [&](const httplib::Request& req, httplib::Response& res) {
    fs::path file;
    if (safePath(req.path)) {
      file = data / req.path.substr(1);
      if (file.filename() == "promoSettings.xml") {
        fs::path variant = file.parent_path() / ("promoSettings." + action + ".xml");
        if (fs::is_regular_file(variant)) file = variant;
      }
    }
    std::ifstream in(file, std::ios::binary);
    if (file.empty() || !fs::is_regular_file(file) || !in) {
      res.status = 404;
      std::cout << "GET " << req.path << " 404" << std::endl;
      return;
    }
    std::ostringstream body;
    body << in.rdbuf();
    res.set_content(body.str(), contentType(file));
    std::cout << "GET " << req.path << " 200 " << fs::relative(file, data).string() << std::endl;
  });
  int bound = port == 0 ? server.bind_to_any_port("127.0.0.1") : (server.bind_to_port("127.0.0.1", port) ? port : -1);
  if (bound <= 0) {
    std::cerr << "cannot listen on 127.0.0.1:" << port << "\n";
    return 1;
  }
  std::cout << "listening on https://127.0.0.1:" << bound << "/ serving " << data.string() << " (promo action "
            << action << ")" << std::endl;
  std::cout << "certificate: " << (certDir / "cert.pem").string() << std::endl;
  server.listen_after_bind();
  return 0;
}
