#pragma once
#include <string>

#include "platform/runner/RunOptions.h"

namespace plat {

// Sets up the platform services for a run, after the runtime exists: the install and private
// folders, the store database, HTTPS trust, and the audio output.
class Services {
 public:
  // sourceAssets: the install folder to fall back on when neither --assets nor an "assets" folder
  // beside the binary is there (a build tree).
  static void start(const RunOptions& options, const std::string& sourceAssets);
  // Stops every sound, completes the audio output and closes the store database (before the
  // runtime goes).
  static void stop();
};

}  // namespace plat
