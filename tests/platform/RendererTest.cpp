#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/display/Bitmap.h"
#include "platform/display/Container.h"
#include "platform/display/Picture.h"
#include "platform/display/Renderer.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"

using namespace plat;

namespace {
std::shared_ptr<Shape> box(double x, double y, double w, double h, std::uint32_t rgb) {
  auto s = std::make_shared<Shape>();
  s->beginFill(rgb);
  s->drawRect(0, 0, w, h);
  s->setPosition(x, y);
  return s;
}

struct Frame {
  std::shared_ptr<Stage> stage = std::make_shared<Stage>();
  cairo_surface_t* surface;
  Renderer renderer;
  Frame() {
    stage->setSize(100, 100);
    surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 100, 100);
  }
  ~Frame() { cairo_surface_destroy(surface); }
  void render() {
    renderer.render(*stage, surface);
    cairo_surface_flush(surface);
  }
  std::uint32_t px(int x, int y) {
    auto* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    return reinterpret_cast<std::uint32_t*>(row)[x];
  }
};
}  // namespace

TEST(Renderer, MasksHiddenObjectsAndGroupOpacity) {
  Frame f;
  auto content = box(0, 0, 100, 100, 0xFF0000);
  auto mask = box(10, 10, 20, 20, 0x00FF00);  // visible, still not drawn
  auto hidden = box(50, 0, 50, 50, 0x0000FF);
  hidden->setVisible(false);
  auto group = std::make_shared<Container>();
  group->addChild(box(0, 60, 30, 30, 0xFFFFFF));
  group->addChild(box(15, 60, 30, 30, 0xFFFFFF));  // overlaps the first from x 15 to 30
  group->setAlpha(0.5);
  f.stage->addChild(content), f.stage->addChild(mask), f.stage->addChild(hidden), f.stage->addChild(group);
  content->setMask(mask);
  f.render();
  EXPECT_EQ(f.px(15, 15), 0xFFFF0000u);
  EXPECT_EQ(f.px(5, 5), 0xFF000000u) << "outside the mask: the black stage";
  EXPECT_EQ(f.px(75, 25), 0xFF000000u) << "hidden: not drawn";
  // One opacity over the group: the overlap is as light as the rest.
  EXPECT_EQ(f.px(5, 70), f.px(20, 70));
  EXPECT_EQ(f.px(20, 70) & 0xFF, 0x80u);
}

TEST(Renderer, DropShadowFallsBesideTheObject) {
  Frame f;
  auto b = box(20, 20, 30, 30, 0xFFFFFF);
  f.stage->addChild(box(0, 0, 100, 100, 0xFFFFFF));
  f.stage->addChild(b);
  DropShadow d;
  d.distance = 10, d.angleDeg = 0, d.blur = 0, d.alpha = 1, d.color = 0x000000;
  b->setDropShadow(d);
  f.render();
  EXPECT_EQ(f.px(55, 35), 0xFF000000u) << "shadow to the right";
  EXPECT_EQ(f.px(35, 35), 0xFFFFFFFFu) << "object above its shadow";
  EXPECT_EQ(f.px(15, 35), 0xFFFFFFFFu);
}

TEST(Renderer, CleanStageIsNotDrawnAgain) {
  Frame f;
  auto b = box(0, 0, 10, 10, 0xFF0000);
  f.stage->addChild(b);
  EXPECT_TRUE(f.renderer.renderIfDirty(*f.stage, f.surface));
  EXPECT_FALSE(f.renderer.renderIfDirty(*f.stage, f.surface));
  b->setX(b->x());  // no change
  EXPECT_FALSE(f.renderer.renderIfDirty(*f.stage, f.surface));
  b->setX(5);
  EXPECT_TRUE(f.renderer.renderIfDirty(*f.stage, f.surface));
}

TEST(Renderer, BitmapAtWholePixelsIsExactAndTransformedIsSmooth) {
  Frame f;
  auto bd = std::make_shared<BitmapData>(2, 1, true);
  bd->setPixel32(0, 0, 0xFFFF0000), bd->setPixel32(1, 0, 0xFF0000FF);
  auto sharp = std::make_shared<Bitmap>(bd, true);
  sharp->setPosition(10, 10);
  auto scaled = std::make_shared<Bitmap>(bd, true);
  scaled->setPosition(20, 20);
  scaled->setScale(10);
  auto blocky = std::make_shared<Bitmap>(bd, false);
  blocky->setPosition(20, 40);
  blocky->setScale(10);
  f.stage->addChild(sharp), f.stage->addChild(scaled), f.stage->addChild(blocky);
  f.render();
  EXPECT_EQ(f.px(10, 10), 0xFFFF0000u);
  EXPECT_EQ(f.px(11, 10), 0xFF0000FFu);
  std::uint32_t mid = f.px(30, 25);  // between the two pixels: blended when smoothed
  EXPECT_GT(mid >> 16 & 255, 0u);
  EXPECT_GT(mid & 255, 0u);
  EXPECT_EQ(f.px(29, 45), 0xFFFF0000u) << "without smoothing: nearest pixel";
  EXPECT_EQ(f.px(30, 45), 0xFF0000FFu);
}

TEST(Renderer, VectorPicturesAreRasterisedAtTheScaleTheyAreShown) {
  std::string err;
  auto doc = SvgDocument::fromData(
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="5" height="10" fill="#f00"/></svg>)",
      err);
  ASSERT_TRUE(doc) << err;
  Frame f;
  auto root = std::make_shared<Container>();
  root->setScale(10);  // like the app's root on a large screen
  root->addChild(std::make_shared<Picture>(doc));
  f.stage->addChild(root);
  f.render();
  // The edge at x = 50 stays sharp: a picture made at its own size and stretched would blur it.
  EXPECT_EQ(f.px(48, 20), 0xFFFF0000u);
  EXPECT_EQ(f.px(51, 20), 0xFF000000u);
  EXPECT_DOUBLE_EQ(Picture::rasterScale(1), 1);
  EXPECT_DOUBLE_EQ(Picture::rasterScale(1.3), 1.375);
  EXPECT_DOUBLE_EQ(Picture::rasterScale(10), 16);
}

TEST(Renderer, AnObjectScaledToNothingDoesNotStopTheFrame) {
  Frame f;
  auto flat = box(0, 0, 10, 10, 0x0000FF);
  flat->setScaleX(0);  // the start of a grow tween
  auto nan = box(0, 0, 10, 10, 0x0000FF);
  nan->setX(std::nan(""));
  auto mask = box(0, 0, 10, 10, 0);
  mask->setScaleY(0);
  auto masked = box(60, 60, 10, 10, 0x00FF00);
  masked->setMask(mask);
  f.stage->addChild(flat), f.stage->addChild(nan), f.stage->addChild(mask), f.stage->addChild(masked);
  f.stage->addChild(box(20, 20, 10, 10, 0xFF0000));
  f.render();
  EXPECT_EQ(f.px(25, 25), 0xFFFF0000u);
  EXPECT_EQ(f.px(65, 65), 0xFF000000u) << "a flat mask shows nothing";
}

namespace {
// A stage drawn by a caching renderer with dirty regions, as the app draws it, and the same stage
// drawn whole by a renderer that keeps no rasters.
struct CacheRun {
  std::shared_ptr<Stage> stage = std::make_shared<Stage>();
  Renderer cached;
  cairo_surface_t* a = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 120, 100);
  CacheRun() { stage->setSize(120, 100); }
  ~CacheRun() { cairo_surface_destroy(a); }
  void renders(int n) {
    for (int i = 0; i < n; ++i) cached.render(*stage, a);
  }
  // How far the cached drawing is from a fresh uncached one: the largest difference of one channel,
  // and how many pixels differ by more than rounding (two levels).
  struct Difference {
    int worst = 0, pixels = 0;
  };
  Difference difference() {
    cairo_surface_t* b = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 120, 100);
    Renderer plain;
    plain.setCaching(false);
    plain.render(*stage, b);
    cairo_surface_flush(a), cairo_surface_flush(b);
    Difference d;
    const unsigned char *pa = cairo_image_surface_get_data(a), *pb = cairo_image_surface_get_data(b);
    for (int i = 0, n = cairo_image_surface_get_stride(a) * 100; i < n; i += 4) {
      int worst = 0;
      for (int k = 0; k < 4; ++k) worst = std::max(worst, std::abs(int(pa[i + k]) - int(pb[i + k])));
      d.worst = std::max(d.worst, worst);
      d.pixels += worst > 2;
    }
    cairo_surface_destroy(b);
    return d;
  }
};

std::shared_ptr<Shape> badge(std::uint32_t fill) {
  auto s = std::make_shared<Shape>();
  s->lineStyle(3, 0x202020);
  s->beginFill(fill);
  s->drawRoundRect(0, 0, 40, 30, 12);
  s->endFill();
  return s;
}
}  // namespace

// A shape, and a static layer of two, drawn from rasters once they stay the same; after each kind of
// change the picture is what an uncached draw gives (within two levels of rounding), on the render
// of the change and once the changed state is cached in its turn.
TEST(RendererCache, AChangedObjectDrawsWhatAnUncachedDrawDraws) {
  struct Case {
    const char* what;
    std::function<void(Shape& s, Container& layer, Shape& mask, Stage& stage)> change;
  };
  const Case cases[] = {
      {"redrawn", [](Shape& s, Container&, Shape&,
                     Stage&) { s.clear(), s.beginFill(0x3050F0), s.drawCircle(20, 15, 14); }},
      {"recoloured", [](Shape& s, Container&, Shape&,
                        Stage&) { s.clear(), s.beginFill(0x10C040), s.drawRoundRect(0, 0, 40, 30, 12); }},
      {"moved by a fraction of a pixel", [](Shape& s, Container&, Shape&, Stage&) { s.setX(s.x() + 0.4); }},
      {"moved by whole pixels",
       [](Shape& s, Container&, Shape&, Stage&) { s.setPosition(s.x() + 7, s.y() - 3); }},
      {"scaled", [](Shape& s, Container&, Shape&, Stage&) { s.setScale(1.3); }},
      {"rotated", [](Shape& s, Container&, Shape&, Stage&) { s.setRotation(20); }},
      {"faded", [](Shape& s, Container&, Shape&, Stage&) { s.setAlpha(0.4); }},
      {"its layer faded", [](Shape&, Container& l, Shape&, Stage&) { l.setAlpha(0.6); }},
      {"its layer moved by a fraction", [](Shape&, Container& l, Shape&, Stage&) { l.setY(l.y() + 0.7); }},
      {"masked", [](Shape& s, Container&, Shape& m, Stage&) { s.setMask(m.self()); }},
      {"its mask moved",
       [](Shape& s, Container&, Shape& m, Stage&) { s.setMask(m.self()), m.setX(m.x() + 9); }},
      {"a shadow given", [](Shape& s, Container&, Shape&, Stage&) { s.setDropShadow(DropShadow{}); }},
      {"hidden", [](Shape& s, Container&, Shape&, Stage&) { s.setVisible(false); }},
      {"moved above its neighbour",
       [](Shape& s, Container& l, Shape&, Stage&) { l.setChildIndex(s.self(), 1); }},
      {"taken from its layer",
       [](Shape& s, Container& l, Shape&, Stage& st) { l.removeChild(&s), st.addChild(s.self()); }},
  };
  // Still before the change (drawn in a static layer with its neighbour), or moving by whole pixels
  // on every render (drawn from a raster of its own).
  for (bool moving : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (moving ? ", while moving" : ""));
      CacheRun run;
      auto back = std::make_shared<Shape>();
      back->beginFill(0xE0D0B0);
      back->drawRect(0, 0, 120, 100);
      auto layer = std::make_shared<Container>();
      layer->setPosition(10.25, 20.5);
      auto s = badge(0xF04030);
      auto other = badge(0xF0C020);
      other->setPosition(30, 20);
      layer->addChild(s), layer->addChild(other);
      auto mask = std::make_shared<Shape>();
      mask->beginFill(0);
      mask->drawCircle(25, 30, 18);
      run.stage->addChild(back), run.stage->addChild(layer), run.stage->addChild(mask);
      auto renders = [&](int n) {
        for (int i = 0; i < n; ++i) {
          if (moving) s->setX(s->x() + (i % 2 ? -1 : 1));
          run.renders(1);
        }
      };
      if (std::string(c.what) == "its mask moved") s->setMask(mask);
      renders(12);
      ASSERT_GT(run.cached.cachedRasters(), 0) << "the still layer is drawn from a raster";
      // A raster copied through a mask blends the mask's edge with the picture's as two coverages, a
      // direct draw as one outline: they may differ where the two edges cross, on a few pixels.
      const int pixels = std::string(c.what).find("mask") != std::string::npos ? 32 : 0;
      ASSERT_LE(run.difference().pixels, pixels);
      c.change(*s, *layer, *mask, *run.stage);
      run.renders(1);
      auto d = run.difference();
      EXPECT_LE(d.pixels, pixels) << "on the render of the change, by at most " << d.worst;
      renders(12);
      d = run.difference();
      EXPECT_LE(d.pixels, pixels) << "once cached again, by at most " << d.worst;
    }
}

TEST(RendererCache, RastersOfObjectsThatLeftTheTreeAreFreedAndAllStayWithinABudget) {
  CacheRun run;
  std::vector<std::shared_ptr<Shape>> shapes;
  for (int i = 0; i < 3; ++i) {
    shapes.push_back(badge(0x4080F0));
    shapes.back()->setPosition(5 + 38 * i, 10);
    run.stage->addChild(shapes.back());
  }
  auto ticker = badge(0x101010);  // moves every render: splits the still shapes into layers
  run.stage->addChildAt(ticker, 1);
  for (int i = 0; i < 12; ++i) ticker->setY(50 + (i % 2) * 0.5), run.renders(1);
  ASSERT_EQ(run.cached.cachedRasters(), 2);
  std::int64_t before = run.cached.cachedBytes();
  run.stage->removeChild(shapes[0]);
  run.renders(1);
  EXPECT_EQ(run.cached.cachedRasters(), 1);
  EXPECT_LT(run.cached.cachedBytes(), before);
  run.stage->removeChildren();
  run.renders(1);
  EXPECT_EQ(run.cached.cachedRasters(), 0);
  EXPECT_EQ(run.cached.cachedBytes(), 0);

  // Many large still objects that cannot share a raster: the rasters stay within four screens.
  for (int i = 0; i < 12; ++i) {
    auto big = badge(0x40F080);
    big->setScale(3);
    run.stage->addChild(big);
    auto moving = badge(0x101010);
    run.stage->addChild(moving);
    shapes.push_back(moving);
  }
  for (int i = 0; i < 12; ++i) {
    for (std::size_t k = 3; k < shapes.size(); ++k) shapes[k]->setX(i % 2 ? 0.5 : 0);
    run.renders(1);
  }
  EXPECT_GT(run.cached.cachedRasters(), 0);
  EXPECT_LE(run.cached.cachedBytes(), 4 * 120 * 100 * 4);
  EXPECT_EQ(run.difference().pixels, 0);
}

// Still shapes around one that changes now and then (a blink, then a rest): once the first change
// has split the static layer, each later change draws only the changing shape's raster, never its
// still neighbours' again; a change inside a hidden child draws none at all.
TEST(RendererCache, ARasterIsNotDrawnAgainWhileWhatItHoldsIsUnchanged) {
  CacheRun run;
  auto back = std::make_shared<Shape>();
  back->beginFill(0xE0D0B0);
  back->drawRect(0, 0, 120, 100);
  run.stage->addChild(back);
  auto left = badge(0x4080F0), right = badge(0x40F080);
  left->setPosition(5, 10), right->setPosition(70, 60);
  auto blinker = std::make_shared<Container>();
  auto eye = badge(0xF04030), hidden = badge(0x101010);
  blinker->addChild(eye), blinker->addChild(hidden);
  hidden->setVisible(false);
  blinker->setPosition(40, 35);
  run.stage->addChild(left), run.stage->addChild(blinker), run.stage->addChild(right);
  run.renders(12);
  ASSERT_GT(run.cached.cachedRasters(), 0);
  for (int blink = 0; blink < 4; ++blink) {
    SCOPED_TRACE("blink " + std::to_string(blink));
    const std::uint64_t before = run.cached.rastersDrawn();
    eye->clear(), eye->beginFill(blink % 2 ? 0xF04030 : 0x3050F0), eye->drawRoundRect(0, 0, 40, 30, 12);
    run.renders(1);
    EXPECT_EQ(run.difference().pixels, 0);
    run.renders(12);
    EXPECT_EQ(run.difference().pixels, 0);
    if (blink > 0) {
      EXPECT_LE(run.cached.rastersDrawn() - before, 1u) << "only the blinking shape's";
    }
  }
  const std::uint64_t before = run.cached.rastersDrawn();
  hidden->setX(hidden->x() + 3);
  run.renders(12);
  EXPECT_EQ(run.cached.rastersDrawn(), before) << "a hidden child draws nothing";
  EXPECT_EQ(run.difference().pixels, 0);
}

// The black below a redrawn rectangle is left out only where the first drawing there paints every
// pixel of it opaque: a ball moving over each kind of background leaves no trail of old pixels.
TEST(RendererCache, TheBlackBelowIsLeftOutOnlyUnderAnOpaqueCover) {
  struct Case {
    const char* what;
    std::function<DisplayObjectPtr()> back;
  };
  auto shape = [](double w, double h, double alpha) {
    auto s = std::make_shared<Shape>();
    s->beginFill(0x3366AA, alpha);
    s->drawRect(0, 0, w, h);
    return s;
  };
  auto picture = [](int w, int h, std::uint32_t argb) {
    return std::make_shared<Picture>(std::make_shared<BitmapData>(w, h, true, argb));
  };
  const Case cases[] = {
      {"opaque shape over all", [&] { return shape(120, 100, 1); }},
      {"translucent shape over all", [&] { return shape(120, 100, 0.6); }},
      {"opaque shape over part", [&] { return shape(70, 100, 1); }},
      {"opaque shape under a mask", [&] {
         auto s = shape(120, 100, 1);
         auto m = std::make_shared<Shape>();
         m->beginFill(0), m->drawCircle(60, 50, 30);
         auto c = std::make_shared<Container>();
         c->addChild(s), c->addChild(m);
         s->setMask(m);
         return c;
       }},
      {"opaque picture over all", [&] { return picture(120, 100, 0xFF20A040); }},
      {"translucent picture over all", [&] { return picture(120, 100, 0x8020A040); }},
      {"opaque picture over part", [&] { return picture(120, 60, 0xFF20A040); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CacheRun run;
    run.stage->addChild(c.back());
    auto ball = badge(0xF04030);
    run.stage->addChild(ball);
    for (int i = 0; i < 24; ++i) {
      ball->setPosition(5 + 3 * i, 60 - 2 * i);
      run.renders(1);
      if (int n = run.difference().pixels) {
        ADD_FAILURE() << n << " pixels differ on render " << i;
        break;
      }
    }
  }
}
