#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace plat {

enum class TextAlign { Left, Center, Right };

// Character and paragraph formatting of a text field. Fields left empty keep what the field has
// when the format is applied (setTextFormat merges).
struct TextFormat {
  std::optional<std::string> font;     // the app's font name (Fonts)
  std::optional<double> size;          // points, equal to pixels
  std::optional<std::uint32_t> color;  // 0xRRGGBB
  std::optional<TextAlign> align;
  std::optional<bool> bold;
  std::optional<double> leftMargin, rightMargin, indent, letterSpacing;

  // This format with the fields of o that are set.
  TextFormat merged(const TextFormat& o) const {
    TextFormat r = *this;
    if (o.font) r.font = o.font;
    if (o.size) r.size = o.size;
    if (o.color) r.color = o.color;
    if (o.align) r.align = o.align;
    if (o.bold) r.bold = o.bold;
    if (o.leftMargin) r.leftMargin = o.leftMargin;
    if (o.rightMargin) r.rightMargin = o.rightMargin;
    if (o.indent) r.indent = o.indent;
    if (o.letterSpacing) r.letterSpacing = o.letterSpacing;
    return r;
  }
};

}  // namespace plat
