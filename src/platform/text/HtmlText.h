#pragma once
#include <cstddef>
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
  // The text with every invalid UTF-8 sequence replaced.
  static std::string validUtf8(const std::string& text);
  // The first `chars` characters of a UTF-8 text (all of it when shorter).
  static std::string prefix(const std::string& utf8, std::size_t chars);
  // An HTML text up to its `chars`-th character of text (tags not counted, an entity one character)
  // and to at most `max` characters in all, never ending inside a tag.
  static std::string cut(const std::string& html, std::size_t chars, std::size_t max = std::string::npos);
};

}  // namespace plat
