#include "utils/SoundLoad.h"

#include "platform/time/Runtime.h"
#include "platform/media/Sound.h"
#include "platform/media/SoundChannel.h"
#include "platform/core/Trace.h"
#include "utils/SoundCache.h"

namespace {
std::function<double(const std::string&)>& extraLatency() {
  static std::function<double(const std::string&)> f;
  return f;
}
}  // namespace

void SoundLoad::setExtraLatency(std::function<double(const std::string& path)> latency) {
  extraLatency() = std::move(latency);
}

SoundLoad::~SoundLoad() = default;

void SoundLoad::cancel() {
  conns_.clear();
  pending_.reset();  // a platform load in progress never reports once its sound is gone
  if (state_ == State::Loading) state_ = State::Idle;
}

void SoundLoad::report(std::function<void()> fn) {
  double extra = extraLatency() ? extraLatency()(path_) : 0;
  conns_ += extra > 0 ? plat::rt().schedule(extra, std::move(fn)) : plat::rt().post(std::move(fn));
}

void SoundLoad::start(const std::string& path, std::function<void()> done) {
  cancel();
  sound_.reset();
  path_ = path;
  state_ = State::Loading;

  if (auto cached = SoundCache::instance().get(path)) {
    // Decoded before: no decoding again, but the report still comes on a later loop turn.
    report([this, cached, done = std::move(done)] {
      sound_ = cached;
      state_ = State::Loaded;
      done();
    });
    return;
  }

  pending_ = std::make_shared<plat::Sound>();
  auto finished = [this, done = std::move(done)](bool ok) {
    auto s = std::move(pending_);
    if (ok)
      SoundCache::instance().put(path_, s);
    else
      plat::trace("Sound load error: " + path_ + ": " + s->error());
    // The state changes when the load reports, not before.
    report([this, s = ok ? s : nullptr, done] {
      sound_ = s;
      state_ = s ? State::Loaded : State::Failed;
      done();
    });
  };
  conns_ += pending_->on(plat::events::COMPLETE, [finished](plat::Event&) { finished(true); });
  conns_ += pending_->on(plat::events::IO_ERROR, [finished](plat::Event&) { finished(false); });
  pending_->load(path);
}

std::shared_ptr<plat::SoundChannel> SoundLoad::play(double startMs, int loops, double volume,
                                                    std::function<void()> ended,
                                                    plat::Connections& endConn) const {
  std::shared_ptr<plat::SoundChannel> ch;
  if (state_ == State::Loaded && sound_) ch = sound_->play(startMs, loops, volume);
  if (!ch) {
    // A file that could not be loaded plays as a short silence.
    endConn += plat::rt().schedule(FAILED_LENGTH_MS, std::move(ended));
    return nullptr;
  }
  endConn += ch->on(plat::events::SOUND_COMPLETE, [ended = std::move(ended)](plat::Event&) { ended(); });
  return ch;
}
