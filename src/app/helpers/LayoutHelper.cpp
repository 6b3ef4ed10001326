/*
 * Looks up a layout symbol and traces a miss, leaving the caller to handle the null result.
 */
#include "helpers/LayoutHelper.h"

#include "platform/display/Layouts.h"
#include "platform/core/Trace.h"

std::shared_ptr<const plat::SymbolDef> LayoutHelper::definition(const std::string& symbol) {
  auto def = plat::Layouts::definition(symbol);
  if (!def) plat::trace("Chyba: layout " + symbol + " neexistuje!");
  return def;
}
