/*
 * Hands the 4:3 slider stops and word grids to the shared settings code and registers the scene.
 */
#include "scenes/Sett_TV.h"

#include "utils/SceneRegistry.h"

const Sett::LayoutValues Sett_TV::TV{
    "Sett_TV",
    {60, 150, 240},
    {702, 782, 862},
    {{{30, 175, 195, 52, 9, 1}, {30, 175, 195, 43, 11, 1}, {31, 172, 138, 34, 14, 0.7}}}};

Sett_TV::Sett_TV() : Sett(TV) {}

namespace {
SceneRegistry::Registrar reg("norvane.scenes.Sett_TV", SceneRegistry::make<Sett_TV>());
}
