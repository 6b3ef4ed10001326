/*
 * Runs URLLoader against a local HTTPS server and against files in a temporary install folder.
 * load() only starts the work; complete or ioError arrives on a later turn of the Runtime, so the
 * tests turn the loop by hand while downloads take real time. Http::options() is shared state: the
 * fixture saves it, sets the test certificate and a small body limit, and restores it afterwards.
 * Tests then read the loader's status, error and data.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "HttpsServer.h"
#include "TempDir.h"
#include "platform/core/Background.h"
#include "platform/store/Files.h"
#include "platform/net/Http.h"
#include "platform/time/Runtime.h"
#include "platform/net/URLLoader.h"

using namespace plat;

namespace {

// Records what a loader reported; `during` counts reports that came inside load() itself.
struct Watch {
  // The handlers capture this, so a Watch has to stay where it was made.
  explicit Watch(URLLoader& l) {
    c += l.on(events::COMPLETE, [this](Event&) { seen.push_back("complete"); });
    c += l.on(events::IO_ERROR, [this](Event&) { seen.push_back("ioError"); });
  }
  std::vector<std::string> seen;
  // Declared after seen, so the connections go before the list their handlers write to.
  Connections c;
};

class LoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.ok()) << "cannot make a certificate or an HTTPS server";
    auto& s = server.server();
    s.Get("/ok.txt", [](auto&, auto& res) { res.set_content("hello over https", "text/plain"); });
    s.Get("/404", [](auto&, auto& res) { res.status = 404, res.set_content("not here", "text/plain"); });
    s.Get("/500", [](auto&, auto& res) { res.status = 500; });
    s.Get("/stall", [this](auto&, auto& res) {
      // Stalls for about 5 seconds at most, far beyond the 300 ms the timeout case allows, and
      // gives up early when the server is stopping so that shutdown need not wait.
      for (int i = 0; i < 500 && !server.stopping(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      res.set_content("late", "text/plain");
    });
    s.Get("/big",
          [](auto&, auto& res) { res.set_content(std::string(5000, 'b'), "application/octet-stream"); });
    s.Get("/big-chunked", [](auto&, auto& res) {
      res.set_chunked_content_provider("application/octet-stream", [](std::size_t, httplib::DataSink& sink) {
        std::string part(1000, 'c');
        // Five parts of 1000 bytes: the total is 4000 after four, and the fifth passes the limit
        // of 4096.
        for (int i = 0; i < 5; ++i) sink.write(part.data(), part.size());
        sink.done();
        return true;
      });
    });
    s.Get("/to-http", [this](auto&, auto& res) {
      res.set_redirect("http://127.0.0.1:" + std::to_string(server.port()) + "/ok.txt");
    });
    s.Get("/to-https", [this](auto&, auto& res) { res.set_redirect(server.url("/ok.txt")); });
    s.Get("/moved-nowhere", [](auto&, auto& res) { res.status = 301, res.set_content("<r/>", "text/xml"); });
    server.start();
    // Copied before the changes below, so that TearDown puts back what was there.
    saved = Http::options();
    Http::options().caFile = server.caFile();
    Http::options().maxBody = 4096;
    // Addresses without a scheme, such as "xml/words.xml", are looked up in this folder.
    Files::setInstallDir(assets.path());
  }
  void TearDown() override { Http::options() = saved; }

  // Loads and runs loop turns until the loader has reported (or 10 s have passed).
  std::vector<std::string> loadAndWait(const std::string& what, URLLoader& l) {
    // Lives for this call only, so a loader used for several loads has its reports recorded once
    // each.
    Watch w(l);
    l.load(what);
    // A report inside load() would be missed by listeners added right after it.
    EXPECT_TRUE(w.seen.empty()) << what << ": reported inside load()";
    EXPECT_TRUE(l.loading());
    for (int i = 0; i < 1000 && w.seen.empty(); ++i) {
      rt.turn();
      if (w.seen.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(l.loading());
    return w.seen;
  }

  // Declared first and so destroyed last, after the server and the folder.
  Runtime rt{std::make_unique<ManualClock>()};
  HttpsServer server;
  TempDir assets;
  HttpOptions saved;
};

}  // namespace

TEST_F(LoaderTest, HttpsAnswersAndFailures) {
  struct Case {
    std::string path;
    const char* outcome;
    int status;
    // A part of the expected message. "rotocol" matches with either case of the first letter, and
    // an empty part is found in any text, so successful cases pass that check.
    const char* errorPart;
  };
  const Case cases[] = {
      {"/ok.txt", "complete", 200, ""},
      {"/404", "ioError", 404, "404"},
      {"/500", "ioError", 500, "500"},
      {"/stall", "ioError", 0, "timed out"},            // total timeout, shortened for the test
      {"/big", "ioError", 200, "larger than"},          // over the cap, told by its length
      {"/big-chunked", "ioError", 200, "larger than"},  // over the cap, no length given
      {"/to-http", "ioError", 302, "rotocol"},          // a redirect to plain http is not followed
      {"/to-https", "complete", 200, ""},
      {"/moved-nowhere", "ioError", 301, "301"},        // a redirect without a target is no answer
  };
  for (auto& c : cases) {
    // Only the stalled answer gets the short total time, so a slow machine fails no other case.
    Http::options().totalTimeoutMs = c.path == "/stall" ? 300 : 20000;
    URLLoader l;
    auto seen = loadAndWait(server.url(c.path), l);
    ASSERT_EQ(seen, std::vector<std::string>{c.outcome}) << c.path;
    // The status is the last one received, even on failure: 200 when the body is too large, 302
    // for the refused redirect, and 0 when no answer came in time.
    EXPECT_EQ(l.status(), c.status) << c.path;
    EXPECT_NE(l.error().find(c.errorPart), std::string::npos) << c.path << ": " << l.error();
    if (std::string(c.outcome) == "complete")
      EXPECT_EQ(l.data(), "hello over https");
    else
      EXPECT_EQ(l.data(), "") << c.path;
  }
}

TEST_F(LoaderTest, UntrustedCertificateAndOtherProtocolsFail) {
  Http::options().caFile = "";  // the system's anchors do not know the test certificate
  URLLoader l;
  EXPECT_EQ(loadAndWait(server.url("/ok.txt"), l), std::vector<std::string>{"ioError"});
  // The TLS handshake fails before any HTTP answer, so there is no status.
  EXPECT_EQ(l.status(), 0);
  // Set back so that the failures below come from the scheme and not from the certificate.
  Http::options().caFile = server.caFile();
  // The first address has the test server's own host and port, so the scheme is what rules it out.
  for (std::string url : {"http://127.0.0.1:" + std::to_string(server.port()) + "/ok.txt",
                          std::string("file:///etc/hostname"), std::string("ftp://127.0.0.1/x")}) {
    EXPECT_EQ(loadAndWait(url, l), std::vector<std::string>{"ioError"}) << url;
    EXPECT_NE(l.error().find("not an https address"), std::string::npos) << url;
  }
}

TEST_F(LoaderTest, FilesOfTheInstallFolder) {
  // The temporary folder starts empty, so write() has to create xml/ as well.
  ASSERT_TRUE(Files::write(assets / "xml/words.xml", "<words/>"));
  URLLoader l;
  EXPECT_EQ(loadAndWait("xml/words.xml", l), std::vector<std::string>{"complete"});
  EXPECT_EQ(l.data(), "<words/>");
  // Files have no HTTP status: it is 0 on success too.
  EXPECT_EQ(l.status(), 0);
  EXPECT_EQ(loadAndWait("xml/missing.xml", l), std::vector<std::string>{"ioError"});
  EXPECT_NE(l.error().find("xml/missing.xml"), std::string::npos);
  // A listener added right after load() hears the completion.
  URLLoader late;
  late.load("xml/words.xml");
  bool heard = false;
  auto c = late.on(events::COMPLETE, [&](Event&) { heard = true; });
  rt.turn();
  EXPECT_TRUE(heard);
}

TEST_F(LoaderTest, CancelledOrDestroyedLoadersNeverReport) {
  ASSERT_TRUE(Files::write(assets / "a.txt", "A"));
  ASSERT_TRUE(Files::write(assets / "b.txt", "B"));
  int reports = 0;
  {
    URLLoader l;
    auto c1 = l.on(events::COMPLETE, [&](Event&) { ++reports; });
    auto c2 = l.on(events::IO_ERROR, [&](Event&) { ++reports; });
    l.load("a.txt");
    l.cancel();
    EXPECT_FALSE(l.loading());
    l.load(server.url("/ok.txt"));
    l.cancel();
    // Gives reports of the two cancelled loads a chance to come through before they are counted.
    rt.advance(10);
    EXPECT_EQ(reports, 0);
    // A new load replaces the one in progress: only the second reports.
    l.load(server.url("/ok.txt"));
    // Started while the first load is pending. Data "B" and a single report show that the earlier
    // one was dropped.
    l.load("b.txt");
    rt.advance(10);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(l.data(), "B");
    l.load(server.url("/stall"));
  }  // destroyed while the download runs
  auto destroyed = std::make_unique<URLLoader>();
  destroyed->load("a.txt");
  destroyed.reset();
  rt.advance(10);
  EXPECT_EQ(reports, 1);
  // The abandoned downloads, the stalled one included, must not remain counted as running work.
  EXPECT_EQ(Background::outstanding(), 0);
}

TEST_F(LoaderTest, ALoaderDestroyedByItsOwnListenerIsSafe) {
  auto l = std::make_unique<URLLoader>();
  // Destroys the loader while it is still sending the event, so it must not use its own members
  // once the listener returns.
  auto c = l->on(events::COMPLETE, [&](Event&) { l.reset(); });
  l->load(server.url("/ok.txt"));
  // Stops as soon as the listener has cleared l, or after 500 turns, about 2.5 seconds.
  for (int i = 0; i < 500 && l; ++i) {
    rt.turn();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_FALSE(l);
}

// With the real clock the loop picks up finished downloads by itself, a few ms after they finish.
TEST(LoaderRealClock, CompletesOnALaterTurn) {
  HttpsServer server;
  ASSERT_TRUE(server.ok());
  server.server().Get("/x", [](auto&, auto& res) { res.set_content("x", "text/plain"); });
  server.start();
  // This test has no fixture, so it saves and restores the shared options itself.
  auto saved = Http::options();
  Http::options().caFile = server.caFile();
  Runtime rt(std::make_unique<RealClock>());
  URLLoader l;
  bool done = false;
  auto c = l.on(events::COMPLETE, [&](Event&) { done = true; });
  l.load(server.url("/x"));
  EXPECT_FALSE(done);
  // Waits up to about 10 seconds, 5000 turns with 2 ms between them, but leaves once the event is
  // heard.
  for (int i = 0; i < 5000 && !done; ++i) {
    rt.turn();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_TRUE(done);
  EXPECT_EQ(l.data(), "x");
  Http::options() = saved;
}
