#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <chrono>
#include <map>
#include <nlohmann/json.hpp>
#include <vector>

#include "../platform/HttpsServer.h"
#include "../platform/TestPictures.h"
#include "LumekoRun.h"

// The real binary against a hostile or broken server (a local HTTPS server of the test) and a
// tampered cache: every start reaches the main menu, changes nothing outside the private folder, and
// a later good answer of the server is shown.
namespace {

using namespace e2e;
using nlohmann::json;

const std::string kPromo = "/ng/promo/3926B/";
const std::string kSettings = "/ng/settings/3926B/projectSettings.xml";
const std::string kGoodSettings =
    "<projectSettings><introPromo><display>no</display></introPromo><makeRate>yes</makeRate></projectSettings>";

std::string repeat(const std::string& unit, std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += unit;
  return out;
}

// A promotion settings file: one app a tile picture, the promoted app, these texts.
struct Promo {
  std::vector<std::string> tiles = {"a_82.png", "b_82.png"};
  std::string promoted = "p_110.png";
  std::string name = "An app", message = "Try it!", category = "Reading";
  std::string xml() const {
    std::string apps;
    for (auto& t : tiles)
      apps += "<app><name>" + name + "</name><link>market://details?id=com.norvane.a</link><category>" + category +
              "</category><image82px>" + t + "</image82px></app>";
    return "<?xml version='1.0' encoding='utf-8'?><promoSettings><banner><display>yes</display><leftRight>right"
           "</leftRight><clickAction>appList</clickAction><posY>150</posY></banner><promotedApp><image110px>" +
           promoted + "</image110px><messageBanner>" + message + "</messageBanner><messageAppList>" + message +
           "</messageAppList><name>" + name +
           "</name><link>market://details?id=com.norvane.p</link><tabText>More</tabText></promotedApp><appList>" +
           apps + "</appList></promoSettings>";
  }
  std::vector<std::string> pictures() const {
    auto all = tiles;
    all.push_back(promoted);
    return all;
  }
};

std::string goodPng() {
  return slurp(fs::path(LUMEKO_SOURCE_DIR) / "tools/content-server/data/norvane_google/promo/3926B/images" /
               "bead-abacus_82.png");
}

// A w x h PNG of clear pixels, its rows compressed to almost nothing.
std::string clearPng(std::uint32_t w, std::uint32_t h) {
  z_stream z{};
  deflateInit(&z, 9);
  std::vector<unsigned char> row(1 + std::size_t(w) * 4, 0), out(1 << 16);
  std::string idat;
  for (std::uint32_t y = 0; y < h; ++y) {
    z.next_in = row.data(), z.avail_in = uInt(row.size());
    do {
      z.next_out = out.data(), z.avail_out = uInt(out.size());
      deflate(&z, y + 1 == h ? Z_FINISH : Z_NO_FLUSH);
      idat.append(reinterpret_cast<char*>(out.data()), out.size() - z.avail_out);
    } while (z.avail_out == 0);
  }
  deflateEnd(&z);
  return kPngSignature + pngChunk("IHDR", pngHeader(w, h)) + pngChunk("IDAT", idat) + pngChunk("IEND", "");
}

std::string base64(const std::string& in) {
  static const char* t = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < in.size(); i += 3) {
    std::uint32_t v = std::uint32_t((unsigned char)in[i]) << 16;
    if (i + 1 < in.size()) v |= std::uint32_t((unsigned char)in[i + 1]) << 8;
    if (i + 2 < in.size()) v |= (unsigned char)in[i + 2];
    out += t[v >> 18 & 63], out += t[v >> 12 & 63];
    out += i + 1 < in.size() ? t[v >> 6 & 63] : '=';
    out += i + 2 < in.size() ? t[v & 63] : '=';
  }
  return out;
}

// Every entry below a folder, links not followed: its path, kind and a file's content.
std::map<std::string, std::string> snapshot(const fs::path& root) {
  std::map<std::string, std::string> out;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    auto s = it->symlink_status();
    std::string what = fs::is_symlink(s) ? "link " + fs::read_symlink(it->path()).string()
                       : fs::is_directory(s) ? "folder"
                                             : "file " + slurp(it->path());
    out[fs::relative(it->path(), root).string()] = what;
  }
  return out;
}

class RemoteDataE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.ok());
    server.serveFiles();
    server.start();
    dir = freshDir(std::string("remote_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A folder of the user's beside the private folder, for links in the cache to point at.
    outside = dir / "outside";
    fs::create_directories(outside / "sub");
    std::ofstream(outside / "keep.txt") << "keep";
    std::ofstream(outside / "sub" / "deep.png") << "deep";
    before = snapshot(outside);
  }
  void TearDown() override { EXPECT_EQ(snapshot(outside), before) << "nothing outside the private folder changed"; }

  void serve(const std::string& path, const std::string& body) { server.serve(path, body); }
  // The good answers: project settings, the promotion settings and every picture they name.
  void serveGood(const Promo& p = {}) {
    serve(kSettings, kGoodSettings);
    serve(kPromo + "promoSettings.xml", p.xml());
    for (auto& n : p.pictures()) serve(kPromo + "images/" + n, goodPng());
  }
  std::vector<std::string> takeRequests() {
    auto out = server.requests();
    server.clearRequests();
    return out;
  }
  // One start to the main menu; its tree in menu.json.
  e2e::Run start() {
    const std::string more = "--settings-url '" + server.url("/ng/settings/") + "' --promo-url '" +
                             server.url("/ng/promo/") + "' --ca-file '" + server.caFile() + "'";
    fs::remove(dir / "menu.json");
    return runAppIn(dir, "wait 1500\ntap 5 5\nwait 2000\ntree menu.json\n", "1280x800", more);
  }
  bool shown(const std::string& cls) const {
    auto text = slurp(dir / "menu.json");
    if (text.empty()) return false;
    return find(json::parse(text), "class", cls) != nullptr;
  }
  // The start reached the main menu, with the banner or without it.
  void reachesMenu(const e2e::Run& r, bool banner) {
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(shown("Menu")) << r.out;
    EXPECT_EQ(shown("Banner"), banner) << r.out;
  }
  fs::path cache(const std::string& rel = "") const { return dir / "data" / "cache" / rel; }

  HttpsServer server;
  fs::path dir, outside;
  std::map<std::string, std::string> before;
};

// Texts far longer than any screen shows (names of apps and categories of 30,000 characters without
// a space, a banner message of 100 KB) cost no more than short ones: cut when read, from the server
// and again from the cache.
TEST_F(RemoteDataE2E, LongTextsAreCutAndCostLittle) {
  Promo p;
  p.tiles.clear();
  for (int i = 0; i < 20; ++i) p.tiles.push_back("t" + std::to_string(i) + "_82.png");
  p.name = repeat("W", 30000);
  p.category = repeat("M", 30000);
  p.message = repeat("W", 100000);
  serveGood(p);
  auto first = start();
  reachesMenu(first, true);
  EXPECT_NE(first.out.find("text name je delsi nez 40 znaku, zkracen\n"), std::string::npos);
  EXPECT_NE(first.out.find("text messageBanner je delsi nez 150 znaku, zkracen\n"), std::string::npos);
  takeRequests();
  server.unserveAll();  // the server knows nothing now: the cache serves
  auto second = start();
  reachesMenu(second, true);
  EXPECT_NE(second.out.find("pouziva se nacachovane XML\n"), std::string::npos);
  EXPECT_EQ(takeRequests(), std::vector<std::string>{});
}

// Promotion pictures are PNG or JPEG by their bytes: an SVG (whatever its name) that embeds a large
// picture, or whose entities loop, is refused before any parser sees it; a PNG named .svg is shown.
// A progressive JPEG of very many scans is refused once it passes the limit.
TEST_F(RemoteDataE2E, PicturesArePngOrJpegByTheirBytes) {
  struct Case {
    const char* what;
    std::string name, body, line;
  };
  const std::string embedding = "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
                                "width='82' height='82'><image width='82' height='82' xlink:href='data:image/png;base64," +
                                base64(clearPng(6000, 6000)) + "'/></svg>";
  const std::string entities = "<?xml version='1.0'?><!DOCTYPE svg [<!ENTITY a '&b;'><!ENTITY b '&a;'>]>"
                               "<svg xmlns='http://www.w3.org/2000/svg' width='82' height='82'>&a;</svg>";
  const Case cases[] = {
      {"an SVG embedding a large picture", "e.svg", embedding, "not a PNG or JPEG picture"},
      {"an SVG with looping entities", "l.png", entities, "not a PNG or JPEG picture"},
      {"a progressive JPEG of many scans", "j.jpg", jpegOfScans(512, 512, 3000), "JPEG: more than 300 scans"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir / "data");
    Promo p;
    p.tiles = {"a_82.png", c.name};
    serveGood(p);
    serve(kPromo + "images/" + c.name, c.body);
    auto first = start();
    reachesMenu(first, false);
    EXPECT_NE(first.out.find(c.line + "\n"), std::string::npos) << first.out;
    EXPECT_FALSE(fs::exists(cache("promo/images/" + c.name)));
    // The server mends the picture: the next start fetches and shows it.
    serve(kPromo + "images/" + c.name, goodPng());
    auto second = start();
    reachesMenu(second, true);
    EXPECT_TRUE(fs::exists(cache("promo/images/" + c.name)));
  }
  // A PNG whose name ends in .svg is a PNG.
  fs::remove_all(dir / "data");
  Promo p;
  p.tiles = {"a.svg"};
  serveGood(p);
  reachesMenu(start(), true);
}

// Links in the cache are never followed: an expired promotion folder that is a link, a link in place
// of the promotion folder, of the pictures' folder or of the cache itself is removed as a link, and
// the data are stored in real folders again (TearDown: the linked folder is as it was).
TEST_F(RemoteDataE2E, LinksInTheCacheAreRemovedNotFollowed) {
  struct Case {
    const char* at;
    bool expired;
  };
  const Case cases[] = {{"promo", true}, {"promo", false}, {"promo/images", false}, {"", false}};
  for (auto& c : cases) {
    SCOPED_TRACE(std::string("cache/") + c.at + (c.expired ? ", expired" : ""));
    fs::remove_all(dir / "data");
    serveGood();
    reachesMenu(start(), true);  // everything cached; then the link takes the folder's place
    fs::path at = (cache() / c.at).lexically_normal();
    if (at.filename().empty()) at = at.parent_path();
    fs::remove_all(at);
    fs::create_directory_symlink(outside, at);
    if (c.expired) {
      // The folder the link names dates from four days ago.
      const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24 * 4);
      fs::last_write_time(outside, old);
      before = snapshot(outside);
    }
    auto r = start();
    reachesMenu(r, true);
    EXPECT_NE(r.out.find("cache: poskozena polozka " + fs::relative(at, dir / "data").string() + " odstranena\n"),
              std::string::npos)
        << r.out;
    EXPECT_FALSE(fs::is_symlink(at));
    for (auto& e : fs::recursive_directory_iterator(cache())) EXPECT_FALSE(e.is_symlink()) << e.path();
    EXPECT_TRUE(fs::is_regular_file(cache("promo/images/a_82.png")));
  }
}

// A FIFO in place of a cache file is not opened for reading at all: the start goes on, the entry is
// replaced by the downloaded one.
TEST_F(RemoteDataE2E, FifosInTheCacheDoNotHangTheStart) {
  serveGood();
  reachesMenu(start(), true);  // everything cached
  for (const char* f : {"projectSettings.xml", "promo/source.txt", "promo/images/b_82.png"}) {
    fs::remove(cache(f));
    ASSERT_EQ(::mkfifo(cache(f).c_str(), 0644), 0) << f;
  }
  auto r = start();
  reachesMenu(r, true);
  EXPECT_TRUE(fs::is_regular_file(cache("projectSettings.xml")));
  EXPECT_TRUE(fs::is_regular_file(cache("promo/images/b_82.png")));
  // The settings file itself.
  fs::remove(cache("promo/promoSettings.xml"));
  ASSERT_EQ(::mkfifo(cache("promo/promoSettings.xml").c_str(), 0644), 0);
  reachesMenu(start(), true);
  EXPECT_TRUE(fs::is_regular_file(cache("promo/promoSettings.xml")));
}

// Damaged entries repair themselves: a cache file turned into a folder, a plain file in place of the
// cache or of the promotion folder. The next start finds everything cached and asks for nothing.
// A picture name the file system cannot hold with the cache's temporary suffix is refused up front.
TEST_F(RemoteDataE2E, DamagedEntriesRepairThemselves) {
  struct Case {
    const char* what;
    std::vector<std::string> folders, files;  // made in the cache before the first start
    std::vector<std::string> tiles;
  };
  const std::string longName = repeat("n", 246) + ".png";
  const Case cases[] = {
      {"the settings files turned into folders", {"projectSettings.xml/x", "promo/promoSettings.xml"}, {}, {}},
      {"a picture turned into a folder", {"promo/images/a_82.png/in"}, {}, {}},
      {"a plain file in place of cache/promo", {}, {"promo"}, {}},
      {"a plain file in place of cache/", {}, {""}, {}},
      {"a picture name of 250 characters", {}, {}, {"a_82.png", longName}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir / "data");
    Promo p;
    if (!c.tiles.empty()) p.tiles = c.tiles;
    serveGood(p);
    for (auto& f : c.folders) fs::create_directories(cache(f));
    for (auto& f : c.files) {
      fs::path at = (cache() / f).lexically_normal();
      if (at.filename().empty()) at = at.parent_path();
      fs::create_directories(at.parent_path());
      std::ofstream(at) << "x";
    }
    takeRequests();
    reachesMenu(start(), true);
    auto asked = takeRequests();
    EXPECT_EQ(std::count(asked.begin(), asked.end(), kPromo + "images/" + longName), 0);
    auto second = start();
    reachesMenu(second, true);
    EXPECT_EQ(takeRequests(), std::vector<std::string>{}) << "everything came from the cache";
  }
}

// A well-formed page of the server's (an error page served with status 200) is not a settings file:
// nothing is cached, and the next start asks again and shows the good answer.
TEST_F(RemoteDataE2E, AnErrorPageIsNotCached) {
  const std::string page = "<html><body>502 Bad Gateway</body></html>";
  serveGood();
  serve(kPromo + "promoSettings.xml", page);
  serve(kSettings, page);
  reachesMenu(start(), false);
  EXPECT_FALSE(fs::exists(cache("promo/promoSettings.xml")));
  EXPECT_FALSE(fs::exists(cache("projectSettings.xml")));
  serveGood();
  takeRequests();
  reachesMenu(start(), true);
  auto asked = takeRequests();
  EXPECT_EQ(std::count(asked.begin(), asked.end(), kPromo + "promoSettings.xml"), 1);
  EXPECT_EQ(std::count(asked.begin(), asked.end(), kSettings), 1);
}

// Temporary files that a killed run's writes left in the cache are deleted at the next start.
TEST_F(RemoteDataE2E, TemporaryFilesOfAKilledRunAreRemovedAtStart) {
  serveGood();
  reachesMenu(start(), true);
  const std::string left[] = {"projectSettings.xml.tmpAb12Cd", "promo/promoSettings.xml.tmpzzzzzz",
                              "promo/images/a_82.png.tmp0XyZ9Q"};
  for (auto& l : left) std::ofstream(cache(l)) << "half";
  auto r = start();
  reachesMenu(r, true);
  for (auto& l : left) {
    EXPECT_FALSE(fs::exists(cache(l))) << l;
    EXPECT_NE(r.out.find("cache: docasny soubor cache/" + l + " smazan\n"), std::string::npos) << l;
  }
}

}  // namespace
