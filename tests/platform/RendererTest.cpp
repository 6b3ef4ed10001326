#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>

#include "platform/display/Bitmap.h"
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
