/*
 * Makes a tappable tile from the layout clip and one promotion entry. The constructor looks up the
 * layout's parts, and fromRecord() then fills them; parts the layout lacks are skipped. A tap ends
 * at the tile and leaves it as a parental request with the link.
 */
#include "modules/promo/appList/App.h"

#include "events/GameEvent.h"
#include "helpers/LayoutHelper.h"
#include "modules/promo/PromoSettings.h"
#include "platform/display/Bitmap.h"
#include "platform/text/TextField.h"

App::App() : plat::Clip(LayoutHelper::definition("AppMC")) {
  setClassName("App");
  gotoAndStop(1);
  _txtName = getChildByName("txtName");
  _card = getChildByName("card");
  _imageMC = child<plat::Container>("imageMC");
  _tap = on(plat::events::CLICK, [this](plat::Event& e) { onClick(e); });
}

std::shared_ptr<App> App::fromRecord(const PromoApp& entry) {
  auto tile = std::make_shared<App>();
  tile->link = entry.link;
  tile->imageFileName = entry.imageFileName;
  tile->category = entry.category;
  tile->setAppName(entry.appName);
  tile->setImage(entry.image);
  return tile;
}

void App::setAppName(const std::string& html) {
  auto* txt = dynamic_cast<plat::TextField*>(_txtName.get());
  if (!txt) return;
  txt->setMouseEnabled(false);
  txt->setHtmlText(html);
  // One line sits in the middle of the picture's height, two lines around it.
  txt->setY(txt->y() + (88 - txt->textHeight() * 1.2) / 2 - 17);
}

void App::setImage(const plat::BitmapDataPtr& picture) {
  // Without a picture the holder keeps what the layout put there.
  if (!_imageMC || !picture) return;
  _imageMC->removeChildren();
  _imageMC->addChild(std::make_shared<plat::Bitmap>(picture, true));
}

plat::Point App::size() const {
  if (_card) return {_card->width(), _card->height()};
  return {width(), height()};
}

void App::onClick(plat::Event& e) {
  e.stopPropagation();
  if (link.empty()) return;  // a refused link opens nothing
  GameEvent ev(GameEvent::PARENTAL_START, link);
  dispatch(ev);
}
