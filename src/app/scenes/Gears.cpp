/*
 * Runs a game in which gears are dragged onto the loudspeakers that say their words. The
 * constructor picks a random scene; on entry its gear layout is loaded, distinct words are drawn
 * to match, and startModule builds one loudspeaker and one gear for each. Events from these
 * children reach the scene's own listeners. A right drop sends off a Points object, and its
 * arrival updates the shown score and checks for the win. Every way out runs odstranVse, and _left
 * makes late loading results harmless.
 */
#include "scenes/Gears.h"

#include <algorithm>
#include <cstddef>

#include <pugixml.hpp>

#include "events/GameEvent.h"
#include "helpers/ArrayHelper.h"
#include "helpers/DisplayHelper.h"
#include "helpers/NumberHelper.h"
#include "helpers/StringHelper.h"
#include "helpers/TextValue.h"
#include "helpers/XmlListFile.h"
#include "objects/Points.h"
#include "objects/gears/GearsScena.h"
#include "objects/gears/Kolo.h"
#include "objects/gears/Repro.h"
#include "platform/core/Trace.h"
#include "platform/display/Shape.h"
#include "platform/time/Easing.h"
#include "utils/GlobalConsts.h"
#include "utils/ProfileManager.h"
#include "utils/ProjectVars.h"
#include "utils/RecordsManager.h"
#include "utils/SoundManager.h"
#include "utils/TextFormats.h"
#include "utils/WordsManager.h"

namespace {
constexpr Scene::Music kMusic{Scene::Music::Kind::Own, "music/gears_hudba"};
}  // namespace

// Both layouts use the same symbol; they differ in the gear file and in the flag that shifts
// positions for the wide stage.
const Scene::Table<Gears::Values> Gears::TABLE{
    .name = "Gears",
    .needs = {"lesk", "scoreClip", "scoreClip.sta_txt", "scoreClip.des_txt", "scoreClip.jed_txt", "winClip",
              "aktivniClip"},
    .wide = {.scene = {.symbol = "Gears", .parent = "GameSelect", .music = kMusic, .back = "back"},
             .values = {"gears.xml", true}},
    .tv = {.scene = {.symbol = "Gears", .parent = "GameSelect", .music = kMusic, .back = "back"},
           .values = {"gears_TV.xml", false}},
};

namespace {
// The cast from any needs the exact type stored, a pointer to DisplayObject, and the second cast
// then checks the real class. Either mismatch gives null, which the callers test for.
template <class T>
std::shared_ptr<T> fromVal(plat::Event& e) {
  if (auto* d = std::any_cast<std::shared_ptr<plat::DisplayObject>>(&e.val))
    return std::dynamic_pointer_cast<T>(*d);
  return nullptr;
}
constexpr int WIN_FRAMES = 6;
}  // namespace

Gears::Gears(const Layout<Values>& layout)
    : Scene(layout.scene), _values(layout.values), _XML_FILENAME(layout.values.xmlFile) {
  stop();
  _poleSlov = ProfileManager::getInstance().getAktivniSlova();
  // The upper bound is included, so the result is an index from 0 to MAX_SCENES - 1.
  _aktScene = NumberHelper::randomUint(MAX_SCENES - 1);
  addChildAt(std::make_shared<GearsScena>(_aktScene), 0);
  inicModule();
  if (_values.wide) positionItems();
}

Gears::~Gears() = default;

void Gears::inicModule() {
  auto white = std::make_shared<plat::Shape>();
  white->beginFill(0xFFFFFF);
  white->drawRect(0, 0, GlobalConsts::STAGE_WIDTH, GlobalConsts::STAGE_HEIGHT);
  white->setMouseEnabled(false);
  // Again index 0, so the white goes beneath the GearsScena that the constructor has just put
  // there.
  addChildAt(white, 0);
  _lesk = getChildByName("lesk");
  _scoreClip = getChildByName("scoreClip");
  _winClip = child<plat::Clip>("winClip");
  _aktivniClip = child<plat::Clip>("aktivniClip");
  if (_aktivniClip) {
    _aktivniClip->gotoAndStop(1);
    _aktivniClip->setVisible(false);
    _aktivniClip->setMouseEnabled(false);
  }
  if (_winClip) {
    _winClip->setVisible(false);
    // The banner waits one stage height above the stage until win slides it down.
    _winClip->setY(-GlobalConsts::STAGE_HEIGHT);
    _winClip->setMouseChildren(false);  // a tap on the banner does nothing
  }
  if (_lesk) _lesk->setMouseEnabled(false);
  auto score = std::dynamic_pointer_cast<plat::Container>(_scoreClip);
  auto f = TextFormats::getTextFormat(TextFormats::_ARIAL_BLACK, 35, 0xFFFFFF, TextFormats::_ALIGN_CENTER);
  for (auto [slot, name] : {std::pair{&_sta, "sta_txt"}, {&_des, "des_txt"}, {&_jed, "jed_txt"}}) {
    if (score) *slot = score->child<plat::TextField>(name);
    // A missing digit field is replaced by one that is not on display, so aktualizujSkore can
    // write to all three unchecked.
    if (!*slot) *slot = std::make_shared<plat::TextField>();
    (*slot)->setDefaultTextFormat(f);
    (*slot)->setTextFormat(f);
    (*slot)->setMouseEnabled(false);
  }
  aktualizujSkore();
}

// Runs after inicModule, which finds the clips used here. On a stage 1000 wide, a back button 80
// wide lands at x = 914, 6 from the right edge.
void Gears::positionItems() {
  if (auto back = backButton()) back->setX(GlobalConsts::STAGE_WIDTH - back->width() - 6);
  if (_winClip) _winClip->setX(_winClip->x() + GlobalConsts::WIDESCREEN_DELTA);
  if (_lesk) _lesk->setVisible(false);
}

// The row has started the game's music and named the game selection as the parent.
void Gears::entered() {
  // A second entry would load the layout and build the gears again.
  if (_entered) return;
  _entered = true;
  auto& sm = SoundManager::getInstance();
  // Back works from the start, whatever is still loading: the base listens from the entry.
  if (_poleSlov.empty()) {
    // No word to play: no gears are built and only the way back works.
    plat::trace("Gears: no words to play; only the way back");
    return;
  }
  sm.playSound(DIR + "hra5_uvod.mp3", true, true, -1);
  _xml = std::make_unique<XmlListFile>(_XML_FILENAME);
  // Back works also when the layout file cannot be read, so the child is never stuck here.
  _xml->start([this](const std::string& text) { parseXML(text); },
              [this] {
                // The failure may be reported after the scene has been left, and then nothing may
                // be connected again.
                if (!_left) stavListeneru(true);
              });
}

// Returns false only for text that does not parse. A scene index beyond the last one gives true
// and an empty list.
bool Gears::parseScenes(const std::string& text, int scene, bool wide, std::vector<GearEntry>& into) {
  into.clear();
  pugi::xml_document doc;
  if (!doc.load_buffer(text.data(), text.size())) return false;
  int k = 0;
  for (auto s : doc.child("databaze").children("scena")) {
    // Counts every scene passed: for scene 2, those numbered 0 and 1 are skipped and the third is
    // read.
    if (k++ != scene) continue;
    int n = 0;
    for (auto g : s.children()) {
      // Text and comments between the elements are not gears.
      if (g.type() != pugi::node_element) continue;
      // A field that is missing or not a number reads as 0.
      auto num = [&g](const char* name) { return TextValue::toNumber(g.child(name).text().get()).value_or(0); };
      GearEntry e;
      // The cast drops the fraction, so 12.7 becomes 12; only rychlost keeps it.
      e.sX = static_cast<int>(num("sX"));
      e.sY = static_cast<int>(num("sY"));
      e.sX1 = static_cast<int>(num("sX1"));
      e.sY1 = static_cast<int>(num("sY1"));
      e.typ = static_cast<int>(num("typ"));
      e.smer = static_cast<int>(num("smer"));
      e.rychlost = num("rychlost");
      if (e.typ < 1 || e.typ > MAX_TYP) {
        // No picture for it: the gear and its loudspeaker are left out, so the game can still be won.
        plat::trace("Gears: scene " + std::to_string(scene) + ", gear " + std::to_string(n) + ": type " +
                    std::to_string(e.typ) + " is not 1 to " + std::to_string(MAX_TYP) + "; left out");
        // Left-out gears count too, so the number in the trace is the gear's place in the file.
        ++n;
        continue;
      }
      ++n;
      if (wide) {
        e.sX += GlobalConsts::WIDESCREEN_DELTA;
        e.sX1 += GlobalConsts::WIDESCREEN_DELTA;
      }
      into.push_back(e);
    }
    break;
  }
  return true;
}

void Gears::parseXML(const std::string& text) {
  if (_left) return;
  if (!parseScenes(text, _aktScene, _values.wide, _rozlozeniKol)) {
    _xml->fail("XML: " + _XML_FILENAME + " is not XML");
    stavListeneru(true);  // back still leaves
    return;
  }
  // The count starts as the number of usable gears, and vyberSlova may lower it, so it must run
  // before startModule.
  _scenaCount = static_cast<int>(_rozlozeniKol.size());
  vyberSlova();
  startModule();
}

// Words of distinct texts (compared in lower case) and never two of "to", "too" and "two". With
// fewer such words than axles the game uses fewer gears; the unused axles stay empty.
void Gears::vyberSlova() {
  _poleVybranychSlov.clear();
  auto& wm = WordsManager::getInstance();
  // Words are drawn from a copy. Each pass removes one, accepted or not, so the loop ends after at
  // most as many passes as there are words.
  std::vector<int> pool = _poleSlov;
  std::vector<std::string> texts;
  while (static_cast<int>(_poleVybranychSlov.size()) < _scenaCount && !pool.empty()) {
    const auto at = static_cast<std::size_t>(NumberHelper::randomUint(static_cast<int>(pool.size()) - 1));
    const int w = pool[at];
    pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(at));
    const std::string text = StringHelper::lowerAll(wm.getWordAtIndex(w));
    if (text.empty() || ArrayHelper::obsahujePrvek(texts, text) || kontrolaPodobnychSlov(w)) continue;
    _poleVybranychSlov.push_back(w);
    texts.push_back(text);
  }
  if (static_cast<int>(_poleVybranychSlov.size()) < _scenaCount) {
    plat::trace("Gears: " + std::to_string(_poleVybranychSlov.size()) + " different words for " +
                std::to_string(_scenaCount) + " gears; the game uses " +
                std::to_string(_poleVybranychSlov.size()));
    // startModule indexes both the words and the gear entries up to this count, so it may not
    // exceed the shorter list.
    _scenaCount = static_cast<int>(_poleVybranychSlov.size());
  }
}

// True only if the candidate and a word already chosen both belong to the group: after "Two",
// "too" is refused, while "cat" passes at once.
bool Gears::kontrolaPodobnychSlov(int kandidat) const {
  auto& wm = WordsManager::getInstance();
  static const std::vector<std::string> skupina = {"to", "too", "two"};
  const std::string text = StringHelper::lowerAll(wm.getWordAtIndex(kandidat));
  if (!ArrayHelper::obsahujePrvek(skupina, text)) return false;
  for (int w : _poleVybranychSlov)
    if (ArrayHelper::obsahujePrvek(skupina, StringHelper::lowerAll(wm.getWordAtIndex(w)))) return true;
  return false;
}

// Loudspeaker and gear get the same word, index and entry; vyhodnoceni later matches them by ID.
void Gears::startModule() {
  auto& wm = WordsManager::getInstance();
  for (int i = 0; i < _scenaCount; ++i) {
    const std::string slovo = wm.getWordAtIndex(_poleVybranychSlov[static_cast<std::size_t>(i)]);
    const GearEntry& entry = _rozlozeniKol[static_cast<std::size_t>(i)];
    auto r = std::make_shared<Repro>(slovo, i, entry);
    _poleRepro.push_back(r);
    addChild(r);
    auto k = std::make_shared<Kolo>(slovo, i, entry);
    _poleKol.push_back(k);
    addChild(k);
  }
  _built = true;
  stavListeneru(true);
}

// Clearing first keeps a repeated call from handling each event twice. Switching on also makes a
// new one-shot timer, which stays idle until win starts it and then leaves the scene.
void Gears::stavListeneru(bool stav) {
  _listeners.clear();
  if (!stav) return;
  _listeners += on(GameEvent::CARD_CLICKED, [this](plat::Event& e) { reproClick(e); });
  _listeners += on(GameEvent::OBJECT_DRAGGED, [this](plat::Event& e) { koloUchopeno(e); });
  _listeners += on(GameEvent::OBJECT_DROPPED, [this](plat::Event& e) { koloUpusteno(e); });
  _listeners += on(GameEvent::POINTS_FINISH, [this](plat::Event& e) { bodyPrijely(e); });
  _konecTimer = std::make_unique<plat::Timer>(KONEC_MS, 1);
  _listeners += _konecTimer->on(plat::events::TIMER_COMPLETE, [this](plat::Event&) { goBack(); });
}

void Gears::reproClick(plat::Event& e) {
  e.stopPropagation();
  auto r = fromVal<Repro>(e);
  if (!r) return;
  for (auto& p : _poleRepro)
    if (p->aktivni()) p->zastavRepro();
  // With reading version 1 the word "Cat" gives the name "aa01_cat". The version is switched only
  // afterwards, so the change counts from the next tap.
  SoundManager::getInstance().playSound(WORDS_DIR + "aa0" + std::to_string(ProjectVars::ctenaVerzeSlova) +
                                            "_" + StringHelper::lowerAll(r->slovo()),
                                        true, false, -1);
  ProjectVars::prehodVerziSlova();
  if (_aktivniClip) {
    _aktivniClip->setVisible(true);
    _aktivniClip->setPosition(r->x(), r->y());
    _aktivniClip->gotoAndPlay(2);  // the pulse runs again on every tap
    // Remembers whose highlight is showing, so that solving another loudspeaker does not hide it.
    _zvyraznene = r;
  }
}

void Gears::koloUchopeno(plat::Event& e) {
  e.stopPropagation();
  if (auto k = fromVal<Kolo>(e)) DisplayHelper::moveToTop(k);
}

// The first active loudspeaker, in child order, whose bounds contain the gear's position decides.
// A match deactivates it and returns its ID; another ID returns WRONG at once. Solved loudspeakers
// are skipped, so a drop on one counts as ELSEWHERE.
int Gears::vyhodnoceni(const Kolo& kolo) {
  for (auto& c : children()) {
    auto r = std::dynamic_pointer_cast<Repro>(c);
    if (!r || !r->aktivni()) continue;
    if (!r->getBounds(this).contains(kolo.x(), kolo.y())) continue;
    if (r->ID() != kolo.ID()) return WRONG;
    if (_aktivniClip && _zvyraznene.lock() == r) {
      _aktivniClip->gotoAndStop(1);
      _aktivniClip->setVisible(false);
    }
    r->deaktivuj();
    return r->ID();
  }
  return ELSEWHERE;
}

void Gears::koloUpusteno(plat::Event& e) {
  e.stopPropagation();
  auto k = fromVal<Kolo>(e);
  if (!k) return;
  const int vysledek = vyhodnoceni(*k);
  // Picking up raised the gear above everything, so the score and the back button are brought to
  // the front again.
  if (_scoreClip) DisplayHelper::moveToTop(_scoreClip);
  if (auto back = backButton()) DisplayHelper::moveToTop(back);
  // A right drop returns an ID, so IDs have to stay at or below RIGHT_MAX, with WRONG and
  // ELSEWHERE above it.
  if (vysledek <= RIGHT_MAX) {
    playEffect(DIR + "hra5_OK" + std::to_string(NumberHelper::randomRange(1, 2)) + ".mp3");
    playEffect("hlasky/ok" + std::to_string(NumberHelper::randomUint(ProjectVars::MAX_OK - 1)));
    k->deaktivuj();
    k->protocKolo();
    prictiSkore();
  } else if (vysledek == WRONG) {
    playEffect("globalKO.mp3");
    // Only a wrong loudspeaker breaks the streak; a gear dropped elsewhere goes back without a
    // penalty.
    _multiplikator = 1;
    k->vratZpet();
  } else {
    k->vratZpet();
  }
}

void Gears::prictiSkore() {
  // The score counts at once, but the display waits until the Points object arrives.
  _skore += _multiplikator;
  auto b = std::make_shared<Points>(_multiplikator, BODY_CIL);
  _body.push_back(b);
  addChild(b);
  // The steps are 1, 2, 4, 5 and then 5 again, so five right drops in a row add 1 + 2 + 4 + 5 + 5
  // = 17.
  _multiplikator = _multiplikator == 1 ? 2 : _multiplikator == 2 ? 4 : 5;
}

void Gears::bodyPrijely(plat::Event& e) {
  e.stopPropagation();
  auto b = fromVal<Points>(e);
  if (b) {
    // Has to go before the check below, which refuses a win while any Points object is still a
    // child.
    removeChild(b);
    std::erase(_body, b);
  }
  aktualizujSkore();
  if (zjistiVsechnaKola()) win();
}

// A score of 237 shows as 2, 3 and 7. Only the hundreds field can hold more than one digit: 1205
// gives 12, 0 and 5.
void Gears::aktualizujSkore() {
  const int sta = _skore / 100;
  const int des = (_skore - 100 * sta) / 10;
  _sta->setText(std::to_string(sta));
  _des->setText(std::to_string(des));
  _jed->setText(std::to_string(_skore % 10));
}

// True when every loudspeaker is solved and no points are still on their way. Once _won is set it
// stays false, so win runs once.
bool Gears::zjistiVsechnaKola() const {
  if (_won) return false;
  for (auto& r : _poleRepro)
    if (r->aktivni()) return false;
  for (auto& c : children())
    if (std::dynamic_pointer_cast<Points>(c)) return false;
  return true;
}

void Gears::win() {
  _won = true;
  auto& sm = SoundManager::getInstance();
  sm.playSound("hlasky/pochvala" + std::to_string(NumberHelper::randomUint(ProjectVars::MAX_POCHVAL - 1)),
               true, true, ProjectVars::efekty);
  sm.playSound("effects/potlesk", false, true, ProjectVars::efekty);
  sm.playSound(DIR + "hra5_konec", false, false, ProjectVars::efekty);
  RecordsManager::getInstance().tryNewRecord(ProfileManager::getInstance().nejvyssiKategorie(),
                                             ProjectVars::spustenaHra, _skore);
  // When this timer completes, the scene leaves through goBack, the same way as the back button.
  if (_konecTimer) _konecTimer->start();
  if (_winClip) {
    _winClip->setVisible(true);
    // Gears picked up during the game were raised to the front, so the banner has to go above them
    // before it slides in.
    DisplayHelper::moveToTop(_winClip);
    _winTween = plat::Tween(_winClip, plat::TweenProp::Y, plat::ease::regularOut, -GlobalConsts::STAGE_HEIGHT,
                            0, WIN_FRAMES, plat::TweenUnit::Frames);
  }
  for (auto& k : _poleKol) k->toceniKola();
}

// Both goBack and leaving call this, so it has to bear a second run: the lists are then empty and
// the pointers already reset.
void Gears::odstranVse() {
  for (auto& b : _body) removeChild(b);
  _body.clear();
  _winTween.stop();
  for (auto& r : _poleRepro) removeChild(r);
  for (auto& k : _poleKol) removeChild(k);
  _poleRepro.clear();
  _poleKol.clear();
  stavListeneru(false);
  listenBack(false);
  _konecTimer.reset();
  _xml.reset();
}

// The back button, the back key and the end of a won game all leave here, once.
void Gears::goBack() {
  if (_left) return;
  // Set before the clean-up, so that another call or a late layout text stops at its check.
  _left = true;
  odstranVse();
  SoundManager::getInstance().stopAll(false);
  Scene::goBack();
}

// Covers an exit that does not come through goBack; _left makes parseXML ignore a text that
// arrives later.
void Gears::leaving() {
  _left = true;
  odstranVse();
}

namespace {
Scene::Registrar<Gears> reg;
}
