#pragma once
#include <optional>
#include <string>

#include "platform/display/Layouts.h"

// The layout library empty while the guard lives, for a test that loads its own layouts: it is
// cleared when the guard is made and cleared again when it ends, also when a failed assertion
// leaves the test early, so that no later test finds this one's symbols or pictures. The picture
// folder is kept, as Layouts::clear() keeps it, unless the guard is given one: then pictures are
// read from there while it lives, and the folder set before is put back when it ends.
class FreshLayouts {
 public:
  FreshLayouts() { plat::Layouts::clear(); }
  explicit FreshLayouts(const std::string& pictureFolder) : FreshLayouts() {
    folder_ = plat::Layouts::pictureFolder();
    plat::Layouts::setPictureFolder(pictureFolder);
  }
  ~FreshLayouts() {
    plat::Layouts::clear();
    if (folder_) plat::Layouts::setPictureFolder(*folder_);
  }
  FreshLayouts(const FreshLayouts&) = delete;
  FreshLayouts& operator=(const FreshLayouts&) = delete;

 private:
  std::optional<std::string> folder_;
};
