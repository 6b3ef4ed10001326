#pragma once
#include <string>

#include "platform/media/Mixer.h"

namespace plat {

// Where the mix goes. Sound positions and ends always follow the runtime's clock; the output only
// carries what is heard. Without a start call nothing is heard and sounds still run their lengths.
class Audio {
 public:
  // Headless: no audio device. With a path, what was mixed is written there as a WAV file (16-bit
  // stereo at Mixer::kRate), rendered as the clock advances. False (logged) when the file cannot be made.
  static bool startHeadless(const std::string& wavPath = "");
  // Window mode: opens the SDL audio device, whose thread pulls from the mixer. False (logged) when
  // there is no device; sounds then run silent.
  static bool startDevice();
  // Closes the device, or renders up to now and completes the WAV file.
  static void stop();

  static Mixer& mixer();
  // One volume over every sound, 0..1; 0 silences without stopping anything.
  static void setMasterVolume(double volume);
  static double masterVolume();
  // Headless with a WAV file: mixes up to the clock's now (before channels change, and every frame).
  static void renderToNow();
};

}  // namespace plat
