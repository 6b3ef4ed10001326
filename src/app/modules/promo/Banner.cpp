/*
 * Places the banner just outside its edge in the constructor and leaves all movement to the stage
 * listeners. Joining the stage runs shown(), which starts the timer and the slide; each timer tick
 * runs pulse(), which hands over to shrink() when it ends. Leaving the stage runs hidden(), which
 * stops the timer and the tweens wherever they are, so shown() and pulse() have to cope with a
 * half-finished state.
 */
#include "modules/promo/Banner.h"

#include "helpers/LayoutHelper.h"
#include "modules/promo/PromoSettings.h"
#include "platform/display/Bitmap.h"
#include "platform/text/TextField.h"
#include "utils/ProjectVars.h"

Banner::Banner() : plat::Clip(LayoutHelper::definition("BannerMC")) {
  setClassName("Banner");
  const bool wide = !ProjectVars::tvLayout();
  const bool portrait = ProjectVars::orientace == "portrait";
  _right = PromoSettings::bannerLeftRight == PromoSettings::RIGHT;
  gotoAndStop(_right ? 1 : 2);
  setY(PromoSettings::bannerPosY);
  if (_right) {
    _endX = portrait ? _X_RIGHT_PORTRAIT : _X_RIGHT_LANDSCAPE + (wide ? WIDE_SHIFT : 0);
    // The start place is derived from the end place: on the wide landscape layout the end is 775 +
    // 256 = 1031, and the start lies the banner's width plus 50 further right.
    setX(_endX + width() + OFFSTAGE_MARGIN);
  } else {
    _endX = _X_LEFT;
    setX(_X_LEFT - width() - OFFSTAGE_MARGIN);
  }

  _message = getChildByName("messageMC");
  if (auto m = std::dynamic_pointer_cast<plat::Container>(_message)) {
    m->setMouseEnabled(false);
    m->setMouseChildren(false);
    if (auto holder = m->child<plat::Container>("txtHolder")) {
      if (auto txt = holder->child<plat::TextField>("txt")) {
        txt->setHtmlText(PromoSettings::promotedAppMessageBanner);
        // Lines that do not fill the box stand in its middle, the box shrunk around them.
        const double spare = txt->boxHeight() - txt->textHeight() - 2 * plat::TextField::GUTTER;
        // With 20 units to spare, the box moves down by 10 and becomes 20 shorter, so its middle
        // stays where it was. A text that fills or overflows the box is left alone.
        if (spare > 0) {
          txt->setY(txt->y() + spare / 2);
          txt->setSize(txt->boxWidth(), txt->boxHeight() - spare);
        }
      }
    }
  }
  if (auto holder = child<plat::Container>("imageMC"); holder && PromoSettings::pictures.banner) {
    auto picture = std::make_shared<plat::Bitmap>(PromoSettings::pictures.banner, true);
    picture->setWidth(_IMAGE_WIDTH);
    picture->setHeight(_IMAGE_WIDTH);
    holder->addChild(picture);
  }

  _listeners += _timer.on(plat::events::TIMER, [this](plat::Event&) { pulse(); });
  _listeners += onStageEntry([this] { shown(); });
  _listeners += onStageExit([this] { hidden(); });
}

Banner::~Banner() = default;

void Banner::shown() {
  _timer.start();
  // Only the first showing of a run moves: later the banner is at its end place already.
  if (x() == _endX) return;
  // Starts from the current x, so a slide cut short by hidden() continues from where it stopped.
  _slide = plat::Tween(self(), plat::TweenProp::X, plat::ease::regularOut, x(), _endX, _SLIDE_ANIM_DURATION,
                       plat::TweenUnit::Seconds);
  _slide.delay(_SLIDE_ANIM_DELAY);
}

void Banner::hidden() {
  _timer.stop();
  _slide.stop();
  _pulse.stop();
  _shrink.stop();
}

void Banner::pulse() {
  // The first tick comes after 1000 ms; from then on the interval is 6000 ms.
  if (_timer.delay() != _MESSAGE_ANIM_INTERVAL) _timer.setDelay(_MESSAGE_ANIM_INTERVAL);
  if (!_message) return;
  // A scale other than 1 is left over from a pulse that was stopped midway; this tick just
  // restores it.
  if (_message->scaleX() != 1) {
    shrink();
    return;
  }
  auto* m = _message.get();
  _pulse = plat::Tween([m](double v) { m->setScale(v); }, plat::ease::linear, 1, PULSE_SCALE, PULSE_DURATION,
                       plat::TweenUnit::Seconds);
  // Three plays alternate direction: 1 to 1.1, back to 1, and up to 1.1 again. The run therefore
  // ends enlarged, and shrink() makes the last way down.
  _pulse.delay(PULSE_DELAY).repeat(PULSE_PLAYS - 1, true).onComplete([this] { shrink(); });
}

void Banner::shrink() {
  if (!_message) return;
  auto* m = _message.get();
  _shrink = plat::Tween([m](double v) { m->setScale(v); }, plat::ease::linear, m->scaleX(), 1, PULSE_DURATION,
                       plat::TweenUnit::Seconds);
}
