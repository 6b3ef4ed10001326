#pragma once
#include <memory>
#include <string>

#include "platform/core/EventDispatcher.h"
#include "platform/net/URLLoader.h"

// The project settings "projectSettings.xml": from the cache when a copy is there, else from the
// settings server's folder of the application id, falling back once to "default". They switch the
// intro promotion wall and set the rating manager's canRate. Start-up does not wait for them.
class XMLSettings {
 public:
  static inline const std::string FILE_NAME = "projectSettings.xml";
  static inline const std::string DEFAULT_DIR = "default";
  // The root element of the file.
  static constexpr const char* ROOT = "projectSettings";

  // The settings server's base address, ending in '/' (a build setting, or --settings-url).
  static inline std::string rootDir;

  XMLSettings();
  ~XMLSettings();

  void init();

  // Applies a settings text; false (nothing changed) when it is not well-formed XML with the root
  // element ROOT. Such a text is not the file: neither applied nor cached, from the server or the cache.
  static bool apply(const std::string& xml);

 private:
  std::string _folder;
  std::unique_ptr<plat::URLLoader> _loader, _finished;  // _finished: the one whose report runs
  plat::Connections _loaderListeners;

  void download();
  void downloaded();
  void failed(const std::string& error);
};
