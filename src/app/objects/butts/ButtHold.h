#pragma once
#include <string>

#include "platform/display/Clip.h"
#include "platform/core/EventDispatcher.h"

// A button that reacts only to a press held for `_delay` seconds while its `progress` clip fills; a
// completed hold sends GameEvent "sectorSelected" with TYPE. Built on its layout symbol: frame 1 at
// rest, frame 2 pressed, a child clip `progress` whose frames show the hold from empty to full.
// The hold is counted in frames at the frame rate in force when the button was added to the view.
// It fires only while a press on it lasts: a leave or release without a press, a press that ends
// with the window (pointer cancelled), and a button taken out of the view in mid-hold send nothing.
class ButtHold : public plat::Clip {
 public:
  ButtHold(std::string type, const std::string& symbol, int delay = 3);
  ~ButtHold() override;

  const std::string TYPE;

  // The rest state: frame 1, progress on frame 1 and hidden.
  void inicModule();
  // Press, release and leave listeners on or off.
  void stavListeneru(bool on);

  // For tests and the tree dump.
  int maxEnter() const { return _maxEnter; }
  int deltaFrames() const { return _deltaFrames; }
  int progressFrames() const { return _progressFrames; }
  bool holding() const { return _pressed; }
  const plat::ClipPtr& progress() const { return _progress; }

 private:
  int _delay;
  plat::ClipPtr _progress;
  int _progressFrames = 1;
  int _maxEnter = 1;
  int _deltaFrames = 1;
  int _poc = 0;
  bool _pressed = false;  // a press on the button is in progress

  plat::Connection _addedListener, _removedListener, _frameListener;
  plat::Connections _pointerListeners;

  void added();
  void uklid();
  void buttDown(plat::Event& e);
  void buttUp(plat::Event& e);      // release on the button, or the pointer leaving it
  void buttCancel(plat::Event& e);  // the press ended without a release on the button
  void enterFrame();
  void endHold();
  void fire();
};
