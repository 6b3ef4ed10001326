// The turned-picture sampler against cairo's own bilinear paint, on the same targets and clips.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/display/BitmapData.h"
#include "platform/display/Sampler.h"

namespace {

// A picture with opaque, translucent and empty parts, inked up to two of its edges (or, with a
// margin, a disc well inside them).
std::shared_ptr<plat::BitmapData> makePicture(int w, int h, bool margin = false) {
  // The surface goes to BitmapData::adopt on both return paths and is not destroyed here; only the
  // context is. Each path flushes first, so the drawing is in the pixels when the picture is
  // handed over.
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(s);
  if (margin) {
    cairo_set_source_rgba(cr, 0.3, 0.7, 0.2, 0.9);
    // For the 41 by 33 picture the centre is (18.45, 18.15) and the radius 8.25, so the ink ends
    // at about y 26.4 and more than 6 empty rows stay below it.
    cairo_arc(cr, w * 0.45, h * 0.55, h / 4.0, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    return plat::BitmapData::adopt(s);
  }
  cairo_set_source_rgb(cr, 0.9, 0.2, 0.1);
  cairo_rectangle(cr, 0, 0, w * 0.6, 3);
  cairo_fill(cr);
  // The gradient ends at the same radius as the arc below, w / 2.5, so alpha falls from 1 at the
  // centre to 0.35 right at the rim.
  cairo_pattern_t* g = cairo_pattern_create_radial(w / 2.0, h / 2.0, 1, w / 2.0, h / 2.0, w / 2.5);
  cairo_pattern_add_color_stop_rgba(g, 0, 0.1, 0.8, 0.3, 1);
  cairo_pattern_add_color_stop_rgba(g, 1, 0.2, 0.3, 0.9, 0.35);
  cairo_set_source(cr, g);
  cairo_arc(cr, w / 2.0, h / 2.0, w / 2.5, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  cairo_set_source_rgba(cr, 1, 1, 0, 0.5);
  // Starts at h / 3 and is h tall, so the surface cuts it: with h = 33 it runs from 11 to the
  // bottom edge at 33, and the ink touches the right edge too.
  cairo_rectangle(cr, w - 4, h / 3.0, 4, h);
  cairo_fill(cr);
  cairo_destroy(cr);
  cairo_surface_flush(s);
  return plat::BitmapData::adopt(s);
}

// A target with a pattern of colours and alphas to draw over.
cairo_surface_t* makeTarget(cairo_format_t format, int w, int h) {
  cairo_surface_t* s = cairo_image_surface_create(format, w, h);
  // Pixels are written directly from here on: cairo needs a flush before that and
  // cairo_surface_mark_dirty after it.
  cairo_surface_flush(s);
  auto* p = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      auto* px = reinterpret_cast<std::uint32_t*>(p + y * stride) + x;
      // 7x + 3y is divisible by 3 just when x is, so every third column is opaque. The others take
      // x + y as alpha, which wraps to 0 at 256.
      std::uint32_t a = (x * 7 + y * 3) % 3 == 0 ? 255 : (x + y) % 256;
      // Colours are premultiplied, as cairo expects, so no channel may exceed a. At (1, 1) a is 2,
      // c is 42 * 2 / 255 = 0 and green is 255 * 2 / 255 = 2, giving 0x02000200.
      std::uint32_t c = (x * 13 + y * 29) % 256 * a / 255;
      *px = a << 24 | c << 16 | (255 - c) * a / 255 << 8 | (c / 2);
    }
  cairo_surface_mark_dirty(s);
  return s;
}

// One drawing to make twice. The angle is in degrees, and (tx, ty) is where the centre of the
// picture lands on the target.
struct Case {
  const char* name;
  double angle, scale, tx, ty, alpha;
  cairo_format_t target;
  int clips;            // 0: none, 1: one rectangle, 2: two rectangles
  bool group;           // drawn inside a pushed group with its own offset
  bool margin = false;  // the picture is a disc with empty space round it
};

// worst is the largest difference in a single channel; differing counts pixels, however many of
// their channels differ.
struct Diff {
  int worst = 0;
  long differing = 0;
};

// Both surfaces must have the same size and a 32-bit format: width, height and stride are read
// from a and used for b as well.
Diff compare(cairo_surface_t* a, cairo_surface_t* b, bool ignoreAlpha) {
  Diff d;
  cairo_surface_flush(a), cairo_surface_flush(b);
  const int w = cairo_image_surface_get_width(a), h = cairo_image_surface_get_height(a);
  const int stride = cairo_image_surface_get_stride(a);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint32_t p = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(a) + y * stride)[x];
      std::uint32_t q = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(b) + y * stride)[x];
      int worst = 0;
      // k is the bit offset of a channel, with alpha in the top byte. Stopping at 24 leaves alpha
      // out, needed for RGB24, where that byte is unused.
      for (int k = 0; k < (ignoreAlpha ? 24 : 32); k += 8)
        worst = std::max(worst, std::abs(int(p >> k & 255) - int(q >> k & 255)));
      d.worst = std::max(d.worst, worst);
      if (worst) ++d.differing;
    }
  return d;
}

// A context on target clipped to one or two rectangles (clips; the second at x, y) and drawing
// into a group of its own offset (group); finish() paints the group.
cairo_t* start(cairo_surface_t* target, int clips, double x, double y, bool group) {
  cairo_t* cr = cairo_create(target);
  if (clips >= 1) {
    cairo_rectangle(cr, 20, 10, 70, 60);
    // Whole numbers keep the clip on the pixel grid. From draw() the second rectangle starts at x
    // 95, clear of the first, which ends at 90.
    if (clips == 2) cairo_rectangle(cr, x, y, 40, 45);
    // Both rectangles are in one path, so the clip is their union; clipping once for each would
    // leave only their intersection.
    cairo_clip(cr);
  }
  if (group) {
    cairo_rectangle(cr, 7, 5, 120, 90);
    cairo_clip(cr);
    // cairo sizes the group to the current clip. With clips = 1 that is the first rectangle, so
    // the group's own surface begins at (20, 10) of the target, and a sampler that ignored this
    // offset would draw in the wrong place.
    cairo_push_group(cr);
  }
  return cr;
}

// Takes the same group flag as start(), so that push and pop balance. The pop also restores the
// transform from before the push, so the paint is not turned a second time.
void finish(cairo_t* cr, bool group) {
  if (group) {
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
  }
  cairo_destroy(cr);
}

// Draws the case's picture with cairo (turned = false) or with the sampler.
void draw(cairo_surface_t* target, const plat::BitmapData& pic, const Case& c, bool turned) {
  cairo_t* cr = start(target, c.clips, 95, 50, c.group);
  cairo_translate(cr, c.tx, c.ty);
  cairo_rotate(cr, c.angle * M_PI / 180);
  // The uneven scale makes the mapping more than a rotation with one zoom: scale 2 gives 2 across
  // and 2.2 down.
  cairo_scale(cr, c.scale, c.scale * 1.1);
  // The last transform set is the first applied to the picture: its centre goes to the origin, is
  // scaled and turned there, then moved to (tx, ty).
  cairo_translate(cr, -pic.width() / 2.0, -pic.height() / 2.0);
  cairo_matrix_t m;
  // This matrix holds the user transform only, not the offset of a pushed group.
  cairo_get_matrix(cr, &m);
  if (turned) {
    ASSERT_TRUE(plat::paintTurned(cr, pic, m, c.alpha)) << c.name;
  } else {
    cairo_set_source_surface(cr, pic.surface(), 0, 0);
    // The filter belongs to the pattern that cairo_set_source_surface has just made, so it must be
    // set after it.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    if (c.alpha >= 1)
      cairo_paint(cr);
    else
      cairo_paint_with_alpha(cr, c.alpha);
  }
  finish(cr, c.group);
}

TEST(Sampler, DrawsWhatCairoDraws) {
  const Case cases[] = {
      {"a degree", 1, 1, 70.3, 52.6, 1, CAIRO_FORMAT_ARGB32, 0, false},
      {"thirty degrees, larger", 30, 1.7, 75.5, 50.25, 1, CAIRO_FORMAT_ARGB32, 0, false},
      {"forty-five, smaller", 45, 0.6, 64.9, 47.1, 1, CAIRO_FORMAT_ARGB32, 0, false},
      {"upside down", 179, 1, 80, 55, 1, CAIRO_FORMAT_ARGB32, 0, false},
      {"a quarter and a bit", 90.5, 2.3, 66.6, 44.4, 1, CAIRO_FORMAT_ARGB32, 0, false},
      {"backwards", -77, 1.2, 71.8, 58.3, 1, CAIRO_FORMAT_ARGB32, 0, false},
      {"half faded", 33, 1.4, 72.2, 49.9, 0.5, CAIRO_FORMAT_ARGB32, 0, false},
      {"nearly gone", 200, 1, 70, 50, 0.03, CAIRO_FORMAT_ARGB32, 0, false},
      {"onto an opaque target", 12, 1.3, 69.1, 51.7, 1, CAIRO_FORMAT_RGB24, 0, false},
      {"faded, opaque target", -12, 0.9, 69.1, 51.7, 0.7, CAIRO_FORMAT_RGB24, 0, false},
      {"in one clip rectangle", 20, 2, 68, 49, 1, CAIRO_FORMAT_ARGB32, 1, false},
      {"in two clip rectangles", -40, 2.5, 90, 60, 1, CAIRO_FORMAT_ARGB32, 2, false},
      {"inside a group", 60, 1.5, 73.4, 48.2, 1, CAIRO_FORMAT_ARGB32, 1, true},
      {"partly off the target", 15, 3, 3.5, 2.5, 1, CAIRO_FORMAT_ARGB32, 0, false},
      {"a disc with room round it", 37, 2.2, 74.4, 55.5, 1, CAIRO_FORMAT_ARGB32, 0, false, true},
  };
  for (const Case& c : cases) {
    auto pic = makePicture(41, 33, c.margin);
    cairo_surface_t* want = makeTarget(c.target, 150, 110);
    // makeTarget depends only on its arguments, so both targets start with equal pixels and a
    // difference comes from the drawing.
    cairo_surface_t* got = makeTarget(c.target, 150, 110);
    draw(want, *pic, c, false);
    draw(got, *pic, c, true);
    Diff d = compare(want, got, c.target == CAIRO_FORMAT_RGB24);
    // Rounding of the transform to fixed point may move a weight by one step: a unit or two, rarely.
    EXPECT_LE(d.worst, 2) << c.name;
    // Less than one pixel in a hundred: 16500 / 100 = 165, so 164 may differ.
    EXPECT_LT(d.differing, 150 * 110 / 100) << c.name;
    cairo_surface_destroy(want), cairo_surface_destroy(got);
  }
}

// paintTurned returns false for what it leaves to the caller. Each check spoils one condition and
// keeps the others good, so that a refusal can be put down to that condition.
TEST(Sampler, LeavesToCairoWhatItDoesNotDraw) {
  auto pic = makePicture(20, 20);
  cairo_surface_t* target = makeTarget(CAIRO_FORMAT_ARGB32, 60, 60);
  cairo_t* cr = cairo_create(target);
  cairo_matrix_t turned;
  cairo_matrix_init_rotate(&turned, 0.3);
  cairo_matrix_t moved;
  cairo_matrix_init_translate(&moved, 3.5, 2);

  EXPECT_FALSE(plat::paintTurned(cr, *pic, moved, 1)) << "a move only";
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  EXPECT_FALSE(plat::paintTurned(cr, *pic, turned, 1)) << "another operator";
  // Back to the default operator; otherwise the clip checks below would be refused for the
  // operator instead.
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_save(cr);
  // Turns only the clip path made below; the picture's transform is passed separately as turned.
  cairo_rotate(cr, 0.2);
  cairo_rectangle(cr, 5, 5, 30, 30);
  cairo_clip(cr);
  EXPECT_FALSE(plat::paintTurned(cr, *pic, turned, 1)) << "a turned clip";
  // A clip can only be narrowed, so restoring is what removes this one before the next check.
  cairo_restore(cr);
  cairo_save(cr);
  cairo_rectangle(cr, 5.5, 5, 30, 30);
  cairo_clip(cr);
  EXPECT_FALSE(plat::paintTurned(cr, *pic, turned, 1)) << "a clip off the pixel grid";
  cairo_restore(cr);
  cairo_destroy(cr);

  cairo_surface_t* a8 = cairo_image_surface_create(CAIRO_FORMAT_A8, 60, 60);
  cr = cairo_create(a8);
  EXPECT_FALSE(plat::paintTurned(cr, *pic, turned, 1)) << "an alpha-only target";
  cairo_destroy(cr);

  cairo_matrix_t flat = {0, 0, 0, 0, 1, 1};
  // yx is not zero, so a test for a turn passes, but xx * yy - yx * xy is 0 and there is no
  // inverse to map target pixels back to the picture.
  flat.yx = 1e-320;  // turned, but not invertible
  cr = cairo_create(target);
  EXPECT_FALSE(plat::paintTurned(cr, *pic, flat, 1)) << "a picture squashed to nothing";
  cairo_destroy(cr);
  cairo_surface_destroy(a8), cairo_surface_destroy(target);
}

}  // namespace

namespace {

std::shared_ptr<plat::BitmapData> opaquePicture(int w, int h) {
  auto bd = std::make_shared<plat::BitmapData>(w, h, false, 0xff336699u);
  // With one colour throughout, a copy that read from the wrong offset would still match; this
  // block makes it differ. Its alpha is ff, so the picture stays opaque.
  bd->fillRect({3, 2, 9.0, 7.0}, 0xffee8811u);
  return bd;
}

// Offsets are whole pixels and nothing is blended or interpolated, so the copy must equal cairo's
// paint exactly, without the tolerance of the turned cases.
TEST(Sampler, CopiesAnOpaquePictureAsCairoPaintsIt) {
  struct Copy {
    const char* name;
    double x, y;
    int clips;
    bool group;
  };
  // The last case needs cutting on two sides: the 31 by 23 picture at (-5, 100) loses its first 5
  // columns, and only 10 of its rows fit above 110. In the group, starting at x 14 against a clip
  // at 20, it loses 6 columns.
  const Copy cases[] = {
      {"in the open", 12, 9, 0, false},
      {"in two clip rectangles", 30, 20, 2, false},
      {"inside a group", 14, 16, 1, true},
      {"partly off the target", -5, 100, 0, false},
  };
  auto pic = opaquePicture(31, 23);
  for (const Copy& c : cases) {
    cairo_surface_t* want = makeTarget(CAIRO_FORMAT_ARGB32, 150, 110);
    cairo_surface_t* got = makeTarget(CAIRO_FORMAT_ARGB32, 150, 110);
    for (cairo_surface_t* target : {want, got}) {
      // Here the second rectangle, 45 to 85 by 35 to 80, overlaps the first, and their union is
      // not itself a rectangle.
      cairo_t* cr = start(target, c.clips, 45, 35, c.group);
      cairo_translate(cr, c.x, c.y);
      cairo_matrix_t m;
      cairo_get_matrix(cr, &m);
      if (target == got) {
        EXPECT_TRUE(plat::copyOpaque(cr, *pic, m)) << c.name;
      } else {
        cairo_set_source_surface(cr, pic->surface(), 0, 0);
        cairo_paint(cr);
      }
      finish(cr, c.group);
    }
    Diff d = compare(want, got, false);
    EXPECT_EQ(d.differing, 0) << c.name;
    cairo_surface_destroy(want), cairo_surface_destroy(got);
  }
}

TEST(Sampler, CopiesOnlyWhatIsOpaqueAndInPlace) {
  auto opaque = opaquePicture(10, 10);
  auto clear = std::make_shared<plat::BitmapData>(10, 10, true, 0xff336699u);
  // A single pixel of alpha 0x80 is enough to have the whole picture refused.
  clear->setPixel32(4, 4, 0x80ffffffu);
  cairo_surface_t* target = makeTarget(CAIRO_FORMAT_ARGB32, 40, 40);
  cairo_t* cr = cairo_create(target);
  cairo_matrix_t at, half, scaled;
  // A whole-pixel move, so the refusals that use it come from the picture or the operator, not
  // from the transform.
  cairo_matrix_init_translate(&at, 5, 6);
  cairo_matrix_init_translate(&half, 5.5, 6);
  cairo_matrix_init_scale(&scaled, 2, 2);
  EXPECT_FALSE(plat::copyOpaque(cr, *clear, at)) << "a picture with a translucent pixel";
  EXPECT_FALSE(plat::copyOpaque(cr, *opaque, half)) << "off the pixel grid";
  EXPECT_FALSE(plat::copyOpaque(cr, *opaque, scaled)) << "scaled";
  cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
  EXPECT_FALSE(plat::copyOpaque(cr, *opaque, at)) << "another operator";
  cairo_destroy(cr);
  cairo_surface_destroy(target);
}

}  // namespace

namespace {

// What a pixel samples depends on the picture and the transform only: drawn in pieces, through a
// group or whole, a turned picture gives the same pixels.
TEST(Sampler, APixelSamplesTheSameWhateverTheClip) {
  auto pic = makePicture(41, 33);
  auto paint = [&](cairo_surface_t* target, double cutX, bool group) {
    cairo_t* cr = cairo_create(target);
    // A cutX of 0 means one pass without a cut; otherwise the left strip is drawn first, then the
    // right.
    for (int piece = 0; piece < (cutX > 0 ? 2 : 1); ++piece) {
      cairo_save(cr);
      if (cutX > 0) {
        // The strips meet at cutX without overlapping: 37 gives 0 to 37 and 37 to 150. An overlap
        // would blend translucent pixels twice.
        cairo_rectangle(cr, piece ? cutX : 0, 0, piece ? 150 - cutX : cutX, 110);
        cairo_clip(cr);
      }
      if (group) {
        cairo_rectangle(cr, 31, 17, 90, 80);
        cairo_clip(cr);
        cairo_push_group(cr);
      }
      cairo_translate(cr, 70.37, 52.81);
      cairo_rotate(cr, 0.61);
      cairo_scale(cr, 1.9, 1.9);
      cairo_translate(cr, -20.5, -16.5);
      cairo_matrix_t m;
      cairo_get_matrix(cr, &m);
      EXPECT_TRUE(plat::paintTurned(cr, *pic, m, 1));
      if (group) {
        cairo_pop_group_to_source(cr);
        cairo_paint(cr);
      }
      // Drops the clip and the transform of this piece, without which the second strip would be
      // clipped to nothing.
      cairo_restore(cr);
    }
    cairo_destroy(cr);
  };
  cairo_surface_t* whole = makeTarget(CAIRO_FORMAT_ARGB32, 150, 110);
  paint(whole, 0, false);
  for (double cut : {37.0, 73.0, 101.0}) {
    cairo_surface_t* pieces = makeTarget(CAIRO_FORMAT_ARGB32, 150, 110);
    paint(pieces, cut, false);
    // No tolerance here: both sides come from the sampler, so sampling positions counted from the
    // clip's edge instead of from the picture would show.
    EXPECT_EQ(compare(whole, pieces, false).differing, 0) << "cut at " << cut;
    cairo_surface_destroy(pieces);
  }
  // Through a group over part of the picture, onto an empty target (where a group's own compositing
  // changes nothing): inside the group, the same pixels.
  cairo_surface_t* clear = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 150, 110);
  cairo_surface_t* grouped = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 150, 110);
  paint(clear, 0, false);
  paint(grouped, 0, true);
  cairo_surface_t* expect = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 150, 110);
  {
    // The expected result is the ungrouped drawing cut to the group's rectangle, copied at whole
    // pixels so that it is not resampled.
    cairo_t* cr = cairo_create(expect);
    cairo_rectangle(cr, 31, 17, 90, 80);
    cairo_clip(cr);
    cairo_set_source_surface(cr, clear, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
  }
  EXPECT_EQ(compare(expect, grouped, false).differing, 0) << "in a group";
  cairo_surface_destroy(clear);
  cairo_surface_destroy(whole), cairo_surface_destroy(grouped), cairo_surface_destroy(expect);
}

}  // namespace
