#pragma once
#include <memory>
#include <string>

#include "helpers/Load.h"
#include "platform/core/EventDispatcher.h"
#include "platform/net/URLLoader.h"

namespace pugi {
class xml_document;
}

class XMLLoaderEvent {
 public:
  XMLLoaderEvent() = delete;
  static constexpr const char* LOADED = "xmlLoaded";
};

// Downloads "promoSettings.xml" from PromoSettings::rootDir + promoDir, falling back once to
// "default/" (which then stays promoDir for this run), and sends "xmlLoaded" once it has parsed.
// A text that is not well-formed XML with the root element PromoSettings::XML_ROOT is dropped:
// nothing follows.
class XMLLoader : public plat::EventDispatcher {
 public:
  XMLLoader();
  ~XMLLoader() override;

  void loadAndCacheXML();
  // The parsed document, after "xmlLoaded".
  const pugi::xml_document& loadedXML() const { return *_doc; }

 private:
  std::unique_ptr<pugi::xml_document> _doc;
  Load<plat::URLLoader> _load;

  void request();
  void loaded();
  void failed();
};
