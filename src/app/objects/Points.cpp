/*
 * Flies a picture of a score from above the stage to its middle and on to a target. Stage entry
 * starts the picture load, and its success or failure leads to firstFlight, whose end starts
 * secondFlight. The finish notice goes out when that second flight ends. Stage exit cancels
 * whichever stage is under way.
 */
#include "objects/Points.h"

#include "events/GameEvent.h"
#include "platform/core/Trace.h"
#include "utils/GlobalConsts.h"
#include "utils/ProjectVars.h"

Points::Points(int pocetBodu, plat::Point cil) : _pocetBodu(pocetBodu), _cilSour(cil) {
  setMouseEnabled(false);
  setMouseChildren(false);
  _stage += onStageEntry([this] { added(); });
  _stage += onStageExit([this] { uklid(); });
}

Points::~Points() = default;

// The score selects the file: 50 gives "body/body50.png" below the project's picture folder.
std::string Points::picturePath() const {
  return ProjectVars::PIC_DIR + PIC_DIR + "body" + std::to_string(_pocetBodu) + ".png";
}

void Points::added() {
  if (_started) return;  // a removed badge is not reused
  _started = true;
  setX(GlobalConsts::STAGE_WIDTH * 0.5);
  setY(START_Y);
  _loader = std::make_unique<plat::ImageLoader>();
  _loaderConns += _loader->on(plat::events::COMPLETE, [this](plat::Event&) { picLoaded(); });
  _loaderConns += _loader->on(plat::events::IO_ERROR, [this](plat::Event&) { picFailed(); });
  _loader->load(picturePath());
}

void Points::uklid() {
  // Disconnected before the cancel, so that nothing the loader reports can start a flight for a
  // badge leaving the stage.
  _loaderConns.clear();
  if (_loader) _loader->cancel();
  _loader.reset();
  stopTweens();
}

void Points::picLoaded() {
  // The bitmap has to be fetched before the loader is released below.
  auto data = _loader ? _loader->bitmap() : nullptr;
  _loaderConns.clear();
  _loader.reset();
  if (data) {
    _pic = std::make_shared<plat::Bitmap>(data, true);
    // Centring the picture on the badge's origin makes the badge's position the middle of the
    // picture, and the later shrinking goes towards that point.
    _pic->setPosition(-data->width() * 0.5, -data->height() * 0.5);
    addChild(_pic);
  }
  firstFlight();
}

void Points::picFailed() {
  // The error text is read while the loader still exists.
  plat::trace("Points: " + picturePath() + ": " + (_loader ? _loader->error() : std::string("load failed")));
  _loaderConns.clear();
  _loader.reset();
  firstFlight();
}

void Points::firstFlight() {
  using plat::TweenProp, plat::TweenUnit;
  auto me = self();
  _ty = plat::Tween(me, TweenProp::Y, plat::ease::regularOut, START_Y, GlobalConsts::STAGE_HEIGHT * 0.5,
                    FLIGHT_S, TweenUnit::Seconds);
  _ty.onComplete([this] { secondFlight(); });
}

void Points::secondFlight() {
  using plat::TweenProp, plat::TweenUnit;
  auto me = self();
  _tsx = plat::Tween(me, TweenProp::ScaleX, plat::ease::linear, 1, END_SCALE, FLIGHT_S, TweenUnit::Seconds);
  _tsy = plat::Tween(me, TweenProp::ScaleY, plat::ease::linear, 1, END_SCALE, FLIGHT_S, TweenUnit::Seconds);
  // Starts from the current position, so the second flight joins on where the first one ended.
  _tx = plat::Tween(me, TweenProp::X, plat::ease::regularIn, x(), _cilSour.x, FLIGHT_S, TweenUnit::Seconds);
  _ty = plat::Tween(me, TweenProp::Y, plat::ease::regularIn, y(), _cilSour.y, FLIGHT_S, TweenUnit::Seconds);
  // The four tweens have the same length, so the vertical one reports for all of them. The flag is
  // set before the dispatch, and a handler already sees arrived() as true.
  _ty.onComplete([this] {
    stopTweens();
    _arrived = true;
    GameEvent ev(GameEvent::POINTS_FINISH, std::static_pointer_cast<plat::DisplayObject>(self()));
    dispatch(ev);
  });
}

void Points::stopTweens() {
  _tx.stop();
  _ty.stop();
  _tsx.stop();
  _tsy.stop();
}
