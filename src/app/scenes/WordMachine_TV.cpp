/*
 * Registers the 4:3 scene under its full name during static initialisation, before main() runs, so
 * no explicit call is needed.
 */
#include "scenes/WordMachine_TV.h"

#include "utils/SceneRegistry.h"

const WordMachine::Rozlozeni WordMachine_TV::TV = {"WordMachine_TV", {342, 259}, 9, 166, 498, 872, 84, 86,
                                                   {130, 50}};

WordMachine_TV::WordMachine_TV() : WordMachine(TV) {}

namespace {
SceneRegistry::Registrar reg("norvane.scenes.WordMachine_TV", SceneRegistry::make<WordMachine_TV>());
}
