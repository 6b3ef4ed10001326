#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "../platform/HttpsServer.h"
#include "AppEnv.h"
#include "helpers/NetHelper.h"
#include "platform/core/Background.h"
#include "platform/core/Trace.h"
#include "platform/net/Http.h"
#include "platform/net/NetInterfaces.h"
#include "platform/store/Files.h"

// The app test environment (no layouts or fonts) with a real local HTTPS server serving files
// (serve(path, body); a missing path is 404), the private folder in the test's own folder and the
// connection forced to Wi-Fi.
class NetTest : public AppTest {
 protected:
  NetTest() { layoutsAndFonts = false; }
  void SetUp() override {
    AppTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(server.ok());
    server.serveFiles();
    server.start();
    savedHttp = plat::Http::options();
    plat::Http::options().caFile = server.caFile();
    savedPrivate = plat::Files::privateDir();
    plat::Files::setPrivateDir(dir.path());
    NetHelper::hasWifiAlwaysTrue = true;
  }
  void TearDown() override {
    plat::Http::options() = savedHttp;
    plat::Files::setPrivateDir(savedPrivate);
    plat::NetInterfaces::inject(std::nullopt);
    NetHelper::hasWifiAlwaysTrue = false;
    AppTest::TearDown();
  }

  // No connection at all.
  void offline() {
    NetHelper::hasWifiAlwaysTrue = false;
    plat::NetInterfaces::inject(std::vector<plat::NetInterface>{{"en0", false}});
  }
  void serve(const std::string& path, const std::string& body) { server.serve(path, body); }
  void unserve(const std::string& path) { server.unserve(path); }
  void unserveAll() { server.unserveAll(); }
  std::vector<std::string> requested() { return server.requests(); }
  void clearRequests() { server.clearRequests(); }
  // Loop turns until no load is outstanding and a few turns have run after it.
  void settle() {
    for (int quiet = 0, i = 0; quiet < 5 && i < 2000; ++i) {
      runtime->turn();
      quiet = plat::Background::outstanding() == 0 ? quiet + 1 : 0;
      if (quiet == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  // Exactly this line was traced.
  bool traced(const std::string& line) const {
    for (auto& l : traces)
      if (l == line) return true;
    return false;
  }
  std::string url(const std::string& path) const { return server.url(path); }
  std::string cachePath(const std::string& key) const { return dir / ("cache/" + key); }

  HttpsServer server;

 private:
  plat::HttpOptions savedHttp;
  std::string savedPrivate;
};
