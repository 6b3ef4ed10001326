#pragma once
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/EventDispatcher.h"
#include "platform/time/Tween.h"
#include "scenes/Scene.h"
#include "utils/NVSoundID.h"


// The game selection ("GameSelect" and "GameSelect_TV"): six game tiles ("hra" + the
// game's index; 2 and 4 start the word machine and the gears game after the tile's voice), the
// category toggles ("level" + category, the last digit C = the all-categories toggle), the
// letter-case slider (knob `letters`, buttons `lettersTlac0..2`) and `back`. The clips named "anim"
// animate the tiles; `srdce`, `stroj` and `hlava` inside them cue sounds on their frames.
class GameSelect : public Scene {
 public:
  static constexpr const char* DIR = "gameSelect/";
  static constexpr const char* GREETING = "gameSelect_uvod.mp3";
  static constexpr const char* WARNING_SOUND = "menu/players_warning.mp3";
  static constexpr const char* SLIDER_SOUND = "effects/tahlo.mp3";
  // A tile whose game has no scene only answers with this.
  static constexpr const char* NO_GAME_SOUND = "effects/button3.mp3";
  static constexpr const char* MUSIC = "music/menuBack";
  static constexpr const char* PARENT = "Players";
  static constexpr double SNAP_SECONDS = 0.3;

  // One ambient cue: while the clip stands on the frame, the sound (in DIR) plays.
  struct Cue {
    const char* clip;
    int frame;
    const char* sound;
  };
  static constexpr std::array<Cue, 5> CUES = {{{"srdce", 15, "gameSelect_hra4.mp3"},
                                               {"stroj", 10, "gameSelect_hra3.mp3"},
                                               {"hlava", 1, "gameSelect_hra2a.mp3"},
                                               {"hlava", 123, "gameSelect_hra2.mp3"},
                                               {"hlava", 190, "gameSelect_hra5.mp3"}}};

  // The values in which the two layouts differ.
  struct Values {
    std::array<double, 3> poleSourLetters;  // knob x of "lowercase", "capitalized", "uppercase"
  };
  static const Table<Values> TABLE;

  explicit GameSelect(const Layout<Values>& layout);
  ~GameSelect() override;

  // The tile voice of game index d (in DIR): "gameSelect_hra" + (d + 1) + "_active.mp3".
  static std::string tileVoice(int d);
  // Whether the game of that index has a scene here (the word machine and the gears game).
  static bool hasScene(int d) { return d == 2 || d == 4; }
  // The letter-case state a knob at x snaps to: the boundaries lie halfway between the stops.
  static int snapState(double x, const std::array<double, 3>& stops);

  // For tests and the tree dump.
  const Values& layoutValues() const { return _values; }
  const std::array<double, 3>& poleSourLetters() const { return _poleSourLetters; }
  bool dragging() const { return !_dragListeners.empty(); }
  bool snapping() const { return _tw.running(); }
  bool inputOn() const { return !_inputListeners.empty(); }
  bool cuesWatched() const { return _cueFrame.connected(); }
  const NVSoundID* tileVoiceSound() const { return _hraZvuk.get(); }

 protected:
  void entered() override;
  void leaving() override;
  void goBack() override;

 private:
  Values _values;
  std::array<double, 3> _poleSourLetters;
  double _offsetX = 0;
  plat::Tween& _tw = life().slot<plat::Tween>();
  plat::ClipPtr _srdce, _stroj, _hlava;
  std::unique_ptr<NVSoundID>& _hraZvuk = life().slot<std::unique_ptr<NVSoundID>>();
  int _hra = -1;  // the game being started

  std::vector<plat::DisplayObjectPtr> _anims;
  std::vector<std::pair<plat::ClipPtr, int>> _hry;     // tile and its game index
  std::vector<std::pair<plat::ClipPtr, int>> _levely;  // toggle and its digit
  plat::DisplayObjectPtr _letters;
  std::array<plat::DisplayObjectPtr, 3> _lettersTlac;

  plat::Connections& _inputListeners = life().slot<plat::Connections>();
  plat::Connections& _dragListeners = life().slot<plat::Connections>();
  plat::Connection& _cueFrame = life().slot<plat::Connection>();
  plat::Connection& _hraZvukListener = life().slot<plat::Connection>();

  void inicModule();
  void aktualizujLevely();
  void umistiLetters();
  void stavListeneru(bool on);
  void hlidejSnimky();
  void hraDown(int d);
  void hraZvukEnd();
  void levelClick(int d);
  void lettersDown(plat::Event& e);
  void lettersMove(plat::Event& e);
  void lettersUp();
  void lettersClick(int s);
  void nastavLetters(int s);
};
