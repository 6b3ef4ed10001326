/*
 * Supplies data only: one promotion variant, the scene table that points at it, and the registrar
 * for the class.
 */
#include "scenes/Intro_iPhone.h"

#include "utils/OtherApps.h"
#include "utils/ProjectVars.h"

const IntroPromo::Variant Intro_iPhone::PHONE{
    "Intro_iPhone",
    7,
    &OtherApps::INTRO_IPHONE,
    true,
    {{"bannner4", 480, {}},
     {"bannner5", 933, {}},
     {"bannner6", 928, {}},
     {"bannner7", 927, {}},
     {"btn_SkipAndBack", 462, {}},
     {"btn_SkipAndPlay", 460, {}},
     {"btn_More", 458, {}}},
    {{"btn_More", &ProjectVars::MORE_LINK}},
};

// The wide and TV layouts share one symbol and one variant record, so an edit to PHONE changes
// both.
const Scene::Table<IntroPromo::Values> Intro_iPhone::TABLE{
    .name = "Intro_iPhone",
    .needs = {"btn_SkipAndPlay", "btn_SkipAndBack", "btn_More", "bannner1", "bannner2", "bannner3", "bannner4",
              "bannner5", "bannner6", "bannner7"},
    .wide = {.scene = {.symbol = "Intro_iPhone"}, .values = {&PHONE}},
    .tv = {.scene = {.symbol = "Intro_iPhone"}, .values = {&PHONE}},
};

namespace {
Scene::Registrar<Intro_iPhone> reg;
}
