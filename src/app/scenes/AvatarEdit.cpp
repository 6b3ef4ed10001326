/*
 * Edits the active player's name and picture, working on `_myAvatar` and writing it to the profile
 * only in `uloz`. The constructor reads the catalogue groups first, because choosing the starting
 * group, the tabs and the arrows all rely on `_skupiny`. Input is connected in `entered` through
 * `stavListeneru`, and both exits switch it off. Tabs and arrows change `_myAvatar` and then tell
 * the loader to redraw.
 */
#include "scenes/AvatarEdit.h"

#include <algorithm>

#include "events/GameEvent.h"
#include "helpers/DisplayHelper.h"
#include "objects/avatar/AvatarLoader.h"
#include "platform/core/Trace.h"
#include "utils/AvatarManager.h"
#include "utils/GlobalSettings.h"
#include "utils/ProfileManager.h"
#include "utils/ProjectVars.h"
#include "utils/SoundManager.h"
#include "utils/TextFormats.h"

// The wide and the TV layout share all the code and differ only in the symbol and in the point
// where the picture stands.
const Scene::Table<AvatarEdit::Values> AvatarEdit::TABLE{
    .name = "AvatarEdit",
    .needs = {"start_btn", "pavouk", "jmeno", "group0", "group1", "group2", "mriz"},
    .wide = {.scene = {.symbol = "AvatarEdit", .parent = "Players", .back = "back"}, .values = {{485, 282}}},
    .tv = {.scene = {.symbol = "AvatarEdit_TV", .parent = "Players", .back = "back"}, .values = {{357, 295}}},
};

namespace {
bool effectsOn() {
  return GlobalSettings::getInstance().effectsOn();
}

void playAt(const std::string& name, double volume) {
  SoundManager::getInstance().playSound(name, false, false, volume);
}
}  // namespace

AvatarEdit::AvatarEdit(const Layout<Values>& layout)
    : Scene(layout.scene), _avatarBod(layout.values.avatarBod) {
  stop();
  ProfileManager& pm = ProfileManager::getInstance();
  _start = getChildByName("start_btn");
  _pavouk = child<plat::Clip>("pavouk");
  for (auto& c : children()) {
    // Arrows are collected by a part of their name, so a layout may hold several for each
    // direction or none.
    if (c->name().find("_dale") != std::string::npos) _dale.push_back(c);
    if (c->name().find("_zpet") != std::string::npos) _zpet.push_back(c);
  }

  // 1. The name field: letters, digits and the blank, at most ten.
  _jmeno = child<plat::TextField>("jmeno");
  if (_jmeno) {
    _jmeno->setEditable(true);
    _jmeno->setRestrict(RESTRICT);
    _jmeno->setMaxChars(MAX_CHARS);
    _jmeno->setDefaultTextFormat(TextFormats::getTextFormat(TextFormats::_ARIAL_BLACK_CLASS, SIZE_TEXT, 0,
                                                            TextFormats::_ALIGN_CENTER));
  }
  // 2.
  for (int g = 0; g < 3; ++g) {
    auto tab = child<plat::Clip>("group" + std::to_string(g));
    if (tab) tab->gotoAndStop(1);
    // A missing tab is stored as null, so that a position in `_tabs` stays equal to the group
    // number.
    _tabs.push_back(tab);
  }
  if (_jmeno) _jmeno->setText(pm.jmeno);
  _myAvatar = pm.avatar;
  // 6. (needed by 3.) The groups of the catalogue.
  spocitejHranice();
  // 3. The group of the avatar; an avatar the catalogue does not hold becomes the first of group 0.
  int index = _myAvatar.empty() ? -1 : _myAvatar.front();
  int typ = AvatarManager::getInstance().getAvatarByIndex(index).typ;
  // A valid type is not enough: the index must also stand in that group's list, where `listuj`
  // later looks it up.
  if (typ < 0 || typ >= static_cast<int>(_skupiny.size()) ||
      std::find(_skupiny[typ].begin(), _skupiny[typ].end(), index) == _skupiny[typ].end()) {
    typ = 0;
    index = prvniIndex(0);
  }
  // All three entries hold the same index, here and after each later choice. The code reads only
  // the first.
  _myAvatar.assign(3, index);
  vyberSkupinu(typ);
  // 4. The picture, one below `mriz`, so that `mriz` and the child beneath it lie over it.
  _aLoader = std::make_shared<AvatarLoader>(_myAvatar, plat::Rect{0, 0, BOX_W, BOX_H});
  _aLoader->setPosition(_avatarBod.x, _avatarBod.y);
  auto mriz = getChildByName("mriz");
  // With `mriz` at 5 the picture goes in at 4, and `mriz` moves up to 6. With `mriz` at 0 the
  // result is -1, which the `max` below lifts to 0. Without `mriz` the picture goes on top.
  int at = mriz ? getChildIndex(mriz.get()) - 1 : numChildren();
  addChildAt(_aLoader, std::max(0, at));
  // 5.
  if (_pavouk) _pavouk->gotoAndStop(1);
  // 7.
  nahradBitmapy();
}

AvatarEdit::~AvatarEdit() = default;

void AvatarEdit::spocitejHranice() {
  AvatarManager& am = AvatarManager::getInstance();
  _skupiny.clear();
  _avatarHranice.clear();
  for (int g = 0; g < am.pocetTypu(); ++g) {
    auto list = am.getAvatarsIndexesByType(g);
    // An empty group gets the pair -1, -1 and still takes its place, so both vectors stay indexed
    // by group number.
    _avatarHranice.emplace_back(list.empty() ? -1 : list.front(), list.empty() ? -1 : list.back());
    _skupiny.push_back(std::move(list));
  }
}

// Returns 0 for an unknown or empty group, so callers always get a number, though not one taken
// from a list.
int AvatarEdit::prvniIndex(int group) const {
  if (group < 0 || group >= static_cast<int>(_skupiny.size()) || _skupiny[group].empty()) return 0;
  return _skupiny[group].front();
}

// Frame 2 marks the active tab and frame 1 the others; `tabClick` reads this frame back. The
// picture is not touched here, so the caller sets it.
void AvatarEdit::vyberSkupinu(int group) {
  for (auto& t : _tabs)
    if (t) t->gotoAndStop(1);
  _aktGroup = group;
  if (group >= 0 && group < static_cast<int>(_tabs.size()) && _tabs[group]) _tabs[group]->gotoAndStop(2);
}

void AvatarEdit::nahradBitmapy() {
  const auto list = children();  // a copy: the loop replaces children
  for (auto& c : list) {
    if (c->name().find("bmp_") == std::string::npos) continue;
    // The index is read before the removal, so the bitmap takes the same depth as the child it
    // replaces.
    int at = getChildIndex(c.get());
    auto bmp = DisplayHelper::addBitmap(*c);
    removeChild(c);
    addChildAt(bmp, at);
  }
}

// The row has named the players carousel as the parent and listens to the back button.
void AvatarEdit::entered() {
  stavListeneru(true);
  // The flag lives outside the scene, so the introduction plays on the first visit and the shorter
  // return sound on later ones, even though the scene is built anew.
  if (ProjectVars::prvniSpusteniAvatar) {
    playAt(DIR + "avatar_uvod.mp3", -1);
    ProjectVars::prvniSpusteniAvatar = false;
  } else {
    playAt(DIR + "avatar_navrat.mp3", -1);
  }
}

void AvatarEdit::stavListeneru(bool on) {
  // Cleared in both cases, so switching on twice does not leave two listeners on a button.
  _listeners.clear();
  listenBack(on);
  if (!on) return;
  // Connects a tap to an action and skips children the layout lacks. The tap is stopped here so
  // that it does not reach the parents.
  auto click = [this](const plat::DisplayObjectPtr& o, std::function<void()> fn) {
    if (!o) return;
    _listeners += o->on(plat::events::CLICK, [fn = std::move(fn)](plat::Event& e) {
      e.stopPropagation();
      fn();
    });
  };
  for (auto& a : _dale) click(a, [this] { listuj(1); });
  for (auto& a : _zpet) click(a, [this] { listuj(-1); });
  for (int g = 0; g < static_cast<int>(_tabs.size()); ++g) click(_tabs[g], [this, g] { tabClick(g); });
  click(_pavouk, [this] { pavoukClick(); });
  if (_start) {
    // The sound answers the press, while the action waits for the release.
    _listeners += _start->on(plat::events::MOUSE_DOWN, [this](plat::Event&) { startDown(); });
    _listeners += _start->on(plat::events::MOUSE_OUT, [](plat::Event&) {});
    _listeners += _start->on(plat::events::MOUSE_UP, [this](plat::Event& e) { okUp(&e); });
  }
  if (_jmeno) _listeners += _jmeno->on(plat::events::FOCUS_OUT, [this](plat::Event&) { jmenoZmeneno(); });
}

void AvatarEdit::leaving() {
  if (_pavouk) DisplayHelper::stopAndRemoveListeners(_pavouk);
}

// The field's text becomes the player's name as it stands, an empty text too.
void AvatarEdit::jmenoZmeneno() {
  if (_jmeno) ProfileManager::getInstance().jmeno = _jmeno->text();
}

void AvatarEdit::tabClick(int n) {
  // The active tab is ignored; otherwise tapping it would throw the chosen picture back to the
  // first of the group.
  if (n < 0 || n >= static_cast<int>(_tabs.size()) || !_tabs[n] || _tabs[n]->currentFrame() == 2) return;
  if (effectsOn()) {
    SoundManager::getInstance().playSound(DIR + "avatar_group_" + std::to_string(n), true, false);
    playAt(ProjectVars::BUTTON_SOUND, -1);
  }
  _myAvatar.assign(3, prvniIndex(n));
  vyberSkupinu(n);
  if (_aLoader) _aLoader->changeAvatar(_myAvatar);
}

// Walks the group's own list of indexes, wrapping at both ends.
void AvatarEdit::listuj(int smer) {
  if (_aktGroup >= 0 && _aktGroup < static_cast<int>(_skupiny.size()) && !_skupiny[_aktGroup].empty()) {
    const auto& list = _skupiny[_aktGroup];
    const int n = static_cast<int>(list.size());
    auto it = std::find(list.begin(), list.end(), _myAvatar.front());
    // A picture not in the list starts at position 0, without the step.
    int pos = it == list.end() ? 0 : static_cast<int>(it - list.begin()) + smer;
    // The remainder of a negative number is negative in C++, hence the added `n`. With five
    // pictures, a step back from 0 gives -1, then 4; a step forward from 4 gives 5, then 0.
    pos = ((pos % n) + n) % n;
    _myAvatar.assign(3, list[pos]);
    if (_aLoader) _aLoader->changeAvatar(_myAvatar);
  }
  playAt(DIR + "avatarListovani.mp3", ProjectVars::efekty);
}

void AvatarEdit::pavoukClick() {
  if (!_pavouk) return;
  const int f = _pavouk->currentFrame();
  // A tap counts only while the spider rests on its first or last frame, so a running animation is
  // not restarted.
  if (f != 1 && f != _pavouk->totalFrames()) return;
  _pavouk->gotoAndStop(1);
  playAt(DIR + "avatarPavouk.mp3", ProjectVars::efekty);
  DisplayHelper::playToEnd(_pavouk);
}

void AvatarEdit::startDown() {
  playAt(ProjectVars::BUTTON_SOUND, ProjectVars::efekty);
}

// Start and back take the typed name as if the field had lost the focus, so it is never lost.
void AvatarEdit::uloz() {
  jmenoZmeneno();
  ProfileManager& pm = ProfileManager::getInstance();
  // The name and the picture must both be in the profile before `ulozProfil` writes it.
  pm.avatar = _myAvatar;
  pm.ulozProfil();
}

void AvatarEdit::okUp(plat::Event* e) {
  if (e) e->stopPropagation();
  // Input goes off first, so a second release cannot save and load again while the scene changes.
  stavListeneru(false);
  SoundManager::getInstance().stopAll(false);
  uloz();
  loadScene("GameSelect");
}

void AvatarEdit::goBack() {
  uloz();
  stavListeneru(false);
  SoundManager::getInstance().stopAll(false);
  // The base class does the actual return, so it comes last, after saving and silencing.
  Scene::goBack();
}

namespace {
Scene::Registrar<AvatarEdit> reg;
}
