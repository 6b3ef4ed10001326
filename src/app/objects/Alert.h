#pragma once
#include <string>

#include "platform/display/Clip.h"
#include "platform/core/EventDispatcher.h"
#include "platform/text/TextField.h"

// The app's own message box: a title, a message and an OK button (`ok_mc`: frame 1 up, frame 2
// pressed). Releasing the pointer over OK closes it; it sends nothing when it closes.
class Alert : public plat::Clip {
 public:
  // x, y: the position when added to the view; -1 centres the box on the logical stage on that axis.
  explicit Alert(const std::string& _content, const std::string& _title = "Alert!", int _x = -1, int _y = -1);
  ~Alert() override;

  plat::TextFieldPtr contentField() const { return _content; }
  plat::TextFieldPtr titleField() const { return _title; }
  plat::ClipPtr okButton() const { return _ok; }

 private:
  int _sX, _sY;
  plat::TextFieldPtr _content, _title;
  plat::ClipPtr _ok;
  plat::Connections _stageListeners;
  plat::Connections _okListeners;

  void added();
  void uklid();
  void okDown();
  void okOut();
  void okUp();
};
