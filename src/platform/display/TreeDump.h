#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace plat {

class DisplayObject;

// The display tree as JSON: for each object "class", "name", "visible", "x", "y", "bounds" (screen
// pixels: x, y, width, height), "currentFrame" and "totalFrames" of clips, "text" of text fields
// and "children".
class TreeDump {
 public:
  static nlohmann::json toJson(const DisplayObject& root);
  static bool write(const DisplayObject& root, const std::string& path);
};

}  // namespace plat
