/*
 * Loads settings text and checks its root name; on any failure doc is left empty, never half
 * filled.
 */
#include "helpers/SettingsXml.h"

#include <cstring>

namespace SettingsXml {

bool parse(const std::string& text, const char* root, pugi::xml_document& doc) {
  doc.reset();
  if (text.empty() || !doc.load_buffer(text.data(), text.size()) ||
      std::strcmp(doc.document_element().name(), root) != 0) {
    doc.reset();
    return false;
  }
  return true;
}

}  // namespace SettingsXml
