/*
 * Shows a wall of banner clips that change together on one timer, and turns taps into events for
 * whoever listens. The constructor selects the layout, wires the listeners and starts the timer,
 * whose ticks move each clip to its next frame. A banner tap maps the clip's current frame through
 * the app-number lists to a store link, so the order of a list has to match the frames of its
 * clip. A skip tap stops the timer and asks for another scene.
 */
#include "scenes/IntroPromo.h"

#include "events/GameEvent.h"
#include "objects/LinkBtn.h"
#include "platform/core/Trace.h"
#include "utils/BuildConfig.h"
#include "utils/MyContainer.h"
#include "utils/OtherApps.h"
#include "utils/ProjectVars.h"

// Holds the addresses of the lists and links, not copies, so it does not matter whether they are
// initialised before it. It must stay above TABLE, whose initialiser reads it.
const IntroPromo::Variant IntroPromo::PROMO{
    "IntroPromo",
    12,
    &OtherApps::INTRO_PROMO,
    false,
    {{"bannner1", 68, {}},
     {"bannner2", 68, {}},
     {"bannner3", 70, {}},
     {"bannner4", 72, {}},
     {"bannner5", 364, {}},
     {"bannner6", 365, {}},
     {"bannner7", 680, {}},
     {"bannner8", 680, {}},
     {"bannner9", 970, {}},
     {"bannner10", 969, {}},
     {"bannner11", 969, {}},
     {"bannner12", 968, {}},
     {"btn_SkipAndBack", 435, {}},
     {"btn_SkipAndPlay", 436, {}},
     {"btnMoreZUL", 344, 868},
     {"btnMore", 1239, 868}},
    {{"btnMore", &ProjectVars::MORE_LINK}, {"btnMoreZUL", &ProjectVars::MORE_LINK_ZUL}},
};

namespace {
// For PROMO this gives 16 names: the two skip buttons, bannner1 to bannner12 and the two search
// buttons. The spelling with three n's has to match the instance names.
std::vector<std::string> needs(const IntroPromo::Variant& v) {
  std::vector<std::string> n{"btn_SkipAndPlay", "btn_SkipAndBack"};
  for (int i = 1; i <= v.mcNum; ++i) n.push_back("bannner" + std::to_string(i));
  for (auto& b : v.searchButtons) n.push_back(b.first);
  return n;
}
}  // namespace

// No parent of its own: the container names "IntroPromo" after the logo intro, any other opener its
// own scene. No back button: the back key does nothing here.
const Scene::Table<IntroPromo::Values> IntroPromo::TABLE{
    .name = "IntroPromo",
    .needs = needs(PROMO),
    .wide = {.scene = {.symbol = "IntroPromo"}, .values = {&PROMO}},
    .tv = {.scene = {.symbol = "IntroPromo"}, .values = {&PROMO}},
};

IntroPromo::IntroPromo(const Layout<Values>& layout) : Scene(layout.scene), _variant(*layout.values.variant) {
  const bool tv = ProjectVars::tvLayout();
  gotoAndStop(tv ? 1 : 2);
  if (!tv) positionWide();
  for (int i = 1; i <= _variant.mcNum; ++i) {
    auto clip = child<plat::Clip>("bannner" + std::to_string(i));
    // A missing clip is stored as null too, so that banner i stays at index i - 1.
    _banners.push_back(clip);
    if (!clip) continue;
    clip->setMouseChildren(false);
    _bannerListeners += clip->on(plat::events::CLICK, [this, i](plat::Event& e) {
      e.stopPropagation();
      bannerClick(i);
    });
    clip->gotoAndStop(1);
  }
  _poleID = *_variant.lists;
  _skipPlay = getChildByName("btn_SkipAndPlay");
  _skipBack = getChildByName("btn_SkipAndBack");
  for (auto* b : {&_skipPlay, &_skipBack}) {
    if (!*b) continue;
    if (auto c = std::dynamic_pointer_cast<plat::Container>(*b)) c->setMouseChildren(false);
    std::string name = (*b)->name();
    _skipListeners += (*b)->on(plat::events::CLICK, [this, name](plat::Event& e) {
      e.stopPropagation();
      skipClick(name);
    });
  }
  for (auto& [name, link] : _variant.searchButtons) {
    auto btn = getChildByName(name);
    if (!btn) continue;
    if (auto c = std::dynamic_pointer_cast<plat::Container>(btn)) c->setMouseChildren(false);
    addChild(std::make_shared<LinkBtn>(btn, *link));
  }
  _timerChange = std::make_unique<plat::Timer>(CHANGE_MS, 0);
  _timerListener = _timerChange->on(plat::events::TIMER, [this](plat::Event&) { changeBanners(); });
  _timerChange->start();
  // With no previous scene recorded this is false, so the back button stays visible and skipClick
  // falls back to Menu.
  const bool afterIntro = MyContainer::predchoziScena && *MyContainer::predchoziScena == "IntroPromo";
  if (afterIntro && _skipBack) _skipBack->setVisible(false);
  if (!afterIntro && _skipPlay) _skipPlay->setVisible(false);
}

IntroPromo::~IntroPromo() = default;

void IntroPromo::entered() {
  // Every banner's pictures at once, off the main loop: none waits for them later.
  for (auto& clip : _banners)
    if (clip)
      for (int f = 1; f <= clip->totalFrames(); ++f) clip->prepareFrame(f);
}

// Whatever removed the wall, its cycling ends with it.
void IntroPromo::leaving() {
  _bannerListeners.clear();
  _skipListeners.clear();
  _timerListener.disconnect();
  if (_timerChange) _timerChange->stop();
}

void IntroPromo::positionWide() {
  for (const WidePlace& p : _variant.wide) {
    auto c = getChildByName(p.name);
    if (!c) continue;
    // x is set for each entry found, y only where one is given: btnMore moves to 1239, 868,
    // bannner5 only to x 364.
    c->setX(p.x);
    if (p.y) c->setY(*p.y);
  }
}

std::optional<std::string> IntroPromo::chooseLink(int number) const {
  for (const OtherApps::App& a : OtherApps::APPS) {
    if (a.number != number) continue;
    // The dereference tests the first character, so an empty iPhone id falls back to the general
    // one.
    std::string id = _variant.iPhoneTable && *a.iPhoneAppleId ? a.iPhoneAppleId : a.appleId;
    // An empty page name drops its path segment and the slash with it.
    std::string page = *a.pageName ? std::string(a.pageName) + "/" : "";
    return std::string("itms-apps://") + BuildConfig::APPLE_STORE_HOST + "/us/app/" + page + "id" + id + "?mt=8";
  }
  return std::nullopt;
}

// Both arguments count from 1: id 3 on frame 2 reads _poleID[2][1]. Frame 0, which bannerClick
// passes for a missing clip, gives none.
std::optional<int> IntroPromo::appOn(int id, int frame) const {
  if (id < 1 || id > static_cast<int>(_poleID.size())) return std::nullopt;
  const auto& list = _poleID[static_cast<std::size_t>(id - 1)];
  if (frame < 1 || frame > static_cast<int>(list.size())) return std::nullopt;
  return list[static_cast<std::size_t>(frame - 1)];
}

// Each clip wraps at its own length: one of three frames runs 1, 2, 3, 1, and one of a single
// frame stays on 1.
void IntroPromo::changeBanners() {
  for (auto& clip : _banners) {
    if (!clip) continue;
    if (clip->currentFrame() < clip->totalFrames())
      clip->nextFrame();
    else
      clip->gotoAndStop(1);
  }
  // Runs after the step, so it prepares the frame the next tick will show.
  prepareBanners();
}

// The next ones again, should their pictures have been freed since (nothing is done for those ready).
void IntroPromo::prepareBanners() {
  // The wrap here has to match changeBanners: of three frames, frame 3 prepares 1 and frame 1
  // prepares 2.
  for (auto& clip : _banners)
    if (clip) clip->prepareFrame(clip->currentFrame() < clip->totalFrames() ? clip->currentFrame() + 1 : 1);
}

// Without a link nothing is asked: a gate whose right answer opens nothing would only puzzle.
void IntroPromo::bannerClick(int id) {
  const auto& clip = _banners[static_cast<std::size_t>(id - 1)];
  const int frame = clip ? clip->currentFrame() : 0;
  auto number = appOn(id, frame);
  auto link = number ? chooseLink(*number) : std::nullopt;
  if (!link) {
    plat::trace("IntroPromo: banner " + std::to_string(id) + " snimek " + std::to_string(frame) + " nema odkaz");
    return;
  }
  GameEvent ev(GameEvent::PARENTAL_START, *link);
  dispatch(ev);
}

// The container replaces the wall inside the dispatch: nothing may touch the wall after it.
void IntroPromo::skipClick(const std::string& name) {
  _skipListeners.clear();
  if (_timerChange) _timerChange->stop();
  // Only btn_SkipAndPlay contains "Play" and leads to Menu. The target is a copy, so a change of
  // predchoziScena during the dispatch does not alter it.
  std::string target = name.find("Play") != std::string::npos ? "Menu" : MyContainer::predchoziScena.value_or("Menu");
  GameEvent ev(GameEvent::LOAD_SCENE, target);
  dispatch(ev);
}

namespace {
// Defined below TABLE, so the table is already built when this object is constructed.
Scene::Registrar<IntroPromo> reg;
}
