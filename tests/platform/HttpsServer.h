#pragma once
#include <httplib.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "TempDir.h"

// A real HTTPS server on 127.0.0.1 with a certificate made for this test run (openssl command).
// Routes are added on server() before start().
class HttpsServer {
 public:
  HttpsServer() {
    std::string cmd =
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj "
        "/CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout " +
        dir_ / "key.pem" + " -out " + dir_ / "cert.pem" + " 2>/dev/null";
    ok_ = std::system(cmd.c_str()) == 0;
    if (ok_)
      server_ = std::make_unique<httplib::SSLServer>((dir_ / "cert.pem").c_str(), (dir_ / "key.pem").c_str());
    ok_ = ok_ && server_->is_valid();
  }
  ~HttpsServer() {
    stopping_ = true;
    if (server_) server_->stop();
    if (thread_.joinable()) thread_.join();
  }
  bool ok() const { return ok_; }
  httplib::SSLServer& server() { return *server_; }
  void start() {
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  int port() const { return port_; }
  std::string url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(port_) + path;
  }
  std::string caFile() const { return dir_ / "cert.pem"; }
  // Handlers that wait poll this, so the server can stop quickly.
  bool stopping() const { return stopping_; }

  // Serves the bodies given to serve() at their paths (any other path: 404) and keeps the path of
  // every request it gets; routes added before it come first. Call before start().
  void serveFiles() {
    server_->Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard<std::mutex> lock(filesMutex_);
      requests_.push_back(req.path);
      auto it = files_.find(req.path);
      if (it == files_.end()) {
        res.status = 404;
        return;
      }
      res.set_content(it->second, "application/octet-stream");
    });
  }
  void serve(const std::string& path, const std::string& body) {
    std::lock_guard<std::mutex> lock(filesMutex_);
    files_[path] = body;
  }
  void unserve(const std::string& path) {
    std::lock_guard<std::mutex> lock(filesMutex_);
    files_.erase(path);
  }
  void unserveAll() {
    std::lock_guard<std::mutex> lock(filesMutex_);
    files_.clear();
  }
  std::vector<std::string> requests() {
    std::lock_guard<std::mutex> lock(filesMutex_);
    return requests_;
  }
  void clearRequests() {
    std::lock_guard<std::mutex> lock(filesMutex_);
    requests_.clear();
  }

 private:
  TempDir dir_;
  bool ok_ = false;
  std::unique_ptr<httplib::SSLServer> server_;
  std::thread thread_;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::mutex filesMutex_;
  std::map<std::string, std::string> files_;
  std::vector<std::string> requests_;
};
