/*
 * Starts the platform services headless on a temporary folder and checks the effects of the run
 * options, then the recovery from an unusable stores file. Each test sets up a Runtime on a manual
 * clock before the start.
 */
#include <gtest/gtest.h>

#include "TraceCapture.h"
#include "TempDir.h"
#include "platform/media/Audio.h"
#include "platform/store/Files.h"
#include "platform/net/Http.h"
#include "platform/time/Runtime.h"
#include "platform/runner/Services.h"
#include "platform/media/Sound.h"
#include "platform/store/Store.h"

using namespace plat;

TEST(Services, RunOptionsSetFoldersStoresTrustAndTheWavOutput) {
  TempDir dir;
  Runtime rt(std::make_unique<ManualClock>());
  RunOptions o;
  o.headless = true;
  o.assetsDir = dir / "assets";
  o.dataDir = dir / "data/nested";  // created when missing
  o.caFile = dir / "ca.pem";
  o.audioOut = dir / "out.wav";
  Services::start(o, "");
  EXPECT_EQ(Files::installDir(), dir / "assets/");
  EXPECT_EQ(Files::privateDir(), dir / "data/nested/");
  EXPECT_EQ(Http::options().caFile, dir / "ca.pem");
  ASSERT_TRUE(StoreDatabase::isOpen());
  auto s = Store::open("x");
  s->set("k", 1);
  EXPECT_TRUE(s->flush());
  EXPECT_TRUE(Files::exists(dir / "data/nested/stores.db"));
  rt.advance(1000);
  Services::stop();
  EXPECT_FALSE(StoreDatabase::isOpen());
  // One second of sound: 44 bytes of WAV header, then 44100 frames of 4 bytes, 176,444 in all.
  EXPECT_EQ(Files::read(dir / "out.wav")->size(), 44u + 44100u * 4);
  // The options outlive the test, so the path into its temporary folder is cleared for later ones.
  Http::options() = {};
}

TEST(Services, ADamagedStoreDatabaseIsKeptAsideAndANewOneMade) {
  TempDir dir;
  Runtime rt(std::make_unique<ManualClock>());
  ASSERT_TRUE(Files::write(dir / "data/stores.db", std::string(8192, 'x')));
  RunOptions o;
  o.headless = true;
  o.dataDir = dir / "data";
  std::vector<std::string> lines;
  TraceCapture capture(lines);
  Services::start(o, "");
  // Ends here so that lines holds output of the start alone, not of the save below.
  capture.end();
  EXPECT_TRUE(StoreDatabase::isOpen());
  EXPECT_EQ(Files::read(dir / "data/stores.db.damaged"), std::string(8192, 'x'));
  auto s = Store::open("x");
  s->set("k", 1);
  EXPECT_TRUE(s->flush());
  EXPECT_FALSE(lines.empty());
  Services::stop();
}
