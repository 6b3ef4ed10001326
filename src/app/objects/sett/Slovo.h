#pragma once
#include <memory>
#include <string>

#include "platform/display/Clip.h"
#include "platform/core/EventDispatcher.h"
#include "platform/text/TextField.h"

namespace sett {

// One word of the settings word grid: the word (always in the lower-case form) and whether it is on
// for the loaded player. A tap switches it on, or off while its category keeps enough words;
// a refused switch-off sends "lowWords" with 0 (too few words) or 3 (too few of 3+ letters).
class Slovo : public plat::Clip {
 public:
  static inline const std::string SYMBOL = "SettSlovo";
  static constexpr int MIN_SLOV = 16;    // enabled words a category keeps
  static constexpr int MIN_SLOV_3 = 10;  // enabled words of MIN_DELKA+ letters it keeps
  static constexpr int MIN_DELKA = 3;    // letters from which a word counts as long
  static constexpr double SIZE_TEXT = 26;

  Slovo(int ID, int kategorie);
  ~Slovo() override;

  int id() const { return _ID; }
  int kategorie() const { return _kat; }
  int zapnuto() const { return _zapnuto; }
  const std::string& slovo() const { return _slovo; }
  std::string shownText() const;

  void zmenAktivni(plat::Event* e = nullptr);

 private:
  int _ID;
  int _kat;
  std::string _slovo;
  int _zapnuto = 0;
  plat::ClipPtr _indikator;
  std::shared_ptr<plat::TextField> _txt;
  plat::Connections _stageListeners;
  plat::Connection _click;

  void inicModule();
  void ukazStav();
};

}  // namespace sett
