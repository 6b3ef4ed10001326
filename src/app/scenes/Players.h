#pragma once
#include <memory>
#include <string>
#include <vector>

#include "helpers/Drag.h"
#include "objects/players/PlayersCard.h"
#include "platform/display/Shape.h"
#include "platform/time/Timer.h"
#include "scenes/Scene.h"

// The players carousel ("Players" and "Players_TV"): the nine player slots as cards in
// an endless ring that the finger drags with coasting and two arrows move by one card. A tap on a
// card chooses its slot and opens the avatar editor; its delete button asks whether to delete the
// player; the guest button opens the game selection for the guest.
class Players : public Scene {
 public:
  static constexpr int MAX_KARET = 9;
  static constexpr int _cardsOnScene = 9;
  static constexpr int _deltaWidth = 376;
  static constexpr int _FPS = 30;
  static constexpr double LOCK_MS = 500;
  static constexpr int TAP_PIXELS = 10;  // a release at most this far from the press is a tap
  // A release whose last step is over 5 pixels coasts on from twice that step, slowing by a fifth a
  // frame until under 2.
  static constexpr Coast::Rules COAST{5, 2, 0.8, 2};

  struct Values {
    double rowY;  // the cards' y
  };
  static const Table<Values> TABLE;

  explicit Players(const Layout<Values>& layout);
  ~Players() override;

  // The arrow move by one card: smer -1 to the left, +1 to the right.
  void vytvorPosunKaret(int smer);

  // For tests and the tree dump.
  const std::vector<PlayersCardPtr>& cards() const { return _poleKaret; }
  const std::vector<double>& homeX() const { return _poleSouradnic; }
  double rowY() const { return _rowY; }
  bool coasting() const { return _coast.running(); }
  bool questionShown() const;
  bool locked() const { return _posunuji; }
  int askedSlot() const { return _aktSlot; }
  double leftLimit() const { return _poleSouradnic.front() - _deltaWidth; }
  double rightLimit() const { return _poleSouradnic.back() + _deltaWidth; }

 protected:
  void entered() override;
  void leaving() override;
  void goBack() override;

 private:
  double _rowY;
  std::vector<double> _poleSouradnic;  // home x of each place
  std::vector<PlayersCardPtr> _poleKaret;
  int _aktSlot = -1;  // the slot whose deletion is asked
  bool _posunuji = false;
  std::unique_ptr<plat::Timer>& _changeTimer = life().slot<std::unique_ptr<plat::Timer>>();

  DragTrack _drag{{TAP_PIXELS}};

  plat::DisplayObjectPtr _zpet, _dale, _guest, _eraseBack, _buttYes, _buttNo;
  plat::ShapePtr _aktivni;

  plat::Connections& _listeners = life().slot<plat::Connections>();  // scene, buttons, timer
  plat::Connection& _backPress = life().slot<plat::Connection>();
  plat::Connection& _layerPress = life().slot<plat::Connection>();
  plat::Connections& _dragListeners = life().slot<plat::Connections>();  // a drag in progress
  Coast _coast{COAST, &life().slot<plat::Connection>()};

  void stavListeneru(bool on);

  PlayersCardPtr novaKarta(int slot, int place, double x);
  void insertBelowGuest(const PlayersCardPtr& card);
  void checkPosition();
  void loadCards();

  void onDrag(plat::Event& e);
  void onMove(plat::Event& e);
  void onUp(plat::Event& e);
  void dojezd(double v);
  void zafixuj();  // every card's startX = x
  void tap(double logicalX, double logicalY);

  void arrowClick(int smer);
  void lockEnded();
  void vybranAvatar(plat::Event& e);
  void inicDelete(plat::Event& e);
  void noClick();
  void yesClick();
  void skryjOtazku();
  void guestClick();
};
