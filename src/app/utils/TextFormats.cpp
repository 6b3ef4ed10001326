/*
 * Builds text formats from plain values and adjusts fields to their measured text. Both fitting
 * methods rely on the field's current layout, so shrink the font before fitting the box height.
 */
#include "utils/TextFormats.h"

#include <algorithm>

#include "platform/text/Fonts.h"
#include "platform/core/Trace.h"

plat::TextFormat TextFormats::getTextFormat(const std::string& fontName, double size, std::uint32_t color,
                                            const std::string& align, bool bold) {
  if (!plat::Fonts::has(fontName))
    plat::trace("Chyba: Trida fontu \"" + FONT_CLASS_PREFIX + fontName + "\" neexistuje!");
  plat::TextFormat f;
  f.font = fontName;
  f.size = size;
  // Keeps the low 24 bits: 0xFF112233 becomes 0x112233.
  f.color = color & 0xFFFFFFu;
  f.align = align == "left"    ? plat::TextAlign::Left
            : align == "right" ? plat::TextAlign::Right
                               : plat::TextAlign::Center;
  f.leftMargin = 0;
  f.rightMargin = 0;
  f.indent = 0;
  f.letterSpacing = 0;
  if (bold) f.bold = true;
  return f;
}

void TextFormats::upravVelikostPisma(plat::TextField& txt_pole, double sirka) {
  plat::TextFormat f = txt_pole.textFormat();
  double size = f.size.value_or(12);
  // The format is applied on every pass so that the width is measured afresh. For sirka 100 the
  // text must fit in 90; a size of 7.5 goes to 6.5, then 6, and stops.
  while (txt_pole.textWidth() > sirka - 10 && size > MIN_FONT_SIZE) {
    size = std::max(MIN_FONT_SIZE, size - 1);
    f.size = size;
    txt_pole.setTextFormat(f);
  }
}

void TextFormats::fitBoxHeight(plat::TextField& txt_pole) {
  const double need = txt_pole.textHeight() + 2 * plat::TextField::GUTTER;
  if (txt_pole.boxHeight() < need) txt_pole.setSize(txt_pole.boxWidth(), need);
}
