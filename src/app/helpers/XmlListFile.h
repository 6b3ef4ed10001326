#pragma once
#include <functional>
#include <memory>
#include <string>

#include <pugixml.hpp>

#include "platform/core/EventDispatcher.h"
#include "platform/net/URLLoader.h"

// One catalogue file under ProjectVars::XML_DIR (the word list, the avatar list): read on a later loop
// turn, its text handed on. A file that cannot be read is logged, ending with "<file> neexistuje,
// nemohlo byt stazeno"; one that does not parse is logged as a parse error with its place. Starting
// again or dropping it cancels a read in progress.
class XmlListFile {
 public:
  explicit XmlListFile(std::string fileName) : _fileName(std::move(fileName)) {}

  // Starts reading the file; `read` gets its text once it has been read (never for a failed read).
  void start(std::function<void(const std::string& text)> read);
  // The same; `failed` is called after a failed read has been logged.
  void start(std::function<void(const std::string& text)> read, std::function<void()> failed);
  // Parses a list's text into doc; false when it is not XML, logged as "<file>: XML parse error: ... at
  // line L, column C (offset N)".
  bool parse(const std::string& text, pugi::xml_document& doc) const;
  // Logs why the list could not be used.
  void fail(const std::string& why) const;

 private:
  std::string _fileName;
  std::unique_ptr<plat::URLLoader> _loader;
  plat::Connections _loaderConns;
};
