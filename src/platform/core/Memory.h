#pragma once

namespace plat {

// How the process's heap gives memory back to the system.
class Memory {
 public:
  // Large blocks (decoded sounds, picture rasters, surfaces) each get a mapping of their own, which
  // goes back to the system when the block is freed. Called once at start-up, before the app runs.
  static void keepLargeBlocksMapped();
  static constexpr unsigned long kMappedFrom = 128u << 10;  // bytes
};

}  // namespace plat
