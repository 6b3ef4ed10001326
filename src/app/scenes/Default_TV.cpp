/*
 * Sets up the shared intro with its TV symbol name.
 */
#include "scenes/Default_TV.h"

#include "utils/SceneRegistry.h"

Default_TV::Default_TV() : Default("Default_TV") {}

namespace {
SceneRegistry::Registrar reg("norvane.scenes.Default_TV", SceneRegistry::make<Default_TV>());
}
