/*
 * Turns a layout row into a running screen and applies it again on every stage visit. Joining the
 * stage runs enter(), which sets music, remembered parent, frame rate and back listener before
 * entered(); leaving runs leaving() first and then ends life_, so a subclass can still use its
 * slots there. The way back runs from the back button through goBack() to a LOAD_SCENE event. The
 * list of registered scenes is separate from the visits and is filled by the registrars.
 */
#include "scenes/Scene.h"

#include "events/GameEvent.h"
#include "helpers/LayoutHelper.h"
#include "helpers/PointerHelper.h"
#include "platform/input/Input.h"
#include "platform/time/Runtime.h"
#include "utils/GlobalConsts.h"
#include "utils/GlobalSettings.h"
#include "utils/MyContainer.h"
#include "utils/ProjectVars.h"
#include "utils/SoundManager.h"

namespace {
// The list is built on first use, so a registrar running during static initialisation in another
// source file finds it ready.
std::vector<Scene::Listing>& listings() {
  static std::vector<Scene::Listing> list;
  return list;
}
}  // namespace

std::vector<std::pair<std::string, const Scene::Row*>> Scene::Listing::classes() const {
  const std::string base = std::string(PACKAGE) + "." + name;
  if (names == Names::One) return {{base, wide}};
  return {{base, wide}, {base + "_TV", tv}};
}

const std::vector<Scene::Listing>& Scene::all() {
  return listings();
}

// A name enlisted again replaces its entry in place, so names stay unique and the order stays that
// of first registration.
void Scene::enlist(Listing l) {
  for (auto& known : listings())
    if (known.name == l.name) {
      known = std::move(l);
      return;
    }
  listings().push_back(std::move(l));
}

Scene::Scene(const Row& row) : plat::Clip(LayoutHelper::definition(row.symbol)), row_(&row) {
  if (row.back) back_ = getChildByName(row.back);
  stageHooks_ += onStageEntry([this] { enter(); });
  stageHooks_ += onStageExit([this] { leave(); });
}

Scene::~Scene() = default;

void Scene::enter() {
  followMusic();
  if (row_->parent) MyContainer::predchoziScena = row_->parent;
  if (row_->fps > 0) plat::rt().setFrameRate(row_->fps);
  listenBack(true);
  entered();
}

void Scene::leave() {
  leaving();
  life_.end();
}

// Runs before the row names this scene's parent: `after` is the scene the visit comes from.
void Scene::followMusic() const {
  const Music& m = row_->music;
  if (m.kind == Music::Kind::Keep || !m.track) return;
  auto& sm = SoundManager::getInstance();
  const bool on = GlobalSettings::getInstance().musicOn();
  const bool after = m.after && MyContainer::predchoziScena && *MyContainer::predchoziScena == m.after;
  switch (m.kind) {
    case Music::Kind::FollowSetting:
      // Stopping first lets the test below find nothing playing, so the track starts anew;
      // otherwise music already playing is left to run on.
      if (after) sm.stopMusic();
      if (!sm.musicPlaying() && on)
        sm.playMusic(m.track, 1);
      else if (!on)
        sm.stopMusic();
      break;
    case Music::Kind::RestartAfter:
      if (after && on) {
        sm.stopMusic();
        sm.playMusic(m.track, 1);
      }
      break;
    case Music::Kind::Own:
      sm.stopMusic();
      sm.playMusic(m.track);
      break;
    case Music::Kind::Keep:
      break;
  }
}

void Scene::listenBack(bool on) {
  // Dropping the old connection first keeps repeated calls at one listener, so one click runs
  // goBack() once.
  backClick_.disconnect();
  if (on && back_)
    backClick_ = back_->on(plat::events::CLICK, [this](plat::Event& e) {
      e.stopPropagation();  // the way back takes the click
      goBack();
    });
}

void Scene::keyBackClick() {
  if (back_) plat::Input::syntheticClick(*back_);
}

std::string Scene::backTarget() const {
  return MyContainer::predchoziScena.value_or(row_->parent ? row_->parent : "");
}

void Scene::goBack() {
  // Disconnected before anything else, so a further click cannot ask for a second scene change.
  backClick_.disconnect();
  playEffect(ProjectVars::BUTTON_SOUND);
  loadScene(backTarget());
}

void Scene::loadScene(const std::string& name) {
  if (row_->fps > 0) plat::rt().setFrameRate(GlobalConsts::DEFAULT_FPS);
  GameEvent ev(GameEvent::LOAD_SCENE, name);
  dispatch(ev);
}

void Scene::playEffect(const std::string& file) {
  SoundManager::getInstance().playSound(file, false, false, ProjectVars::efekty);
}

std::optional<plat::Point> Scene::logicalPosition(const plat::Event& e) {
  return PointerHelper::logical(e);
}
