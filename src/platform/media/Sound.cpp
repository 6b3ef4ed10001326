/*
 * load() hands reading and decoding to a background worker, which returns a closure that stores
 * the result and dispatches the event. The two sides share a Job instead of the Sound itself, so a
 * Sound can go away or start over while its worker runs. play() gives the decoded data to a new
 * channel, which shares it.
 */
#include "platform/media/Sound.h"

#include <atomic>

#include "platform/core/Background.h"
#include "platform/store/Files.h"
#include "platform/media/Mixer.h"
#include "platform/media/Mp3Decoder.h"
#include "platform/core/Trace.h"

namespace plat {

// One load, shared with its worker; `owner` is touched on the main thread only.
struct Sound::Job {
  Sound* owner = nullptr;
};

Sound::Sound() = default;

Sound::~Sound() {
  if (job_) job_->owner = nullptr;
}

namespace {
std::function<void(const std::string&)>& playObserver() {
  static std::function<void(const std::string&)> observer;
  return observer;
}
}  // namespace

bool Sound::loading() const {
  return job_ != nullptr;
}

void Sound::load(const std::string& path) {
  // Disowns the earlier load: its worker still finishes, but its result is dropped.
  if (job_) job_->owner = nullptr;
  pcm_.reset();
  error_.clear();
  path_ = path;
  auto job = std::make_shared<Job>();
  job->owner = this;
  job_ = job;
  // A leading slash marks an absolute path. Otherwise the two strings are joined with no separator
  // added.
  std::string full = path.rfind('/', 0) == 0 ? path : Files::installDir() + path;
  // Captures the job and path by value and never this, which may be gone by then.
  Background::run([job, full]() -> Background::Result {
    auto err = std::make_shared<std::string>();
    std::shared_ptr<const Pcm> pcm;
    if (auto bytes = Files::read(full))
      pcm = Mp3Decoder::decode(*bytes, Mixer::kRate, err.get());
    else
      *err = "cannot read " + full;
    return [job, pcm, err] {
      Sound* s = job->owner;
      if (!s) return;
      // Cleared before the dispatch, so a handler sees loading() as false and can call load()
      // again.
      s->job_.reset();
      s->pcm_ = pcm;
      s->error_ = pcm ? std::string() : *err;
      s->dispatch(pcm ? events::COMPLETE : events::IO_ERROR);
    };
  });
}

std::shared_ptr<SoundChannel> Sound::play(double startMs, long long loops, double volume) {
  if (!pcm_) {
    trace("sound: play before the sound has loaded");
    return nullptr;
  }
  auto ch = std::make_shared<SoundChannel>();
  ch->start(pcm_, startMs, loops, volume);
  if (auto& obs = playObserver()) obs(path_);
  return ch;
}

void Sound::setPlayObserver(std::function<void(const std::string& path)> observer) {
  playObserver() = std::move(observer);
}

}  // namespace plat
