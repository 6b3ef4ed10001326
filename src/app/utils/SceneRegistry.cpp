/*
 * Keeps one table from class name to factory, filled by registrars and read by create(). An empty
 * factory passed to add() unregisters the name, which lets Scoped restore a name that had no
 * factory before.
 */
#include "utils/SceneRegistry.h"

#include <map>

namespace {
// Function-local so registrars in other files may run first.
std::map<std::string, SceneRegistry::Factory>& table() {
  static std::map<std::string, SceneRegistry::Factory> t;
  return t;
}
}  // namespace

SceneRegistry::Factory SceneRegistry::add(const std::string& className, Factory f) {
  auto& slot = table()[className];
  Factory old = std::move(slot);
  slot = std::move(f);
  // The lookup above inserts an entry for a new name, so an empty one must be erased or has()
  // would report it. The slot reference is dead after this.
  if (!slot) table().erase(className);
  return old;
}

void SceneRegistry::remove(const std::string& className) {
  table().erase(className);
}

bool SceneRegistry::has(const std::string& className) {
  return table().count(className) > 0;
}

plat::DisplayObjectPtr SceneRegistry::create(const std::string& className, const std::any& arg) {
  auto it = table().find(className);
  if (it == table().end()) return nullptr;
  Factory f = it->second;  // the factory may register others while it runs
  return f(arg);
}

SceneRegistry::Scoped::Scoped(std::string className, Factory f)
    : name_(std::move(className)), previous_(add(name_, std::move(f))) {}

// Scoped objects for the same name must end in reverse order of creation, or a replaced factory
// comes back.
SceneRegistry::Scoped::~Scoped() {
  add(name_, std::move(previous_));
}
