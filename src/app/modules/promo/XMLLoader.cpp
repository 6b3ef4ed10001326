#include "modules/promo/XMLLoader.h"

#include <pugixml.hpp>

#include "modules/promo/PromoSettings.h"
#include "platform/core/Trace.h"

using plat::trace;

XMLLoader::XMLLoader() : _doc(std::make_unique<pugi::xml_document>()) {}
XMLLoader::~XMLLoader() = default;

void XMLLoader::loadAndCacheXML() { request(); }

void XMLLoader::request() {
  _listeners.clear();
  _finished = std::move(_loader);  // the loader whose report may be running now
  _loader = std::make_unique<plat::URLLoader>();
  _listeners += _loader->on(plat::events::COMPLETE, [this](plat::Event&) { loaded(); });
  _listeners += _loader->on(plat::events::IO_ERROR, [this](plat::Event&) { failed(); });
  _loader->load(PromoSettings::rootDir + PromoSettings::promoDir + PromoSettings::XML_FILENAME);
}

void XMLLoader::loaded() {
  trace("nastaveni reklamy stazeno");
  const std::string& text = _loader->data();
  _doc->reset();
  if (text.empty() || !_doc->load_buffer(text.data(), text.size()) || !_doc->document_element()) {
    trace("nastaveni reklamy neni platne XML, zahazuje se");
    _doc->reset();
    return;
  }
  dispatch(XMLLoaderEvent::LOADED);
}

void XMLLoader::failed() {
  trace(_loader->error());
  trace("nastaveni reklamy neexistuje");
  if (PromoSettings::promoDir != PromoSettings::DEFAULT_PROMO_DIR) {
    trace("zkousi se default");
    PromoSettings::promoDir = PromoSettings::DEFAULT_PROMO_DIR;
    request();
  } else {
    trace("nastaveni v adresari default neexistuje, neni mozne nastavit reklamu");
  }
}
