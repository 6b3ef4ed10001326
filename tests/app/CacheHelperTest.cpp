/*
 * Runs the disk cache in a temporary folder and compares what its calls return, what they leave on
 * disk and which log lines they trace. Each test gets its own fixture, which points the private
 * directory at the folder and collects the trace until the test ends. Many tests write or damage
 * files directly, past the cache, and then call it to see how it copes. Later tests cover keys
 * that reach outside the cache, links and pipes in its place, and leftovers of interrupted writes;
 * there a file outside the cache serves as a witness that nothing else was touched.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "../platform/TempDir.h"
#include "../platform/TraceCapture.h"
#include "helpers/CacheHelper.h"
#include "platform/store/Files.h"
#include "platform/store/Zlib.h"

namespace fs = std::filesystem;
using plat::Files;

namespace {

// The private directory is global state, so every test must leave it as it was found; SetUp() and
// TearDown() see to that even when an ASSERT ends the test early.
class CacheHelperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must be read before the next line replaces it, or TearDown() would restore the temporary
    // folder.
    saved = Files::privateDir();
    Files::setPrivateDir(dir.path());
    capture.emplace(traces);
  }
  void TearDown() override {
    // Capturing ends before the directory is switched back, the reverse of the order in SetUp().
    capture.reset();
    Files::setPrivateDir(saved);
  }
  // The key is appended as it is, so a folder key keeps its slash: "promo/" gives a path ending in
  // cache/promo/.
  std::string path(const std::string& key) const { return dir / ("cache/" + key); }
  // Moves the entry's modification time back by the given minutes. A negative value puts it in the
  // future: -5 dates it five minutes from now.
  void age(const std::string& key, double minutes) {
    fs::last_write_time(path(key), fs::file_time_type::clock::now() -
                                       std::chrono::duration_cast<fs::file_time_type::duration>(
                                           std::chrono::duration<double, std::ratio<60>>(minutes)));
  }
  // The whole line has to match, so the log texts are part of what these tests fix.
  bool traced(const std::string& line) const {
    return std::find(traces.begin(), traces.end(), line) != traces.end();
  }
  // The number as four bytes, highest first: be32(2) is 0, 0, 0, 2.
  static std::string be32(std::uint32_t v) {
    std::string s;
    for (int i = 3; i >= 0; --i) s += static_cast<char>(v >> (8 * i));
    return s;
  }

  TempDir dir;
  std::vector<std::string> traces;
  std::string saved;
  // Optional, so that capturing can start in SetUp() and stop in TearDown() rather than last as
  // long as the fixture object.
  std::optional<TraceCapture> capture;
};

TEST_F(CacheHelperTest, TextRoundTripCreatesFoldersAndLogsAfterTheWrite) {
  EXPECT_TRUE(CacheHelper::putInCacheUTF("promo/deep/er/t.xml", "h\xC3\xA9llo"));
  EXPECT_EQ(Files::read(path("promo/deep/er/t.xml")), "h\xC3\xA9llo");  // UTF-8, no mark, no prefix
  EXPECT_TRUE(traced("soubor promo/deep/er/t.xml ulozen do cache"));
  EXPECT_EQ(CacheHelper::getFromCacheUTF("promo/deep/er/t.xml"), "h\xC3\xA9llo");
  // This line names the full path, while the lines for storing and for a failed read name the key.
  EXPECT_TRUE(traced("Getting from cache: " + path("promo/deep/er/t.xml")));

  EXPECT_FALSE(CacheHelper::getFromCacheUTF("missing.xml"));
  EXPECT_TRUE(traced("soubor missing.xml nemohl byt nacten z cache"));
}

TEST_F(CacheHelperTest, BitmapFormatAndRoundTrip) {
  plat::BitmapData b(2, 3, true, 0);
  const std::uint32_t px[6] = {0x80FF0000, 0x4000FF00, 0xFF0000FF, 0x01020304, 0x00000000, 0xC0123456};
  // Pixels are laid out row by row: number 3 goes to column 1 of row 1.
  for (int i = 0; i < 6; ++i) b.setPixel32(i % 2, i / 2, px[i]);
  ASSERT_TRUE(CacheHelper::cacheBitmap("promo/images/a.png", b));

  auto file = Files::read(path("promo/images/a.png"));
  ASSERT_TRUE(file);
  auto raw = plat::Zlib::inflate(*file, 1000);
  ASSERT_TRUE(raw) << "the whole file is one zlib stream";
  std::string expected = be32(2);
  for (int i = 0; i < 6; ++i) {
    // Straight colour: a pixel's bytes are its alpha, red, green, blue as set.
    auto back = b.getPixel32(i % 2, i / 2);
    expected += be32(back);
  }
  // Four bytes of width and six pixels of four bytes. The height is not stored; it follows from
  // the length: (28 - 4) / (2 * 4) = 3 rows.
  EXPECT_EQ(raw->size(), 28u);
  // The length is given because the text starts with zero bytes and would otherwise be read as
  // empty.
  EXPECT_EQ(raw->substr(0, 4), std::string("\0\0\0\2", 4));
  EXPECT_EQ(*raw, expected);

  auto read = CacheHelper::getBitmapFromCache("promo/images/a.png");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->width(), 2);
  EXPECT_EQ(read->height(), 3);
  EXPECT_TRUE(read->transparent());
  for (int i = 0; i < 6; ++i) EXPECT_EQ(read->getPixel32(i % 2, i / 2), b.getPixel32(i % 2, i / 2)) << i;
  // Fully opaque and half-transparent pixels keep their colour exactly.
  EXPECT_EQ(read->getPixel32(0, 1), 0xFF0000FFu);
  EXPECT_EQ(read->getPixel32(0, 0), 0x80FF0000u);
  EXPECT_TRUE(traced("soubor promo/images/a.png nacten z cache"));
}

TEST_F(CacheHelperTest, DamagedPicturesReadAsAbsent) {
  std::string row(8, '\x7F');  // one row of 2 pixels
  struct Case {
    const char* what;
    std::string file;
  };
  // Past the broken streams, these are valid zlib data with a bad picture inside. The short last
  // row has 5 of its 8 bytes. The huge width would overflow 32 bits when multiplied by four bytes
  // a pixel. The "too high" picture is one pixel wide with exactly one row more than MAX_SIDE, so
  // the height is its only fault.
  const Case cases[] = {
      {"not zlib", "this is not a zlib stream"},
      {"empty", ""},
      {"shorter than the width", plat::Zlib::compress("\0\0")},
      {"width 0", plat::Zlib::compress(be32(0) + row)},
      {"no rows", plat::Zlib::compress(be32(2))},
      {"short last row", plat::Zlib::compress(be32(2) + row + row.substr(0, 5))},
      {"huge width", plat::Zlib::compress(be32(0xFFFFFFFF) + row)},
      {"too wide", plat::Zlib::compress(be32(CacheHelper::MAX_SIDE + 1) + std::string(4 * 4097, 'a'))},
      {"too high", plat::Zlib::compress(be32(1) + std::string(4 * (CacheHelper::MAX_SIDE + 1), 'a'))},
      {"cut short", plat::Zlib::compress(be32(2) + row + row).substr(0, 10)},
  };
  for (auto& c : cases) {
    // Written past the cache, since cacheBitmap() would not produce such files.
    ASSERT_TRUE(Files::write(path("bad.bin"), c.file));
    EXPECT_FALSE(CacheHelper::getBitmapFromCache("bad.bin")) << c.what;
  }
  EXPECT_FALSE(CacheHelper::getBitmapFromCache("missing.bin"));
  EXPECT_TRUE(traced("soubor missing.bin nemohl byt nacten z cache"));
}

// A cached picture larger than the caller's bound reads as absent; the bound is kept within MAX_SIDE.
TEST_F(CacheHelperTest, PicturesLargerThanTheBoundReadAsAbsent) {
  ASSERT_TRUE(CacheHelper::cacheBitmap("p.bin", plat::BitmapData(10, 5, true, 0x80402010)));
  struct Case {
    int maxWidth, maxHeight;
    bool read;
  };
  // The stored picture is 10 by 5. A bound equal to its size lets it through, one pixel less on
  // either side does not, and a zero or negative bound admits nothing.
  const Case cases[] = {{10, 5, true},  {82, 82, true}, {9, 5, false},
                        {10, 4, false}, {0, 0, false},  {CacheHelper::MAX_SIDE + 100, -1, false}};
  for (auto& c : cases) {
    auto bmp = CacheHelper::getBitmapFromCache("p.bin", c.maxWidth, c.maxHeight);
    EXPECT_EQ(bool(bmp), c.read) << c.maxWidth << "x" << c.maxHeight;
    if (bmp) {
      // The last pixel, so the whole picture was read and not only its beginning.
      EXPECT_EQ(bmp->getPixel32(9, 4), 0x80402010u);
    }
  }
  EXPECT_TRUE(traced("soubor p.bin neni platny obrazek"));
}

TEST_F(CacheHelperTest, ExpiryOfFilesAndFolders) {
  struct Case {
    double ageMinutes;
    bool deleted;
  };
  // The limit is 60 * 24 = 1440 minutes, so the first two cases lie one minute on either side of
  // it. An entry dated in the future counts as expired too; otherwise a clock set back could keep
  // it for a long time.
  const Case cases[] = {{1439, false}, {1441, true}, {-5, true}};
  for (auto& c : cases) {
    traces.clear();
    ASSERT_TRUE(CacheHelper::putInCacheUTF("projectSettings.xml", "<a/>"));
    // Ageing comes after the write, which gives the file a fresh time.
    age("projectSettings.xml", c.ageMinutes);
    CacheHelper::deleteFileIfOlderThan(60 * 24, "projectSettings.xml");
    EXPECT_EQ(!Files::exists(path("projectSettings.xml")), c.deleted) << c.ageMinutes;
    if (c.deleted) {
      EXPECT_TRUE(traced("file projectSettings.xml expirovana, smazano"));
      EXPECT_TRUE(traced("vymazal jsem cache file projectSettings.xml"));
    } else {
      EXPECT_TRUE(traced("file projectSettings.xml je stale aktualni"));
    }

    traces.clear();
    ASSERT_TRUE(CacheHelper::putInCacheUTF("promo/images/x.png", "x"));
    // Only the folder's own time is changed; the picture in it stays new. The folder's age decides
    // for all its contents.
    age("promo/", c.ageMinutes);
    CacheHelper::deleteCacheIfOlderThan(60 * 24, "promo/");
    EXPECT_EQ(!Files::exists(path("promo/")), c.deleted) << c.ageMinutes;
    EXPECT_EQ(Files::exists(path("promo/images/x.png")), !c.deleted) << c.ageMinutes;
    if (c.deleted) {
      EXPECT_TRUE(traced("cache promo/ expirovana, smazano"));
      EXPECT_TRUE(traced("vymazal jsem cache dir promo/"));
    } else {
      EXPECT_TRUE(traced("cache je stale aktualni"));
    }
  }
  // Missing entries are left alone, without a line.
  traces.clear();
  CacheHelper::deleteCacheIfOlderThan(1, "nothing/");
  CacheHelper::deleteFileIfOlderThan(1, "nothing.xml");
  EXPECT_TRUE(traces.empty());
  // Asking about a folder that is not there must not create it.
  EXPECT_FALSE(Files::exists(path("nothing/")));
}

TEST_F(CacheHelperTest, FoldersAreMadeAndDeleted) {
  // With false the call only asks. Without the second argument, as on the next line, it creates
  // the folder.
  EXPECT_FALSE(CacheHelper::cacheDirExists("promo/", false));
  EXPECT_TRUE(CacheHelper::cacheDirExists("promo/"));
  EXPECT_TRUE(Files::isDir(path("promo/")));
  ASSERT_TRUE(CacheHelper::putInCacheUTF("keep.xml", "k"));
  CacheHelper::deleteCacheDir("promo/");
  EXPECT_FALSE(Files::exists(path("promo/")));
  EXPECT_TRUE(Files::exists(path("keep.xml")));
  // Without a key the whole cache folder goes, but the private directory around it stays.
  CacheHelper::deleteCacheDir();
  EXPECT_FALSE(Files::exists(CacheHelper::cacheDirPath()));
  EXPECT_TRUE(Files::isDir(dir.path()));
}

TEST_F(CacheHelperTest, HostileKeysTouchNoFile) {
  // Lies next to the cache folder, exactly where "../outside.txt" would lead.
  ASSERT_TRUE(Files::write(dir / "outside.txt", "keep"));
  ASSERT_TRUE(CacheHelper::cacheDirExists("promo/"));
  // Empty and absolute keys, dot segments, doubled slashes, a backslash, a zero byte, a blank and
  // a letter outside ASCII. The explicit length of 3 keeps the zero byte in its key.
  const std::string keys[] = {"",          "/etc/passwd", "../outside.txt", "promo/../../outside.txt",
                              "a\\b",      std::string("a\0b", 3), "a//b",  "./a",
                              "promo/..",  "promo/./x",   "a b",            "caf\xC3\xA9",
                              "/",         "promo//"};
  plat::BitmapData b(1, 1);
  for (auto& k : keys) {
    traces.clear();
    EXPECT_FALSE(CacheHelper::validKey(k)) << k;
    EXPECT_FALSE(CacheHelper::putInCacheUTF(k, "evil")) << k;
    EXPECT_FALSE(CacheHelper::cacheBitmap(k, b)) << k;
    EXPECT_FALSE(CacheHelper::getFromCacheUTF(k)) << k;
    EXPECT_FALSE(CacheHelper::getBitmapFromCache(k)) << k;
    // A limit of -1 minutes makes even a new entry too old, so only the check of the key protects
    // the file.
    CacheHelper::deleteFileIfOlderThan(-1, k);
    // The empty key is left out for folders, where deleteCacheDir() without a key clears the whole
    // cache.
    if (!k.empty()) {
      CacheHelper::deleteCacheIfOlderThan(-1, k);
      CacheHelper::deleteCacheDir(k);
    }
    EXPECT_FALSE(traces.empty()) << "refusal logged: " << k;
    // The line that announces a read must not appear, so the refusal comes before the file is
    // opened.
    for (auto& l : traces) EXPECT_EQ(l.find("Getting from cache"), std::string::npos) << k;
  }
  EXPECT_EQ(Files::read(dir / "outside.txt"), "keep");
  EXPECT_TRUE(Files::isDir(path("promo/")));
  EXPECT_FALSE(Files::exists(dir / "a"));
  for (const char* good : {"projectSettings.xml", "promo/images/a-b_c.9.png", "promo/"})
    EXPECT_TRUE(CacheHelper::validKey(good)) << good;
}

// A name the file system cannot hold with the temporary suffix of a write, and a name of such a
// temporary file, are refused up front; the longest allowed name is stored and read back.
TEST_F(CacheHelperTest, NamesTheCacheCannotHoldAreRefused) {
  const std::string longest(CacheHelper::MAX_NAME, 'a');
  struct Case {
    std::string key;
    bool valid;
  };
  // The limit holds for each name between slashes, not for the whole key, so a folder may be as
  // long as a file. Refused as temporary are names ending in ".tmp" and six more characters; plain
  // "a.tmp" is an ordinary name.
  const Case cases[] = {{"promo/images/" + longest, true},
                        {"promo/images/" + longest + "b", false},
                        {"promo/images/" + std::string(255, 'a'), false},
                        {"promo/" + longest + "/x", true},
                        {"projectSettings.xml.tmpAb12Cd", false},
                        {"promo/images/a.png.tmpXXXXXX", false},
                        {"a.tmp", true}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.key.size());
    EXPECT_EQ(CacheHelper::validKey(c.key), c.valid);
    EXPECT_EQ(CacheHelper::putInCacheUTF(c.key, "x"), c.valid);
    // A refused key must also read as absent, so nothing was stored under it in some shortened
    // form.
    EXPECT_EQ(CacheHelper::getFromCacheUTF(c.key), c.valid ? std::optional<std::string>("x") : std::nullopt);
  }
}

// What stands in a key's way is removed with a log line, never followed when it is a link: the
// cache works on, and nothing outside it is read, written or deleted.
TEST_F(CacheHelperTest, DamagedEntriesAreRemovedAndLinksNeverFollowed) {
  // The slash at the end is needed, as file names are appended to this string directly.
  const std::string outside = dir / "outside/";
  // Puts a link to the outside folder where a cache folder belongs. The parents are made first,
  // because creating a link does not create them.
  auto link = [&](const std::string& at) {
    fs::create_directories(fs::path(path(at)).parent_path());
    fs::create_directory_symlink(outside, fs::path(path(at)).lexically_normal());
  };
  // damage() sets up the obstacle, use() calls the cache on it, and removed is the path that the
  // log must name.
  struct Case {
    const char* what;
    std::function<void()> damage;
    std::function<void()> use;
    std::string removed;  // the path in the log line
  };
  const Case cases[] = {
      {"cache/promo a link, expired", [&] { link("promo"); },
       [&] { CacheHelper::deleteCacheIfOlderThan(-1, "promo/"); }, "cache/promo"},
      {"cache/promo a link, deleted", [&] { link("promo"); }, [&] { CacheHelper::deleteCacheDir("promo/"); },
       "cache/promo"},
      {"cache/promo/images a link, written", [&] { link("promo/images"); },
       [&] { EXPECT_TRUE(CacheHelper::cacheBitmap("promo/images/a.png", plat::BitmapData(2, 2))); },
       "cache/promo/images"},
      {"cache a link, written", [&] { fs::create_directory_symlink(outside, dir / "cache"); },
       [&] { EXPECT_TRUE(CacheHelper::putInCacheUTF("projectSettings.xml", "<a/>")); }, "cache"},
      {"cache a file, written", [&] { ASSERT_TRUE(Files::write(dir / "cache", "x")); },
       [&] { EXPECT_TRUE(CacheHelper::putInCacheUTF("promo/promoSettings.xml", "<a/>")); }, "cache"},
      {"cache/promo a file", [&] { ASSERT_TRUE(Files::write(path("promo"), "x")); },
       [&] { EXPECT_TRUE(CacheHelper::cacheDirExists("promo/")); }, "cache/promo"},
      {"a file turned into a folder", [&] { ASSERT_TRUE(Files::write(path("projectSettings.xml/in"), "x")); },
       [&] {
         // The read finds a folder where a file belongs, reports the entry as absent, and the
         // write after it works as usual.
         EXPECT_FALSE(CacheHelper::getFromCacheUTF("projectSettings.xml"));
         EXPECT_TRUE(CacheHelper::putInCacheUTF("projectSettings.xml", "<a/>"));
         EXPECT_EQ(CacheHelper::getFromCacheUTF("projectSettings.xml"), "<a/>");
       },
       "cache/projectSettings.xml"},
      {"a FIFO in place of a file",
       [&] {
         fs::create_directories(path("promo"));
         // Opening a pipe for reading normally waits for a writer, so a cache that simply opened
         // it would hang here.
         ASSERT_EQ(::mkfifo(path("promo/promoSettings.xml").c_str(), 0644), 0);
       },
       [&] {
         EXPECT_FALSE(CacheHelper::getFromCacheUTF("promo/promoSettings.xml"));
         EXPECT_TRUE(CacheHelper::putInCacheUTF("promo/promoSettings.xml", "<a/>"));
       },
       "cache/promo/promoSettings.xml"},
      {"a FIFO in place of a picture",
       [&] {
         fs::create_directories(path("promo/images"));
         ASSERT_EQ(::mkfifo(path("promo/images/a.png").c_str(), 0644), 0);
       },
       [&] { EXPECT_FALSE(CacheHelper::getBitmapFromCache("promo/images/a.png")); },
       "cache/promo/images/a.png"},
      {"a link in place of a file",
       [&] {
         fs::create_directories(path(""));
         // The target exists and can be read, so a cache that followed the link would return
         // "keep" instead of nothing.
         fs::create_symlink(outside + "keep.txt", path("projectSettings.xml"));
       },
       [&] {
         EXPECT_FALSE(CacheHelper::getFromCacheUTF("projectSettings.xml"));
         CacheHelper::deleteFileIfOlderThan(-1, "projectSettings.xml");
         EXPECT_TRUE(CacheHelper::putInCacheUTF("projectSettings.xml", "<a/>"));
       },
       "cache/projectSettings.xml"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case starts without a cache. remove_all() deletes a link itself and not what it points
    // to.
    fs::remove_all(dir / "cache");
    fs::remove_all(outside);
    ASSERT_TRUE(Files::write(outside + "keep.txt", "keep"));
    c.damage();
    // Cleared after the damage, so the lines below come from the cache's own work.
    traces.clear();
    c.use();
    EXPECT_TRUE(traced("cache: poskozena polozka " + c.removed + " odstranena"));
    // The iterator does not enter linked folders by default but lists them, so a link left behind
    // shows up as an entry.
    for (auto& e : fs::recursive_directory_iterator(dir / "cache"))
      EXPECT_FALSE(e.is_symlink() || e.is_fifo()) << e.path();
    // Outside, exactly what was there.
    std::vector<std::string> there;
    for (auto& e : fs::recursive_directory_iterator(outside)) there.push_back(e.path().filename());
    // One entry means that nothing was written through a link; its unchanged text below means that
    // nothing was overwritten.
    EXPECT_EQ(there, std::vector<std::string>{"keep.txt"});
    EXPECT_EQ(Files::read(outside + "keep.txt"), "keep");
  }
}

// Temporary files that writes killed midway left, anywhere in the cache, are deleted and logged;
// nothing else is, and a link to a folder is not followed.
TEST_F(CacheHelperTest, TemporaryFilesOfKilledWritesAreRemoved) {
  CacheHelper::removeTemporaryFiles();  // no cache folder yet: nothing happens
  EXPECT_TRUE(traces.empty());
  ASSERT_TRUE(CacheHelper::putInCacheUTF("projectSettings.xml", "<a/>"));
  ASSERT_TRUE(CacheHelper::putInCacheUTF("promo/images/a.png", "a"));
  // One leftover at each depth. The second has no finished file beside it, so removal must not
  // depend on finding one.
  const std::string left[] = {"projectSettings.xml.tmpAb12Cd", "promo/promoSettings.xml.tmpzzzzzz",
                              "promo/images/a.png.tmp0XyZ9Q"};
  // Written directly, since the cache refuses these names as keys.
  for (auto& l : left) ASSERT_TRUE(Files::write(path(l), "half"));
  ASSERT_TRUE(Files::write(dir / "outside/x.png.tmpABCDEF", "keep"));
  // The file behind this link has a name that would be deleted inside the cache, so it survives
  // only if the link is not followed.
  fs::create_directory_symlink(dir / "outside", path("promo/linked"));
  traces.clear();
  CacheHelper::removeTemporaryFiles();
  for (auto& l : left) {
    EXPECT_FALSE(Files::exists(path(l))) << l;
    EXPECT_TRUE(traced("cache: docasny soubor cache/" + l + " smazan")) << l;
  }
  // One line for each leftover and no more, so no other file was reported as deleted.
  EXPECT_EQ(traces.size(), std::size(left));
  EXPECT_EQ(CacheHelper::getFromCacheUTF("projectSettings.xml"), "<a/>");
  EXPECT_EQ(CacheHelper::getFromCacheUTF("promo/images/a.png"), "a");
  EXPECT_EQ(Files::read(dir / "outside/x.png.tmpABCDEF"), "keep");
}

}  // namespace
