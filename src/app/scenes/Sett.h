#pragma once
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "interfaces/IBackableScene.h"
#include "platform/display/Clip.h"
#include "platform/core/EventDispatcher.h"
#include "platform/text/TextField.h"
#include "platform/time/Tween.h"

namespace sett {
class Slovo;
}

// The settings screen (wide layout; Sett_TV is its 4:3 twin): music and effects toggles, the speed
// and letter-case sliders, the shown player (who becomes the active one) and the word toggles of
// the chosen category tab ("kat" + category), with the warning panels of a refused switch-off.
class Sett : public plat::Clip, public IBackableScene {
 public:
  static constexpr const char* MUSIC = "music/menuBack";
  static constexpr const char* SLIDER_SOUND = "effects/tahlo.mp3";
  static constexpr const char* WARNING_SOUND = "menu/players_warning.mp3";
  static constexpr const char* PARENT = "Menu";
  static constexpr const char* GUEST_NAME = "Guest";
  static constexpr double SNAP_SECONDS = 0.3;
  static constexpr double SIZE_NAME = 30;

  // One word grid: its first place, pitches, rows per column and scale.
  struct Grid {
    double x, y, colPitch, rowPitch;
    int rows;
    double scale;
  };
  // The values in which the two layouts differ.
  struct LayoutValues {
    const char* symbol;
    std::array<double, 3> poleSourSpeed;
    std::array<double, 3> poleSourLetters;
    std::array<Grid, 3> grids;  // up to 45 words, 46 to 55, more than 55
  };
  static const LayoutValues WIDE;

  Sett();
  ~Sett() override;

  void keyBackClick() override;

  // The grid for a category of n words.
  static const Grid& gridFor(const LayoutValues& v, int n);
  // The stop a knob at x snaps to: boundaries halfway between the stops, a tie takes the higher.
  static int snapState(double x, const std::array<double, 3>& stops);

  // For tests and the tree dump.
  const LayoutValues& layoutValues() const { return _values; }
  const std::vector<int>& poleProfilu() const { return _poleProfilu; }
  int indexProfilu() const { return _indexProfilu; }
  int aktKat() const { return _aktKat; }
  std::vector<std::shared_ptr<sett::Slovo>> slova() const;
  bool dragging() const { return !_dragListeners.empty(); }
  bool gliding() const { return _twSpeed.running() || _twLetters.running(); }
  bool inputOn() const { return !_inputListeners.empty(); }

 protected:
  explicit Sett(const LayoutValues& values);

 private:
  enum class Knob { Speed, Letters };

  LayoutValues _values;
  std::vector<int> _poleProfilu;
  int _indexProfilu = 0;
  int _aktKat = 0;
  std::vector<int> _poleSlov;
  std::shared_ptr<plat::Container> _kontSlova;
  double _offsetX = 0;
  Knob _tazeny = Knob::Speed;
  plat::Tween _twSpeed, _twLetters;  // each knob glides on its own

  plat::ClipPtr _music, _sounds;
  plat::DisplayObjectPtr _speed, _letters, _playerZpet, _playerDale, _back;
  std::shared_ptr<plat::TextField> _jmeno;
  std::vector<std::pair<plat::ClipPtr, int>> _katy;
  plat::DisplayObjectPtr _lowWords, _lowWordsSpell;
  std::vector<plat::DisplayObjectPtr> _kola;

  plat::Connections _stageListeners;
  plat::Connections _inputListeners;
  plat::Connections _dragListeners;

  void inicModule();
  void added();
  void uklid();
  void stavListeneru(bool on);
  void aktualizujNastaveni();
  void aktualizujTlacitka();
  void aktualizujSlova();
  void vytvorSlova();
  void zmenHrace(bool dale);
  void musicClick();
  void soundsClick();
  void katClick(int k);
  void lowWords(plat::Event& e);
  void knobDown(Knob k, plat::Event& e);
  void knobMove(plat::Event& e);
  void knobUp();
  void navratZpet();
  plat::DisplayObjectPtr knob(Knob k) const { return k == Knob::Speed ? _speed : _letters; }
  plat::Tween& glide(Knob k) { return k == Knob::Speed ? _twSpeed : _twLetters; }
  void stopGlides() {
    _twSpeed.stop();
    _twLetters.stop();
  }
  const std::array<double, 3>& stops(Knob k) const {
    return k == Knob::Speed ? _values.poleSourSpeed : _values.poleSourLetters;
  }
};
