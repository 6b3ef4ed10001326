/*
 * Supplies the "Info_TV" layout and its margin of 70 to Info, and registers it.
 */
#include "scenes/Info_TV.h"

#include "utils/SceneRegistry.h"

const Info::LayoutValues Info_TV::TV{"Info_TV", 70};

Info_TV::Info_TV() : Info(TV) {}

namespace {
SceneRegistry::Registrar reg("norvane.scenes.Info_TV", SceneRegistry::make<Info_TV>());
}
