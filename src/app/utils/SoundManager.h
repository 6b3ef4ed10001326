#pragma once
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/EventDispatcher.h"
#include "utils/NVSound.h"
#include "utils/Singleton.h"
#include "utils/SoundLoad.h"

namespace plat {
class SoundChannel;
}

// The app's sound service: effect sounds one after another through a queue or at once in
// parallel, one looping music channel, pause and resume, and "SoundsComplete" when no effect
// sound is left. Sounds live under ProjectVars::SND_DIR as ".mp3" files.
class SoundManager : public plat::EventDispatcher, public Singleton<SoundManager> {
 public:
  static constexpr double default_music_volume = 0.7;
  static constexpr double default_sounds_volume = 1;

  // One instance, behind getInstance(); a second construction throws.
  SoundManager();
  ~SoundManager() override;

  // Requests one effect sound. volume -1: the default; 0: silent (it still runs its length).
  void playSound(std::string fileName, bool stopOtherSounds = false, bool queque = true, double volume = -1);
  // Stops every effect sound and forgets the queue; sends "SoundsComplete" when asked. Parallel
  // sounds still loading are not stopped: they play when loaded. Music goes on.
  void stopAll(bool dispatchSoundComplete = true);
  // Stops the effect sounds where they stand and holds every start until resume().
  void pause();
  void resume();

  // Starts looping music (an empty name: the last one). The latest request wins.
  void playMusic(const std::string& fileName = "", double volume = -1, bool ignoreGlobalSettings = false);
  void stopMusic();
  bool musicPlaying() const { return musicPlaying_; }

  // Diagnostics (tests): the effect sounds that play or are paused, the current queued one first.
  struct PlayingSound {
    std::string path;
    double volume;
    bool queued;
  };
  std::vector<PlayingSound> playingSounds() const;
  std::size_t queueLength() const { return queue_.size(); }
  bool paused() const { return paused_; }
  double musicVolume() const { return musicVolume_; }
  const std::string& lastMusicName() const { return lastMusicName_; }
  // The channel of the music that plays and its file, or null and "".
  const std::shared_ptr<plat::SoundChannel>& musicChannel() const { return musicChannel_; }
  const std::string& musicPath() const { return musicPath_; }

  // Volume rules shared with NVSoundID: the "sounds" setting, -1 as the default, clamped to 0..1.
  static double effectVolume(double volume);

 private:
  using NVSoundPtr = std::shared_ptr<NVSound>;

  std::deque<NVSoundPtr> queue_;      // queued sounds not yet started, in request order
  NVSoundPtr current_;                // the queued sound that plays (or is paused)
  std::vector<NVSoundPtr> parallel_;  // parallel sounds that play (or are paused)
  std::vector<NVSoundPtr> loading_;   // parallel sounds whose file is still loading
  std::vector<NVSoundPtr> held_;      // parallel sounds that loaded while paused
  bool paused_ = false;

  SoundLoad musicLoad_;
  std::shared_ptr<plat::SoundChannel> musicChannel_;
  plat::Connections musicEnd_;
  std::string lastMusicName_;
  std::string musicPath_;  // the file the music channel plays
  double musicVolume_ = default_music_volume;
  bool musicPlaying_ = false;

  void startQueue();
  void startSound(const NVSoundPtr& s, double fromMs);
  void stopSound(NVSound& s);
  void queuedLoaded();
  void parallelLoaded(const NVSoundPtr& s);
  void queuedEnded(const NVSoundPtr& s);
  void parallelEnded(const NVSoundPtr& s);
  void musicLoaded();
};
