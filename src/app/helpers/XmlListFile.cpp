/*
 * Reads a named list file through a URLLoader and passes its text to the caller's callback, or
 * logs the failure and then runs the optional failure callback. Parsing is a separate step: the
 * callback receives raw text and can hand it to parse().
 */
#include "helpers/XmlListFile.h"

#include <algorithm>
#include <utility>

#include "platform/core/Trace.h"
#include "utils/ProjectVars.h"

void XmlListFile::start(std::function<void(const std::string& text)> read) {
  // The empty function is recognised by the test in the error listener, so a failure is then just
  // logged.
  start(std::move(read), {});
}

void XmlListFile::start(std::function<void(const std::string& text)> read, std::function<void()> failed) {
  // The old listeners go before their loader is replaced, so a restarted read reports through the
  // new callbacks.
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
  // The place as a line and column of the text (both from 1).
  std::size_t line = 1, column = 1;
  const auto end = std::min(text.size(), static_cast<std::size_t>(std::max<std::ptrdiff_t>(res.offset, 0)));
  for (std::size_t i = 0; i < end; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  plat::trace(_fileName + ": XML parse error: " + res.description() + " at line " + std::to_string(line) +
              ", column " + std::to_string(column) + " (offset " + std::to_string(res.offset) + ")");
  return false;
}

void XmlListFile::fail(const std::string& why) const {
  plat::trace(why);
  plat::trace(_fileName + " neexistuje, nemohlo byt stazeno");
}
