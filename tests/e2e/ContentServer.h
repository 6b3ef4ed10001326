#pragma once
// Runs tools/content-server on a free port for the end-to-end tests; its request log goes to a file.
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <regex>
#include <thread>

#include "LumekoRun.h"

namespace e2e {

class ContentServer {
 public:
  explicit ContentServer(const fs::path& dir, const std::string& promoAction = "appList") : dir_(dir) {
    fs::create_directories(dir);
    const pid_t parent = ::getpid();
    pid_ = ::fork();
    if (pid_ == 0) {
      // The server ends with the test or bench that started it, also when that one is killed.
      ::prctl(PR_SET_PDEATHSIG, SIGTERM);
      if (::getppid() != parent) ::_exit(0);
      int fd = ::open((dir / "server.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(fd, 1);
      ::dup2(fd, 2);
      std::string cert = (dir / "cert").string();
      ::execl(CONTENT_SERVER_BINARY, CONTENT_SERVER_BINARY, "--port", "0", "--cert-dir", cert.c_str(),
              "--promo-action", promoAction.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    std::regex listening("listening on (https://127\\.0\\.0\\.1:[0-9]+/)");
    for (int i = 0; i < 300 && base_.empty(); ++i) {
      std::smatch m;
      std::string log = slurp(dir / "server.txt");
      if (std::regex_search(log, m, listening)) base_ = m[1];
      else std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  ~ContentServer() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  bool ok() const { return !base_.empty(); }
  std::string url(const std::string& path) const { return base_ + path; }
  std::string caFile() const { return (dir_ / "cert" / "cert.pem").string(); }
  // The app's options that take its project settings, or its promotion data, from `path` on this
  // server, trusting the server's certificate.
  std::string settingsFrom(const std::string& path) const {
    return "--settings-url '" + url(path) + "' " + trust();
  }
  std::string promoFrom(const std::string& path) const {
    return "--promo-url '" + url(path) + "' " + trust();
  }
  // The request lines logged so far ("GET /path 200 file").
  std::vector<std::string> requests() const {
    std::vector<std::string> out;
    std::istringstream in(slurp(dir_ / "server.txt"));
    for (std::string l; std::getline(in, l);)
      if (l.rfind("GET ", 0) == 0) out.push_back(l);
    return out;
  }

 private:
  std::string trust() const { return "--ca-file '" + caFile() + "'"; }

  fs::path dir_;
  pid_t pid_ = -1;
  std::string base_;
};

}  // namespace e2e
