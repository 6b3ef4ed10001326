#include "platform/runner/Services.h"

#include "platform/media/Audio.h"
#include "platform/store/Files.h"
#include "platform/net/Http.h"
#include "platform/media/SoundChannel.h"
#include "platform/store/Store.h"
#include "platform/core/Trace.h"

namespace plat {

void Services::start(const RunOptions& o, const std::string& sourceAssets) {
  std::string install = o.assetsDir;
  if (install.empty()) install = Files::defaultInstallDir();
  if (o.assetsDir.empty() && !Files::isDir(install) && !sourceAssets.empty()) install = sourceAssets;
  Files::setInstallDir(install);

  Files::setPrivateDir(o.dataDir.empty() ? Files::defaultPrivateDir(o.app.name) : o.dataDir);
  if (Files::privateDir().empty() || !Files::makeDirs(Files::privateDir()))
    trace("services: no private folder; stores are kept in memory only");
  else
    StoreDatabase::open(Files::privateDir() + "stores.db");  // a damaged file is set aside and replaced

  Http::options().caFile = o.caFile;
  Http::options().userAgent = o.app.name + "/" + o.app.version;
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
