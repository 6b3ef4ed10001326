/*
 * Loads the project settings and passes two yes/no switches to GlobalSettings and RateManager.
 * init() stops at a cached copy that parses; otherwise, when connected, it downloads from the
 * application id's folder. The loader's events lead to downloaded(), which caches and applies the
 * text, or to failed(), which may retry from the default folder.
 */
#include "utils/XMLSettings.h"

#include <pugixml.hpp>
#include <sstream>

#include "helpers/CacheHelper.h"
#include "helpers/NetHelper.h"
#include "helpers/SettingsXml.h"
#include "platform/core/Trace.h"
#include "utils/GlobalSettings.h"
#include "utils/ProjectVars.h"
#include "utils/RateManager.h"

using plat::trace;

XMLSettings::XMLSettings() = default;
XMLSettings::~XMLSettings() = default;

bool XMLSettings::apply(const std::string& xml) {
  pugi::xml_document doc;
  if (!SettingsXml::parse(xml, ROOT, doc)) return false;
  auto root = doc.document_element();
  // A missing element reads as empty text in pugixml, so an absent switch becomes false; only the
  // exact text "yes" gives true.
  GlobalSettings::getInstance().displayIntroPromo =
      std::string(root.child("introPromo").child("display").text().get()) == "yes";
  RateManager::getInstance().canRate = std::string(root.child("makeRate").text().get()) == "yes";
  return true;
}

void XMLSettings::init() {
  _folder = ProjectVars::id;
  if (auto cached = CacheHelper::getFromCacheUTF(FILE_NAME); cached && !cached->empty()) {
    if (apply(*cached)) return;
    trace(FILE_NAME + " v cache nelze precist, stahuje se znovu");
  }
  if (NetHelper::isConnected() != NetHelper::NONE) download();
}

void XMLSettings::download() {
  _loaderListeners.clear();
  // failed() can get here from inside the old loader's event, so that loader must outlive the
  // call.
  _finished = std::move(_loader);
  _loader = std::make_unique<plat::URLLoader>();
  _loaderListeners += _loader->on(plat::events::COMPLETE, [this](plat::Event&) { downloaded(); });
  _loaderListeners += _loader->on(plat::events::IO_ERROR, [this](plat::Event&) { failed(_loader->error()); });
  _loader->load(rootDir + _folder + "/" + FILE_NAME);
}

void XMLSettings::downloaded() {
  pugi::xml_document doc;
  if (!SettingsXml::parse(_loader->data(), ROOT, doc)) {
    // A malformed reply takes the same fallback as a load error.
    failed("not well-formed XML with the root element <" + std::string(ROOT) + ">");
    return;
  }
  trace(FILE_NAME + " stazeno");
  std::ostringstream text;
  // Unindented: an indented copy grows with the square of the nesting depth.
  doc.save(text, "", pugi::format_raw, pugi::encoding_utf8);
  CacheHelper::putInCacheUTF(FILE_NAME, text.str());
  apply(text.str());
}

void XMLSettings::failed(const std::string& error) {
  trace(error);
  // _folder also records the retry: once it is "default", a further failure ends the attempts.
  if (_folder != DEFAULT_DIR) {
    trace("zkousi se default " + FILE_NAME);
    _folder = DEFAULT_DIR;
    download();
  } else {
    trace(FILE_NAME + " neexistuje, nemohlo byt stazeno");
  }
}
