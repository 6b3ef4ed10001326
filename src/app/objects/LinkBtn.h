#pragma once
#include <string>

#include "platform/display/Container.h"
#include "platform/core/EventDispatcher.h"

// Turns a button of a layout into an outbound-link button: a tap plays the button click and asks
// for the parental gate ("parentalStart") with the link.
class LinkBtn : public plat::Container {
 public:
  // Takes the button's place; the button moves into it at (0, 0). The caller adds it to the scene.
  LinkBtn(plat::DisplayObjectPtr btn, std::string link);

  const std::string& link() const { return _link; }

 private:
  std::string _link;
  plat::DisplayObjectPtr _btn;
  plat::Connection _tap;

  void klik(plat::Event& e);
};
