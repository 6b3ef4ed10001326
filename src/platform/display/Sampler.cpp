#include "platform/display/Sampler.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/display/BitmapData.h"

namespace plat {

namespace {

using u32 = std::uint32_t;
using u64 = std::uint64_t;

// The four premultiplied pixels round a sample point weighted by its place between them, wx and wy
// in 1/128 from the left and the top, the sum truncated: the 7-bit bilinear weighting of the image
// library.
#if defined(__SSE2__)
// top and bot: the left and right pixel of each row, a channel in each 16-bit lane.
inline u32 bilinear(__m128i top, __m128i bot, u32 wx, u32 wy) {
  // Down first (at most 255 * 128 a lane), then across in pairs (32-bit sums).
  const __m128i v = _mm_add_epi16(_mm_mullo_epi16(top, _mm_set1_epi16(short(128 - wy))),
                                  _mm_mullo_epi16(bot, _mm_set1_epi16(short(wy))));
  const __m128i lr = _mm_unpacklo_epi16(v, _mm_srli_si128(v, 8));
  __m128i sum = _mm_srli_epi32(_mm_madd_epi16(lr, _mm_set1_epi32(int(wx << 16 | (128 - wx)))), 14);
  sum = _mm_packs_epi32(sum, sum);
  return u32(_mm_cvtsi128_si32(_mm_packus_epi16(sum, sum)));
}
#else
// Channel pairs in 64-bit lanes, weights in 1/256.
inline u32 bilinear(u32 tl, u32 tr, u32 bl, u32 br, u64 wx, u64 wy) {
  wx <<= 1, wy <<= 1;
  const u64 wxy = wx * wy, wxiy = (wx << 8) - wxy, wixy = (wy << 8) - wxy;
  const u64 wixiy = 65536 - (wx << 8) - (wy << 8) + wxy;
  const u64 ab = 0xff0000ffull;
  u64 f = (tl & ab) * wixiy + (tr & ab) * wxiy + (bl & ab) * wixy + (br & ab) * wxy;
  u64 r = f & 0x0000ff0000ff0000ull;
  auto rg = [](u32 p) {
    u64 q = p;
    return ((q << 16) & 0x000000ff00000000ull) | (q & 0x0000ff00ull);
  };
  f = rg(tl) * wixiy + rg(tr) * wxiy + rg(bl) * wixy + rg(br) * wxy;
  r |= ((f >> 16) & 0x000000ff00000000ull) | (f & 0xff000000ull);
  return u32(r >> 16);
}
#endif

#if !defined(__SSE2__)
// Each channel of x times a / 255, rounded.
inline u32 mul8(u32 x, u32 a) {
  u32 t = (x & 0x00ff00ffu) * a + 0x00800080u;
  t = (((t >> 8) & 0x00ff00ffu) + t) >> 8 & 0x00ff00ffu;
  u32 u = ((x >> 8) & 0x00ff00ffu) * a + 0x00800080u;
  u = (((u >> 8) & 0x00ff00ffu) + u) & 0xff00ff00u;
  return t | u;
}

// Each channel of x plus y, at most 255.
inline u32 add8(u32 x, u32 y) {
  u32 t = (x & 0x00ff00ffu) + (y & 0x00ff00ffu);
  t = (t | (0x01000100u - ((t >> 8) & 0x00ff00ffu))) & 0x00ff00ffu;
  u32 u = ((x >> 8) & 0x00ff00ffu) + ((y >> 8) & 0x00ff00ffu);
  u = (u | (0x01000100u - ((u >> 8) & 0x00ff00ffu))) & 0x00ff00ffu;
  return t | (u << 8);
}
#endif

struct Source {
  const u32* px;
  int w, h;
  std::ptrdiff_t stride;  // in pixels
  BitmapData::Ink ink;
};

// Where a row can reach the ink: the circle round the picture's centre that holds it, in target
// pixels.
struct Reach {
  double cx, cy, r;
  // Where each row's stepping starts (a target column fixed by the transform alone), so that a
  // pixel samples the same point whatever clip or group it is drawn in.
  int anchor;
};

struct Target {
  u32* px;
  int w, h;
  std::ptrdiff_t stride;
};

using i64 = std::int64_t;

inline i64 floorDiv(i64 a, i64 b) {  // b > 0
  const i64 q = a / b;
  return a % b != 0 && a < 0 ? q - 1 : q;
}

// Narrows [k0, k1) to the steps k with lo <= f + k * u < hi.
inline void stepsWithin(i64 f, i64 u, i64 lo, i64 hi, i64& k0, i64& k1) {
  i64 a, b;
  if (u == 0) {
    if (f < lo || f >= hi) k1 = k0;
    return;
  }
  if (u > 0)
    a = -floorDiv(f - lo, u), b = -floorDiv(f - hi, u);
  else
    a = floorDiv(f - hi, -u) + 1, b = floorDiv(f - lo, -u) + 1;
  k0 = std::max(k0, a), k1 = std::min(k1, b);
}

#if defined(__SSE2__)
// mul8 of each of the four 16-bit channels of x by the 16-bit lanes of a.
inline __m128i mul8x4(__m128i x, __m128i a) {
  const __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, a), _mm_set1_epi16(0x80));
  return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}
#endif

// The sampled picture pixel v over the target pixel d.
template <bool Faded>
inline void composite(u32& d, u32 v, u32 a8) {
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  if (Faded) {
    const __m128i f = mul8x4(_mm_unpacklo_epi8(_mm_cvtsi32_si128(int(v)), zero), _mm_set1_epi16(short(a8)));
    v = u32(_mm_cvtsi128_si32(_mm_packus_epi16(f, f)));
  }
  if ((v >> 24) == 255) {
    d = v;
  } else if (v) {
    const __m128i t =
        mul8x4(_mm_unpacklo_epi8(_mm_cvtsi32_si128(int(d)), zero), _mm_set1_epi16(short(255 - (v >> 24))));
    d = u32(_mm_cvtsi128_si32(_mm_adds_epu8(_mm_packus_epi16(t, t), _mm_cvtsi32_si128(int(v)))));
  }
#else
  if (Faded) v = mul8(v, a8);
  if ((v >> 24) == 255)
    d = v;
  else if (v)
    d = add8(v, mul8(d, 255 - (v >> 24)));
#endif
}

// Draws the pixels [x0, x1) x [y0, y1) of the target; m takes target pixels to picture pixels. Faded: at
// opacity a8 / 255.
template <bool Faded>
void drawRect(const Source& s, const Target& t, const Matrix& m, const Reach& reach, u32 a8, int x0, int y0,
              int x1, int y1) {
  auto tap = [&](int x, int y) -> u32 {
    if (unsigned(x) >= unsigned(s.w) || unsigned(y) >= unsigned(s.h)) return 0;
    return s.px[y * s.stride + x];
  };
  // The picture point of a pixel's centre, less half a picture pixel, in 16.16 fixed point: from the
  // start of each row, a step of the matrix a pixel, as the image library steps through a row.
  const i64 ux = std::llround(m.a * 65536), uy = std::llround(m.b * 65536);
  const i64 one = 65536, w = s.w, h = s.h;
  for (int y = y0; y < y1; ++y) {
    const double dy = y + 0.5 - reach.cy, across = reach.r * reach.r - dy * dy;
    if (!(across >= 0)) continue;
    const double half = std::sqrt(across) + 1;
    const int rx0 = int(std::max(double(x0), std::floor(reach.cx - half)));
    const int rx1 = int(std::min(double(x1), std::ceil(reach.cx + half)));
    if (rx0 >= rx1) continue;
    const double xa = reach.anchor + 0.5;
    const i64 fx0 =
        std::llround((m.a * xa + m.c * (y + 0.5) + m.tx - 0.5) * 65536) + (x0 - reach.anchor) * ux;
    const i64 fy0 =
        std::llround((m.b * xa + m.d * (y + 0.5) + m.ty - 0.5) * 65536) + (x0 - reach.anchor) * uy;
    // Steps with any of the four pixels in the ink's bounds, and with all four in the picture.
    i64 k0 = rx0 - x0, k1 = rx1 - x0;
    stepsWithin(fx0, ux, (s.ink.x0 - 1) * one, s.ink.x1 * one, k0, k1);
    stepsWithin(fy0, uy, (s.ink.y0 - 1) * one, s.ink.y1 * one, k0, k1);
    if (k0 >= k1) continue;
    i64 i0 = k0, i1 = k1;
    stepsWithin(fx0, ux, 0, (w - 1) * one, i0, i1);
    stepsWithin(fy0, uy, 0, (h - 1) * one, i0, i1);
    if (i0 >= i1) i0 = i1 = k1;
    u32* row = t.px + y * t.stride + x0;
    auto edge = [&](i64 from, i64 to) {
      i64 fx = fx0 + from * ux, fy = fy0 + from * uy;
      for (i64 k = from; k < to; ++k, fx += ux, fy += uy) {
        const int ix = int(fx >> 16), iy = int(fy >> 16);
        const u32 tl = tap(ix, iy), tr = tap(ix + 1, iy), bl = tap(ix, iy + 1), br = tap(ix + 1, iy + 1);
        if ((tl | tr | bl | br) == 0) continue;
        const u32 wx = u32(fx >> 9) & 0x7f, wy = u32(fy >> 9) & 0x7f;
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        const u32 v = bilinear(_mm_unpacklo_epi8(_mm_set_epi32(0, 0, int(tr), int(tl)), zero),
                               _mm_unpacklo_epi8(_mm_set_epi32(0, 0, int(br), int(bl)), zero), wx, wy);
#else
        const u32 v = bilinear(tl, tr, bl, br, wx, wy);
#endif
        composite<Faded>(row[k], v, a8);
      }
    };
    edge(k0, i0);
    i64 fx = fx0 + i0 * ux, fy = fy0 + i0 * uy;
    for (i64 k = i0; k < i1; ++k, fx += ux, fy += uy) {
      const u32* p = s.px + (fy >> 16) * s.stride + (fx >> 16);
      // The two pixels of each row at once (the left one in the low half, on a little-endian machine);
      // four pixels alike (a flat colour, or nothing) weigh to themselves.
      u64 top, bot;
      std::memcpy(&top, p, 8);
      std::memcpy(&bot, p + s.stride, 8);
      u32 v;
      if (top == bot && u32(top) == u32(top >> 32)) {
        v = u32(top);
        if (!v) continue;
      } else {
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        v = bilinear(_mm_unpacklo_epi8(_mm_cvtsi64_si128(std::int64_t(top)), zero),
                     _mm_unpacklo_epi8(_mm_cvtsi64_si128(std::int64_t(bot)), zero), u32(fx >> 9) & 0x7f,
                     u32(fy >> 9) & 0x7f);
#else
        v = bilinear(u32(top), u32(top >> 32), u32(bot), u32(bot >> 32), u32(fx >> 9) & 0x7f,
                     u32(fy >> 9) & 0x7f);
#endif
      }
      composite<Faded>(row[k], v, a8);
    }
    edge(i1, k1);
  }
}

struct Box {
  int x0, y0, x1, y1;
};

// The target of cr as 32-bit pixels (not yet flushed: px is null) and its device offset; false for a
// target this does not draw into.
bool openTarget(cairo_t* cr, Target& t, double& ox, double& oy) {
  if (cairo_get_operator(cr) != CAIRO_OPERATOR_OVER) return false;
  cairo_surface_t* dst = cairo_get_group_target(cr);
  if (!dst || cairo_surface_get_type(dst) != CAIRO_SURFACE_TYPE_IMAGE) return false;
  const cairo_format_t df = cairo_image_surface_get_format(dst);
  if (df != CAIRO_FORMAT_ARGB32 && df != CAIRO_FORMAT_RGB24) return false;
  double scaleX, scaleY;
  cairo_surface_get_device_scale(dst, &scaleX, &scaleY);
  if (scaleX != 1 || scaleY != 1) return false;
  cairo_surface_get_device_offset(dst, &ox, &oy);
  t = {nullptr, cairo_image_surface_get_width(dst), cairo_image_surface_get_height(dst),
       cairo_image_surface_get_stride(dst) / 4};
  return true;
}

// The clip of cr in target pixels, cut to reach; false when it is not whole-pixel rectangles.
bool clipBoxes(cairo_t* cr, double ox, double oy, const Box& reach, std::vector<Box>& boxes) {
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(cr);
  cairo_restore(cr);
  bool whole = list->status == CAIRO_STATUS_SUCCESS;
  for (int i = 0; whole && i < list->num_rectangles; ++i) {
    const cairo_rectangle_t& r = list->rectangles[i];
    double x0 = r.x + ox, y0 = r.y + oy, x1 = x0 + r.width, y1 = y0 + r.height;
    if (x0 != std::floor(x0) || y0 != std::floor(y0) || x1 != std::floor(x1) || y1 != std::floor(y1)) {
      whole = false;
      break;
    }
    Box b{std::max(int(std::max(x0, -1e9)), reach.x0), std::max(int(std::max(y0, -1e9)), reach.y0),
          std::min(int(std::min(x1, 1e9)), reach.x1), std::min(int(std::min(y1, 1e9)), reach.y1)};
    if (b.x0 < b.x1 && b.y0 < b.y1) boxes.push_back(b);
  }
  cairo_rectangle_list_destroy(list);
  return whole;
}

// Flushes the target and fills in its pixels; false when it has none.
bool beginDrawing(cairo_t* cr, Target& t) {
  cairo_surface_t* dst = cairo_get_group_target(cr);
  cairo_surface_flush(dst);
  t.px = reinterpret_cast<u32*>(cairo_image_surface_get_data(dst));
  return t.px != nullptr;
}

}  // namespace

bool paintTurned(cairo_t* cr, const BitmapData& picture, const cairo_matrix_t& m, double alpha) {
  if (m.xy == 0 && m.yx == 0) return false;
  cairo_surface_t* src = picture.surface();
  Target t;
  double ox, oy;
  if (!src || cairo_surface_get_type(src) != CAIRO_SURFACE_TYPE_IMAGE ||
      cairo_image_surface_get_format(src) != CAIRO_FORMAT_ARGB32 || !openTarget(cr, t, ox, oy))
    return false;

  // Picture pixels to target pixels, and back.
  cairo_matrix_t fwd = m;
  fwd.x0 += ox, fwd.y0 += oy;
  cairo_matrix_t inv = fwd;
  if (cairo_matrix_invert(&inv) != CAIRO_STATUS_SUCCESS) return false;
  if (!(alpha > 0)) return true;

  cairo_surface_flush(src);
  Source s{reinterpret_cast<const u32*>(cairo_image_surface_get_data(src)),
           cairo_image_surface_get_width(src), cairo_image_surface_get_height(src),
           cairo_image_surface_get_stride(src) / 4, picture.ink()};
  if (!s.px) return false;
  if (s.ink.empty() || t.w <= 0 || t.h <= 0) return true;

  // What the ink can reach: its bounds a pixel wider all round, and the circle round the centre that
  // holds it, wider by the reach of the four samples (a pixel and a half each way) at the largest
  // stretch of the transform.
  const Matrix f{fwd.xx, fwd.yx, fwd.xy, fwd.yy, fwd.x0, fwd.y0};
  const Rect reachable =
      f.mapRect({s.ink.x0 - 1.0, s.ink.y0 - 1.0, s.ink.x1 - s.ink.x0 + 2.0, s.ink.y1 - s.ink.y0 + 2.0});
  if (!std::isfinite(reachable.x) || !std::isfinite(reachable.y) || !std::isfinite(reachable.right()) ||
      !std::isfinite(reachable.bottom()))
    return false;
  const Box box{int(std::max(0.0, std::floor(reachable.x))), int(std::max(0.0, std::floor(reachable.y))),
                int(std::min(double(t.w), std::ceil(reachable.right()))),
                int(std::min(double(t.h), std::ceil(reachable.bottom())))};
  if (std::abs(m.x0) > 1e8 || ox != std::floor(ox)) return false;
  const Point centre = f.apply({s.w / 2.0, s.h / 2.0});
  const Reach reach{centre.x, centre.y, (s.ink.radius + 2.2) * f.stretch(), int(std::floor(m.x0) + ox)};

  std::vector<Box> boxes;
  if (!clipBoxes(cr, ox, oy, box, boxes)) return false;
  if (boxes.empty()) return true;
  if (!beginDrawing(cr, t)) return false;
  const u32 a8 = alpha >= 1 ? 255 : u32(alpha * 65535 + 0.5) >> 8;
  const Matrix im{inv.xx, inv.yx, inv.xy, inv.yy, inv.x0, inv.y0};
  for (const Box& b : boxes)
    (a8 == 255 ? drawRect<false> : drawRect<true>)(s, t, im, reach, a8, b.x0, b.y0, b.x1, b.y1);
  cairo_surface_mark_dirty(cairo_get_group_target(cr));
  return true;
}

bool copyOpaque(cairo_t* cr, const BitmapData& picture, const cairo_matrix_t& m) {
  if (m.xx != 1 || m.yy != 1 || m.xy != 0 || m.yx != 0 || m.x0 != std::floor(m.x0) ||
      m.y0 != std::floor(m.y0))
    return false;
  cairo_surface_t* src = picture.surface();
  Target t;
  double ox, oy;
  if (!src || !picture.ink().opaque || !openTarget(cr, t, ox, oy)) return false;
  const double dx = m.x0 + ox, dy = m.y0 + oy;
  if (std::abs(dx) > 1e8 || std::abs(dy) > 1e8) return false;
  const int x = int(dx), y = int(dy);
  const Box box{std::max(0, x), std::max(0, y), std::min(t.w, x + picture.width()),
                std::min(t.h, y + picture.height())};
  if (box.x0 >= box.x1 || box.y0 >= box.y1) return true;
  std::vector<Box> boxes;
  if (!clipBoxes(cr, ox, oy, box, boxes)) return false;
  if (boxes.empty()) return true;
  if (!beginDrawing(cr, t)) return false;
  cairo_surface_flush(src);
  const auto* px = reinterpret_cast<const u32*>(cairo_image_surface_get_data(src));
  const std::ptrdiff_t stride = cairo_image_surface_get_stride(src) / 4;
  for (const Box& b : boxes)
    for (int r = b.y0; r < b.y1; ++r)
      std::memcpy(t.px + r * t.stride + b.x0, px + (r - y) * stride + (b.x0 - x),
                  std::size_t(b.x1 - b.x0) * 4);
  cairo_surface_mark_dirty(cairo_get_group_target(cr));
  return true;
}

bool edgesClear(const BitmapData& bd, const Matrix& d) {
  const BitmapData::Ink& k = bd.ink();
  if (k.empty()) return true;
  // A device pixel on the edge has its centre within half a diagonal of it: picture pixels by the
  // smallest stretch of d; its four samples reach one and a half picture pixels further in.
  const double det = std::abs(d.a * d.d - d.b * d.c), most = d.stretch();
  if (!(det > 0) || !(most > 0)) return false;
  const double margin = 0.71 / (det / most) + 1.5;
  return k.x0 > margin && k.y0 > margin && bd.width() - k.x1 > margin && bd.height() - k.y1 > margin;
}

}  // namespace plat
