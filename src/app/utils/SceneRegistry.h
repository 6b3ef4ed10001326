#pragma once
#include <any>
#include <functional>
#include <memory>
#include <string>

#include "platform/display/DisplayObject.h"

// Factories of the classes that the scene container creates by name: the scenes under their full
// name ("norvane.scenes.Menu_TV") and the overlays under their class name ("Alert", "ParentalGate",
// "RateBanner", "Promo"). Each class registers itself from its own .cpp with a static Registrar:
//
//   static SceneRegistry::Registrar reg("norvane.scenes.Menu", SceneRegistry::make<Menu>());
class SceneRegistry {
 public:
  // The argument is the creator's payload (for example the link of a parental gate); scenes get none.
  using Factory = std::function<plat::DisplayObjectPtr(const std::any& arg)>;

  // Registers (or replaces) the factory of a class; returns the one it replaced, if any.
  static Factory add(const std::string& className, Factory f);
  static void remove(const std::string& className);
  static bool has(const std::string& className);
  // A new instance, or nullptr when no class of that name is registered.
  static plat::DisplayObjectPtr create(const std::string& className, const std::any& arg = {});

  // A factory for a class constructed without arguments.
  template <class T>
  static Factory make() {
    return [](const std::any&) -> plat::DisplayObjectPtr { return std::make_shared<T>(); };
  }

  // Registers at static initialisation.
  struct Registrar {
    Registrar(const std::string& className, Factory f) { add(className, std::move(f)); }
  };

  // Registers for its own lifetime and puts back what was there before (tests, stand-ins).
  class Scoped {
   public:
    Scoped(std::string className, Factory f);
    ~Scoped();
    Scoped(const Scoped&) = delete;
    Scoped& operator=(const Scoped&) = delete;

   private:
    std::string name_;
    Factory previous_;
  };
};
