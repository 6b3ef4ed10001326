#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/EventDispatcher.h"
#include "platform/display/Clip.h"
#include "platform/text/TextField.h"
#include "platform/time/Tween.h"

// One category's page of the records screen: its label over a masked stack of the record tables of
// the games 0..4. The active (centre) card scrolls its stack under a vertical drag; a side card
// turns a horizontal drag into "objectDragged", "objectMoved", "kartaVrat" and "kartaPosun".
class RecordCard : public plat::Clip {
 public:
  static constexpr double CONTAINER_X = 15;
  static constexpr double CONTAINER_Y = 90;
  static constexpr double POSUN_SECONDS = 0.3;
  static constexpr double NAVRAT = 10;    // a release nearer than this to the slot returns the ring
  static constexpr double MAX_TAH = 500;  // a drag this far from the slot pages at once

  // `offsets`: the owner's vertical scroll offset of each category's stack, read on entry and
  // written after a scroll.
  RecordCard(int kategorie, std::shared_ptr<std::vector<double>> offsets);
  ~RecordCard() override;

  bool aktivni = false;
  double startX() const { return _x; }
  int kategorie() const { return _myCategory; }
  // Glides to sX (ease-out, 0.3 s) and takes no more presses; a drag in progress ends.
  void posunKartu(double sX);
  // Shows or hides every word of the card (its label and its tables' texts); a card that stands
  // partly beyond the screen's edge hides them rather than show them cut.
  void showWords(bool on);

  // The bottom margin of the scroll limit in the wide or (tv) the 4:3 layout.
  static int konstYEnd(bool tv) { return tv ? -120 : -30; }

  // For tests.
  const std::shared_ptr<plat::Container>& stack() const { return _container; }
  bool dragging() const { return !_dragListeners.empty(); }
  bool gliding() const { return _posun.running(); }

 private:
  int _myCategory;
  std::shared_ptr<std::vector<double>> _offsets;
  double _x = 0;
  int _konstYEnd;
  std::shared_ptr<plat::Container> _container;
  plat::DisplayObjectPtr _maska;
  plat::TextFieldPtr _katName;
  double _pressY = 0, _stackY = 0, _startX = 0;
  plat::Tween _posun;
  plat::Connections _stageListeners, _pressListener, _dragListeners;

  void inicModule();
  void nactiTabulky();
  void added();
  void uklid();
  void pressed(plat::Event& e);
  void scrollMove(plat::Event& e);
  void scrollUp();
  void pageMove(plat::Event& e);
  void pageUp();
  void send(const char* type);
};

using RecordCardPtr = std::shared_ptr<RecordCard>;
