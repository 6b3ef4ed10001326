#pragma once
#include <memory>
#include <string>

#include "platform/display/Container.h"
#include "platform/core/EventDispatcher.h"

class MyContainer;
class XMLSettings;
class ZipManager;
namespace plat {
class KeyEvent;
}

// The app's root: reads the platform from the operating-system description, fits the screen in the
// wide or the 4:3 layout, shows the splash, installs the app-wide key and background handlers,
// starts the loads of the shared data and adds the scene container.
class Lumeko : public plat::Container {
 public:
  static constexpr const char* SCENE_PACKAGE = "norvane.scenes";

  // Needs the runtime: it listens on the runtime's stage and is added to it by the runner.
  Lumeko();
  ~Lumeko() override;

  // iPhone build flag, application id, os_type and os_version from a description such as
  // "Linux 6.1.0-18-amd64" or "iPhone OS 9.3.5 iPhone5,1".
  static void readOsDescription(const std::string& description);
  // Layout for a screen of that size: 4:3 (suffix "_TV", 1024 x 768) when width / height is below
  // 1.5, else wide ("", 1280 x 800).
  static void chooseLayout(int width, int height);
  // Stretch factors of the logical stage onto a screen of that size.
  static void computeScale(int width, int height);

  std::shared_ptr<MyContainer> displayContainer;

 private:
  int _fullScreenWidth = 0, _fullScreenHeight = 0;
  bool _immersiveBool = false;
  std::shared_ptr<ZipManager> _zipManager;
  std::unique_ptr<XMLSettings> _xmlSettings;

  plat::Connection _addedListener, _checkCompleteListener;
  plat::Connections _stageListeners;

  void setFullscreen();
  void handleResize();
  void added();
  void startApp(plat::Event& e);
  // Whether the scene's bounds take in the whole logical stage.
  bool coversStage(const plat::DisplayObject* scene) const;
  void handleKeysDown(plat::KeyEvent& e);
  void sleepDown();
  void wakeUp();
};
