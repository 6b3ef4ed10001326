#include "platform/runner/Services.h"

#include <cstdio>

#include "platform/media/Audio.h"
#include "platform/store/Files.h"
#include "platform/net/Http.h"
#include "platform/media/SoundChannel.h"
#include "platform/store/Store.h"
#include "platform/core/Trace.h"

namespace plat {

namespace {
// A database file that cannot be opened (damaged, not a database) is kept aside under another name
// and a new one is made, so that the stores are written again.
void openStores(const std::string& path) {
  if (StoreDatabase::open(path) || !Files::exists(path)) return;
  std::string aside = path + ".damaged";
  for (const char* suffix : {"", "-wal", "-shm"})
    std::rename((path + suffix).c_str(), (aside + suffix).c_str());
  trace("services: the store database could not be opened; kept as " + aside + ", starting a new one");
  StoreDatabase::open(path);
}
}  // namespace

void Services::start(const RunOptions& o, const std::string& sourceAssets) {
  std::string install = o.assetsDir;
  if (install.empty()) install = Files::defaultInstallDir();
  if (o.assetsDir.empty() && !Files::isDir(install) && !sourceAssets.empty()) install = sourceAssets;
  Files::setInstallDir(install);

  Files::setPrivateDir(o.dataDir.empty() ? Files::defaultPrivateDir() : o.dataDir);
  if (Files::privateDir().empty() || !Files::makeDirs(Files::privateDir()))
    trace("services: no private folder; stores are kept in memory only");
  else
    openStores(Files::privateDir() + "stores.db");

  Http::options().caFile = o.caFile;
  Http::init();

  if (o.headless)
    Audio::startHeadless(o.audioOut);
  else
    Audio::startDevice();
}

void Services::stop() {
  SoundChannel::stopAll();
  Audio::stop();
  StoreDatabase::close();
}

}  // namespace plat
