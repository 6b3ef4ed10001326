#pragma once
#include "scenes/AvatarEdit.h"

// The avatar editor in the 4:3 layout: the same behaviour, the picture placed for the narrower stage.
class AvatarEdit_TV : public AvatarEdit {
 public:
  AvatarEdit_TV();
};
