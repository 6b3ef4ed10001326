/*
 * Feeds the complete MP3 to libmpg123 in one go, collects the decoded floats block by block and
 * converts them to the requested rate if the file has another. Each call has its own decoder
 * handle, so calls share nothing but the library's one-time setup. Failures leave through the fail
 * lambda, and Handle frees the decoder on every path.
 */
#include "platform/media/Mp3Decoder.h"

#include <mpg123.h>

#include <mutex>

namespace plat {

namespace {
// A decoder handle that deletes itself.
struct Handle {
  mpg123_handle* h = nullptr;
  ~Handle() {
    if (h) {
      mpg123_close(h);
      mpg123_delete(h);
    }
  }
};
}  // namespace

std::shared_ptr<const Pcm> Mp3Decoder::decode(std::string_view bytes, int rate, std::string* error) {
  // Workers may decode at the same time; the first one in initializes the library and the others
  // wait for it.
  static std::once_flag once;
  std::call_once(once, [] { mpg123_init(); });
  auto fail = [&](std::string why) -> std::shared_ptr<const Pcm> {
    if (error) *error = std::move(why);
    return nullptr;
  };
  int rc = MPG123_OK;
  Handle d;
  d.h = mpg123_new(nullptr, &rc);
  if (!d.h) return fail(std::string("mp3: ") + mpg123_plain_strerror(rc));
  // Forcing stereo and float turns mono files into two equal channels, so the rest of the code
  // handles one layout.
  mpg123_param(d.h, MPG123_ADD_FLAGS,
               MPG123_FORCE_STEREO | MPG123_FORCE_FLOAT | MPG123_QUIET | MPG123_GAPLESS, 0);
  if (mpg123_open_feed(d.h) != MPG123_OK ||
      mpg123_feed(d.h, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) != MPG123_OK)
    return fail(std::string("mp3: ") + mpg123_strerror(d.h));
  auto pcm = std::make_shared<Pcm>();
  long srcRate = 0;
  unsigned char buf[32768];
  for (;;) {
    std::size_t got = 0;
    rc = mpg123_read(d.h, buf, sizeof buf, &got);
    // Reported before the first samples, and the only place where srcRate is set.
    if (rc == MPG123_NEW_FORMAT) {
      int channels = 0, enc = 0;
      mpg123_getformat(d.h, &srcRate, &channels, &enc);
      if (channels != 2 || enc != MPG123_ENC_FLOAT_32) return fail("mp3: unexpected output format");
    }
    const float* f = reinterpret_cast<const float*>(buf);
    pcm->samples.insert(pcm->samples.end(), f, f + got / sizeof(float));
    // Checked after each block, so an overlong file stops early instead of filling memory.
    if (pcm->frames() > kMaxFrames) return fail("mp3: longer than 20 minutes");
    // Nothing more will be fed, so a request for more data also means the end. This is tested
    // after the insert to keep the last block.
    if (rc == MPG123_NEED_MORE || rc == MPG123_DONE) break;  // all fed data decoded
    if (rc != MPG123_OK && rc != MPG123_NEW_FORMAT) return fail(std::string("mp3: ") + mpg123_strerror(d.h));
  }
  if (srcRate <= 0 || pcm->frames() == 0) return fail("mp3: no audio in the data");
  pcm->rate = static_cast<int>(srcRate);
  if (pcm->rate != rate) return std::make_shared<Pcm>(resample(*pcm, rate));
  return pcm;
}

Pcm Mp3Decoder::resample(const Pcm& in, int rate) {
  Pcm out;
  out.rate = rate;
  std::size_t n = in.frames();
  // Guards the divisions below; the result is then empty.
  if (n == 0 || in.rate <= 0 || rate <= 0) return out;
  std::size_t m = static_cast<std::size_t>(static_cast<double>(n) * rate / in.rate);
  out.samples.resize(m * 2);
  double step = static_cast<double>(in.rate) / rate;
  for (std::size_t i = 0; i < m; ++i) {
    // Going from 22050 to 44100 the step is 0.5: output frame 3 reads at 1.5, halfway between
    // input frames 1 and 2.
    double x = static_cast<double>(i) * step;
    std::size_t a = static_cast<std::size_t>(x);
    // The last input frame has no successor and is blended with itself.
    std::size_t b = a + 1 < n ? a + 1 : a;
    float t = static_cast<float>(x - static_cast<double>(a));
    for (int c = 0; c < 2; ++c)
      out.samples[i * 2 + c] = in.samples[a * 2 + c] * (1 - t) + in.samples[b * 2 + c] * t;
  }
  return out;
}

}  // namespace plat
