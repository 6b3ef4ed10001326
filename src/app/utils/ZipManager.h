#pragma once
#include <memory>
#include <string>

#include "platform/display/BitmapData.h"
#include "platform/display/Container.h"
#include "platform/core/EventDispatcher.h"
#include "platform/net/ImageLoader.h"
#include "platform/time/Timer.h"
#include "utils/Singleton.h"

// The start-up step: points the asset folders at the install folder, shows the splash picture and,
// one second later, reports "checkComplete" (it bubbles to the root). The embedded fonts and the
// layouts are read once the splash is on the screen, before "checkComplete". Also the splash's
// holder in the view, where the picture stays until a scene covers it (removeSplash).
class ZipManager : public plat::Container, public SharedSingleton<ZipManager, HeldBy::Holders> {
 public:
  static constexpr const char* SND = "snd";
  static constexpr const char* ANIMS = "anims";
  static constexpr const char* PIC = "pic";

  // The single instance (created on first use; it lives as long as someone holds it).
  static std::shared_ptr<ZipManager> getInstance() { return instancePtr(); }
  // Fails while another instance exists.
  ZipManager();
  ~ZipManager() override;

  // Sets the asset folders and starts the splash.
  void load();
  // The splash picture's file name chosen by the last load() ("loading_TV@2x.jpg").
  const std::string& splashName() const { return _splashName; }
  // Takes the picture out of the view and lets it go; for when a scene covers the whole stage.
  void removeSplash();

 private:
  std::string _fileName = "loading", _fileExt = ".jpg";
  std::string _splashName;
  std::unique_ptr<plat::ImageLoader> _loader;
  std::shared_ptr<plat::Container> _holder;
  plat::Timer _timer{1000, 1};
  plat::Connections _listeners;
  plat::Connection _assetsTask;
  bool _assetsRead = false;

  void showSplash(const plat::BitmapDataPtr& picture);
  void splashFailed(const std::string& error);
  void readAssetsSoon();
  void readAssets();
  void checkComplete();
};
