#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <filesystem>

#include "TempDir.h"
#include "platform/store/Files.h"
#include "platform/store/Zlib.h"

using namespace plat;

TEST(Files, WriteCreatesFoldersAndReplacesWholeFile) {
  TempDir dir;
  std::string p = dir / "cache/promo/images/a.bin";
  std::string bytes("a\0b\xff", 4);
  ASSERT_TRUE(Files::write(p, bytes));
  EXPECT_EQ(Files::read(p), bytes);
  ASSERT_TRUE(Files::write(p, "x"));
  EXPECT_EQ(Files::read(p), "x");
  ASSERT_TRUE(Files::write(p, ""));
  EXPECT_EQ(Files::read(p), "");
  // No temporary file is left beside it.
  int n = 0;
  for (auto& e : std::filesystem::directory_iterator(dir / "cache/promo/images")) n += e.is_regular_file();
  EXPECT_EQ(n, 1);
}

TEST(Files, FailedWriteLeavesWhatWasThere) {
  TempDir dir;
  // The target is a folder with a file in it: the rename fails, nothing is lost or left behind.
  ASSERT_TRUE(Files::write(dir / "d/inner.txt", "keep"));
  EXPECT_FALSE(Files::write(dir / "d", "new"));
  EXPECT_EQ(Files::read(dir / "d/inner.txt"), "keep");
  int n = 0;
  for (auto& e : std::filesystem::directory_iterator(dir.path())) n += e.exists();
  EXPECT_EQ(n, 1);
  // A file where a folder of the path should be.
  EXPECT_FALSE(Files::write(dir / "d/inner.txt/x", "y"));
  EXPECT_EQ(Files::read(dir / "d/inner.txt"), "keep");
}

TEST(Files, ReadRemoveExistsAndTrees) {
  TempDir dir;
  EXPECT_FALSE(Files::read(dir / "missing").has_value());
  EXPECT_FALSE(Files::read(dir.path()).has_value());  // a folder is not a file
  ASSERT_TRUE(Files::write(dir / "t/a/b.txt", "1"));
  ASSERT_TRUE(Files::write(dir / "t/c.txt", "2"));
  EXPECT_TRUE(Files::exists(dir / "t/a"));
  EXPECT_TRUE(Files::isDir(dir / "t/a"));
  EXPECT_FALSE(Files::isDir(dir / "t/c.txt"));
  EXPECT_FALSE(Files::remove(dir / "t/a"));  // remove() never deletes a folder
  EXPECT_TRUE(Files::remove(dir / "t/c.txt"));
  EXPECT_FALSE(Files::exists(dir / "t/c.txt"));
  EXPECT_FALSE(Files::remove(dir / "t/c.txt"));
  EXPECT_TRUE(Files::removeTree(dir / "t"));
  EXPECT_FALSE(Files::exists(dir / "t"));
  EXPECT_TRUE(Files::removeTree(dir / "t"));  // a missing tree is no failure
}

// Only regular files are read, and a FIFO without waiting for a writer (the test would hang).
TEST(Files, ReadRefusesWhatIsNotARegularFile) {
  TempDir dir;
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
  EXPECT_FALSE(Files::read(dir / "fifo").has_value());
  EXPECT_FALSE(Files::read("/dev/null").has_value());
  EXPECT_EQ(Files::kind(dir / "fifo"), Files::Kind::Other);
}

// A link, with or without a trailing slash, is removed itself: what it points at stays.
TEST(Files, RemovingNeverFollowsALink) {
  TempDir dir;
  ASSERT_TRUE(Files::write(dir / "outside/keep.txt", "keep"));
  for (const char* slash : {"", "/"}) {
    SCOPED_TRACE(std::string("trailing '") + slash + "'");
    std::filesystem::create_directory_symlink(dir / "outside", dir / "link");
    EXPECT_EQ(Files::kind(dir / "link"), Files::Kind::Link);
    EXPECT_TRUE(Files::removeTree(dir / "link" + slash));
    EXPECT_EQ(Files::kind(dir / "link"), Files::Kind::None);
    std::filesystem::create_directory_symlink(dir / "outside", dir / "link");
    EXPECT_TRUE(Files::remove(dir / "link" + slash));
    EXPECT_EQ(Files::kind(dir / "link"), Files::Kind::None);
    EXPECT_EQ(Files::read(dir / "outside/keep.txt"), "keep");
  }
  // A tree holding links to a folder and to a file: the links go, their targets stay.
  ASSERT_TRUE(Files::write(dir / "t/a.txt", "a"));
  std::filesystem::create_directory_symlink(dir / "outside", dir / "t/dir");
  std::filesystem::create_symlink(dir / "outside/keep.txt", dir / "t/file");
  EXPECT_TRUE(Files::removeTree(dir / "t/"));
  EXPECT_EQ(Files::kind(dir / "t"), Files::Kind::None);
  EXPECT_EQ(Files::read(dir / "outside/keep.txt"), "keep");
  EXPECT_EQ(Files::kind(dir / "outside"), Files::Kind::Folder);
  EXPECT_EQ(Files::kind(dir / "outside/keep.txt"), Files::Kind::File);
}

TEST(Files, TemporaryNames) {
  struct Case {
    const char* name;
    bool temporary;
  };
  const Case cases[] = {{"projectSettings.xml.tmpA1b2C3", true},
                        {"a.tmpXXXXXX", true},
                        {".tmpabcdef", false},
                        {"a.tmpabcde", false},
                        {"a.tmp-bcdef", false},
                        {"a.png", false},
                        {"a.tmpabcdefg", false}};
  for (auto& c : cases) EXPECT_EQ(Files::isTemporaryName(c.name), c.temporary) << c.name;
  // What write() leaves when it is killed between its steps has such a name.
  TempDir dir;
  std::string tmp = dir / "x.tmpXXXXXX";
  int fd = ::mkostemp(tmp.data(), 0);
  ASSERT_GE(fd, 0);
  ::close(fd);
  EXPECT_TRUE(Files::isTemporaryName(std::filesystem::path(tmp).filename().string())) << tmp;
}

TEST(Files, ModificationTimesOfFilesAndFoldersOnTheWallClock) {
  TempDir dir;
  EXPECT_FALSE(Files::modifiedMs(dir / "none").has_value());
  ASSERT_TRUE(Files::write(dir / "d/f", "x"));
  double now = Files::wallClockMs();
  for (auto p : {dir / "d/f", dir / "d"}) {
    auto m = Files::modifiedMs(p);
    ASSERT_TRUE(m.has_value()) << p;
    EXPECT_NEAR(*m, now, 5000) << p;
  }
  // A file dated two days back reads two days back.
  utimbuf t{};
  t.actime = t.modtime = static_cast<time_t>(now / 1000) - 2 * 86400;
  ASSERT_EQ(::utime((dir / "d/f").c_str(), &t), 0);
  EXPECT_NEAR(now - *Files::modifiedMs(dir / "d/f"), 2 * 86400e3, 2000);
}

TEST(Files, FoldersEndInSlashAndAreAbsolute) {
  auto oldI = Files::installDir(), oldP = Files::privateDir();
  Files::setInstallDir("/x/assets");
  Files::setPrivateDir("/y/data/");
  EXPECT_EQ(Files::installDir(), "/x/assets/");
  EXPECT_EQ(Files::privateDir(), "/y/data/");
  // A relative folder (as `--assets assets` gives) becomes absolute, so a path formed from it
  // is not taken relative to the install folder a second time.
  Files::setInstallDir("assets");
  EXPECT_EQ(Files::installDir(), (std::filesystem::current_path() / "assets/").string());
  Files::setInstallDir(oldI);
  Files::setPrivateDir(oldP);
}

TEST(Zlib, RoundTripAndCap) {
  std::string data;
  for (int i = 0; i < 100000; ++i) data += static_cast<char>(i * 7 % 251);
  std::string z = Zlib::compress(data);
  ASSERT_FALSE(z.empty());
  EXPECT_EQ(static_cast<unsigned char>(z[0]), 0x78);  // a zlib header, not raw deflate
  EXPECT_EQ(Zlib::inflate(z, data.size()), data);
  EXPECT_FALSE(Zlib::inflate(z, data.size() - 1).has_value());
  EXPECT_EQ(Zlib::inflate(Zlib::compress(""), 0), "");
}

TEST(Zlib, DamagedStreamsFail) {
  std::string z = Zlib::compress(std::string(5000, 'q') + "tail");
  std::string cut = z.substr(0, z.size() / 2);
  std::string badCheck = z;
  badCheck.back() ^= 1;  // Adler-32
  for (const std::string& s : {cut, badCheck, std::string("not zlib"), std::string()})
    EXPECT_FALSE(Zlib::inflate(s, 1 << 20).has_value());
}

TEST(Zlib, BombIsStoppedAtTheCap) {
  std::string z = Zlib::compress(std::string(64 << 20, '\0'));  // 64 MiB of zeros, a few KiB compressed
  EXPECT_LT(z.size(), 200000u);
  EXPECT_FALSE(Zlib::inflate(z, 1 << 20).has_value());
}
