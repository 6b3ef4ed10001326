#pragma once
#include <memory>
#include <vector>

#include "platform/display/Bitmap.h"
#include "platform/display/Container.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/Geometry.h"
#include "platform/net/URLLoader.h"

// The picture of one avatar of the catalogue, stretched to a box, with a drop shadow, shown as a
// bitmap at screen resolution. An index outside the catalogue shows an empty box.
class AvatarLoader : public plat::Container {
 public:
  // avatarParts: the avatar's indexes (the first counts); dispozice: the box (its size counts).
  AvatarLoader(std::vector<int> avatarParts, plat::Rect dispozice);
  ~AvatarLoader() override;

  // Frees the current picture and shows the new avatar in the same box; a picture of an earlier
  // avatar that is still loading is dropped.
  void changeAvatar(std::vector<int> avatarParts);

  const plat::BitmapPtr& bitmap() const { return _bitmap; }
  bool loading() const { return _loader != nullptr; }

 private:
  plat::Rect _dispozice;
  std::unique_ptr<plat::URLLoader> _loader;
  plat::Connections _loaderConns;
  plat::BitmapPtr _bitmap;
  plat::Connection _removed;

  void nactiAvatar(const std::vector<int>& avatarParts);
  void nacteno(const std::string& svg, const std::string& path);
  void uvolni();
};
