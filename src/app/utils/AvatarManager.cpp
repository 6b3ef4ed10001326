/*
 * Turns the avatar list's XML into a catalogue searched by position or by group. init() starts the
 * read and its callback passes the text to nactiXML(), so lookups find nothing until that has
 * succeeded.
 */
#include "utils/AvatarManager.h"

#include "helpers/ArrayHelper.h"
#include "helpers/TextValue.h"
#include "platform/core/Trace.h"
#include "utils/ProjectVars.h"

AvatarManager::AvatarManager() = default;

void AvatarManager::init() {
  _avatary.clear();
  _pocetTypu = 0;
  _nacteno = false;
  _file.start([this](const std::string& text) { nactiXML(text); });
}

bool AvatarManager::nactiXML(const std::string& text) {
  _avatary.clear();
  _pocetTypu = 0;
  _nacteno = false;
  pugi::xml_document doc;
  if (!_file.parse(text, doc)) return false;
  // Built in locals and moved into the members only at the end, so a failed load leaves the
  // catalogue empty, never half filled.
  std::vector<Avatar> avatary;
  std::vector<int> typy;
  for (pugi::xml_node p : doc.child("databaze").children("polozka")) {
    Avatar a;
    a.soubor = TextValue::trim(p.attribute("soubor").value());
    std::string t = p.attribute("typ").value();
    if (std::optional<int> n = TextValue::toIndex(t)) {
      a.typ = *n;
      // Keeps each group number once: types 2, 2 and 5 give a group count of 2.
      if (!ArrayHelper::obsahujePrvek(typy, *n)) typy.push_back(*n);
    } else {
      // The entry keeps its index (profiles store avatars by index) but belongs to no group.
      plat::trace(AVATARS_FILE + ": polozka " + std::to_string(avatary.size()) + " (" + a.soubor +
                  ") has no valid typ \"" + t + "\"; skipped");
    }
    avatary.push_back(std::move(a));
  }
  if (avatary.empty()) {
    _file.fail(AVATARS_FILE + ": no polozka in databaze");
    return false;
  }
  _avatary = std::move(avatary);
  _pocetTypu = static_cast<int>(typy.size());
  _nacteno = true;
  return true;
}

AvatarManager::Avatar AvatarManager::getAvatarByIndex(int index) const {
  if (index < 0 || index >= pocetAvataru()) return {};
  return _avatary[static_cast<std::size_t>(index)];
}

std::vector<int> AvatarManager::getAvatarsIndexesByType(int typ) const {
  std::vector<int> out;
  // Entries without a valid type carry -1, so without this check asking for -1 would return them
  // as a group.
  if (typ < 0) return out;
  for (std::size_t i = 0; i < _avatary.size(); ++i)
    if (_avatary[i].typ == typ) out.push_back(static_cast<int>(i));
  return out;
}
