/*
 * Supplies the 4:3 numbers to the shared records code and registers the scene by name.
 */
#include "scenes/Records_TV.h"

#include "utils/SceneRegistry.h"

const Records::LayoutValues Records_TV::TV{"Records_TV", {329, -131, -581, 789, 1249}};

Records_TV::Records_TV() : Records(TV) {}

namespace {
SceneRegistry::Registrar reg("norvane.scenes.Records_TV", SceneRegistry::make<Records_TV>());
}
