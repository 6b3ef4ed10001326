/*
 * Shows one word and switches it for the loaded player. The same index finds the word in
 * WordsManager and its state in ProfileManager. A tap runs zmenAktivni, which decides, redraws,
 * saves and only then reports a refusal. The click handler is connected only while the word is on
 * the stage.
 */
#include "objects/sett/Slovo.h"

#include "events/GameEvent.h"
#include "helpers/LayoutHelper.h"
#include "helpers/StringHelper.h"
#include "helpers/TextValue.h"
#include "platform/display/Shape.h"
#include "utils/GlobalSettings.h"
#include "utils/ProfileManager.h"
#include "utils/ProjectVars.h"
#include "utils/SoundManager.h"
#include "utils/TextFormats.h"
#include "utils/WordsManager.h"

namespace sett {

Slovo::Slovo(int ID, int kategorie) : plat::Clip(LayoutHelper::definition(SYMBOL)), _ID(ID), _kat(kategorie) {
  stop();
  inicModule();
  _stageListeners += onStageEntry([this] {
    setMouseChildren(false);
    _click = on(plat::events::CLICK, [this](plat::Event& ev) { zmenAktivni(&ev); });
  });
  _stageListeners += onStageExit([this] { _click.disconnect(); });
}

Slovo::~Slovo() = default;

std::string Slovo::shownText() const {
  return StringHelper::applyLetterCase(_slovo, GlobalSettings::LOWERCASE);
}

void Slovo::inicModule() {
  _slovo = WordsManager::getInstance().getWordAtIndex(_ID);
  // Any stored value other than 1 counts as off.
  _zapnuto = ProfileManager::getInstance().getSlovo(_ID) == 1 ? 1 : 0;
  _indikator = child<plat::Clip>("indikator");
  _txt = LayoutHelper::textField(*this, "slovo_txt");
  auto f = TextFormats::getTextFormat(TextFormats::_BORIS, SIZE_TEXT, 0, TextFormats::_ALIGN_LEFT);
  _txt->setDefaultTextFormat(f);
  _txt->setText(shownText());
  _txt->setTextFormat(f);
  TextFormats::upravVelikostPisma(*_txt, _txt->boxWidth() - 5);
  ukazStav();
  // The whole rectangle takes the tap, not only the glyphs.
  const double w = width(), h = height();
  // Added after the size is measured, with an alpha of 0, so it changes neither the measured size
  // nor the look.
  auto hit = std::make_shared<plat::Shape>();
  hit->beginFill(0xFFFFFF, 0);
  hit->drawRect(0, 0, w, h);
  hit->endFill();
  addChild(hit);
}

void Slovo::ukazStav() {
  if (_indikator) _indikator->gotoAndStop(_zapnuto == 1 ? 1 : 2);
}

void Slovo::zmenAktivni(plat::Event* e) {
  if (e) e->stopPropagation();
  SoundManager::getInstance().playSound(ProjectVars::BUTTON_SOUND, false, false, ProjectVars::efekty);
  auto& pm = ProfileManager::getInstance();
  int refused = -1;
  if (_zapnuto == 1) {
    // The counts still include this word, hence the strict comparison: with 17 enabled one may go,
    // with 16 it is refused.
    if (pm.testPocetSlovKategorie(_kat) > MIN_SLOV) {
      // A word under three letters skips the second test, as losing it leaves the number of long
      // words unchanged; a longer one needs at least 11 of them enabled.
      if (static_cast<int>(TextValue::charCount(_slovo)) < MIN_DELKA || pm.testPocetSlovKategorie3Letters(_kat) > MIN_SLOV_3)
        _zapnuto = 0;
      else
        refused = 3;
    } else {
      refused = 0;
    }
  } else {
    _zapnuto = 1;
  }
  ukazStav();
  // After a refusal this writes back the unchanged state.
  pm.setSlovoIndex(_ID, _zapnuto);
  pm.ulozNastaveni();
  if (refused >= 0) {
    GameEvent ev(GameEvent::LOW_WORDS, refused);
    dispatch(ev);
  }
}

}  // namespace sett
