#include "scenes/Intro_iPhone.h"

#include "utils/OtherApps.h"
#include "utils/ProjectVars.h"
#include "utils/SceneRegistry.h"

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

Intro_iPhone::Intro_iPhone() : IntroPromo(PHONE) {}

namespace {
SceneRegistry::Registrar reg("norvane.scenes.Intro_iPhone", SceneRegistry::make<Intro_iPhone>());
}
