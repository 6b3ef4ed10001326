#pragma once
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/EventDispatcher.h"
#include "platform/text/TextField.h"
#include "platform/time/Tween.h"
#include "scenes/Scene.h"

namespace sett {
class Slovo;
}

// The settings screen ("Sett" and "Sett_TV"): music and effects toggles, the speed
// and letter-case sliders, the shown player (who becomes the active one) and the word toggles of
// the chosen category tab ("kat" + category), with the warning panels of a refused switch-off.
class Sett : public Scene {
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
  struct Values {
    std::array<double, 3> poleSourSpeed;
    std::array<double, 3> poleSourLetters;
    std::array<Grid, 3> grids;  // up to 45 words, 46 to 55, more than 55
  };
  static const Table<Values> TABLE;

  explicit Sett(const Layout<Values>& layout);
  ~Sett() override;

  // The grid for a category of n words.
  static const Grid& gridFor(const Values& v, int n);
  // The stop a knob at x snaps to: boundaries halfway between the stops, a tie takes the higher.
  static int snapState(double x, const std::array<double, 3>& stops);

  // For tests and the tree dump.
  const Values& layoutValues() const { return _values; }
  const std::vector<int>& poleProfilu() const { return _poleProfilu; }
  int indexProfilu() const { return _indexProfilu; }
  int aktKat() const { return _aktKat; }
  std::vector<std::shared_ptr<sett::Slovo>> slova() const;
  bool dragging() const { return !_dragListeners.empty(); }
  bool gliding() const { return _twSpeed.running() || _twLetters.running(); }
  bool inputOn() const { return !_inputListeners.empty(); }

 protected:
  void entered() override;
  void leaving() override;

 private:
  enum class Knob { Speed, Letters };

  Values _values;
  std::vector<int> _poleProfilu;
  int _indexProfilu = 0;
  int _aktKat = 0;
  std::vector<int> _poleSlov;
  std::shared_ptr<plat::Container> _kontSlova;
  double _offsetX = 0;
  Knob _tazeny = Knob::Speed;
  plat::Tween& _twSpeed = life().slot<plat::Tween>();  // each knob glides on its own
  plat::Tween& _twLetters = life().slot<plat::Tween>();

  plat::ClipPtr _music, _sounds;
  plat::DisplayObjectPtr _speed, _letters, _playerZpet, _playerDale;
  std::shared_ptr<plat::TextField> _jmeno;
  std::vector<std::pair<plat::ClipPtr, int>> _katy;
  plat::DisplayObjectPtr _lowWords, _lowWordsSpell;
  std::vector<plat::DisplayObjectPtr> _kola;

  plat::Connections& _inputListeners = life().slot<plat::Connections>();
  plat::Connections& _dragListeners = life().slot<plat::Connections>();

  void inicModule();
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
