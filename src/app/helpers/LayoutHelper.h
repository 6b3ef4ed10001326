#pragma once
#include <memory>
#include <string>

#include "platform/display/Clip.h"
#include "platform/display/SymbolDef.h"
#include "platform/text/TextField.h"

// The app's access to layout symbols.
class LayoutHelper {
 public:
  // The symbol's definition, or nullptr with the app's log line when the layouts lack it.
  static std::shared_ptr<const plat::SymbolDef> definition(const std::string& symbol);
  // A new clip of the symbol, or an empty clip with that log line when the layouts lack it.
  static std::shared_ptr<plat::Clip> clip(const std::string& symbol);
  // The text field `name` of the parent's layout; where the layout lacks it, an empty one added to
  // the parent under that name, so that the code can always set its text.
  static std::shared_ptr<plat::TextField> textField(plat::Container& parent, const std::string& name);
};
