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

// Told each time a backend has put a drawn frame on the screen (the window, or the headless image),
// on the main loop; for measuring what the user sees when (bench/startup.cpp). None by default.
void setPresentObserver(std::function<void()> observer);
void framePresented();  // called by the backends

}  // namespace plat
