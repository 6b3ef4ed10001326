/*
 * Shows one word on a card that takes no mouse input. The constructor and later callers share
 * setSlovo, which keeps the raw text, shows it in the current letter case, fits it to the field's
 * width and centres it in the band.
 */
#include "objects/wordmachine/Slovo.h"

#include "helpers/LayoutHelper.h"
#include "helpers/StringHelper.h"
#include "utils/GlobalSettings.h"
#include "utils/TextFormats.h"

namespace wordmachine {

namespace {
plat::TextFormat wordFormat() {
  return TextFormats::getTextFormat(TextFormats::_ARIAL_BOLD, 35, 0x2B2340, TextFormats::_ALIGN_CENTER, true);
}
}  // namespace

Slovo::Slovo(int ID) : plat::Clip(LayoutHelper::definition(SYMBOL)), _ID(ID) {
  stop();
  _txt = LayoutHelper::textField(*this, "slovo_txt");
  const auto f = wordFormat();
  _txt->setDefaultTextFormat(f);
  _txt->setTextFormat(f);
  setMouseChildren(false);
  setMouseEnabled(false);
  setSlovo("?");
}

void Slovo::setSlovo(const std::string& text) {
  _slovo = text;
  const auto f = wordFormat();
  _txt->setDefaultTextFormat(f);
  _txt->setText(GlobalSettings::getInstance().inLetterCase(text));
  _txt->setTextFormat(f);
  TextFormats::upravVelikostPisma(*_txt, _txt->boxWidth() - 5);
  // A text height of 33 gives y = 13 + (43 - 33) / 2 = 18.
  _txt->setY(TEXT_BAND_Y + (TEXT_BAND_H - _txt->textHeight()) / 2);
}

}  // namespace wordmachine
