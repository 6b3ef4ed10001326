/*
 * Checks how display objects are turned into bitmaps, stepped frame by frame, stopped and played
 * as a tree, reordered and fitted into a box. The objects are small shapes and clips built in
 * code, so every expected number follows from the sizes given in the test. Picture tests set the
 * stretch factors first, then compare pixel sizes with logical ones. Stepping tests need the clip
 * under the root and move time on by running frames, so a notice can be pinned to an exact frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "AppEnv.h"
#include "events/GameEvent.h"
#include "helpers/DisplayHelper.h"
#include "helpers/DrawSprite.h"
#include "platform/display/Clip.h"
#include "platform/display/Shape.h"
#include "platform/display/SymbolDef.h"
#include "utils/GlobalConsts.h"

namespace {

// Fill colours carry no alpha, while pixels read back do: a RED fill reads as 0xFFFF0000.
constexpr std::uint32_t RED = 0xFF0000, BLUE = 0x0000FF;

// The offset goes into the drawing, not into the shape's position, so the bounds can start away
// from the shape's own origin.
std::shared_ptr<plat::Shape> rect(double x, double y, double w, double h, std::uint32_t rgb) {
  auto s = std::make_shared<plat::Shape>();
  s->beginFill(rgb);
  s->drawRect(x, y, w, h);
  s->endFill();
  return s;
}

// Stopped at once, so that afterwards only the stepping or an explicit goto or play moves it. It
// rests on frame 1.
std::shared_ptr<plat::Clip> clipOf(int frames) {
  auto def = std::make_shared<plat::SymbolDef>();
  def->name = "Steps";
  def->totalFrames = frames;
  auto c = std::make_shared<plat::Clip>(def);
  c->stop();
  return c;
}

// Pictures drawn at the screen's stretch factors, set through the environment's layout.
class DisplayHelperTest : public AppTest {};

TEST_F(DisplayHelperTest, AddBitmapDrawsAtScreenResolutionAndCoversTheObject) {
  struct Case {
    double SX, SY;
    int quality;
    int w, h;
  };
  // The pixel size is the logical size times the stretch: 100 x 1.5 = 150 and 100 x 1.35 = 135.
  // The last case shows that a higher quality leaves that size as it is.
  for (Case c : {Case{1, 1, 1, 100, 100}, Case{1.5, 1.35, 1, 150, 135}, Case{1.5, 1.35, 2, 150, 135}}) {
    SCOPED_TRACE(testing::Message() << c.SX << " x " << c.SY << " q" << c.quality);
    useLayout(false, c.SX, c.SY);
    auto kont = std::make_shared<plat::Container>();
    kont->addChild(rect(-20, 10, 100, 100, RED));
    kont->setPosition(300, 200);
    kont->setName("pic");
    kont->setAlpha(0.5);
    auto bmp = DisplayHelper::addBitmap(*kont, c.quality);
    ASSERT_TRUE(bmp->bitmapData());
    EXPECT_EQ(bmp->bitmapData()->width(), c.w);
    EXPECT_EQ(bmp->bitmapData()->height(), c.h);
    // Shown at the object's logical size and place, at the corner of its bounds.
    EXPECT_NEAR(bmp->width(), 100, 1e-9);
    EXPECT_NEAR(bmp->height(), 100, 1e-9);
    // The position plus the corner of the drawing: 300 - 20 = 280, and below 200 + 10 = 210.
    EXPECT_DOUBLE_EQ(bmp->x(), 280);
    EXPECT_DOUBLE_EQ(bmp->y(), 210);
    EXPECT_EQ(bmp->name(), "pic");
    EXPECT_DOUBLE_EQ(bmp->alpha(), 0.5);
    // The pixels are fully opaque although the object's alpha is 0.5: the alpha is carried by the
    // bitmap object, and having it in the pixels too would apply it twice. The probes near two
    // opposite corners show that the picture is filled to its edges.
    EXPECT_EQ(bmp->bitmapData()->getPixel32(c.w / 2, c.h / 2), 0xFFFF0000u);
    EXPECT_EQ(bmp->bitmapData()->getPixel32(1, 1), 0xFFFF0000u);
    EXPECT_EQ(bmp->bitmapData()->getPixel32(c.w - 2, c.h - 2), 0xFFFF0000u);
    // The object keeps its own scale.
    EXPECT_DOUBLE_EQ(kont->scaleX(), 1);
    EXPECT_DOUBLE_EQ(kont->scaleY(), 1);
    DisplayHelper::destroyBitmap(bmp);
    EXPECT_FALSE(bmp->bitmapData());
  }
}

TEST_F(DisplayHelperTest, ScaledObjectKeepsItsScaleAndGetsItsDisplayedSize) {
  useLayout(false, 1.5, 1.35);
  auto kont = rect(0, 0, 100, 100, BLUE);
  kont->setScaleX(2);
  kont->setScaleY(0.5);
  auto bmp = DisplayHelper::addBitmap(*kont);
  // The object's own scale counts as well as the stretch: 100 x 2 x 1.5.
  EXPECT_EQ(bmp->bitmapData()->width(), 300);
  EXPECT_EQ(bmp->bitmapData()->height(), 67);  // 100 x 0.5 x 1.35, cut to whole pixels
  EXPECT_DOUBLE_EQ(kont->scaleX(), 2);
  EXPECT_DOUBLE_EQ(kont->scaleY(), 0.5);
}

TEST_F(DisplayHelperTest, CroppedBitmapShowsExactlyTheStageArea) {
  useLayout(false, 1.125, 1.2);
  // Content starting left of and above the origin, ending before the stage's right and bottom edges.
  auto kont = std::make_shared<plat::Container>();
  kont->addChild(rect(-100, -60, 740, 760, RED));  // up to x 640, y 700
  kont->addChild(rect(640, -60, 500, 760, BLUE));  // x 640 to 1140
  auto bmp = DisplayHelper::addCroppedBitmap(*kont, 0, 0, 1280, 800);
  auto& d = bmp->bitmapData();
  // The size comes from the requested area, not from the content: 1280 x 1.125 = 1440 and 800 x
  // 1.2 = 960.
  ASSERT_EQ(d->width(), 1440);
  ASSERT_EQ(d->height(), 960);
  EXPECT_DOUBLE_EQ(bmp->x(), 0);
  EXPECT_DOUBLE_EQ(bmp->y(), 0);
  EXPECT_NEAR(bmp->width(), 1280, 1e-9);
  EXPECT_NEAR(bmp->height(), 800, 1e-9);
  // Logical x 640 is pixel 720; logical y 700 is pixel 840; x 1140 is pixel 1282.5.
  EXPECT_EQ(d->getPixel32(0, 0), 0xFFFF0000u);
  // Neighbouring pixels pin the colour edge. If the picture began at the content's left end, -100,
  // the edge would lie 112.5 pixels further right.
  EXPECT_EQ(d->getPixel32(719, 500), 0xFFFF0000u);
  EXPECT_EQ(d->getPixel32(720, 500), 0xFF0000FFu);
  // The probes keep clear of pixel 1282, which the object covers only by half.
  EXPECT_EQ(d->getPixel32(1281, 839), 0xFF0000FFu);
  EXPECT_EQ(d->getPixel32(1284, 500), 0xFFFFFFFFu);  // where the object does not reach: white
  EXPECT_EQ(d->getPixel32(100, 841), 0xFFFFFFFFu);

  // A cut that starts inside: its content, where it is.
  useLayout(false, 2, 2);
  kont->setPosition(10, 20);
  // The area is given in the object's own coordinates and the result is placed in its parent's: x
  // is 10 + 600 = 610. The colour edge falls at (640 - 600) x 2 = pixel 80, wherever the object
  // stands.
  auto part = DisplayHelper::addCroppedBitmap(*kont, 600, 0, 100, 50);
  EXPECT_DOUBLE_EQ(part->x(), 610);
  EXPECT_DOUBLE_EQ(part->y(), 20);
  EXPECT_EQ(part->bitmapData()->width(), 200);
  EXPECT_EQ(part->bitmapData()->getPixel32(79, 10), 0xFFFF0000u);  // logical 639
  EXPECT_EQ(part->bitmapData()->getPixel32(80, 10), 0xFF0000FFu);  // logical 640
}

TEST_F(DisplayHelperTest, NothingToDrawGivesAnEmptyPicture) {
  auto empty = std::make_shared<plat::Container>();
  auto bd = DrawSprite::getBitmapData(*empty, 2);
  EXPECT_EQ(bd->width(), 0);
  EXPECT_EQ(bd->height(), 0);
  auto flat = rect(0, 0, 100, 0.4, RED);
  // A height of 0.4 leaves no whole pixel row, and the width then reads 0 too, although the shape
  // is 100 wide.
  EXPECT_EQ(DrawSprite::getBitmapData(*flat)->width(), 0);
  auto mirrored = rect(0, 0, 50, 50, RED);
  mirrored->setScaleX(-1);
  // A negative scale also gives an empty picture, not a flipped one.
  EXPECT_EQ(DrawSprite::getBitmapData(*mirrored)->width(), 0);
  auto bmp = DisplayHelper::addBitmap(*empty);
  // Even with nothing to draw there is a bitmap object with data of width 0, so the result can be
  // used without a null check.
  ASSERT_TRUE(bmp);
  EXPECT_EQ(bmp->bitmapData()->width(), 0);
}

TEST_F(DisplayHelperTest, SteppingToTheEndAndBack) {
  auto clip = clipOf(10);
  root->addChild(clip);
  clip->gotoAndStop(3);
  std::vector<std::uint64_t> notices;
  auto conn =
      clip->on(GameEvent::ANIM_COMPLETE, [&](plat::Event&) { notices.push_back(runtime->frameCount()); });
  auto start = runtime->frameCount();
  DisplayHelper::playToEnd(clip);
  // One frame per step: seven steps lead from 3 to 10. The notice comes a frame later, on the
  // eighth, so the last frame has been reached before listeners hear of it.
  runtime->runFrames(7);
  EXPECT_EQ(clip->currentFrame(), 10);
  EXPECT_TRUE(notices.empty());
  runtime->runFrames(1);
  EXPECT_EQ(notices, std::vector<std::uint64_t>{start + 8});
  EXPECT_FALSE(DisplayHelper::isStepping(clip.get()));

  // Turning back in the middle cancels the forward stepping.
  notices.clear();
  clip->gotoAndStop(3);
  DisplayHelper::playToEnd(clip);
  runtime->runFrames(2);
  EXPECT_EQ(clip->currentFrame(), 5);
  start = runtime->frameCount();
  DisplayHelper::playReverseToStart(clip);
  // Four steps back from 5 reach frame 1, and the notice follows on the fifth. The extra frames
  // show that it comes once and that the cancelled forward run adds none.
  runtime->runFrames(4);
  EXPECT_EQ(clip->currentFrame(), 1);
  EXPECT_TRUE(notices.empty());
  runtime->runFrames(3);
  EXPECT_EQ(notices, std::vector<std::uint64_t>{start + 5});
  EXPECT_FALSE(clip->isPlaying());

  // Stopped on the way: no notice.
  notices.clear();
  DisplayHelper::playToEnd(clip);
  // The clip was left on frame 1, so two steps bring it to 3, where it must stay.
  runtime->runFrames(2);
  DisplayHelper::stopAndRemoveListeners(clip);
  runtime->runFrames(20);
  EXPECT_EQ(clip->currentFrame(), 3);
  EXPECT_TRUE(notices.empty());
}

TEST_F(DisplayHelperTest, SteppingEndsWhenTheClipLeavesTheView) {
  auto clip = clipOf(10);
  root->addChild(clip);
  int notices = 0;
  auto conn = clip->on(GameEvent::ANIM_COMPLETE, [&](plat::Event&) { ++notices; });
  DisplayHelper::playToEnd(clip);
  runtime->runFrames(2);
  root->removeChild(clip);
  // Stepping is checked after one more frame, and that frame takes no step: the clip is still on 3
  // later. Adding it back does not resume the run.
  runtime->runFrames(1);
  EXPECT_FALSE(DisplayHelper::isStepping(clip.get()));
  root->addChild(clip);
  runtime->runFrames(20);
  EXPECT_EQ(clip->currentFrame(), 3);
  EXPECT_EQ(notices, 0);

  // A clip dropped by its owner takes its stepping with it.
  DisplayHelper::playToEnd(clip);
  root->removeChild(clip);
  // Kept only to ask about the clip by its address; the object may be gone after the reset, so the
  // test never dereferences it.
  const plat::Clip* raw = clip.get();
  clip.reset();
  runtime->runFrames(2);
  EXPECT_FALSE(DisplayHelper::isStepping(raw));
}

TEST_F(DisplayHelperTest, MassStopAndPlayReachClipsInsidePlainContainers) {
  auto top = clipOf(5);
  auto plain = std::make_shared<plat::Container>();
  auto inner = clipOf(8);
  auto deeper = clipOf(4);
  top->addChild(plain);
  plain->addChild(inner);
  inner->addChild(deeper);
  for (auto& c : {top, inner, deeper}) c->gotoAndPlay(3);

  // Frame 0 means stop where you are, so the clips stay on 3. Without the argument, as further
  // down, they return to frame 1.
  DisplayHelper::massStop(top, 0);
  for (auto& c : {top, inner, deeper}) {
    EXPECT_FALSE(c->isPlaying());
    EXPECT_EQ(c->currentFrame(), 3);
  }
  DisplayHelper::massPlay(top);
  for (auto& c : {top, inner, deeper}) EXPECT_TRUE(c->isPlaying());
  DisplayHelper::massStop(top);
  for (auto& c : {top, inner, deeper}) {
    EXPECT_FALSE(c->isPlaying());
    EXPECT_EQ(c->currentFrame(), 1);
  }
}

TEST_F(DisplayHelperTest, MoveToTop) {
  auto parent = std::make_shared<plat::Container>();
  auto a = rect(0, 0, 1, 1, RED), b = rect(0, 0, 1, 1, RED), c = rect(0, 0, 1, 1, RED);
  parent->addChild(a);
  parent->addChild(b);
  parent->addChild(c);
  DisplayHelper::moveToTop(a);
  // The top is the last index, 2 of three children.
  EXPECT_EQ(parent->getChildIndex(a.get()), 2);
  auto orphan = rect(0, 0, 1, 1, RED);
  DisplayHelper::moveToTop(orphan);  // nothing
  EXPECT_EQ(orphan->parent(), nullptr);
}

TEST_F(DisplayHelperTest, ProportionalScaleToFitsTheBox) {
  struct Case {
    double w, h, maxW, maxH, outW, outH;
  };
  // The smaller of the two ratios scales both sides: 100x300 into 90x60 gives 0.9 and 0.2, so
  // 20x60. Small objects are enlarged too, as 20x10 grows fivefold.
  for (Case c :
       {Case{200, 100, 100, 100, 100, 50}, Case{50, 100, 100, 100, 50, 100}, Case{20, 10, 100, 100, 100, 50},
        Case{100, 300, 90, 60, 20, 60}, Case{40, 40, 100, 80, 80, 80}}) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " into " << c.maxW << "x" << c.maxH);
    auto o = rect(0, 0, c.w, c.h, RED);
    DisplayHelper::proportionalScaleTo(*o, c.maxW, c.maxH);
    EXPECT_NEAR(o->width(), c.outW, 1e-9);
    EXPECT_NEAR(o->height(), c.outH, 1e-9);
  }
  // The container's aspect ratio, when one is given.
  auto o = rect(0, 0, 10, 10, RED);
  auto box = rect(0, 0, 300, 100, RED);
  // The box is 3 to 1, so the width of 150 brings a height of 50, and the square object is
  // stretched to that shape.
  DisplayHelper::proportionalScaleTo(*o, 150, 150, box.get());
  EXPECT_NEAR(o->width(), 150, 1e-9);
  EXPECT_NEAR(o->height(), 50, 1e-9);
  // A size of zero changes nothing.
  auto flat = rect(0, 0, 100, 0, RED);
  auto empty = std::make_shared<plat::Container>();
  flat->setScaleX(1);
  DisplayHelper::proportionalScaleTo(*flat, 100, 100);
  DisplayHelper::proportionalScaleTo(*empty, 100, 100);
  auto normal = rect(0, 0, 10, 10, RED);
  // A zero side of the target box also leaves the scale at 1; computing a ratio from it would
  // shrink the object to nothing.
  DisplayHelper::proportionalScaleTo(*normal, 0, 100);
  EXPECT_DOUBLE_EQ(flat->scaleX(), 1);
  EXPECT_DOUBLE_EQ(empty->scaleX(), 1);
  EXPECT_DOUBLE_EQ(empty->scaleY(), 1);
  EXPECT_DOUBLE_EQ(normal->scaleX(), 1);
  EXPECT_DOUBLE_EQ(normal->scaleY(), 1);
}

}  // namespace
