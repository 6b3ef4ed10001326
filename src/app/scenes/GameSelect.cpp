/*
 * Sorts the layout's children by name into animations, game tiles and category toggles, and turns
 * presses on them into settings or a game start. A tile press locks the input and plays the tile's
 * voice; the end of that voice loads the scene. Toggles write to the profile and are then redrawn
 * from it. The knob can be dragged or set by a button, and both ways end in nastavLetters, which
 * stores the state. Listeners, tween and voice sit in life() slots.
 */
#include "scenes/GameSelect.h"

#include <algorithm>
#include <any>

#include "events/GameEvent.h"
#include "events/SoundManagerEvent.h"
#include "helpers/DisplayHelper.h"
#include "helpers/SliderHelper.h"
#include "helpers/StringHelper.h"
#include "platform/core/Trace.h"
#include "platform/time/Runtime.h"
#include "utils/GlobalConsts.h"
#include "utils/GlobalSettings.h"
#include "utils/NVSoundID.h"
#include "utils/ProfileManager.h"
#include "utils/ProjectVars.h"
#include "utils/SoundManager.h"
#include "utils/WordsManager.h"

namespace {
constexpr Scene::Music kMusic{Scene::Music::Kind::RestartAfter, GameSelect::MUSIC, "GameSelect"};
}  // namespace

const Scene::Table<GameSelect::Values> GameSelect::TABLE{
    .name = "GameSelect",
    .needs = {"letters", "lettersTlac0", "lettersTlac1", "lettersTlac2"},
    .wide = {.scene = {.symbol = "GameSelect", .parent = GameSelect::PARENT, .music = kMusic, .back = "back"},
             .values = {{1026, 1096, 1171}}},
    .tv =
        {.scene = {.symbol = "GameSelect_TV", .parent = GameSelect::PARENT, .music = kMusic, .back = "back"},
         .values = {{785, 862, 932}}},
};

namespace {
// The digit the name ends in, or -1.
int lastDigit(const std::string& s) {
  // Only the last character counts: "hra4" gives 4, "level12" gives 2 and "letters" gives -1.
  if (s.empty() || s.back() < '0' || s.back() > '9') return -1;
  return s.back() - '0';
}
}  // namespace

// Index 2 gives "gameSelect_hra3_active.mp3", as the sound names count from 1.
std::string GameSelect::tileVoice(int d) {
  return "gameSelect_hra" + std::to_string(d + 1) + "_active.mp3";
}

// With the stops 785, 862 and 932 the boundaries are 823.5 and 897, so a knob at 830 snaps to
// state 1.
int GameSelect::snapState(double x, const std::array<double, 3>& stops) {
  return SliderHelper::snapState(x, stops);
}

GameSelect::GameSelect(const Layout<Values>& layout)
    : Scene(layout.scene), _values(layout.values), _poleSourLetters(layout.values.poleSourLetters) {
  const int tiles = static_cast<int>(ProjectVars::poleHer.size());
  for (auto& c : children()) {
    const std::string& name = c->name();
    // The order of the tests decides: a name with both "anim" and "hra" in it counts as an
    // animation and never as a tile.
    if (StringHelper::hasPart(name, "anim")) {
      _anims.push_back(c);
    } else if (StringHelper::hasPart(name, "hra")) {
      int d = lastDigit(name);
      auto clip = std::dynamic_pointer_cast<plat::Clip>(c);
      // The upper bound keeps every tile's index valid for poleHer, which hraZvukEnd reads with
      // it.
      if (clip && d >= 0 && d < tiles) _hry.emplace_back(clip, d);
    } else if (StringHelper::hasPart(name, "level")) {
      int d = lastDigit(name);
      auto clip = std::dynamic_pointer_cast<plat::Clip>(c);
      if (clip && d >= 0) _levely.emplace_back(clip, d);
    }
  }
  _letters = getChildByName("letters");
  for (int s = 0; s < 3; ++s) _lettersTlac[s] = getChildByName("lettersTlac" + std::to_string(s));
  // Pressed pieces take the press themselves, not their pictures.
  auto whole = [](const plat::DisplayObjectPtr& o) {
    if (auto k = std::dynamic_pointer_cast<plat::Container>(o)) k->setMouseChildren(false);
  };
  for (auto& [tile, d] : _hry) whole(tile);
  for (auto& [toggle, d] : _levely) whole(toggle);
  for (auto& b : _lettersTlac) whole(b);
  whole(_letters);
  whole(backButton());

  inicModule();
}

GameSelect::~GameSelect() = default;

void GameSelect::inicModule() {
  for (auto& a : _anims) {
    // The animations take no mouse input, so a press goes to the tile and not to its picture.
    a->setMouseEnabled(false);
    if (auto k = std::dynamic_pointer_cast<plat::Container>(a)) {
      k->setMouseChildren(false);
      // The first animation that holds a clip of this name supplies it; if none does, the pointer
      // stays null and its cues are skipped.
      if (!_srdce) _srdce = k->child<plat::Clip>("srdce");
      if (!_stroj) _stroj = k->child<plat::Clip>("stroj");
      if (!_hlava) _hlava = k->child<plat::Clip>("hlava");
    }
    DisplayHelper::massStop(a, 1);
  }
  aktualizujLevely();
  umistiLetters();
}

// With 5 categories, digits 0 to 4 show their own category, digit 5 lights when all 5 are active,
// and a higher digit stays off. A category beyond the end of the profile's list counts as off.
// Frame 2 is on, frame 1 off.
void GameSelect::aktualizujLevely() {
  auto& pm = ProfileManager::getInstance();
  const int c = WordsManager::getInstance().pocetKategorii();
  for (auto& [toggle, d] : _levely) {
    bool on = false;
    if (d < c)
      on = d < static_cast<int>(pm.kategorie.size()) && pm.kategorie[d] == 1;
    else if (d == c)
      on = pm.pocetAktivnichKategorii() == c;
    toggle->gotoAndStop(on ? 2 : 1);
  }
}

// A state index that is not one of the three stops is taken as the nearest one.
void GameSelect::umistiLetters() {
  if (!_letters) return;
  int s = std::clamp(GlobalSettings::getInstance().letters.currentState, 0, 2);
  _letters->setX(_poleSourLetters[s]);
}

// The row has restarted the music after a game and named the players carousel as the parent.
void GameSelect::entered() {
  _cueFrame = plat::rt().onFrame([this] { hlidejSnimky(); });
  stavListeneru(true);
  SoundManager::getInstance().playSound(std::string(DIR) + GREETING, false, false);
  for (auto& a : _anims) DisplayHelper::massPlay(a);
}

// A tile voice still sounding ends with the visit (life() drops it).
void GameSelect::leaving() {
  for (auto& a : _anims) DisplayHelper::massStop(a, 1);
}

// Clearing first means a repeated call with true does not double the listeners. A drag in progress
// has its own list and is not ended here.
void GameSelect::stavListeneru(bool on) {
  _inputListeners.clear();
  listenBack(on);
  if (!on) return;
  for (auto& [tile, d] : _hry) {
    int game = d;
    _inputListeners += tile->on(plat::events::MOUSE_DOWN, [this, game](plat::Event&) { hraDown(game); });
  }
  for (auto& [toggle, d] : _levely) {
    int digit = d;
    _inputListeners += toggle->on(plat::events::CLICK, [this, digit](plat::Event&) { levelClick(digit); });
  }
  if (_letters)
    _inputListeners += _letters->on(plat::events::MOUSE_DOWN, [this](plat::Event& e) { lettersDown(e); });
  for (int s = 0; s < 3; ++s)
    if (_lettersTlac[s])
      _inputListeners +=
          _lettersTlac[s]->on(plat::events::CLICK, [this, s](plat::Event&) { lettersClick(s); });
}

void GameSelect::hlidejSnimky() {
  for (const auto& cue : CUES) {
    const plat::Clip* clip = nullptr;
    std::string name = cue.clip;
    if (name == "srdce")
      clip = _srdce.get();
    else if (name == "stroj")
      clip = _stroj.get();
    else if (name == "hlava")
      clip = _hlava.get();
    if (clip && clip->currentFrame() == cue.frame) playEffect(std::string(DIR) + cue.sound);
  }
}

void GameSelect::hraDown(int d) {
  if (!hasScene(d)) {
    playEffect(NO_GAME_SOUND);
    return;
  }
  ProjectVars::spustenaHra = d;
  _hra = d;
  // Input, back included, goes off before the voice starts, so no second press can choose another
  // game or leave while it plays.
  stavListeneru(false);
  // Has to come before the new voice is made, or it would silence that too.
  SoundManager::getInstance().stopAll(false);
  _hraZvukListener.disconnect();
  _hraZvuk =
      std::make_unique<NVSoundID>(std::string(DIR) + tileVoice(d), 0, std::nullopt, ProjectVars::efekty);
  _hraZvukListener =
      _hraZvuk->on(SoundManagerEvent::NV_CHANNEL_COMPLETE, [this](plat::Event&) { hraZvukEnd(); });

  for (auto& [tile, game] : _hry) {
    if (game != d) continue;
    // The pressed look: at scale 0.9 a tile 300 wide with its origin at the top left loses 30, and
    // the shift by 15 keeps it centred.
    tile->setScaleX(0.9);
    tile->setScaleY(0.9);
    tile->setX(tile->x() + 15);
    tile->setY(tile->y() + 15);
  }
  if (auto anim = getChildByName("anim" + std::to_string(d))) {
    // The picture shrinks by 0.1 from its own scale, so 0.8 becomes 0.7; the vertical scale is
    // then used for both axes.
    double s = anim->scaleY() - 0.1;
    anim->setScaleX(s);
    anim->setScaleY(s);
  }
}

void GameSelect::hraZvukEnd() {
  _hraZvukListener.disconnect();
  if (_hraZvuk) _hraZvuk->stopSound();
  _hraZvuk.reset();  // inside its own notice: NVSoundID touches nothing after dispatching
  SoundManager::getInstance().stopAll(false);
  // The scene is named after the game with a capital first letter. hraDown has set _hra before
  // this can run.
  loadScene(StringHelper::firstUpperCase(ProjectVars::poleHer.at(static_cast<std::size_t>(_hra))));
}

// The toggle's frame tells whether it was on. The last active category cannot be switched off: if
// only category 2 is on, a tap on it changes nothing and plays the warning. The all-categories
// toggle passes on the opposite of its present state.
void GameSelect::levelClick(int d) {
  auto& pm = ProfileManager::getInstance();
  const int c = WordsManager::getInstance().pocetKategorii();
  plat::ClipPtr toggle;
  for (auto& [t, digit] : _levely)
    if (digit == d) toggle = t;
  const bool wasOn = toggle && toggle->currentFrame() == 2;
  if (d < c) {
    // A shorter list grows with zeros up to this category, so that the writes below stay inside
    // it.
    if (static_cast<int>(pm.kategorie.size()) <= d) pm.kategorie.resize(static_cast<std::size_t>(d) + 1, 0);
    if (!wasOn)
      pm.kategorie[d] = 1;
    else if (pm.pocetAktivnichKategorii() > 1)
      pm.kategorie[d] = 0;
    else
      playEffect(WARNING_SOUND);
  } else if (d == c) {
    pm.setAllLevels(!wasOn);
  }
  // All toggles are redrawn, because one category can also change the all-categories toggle.
  aktualizujLevely();
  pm.ulozNastaveni();
  playEffect(ProjectVars::BUTTON_SOUND);
}

void GameSelect::lettersDown(plat::Event& e) {
  auto p = logicalPosition(e);
  if (!p || !_letters) return;
  // A glide still running would pull the knob away from the pointer.
  _tw.stop();
  // Keeps the grabbed spot under the pointer: a press at 870 on a knob at 862 gives 8, so a move
  // to 900 asks for 892.
  _offsetX = p->x - _letters->x();
  SliderHelper::follow(_dragListeners, *_letters, [this](plat::Event& ev) { lettersMove(ev); },
                       [this] { lettersUp(); });
}

void GameSelect::lettersMove(plat::Event& e) {
  auto p = logicalPosition(e);
  if (!p || !_letters || !dragging()) return;
  // When moveTo returns true the drag ends here, just as on a release.
  if (SliderHelper::moveTo(*_letters, p->x - _offsetX, _poleSourLetters)) lettersUp();
}

void GameSelect::lettersUp() {
  // Both a move and a release can end the drag; whichever comes second finds no drag listeners and
  // does nothing, so the state is stored once.
  if (!dragging() || !_letters) return;
  _dragListeners.clear();
  nastavLetters(SliderHelper::glideToStop(_letters, _poleSourLetters, _tw, SNAP_SECONDS));
}

void GameSelect::lettersClick(int s) {
  // A tap on the state already chosen makes no sound and saves nothing.
  if (s == GlobalSettings::getInstance().letters.currentState) return;
  _tw.stop();
  if (_letters) _letters->setX(_poleSourLetters[s]);
  nastavLetters(s);
}

// The chosen state becomes the app-wide letter case and the player's copy, both stored.
void GameSelect::nastavLetters(int s) {
  auto& gs = GlobalSettings::getInstance();
  gs.letters.currentState = s;
  gs.save("letters");
  playEffect(SLIDER_SOUND);
  auto& pm = ProfileManager::getInstance();
  pm.letters = s;
  pm.ulozNastaveni();
}

// Input, drag and glide end before the base class leaves, so nothing can still move the knob or
// store a state.
void GameSelect::goBack() {
  stavListeneru(false);
  _dragListeners.clear();
  _tw.stop();
  SoundManager::getInstance().stopAll(false);
  Scene::goBack();
}

namespace {
Scene::Registrar<GameSelect> reg;
}
