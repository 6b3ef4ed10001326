/*
 * Runs the settings screen, where the player on show is also the active one. The constructor
 * collects the layout children, and each visit then goes down one chain: aktualizujNastaveni()
 * loads the profile and copies its speed and letters into GlobalSettings, aktualizujTlacitka()
 * sets toggles and knobs from there, and aktualizujSlova() redraws tabs and words. A player change
 * runs the whole chain, a tab change only its last step. A knob drag lasts as long as
 * _dragListeners holds connections, and its end writes the new stop to both the settings and the
 * profile.
 */
#include "scenes/Sett.h"

#include <algorithm>
#include <any>
#include <cctype>
#include <cmath>

#include "events/GameEvent.h"
#include "helpers/DisplayHelper.h"
#include "helpers/SliderHelper.h"
#include "helpers/StringHelper.h"
#include "objects/sett/Slovo.h"
#include "platform/core/Trace.h"
#include "utils/GlobalConsts.h"
#include "utils/GlobalSettings.h"
#include "utils/ProfileManager.h"
#include "utils/ProjectVars.h"
#include "utils/SoundManager.h"
#include "utils/TextFormats.h"
#include "utils/WordsManager.h"

namespace {
// With no `after` scene named, music that is already playing carries on into this screen without a
// restart.
constexpr Scene::Music kMusic{Scene::Music::Kind::FollowSetting, Sett::MUSIC};
}  // namespace

const Scene::Table<Sett::Values> Sett::TABLE{
    .name = "Sett",
    .needs = {"music", "sounds", "speed", "letters", "playerZpet", "playerDale", "jmeno_txt", "lowWords",
              "lowWords_spell"},
    .wide =
        {.scene = {.symbol = "Sett", .parent = Sett::PARENT, .music = kMusic, .back = "back"},
         .values = {{80, 180, 270},
                    {897, 977, 1057},
                    {{{165, 190, 199, 45, 9, 1}, {165, 186, 199, 40, 11, 1}, {106, 187, 138, 36, 12, 0.7}}}}},
    .tv = {.scene = {.symbol = "Sett_TV", .parent = Sett::PARENT, .music = kMusic, .back = "back"},
           .values = {{60, 150, 240},
                      {702, 782, 862},
                      {{{30, 175, 195, 52, 9, 1}, {30, 175, 195, 41, 11, 1}, {31, 172, 138, 33, 14, 0.7}}}}},
};

namespace {
// Turns off pointer targets inside a container, so a press on a nested part counts as a press on
// the whole button. Objects that are not containers, and null ones, pass through unchanged.
void whole(const plat::DisplayObjectPtr& o) {
  if (auto k = std::dynamic_pointer_cast<plat::Container>(o)) k->setMouseChildren(false);
}
}  // namespace

const Sett::Grid& Sett::gridFor(const Values& v, int n) {
  if (n <= 45) return v.grids[0];
  if (n <= 55) return v.grids[1];
  return v.grids[2];
}

int Sett::snapState(double x, const std::array<double, 3>& stops) {
  return SliderHelper::snapState(x, stops);
}

Sett::Sett(const Layout<Values>& layout) : Scene(layout.scene), _values(layout.values) {
  stop();
  for (auto& c : children()) {
    const std::string& name = c->name();
    if (StringHelper::hasPart(name, "kolo")) {
      _kola.push_back(c);
    } else if (StringHelper::hasPart(name, "kat")) {
      auto clip = std::dynamic_pointer_cast<plat::Clip>(c);
      // The category is the number behind "kat": "kat7" gives 7. A bare "kat", a suffix with other
      // characters or one of three or more digits is not taken as a tab, which also keeps
      // std::stoi from throwing.
      const std::string digits = name.substr(name.find("kat") + 3);
      if (clip && !digits.empty() && std::all_of(digits.begin(), digits.end(), ::isdigit) &&
          digits.size() < 3)
        _katy.emplace_back(clip, std::stoi(digits));
    }
  }
  _music = child<plat::Clip>("music");
  _sounds = child<plat::Clip>("sounds");
  _speed = getChildByName("speed");
  _letters = getChildByName("letters");
  _playerZpet = getChildByName("playerZpet");
  _playerDale = getChildByName("playerDale");
  _jmeno = child<plat::TextField>("jmeno_txt");
  _lowWords = getChildByName("lowWords");
  _lowWordsSpell = getChildByName("lowWords_spell");
  for (auto& o : {plat::DisplayObjectPtr(_music), plat::DisplayObjectPtr(_sounds), _speed, _letters,
                  _playerZpet, _playerDale, backButton(), _lowWords, _lowWordsSpell})
    whole(o);
  for (auto& [tab, k] : _katy) whole(tab);

  inicModule();
}

Sett::~Sett() = default;

void Sett::inicModule() {
  if (_music) _music->gotoAndStop(1);
  if (_sounds) _sounds->gotoAndStop(1);
  for (auto& [tab, k] : _katy) tab->gotoAndStop(1);
  for (auto& w : _kola) DisplayHelper::massStop(w, 1);
  if (_jmeno) {
    auto f = TextFormats::getTextFormat(TextFormats::_ARIAL_BLACK, SIZE_NAME, 0, TextFormats::_ALIGN_CENTER);
    _jmeno->setDefaultTextFormat(f);
    _jmeno->setText(GUEST_NAME);
    _jmeno->setTextFormat(f);
  }
  auto& pm = ProfileManager::getInstance();
  for (int slot = 0; slot < pm.pocetAvataru(); ++slot)
    if (pm.testExistingProfile(slot)) _poleProfilu.push_back(slot);
  // With a single profile both arrows would lead back to the same player, so they are hidden.
  if (_poleProfilu.size() == 1) {
    if (_playerZpet) _playerZpet->setVisible(false);
    if (_playerDale) _playerDale->setVisible(false);
  }
  // Index 0 stands for the guest and also for an active profile that is not in the list;
  // aktualizujNastaveni() then makes the first listed profile the active one.
  _indexProfilu = 0;
  if (ProjectVars::aktProfile != ProfileManager::GUEST) {
    auto it = std::find(_poleProfilu.begin(), _poleProfilu.end(), ProjectVars::aktProfile);
    if (it != _poleProfilu.end()) _indexProfilu = static_cast<int>(it - _poleProfilu.begin());
  }
  // The words get a container of their own, so vytvorSlova() can empty it without touching the
  // layout. Added last, it lies above the layout children, the warning panels included, until
  // lowWords() raises a panel.
  _kontSlova = std::make_shared<plat::Container>();
  _kontSlova->setName("kontSlova");
  addChild(_kontSlova);
  for (auto& p : {_lowWords, _lowWordsSpell})
    if (p) p->setVisible(false);
}

// Read from the container on each call, so the result always matches the words on display and no
// second list has to be kept in step.
std::vector<std::shared_ptr<sett::Slovo>> Sett::slova() const {
  std::vector<std::shared_ptr<sett::Slovo>> out;
  for (auto& c : _kontSlova->children())
    if (auto s = std::dynamic_pointer_cast<sett::Slovo>(c)) out.push_back(s);
  return out;
}

// The row has started the music (when the setting is on) and named the menu as the parent.
void Sett::entered() {
  aktualizujNastaveni();
  for (auto& w : _kola) DisplayHelper::massPlay(w);
  stavListeneru(true);
}

void Sett::leaving() {
  for (auto& w : _kola) DisplayHelper::massStop(w, 1);
  SoundManager::getInstance().stopAll();
}

void Sett::stavListeneru(bool zapnout) {
  // Cleared in both directions, so switching on twice does not make one click run its handler
  // twice.
  _inputListeners.clear();
  listenBack(zapnout);
  if (!zapnout) return;
  auto click = [this](const plat::DisplayObjectPtr& o, auto fn) {
    if (o) _inputListeners += o->on(plat::events::CLICK, [fn](plat::Event&) { fn(); });
  };
  click(_music, [this] { musicClick(); });
  click(_sounds, [this] { soundsClick(); });
  click(_playerDale, [this] { zmenHrace(true); });
  click(_jmeno, [this] { zmenHrace(true); });
  click(_playerZpet, [this] { zmenHrace(false); });
  for (auto& [tab, k] : _katy) {
    // A plain copy, because a structured binding cannot be captured portably by a lambda before
    // C++20.
    int kat = k;
    click(tab, [this, kat] { katClick(kat); });
  }
  for (auto& p : {_lowWords, _lowWordsSpell}) {
    plat::DisplayObject* panel = p.get();
    click(p, [panel] { panel->setVisible(false); });
  }
  if (_speed)
    _inputListeners +=
        _speed->on(plat::events::MOUSE_DOWN, [this](plat::Event& e) { knobDown(Knob::Speed, e); });
  if (_letters)
    _inputListeners +=
        _letters->on(plat::events::MOUSE_DOWN, [this](plat::Event& e) { knobDown(Knob::Letters, e); });
  _inputListeners += on(GameEvent::LOW_WORDS, [this](plat::Event& e) { lowWords(e); });
}

// The shown player becomes the active one; the app-wide speed and letter case take its copies.
void Sett::aktualizujNastaveni() {
  const bool none = _poleProfilu.empty();
  // With no profile at all the active one becomes 0; otherwise _indexProfilu must be a valid
  // position, since at() throws on a bad one.
  ProjectVars::aktProfile = none ? 0 : _poleProfilu.at(static_cast<std::size_t>(_indexProfilu));
  auto& pm = ProfileManager::getInstance();
  pm.nactiProfil();
  if (_jmeno) _jmeno->setText(pm.jmeno);
  auto& gs = GlobalSettings::getInstance();
  gs.speed.currentState = pm.speed;
  gs.letters.currentState = pm.letters;
  aktualizujTlacitka();
}

// Brings every control in line with GlobalSettings. Both toggles show frame 1 for on and frame 2
// for off, and the music itself is started or stopped to match.
void Sett::aktualizujTlacitka() {
  auto& gs = GlobalSettings::getInstance();
  auto& sm = SoundManager::getInstance();
  if (gs.musicOn()) {
    if (_music) _music->gotoAndStop(1);
    if (!sm.musicPlaying()) sm.playMusic(MUSIC, 1);
  } else {
    if (_music) _music->gotoAndStop(2);
    sm.stopMusic();
  }
  if (_sounds) _sounds->gotoAndStop(gs.effectsOn() ? 1 : 2);
  // A glide still running would go on moving its knob after the position set below.
  stopGlides();
  // A stored state that is not one of the three stops is shown at the nearest one.
  if (_speed)
    _speed->setX(_values.poleSourSpeed[static_cast<std::size_t>(std::clamp(gs.speed.currentState, 0, 2))]);
  if (_letters)
    _letters->setX(
        _values.poleSourLetters[static_cast<std::size_t>(std::clamp(gs.letters.currentState, 0, 2))]);
  aktualizujSlova();
}

void Sett::aktualizujSlova() {
  for (auto& [tab, k] : _katy) tab->gotoAndStop(k == _aktKat ? 2 : 1);
  vytvorSlova();
}

// Rebuilds all words of the chosen category. The word count picks the grid, so a fuller category
// gets more rows per column and, above 55 words, a smaller scale.
void Sett::vytvorSlova() {
  _kontSlova->removeChildren();
  _poleSlov = WordsManager::getInstance().getWordsAtLevel(_aktKat);
  const int n = static_cast<int>(_poleSlov.size());
  const Grid& g = gridFor(_values, n);
  for (int i = 0; i < n; ++i) {
    auto s = std::make_shared<sett::Slovo>(_poleSlov[static_cast<std::size_t>(i)], _aktKat);
    if (g.scale != 1) {
      s->setScaleX(g.scale);
      s->setScaleY(g.scale);
    }
    // Words fill a column downwards before the next one starts. In the wide layout with 9 rows,
    // word 10 falls in column 1, row 1: x = 165 + 199 = 364 and y = 190 + 45 = 235.
    s->setX(g.x + (i / g.rows) * g.colPitch);
    s->setY(g.y + (i % g.rows) * g.rowPitch);
    _kontSlova->addChild(s);
  }
}

void Sett::zmenHrace(bool dale) {
  const int n = static_cast<int>(_poleProfilu.size());
  // Steps round the list in both directions. Adding n keeps the index from going negative: with
  // three profiles, back from 0 gives (0 - 1 + 3) % 3 = 2. The test for n also avoids a modulo by
  // zero.
  if (n > 0) _indexProfilu = dale ? (_indexProfilu + 1) % n : (_indexProfilu - 1 + n) % n;
  aktualizujNastaveni();
  playEffect(ProjectVars::BUTTON_SOUND);
}

void Sett::musicClick() {
  auto& gs = GlobalSettings::getInstance();
  auto& sm = SoundManager::getInstance();
  // State 0 means music on and 1 means off, so a click on 0 switches it off.
  if (gs.music.currentState == 0) {
    gs.music.currentState = 1;
    if (_music) _music->gotoAndStop(2);
    sm.stopMusic();
  } else {
    gs.music.currentState = 0;
    if (_music) _music->gotoAndStop(1);
    sm.playMusic(MUSIC, 1);
  }
  playEffect(ProjectVars::BUTTON_SOUND);
  gs.save("music");
}

void Sett::soundsClick() {
  auto& gs = GlobalSettings::getInstance();
  const bool on = gs.effects.currentState != 0;
  gs.effects.currentState = on ? 0 : 1;
  if (_sounds) _sounds->gotoAndStop(on ? 1 : 2);
  // Set before the click sound, which therefore already plays with the new value.
  ProjectVars::efekty = on ? -1 : 0;
  playEffect(ProjectVars::BUTTON_SOUND);
  gs.save("effects");
}

void Sett::katClick(int k) {
  // A click on the open tab would only rebuild the same words, so it ends here without a sound.
  if (k == _aktKat) return;
  playEffect(ProjectVars::BUTTON_SOUND);
  _aktKat = k;
  aktualizujSlova();
}

void Sett::lowWords(plat::Event& e) {
  e.stopPropagation();
  int v = 0;
  // The pointer form of any_cast gives null instead of throwing, so an event without an int counts
  // as 0 and shows _lowWords. Any other number shows _lowWordsSpell.
  if (auto* p = std::any_cast<int>(&e.val)) v = *p;
  auto panel = v == 0 ? _lowWords : _lowWordsSpell;
  if (panel) {
    panel->setVisible(true);
    // Moved to the top of the child order, since the word container would otherwise cover the
    // panel.
    setChildIndex(panel, numChildren() - 1);
  }
  playEffect(WARNING_SOUND);
}

void Sett::knobDown(Knob k, plat::Event& e) {
  auto p = logicalPosition(e);
  auto o = knob(k);
  if (!p || !o) return;
  // A knob caught while still gliding must stop first, or the tween and the pointer would both
  // move it.
  glide(k).stop();
  _tazeny = k;
  // The grip distance stays fixed through the drag, so the knob does not jump to the pointer.
  // Pressed at 200 with the knob at 180 it is 20, and a pointer at 230 then asks for 210.
  _offsetX = p->x - o->x();
  SliderHelper::follow(_dragListeners, *o, [this](plat::Event& ev) { knobMove(ev); }, [this] { knobUp(); });
}

void Sett::knobMove(plat::Event& e) {
  auto p = logicalPosition(e);
  auto o = knob(_tazeny);
  if (!p || !o || !dragging()) return;
  // A true result from moveTo() ends the drag just as a release does.
  if (SliderHelper::moveTo(*o, p->x - _offsetX, stops(_tazeny))) knobUp();
}

void Sett::knobUp() {
  auto o = knob(_tazeny);
  // Both knobMove() and the release can end a drag. Clearing the listeners makes dragging() false,
  // so a second call returns here and saves nothing twice.
  if (!dragging() || !o) return;
  _dragListeners.clear();
  // The result is the index of the chosen stop, the same number that aktualizujTlacitka() uses to
  // place the knob.
  const int s = SliderHelper::glideToStop(o, stops(_tazeny), glide(_tazeny), SNAP_SECONDS);
  auto& gs = GlobalSettings::getInstance();
  auto& pm = ProfileManager::getInstance();
  const bool speed = _tazeny == Knob::Speed;
  (speed ? gs.speed : gs.letters).currentState = s;
  gs.save(speed ? "speed" : "letters");
  playEffect(SLIDER_SOUND);
  (speed ? pm.speed : pm.letters) = s;
  // The profile must take the new state as well: aktualizujNastaveni() overwrites the settings
  // from the profile, so a stop kept only in GlobalSettings would be lost at the next visit or
  // player change.
  pm.ulozNastaveni();
}

namespace {
// Its constructor registers the screen during static initialisation, so nothing has to call it.
Scene::Registrar<Sett> reg;
}
