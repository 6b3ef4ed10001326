/*
 * Shows one avatar picture at a time, from catalogue index to bitmap. Construction and
 * changeAvatar both go through nactiAvatar, which first frees what is there, looks the index up
 * and starts reading the SVG text. When the text arrives, nacteno parses it, draws it with a
 * shadow and adds the resulting bitmap as a child. Leaving the stage drops the load and the
 * bitmap, so a box put back stays empty until changeAvatar is called.
 */
#include "objects/avatar/AvatarLoader.h"

#include "helpers/DisplayHelper.h"
#include "platform/display/Picture.h"
#include "platform/display/SvgDocument.h"
#include "platform/core/Trace.h"
#include "utils/AvatarManager.h"
#include "utils/ProjectVars.h"

AvatarLoader::AvatarLoader(std::vector<int> avatarParts, plat::Rect dispozice) : _dispozice(dispozice) {
  setClassName("AvatarLoader");
  _removed = onStageExit([this] { uvolni(); });
  nactiAvatar(avatarParts);
}

AvatarLoader::~AvatarLoader() = default;

void AvatarLoader::changeAvatar(std::vector<int> avatarParts) {
  nactiAvatar(avatarParts);
}

// Drops a picture still loading and frees the bitmap shown.
void AvatarLoader::uvolni() {
  _loaderConns.clear();
  _loader.reset();
  if (_bitmap) {
    // The bitmap may already have been taken out or moved to another parent, so it is removed only
    // from this box.
    if (_bitmap->parent() == this) removeChild(_bitmap);
    DisplayHelper::destroyBitmap(_bitmap);
    _bitmap.reset();
  }
}

void AvatarLoader::nactiAvatar(const std::vector<int>& avatarParts) {
  uvolni();
  // An empty list becomes index -1; a catalogue entry without a file name ends the call with the
  // box left empty.
  int index = avatarParts.empty() ? -1 : avatarParts.front();
  AvatarManager::Avatar entry = AvatarManager::getInstance().getAvatarByIndex(index);
  if (entry.soubor.empty()) {
    plat::trace("Avatar " + std::to_string(index) + " neexistuje");
    return;  // an empty box
  }
  std::string path = ProjectVars::PIC_DIR + "avatar/" + entry.soubor + ".svg";
  _loader = std::make_unique<plat::URLLoader>();
  _loaderConns += _loader->on(plat::events::COMPLETE, [this, path](plat::Event&) {
    // Copied out before the loader that holds the text is destroyed.
    std::string data = _loader->data();
    _loaderConns.clear();
    _loader.reset();
    nacteno(data, path);
  });
  _loaderConns += _loader->on(plat::events::IO_ERROR, [this](plat::Event&) {
    plat::trace(_loader->error());
    _loaderConns.clear();
    _loader.reset();
  });
  _loader->load(path);
}

void AvatarLoader::nacteno(const std::string& svg, const std::string& path) {
  std::string error;
  auto doc = plat::SvgDocument::fromData(svg, error);
  if (!doc) {
    plat::trace(path + ": " + error);
    return;
  }
  // Stretched to the box, whatever the picture's own proportions.
  auto picture = std::make_shared<plat::Picture>(doc, plat::Rect{0, 0, _dispozice.width, _dispozice.height});
  plat::DropShadow shadow;
  shadow.distance = 5;
  shadow.angleDeg = 45;
  shadow.color = 0x000000;
  shadow.alpha = 0.4;
  shadow.blur = 5;
  picture->setDropShadow(shadow);
  // The bitmap covers the picture's own bounds: shadow beyond them is cut off.
  _bitmap = DisplayHelper::addBitmap(*picture, 1);
  addChild(_bitmap);
}
