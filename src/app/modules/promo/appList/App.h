#pragma once
#include <memory>
#include <string>

#include "platform/display/BitmapData.h"
#include "platform/display/Clip.h"
#include "platform/core/EventDispatcher.h"

struct PromoApp;

// One tile of the app grid, on the layout `AppMC` (picture holder `imageMC`, text field `txtName`).
// A tap is consumed and asks for the tile's link through the parental gate.
class App : public plat::Clip {
 public:
  App();
  // Its class name, not its layout's.
  std::string className() const override { return plat::DisplayObject::className(); }
  // A tile filled from one entry of the promotion's app list.
  static std::shared_ptr<App> fromRecord(const PromoApp& entry);

  std::string link;
  std::string imageFileName;
  std::string category;

  // The name as simple HTML, centred beside the picture on one or two lines.
  void setAppName(const std::string& html);
  // The picture, smoothed, at its own size in `imageMC`.
  void setImage(const plat::BitmapDataPtr& picture);

  // The tile's size in the grid: its card (the name's box may reach beyond it).
  plat::Point size() const;

 private:
  plat::DisplayObjectPtr _txtName, _card;
  std::shared_ptr<plat::Container> _imageMC;
  plat::Connection _tap;

  void onClick(plat::Event& e);
};
