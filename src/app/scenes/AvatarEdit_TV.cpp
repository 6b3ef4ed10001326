/*
 * Sets up the shared editor with its TV symbol and picture position.
 */
#include "scenes/AvatarEdit_TV.h"

#include "utils/SceneRegistry.h"

AvatarEdit_TV::AvatarEdit_TV() : AvatarEdit("AvatarEdit_TV", {357, 295}) {}

namespace {
SceneRegistry::Registrar reg("norvane.scenes.AvatarEdit_TV", SceneRegistry::make<AvatarEdit_TV>());
}
