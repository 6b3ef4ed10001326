#include "utils/ZipManager.h"

#include "events/ZipManagerEvent.h"
#include "platform/display/Bitmap.h"
#include "platform/core/Event.h"
#include "platform/store/Files.h"
#include "platform/text/Fonts.h"
#include "platform/net/ImageLoader.h"
#include "platform/display/Layouts.h"
#include "platform/core/Trace.h"
#include "platform/time/Runtime.h"
#include "utils/GlobalConsts.h"
#include "utils/ProjectVars.h"

ZipManager::ZipManager() {
  setClassName("ZipManager");
  _holder = std::make_shared<plat::Container>();
  addChild(_holder);
  _listeners += _timer.on(plat::events::TIMER_COMPLETE, [this](plat::Event&) { checkComplete(); });
}

ZipManager::~ZipManager() = default;

void ZipManager::load() {
  // The archive mode (assets unpacked into private storage) is not built: the assets are always read
  // from the install folder.
  const std::string& base = plat::Files::installDir();
  ProjectVars::SND_DIR = base + SND + "/";
  ProjectVars::ANIMS_DIR = base + ANIMS + "/";
  ProjectVars::PIC_DIR = base + PIC + "/";
  plat::Layouts::setPictureFolder(ProjectVars::PIC_DIR);

  _splashName = _fileName + ProjectVars::assetVersion + (GlobalConsts::SCALE_X >= 2 ? "@2x" : "") + _fileExt;
  _loader = std::make_unique<plat::ImageLoader>();
  _listeners += _loader->on(plat::events::COMPLETE, [this](plat::Event&) { showSplash(_loader->bitmap()); });
  _listeners += _loader->on(plat::events::IO_ERROR, [this](plat::Event&) { splashFailed(_loader->error()); });
  _loader->load(_splashName);
}

void ZipManager::splashFailed(const std::string& error) {
  // Start-up goes on without the picture, after the same second.
  plat::trace(error);
  _timer.start();
  readAssetsSoon();
}

void ZipManager::showSplash(const plat::BitmapDataPtr& picture) {
  auto bmp = std::make_shared<plat::Bitmap>(picture, true);
  // The double-resolution picture covers the logical stage at half size.
  if (_splashName.find("@2x") != std::string::npos) bmp->setScale(0.5);
  _holder->addChild(bmp);
  _timer.start();
  // On the screen now rather than at the next frame; the slower reading waits until it is there.
  plat::rt().renderNow();
  readAssetsSoon();
}

void ZipManager::removeSplash() {
  _holder->removeChildren();
  _loader.reset();  // it holds the picture too
}

void ZipManager::readAssetsSoon() {
  if (!_assetsRead && !_assetsTask.connected()) _assetsTask = plat::rt().post([this] { readAssets(); });
}

// The embedded fonts, and the editor-drawn layouts with their pictures from the picture folder.
void ZipManager::readAssets() {
  if (_assetsRead) return;
  _assetsRead = true;
  _assetsTask.disconnect();
  const std::string& base = plat::Files::installDir();
  plat::Fonts::loadFolder(base + "fonts");
  const std::string layouts = base + "layouts";
  if (!plat::Layouts::loadFolder(layouts))
    plat::trace("ZipManager: not every layout of " + layouts + " could be read; what is missing stays empty");
}

void ZipManager::checkComplete() {
  readAssets();  // already done unless the loop was held up for a second
  ZipManagerEvent e(ZipManagerEvent::CHECK_COMPLETE);
  dispatch(e);
}
