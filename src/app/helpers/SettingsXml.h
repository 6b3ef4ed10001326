#pragma once
#include <string>

#include <pugixml.hpp>

// A settings file from a server or the cache: well-formed XML whose root element has the expected
// name. Anything else (a server's error page served as a success, an empty answer) is not the file.
namespace SettingsXml {

// Parses text into doc; false when it is not such a file.
bool parse(const std::string& text, const char* root, pugi::xml_document& doc);

}  // namespace SettingsXml
