/*
 * Checks which object a point on the stage lands on, and the bounds this rests on. Small trees of
 * boxes, circles and pictures are placed on a stage, then asked in two ways: hitTestPoint puts the
 * question to one object, while hitTarget lets the stage choose among its descendants. Points are
 * given in stage coordinates, so positions and scales of the parents count.
 */
#include <gtest/gtest.h>

#include "platform/display/Bitmap.h"
#include "platform/display/Picture.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"

using namespace plat;

namespace {
// The rectangle is drawn from the shape's own origin and then moved, so x and y are its position
// in the parent, not part of its drawing.
std::shared_ptr<Shape> box(double x, double y, double w, double h, double alpha = 1) {
  auto s = std::make_shared<Shape>();
  s->beginFill(0xFF0000, alpha);
  s->drawRect(0, 0, w, h);
  s->endFill();
  s->setPosition(x, y);
  return s;
}
}  // namespace

TEST(Hit, BoundsOfShapesAndStrokesInAnySpace) {
  auto stage = std::make_shared<Stage>();
  auto c = std::make_shared<Container>();
  stage->addChild(c);
  c->setPosition(10, 20);
  c->setScale(2);
  auto s = std::make_shared<Shape>();
  s->lineStyle(4, 0);
  s->drawCircle(0, 0, 10);  // stroke only: bounds grow by half the line
  c->addChild(s);
  // Radius 10 plus half of the 4-wide line reaches 12 from the centre, hence -12 and a width of
  // 24.
  Rect local = s->getBounds(s.get());
  EXPECT_DOUBLE_EQ(local.x, -12);
  EXPECT_DOUBLE_EQ(local.width, 24);
  // With nullptr the bounds include the parent's position and scale: the left edge is 10 + 2 * -12
  // = -14, and the height is 2 * 24 = 48.
  Rect g = s->getBounds(nullptr);
  EXPECT_DOUBLE_EQ(g.x, 10 - 24);
  EXPECT_DOUBLE_EQ(g.height, 48);
  EXPECT_DOUBLE_EQ(c->width(), 48);
  // Setting a width works through the scale: 48 wide at scale 2 becomes 24 wide at scale 1.
  c->setWidth(24);
  EXPECT_DOUBLE_EQ(c->scaleX(), 1);
}

TEST(Hit, HiddenNeverHitAlphaZeroFillHits) {
  auto stage = std::make_shared<Stage>();
  auto ghost = box(0, 0, 50, 50, 0);  // an invisible touch area
  auto hidden = box(100, 0, 50, 50);
  hidden->setVisible(false);
  auto parent = std::make_shared<Container>();
  parent->addChild(box(200, 0, 50, 50));
  stage->addChild(ghost), stage->addChild(hidden), stage->addChild(parent);
  EXPECT_TRUE(ghost->hitTestPoint(25, 25));
  EXPECT_EQ(stage->hitTarget({25, 25}), ghost);
  EXPECT_FALSE(hidden->hitTestPoint(125, 25));
  EXPECT_EQ(stage->hitTarget({125, 25}), nullptr) << "the hidden box is skipped";
  // The box keeps its own visible flag; only its parent is switched off.
  parent->setVisible(false);
  EXPECT_FALSE(parent->getChildAt(0)->hitTestPoint(225, 25)) << "a hidden ancestor hides it";
  // A circle is hit on its shape, not its bounding box (unless asked).
  auto ring = std::make_shared<Shape>();
  ring->beginFill(0);
  ring->drawCircle(0, 0, 10);
  ring->setPosition(400, 400);
  stage->addChild(ring);
  // The point is 9 left of and 9 above the centre, about 12.7 away and so outside the radius of
  // 10, but inside the box that starts at 390.
  EXPECT_FALSE(ring->hitTestPoint(391, 391));
  EXPECT_TRUE(ring->hitTestPoint(391, 391, false));
  EXPECT_TRUE(ring->hitTestPoint(400, 409));
}

TEST(Hit, MaskLimitsHitsEvenWhenHidden) {
  auto stage = std::make_shared<Stage>();
  auto content = box(0, 0, 100, 100);
  auto mask = box(0, 0, 50, 50, 0.5);
  mask->setVisible(false);  // masks still clip when hidden, and are never hit themselves
  stage->addChild(content), stage->addChild(mask);
  content->setMask(mask);
  EXPECT_TRUE(content->hitTestPoint(25, 25));
  // Inside the 100-wide content but outside the 50-wide mask.
  EXPECT_FALSE(content->hitTestPoint(75, 75));
  EXPECT_EQ(stage->hitTarget({25, 25}), content);
  EXPECT_EQ(stage->hitTarget({75, 75}), nullptr);
  // The mask was added after the content and so lies above it; as an ordinary shape it would take
  // this hit.
  mask->setVisible(true);
  EXPECT_EQ(stage->hitTarget({25, 25}), content) << "a mask takes no hits of its own";
  // Letting go of the mask also clears its mask state, and the part it had cut off can be hit
  // again.
  content->setMask(nullptr);
  EXPECT_FALSE(mask->isMask());
  EXPECT_TRUE(content->hitTestPoint(75, 75));
}

TEST(Hit, MouseChildrenOffGivesTheContainer) {
  auto stage = std::make_shared<Stage>();
  auto c = std::make_shared<Container>();
  c->addChild(box(0, 0, 10, 10));
  stage->addChild(c);
  EXPECT_EQ(stage->hitTarget({5, 5}), c->getChildAt(0));
  // The child still provides the area that is hit, since the container draws nothing itself, but
  // the container is now reported.
  c->setMouseChildren(false);
  EXPECT_EQ(stage->hitTarget({5, 5}), c);
}

TEST(Hit, VectorPictureIsHitWhereItIsDrawn) {
  std::string err;
  auto doc = SvgDocument::fromData(
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100"><circle cx="50" cy="50" r="50" fill="#f00"/></svg>)",
      err);
  ASSERT_TRUE(doc) << err;
  auto stage = std::make_shared<Stage>();
  // The doubled circle has its centre at (100, 100) and a radius of 100. The point (10, 10) is
  // about 127 away from it, in a corner the circle leaves empty.
  auto pic = std::make_shared<Picture>(doc, Rect{0, 0, 200, 200});  // drawn at twice its size
  stage->addChild(pic);
  EXPECT_TRUE(pic->hitTestPoint(100, 100));
  EXPECT_FALSE(pic->hitTestPoint(10, 10)) << "a transparent corner of the box";
  EXPECT_TRUE(pic->hitTestPoint(10, 10, false)) << "the bounding box when asked";
}

TEST(Hit, AnObjectScaledToNothingIsNeverHit) {
  auto stage = std::make_shared<Stage>();
  auto flat = box(0, 0, 50, 50);  // contains its own origin, where every point would map
  flat->setScaleX(0);
  auto holder = std::make_shared<Container>();
  holder->addChild(box(0, 0, 50, 50));
  holder->setScaleY(0);
  stage->addChild(flat), stage->addChild(holder);
  EXPECT_FALSE(flat->hitTestPoint(300, 300));
  // Even the bounding box test refuses, at the very point where the flattened box lies.
  EXPECT_FALSE(flat->hitTestPoint(0, 0, false));
  // This box has a normal scale of its own; the zero scale of its parent is enough to rule it out.
  EXPECT_FALSE(holder->getChildAt(0)->hitTestPoint(300, 300));
  EXPECT_EQ(stage->hitTarget({300, 300}), nullptr);
  EXPECT_EQ(stage->hitTarget({0, 0}), nullptr);
}
