#pragma once
#include <cstdint>
#include <string>

#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"

// Text formats in the app's embedded fonts, and shrinking a text until it fits.
class TextFormats {
 public:
  TextFormats() = delete;

  static inline const std::string _ARIAL_BLACK = "ArialBlack";
  static inline const std::string _ARIAL_BLACK_CLASS = "ArialBlack";
  static inline const std::string _ARIAL_BOLD = "ArialBold";
  static inline const std::string _ARIAL_REGULAR = "ArialRegular";
  static inline const std::string _AVENIR_BLACK_CLASS = "AvenirBlack";
  static inline const std::string _BORIS = "BorisBlack";
  static inline const std::string _JUNEGULL = "Junegull";
  static inline const std::string _ALIGN_CENTER = "center";
  static inline const std::string _ALIGN_LEFT = "left";

  // Embedded fonts are registered under this prefix followed by the font name.
  static inline const std::string FONT_CLASS_PREFIX = "norvane.fonts.";
  // upravVelikostPisma shrinks no further than this.
  static constexpr double MIN_FONT_SIZE = 6;

  // A format in the embedded font `fontName` (resolved through the platform's font table); a name
  // with no embedded font is logged and used as it is. Margins, indent and letter spacing are 0;
  // an alignment other than "left" or "right" centres; bold is set only when true.
  static plat::TextFormat getTextFormat(const std::string& fontName, double size = 10,
                                        std::uint32_t color = 0, const std::string& align = _ALIGN_CENTER,
                                        bool bold = false);
  // Lowers the font size of the whole text 1 point at a time while the text is wider than
  // sirka - 10, down to MIN_FONT_SIZE. A text that fits keeps its size.
  static void upravVelikostPisma(plat::TextField& txt_pole, double sirka);
  // Grows the box of a one-line field to the height of its laid-out text, so that no glyph is cut
  // at a descender; the box keeps its top. A box that is tall enough is left as it is.
  static void fitBoxHeight(plat::TextField& txt_pole);
};
