/*
 * Covers a scene change with picture pieces that slide in, wait and slide out again. inic() fills
 * the table of pictures; changeStart() picks one and posts pictureLoaded(), which builds the
 * pieces and starts move(true). When the last piece has arrived, CHANGER_CLOSED carries the target
 * scene to the listeners, and the pieces stay put until navratZpet() starts the timer that runs
 * move(false) and leads to CHANGER_OPENED. With an empty table changeStart() sends both events
 * itself.
 */
#include "objects/SceneChanger.h"

#include <cmath>

#include <pugixml.hpp>

#include "events/GameEvent.h"
#include "platform/core/Trace.h"
#include "platform/display/Layouts.h"
#include "platform/time/Runtime.h"
#include "utils/ProjectVars.h"
#include "utils/Random.h"
#include "utils/SoundManager.h"

SceneChanger::SceneChanger() {
  setClassName("SceneChanger");
  _stage += onStageEntry([this] { added(); });
  _stage += onStageExit([this] { uklid(); });
}

SceneChanger::~SceneChanger() = default;

void SceneChanger::inic() {
  _polePredelu.clear();
  _XML_FILENAME = ProjectVars::tvLayout() ? "doors_TV.xml" : "doors.xml";
  _xml = std::make_unique<XmlListFile>(_XML_FILENAME);
  _xml->start([this](const std::string& text) {
    // parseTable() adds nothing when it returns false, so after a bad text the table stays empty
    // and scenes change without pieces.
    if (!parseTable(text, _polePredelu)) _xml->fail("XML: " + _XML_FILENAME + " is not XML");
  });
}

bool SceneChanger::parseTable(const std::string& text, std::vector<Predel>& out) {
  pugi::xml_document doc;
  if (!doc.load_buffer(text.data(), text.size())) return false;
  for (auto p : doc.document_element().children("predel")) {
    Predel t;
    t.soubor = p.child_value("soubor");
    // A missing element or attribute reads as 0, so an entry without pocetClipu has no moving
    // pieces.
    t.pocetClipu = p.child("pocetClipu").text().as_int();
    for (auto c : p.child("clipy").children("clip"))
      t.clipy.push_back({c.attribute("startX").as_int(), c.attribute("startY").as_int(),
                         c.attribute("cilX").as_int(), c.attribute("cilY").as_int()});
    out.push_back(std::move(t));
  }
  return true;
}

void SceneChanger::added() {
  _waitConns.clear();
  _wait = std::make_unique<plat::Timer>(WAIT_MS, 1);
  _waitConns += _wait->on(plat::events::TIMER, [this](plat::Event&) { move(false); });
}

void SceneChanger::uklid() {
  unload();
  _waitConns.clear();
  _wait.reset();
}

void SceneChanger::unload() {
  // Cancels a posted pictureLoaded(), which would otherwise build pieces for a change already
  // dropped or after the changer has left the view.
  _load.disconnect();
  _tweens.clear();
  _pieces.clear();
  _pocetSkoncenychTweenu = 0;
  if (_holder) removeChild(_holder);
  _holder.reset();
}

bool SceneChanger::moving() const {
  for (auto& t : _tweens)
    if (t.running()) return true;
  return false;
}

void SceneChanger::send(const char* type, bool withTarget) {
  GameEvent ev(type, withTarget ? std::any(_cilovaScena) : std::any());
  dispatch(ev);
}

void SceneChanger::changeStart(const std::string& cil) {
  unload();
  if (_wait) _wait->reset();
  _cilovaScena = cil;
  SoundManager::getInstance().playSound(SOUND, false, false, ProjectVars::efekty);
  if (_polePredelu.empty()) {
    // Nothing to show: the change happens at once.
    send(GameEvent::CHANGER_CLOSED, true);
    send(GameEvent::CHANGER_OPENED, false);
    return;
  }
  const int n = static_cast<int>(_polePredelu.size());
  int choice;
  // Draws again while the result equals the last picture: with three entries and 1 shown last, it
  // ends on 0 or 2. A single entry is exempt, or the loop would not end.
  do {
    choice = static_cast<int>(Random::between(0, n - 1));
  } while (n > 1 && choice == _vybranyPredel);
  _vybranyPredel = choice;
  _load = plat::rt().post([this] { pictureLoaded(); });  // a load completes on a later turn
}

void SceneChanger::pictureLoaded() {
  const Predel& t = _polePredelu[static_cast<size_t>(_vybranyPredel)];
  _holder = std::make_shared<plat::Container>();
  _holder->setName("doors");
  _holder->setVisible(false);
  _holder->setMouseEnabled(false);
  _holder->setMouseChildren(false);
  addChild(_holder);
  // Stays null when the picture is missing or its first child is no container; _pieces is then
  // empty and CHANGER_CLOSED goes out without any motion.
  std::shared_ptr<plat::Container> first;
  if (!plat::Layouts::has(t.soubor)) {
    plat::trace("Layouts: no door picture '" + t.soubor + "'");
    plat::trace(t.soubor + " neexistuje, nemohlo byt stazeno");
  } else if (auto pic = plat::Layouts::createClip(t.soubor); pic && pic->numChildren() > 0) {
    first = std::dynamic_pointer_cast<plat::Container>(pic->getChildAt(0));
  }
  if (first) {
    auto kids = first->children();  // a copy: moving them empties the list
    for (auto& k : kids) _holder->addChild(k);
  }
  // The pieces that both the table and the picture have.
  for (int i = 0; i < t.pocetClipu && i < static_cast<int>(t.clipy.size()); ++i) {
    // With pocetClipu 4 but three table entries, only clip0 to clip2 are looked up.
    auto piece = _holder->getChildByName("clip" + std::to_string(i));
    if (!piece) continue;
    piece->setPosition(t.clipy[static_cast<size_t>(i)].startX, t.clipy[static_cast<size_t>(i)].startY);
    _pieces.push_back({piece, t.clipy[static_cast<size_t>(i)]});
  }
  _holder->setVisible(true);
  if (_pieces.empty()) {
    send(GameEvent::CHANGER_CLOSED, true);
    return;
  }
  move(true);
}

// Half a second of frames times a random factor from 0.6 up, so that pieces arrive at different
// times. At 30 frames a second the base is 15; a next() of 0.25 gives 0.7 * 15 = 10.5, cut to 10.
int SceneChanger::motionFrames() {
  double r = 0.6 + 0.4 * Random::next();
  return static_cast<int>(std::floor(r * std::floor(plat::rt().frameRate() * 0.5)));
}

void SceneChanger::move(bool closing) {
  using plat::TweenProp;
  _pocetSkoncenychTweenu = 0;
  _tweens.clear();
  _durations.clear();
  if (!closing) SoundManager::getInstance().playSound(SOUND, false, false, ProjectVars::efekty);
  if (_pieces.empty()) {
    if (!closing) opened();
    return;
  }
  _tweens.reserve(_pieces.size() * 2);
  for (auto& m : _pieces) {
    const Piece& p = m.pos;
    double fx = closing ? p.startX : p.cilX, tx = closing ? p.cilX : p.startX;
    double fy = closing ? p.startY : p.cilY, ty = closing ? p.cilY : p.startY;
    plat::Easing ease = closing ? plat::ease::regularOut : plat::ease::regularIn;
    int d = motionFrames();
    _durations.push_back(d);
    _tweens.emplace_back(m.piece, TweenProp::X, ease, fx, tx, d);
    _tweens.emplace_back(m.piece, TweenProp::Y, ease, fy, ty, d);
    // Both tweens of a piece last d frames, so the Y tween alone reports the arrival; a callback
    // on each would count the piece twice in pieceArrived().
    _tweens.back().onComplete([this, closing] { pieceArrived(closing); });
  }
}

void SceneChanger::pieceArrived(bool closing) {
  if (++_pocetSkoncenychTweenu < static_cast<int>(_pieces.size())) return;
  if (closing)
    send(GameEvent::CHANGER_CLOSED, true);
  else
    opened();
}

void SceneChanger::opened() {
  send(GameEvent::CHANGER_OPENED, false);
}

void SceneChanger::navratZpet() {
  if (!_wait) return;  // out of the view: nothing to open
  _pocetSkoncenychTweenu = 0;
  // Reset first, so that a repeated call begins the wait anew.
  _wait->reset();
  _wait->start();
}
