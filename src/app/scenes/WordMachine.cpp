/*
 * Runs one spoken-word game as a chain of events, each step started by the end of the one before.
 * When the intro sound ends, a turn deals words to the lids and wakes the machine; its wake event
 * speaks the target, and the end of that first reading opens the lids. A tap plays a reaction
 * whose end either lets the child try again or sends off the points badge, and the badge's arrival
 * starts the next turn, the next level or the win. `_modCteni`, `_pocitadlo` and `_aktLevel` hold
 * the place in this chain. Leaving cuts the connections, sounds and timers so that no late
 * callback continues it.
 */
#include "scenes/WordMachine.h"

#include <algorithm>

#include "events/GameEvent.h"
#include "events/SoundManagerEvent.h"
#include "helpers/ArrayHelper.h"
#include "helpers/DisplayHelper.h"
#include "helpers/LayoutHelper.h"
#include "helpers/NumberHelper.h"
#include "helpers/PointerHelper.h"
#include "helpers/StringHelper.h"
#include "objects/FractalClip.h"
#include "objects/Points.h"
#include "objects/wordmachine/Poklop.h"
#include "objects/wordmachine/Slovo.h"
#include "objects/wordmachine/Tvar.h"
#include "platform/core/Trace.h"
#include "platform/time/Runtime.h"
#include "utils/GlobalConsts.h"
#include "utils/NVSoundID.h"
#include "utils/ProfileManager.h"
#include "utils/ProjectVars.h"
#include "utils/RecordsManager.h"
#include "utils/SoundManager.h"
#include "utils/TextFormats.h"
#include "utils/WordsManager.h"

namespace {
constexpr Scene::Music kMusic{Scene::Music::Kind::Own, "music/memory_hudba"};
}  // namespace

// The value lists are positional, in the field order of `Values`: face position, lid x start, lid
// x step, lid y, card x, card y start, card y step, badge target. In the wide row the lids
// therefore stand at x = 60, 270, 480, 690 and 900, and in the 4:3 row at 9, 175, 341, 507 and
// 673.
const Scene::Table<WordMachine::Values> WordMachine::TABLE{
    .name = "WordMachine",
    .needs = {"opak", "novyLevel", "okno", "winZare", "poklop0", "poklop1", "poklop2", "poklop3", "poklop4"},
    .wide = {.scene = {.symbol = "WordMachine", .parent = "GameSelect", .music = kMusic, .back = "back"},
             .values = {{442, 217}, 60, 210, 514, 1108, 114, 86, {130, 30}}},
    .tv = {.scene = {.symbol = "WordMachine_TV", .parent = "GameSelect", .music = kMusic, .back = "back"},
           .values = {{342, 259}, 9, 166, 498, 857, 112, 86, {130, 50}}},
};

namespace {
// Starts a full new interval. A null timer is accepted because the timers do not exist before
// `entered()` has made them, nor after `zastavCasovace()`.
void restart(const std::unique_ptr<plat::Timer>& t) {
  if (!t) return;
  t->reset();
  t->start();
}
}  // namespace

WordMachine::WordMachine(const Layout<Values>& layout) : Scene(layout.scene), _values(layout.values) {
  stop();
  inicModule();
}

WordMachine::~WordMachine() = default;

// ------------------------------------------------------------------ building

void WordMachine::inicModule() {
  _opak = getChildByName("opak");
  _novyLevel = child<plat::Clip>("novyLevel");
  _okno = child<plat::Clip>("okno");
  _winZare = getChildByName("winZare");
  if (_winZare) {
    _winZare->setVisible(false);
    _winZare->setMouseEnabled(false);
  }
  if (_opak) _opak->setMouseEnabled(false);
  if (auto c = std::dynamic_pointer_cast<plat::Container>(_opak)) c->setMouseChildren(false);
  inicTvar();
  inicAnims();
  inicPoklopy();
  // Must come before `aktualizujSkore()`, which writes into the digit fields found here.
  inicTexty();
  aktualizujSkore();
  if (_novyLevel) {
    _novyLevel->gotoAndStop(1);
    _novyLevel->setMouseEnabled(false);
  }
  _poleSlov = ProfileManager::getInstance().getAktivniSlova();
}

void WordMachine::inicTvar() {
  _tvar = std::make_shared<Tvar>();
  _tvar->setPosition(_values.tvar.x, _values.tvar.y);
  addChild(_tvar);
}

// Collects the decorations by a case-sensitive search for "anim" anywhere in the child's name and
// parks each at frame 1. `hlidejAnimace()` walks only this list, so a clip missing from it would
// not be stopped after playing.
void WordMachine::inicAnims() {
  for (auto& c : children()) {
    if (c->name().find("anim") == std::string::npos) continue;
    auto clip = std::dynamic_pointer_cast<plat::Clip>(c);
    if (!clip) continue;
    DisplayHelper::massStop(clip, 1);
    clip->gotoAndStop(1);
    _animace.push_back(clip);
    // the smoke clips only show; the tap area `animKour` above them takes their taps
    if (clip->name().rfind("animKour", 0) == 0 && clip->name() != "animKour") clip->setMouseEnabled(false);
  }
}

// Wraps each layout clip in a `Poklop` that keeps its index. The order in `_polePoklopu` equals
// that index, which the level setup, the dealing of words and the win sequence rely on.
void WordMachine::inicPoklopy() {
  for (int i = 0; i < POCET_POKLOPU; ++i) {
    auto clip = child<plat::Clip>("poklop" + std::to_string(i));
    auto lid = std::make_shared<Poklop>(clip, i);
    lid->setPosition(_values.poklopX0 + _values.poklopDX * i, _values.poklopY);
    _polePoklopu.push_back(lid);
    addChild(lid);
  }
}

void WordMachine::inicTexty() {
  auto f = TextFormats::getTextFormat(TextFormats::_ARIAL_BLACK, 35, 0xFFFFFF, TextFormats::_ALIGN_CENTER);
  for (auto* slot : {&_sta, &_des, &_jed, &_levelTxt}) {
    // The loop runs over the addresses of the four members, so comparing the address tells which
    // layout name belongs to the slot.
    const char* name = slot == &_sta   ? "sta_txt"
                       : slot == &_des ? "des_txt"
                       : slot == &_jed ? "jed_txt"
                                       : "level_txt";
    *slot = LayoutHelper::textField(*this, name);
    (*slot)->setDefaultTextFormat(f);
    (*slot)->setTextFormat(f);
    (*slot)->setMouseEnabled(false);
  }
  _levelTxt->setText(std::to_string(_aktLevel));
}

// Splits the score into three digit fields: 52 gives 0, 5, 2 and 137 gives 1, 3, 7. It runs only
// when the badge has arrived, so the display lags behind `_skore` while the badge flies.
void WordMachine::aktualizujSkore() {
  const int sta = _skore / 100;
  const int des = (_skore - 100 * sta) / 10;
  _sta->setText(std::to_string(sta));
  _des->setText(std::to_string(des));
  _jed->setText(std::to_string(_skore % 10));
}

// Prepares the board for the current level: fresh empty cards in place of the old ones, and lids
// set back to their start. In the wide layout the cards stand at y = 114, 200, 286, 372, 458 and
// 544.
void WordMachine::inicLevel() {
  _levelTxt->setText(std::to_string(_aktLevel));
  for (auto& k : _poleKaretSlov) removeChild(k);
  _poleKaretSlov.clear();
  for (int i = 0; i < LEVEL_WORDS; ++i) {
    auto k = std::make_shared<wordmachine::Slovo>(i);
    k->setPosition(_values.kartaX, _values.kartaY0 + _values.kartaDY * i);
    _poleKaretSlov.push_back(k);
    addChild(k);
  }
  for (auto& p : _polePoklopu) p->inicPoklop();
  // On level 1 this leaves lids 1 and 3 inactive. They still receive words in `nactiSlovo()` but
  // never open.
  for (int i = 0; i < POCET_POKLOPU; ++i) _polePoklopu[i]->aktivni = _aktLevel != 1 || (i != 1 && i != 3);
}

// ------------------------------------------------------------------ entry and the listeners

// The row has started the game's music and named the game selection as the parent.
void WordMachine::entered() {
  if (_entered) return;
  _entered = true;
  auto& sm = SoundManager::getInstance();
  if (_poleSlov.empty()) {
    // No word to play: the machine stays asleep and only the way back works.
    plat::trace("WordMachine: no words to play; only the way back");
    inicLevel();
    return;
  }
  sm.playSound(DIR + "hra3_uvod.mp3", true, true, -1);
  // Waits for the end of the intro; `uvodKonec()` then deals the first word.
  _uvodWait = sm.on(SoundManagerEvent::SOUNDS_COMPLETE, [this](plat::Event&) { uvodKonec(); });
  inicLevel();
  // The timers have to exist before `stavListeneru(true)`, which connects only those it finds.
  // Only the decoration timer starts here; the repeat timer waits for the machine to wake and the
  // end timer for the win.
  _opakTimer = std::make_unique<plat::Timer>(OPAK_MS);
  _animTimer = std::make_unique<plat::Timer>(ANIM_MS);
  _konecTimer = std::make_unique<plat::Timer>(KONEC_MS, 1);
  stavListeneru(true);
  stavListeneruAnim(true);
  _animTimer->start();
  if (_okno) _okno->play();
}

void WordMachine::uvodKonec() {
  // Disconnected first, so that a later completion event from the shared sound manager cannot
  // start another turn.
  _uvodWait.disconnect();
  nactiSlovo();
}

// Clearing first makes repeated calls harmless: listeners are replaced, not stacked. `win()` adds
// its own timer's listener to the same group, so switching off here covers that one too.
void WordMachine::stavListeneru(bool stav) {
  _listeners.clear();
  listenBack(stav);
  if (!stav) return;
  _listeners += on(GameEvent::POINTS_FINISH, [this](plat::Event& e) { bodyPrijely(e); });
  _listeners += on(GameEvent::CARD_CLICKED, [this](plat::Event& e) { poklopClicked(e); });
  _listeners += on(GameEvent::MACHINE_WAKE, [this](plat::Event& e) {
    e.stopPropagation();
    strojProbuzen();
  });
  if (_opakTimer)
    _listeners += _opakTimer->on(plat::events::TIMER, [this](plat::Event&) { opakClick(false); });
  if (_animTimer)
    _listeners += _animTimer->on(plat::events::TIMER, [this](plat::Event&) { animTimerTimer(); });
  if (_konecTimer)
    _listeners +=
        _konecTimer->on(plat::events::TIMER_COMPLETE, [this](plat::Event&) { konecTimerComplete(); });
}

// Switches the repeat button and the machine's face together. It is called with true at every
// wake, and without the clearing one tap would speak the word once for each past turn.
void WordMachine::stavListeneruOpak(bool stav) {
  _opakListeners.clear();
  if (_opak) _opak->setMouseEnabled(stav);
  if (!stav) return;
  auto h = [this](plat::Event& e) {
    e.stopPropagation();
    opakClick(true);
  };
  if (_opak) _opakListeners += _opak->on(plat::events::CLICK, h);
  _opakListeners += _tvar->on(plat::events::CLICK, h);
}

// Only `animKour` and the clips named "anim" plus an entry of `_poleAnimaci` answer taps; other
// clips in `_animace` are left without a listener.
void WordMachine::stavListeneruAnim(bool stav) {
  _animListeners.clear();
  if (!stav) return;
  for (auto& a : _animace) {
    const std::string& n = a->name();
    bool listed = n == "animKour";
    for (const char* d : _poleAnimaci) listed = listed || n == std::string("anim") + d;
    if (!listed) continue;
    _animListeners += a->on(plat::events::CLICK, [this](plat::Event& e) { animClick(e); });
  }
}

// ------------------------------------------------------------------ a turn

void WordMachine::nactiSlovo() {
  // A word still sounding from the last turn ends here, so its end cannot open this turn's lids.
  if (_slovoZvuk) _slovoZvuk->stopSound();
  _aktSlovo = vyberCil();
  _poleVybranychSlov.push_back(_aktSlovo);

  // The target may only go under an active lid, since the others stay shut and the turn could not
  // be won.
  std::vector<int> volne;
  for (int i = 0; i < POCET_POKLOPU; ++i)
    if (_polePoklopu[i]->aktivni) volne.push_back(i);
  const int cilovy = volne[NumberHelper::randomUint(static_cast<int>(volne.size()) - 1)];
  _polePoklopu[cilovy]->setSlovo(_aktSlovo);

  std::vector<int> slova = {_aktSlovo};
  std::vector<int> poklopy = {cilovy};
  // Fills the remaining four lids, active or not, in random order. With the target on lid 2, the
  // first pass draws from lids 0, 1, 3 and 4, the next from the three still left.
  for (int k = 0; k < POCET_POKLOPU - 1; ++k) {
    const int slovo = vyberDistraktor(slova);
    slova.push_back(slovo);
    std::vector<int> zbyvajici;
    for (int i = 0; i < POCET_POKLOPU; ++i)
      if (!ArrayHelper::obsahujePrvek(poklopy, i)) zbyvajici.push_back(i);
    const int lid = zbyvajici[NumberHelper::randomUint(static_cast<int>(zbyvajici.size()) - 1)];
    poklopy.push_back(lid);
    _polePoklopu[lid]->setSlovo(slovo);
  }
  // Marks the coming reading as the first of the turn, the one whose end opens the lids. Set
  // before waking the machine, because the wake event leads to that reading.
  _modCteni = UVOD;
  _tvar->probud();
}

// Uniform among the words that have not been targets; with none left, among all (repeats only then).
int WordMachine::vyberCil() {
  if (_poleSlov.empty()) return -1;
  // The list of past targets is not emptied between levels, so twelve different words are enough
  // for a game without repeats. With ten words, turns 11 and 12 draw from the whole list again.
  std::vector<int> kandidati;
  for (int w : _poleSlov)
    if (!ArrayHelper::obsahujePrvek(_poleVybranychSlov, w)) kandidati.push_back(w);
  if (kandidati.empty()) {
    plat::trace("WordMachine: too few words, a target repeats");
    kandidati = _poleSlov;
  }
  return kandidati[NumberHelper::randomUint(static_cast<int>(kandidati.size()) - 1)];
}

// Uniform among the words neither used in this turn nor clashing with one of them; relaxed step by
// step when the list holds too few words, so the draw always ends.
int WordMachine::vyberDistraktor(const std::vector<int>& pouzita) {
  if (_poleSlov.empty()) return -1;
  std::vector<int> kandidati, bezKolize;
  for (int w : _poleSlov) {
    if (ArrayHelper::obsahujePrvek(pouzita, w)) continue;
    bezKolize.push_back(w);
    if (!kontrolaPodobnychSlov(pouzita, w)) kandidati.push_back(w);
  }
  // First clashing words are let in, then words already used. With four words in the list, four
  // lids get different words and the fifth repeats one. If that is the target, both lids count as
  // right, because the answer is compared by word index.
  if (kandidati.empty()) kandidati = bezKolize;
  if (kandidati.empty()) kandidati = _poleSlov;
  return kandidati[NumberHelper::randomUint(static_cast<int>(kandidati.size()) - 1)];
}

// These three words sound the same, so a child could not tell them apart by ear. With "To" in the
// turn, "Two" clashes and "Ten" does not. The comparison uses the stored spelling, including its
// capitals, and equal texts do not count as a clash.
bool WordMachine::kontrolaPodobnychSlov(const std::vector<int>& pole, int nahoda) {
  auto& wm = WordsManager::getInstance();
  const std::string kandidat = wm.getWordAtIndex(nahoda);
  static const std::vector<std::string> skupina = {"To", "Too", "Two"};
  if (!ArrayHelper::obsahujePrvek(skupina, kandidat)) return false;
  for (int w : pole) {
    const std::string s = wm.getWordAtIndex(w);
    if (s != kandidat && ArrayHelper::obsahujePrvek(skupina, s)) return true;
  }
  return false;
}

// Runs on the machine's wake event. From here the child may ask for the word again, and the timer
// repeats it after 6 s without an answer.
void WordMachine::strojProbuzen() {
  stavListeneruOpak(true);
  rekniSlovo();
  restart(_opakTimer);
}

void WordMachine::opakClick(bool fromTap) {
  // A tap postpones the automatic repeat by a full interval; a timer tick leaves the timer running
  // as it is.
  if (fromTap) restart(_opakTimer);
  rekniSlovo();
}

void WordMachine::rekniSlovo() {
  if (_slovoZvuk) _slovoZvuk->stopSound();
  _tvar->mluv(true);
  const std::string slovo = StringHelper::lowerAll(WordsManager::getInstance().getWordAtIndex(_aktSlovo));
  // With voice version 1 and the word "Two" the path is "words/aa01_two.mp3". The version is
  // switched after each reading, so the next one uses the changed value.
  const std::string cesta =
      WORDS_DIR + "aa0" + std::to_string(ProjectVars::ctenaVerzeSlova) + "_" + slovo + ".mp3";
  // The sound object is made once and then reused, so its completion listener is connected a
  // single time.
  if (!_slovoZvuk) {
    _slovoZvuk = std::make_unique<NVSoundID>(cesta, 0, std::nullopt, -1);
    _slovoZvukConn +=
        _slovoZvuk->on(SoundManagerEvent::NV_CHANNEL_COMPLETE, [this](plat::Event&) { opakZvukKonec(); });
  } else {
    _slovoZvuk->playSound(cesta, 0, std::nullopt, -1);
  }
  ProjectVars::prehodVerziSlova();
}

void WordMachine::opakZvukKonec() {
  _tvar->mluv(false);
  // Only the first reading opens the lids. The mode then changes to `OPAK`, so the end of later
  // readings in this turn just stops the face talking.
  if (_modCteni == UVOD) {
    zvedniPoklopy();
    _modCteni = OPAK;
  }
}

void WordMachine::zvedniPoklopy() {
  for (auto& p : _polePoklopu) {
    // Undoes the block that `poklopClicked()` put on all lids in the previous turn, before the
    // active ones start to open.
    p->setTapsAllowed(true);
    if (p->aktivni) p->otevriPoklop();
  }
  playEffect(DIR + "hra3_pokliceUp.mp3");
}

void WordMachine::zavriPoklopy() {
  for (auto& p : _polePoklopu) p->zavriPoklop();
}

// ------------------------------------------------------------------ answers

void WordMachine::poklopClicked(plat::Event& e) {
  e.stopPropagation();
  std::shared_ptr<Poklop> lid;
  // The pointer form of `any_cast` gives null instead of throwing on another type. The type must
  // match exactly: the sender has to store a pointer to `DisplayObject`, not to `Poklop`.
  if (auto* d = std::any_cast<std::shared_ptr<plat::DisplayObject>>(&e.val))
    lid = std::dynamic_pointer_cast<Poklop>(*d);
  if (!lid) return;
  // Reset without a start, so the word is not repeated over the reaction. The timer starts again
  // after a wrong answer's sound or at the next wake.
  if (_opakTimer) _opakTimer->reset();
  // No lid answers again until the game asks, not even one that finishes opening meanwhile.
  for (auto& p : _polePoklopu) {
    p->setTapsAllowed(false);
    p->stavListeneru(false);
  }
  if (lid->slovo() == _aktSlovo) {
    hrajReakci("hlasky/ok" + std::to_string(NumberHelper::randomUint(ProjectVars::MAX_OK - 1)) + ".mp3",
               &WordMachine::spravnyZvukKonec);
    lid->spravne();
    _tvar->spravne();
    if (_pocitadlo < static_cast<int>(_poleKaretSlov.size()))
      _poleKaretSlov[_pocitadlo]->setSlovo(WordsManager::getInstance().getWordAtIndex(_aktSlovo));
    // Counted at the tap, but examined only in `bodyPrijely()`, after the badge has landed.
    ++_pocitadlo;
    // Keeps the child from replaying the word, and so from restarting the repeat timer, between
    // turns.
    stavListeneruOpak(false);
    const auto tap = lid->lastTap();
    const auto at = PointerHelper::logical(tap);
    nactiFractal(at.x, at.y);
  } else {
    hrajReakci("globalKO.mp3", &WordMachine::spatnyZvukKonec);
    // A wrong answer costs no points, only the built-up multiplier: the next right answer is worth
    // 1 again.
    _multiplikator = 1;
    lid->spatne();
    _zvolenyPoklop = lid;
    _tvar->spatne();
  }
}

// Plays a reaction and calls `konec` once when it ends. The old connection is dropped before the
// sound object is reused, so the interrupted reaction cannot run its own follow-up.
void WordMachine::hrajReakci(const std::string& cesta, void (WordMachine::*konec)()) {
  _slovoReakceConn.clear();
  if (!_slovoReakce)
    _slovoReakce = std::make_unique<NVSoundID>(cesta, 0, std::nullopt, ProjectVars::efekty);
  else
    _slovoReakce->playSound(cesta, 0, std::nullopt, ProjectVars::efekty);
  _slovoReakceConn += _slovoReakce->on(SoundManagerEvent::NV_CHANNEL_COMPLETE, [this, konec](plat::Event&) {
    _slovoReakceConn.clear();
    (this->*konec)();
  });
}

// Says the word once more while the lids close and the badge flies. The mode is already `OPAK`, so
// the end of this reading does not open the lids again.
void WordMachine::spravnyZvukKonec() {
  rekniSlovo();
  zavriPoklopy();
  prictiSkore();
}

void WordMachine::spatnyZvukKonec() {
  auto wrong = _zvolenyPoklop;
  if (wrong) wrong->zavriPoklop();  // its taps end here, before the others take theirs back
  // Lids closed by earlier wrong answers in this turn fail the `otevren()` test, so the choice
  // narrows with each mistake.
  for (auto& p : _polePoklopu) {
    p->setTapsAllowed(true);
    if (p != wrong && p->aktivni && p->otevren()) p->stavListeneru(true);
  }
  rekniSlovo();
  restart(_opakTimer);
}

void WordMachine::nactiFractal(double x, double y) {
  if (_fc) _fc->konec();
  _fc = std::make_shared<FractalClip>(x, y, 13);
  addChild(_fc);
}

// The multiplier goes 1, 2, 4 and then stays at 5. Twelve right answers without a mistake give 1 +
// 2 + 4 + 9 * 5 = 52. The step is taken after the score and the badge have used the current value.
void WordMachine::prictiSkore() {
  _skore += _multiplikator;
  if (_body) removeChild(_body);
  _body = std::make_shared<Points>(_multiplikator, _values.bodyCil);
  addChild(_body);
  switch (_multiplikator) {
    case 1:
      _multiplikator = 2;
      break;
    case 2:
      _multiplikator = 4;
      break;
    default:
      _multiplikator = 5;
      break;
  }
}

void WordMachine::bodyPrijely(plat::Event& e) {
  e.stopPropagation();
  if (_body) removeChild(_body);
  _body.reset();
  aktualizujSkore();
  // After answers 1 to 5 of a level the next turn starts. The sixth on level 1 sets the counter to
  // 0 and moves to level 2; the sixth on level 2 ends the game.
  if (_pocitadlo < LEVEL_WORDS) {
    nactiSlovo();
  } else if (_aktLevel < POSLEDNI_LEVEL) {
    _aktLevel = 2;
    _pocitadlo = 0;
    nextLevel();
  } else {
    win();
  }
}

void WordMachine::nextLevel() {
  _tvar->spravne();
  if (_novyLevel) DisplayHelper::playToEnd(_novyLevel);
  playEffect(DIR + "nextLevel" + std::to_string(NumberHelper::randomRange(1, 2)) + ".mp3");
  // The applause paces the change of level: its end, not that of the animation or the effect,
  // leads to `novyLevelKonec()`.
  hrajReakci("effects/potlesk.mp3", &WordMachine::novyLevelKonec);
}

void WordMachine::novyLevelKonec() {
  if (_novyLevel) DisplayHelper::playReverseToStart(_novyLevel);
  // Has to precede `nactiSlovo()`, which reads the `aktivni` flags set here and puts words into
  // the lids reset here.
  inicLevel();
  nactiSlovo();
}

void WordMachine::win() {
  auto& sm = SoundManager::getInstance();
  sm.playSound("hlasky/pochvala" + std::to_string(NumberHelper::randomUint(ProjectVars::MAX_POCHVAL - 1)),
               true, true, ProjectVars::efekty);
  sm.playSound("effects/potlesk", false, true, ProjectVars::efekty);
  RecordsManager::getInstance().tryNewRecord(ProfileManager::getInstance().nejvyssiKategorie(),
                                             ProjectVars::spustenaHra, _skore);
  // Starts the countdown to leaving while the celebration is still running.
  if (_konecTimer) _konecTimer->start();
  if (_winZare) {
    _winZare->setVisible(true);
    // At 15 degrees a frame the glow makes a full turn in 24 frames. It turns until
    // `zastavCasovace()` disconnects it.
    _zareFrame = plat::rt().onFrame([this] { _winZare->setRotation(_winZare->rotation() + ZARE_KROK); });
  }
  _tvar->spravne();
  _winTimer = std::make_unique<plat::Timer>(WIN_MS, POCET_POKLOPU);
  _listeners += _winTimer->on(plat::events::TIMER, [this](plat::Event&) { winTimerOpen(); });
  _winTimer->start();
}

void WordMachine::winTimerOpen() {
  // The count is 1 at the first tick, so ticks 1 to 5 map to lids 0 to 4. The last lid celebrates
  // one second after the win, inactive lids included.
  const int n = _winTimer->currentCount();
  if (n >= 1 && n <= POCET_POKLOPU) _polePoklopu[n - 1]->win();
}

void WordMachine::konecTimerComplete() {
  goBack();
}

// ------------------------------------------------------------------ decorations

void WordMachine::animTimerTimer() {
  const std::string name = _poleAnimaci[NumberHelper::randomUint(static_cast<int>(_poleAnimaci.size()) - 1)];
  spustAnimaci(child<plat::Clip>("anim" + name));
  playEffect(DIR + "anim" + name + ".mp3");
}

void WordMachine::animClick(plat::Event& e) {
  e.stopPropagation();
  auto* target = dynamic_cast<plat::Clip*>(e.currentTarget);
  if (!target) return;
  const std::string name = target->name();
  // `animKour` is just the tap area: a tap on it plays the four clips `animKour0` to `animKour3`
  // together, with one sound.
  if (name == "animKour") {
    for (int k = 0; k < 4; ++k) spustAnimaci(child<plat::Clip>("animKour" + std::to_string(k)));
  } else {
    spustAnimaci(child<plat::Clip>(name));
  }
  playEffect(DIR + name + ".mp3");
  // A tap puts off the next random decoration by a full 10 s.
  restart(_animTimer);
}

// Rewinds before playing, so a tap in mid-play starts the clip afresh. All playing clips share one
// frame callback, connected with the first of them and dropped when the set is empty. The set
// holds bare pointers; `_animace` keeps the clips alive.
void WordMachine::spustAnimaci(const plat::ClipPtr& clip) {
  if (!clip) return;
  DisplayHelper::massStop(clip, 1);
  DisplayHelper::massPlay(clip);
  _hrajiciAnimace.insert(clip.get());
  if (!_animFrame.connected()) _animFrame = plat::rt().onFrame([this] { hlidejAnimace(); });
}

// A decoration plays once: on its last frame it stops at frame 1 with everything in it.
void WordMachine::hlidejAnimace() {
  // Walks the list and not the set, so erasing a finished clip does not disturb the loop.
  for (auto& a : _animace) {
    if (!_hrajiciAnimace.count(a.get())) continue;
    if (a->currentFrame() < a->totalFrames()) continue;
    DisplayHelper::massStop(a, 1);
    _hrajiciAnimace.erase(a.get());
  }
  if (_hrajiciAnimace.empty()) _animFrame.disconnect();
}

void WordMachine::zastavAnimace() {
  _animFrame.disconnect();
  _hrajiciAnimace.clear();
  for (auto& a : _animace) DisplayHelper::massStop(a, 1);
}

// ------------------------------------------------------------------ leaving

// The back button, the back key and the end of the game all leave here, once.
void WordMachine::goBack() {
  // The end timer and a back tap can both arrive, so the flag lets only the first one through.
  if (_left) return;
  _left = true;
  uklidSoundManager();
  zastavAnimace();
  odstranEfekty();
  stavListeneru(false);
  stavListeneruOpak(false);
  stavListeneruAnim(false);
  zastavCasovace();
  SoundManager::getInstance().stopAll(false);
  // The base class makes the actual move, after the game's own sounds, timers and listeners are
  // gone.
  Scene::goBack();
}

void WordMachine::leaving() {
  // Covers the same cleanup as `goBack()` and also stops the window clip. The steps accept null
  // pointers and empty connection groups, so they can run a second time.
  stavListeneruOpak(false);
  uklidSoundManager();
  zastavAnimace();
  if (_okno) _okno->stop();
  odstranEfekty();
  stavListeneru(false);
  stavListeneruAnim(false);
  zastavCasovace();
}

void WordMachine::uklidSoundManager() {
  // Connections go before the sounds, so that ending a sound here cannot call back into the game.
  _uvodWait.disconnect();
  _slovoZvukConn.clear();
  _slovoReakceConn.clear();
  _slovoZvuk.reset();
  _slovoReakce.reset();
}

void WordMachine::odstranEfekty() {
  if (_body) removeChild(_body);
  _body.reset();
  if (_fc) _fc->konec();
  _fc.reset();
}

void WordMachine::zastavCasovace() {
  // Destroying the timers also turns later `restart()` calls into no-ops. A timer must be made
  // anew before it can be used again.
  _opakTimer.reset();
  _animTimer.reset();
  _konecTimer.reset();
  _winTimer.reset();
  _zareFrame.disconnect();
  if (_novyLevel) DisplayHelper::stopAndRemoveListeners(_novyLevel);
}

namespace {
// Its constructor runs during static initialisation and registers the scene; nothing else refers
// to the object.
Scene::Registrar<WordMachine> reg;
}
