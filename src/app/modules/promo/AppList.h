#pragma once
#include <memory>
#include <string>

#include "platform/display/Clip.h"
#include "platform/core/EventDispatcher.h"

class List;

// The promotion's app list for a landscape stage (AppList_portrait is its portrait twin), on the
// layout `AppListMC` (frame 1: 4:3, frame 2: wide): a header with the promoted app (`imageMC`,
// `txtAppName`, `txtMessage`, `promotedBtn`), the tab `txtTab`, `closeBtn`, and below it the
// scrollable grid of the other apps. `closeBtn` removes the screen from its parent.
class AppList : public plat::Clip {
 public:
  static constexpr double WIDE_SHIFT = 256;  // txtTab and closeBtn of the landscape list on the wide layout

  // The values in which the two twins differ.
  struct LayoutValues {
    const char* symbol;
    double startX, startXWide;  // the grid's x on the 4:3 and on the wide layout
    double spaceX, spaceXWide;  // its column gap
    bool shiftOnWide;           // txtTab and closeBtn move by WIDE_SHIFT on the wide layout
  };
  static const LayoutValues LANDSCAPE;

  // Reads PromoSettings: texts, the promoted app's picture and the app entries.
  AppList();
  ~AppList() override;
  // Its class name, not its layout's.
  std::string className() const override { return plat::DisplayObject::className(); }

  // For tests and the tree dump.
  const std::shared_ptr<List>& grid() const { return _grid; }

 protected:
  explicit AppList(const LayoutValues& values);

 private:
  std::shared_ptr<List> _grid;
  plat::Connections _listeners;

  void close();
};
