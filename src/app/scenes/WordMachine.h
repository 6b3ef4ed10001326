#pragma once
#include <array>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/EventDispatcher.h"
#include "platform/core/Geometry.h"
#include "platform/text/TextField.h"
#include "platform/time/Timer.h"
#include "scenes/Scene.h"
#include "utils/NVSoundID.h"

// Forward declarations are enough here because the members hold these types only through
// shared_ptr. A source file that creates or dereferences one needs its full header.
class FractalClip;

class Points;
class Poklop;
class Tvar;
namespace wordmachine {
class Slovo;
}

// The word machine game ("WordMachine" and "WordMachine_TV"). The machine says a word, lids
// open with words, the child taps the lid with the spoken word. Two levels of six words: level 1
// on lids 0, 2 and 4, level 2 on all five. Right answers score with a growing multiplier through
// the flying points badge; after twelve words the score goes to the record table and the game
// returns to its parent scene 7 s later.
class WordMachine : public Scene {
 public:
  static constexpr int LEVEL_WORDS = 6;
  static constexpr int POCET_POKLOPU = 5;
  static constexpr int POSLEDNI_LEVEL = 2;
  static inline const std::string UVOD = "uvod";
  static inline const std::string OPAK = "opak";
  static inline const std::string WORDS_DIR = "words/";
  static inline const std::string DIR = "wordMachine/";
  // The size is part of the type: an eighth name would not compile, and removing one without
  // lowering the 7 would leave a null pointer at the end.
  static inline const std::array<const char*, 7> _poleAnimaci = {"Noty",   "Paka",      "Diody", "Majak",
                                                                 "Jiskra", "Harmonika", "Pec"};
  static constexpr double OPAK_MS = 6000, ANIM_MS = 10000, KONEC_MS = 7000, WIN_MS = 200;
  // 360 / 15 = 24 frames for a full turn, which is 1.2 s at the default 20 frames a second.
  static constexpr double ZARE_KROK = 15;  // degrees a frame

  // The numbers that differ between the two layouts.
  struct Values {
    plat::Point tvar;
    double poklopX0, poklopDX, poklopY;
    double kartaX, kartaY0, kartaDY;
    plat::Point bodyCil;
  };
  static const Table<Values> TABLE;

  explicit WordMachine(const Layout<Values>& layout);
  ~WordMachine() override;
  std::string className() const override { return row().symbol; }

  // State, for tests and diagnostics.
  int skore() const { return _skore; }
  int multiplikator() const { return _multiplikator; }
  int aktLevel() const { return _aktLevel; }
  int pocitadlo() const { return _pocitadlo; }
  int aktSlovo() const { return _aktSlovo; }
  const std::string& modCteni() const { return _modCteni; }
  const std::vector<int>& poleSlov() const { return _poleSlov; }
  const std::vector<int>& poleVybranychSlov() const { return _poleVybranychSlov; }
  const std::vector<std::shared_ptr<Poklop>>& poklopy() const { return _polePoklopu; }
  const std::vector<std::shared_ptr<wordmachine::Slovo>>& karty() const { return _poleKaretSlov; }
  const std::shared_ptr<Tvar>& tvar() const { return _tvar; }
  const std::shared_ptr<Points>& body() const { return _body; }
  const std::shared_ptr<FractalClip>& fractal() const { return _fc; }
  bool opakEnabled() const { return !_opakListeners.empty(); }
  const plat::Timer* opakTimer() const { return _opakTimer.get(); }
  const plat::Timer* animTimer() const { return _animTimer.get(); }
  const plat::Timer* konecTimer() const { return _konecTimer.get(); }
  bool left() const { return _left; }
  bool waitsForIntro() const { return _uvodWait.connected(); }
  const Values& layoutValues() const { return _values; }
  // Whether a candidate clashes with a word of pole by the To/Too/Two rule (stored texts).
  static bool kontrolaPodobnychSlov(const std::vector<int>& pole, int nahoda);

 protected:
  void entered() override;
  void leaving() override;
  void goBack() override;

 private:
  Values _values;
  int _skore = 0;
  // Starts at 1 because it is a factor: a start of 0 would cancel the first points.
  int _multiplikator = 1;
  int _aktLevel = 1;
  int _pocitadlo = 0;
  std::vector<int> _poleSlov;
  std::vector<int> _poleVybranychSlov;
  // -1 means no word yet, since 0 would be a valid index.
  int _aktSlovo = -1;
  std::string _modCteni = UVOD;
  std::vector<std::shared_ptr<Poklop>> _polePoklopu;
  std::vector<std::shared_ptr<wordmachine::Slovo>> _poleKaretSlov;
  std::shared_ptr<Tvar> _tvar;
  std::shared_ptr<Poklop> _zvolenyPoklop;
  std::shared_ptr<Points> _body;
  std::shared_ptr<FractalClip> _fc;
  // These are references bound once at construction. Assigning through one replaces the content of
  // its slot and never rebinds the reference, so life() must be usable before the member
  // initialisers run.
  std::unique_ptr<NVSoundID>& _slovoZvuk = life().slot<std::unique_ptr<NVSoundID>>();
  std::unique_ptr<NVSoundID>& _slovoReakce = life().slot<std::unique_ptr<NVSoundID>>();
  plat::Connections& _slovoZvukConn = life().slot<plat::Connections>();
  plat::Connections& _slovoReakceConn = life().slot<plat::Connections>();
  std::unique_ptr<plat::Timer>& _opakTimer = life().slot<std::unique_ptr<plat::Timer>>();
  std::unique_ptr<plat::Timer>& _animTimer = life().slot<std::unique_ptr<plat::Timer>>();
  std::unique_ptr<plat::Timer>& _konecTimer = life().slot<std::unique_ptr<plat::Timer>>();
  std::unique_ptr<plat::Timer>& _winTimer = life().slot<std::unique_ptr<plat::Timer>>();

  plat::DisplayObjectPtr _opak;
  plat::ClipPtr _novyLevel, _okno;
  plat::DisplayObjectPtr _winZare;
  std::shared_ptr<plat::TextField> _sta, _des, _jed, _levelTxt;
  std::vector<plat::ClipPtr> _animace;  // every child whose name contains "anim"
  // The raw pointers own nothing, so an entry has to go before its clip is destroyed. Inserting a
  // clip twice leaves one entry, and iteration follows addresses, not starting order.
  std::set<plat::Clip*> _hrajiciAnimace;

  plat::Connections& _listeners = life().slot<plat::Connections>();      // scene events, timer ticks
  plat::Connections& _opakListeners = life().slot<plat::Connections>();  // repeat button and face
  plat::Connections& _animListeners = life().slot<plat::Connections>();  // decoration taps
  plat::Connection& _uvodWait = life().slot<plat::Connection>();
  plat::Connection& _animFrame = life().slot<plat::Connection>();
  plat::Connection& _zareFrame = life().slot<plat::Connection>();
  bool _left = false;
  bool _entered = false;

  void inicModule();
  void inicTvar();
  void inicAnims();
  void inicPoklopy();
  void inicTexty();
  void inicLevel();
  void aktualizujSkore();

  void uvodKonec();
  void stavListeneru(bool stav);
  // Separate from the other two switches, so the repeat control can change while scene events and
  // decoration taps stay as they are.
  void stavListeneruOpak(bool stav);
  void stavListeneruAnim(bool stav);

  void nactiSlovo();
  int vyberCil();
  // The list is read-only here, so the caller must append the returned word itself before asking
  // for another one.
  int vyberDistraktor(const std::vector<int>& pouzita);
  void strojProbuzen();
  void opakClick(bool fromTap);
  void rekniSlovo();
  void opakZvukKonec();
  void zvedniPoklopy();
  void zavriPoklopy();
  void poklopClicked(plat::Event& e);
  void spravnyZvukKonec();
  void spatnyZvukKonec();
  void nactiFractal(double x, double y);
  void prictiSkore();
  void bodyPrijely(plat::Event& e);
  void nextLevel();
  void novyLevelKonec();
  void win();
  void winTimerOpen();
  void konecTimerComplete();

  void animTimerTimer();
  void animClick(plat::Event& e);
  void spustAnimaci(const plat::ClipPtr& clip);
  void hlidejAnimace();
  void zastavAnimace();

  void uklidSoundManager();
  void odstranEfekty();
  void zastavCasovace();
  // The completion step is a member pointer, so one method serves both outcomes: spravnyZvukKonec
  // and spatnyZvukKonec both fit its signature.
  void hrajReakci(const std::string& cesta, void (WordMachine::*konec)());
};
