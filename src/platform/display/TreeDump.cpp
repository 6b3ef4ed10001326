/*
 * Walks a display object and its descendants depth first, building one nested JSON object for
 * each. write() serializes that tree into a file, replacing any earlier content.
 */
#include "platform/display/TreeDump.h"

#include <fstream>

#include "platform/display/Container.h"

namespace plat {

nlohmann::json TreeDump::toJson(const DisplayObject& o) {
  Rect b = o.getBounds(nullptr);
  nlohmann::json j = {{"class", o.className()},
                      {"name", o.name()},
                      {"visible", o.visible()},
                      {"x", o.x()},
                      {"y", o.y()},
                      {"bounds", {{"x", b.x}, {"y", b.y}, {"width", b.width}, {"height", b.height}}}};
  if (auto f = o.frames()) {
    j["currentFrame"] = f->first;
    j["totalFrames"] = f->second;
  }
  if (auto t = o.textContent()) j["text"] = *t;
  // Stays an empty array for an object that is not a Container, so the key is present even on
  // leaves.
  auto children = nlohmann::json::array();
  if (auto* c = dynamic_cast<const Container*>(&o))
    for (auto& ch : c->children()) children.push_back(toJson(*ch));
  j["children"] = std::move(children);
  return j;
}

bool TreeDump::write(const DisplayObject& root, const std::string& path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  // The replace handler substitutes invalid UTF-8 in names and texts, where the default one would
  // throw.
  out << toJson(root).dump(1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  // Flushed before the state is read, so a late write error still gives false.
  return static_cast<bool>(out.flush());
}

}  // namespace plat
