#include "helpers/XmlListFile.h"

#include <utility>

#include "platform/core/Trace.h"
#include "utils/ProjectVars.h"

void XmlListFile::start(std::function<void(const std::string& text)> read) {
  start(std::move(read), {});
}

void XmlListFile::start(std::function<void(const std::string& text)> read, std::function<void()> failed) {
  _loaderConns.clear();
  _loader = std::make_unique<plat::URLLoader>();
  _loaderConns += _loader->on(plat::events::COMPLETE, [this, read = std::move(read)](plat::Event&) {
    std::string text = _loader->data();
    read(text);
  });
  _loaderConns += _loader->on(plat::events::IO_ERROR, [this, failed = std::move(failed)](plat::Event&) {
    fail(_loader->error());
    if (failed) failed();
  });
  _loader->load(ProjectVars::XML_DIR + _fileName);
}

bool XmlListFile::parse(const std::string& text, pugi::xml_document& doc) const {
  pugi::xml_parse_result res = doc.load_buffer(text.data(), text.size());
  if (res) return true;
  fail(std::string("XML: ") + res.description() + " at offset " + std::to_string(res.offset));
  return false;
}

void XmlListFile::fail(const std::string& why) const {
  plat::trace(why);
  plat::trace(_fileName + " neexistuje, nemohlo byt stazeno");
}
