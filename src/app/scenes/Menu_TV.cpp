/*
 * Gives Menu the "Menu_TV" layout with its own button places, and registers it.
 */
#include "scenes/Menu_TV.h"

#include "utils/SceneRegistry.h"

const Menu::LayoutValues Menu_TV::TV{"Menu_TV", 890, 640, 27, 640, false};

Menu_TV::Menu_TV() : Menu(TV) {}

namespace {
SceneRegistry::Registrar reg("norvane.scenes.Menu_TV", SceneRegistry::make<Menu_TV>());
}
