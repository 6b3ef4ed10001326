#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/EventDispatcher.h"
#include "platform/time/Timer.h"
#include "scenes/Scene.h"

// The intro promotion wall, one class for both layouts (frame 1: 4:3, frame 2: wide): banner clips
// of the maker's other apps that all show their next app every 5 s; a tap on a banner asks for the
// shown app's store page through the parental gate, the store-search buttons ask for a search. One
// skip button is shown: after the logo intro (parent "IntroPromo") the one on to the main menu,
// otherwise the one back to the parent. The back key does nothing here (the wall has no back button).
// The wall sets itself up and starts cycling when it is constructed; its timer ends when a skip
// button is tapped or the wall leaves the stage, whatever removed it. The pictures of every banner
// are read and rasterised off the main loop once the wall is shown.
class IntroPromo : public Scene {
 public:
  static constexpr double CHANGE_MS = 5000;

  // Where a child moves to in the wide layout (y: none keeps the drawn y).
  struct WidePlace {
    const char* name;
    double x;
    std::optional<double> y;
  };
  // What differs between the two walls.
  struct Variant {
    const char* className;
    int mcNum;                                  // number of banner clips
    const std::vector<std::vector<int>>* lists;  // app numbers per clip
    bool iPhoneTable;                           // links the iPhone editions
    std::vector<WidePlace> wide;
    std::vector<std::pair<const char*, const std::string*>> searchButtons;  // instance name, link
  };
  static const Variant PROMO;
  struct Values {
    const Variant* variant;
  };
  static const Table<Values> TABLE;

  explicit IntroPromo(const Layout<Values>& layout);
  ~IntroPromo() override;
  std::string className() const override { return _variant.className; }

  // The store page of app `number`, or none for a number outside the table.
  std::optional<std::string> chooseLink(int number) const;
  // The app number clip `id` (1-based) shows on `frame`, or none past its list.
  std::optional<int> appOn(int id, int frame) const;

  // For tests and the tree dump.
  const std::vector<std::vector<int>>& poleID() const { return _poleID; }
  const std::vector<plat::ClipPtr>& banners() const { return _banners; }
  const plat::Timer* timer() const { return _timerChange.get(); }

 protected:
  void entered() override;
  void leaving() override;

 private:
  const Variant& _variant;
  std::vector<std::vector<int>> _poleID;
  std::vector<plat::ClipPtr> _banners;
  plat::DisplayObjectPtr _skipPlay, _skipBack;
  std::unique_ptr<plat::Timer> _timerChange;
  plat::Connections _bannerListeners, _skipListeners;
  plat::Connection _timerListener;

  void positionWide();
  void changeBanners();
  void prepareBanners();
  void bannerClick(int id);
  void skipClick(const std::string& name);
};
