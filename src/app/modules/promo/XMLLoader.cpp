/*
 * Chains download, parse and notice: request() leads to loaded() or failed(), and failed() may
 * lead back into request(). Only a failed download is retried; a text that does not parse ends the
 * chain.
 */
#include "modules/promo/XMLLoader.h"

#include <pugixml.hpp>

#include "helpers/SettingsXml.h"
#include "modules/promo/PromoSettings.h"
#include "platform/core/Trace.h"

using plat::trace;

XMLLoader::XMLLoader() : _doc(std::make_unique<pugi::xml_document>()) {}
XMLLoader::~XMLLoader() = default;

void XMLLoader::loadAndCacheXML() { request(); }

void XMLLoader::request() {
  _load.start([this] { loaded(); }, [this] { failed(); }).load(PromoSettings::rootDir + PromoSettings::promoDir + PromoSettings::XML_FILENAME);
}

void XMLLoader::loaded() {
  trace("nastaveni reklamy stazeno");
  if (!SettingsXml::parse(_load->data(), PromoSettings::XML_ROOT, *_doc)) {
    trace("nastaveni reklamy neni platne XML s korenem <" + std::string(PromoSettings::XML_ROOT) +
          ">, zahazuje se");
    return;
  }
  dispatch(XMLLoaderEvent::LOADED);
}

void XMLLoader::failed() {
  trace(_load->error());
  trace("nastaveni reklamy neexistuje");
  // promoDir changes before the new request, so request() builds the default address and a second
  // failure takes the else branch instead of looping.
  if (PromoSettings::promoDir != PromoSettings::DEFAULT_PROMO_DIR) {
    trace("zkousi se default");
    PromoSettings::promoDir = PromoSettings::DEFAULT_PROMO_DIR;
    request();
  } else {
    trace("nastaveni v adresari default neexistuje, neni mozne nastavit reklamu");
  }
}
