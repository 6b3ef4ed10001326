#pragma once
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/display/DisplayObject.h"

namespace plat {

// The timeline of a layout symbol: which children stand on which frames, and where.

enum class Ease { None, Linear, In, Out, InOut };

// What the timeline sets on a child.
struct Placement {
  double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, alpha = 1;
  bool visible = true;
  bool operator==(const Placement&) const = default;
};

struct Keyframe {
  int frame = 1;
  Placement place;
  Ease tween = Ease::None;  // motion from this keyframe to the next one
};

// One child of the timeline: one object for all the frames from..to on which it stands.
struct TimelineChild {
  std::string name;
  int from = 1, to = 1;
  std::vector<Keyframe> keys;  // by frame; keys[0].frame == from
  std::string mask;            // instance name of a sibling that masks it, if any
  std::string symbol;          // the nested symbol of a <use> child
  int line = 0;                // where it is defined
  std::function<DisplayObjectPtr()> make;
  std::function<void(DisplayObject&)> placed;  // optional: runs once the new object is placed
  // Optional: makes ready off the main loop what make() will need, for the device transform the
  // object will stand under (a picture: its file read and rasterised at that scale).
  std::function<void(const Matrix&)> prepare;

  Placement at(int frame) const;
};

struct SymbolDef {
  std::string name;
  int totalFrames = 1;
  std::vector<TimelineChild> children;  // in drawing order, the first at the bottom
  std::set<int> stopFrames;             // playing stops on reaching these
  std::map<std::string, int> labels;
  std::string file;  // where it was defined
  int line = 0;
};

}  // namespace plat
