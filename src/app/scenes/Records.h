#pragma once
#include <array>
#include <memory>
#include <vector>

#include "objects/records/RecordCard.h"
#include "platform/core/EventDispatcher.h"
#include "platform/time/Timer.h"
#include "scenes/Scene.h"

// The records screen ("Records" and "Records_TV"): a ring of five category cards
// (slot 0 centre, 1 left, 2 far left, 3 right, 4 far right), paged by dragging a side card, the
// reset of every table of the games 0..4 after a confirmation (`reset`, `resetBack`, `resetYes`,
// `resetNo`), the arrows clip `sipky` and `back`.
class Records : public Scene {
 public:
  static constexpr const char* PARENT = "Menu";
  static constexpr const char* SLIDE_SOUND = "effects/slide.mp3";
  static constexpr double KARTA_Y = 110;
  static constexpr double CHANGE_MS = 330;

  struct Values {
    std::array<double, 5> poleSour;  // card x by slot
  };
  static const Table<Values> TABLE;

  explicit Records(const Layout<Values>& layout);
  ~Records() override;

  // The category of a slot around the centre category c (categories count modulo six).
  static int slotCategory(int c, int slot);

  // For tests and the tree dump.
  int aktIndex() const { return _aktIndex; }
  const std::array<double, 5>& poleSour() const { return _poleSour; }
  const std::vector<RecordCardPtr>& karty() const { return _poleKaret; }
  bool confirmationShown() const;
  bool changePending() const { return _changeTimer && _changeTimer->running(); }
  bool inputOn() const { return !_inputListeners.empty(); }
  // The vertical scroll offset of each category's table stack, shared with the cards; six zeros on
  // each new screen.
  const std::vector<double>& polePosunuTabulek() const { return *_polePosunuTabulek; }

 protected:
  void entered() override;
  void leaving() override;
  void goBack() override;

 private:
  Values _values;
  std::shared_ptr<std::vector<double>> _polePosunuTabulek = std::make_shared<std::vector<double>>();
  int _aktIndex = 0;
  std::array<double, 5> _poleSour{};
  std::vector<RecordCardPtr> _poleKaret;
  std::unique_ptr<plat::Timer>& _changeTimer = life().slot<std::unique_ptr<plat::Timer>>();
  plat::ClipPtr _reset, _resetYes, _resetNo, _sipky;
  plat::DisplayObjectPtr _resetBack;

  plat::Connections& _inputListeners = life().slot<plat::Connections>();
  plat::Connections& _confirmListeners = life().slot<plat::Connections>();

  void inicModule();
  void stavListeneru(bool on);
  void stavPotvrzeni(bool on);
  void nastavTlacitko(const plat::ClipPtr& b, void (Records::*action)(), plat::Connections& into);
  void nactiKarty();
  void odeberKarty();
  void kartyPosun(double d);
  void kartyVrat();
  void vytvorPosunKaret(int dir);
  void zmenaDokoncena();
  void resetClick();
  void resetNoClick();
  void resetujSkore();
  void zobrazPotvrzeni(bool on);
};
