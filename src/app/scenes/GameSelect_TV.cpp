/*
 * Registers the 4:3 game selection, which hands its own three knob stops to GameSelect.
 */
#include "scenes/GameSelect_TV.h"

#include "utils/SceneRegistry.h"

const GameSelect::LayoutValues GameSelect_TV::TV{"GameSelect_TV", {785, 862, 932}};

GameSelect_TV::GameSelect_TV() : GameSelect(TV) {}

namespace {
SceneRegistry::Registrar reg("norvane.scenes.GameSelect_TV", SceneRegistry::make<GameSelect_TV>());
}
