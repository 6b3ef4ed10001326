#pragma once
#include <functional>
#include <memory>

#include "platform/display/DisplayObject.h"

namespace plat {

// The app registers the factory of its root object once, from a static initialiser in src/app:
//   static const bool registered = (plat::registerApp([] { return std::make_shared<Lumeko>(); }), true);
// The runner creates the root after the runtime exists and adds it to the stage.
using AppFactory = std::function<std::shared_ptr<DisplayObject>()>;
void registerApp(AppFactory factory);
const AppFactory& registeredApp();  // empty when no app is linked in

}  // namespace plat
