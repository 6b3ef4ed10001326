/*
 * Looks symbols up in the layouts and logs a missing one; clip and textField then still hand back
 * a usable object, while definition returns null, which its caller must check.
 */
#include "helpers/LayoutHelper.h"

#include "platform/display/Layouts.h"
#include "platform/core/Trace.h"

namespace {
std::string missing(const std::string& symbol) {
  return "Chyba: layout " + symbol + " neexistuje!";
}
}  // namespace

std::shared_ptr<const plat::SymbolDef> LayoutHelper::definition(const std::string& symbol) {
  auto def = plat::Layouts::definition(symbol);
  if (!def) plat::trace(missing(symbol));
  return def;
}

std::shared_ptr<plat::Clip> LayoutHelper::clip(const std::string& symbol) {
  if (auto c = plat::Layouts::createClip(symbol)) return c;
  plat::trace(missing(symbol));
  return std::make_shared<plat::Clip>();
}

std::shared_ptr<plat::TextField> LayoutHelper::textField(plat::Container& parent, const std::string& name) {
  if (auto t = parent.child<plat::TextField>(name)) return t;
  auto t = std::make_shared<plat::TextField>();
  // Named so that a later call with this parent and name finds this field instead of adding
  // another.
  t->setName(name);
  parent.addChild(t);
  return t;
}
