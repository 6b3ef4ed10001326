/*
 * Sends the mixer's output either to an SDL device, whose callback pulls frames, or to a WAV file,
 * which is pushed forward as the runtime's clock moves. Both outputs share one State, and each
 * start function calls stop() first, so at most one is open. Samples reach the file only through
 * renderToNow(), which runs on runtime frames and before the master volume changes, so frames
 * already due keep the old volume.
 */
#include "platform/media/Audio.h"

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/time/Runtime.h"
#include "platform/core/Trace.h"

namespace plat {

namespace {

struct State {
  Mixer mixer;
  SDL_AudioDeviceID device = 0;
  std::FILE* wav = nullptr;
  std::uint32_t wavFrames = 0;
  double wavStartMs = 0;  // clock time of the WAV's first frame
  Connection frameTask;
};

// Never destroyed: channels held by objects of static lifetime (the app's sound service) still
// leave the mixer while the process exits, in whatever order those objects go.
State& st() {
  static State* s = new State;
  return *s;
}

void put32(unsigned char* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

// The RIFF header for the frames written so far (rewritten after every chunk, so the file is always valid).
void writeHeader(std::FILE* f, std::uint32_t frames) {
  unsigned char h[44] = {'R', 'I', 'F', 'F', 0, 0, 0,  0, 'W', 'A', 'V', 'E', 'f', 'm',
                         't', ' ', 16,  0,   0, 0, 1,  0, 2,   0,   0,   0,   0,   0,
                         0,   0,   0,   0,   4, 0, 16, 0, 'd', 'a', 't', 'a'};
  // A frame is two 16-bit samples, 4 bytes. One second is 44100 frames, so bytes is 176400 and the
  // RIFF size is 176436: the data plus the header without its first 8 bytes.
  std::uint32_t bytes = frames * 4;
  put32(h + 4, 36 + bytes);
  put32(h + 24, Mixer::kRate);
  put32(h + 28, Mixer::kRate * 4);
  put32(h + 40, bytes);
  std::fseek(f, 0, SEEK_SET);
  std::fwrite(h, 1, sizeof h, f);
  std::fseek(f, 0, SEEK_END);
}

void onDevice(void*, Uint8* stream, int len) {
  // Here len counts bytes and a stereo float frame takes 8, so a buffer of 8192 bytes asks for
  // 1024 frames.
  st().mixer.mix(reinterpret_cast<float*>(stream), static_cast<std::size_t>(len) / (2 * sizeof(float)));
}

}  // namespace

bool Audio::startHeadless(const std::string& wavPath) {
  stop();
  if (wavPath.empty()) return true;
  State& s = st();
  s.wav = std::fopen(wavPath.c_str(), "wb");
  if (!s.wav) {
    trace("audio: cannot write " + wavPath);
    return false;
  }
  s.wavFrames = 0;
  writeHeader(s.wav, 0);
  s.wavStartMs = Runtime::exists() ? rt().now() : 0;
  if (Runtime::exists()) s.frameTask = rt().onFrame([] { renderToNow(); });
  return true;
}

bool Audio::startDevice() {
  stop();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    trace(std::string("audio: no audio: ") + SDL_GetError());
    return false;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = Mixer::kRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = onDevice;
  // The last 0 allows no format changes: SDL converts for the hardware itself, so onDevice() can
  // rely on stereo float at kRate.
  st().device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!st().device) {
    trace(std::string("audio: cannot open the audio device: ") + SDL_GetError());
    return false;
  }
  SDL_PauseAudioDevice(st().device, 0);
  return true;
}

void Audio::stop() {
  State& s = st();
  if (s.device) {
    SDL_CloseAudioDevice(s.device);
    s.device = 0;
  }
  if (s.wav) {
    // Must run while s.wav is still set: it writes the frames due since the last call.
    renderToNow();
    std::fclose(s.wav);
    s.wav = nullptr;
  }
  s.frameTask.disconnect();
}

Mixer& Audio::mixer() {
  return st().mixer;
}

void Audio::setMasterVolume(double volume) {
  renderToNow();
  st().mixer.setMaster(static_cast<float>(std::clamp(volume, 0.0, 1.0)));
}

double Audio::masterVolume() {
  return st().mixer.master();
}

void Audio::renderToNow() {
  State& s = st();
  if (!s.wav || !Runtime::exists()) return;
  // Counted from the WAV's start, so rounding does not add up over calls: at 10 ms the target is
  // 441 frames and at 15 ms 661 (661.5 floored), so the second call writes 220.
  double target = std::floor((rt().now() - s.wavStartMs) * Mixer::kRate / 1000.0);
  if (target <= s.wavFrames) return;
  std::size_t frames = static_cast<std::size_t>(target - s.wavFrames);
  std::vector<float> mix(2048 * 2);
  std::vector<std::int16_t> pcm(2048 * 2);
  while (frames > 0) {
    std::size_t n = std::min<std::size_t>(frames, 2048);
    s.mixer.mix(mix.data(), n);
    for (std::size_t i = 0; i < n * 2; ++i)
      pcm[i] = static_cast<std::int16_t>(std::lround(mix[i] * 32767.0f));
    std::fwrite(pcm.data(), sizeof(std::int16_t), n * 2, s.wav);  // little-endian hosts
    s.wavFrames += static_cast<std::uint32_t>(n);
    frames -= n;
  }
  writeHeader(s.wav, s.wavFrames);
  std::fflush(s.wav);
}

}  // namespace plat
