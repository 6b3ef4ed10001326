/*
 * Registers a players carousel built with its own symbol and row height.
 */
#include "scenes/Players_TV.h"

#include "utils/SceneRegistry.h"

Players_TV::Players_TV() : Players("Players_TV", ROW_Y_TV) {}

namespace {
SceneRegistry::Registrar reg("norvane.scenes.Players_TV", SceneRegistry::make<Players_TV>());
}
