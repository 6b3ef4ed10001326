// tools/content-server as a user starts it: its usage, a port already taken, where its certificate
// goes by default, and its request log under simultaneous requests.
#include <gtest/gtest.h>
#include <signal.h>

#include <regex>
#include <thread>

#include "ContentServer.h"
#include "platform/net/Http.h"

namespace {

using namespace e2e;

struct Ran {
  int code = -1;
  std::string out, err;
};

// Runs the server with these arguments and environment settings in `dir`, at most `seconds` long.
Ran runServer(const fs::path& dir, const std::string& args, const std::string& env = "", int seconds = 20) {
  fs::create_directories(dir);
  std::string cmd = "cd '" + dir.string() + "' && env " + env + " timeout " + std::to_string(seconds) + " '" +
                    CONTENT_SERVER_BINARY + "' " + args + " >out.txt 2>err.txt";
  int status = std::system(cmd.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(dir / "out.txt"), slurp(dir / "err.txt")};
}

TEST(ContentServerE2E, HelpListsTheOptionsAndAnUnknownOnePointsToIt) {
  auto dir = freshDir("server_help");
  Ran help = runServer(dir, "--help");
  EXPECT_EQ(help.code, 0) << help.err;
  for (const char* option : {"--port N", "--data DIR", "--cert-dir DIR", "--promo-action NAME", "--help"})
    EXPECT_NE(help.out.find(std::string("\n  ") + option + " "), std::string::npos) << option << "\n" << help.out;

  for (auto [args, says] : {std::pair{"--colour red", "unknown option '--colour'"},
                            std::pair{"--port eighty", "bad --port 'eighty'"},
                            std::pair{"--promo-action dance", "bad --promo-action 'dance'"}}) {
    Ran bad = runServer(dir, args);
    EXPECT_EQ(bad.code, 2) << args;
    EXPECT_NE(bad.err.find(says), std::string::npos) << bad.err;
    EXPECT_NE(bad.err.find("--help lists the options"), std::string::npos) << bad.err;
  }
  fs::remove_all(dir);
}

// The port of a running server is not shared: a second server on it fails at once.
TEST(ContentServerE2E, ASecondServerOnATakenPortFailsWithAMessage) {
  auto dir = freshDir("server_busy");
  ContentServer first(dir / "first");
  ASSERT_TRUE(first.ok());
  std::smatch m;
  std::string base = first.url("");
  ASSERT_TRUE(std::regex_search(base, m, std::regex(":([0-9]+)/")));
  Ran second = runServer(dir / "second", "--port " + std::string(m[1]) + " --cert-dir '" + (dir / "first/cert").string() + "'");
  EXPECT_EQ(second.code, 1) << second.out << second.err;
  EXPECT_NE(second.err.find("cannot listen on 127.0.0.1:" + std::string(m[1]) + ": the port is already in use"),
            std::string::npos)
      << second.err;
  EXPECT_EQ(second.out.find("listening on"), std::string::npos) << second.out;
  fs::remove_all(dir);
}

// Without --cert-dir the certificate is made in the user's cache folder (printed at start), never
// beside the tool's source.
TEST(ContentServerE2E, TheCertificateIsKeptInTheUsersCacheFolder) {
  auto dir = freshDir("server_cert");
  const fs::path sourceCert = fs::path(LUMEKO_SOURCE_DIR) / "tools/content-server/cert";
  const bool hadSourceCert = fs::exists(sourceCert);
  struct Case {
    std::string name, env;
    fs::path expected;
  };
  for (const Case& c : {Case{"home", "-u XDG_CACHE_HOME HOME='" + (dir / "home").string() + "'",
                             dir / "home/.cache/lumeko/content-server/cert.pem"},
                        Case{"xdg", "XDG_CACHE_HOME='" + (dir / "cache").string() + "'",
                             dir / "cache/lumeko/content-server/cert.pem"}}) {
    SCOPED_TRACE(c.env);
    // A busy port ends the run once the certificate is made, so it need not be stopped.
    ContentServer other(dir / ("other_" + c.name));
    ASSERT_TRUE(other.ok());
    std::smatch m;
    std::string base = other.url("");
    ASSERT_TRUE(std::regex_search(base, m, std::regex(":([0-9]+)/")));
    Ran r = runServer(dir / ("run_" + c.name), "--port " + std::string(m[1]), c.env);
    EXPECT_EQ(r.code, 1) << r.err;
    EXPECT_TRUE(fs::is_regular_file(c.expected)) << r.out << r.err;
    EXPECT_TRUE(fs::is_regular_file(c.expected.parent_path() / "key.pem"));
    EXPECT_NE(r.out.find("making a self-signed certificate in " + c.expected.parent_path().string() + "\n"),
              std::string::npos)
        << r.out;
  }
  EXPECT_EQ(fs::exists(sourceCert), hadSourceCert) << "nothing is written beside the source";
  fs::remove_all(dir);
}

// Requests answered at the same time each get a whole log line.
TEST(ContentServerE2E, SimultaneousRequestsLogOneLineEach) {
  auto dir = freshDir("server_log");
  ContentServer server(dir);
  ASSERT_TRUE(server.ok());
  plat::Http::init();
  plat::HttpOptions options;
  options.caFile = server.caFile();
  constexpr int kThreads = 16, kEach = 8;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i)
        plat::Http::get(server.url((t + i) % 2 ? "norvane_google/settings/3926B/projectSettings.xml"
                                               : "norvane_google/settings/none-" + std::to_string(i) + "/x.xml"),
                        options, nullptr);
    });
  for (auto& t : threads) t.join();
  std::regex line(R"(GET /norvane_google/settings/(3926B/projectSettings\.xml 200 \S+|none-[0-9]/x\.xml 404))");
  auto requests = server.requests();
  EXPECT_EQ(requests.size(), std::size_t(kThreads * kEach)) << slurp(dir / "server.txt");
  for (const auto& r : requests) EXPECT_TRUE(std::regex_match(r, line)) << r;
  fs::remove_all(dir);
}

}  // namespace
