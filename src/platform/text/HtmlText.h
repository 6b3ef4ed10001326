#pragma once
#include <optional>
#include <string>

#include "platform/text/TextFormat.h"

namespace plat {

// The HTML subset of text fields, turned into pango markup: b, i, u, br, p (align), font (face,
// size, color). Formatting only: links, pictures and every other tag are dropped (their text
// stays); all text is escaped, so nothing in it can add markup.
class HtmlText {
 public:
  struct Result {
    std::string markup;              // pango markup
    std::string plain;               // the text without tags
    std::optional<TextAlign> align;  // from the first <p align>
  };
  // baseSize: the field's size, for relative font sizes ("+2").
  static Result toMarkup(const std::string& html, double baseSize);
  static std::string escape(const std::string& text);
};

}  // namespace plat
