// The packaged content: every sound of the manifest decodes with a sane length, the word and
// avatar lists have their shipped shape, every avatar picture renders, the font table and the
// fixed pictures are complete.
#include <cairo.h>
#include <gtest/gtest.h>
#include <librsvg/rsvg.h>
#include <mpg123.h>

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../platform/FreshLayouts.h"
#include "../platform/TraceCapture.h"
#include "platform/display/Layouts.h"
#include "platform/text/TextField.h"
#include "scenes/Default.h"
#include "scenes/GameSelect.h"
#include "utils/ProjectVars.h"

namespace fs = std::filesystem;

namespace {

const std::string kAssets = LUMEKO_ASSETS_DIR;
const std::string kManifest = std::string(LUMEKO_SOURCE_DIR) + "/tools/sounds/manifest.tsv";

// One line of the manifest, split at its tabs. The file is relative to the snd folder of the
// assets, and the kind selects the length limits in the decoding test.
struct ManifestRow {
  std::string file, kind, text;
};

// Returns an empty list when the manifest cannot be opened, so a caller has to check the size
// before it trusts a loop over the rows.
std::vector<ManifestRow> readManifest() {
  std::vector<ManifestRow> rows;
  std::ifstream in(kManifest);
  std::string line;
  bool header = true;
  while (std::getline(in, line)) {
    // The first line holds the column names. It is dropped by position, whatever it contains, so a
    // manifest without a header would lose its first sound.
    if (header) {
      header = false;
      continue;
    }
    if (line.empty() || line[0] == '#') continue;
    std::istringstream cols(line);
    ManifestRow r;
    std::getline(cols, r.file, '\t');
    std::getline(cols, r.kind, '\t');
    // The last column is read to the end of the line, not to a tab, so a text that contains tabs
    // stays whole.
    std::getline(cols, r.text);
    rows.push_back(r);
  }
  return rows;
}

// The result of one decoding. The flag turns true only at the very end of decodeMp3; until then a
// failure is described in the error text, and the seconds mean nothing.
struct Decoded {
  bool ok = false;
  std::string error;
  long rate = 0;
  int channels = 0;
  double seconds = 0;
};

// Decodes a whole MP3 file with libmpg123 and counts its samples.
Decoded decodeMp3(const std::string& path) {
  Decoded d;
  int rc = MPG123_OK;
  // The deleter closes and frees the handle on every return path. When mpg123_new gives null, the
  // deleter does not run, and the reason is in rc, because there is no handle to ask for an error
  // text.
  std::unique_ptr<mpg123_handle, void (*)(mpg123_handle*)> h(mpg123_new(nullptr, &rc), [](mpg123_handle* p) {
    mpg123_close(p);
    mpg123_delete(p);
  });
  if (!h) {
    d.error = mpg123_plain_strerror(rc);
    return d;
  }
  // Gapless decoding trims the silence that an MP3 encoder adds at both ends. Without it the
  // shortest sounds would measure longer than they are, which matters against limits as low as
  // 0.05 seconds.
  mpg123_param(h.get(), MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0);
  if (mpg123_open(h.get(), path.c_str()) != MPG123_OK) {
    d.error = mpg123_strerror(h.get());
    return d;
  }
  int enc = 0;
  // Reads as far as the first frame to learn the rate, the channels and the sample encoding. All
  // three are needed below to turn a count of bytes into seconds.
  if (mpg123_getformat(h.get(), &d.rate, &d.channels, &enc) != MPG123_OK) {
    d.error = mpg123_strerror(h.get());
    return d;
  }
  std::vector<unsigned char> buf(1 << 16);
  std::size_t bytes = 0;
  for (;;) {
    std::size_t got = 0;
    rc = mpg123_read(h.get(), buf.data(), buf.size(), &got);
    // The bytes are added before the return code is looked at, since the read that reports the end
    // can still deliver the last piece of audio.
    bytes += got;
    if (rc == MPG123_DONE) break;
    // A new-format code is a notice and not a failure, so reading goes on. Any other code ends the
    // decoding with the library's message.
    if (rc != MPG123_OK && rc != MPG123_NEW_FORMAT) {
      d.error = mpg123_strerror(h.get());
      return d;
    }
  }
  // The bytes of one sample across all channels. Mono with 16-bit samples gives 1 * 2 = 2.
  const int frameBytes = d.channels * mpg123_encsize(enc);
  // This has to come before the division below, which would otherwise divide by zero for an
  // unknown encoding or rate. It also turns a file that opens but holds no samples into an error.
  if (d.rate <= 0 || frameBytes <= 0 || bytes == 0) {
    d.error = "no audio";
    return d;
  }
  // For example, 44100 bytes at 2 bytes per frame are 22050 frames, and at 22050 Hz that is 1.0
  // second. The first division is in whole numbers and drops an incomplete last frame.
  d.seconds = static_cast<double>(bytes / frameBytes) / static_cast<double>(d.rate);
  d.ok = true;
  return d;
}

// Works on its own copy, byte by byte. The cast to unsigned char is needed because tolower is
// undefined for negative values, which a plain char can hold.
std::string lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

struct Word {
  std::string text;
  int category;
};

// Reads the entries in file order, which the word list test relies on. A file that cannot be
// loaded gives an empty list, and an entry without a category gets -1, so that it cannot pass for
// category 0.
std::vector<Word> readWords() {
  pugi::xml_document doc;
  std::vector<Word> out;
  if (!doc.load_file((kAssets + "/xml/words.xml").c_str())) return out;
  for (auto p : doc.child("databaze").children("polozka"))
    out.push_back({p.child("slovo").text().as_string(), p.child("kategorie").text().as_int(-1)});
  return out;
}

// Renders an SVG file into a w x h surface (0 x 0: its own size); null with the error set when it
// cannot be read or drawn.
cairo_surface_t* renderSvg(const std::string& path, int w, int h, std::string* error) {
  GError* err = nullptr;
  // On success the caller owns the returned surface and must destroy it. The handle, the drawing
  // context and any GError are released in here on both the good and the failing path.
  RsvgHandle* handle = rsvg_handle_new_from_file(path.c_str(), &err);
  if (!handle) {
    *error = err ? err->message : "cannot load";
    if (err) g_error_free(err);
    return nullptr;
  }
  // Either side being zero or less switches both to the picture's own size. Rounding up keeps a
  // fractional last row or column: 99.5 becomes 100.
  if (w <= 0 || h <= 0) {
    double iw = 0, ih = 0;
    rsvg_handle_get_intrinsic_size_in_pixels(handle, &iw, &ih);
    w = static_cast<int>(std::ceil(iw));
    h = static_cast<int>(std::ceil(ih));
  }
  // A new ARGB32 surface starts fully transparent, so any alpha found later was put there by the
  // picture. The lower bound of 1 keeps the surface from being empty.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(w, 1), std::max(h, 1));
  cairo_t* cr = cairo_create(surface);
  RsvgRectangle viewport{0, 0, static_cast<double>(w), static_cast<double>(h)};
  const bool ok = rsvg_handle_render_document(handle, cr, &viewport, &err);
  if (!ok) {
    *error = err ? err->message : "cannot render";
    if (err) g_error_free(err);
  }
  cairo_destroy(cr);
  // Cairo may hold back drawing until a flush. The callers read the pixel memory directly, so the
  // flush has to happen before the surface is handed out.
  cairo_surface_flush(surface);
  g_object_unref(handle);
  // The drawing failed, so the surface is dropped here. The callers can therefore take null as the
  // only sign of failure and have nothing to free.
  if (!ok) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  return surface;
}

// Returns 0 for transparent up to 255 for solid. The row is found through the stride in bytes,
// because rows may be padded beyond 4 * width. Alpha is the top byte of the native 32-bit pixel:
// 0x80400000 gives 0x80, which is 128. The point must lie inside the surface.
std::uint32_t alphaAt(cairo_surface_t* s, int x, int y) {
  const unsigned char* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
  return reinterpret_cast<const std::uint32_t*>(row)[x] >> 24;
}

// Renders an SVG file into a w x h surface; returns the share of pixels that are not transparent.
double renderedCoverage(const std::string& path, int w, int h, std::string* error) {
  cairo_surface_t* surface = renderSvg(path, w, h, error);
  // The reason is already in the error text, which lets the caller tell an unreadable picture from
  // a blank one; both give a share of 0.
  if (!surface) return 0;
  long opaque = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (alphaAt(surface, x, y) > 0) ++opaque;
  cairo_surface_destroy(surface);
  // For a 45 x 60 box, 2430 pixels with some alpha out of 2700 give 0.9. Both sides must be above
  // zero, since they are used as given and not replaced by the picture's own size.
  return static_cast<double>(opaque) / (w * h);
}

// Reads the size from the PNG header without decoding the picture. After the 8-byte signature and
// the 8 bytes of the first chunk's length and type come the width at offset 16 and the height at
// 20, so 24 bytes are enough.
std::array<int, 2> pngSize(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char b[24] = {};
  in.read(reinterpret_cast<char*>(b), sizeof b);
  // A missing file or one shorter than 24 bytes leaves the stream failed, and gives 0 x 0 just
  // like a wrong signature. The callers need no separate check for existence.
  if (!in || b[1] != 'P' || b[2] != 'N' || b[3] != 'G') return {0, 0};
  // PNG numbers are big-endian: the bytes 0, 0, 1, 0 make 256.
  auto be = [&](int o) { return (b[o] << 24) | (b[o + 1] << 16) | (b[o + 2] << 8) | b[o + 3]; };
  return {be(16), be(20)};
}

// Width and height from a JPEG's start-of-frame marker.
std::array<int, 2> jpegSize(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return {0, 0};
  // The two bytes of the start-of-image marker are passed over; the segments follow from here.
  std::size_t i = 2;
  // Nine more bytes are required because a frame header is read as far as i + 8. When the segments
  // run out without one, the size is 0 x 0.
  while (i + 9 < b.size()) {
    if (b[i] != 0xFF) return {0, 0};
    const unsigned char marker = b[i + 1];
    // The segment's length is big-endian and counts its own two bytes but not the two of the
    // marker.
    const std::size_t len = (b[i + 2] << 8) | b[i + 3];
    // Start-of-frame markers lie between C0 and CF, but C4, C8 and CC in that range are not frame
    // headers. In the header, the height at i + 5 comes before the width at i + 7: the bytes 3, 32
    // and 5, 0 mean 1280 x 800.
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
      return {(b[i + 7] << 8) | b[i + 8], (b[i + 5] << 8) | b[i + 6]};
    // Steps over the marker and its segment. A segment at 2 with length 16 puts the next marker at
    // 20.
    i += 2 + len;
  }
  return {0, 0};
}

}  // namespace

// Gathers the faults of all rows and fails once at the end, so one run shows every bad sound and
// not just the first.
TEST(Assets, EverySoundOfTheManifestDecodesWithASaneLength) {
  // The library is initialised before the first handle is made in decodeMp3.
  mpg123_init();
  const auto rows = readManifest();
  // Guards against a pass with nothing tested: an unreadable manifest gives no rows, and the loop
  // below would then find no fault.
  ASSERT_GT(rows.size(), 700u) << kManifest;
  // seconds allowed per kind of sound
  const std::map<std::string, std::pair<double, double>> limits = {
      {"word1", {0.2, 2.5}}, {"word2", {0.2, 2.5}}, {"voice", {0.3, 8}},
      {"voice2", {0.3, 8}},  {"effect", {0.05, 6}}, {"music", {30, 120}}};
  std::vector<std::string> faults;
  std::set<std::string> files;
  for (const auto& r : rows) {
    // The set remembers the names seen so far. A repeated row is reported but still checked
    // further, since its kind may differ from the first one's.
    if (!files.insert(r.file).second) faults.push_back(r.file + ": listed twice");
    auto lim = limits.find(r.kind);
    // Without limits for its kind a sound cannot be judged, so a new kind has to be added to the
    // table above before the manifest may use it.
    if (lim == limits.end()) {
      faults.push_back(r.file + ": unknown kind " + r.kind);
      continue;
    }
    const std::string path = kAssets + "/snd/" + r.file;
    if (!fs::exists(path)) {
      faults.push_back(r.file + ": missing");
      continue;
    }
    const Decoded d = decodeMp3(path);
    if (!d.ok) {
      faults.push_back(r.file + ": " + d.error);
      continue;
    }
    // No continue follows, so a sound with a wrong format and a wrong length gets both faults
    // reported.
    if (d.channels != 1 || (d.rate != 22050 && d.rate != 44100))
      faults.push_back(r.file + ": not mono 22.05 or 44.1 kHz");
    // Both ends of the range are allowed: a word of exactly 2.5 seconds passes, one of 2.6 is a
    // fault.
    if (d.seconds < lim->second.first || d.seconds > lim->second.second)
      faults.push_back(r.file + ": " + std::to_string(d.seconds) + " s");
  }
  std::string all;
  for (const auto& f : faults) all += f + "\n";
  EXPECT_TRUE(faults.empty()) << all;
}

// Compares names with the manifest only and touches no sound file. Together with the decoding
// test, which requires each listed file to exist, it shows that the wanted sounds are there.
TEST(Assets, ManifestHasBothRecordingsOfEveryWordAndTheFixedSoundNames) {
  std::set<std::string> files;
  for (const auto& r : readManifest()) files.insert(r.file);
  std::vector<std::string> wanted = {
      "default_button.mp3",           "globalKO.mp3",           "dragEffect.mp3",       "music/menuBack.mp3",
      "music/default_background.mp3", "music/memory_hudba.mp3", "music/gears_hudba.mp3"};
  // The numbers run from 0, so these are ok0 to ok41, and below pochvala0 to pochvala5. A change
  // in the number of recordings has to be made here too.
  for (int i = 0; i < 42; ++i) wanted.push_back("hlasky/ok" + std::to_string(i) + ".mp3");
  for (int i = 0; i < 6; ++i) wanted.push_back("hlasky/pochvala" + std::to_string(i) + ".mp3");
  const auto words = readWords();
  // With no words the loop below would add nothing and the word sounds would go unchecked.
  ASSERT_FALSE(words.empty());
  // Each word needs two files, named in lower case. The word "Ball" would ask for
  // words/aa01_ball.mp3 and words/aa02_ball.mp3.
  for (const auto& w : words)
    for (const char* v : {"1", "2"})
      wanted.push_back("words/aa0" + std::string(v) + "_" + lower(w.text) + ".mp3");
  std::string missing;
  for (const auto& f : wanted)
    if (!files.count(f)) missing += f + "\n";
  EXPECT_TRUE(missing.empty()) << missing;
}

TEST(Assets, WordListHasSixCategoriesOfCapitalisedWordsInOrder) {
  const auto words = readWords();
  ASSERT_EQ(words.size(), 315u);
  // The expected number of words per category, by index. They add up to the 315 above, so adding
  // or removing a word means changing both.
  const std::array<int, 6> counts = {40, 52, 41, 46, 41, 95};
  std::array<int, 6> got{};
  std::array<std::set<std::string>, 6> seen;
  int last = 0;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const auto& w = words[i];
    // These two are asserts because the category is used as an index into two arrays of six below;
    // a -1 from a missing category must stop the test first.
    ASSERT_GE(w.category, 0) << i;
    ASSERT_LT(w.category, 6) << i;
    // Holding each category against the one before proves the order: 0, 0, 1, 2 passes, while 0,
    // 1, 0 fails at the third entry.
    EXPECT_GE(w.category, last) << "categories come in one run each, from 0 up: entry " << i;
    last = w.category;
    ++got[w.category];
    // The sets are kept per category, so the same word may appear in two categories but not twice
    // in one.
    EXPECT_TRUE(seen[w.category].insert(w.text).second) << "duplicate " << w.text;
    // Must hold before the first letter is read on the next line.
    ASSERT_FALSE(w.text.empty()) << i;
    EXPECT_TRUE(std::isupper(static_cast<unsigned char>(w.text[0]))) << w.text;
    // Everything after the first letter must already be lower case. A one-letter word leaves
    // nothing to compare and passes.
    EXPECT_EQ(w.text.substr(1), lower(w.text.substr(1))) << w.text;
  }
  EXPECT_EQ(got, counts);
  EXPECT_EQ(words[0].text, "A");
  EXPECT_TRUE(seen[0].count("I"));
}

TEST(Assets, AvatarListHasThreeGroupsAndEveryPictureRendersAtEverySize) {
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file((kAssets + "/xml/avatars.xml").c_str()));
  const std::array<std::pair<const char*, int>, 3> groups = {{{"boy_", 16}, {"girl_", 17}, {"hero_", 66}}};
  // Builds the exact list in order: boy_0 to boy_15, girl_0 to girl_16, hero_0 to hero_65, which
  // is 99 names. The type of each is the index of its group, 0 to 2.
  std::vector<std::string> expected;
  std::vector<int> expectedTyp;
  for (int g = 0; g < 3; ++g)
    for (int i = 0; i < groups[g].second; ++i) {
      expected.push_back(groups[g].first + std::to_string(i));
      expectedTyp.push_back(g);
    }
  std::vector<std::string> names;
  std::vector<int> typs;
  for (auto p : doc.child("databaze").children("polozka")) {
    names.push_back(p.attribute("soubor").as_string());
    // A missing type reads as -1, which matches no group and so cannot pass for group 0.
    typs.push_back(p.attribute("typ").as_int(-1));
  }
  // Compares the order as well as the names, and stops before the slow part when the list is
  // wrong: 99 pictures at three sizes are 297 renderings.
  ASSERT_EQ(names, expected);
  ASSERT_EQ(typs, expectedTyp);

  std::string faults;
  for (const auto& n : names) {
    const std::string path = kAssets + "/pic/avatar/" + n + ".svg";
    if (!fs::exists(path)) {
      faults += n + ": missing\n";
      continue;
    }
    // the three boxes the app shows avatars in; a card fills most of its box
    for (auto [w, h] : std::array<std::pair<int, int>, 3>{{{319, 429}, {207, 279}, {45, 60}}}) {
      // Made anew for each size, so that a message from one rendering cannot count against the
      // next.
      std::string error;
      const double cover = renderedCoverage(path, w, h, &error);
      if (!error.empty() || cover < 0.8)
        faults += n + " at " + std::to_string(w) + "x" + std::to_string(h) + ": " +
                  (error.empty() ? "covers " + std::to_string(cover) : error) + "\n";
    }
  }
  EXPECT_TRUE(faults.empty()) << faults;
}

// A button drawn whole inside its picture: nothing of it (its shadow least of all) reaches the
// picture's edge rows and columns, where it would be cut flat.
TEST(Assets, RoundButtonsLieWholeInsideTheirPictures) {
  std::string faults;
  for (const char* name : {"ui/back.svg", "ui/arrow_left.svg", "ui/arrow_right.svg", "ui/button_round.svg",
                           "players/guest.svg", "players/erase.svg", "butts/rate_up.svg", "butts/rate_down.svg",
                           "butts/more_up.svg", "butts/more_down.svg", "promo/close.svg", "sett/settmusic_on.svg",
                           "sett/settsounds_off.svg", "menu/info_up.svg", "menu/records_down.svg"}) {
    std::string error;
    // The zeros ask for the picture's own size, so the edge tested is the one the picture
    // declares.
    cairo_surface_t* s = renderSvg(kAssets + "/pic/" + name, 0, 0, &error);
    if (!s) {
      faults += std::string(name) + ": " + error + "\n";
      continue;
    }
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    // Keeps the strongest alpha met on the four sides. The corners are looked at twice, which does
    // not change a maximum. Even an alpha of 1 is a fault.
    std::uint32_t edge = 0;
    for (int x = 0; x < w; ++x) edge = std::max({edge, alphaAt(s, x, 0), alphaAt(s, x, h - 1)});
    for (int y = 0; y < h; ++y) edge = std::max({edge, alphaAt(s, 0, y), alphaAt(s, w - 1, y)});
    if (edge > 0) faults += std::string(name) + ": alpha " + std::to_string(edge) + " at the edge\n";
    cairo_surface_destroy(s);
  }
  EXPECT_TRUE(faults.empty()) << faults;
}

// The logo intro's sky is one flat colour from the top of the picture down to the hills: no
// band of another tint draws a hard line across it.
TEST(Assets, IntroSkyHasNoSeam) {
  for (const char* name : {"intro/background.svg", "intro/background_TV.svg"}) {
    std::string error;
    cairo_surface_t* s = renderSvg(kAssets + "/pic/" + name, 0, 0, &error);
    ASSERT_TRUE(s) << name << ": " << error;
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    // Two columns are sampled, at a quarter and at half of the width. Each is compared with its
    // own top pixel.
    for (int x : {w / 4, w / 2}) {
      const auto top = reinterpret_cast<const std::uint32_t*>(data)[x];
      // Covers the upper six tenths of the height, taken as the sky. In a picture 800 high these
      // are rows 1 to 479.
      for (int y = 1; y < h * 6 / 10; ++y) {
        const auto p = reinterpret_cast<const std::uint32_t*>(data + y * stride)[x];
        // An exact comparison of all four channels, so the smallest change of tint counts. Leaving
        // the loop at the first one keeps it to one report per column.
        if (p != top) {
          ADD_FAILURE() << name << ": the sky changes colour at " << x << "," << y;
          break;
        }
      }
    }
    cairo_surface_destroy(s);
  }
}

// A game tile's name stays clear of the round ends of its band: between the letters' white and
// either end of the band's colour lie at least 14 pixels.
TEST(Assets, GameTileNamesStayClearOfTheirBandsEnds) {
  for (auto [file, band] : std::vector<std::pair<const char*, std::uint32_t>>{{"tile_1.svg", 0x8F5CFF},
                                                                              {"tile_2.svg", 0x3A86FF},
                                                                              {"tile_3.svg", 0xFF7EB6},
                                                                              {"tile_5.svg", 0x2EC4B6}}) {
    std::string error;
    cairo_surface_t* s = renderSvg(kAssets + "/pic/gameSelect/" + file, 0, 0, &error);
    ASSERT_TRUE(s) << file << ": " << error;
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    // Tells whether a pixel is solid and within 6 steps of the colour in blue, green and red. For
    // a channel of 0xFF, 249 passes and 248 does not. Asking for full alpha leaves out soft outer
    // edges, and also makes the comparison fair, since cairo stores colours multiplied by alpha.
    auto is = [&](int x, int y, std::uint32_t rgb) {
      const unsigned char* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
      const std::uint32_t p = reinterpret_cast<const std::uint32_t*>(row)[x];
      for (int k = 0; k < 24; k += 8)
        if (std::abs(int(p >> k & 0xFF) - int(rgb >> k & 0xFF)) > 6) return false;
      return (p >> 24) == 0xFF;
    };
    // The bounds start inside out, left at the width and right at -1, so the first matching pixel
    // sets both.
    int bandL = w, bandR = -1, nameL = w, nameR = -1;
    // Only the lower third is searched, so that white or band-coloured parts of the picture above
    // do not stretch the bounds. With a height of 300 the search starts at row 200.
    for (int y = h * 2 / 3; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        if (is(x, y, band)) bandL = std::min(bandL, x), bandR = std::max(bandR, x);
        if (is(x, y, 0xFFFFFF)) nameL = std::min(nameL, x), nameR = std::max(nameR, x);
      }
    // Freed before the checks, because a failing assert leaves the function at once.
    cairo_surface_destroy(s);
    // Also fails when no pixel of the band's colour was found, since the left bound is then still
    // the full width.
    ASSERT_LT(bandL, nameL) << file;
    // With the band starting at 20, a name starting at 34 just passes, and one at 33 fails.
    EXPECT_GE(nameL - bandL, 14) << file;
    EXPECT_GE(bandR - nameR, 14) << file;
  }
}

TEST(Assets, FontTableMapsEveryAppFontToAShippedFileWithItsLicence) {
  std::ifstream in(kAssets + "/fonts/fonts.tsv");
  ASSERT_TRUE(in);
  std::string line;
  std::getline(in, line);
  // The columns are read by position below, so their order is pinned here first.
  EXPECT_EQ(line, "name\tfile\tfamily\tweight");
  std::map<std::string, std::pair<std::string, std::string>> table;  // name -> file, family
  while (std::getline(in, line)) {
    std::istringstream cols(line);
    std::string name, file, family, weight;
    std::getline(cols, name, '\t');
    std::getline(cols, file, '\t');
    std::getline(cols, family, '\t');
    // Read to the end of the line, so an additional column would become part of the weight and
    // fail the next check.
    std::getline(cols, weight);
    EXPECT_TRUE(weight == "normal" || weight == "bold") << line;
    EXPECT_TRUE(fs::exists(kAssets + "/fonts/" + file)) << file;
    EXPECT_TRUE(fs::exists(kAssets + "/fonts/" + family + "-OFL.txt")) << family;
    // A font name listed twice keeps its last row.
    table[name] = {file, family};
  }
  // All six names have to be in the table, but only the four of the next loop are tied to one
  // family. The other two may be mapped to another font.
  for (const char* n : {"ArialBlack", "ArialBold", "ArialRegular", "AvenirBlack", "BorisBlack", "Junegull"})
    EXPECT_TRUE(table.count(n)) << n;
  // words a child reads: lids, cards, gears, score, names, the settings word list
  for (const char* n : {"ArialBlack", "ArialBold", "ArialRegular", "BorisBlack"})
    EXPECT_EQ(table[n].second, "Andika") << n;
}

TEST(Assets, SplashPicturesAndPointsBadgesHaveTheirSizes) {
  // Each @2x picture is exactly twice its plain one in both directions, such as 2560 x 1600 for
  // 1280 x 800.
  const std::map<std::string, std::array<int, 2>> splash = {{"loading.jpg", {1280, 800}},
                                                            {"loading_TV.jpg", {1024, 768}},
                                                            {"loading@2x.jpg", {2560, 1600}},
                                                            {"loading_TV@2x.jpg", {2048, 1536}}};
  // A missing or damaged picture reads as 0 x 0 and so fails here too.
  for (const auto& [file, size] : splash) EXPECT_EQ(jpegSize(kAssets + "/" + file), size) << file;
  for (int p : {1, 2, 4, 5}) {
    // Badges exist for 1, 2, 4 and 5 points; there is none for 3. Each must be square and wider
    // than 100 pixels, which also rules out the 0 x 0 of an unreadable file.
    const auto size = pngSize(kAssets + "/pic/body/body" + std::to_string(p) + ".png");
    EXPECT_GT(size[0], 100) << p;
    EXPECT_EQ(size[0], size[1]) << p;
  }
}

// The sounds, layout symbols and pictures that the intro, the alert box and the link button name.
TEST(Assets, IntroAlertAndLinkButtonFindEverythingTheyName) {
  for (const auto& cue : Default::CUES)
    for (const char* s : cue.sounds) {
      // A cue may leave some of its sound slots null; those are passed over.
      if (s) {
        EXPECT_TRUE(fs::exists(kAssets + "/snd/" + s)) << s;
      }
    }
  EXPECT_TRUE(fs::exists(kAssets + "/snd/" + ProjectVars::BUTTON_SOUND));

  std::vector<std::string> traces;
  // Starts before the layouts are loaded, so that messages from the loading are among the lines
  // searched at the end.
  TraceCapture capture(traces);
  FreshLayouts layouts;
  EXPECT_TRUE(plat::Layouts::loadFolder(kAssets + "/layouts"));
  for (const char* name : {"Default", "Default_TV"}) {
    auto scene = plat::Layouts::createClip(name);
    ASSERT_TRUE(scene) << name;
    auto opice = scene->child<plat::Clip>("opice_mc");
    ASSERT_TRUE(opice) << name;
    EXPECT_GE(opice->totalFrames(), 75) << name << ": every cue needs its frame";
    EXPECT_TRUE(scene->child<plat::Clip>("ptak_mc")) << name;
  }
  auto alert = plat::Layouts::createClip("Alert");
  ASSERT_TRUE(alert);
  EXPECT_TRUE(alert->child<plat::TextField>("content_txt"));
  EXPECT_TRUE(alert->child<plat::TextField>("title_txt"));
  auto ok = alert->child<plat::Clip>("ok_mc");
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->totalFrames(), 2);

  // Every picture of every symbol, on every frame, loads.
  for (const auto& name : plat::Layouts::symbols()) {
    auto clip = plat::Layouts::createClip(name);
    ASSERT_TRUE(clip) << name;
    // Going through the frames one by one brings up pictures that are placed only on later frames.
    // A clip with one frame skips the loop.
    for (int f = 2; f <= clip->totalFrames(); ++f) clip->gotoAndStop(f);
  }
  std::string faults;
  // Any trace line that mentions Layouts counts as a fault, so ordinary messages with that word in
  // them would fail this test as well.
  for (const auto& l : traces)
    if (l.find("Layouts") != std::string::npos) faults += l + "\n";
  EXPECT_TRUE(faults.empty()) << faults;
}

// The sounds, layout symbols, instance names and frames that the player screens name.
TEST(Assets, PlayerScreensFindEverythingTheyName) {
  for (const char* snd :
       {"menu/players_uvod.mp3", "dragEffect.mp3", "default_button.mp3", "effects/avatarSlide.mp3"})
    EXPECT_TRUE(fs::exists(kAssets + "/snd/" + snd)) << snd;
  FreshLayouts layouts;
  EXPECT_TRUE(plat::Layouts::loadFolder(kAssets + "/layouts"));
  // What one symbol must offer: a frame count and the names of its children. The names are looked
  // up without regard to the child's type.
  struct Needs {
    const char* symbol;
    int frames;  // 0: any
    std::vector<std::string> children;
  };
  const std::vector<std::string> carousel = {"back",      "zpet",    "dale",  "guest",
                                             "eraseBack", "buttYes", "buttNo"};
  // Both carousel layouts share one list of children, so a name added for one has to be placed in
  // the other too.
  for (const Needs& n : {Needs{"PlayersCard", 3, {"playerDefault", "erase"}}, Needs{"Players", 1, carousel},
                         Needs{"Players_TV", 1, carousel}}) {
    auto clip = plat::Layouts::createClip(n.symbol);
    ASSERT_TRUE(clip) << n.symbol;
    if (n.frames) {
      EXPECT_EQ(clip->totalFrames(), n.frames) << n.symbol;
    }
    for (const auto& c : n.children) EXPECT_TRUE(clip->getChildByName(c)) << n.symbol << ": " << c;
  }
  // Asked for by type, because the name must belong to a text field and not just to any child.
  EXPECT_TRUE(plat::Layouts::createClip("PlayersCard")->child<plat::TextField>("jmeno"));

  for (const char* snd : {"avatar/avatar_uvod.mp3", "avatar/avatar_navrat.mp3", "avatar/avatar_group_0.mp3",
                          "avatar/avatar_group_1.mp3", "avatar/avatar_group_2.mp3",
                          "avatar/avatarListovani.mp3", "avatar/avatarPavouk.mp3"})
    EXPECT_TRUE(fs::exists(kAssets + "/snd/" + snd)) << snd;
  for (const char* name : {"AvatarEdit", "AvatarEdit_TV"}) {
    auto clip = plat::Layouts::createClip(name);
    ASSERT_TRUE(clip) << name;
    EXPECT_TRUE(clip->child<plat::TextField>("jmeno")) << name;
    for (const char* c : {"start_btn", "back"}) EXPECT_TRUE(clip->getChildByName(c)) << name << ": " << c;
    for (int g = 0; g < 3; ++g) {
      auto tab = clip->child<plat::Clip>("group" + std::to_string(g));
      ASSERT_TRUE(tab) << name << ": group" << g;
      EXPECT_EQ(tab->totalFrames(), 2) << name << ": group" << g;
    }
    auto pavouk = clip->child<plat::Clip>("pavouk");
    ASSERT_TRUE(pavouk) << name;
    EXPECT_GT(pavouk->totalFrames(), 1) << name;
    auto mriz = clip->getChildByName("mriz");
    ASSERT_TRUE(mriz) << name;
    // Index 0 is the lowest child, so something has to lie beneath this one.
    EXPECT_GT(clip->getChildIndex(mriz.get()), 0) << name << ": mriz is never the lowest child";
    // Counts children by a part of their name, each comparison adding 0 or 1. For the bmp_ ones
    // the child must also be a clip; a plain picture with such a name does not count.
    int dale = 0, zpet = 0, bmp = 0;
    for (auto& c : clip->children()) {
      dale += c->name().find("_dale") != std::string::npos;
      zpet += c->name().find("_zpet") != std::string::npos;
      bmp +=
          c->name().find("bmp_") != std::string::npos && std::dynamic_pointer_cast<plat::Clip>(c) != nullptr;
    }
    EXPECT_GE(dale, 1) << name;
    EXPECT_GE(zpet, 1) << name;
    EXPECT_GE(bmp, 1) << name;
  }
}

// Every sound, picture, layout symbol and instance name that the word machine's code names.
TEST(Assets, WordMachineNamesItsSoundsPicturesAndSymbols) {
  std::vector<std::string> sounds = {"wordMachine/hra3_uvod.mp3",
                                     "wordMachine/hra3_pokliceUp.mp3",
                                     "wordMachine/nextLevel1.mp3",
                                     "wordMachine/nextLevel2.mp3",
                                     "wordMachine/animKour.mp3",
                                     "effects/potlesk.mp3",
                                     "globalKO.mp3",
                                     "default_button.mp3",
                                     "music/memory_hudba.mp3"};
  for (const char* a : {"Noty", "Paka", "Diody", "Majak", "Jiskra", "Harmonika", "Pec"})
    sounds.push_back(std::string("wordMachine/anim") + a + ".mp3");
  // These lists repeat the numbers used in the manifest test, but here the files themselves are
  // looked for.
  for (int i = 0; i < 42; ++i) sounds.push_back("hlasky/ok" + std::to_string(i) + ".mp3");
  for (int i = 0; i < 6; ++i) sounds.push_back("hlasky/pochvala" + std::to_string(i) + ".mp3");
  for (const auto& s : sounds) EXPECT_TRUE(fs::exists(kAssets + "/snd/" + s)) << s;
  for (int p : {1, 2, 4, 5}) EXPECT_TRUE(fs::exists(kAssets + "/pic/body/body" + std::to_string(p) + ".png"));

  // every picture the layout file names
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file((kAssets + "/layouts/wordmachine.xml").c_str()));
  // Holds handles into the document and not copies, so the document has to live as long as this
  // map. The layout is read as plain XML here, without building any clips.
  std::map<std::string, pugi::xml_node> symbols;
  for (auto s : doc.child("layouts").children("symbol")) symbols[s.attribute("name").value()] = s;
  int pictures = 0;
  // Finds picture elements at any depth, including those nested in frames.
  for (auto n : doc.select_nodes("//pic")) {
    const std::string src = n.node().attribute("src").value();
    EXPECT_TRUE(fs::exists(kAssets + "/pic/" + src)) << src;
    ++pictures;
  }
  // Shows that the search found something; with no match the loop above would have passed without
  // checking a single file.
  EXPECT_GT(pictures, 50);
  // the symbols and, in each, the instance names the code looks up
  auto names = [&](const std::string& symbol) {
    std::set<std::string> out;
    auto it = symbols.find(symbol);
    if (it == symbols.end()) return out;
    for (auto c : it->second.children())
      if (auto a = c.attribute("name")) out.insert(a.value());
    return out;
  };
  // Gives the symbol that a named child is made from, looking at direct children only. It is used
  // to follow each poklop child to its definition in the same file.
  auto uses = [&](const std::string& symbol, const std::string& child) {
    auto it = symbols.find(symbol);
    if (it == symbols.end()) return std::string();
    for (auto c : it->second.children())
      if (child == c.attribute("name").value()) return std::string(c.attribute("symbol").value());
    return std::string();
  };
  std::vector<std::string> scene = {"back",      "opak",      "sta_txt", "des_txt", "jed_txt",
                                    "level_txt", "novyLevel", "winZare", "okno",    "animKour"};
  for (int i = 0; i < 5; ++i) scene.push_back("poklop" + std::to_string(i));
  for (int i = 0; i < 4; ++i) scene.push_back("animKour" + std::to_string(i));
  for (const char* a : {"Noty", "Paka", "Diody", "Majak", "Jiskra", "Harmonika", "Pec"})
    scene.push_back(std::string("anim") + a);
  // The normal and the TV layout must both hold the whole list, as the same names are looked up in
  // each.
  for (const std::string sym : {"WordMachine", "WordMachine_TV"}) {
    ASSERT_TRUE(symbols.count(sym)) << sym;
    const auto have = names(sym);
    for (const auto& n : scene) EXPECT_TRUE(have.count(n)) << sym << ": " << n;
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(symbols.count(uses(sym, "poklop" + std::to_string(i)))) << sym;
  }
  // An unknown symbol gives an empty set, so a missing Poklop shows up as one failure for each
  // name below.
  const auto lid = names("Poklop");
  for (const std::string n :
       {"indikator", "slovo_txt", "victory0", "victory1", "victory2", "victory3", "victory4"})
    EXPECT_TRUE(lid.count(n)) << n;
  EXPECT_TRUE(names("KartaSlova").count("slovo_txt"));
  const auto face = names("Tvar");
  for (const std::string n : {"probuzeni", "mluveni", "emoceAno", "emoceNe"}) EXPECT_TRUE(face.count(n)) << n;
  EXPECT_TRUE(symbols.count("FractalParticle"));
}

// What the game selection names: its sounds, both layouts with every instance it looks for, and
// cue clips long enough to reach their cue frames.
TEST(Assets, GameSelectionFindsEverythingItNames) {
  std::vector<std::string> sounds = {std::string(GameSelect::DIR) + GameSelect::GREETING,
                                     GameSelect::WARNING_SOUND,
                                     GameSelect::SLIDER_SOUND,
                                     GameSelect::NO_GAME_SOUND,
                                     ProjectVars::BUTTON_SOUND,
                                     std::string(GameSelect::MUSIC) + ".mp3"};
  for (const auto& cue : GameSelect::CUES) sounds.push_back(std::string(GameSelect::DIR) + cue.sound);
  // Only the numbers that have a scene are asked for a tile voice; the others need no sound.
  for (int d = 0; d < 6; ++d)
    if (GameSelect::hasScene(d)) sounds.push_back(std::string(GameSelect::DIR) + GameSelect::tileVoice(d));
  for (const auto& s : sounds) EXPECT_TRUE(fs::exists(kAssets + "/snd/" + s)) << s;

  std::vector<std::string> traces;
  TraceCapture capture(traces);
  FreshLayouts layouts;
  ASSERT_TRUE(plat::Layouts::loadFolder(kAssets + "/layouts"));
  for (const char* name : {"GameSelect", "GameSelect_TV"}) {
    // Adds the layout's name to each failure below, whose own messages give just a number or a
    // clip name.
    SCOPED_TRACE(name);
    auto scene = plat::Layouts::createClip(name);
    ASSERT_TRUE(scene);
    // Tiles and their anim clips are required for all six numbers, also for those without a scene.
    for (int d = 0; d < 6; ++d) {
      EXPECT_TRUE(scene->child<plat::Clip>("hra" + std::to_string(d))) << d;
      EXPECT_TRUE(scene->child<plat::Clip>("anim" + std::to_string(d))) << d;
    }
    // Seven toggles, 0 to 6, one more than there are tiles. Each needs exactly two frames.
    for (int k = 0; k <= 6; ++k) {
      auto toggle = scene->child<plat::Clip>("level" + std::to_string(k));
      ASSERT_TRUE(toggle) << k;
      EXPECT_EQ(toggle->totalFrames(), 2) << k;
    }
    EXPECT_TRUE(scene->child<plat::Clip>("letters"));
    EXPECT_TRUE(scene->child<plat::Clip>("back"));
    for (int s = 0; s < 3; ++s) EXPECT_TRUE(scene->child<plat::Clip>("lettersTlac" + std::to_string(s))) << s;
    std::map<std::string, int> lastCue;
    // Keeps the highest cue frame for each clip; a new entry starts at 0. Cues at frames 10 and 30
    // of one clip leave 30, and a clip long enough for that one reaches the earlier one too.
    for (const auto& cue : GameSelect::CUES) lastCue[cue.clip] = std::max(lastCue[cue.clip], cue.frame);
    for (const auto& [clipName, frame] : lastCue) {
      int found = 0;
      for (auto& c : scene->children()) {
        if (c->name().find("anim") == std::string::npos) continue;
        auto anim = std::dynamic_pointer_cast<plat::Clip>(c);
        // A child that is not a clip gives null here and is passed over, as is an anim clip
        // without the wanted child.
        if (auto cue = anim ? anim->child<plat::Clip>(clipName) : nullptr) {
          ++found;
          EXPECT_GE(cue->totalFrames(), frame) << clipName;
        }
      }
      // Zero would mean that the cues have no clip to run on, and two would leave it open which
      // clip they belong to.
      EXPECT_EQ(found, 1) << clipName << " in exactly one anim clip";
    }
  }
  std::string faults;
  for (const auto& l : traces)
    if (l.find("Layouts") != std::string::npos) faults += l + "\n";
  EXPECT_TRUE(faults.empty()) << faults;
}
