#include "scenes/Default.h"

#include "events/GameEvent.h"
#include "platform/core/Trace.h"
#include "platform/display/Stage.h"
#include "platform/time/Runtime.h"
#include "utils/SoundManager.h"

const Default::Cue Default::CUES[7] = {
    {2, {"default/splash.mp3", "default/ptaci.mp3"}},
    {5, {"default/2b_1.mp3", nullptr}},
    {22, {"default/splash.mp3", nullptr}},
    {26, {"default/2b_2.mp3", nullptr}},
    {46, {"default/intro_swift_01.mp3", nullptr}},
    {47, {"default/korib.mp3", nullptr}},
    {75, {"default/hlaska.mp3", nullptr}},
};

const Scene::Table<> Default::TABLE{
    .name = "Default",
    .needs = {"opice_mc", "ptak_mc"},
    .wide = {.scene = {.symbol = "Default", .parent = "", .fps = Default::FPS}},
    .tv = {.scene = {.symbol = "Default_TV", .parent = "", .fps = Default::FPS}},
};

Default::Default(const Layout<NoValues>& layout) : Scene(layout.scene) {
  _opice = child<plat::Clip>("opice_mc");
  _ptak = child<plat::Clip>("ptak_mc");
}

Default::~Default() = default;

// The row has made this a top-level scene at its own frame rate.
void Default::entered() {
  _frameWatch = plat::rt().onFrame([this] { pokracujDale(); });
  if (auto* root = stage()) life() += root->on(plat::events::CLICK, [this](plat::Event&) { skipIntro(); });
}

void Default::pokracujDale() {
  if (_ended) return;
  if (!_opice) {
    ukonci(false);  // no animation to show (a broken layout): the run goes on
    return;
  }
  int f = _opice->currentFrame();
  for (const Cue& c : CUES) {
    if (c.frame != f) continue;
    for (const char* s : c.sounds)
      if (s) SoundManager::getInstance().playSound(s, false, false);
  }
  // At or past the last frame: a clip that was moved on by hand still ends the intro.
  if (f >= _opice->totalFrames()) ukonci(false);
}

void Default::skipIntro() {
  ukonci(true);
}

// Both ways out end here, and only the first one counts: one "defaultEnd" per intro.
void Default::ukonci(bool byTap) {
  if (_ended) return;
  _ended = true;
  if (byTap) SoundManager::getInstance().stopAll(true);
  if (_opice) _opice->stop();
  if (_ptak) _ptak->gotoAndStop(1);
  _frameWatch.disconnect();
  if (!byTap) SoundManager::getInstance().stopAll(true);
  GameEvent ev(GameEvent::DEFAULT_END);
  dispatch(ev);
}

namespace {
Scene::Registrar<Default> reg;
}
