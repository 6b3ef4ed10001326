#include <gtest/gtest.h>

#include <fstream>

#include "FreshLayouts.h"
#include "TempDir.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Clip.h"
#include "platform/display/Layouts.h"
#include "platform/display/Picture.h"
#include "platform/display/Stage.h"
#include "platform/display/SvgDocument.h"
#include "platform/time/Runtime.h"

using namespace plat;

// Pictures made ready beforehand (Clip::prepareFrame): read and rasterised off the main loop for a
// frame still to come, and kept through the next sweep of unshown pictures.
namespace {
// Fresh layouts reading their pictures from a folder of two SVG files, one.svg and two.svg.
struct PictureFolder {
  TempDir dir;
  FreshLayouts layouts{dir.path()};
  PictureFolder() {
    for (const char* name : {"one", "two"})
      std::ofstream(dir.path() + name + ".svg")
          << R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10"><rect width="20" height="10"/></svg>)";
  }
};
}  // namespace

// The frame, once entered, draws its pictures from rasters made at the scale they are drawn at.
TEST(PreparedPictures, AFrameToComeHasItsPicturesRasterisedBeforehand) {
  Runtime rt{std::make_unique<ManualClock>()};
  PictureFolder folder;
  ASSERT_TRUE(Layouts::loadString(R"(<symbol name="S" frames="2"><stop frame="1"/>
      <pic name="p" frames="1" src="one.svg" w="40"/><pic name="p" frames="2" src="two.svg" w="40"/></symbol>)",
                                  "s.xml"));
  auto stage = std::make_shared<Stage>();
  auto clip = Layouts::createClip("S");
  clip->setScale(1.5);
  stage->addChild(clip);
  clip->prepareFrame(2);
  rt.advance(1);  // the worker's result reaches the main loop
  clip->gotoAndStop(2);
  auto shown = clip->child<Picture>("p");
  ASSERT_TRUE(shown && shown->document());
  const double q = Picture::rasterScale(*shown->document(), shown->contentBounds(), shown->globalMatrix());
  EXPECT_EQ(q, 3);
  EXPECT_TRUE(shown->document()->hasRaster(q)) << "made ready before the frame";
  EXPECT_FALSE(shown->document()->hasRaster(2 * q));
}

// Unshown since it was made ready, it outlasts one sweep, not two.
TEST(PreparedPictures, APictureMadeReadyIsKeptThroughOneSweep) {
  PictureFolder folder;
  ASSERT_TRUE(Layouts::loadString(R"(<symbol name="S"><pic name="d" src="one.svg"/></symbol>)", "s.xml"));
  auto clip = Layouts::createClip("S");
  const SvgDocument* doc = clip->child<Picture>("d")->document().get();
  clip.reset();
  auto ready = std::make_shared<BitmapData>(40, 20, true);
  doc->adopt(2, ready);
  std::weak_ptr<BitmapData> kept = ready;
  ready.reset();
  Layouts::releaseUnshownRasters();
  EXPECT_FALSE(kept.expired()) << "made ready since the last sweep";
  Layouts::releaseUnshownRasters();
  EXPECT_TRUE(kept.expired());
}
