#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "AppEnv.h"
#include "objects/avatar/AvatarLoader.h"
#include "utils/AvatarManager.h"
#include "utils/GlobalConsts.h"
#include "utils/ProjectVars.h"

// Avatar views on fixture pictures (tests/fixtures/avatar/pic/avatar): "red" and "blue" are
// 100 by 200 with a 10-pixel transparent margin, so the drop shadow shows inside the box.
namespace {

const char* kList = R"(<databaze>
  <polozka typ="0" soubor="red"/>
  <polozka typ="1" soubor="blue"/>
  <polozka typ="1" soubor="missing"/>
</databaze>)";

class AvatarLoaderTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ProjectVars::PIC_DIR = LUMEKO_FIXTURES_DIR "/avatar/pic/";
    ASSERT_TRUE(AvatarManager::getInstance().nactiXML(kList));
  }
  // Lets the loads started so far report.
  void settle() {
    for (int i = 0; i < 4; ++i) runtime->advance(1);
  }
  std::shared_ptr<AvatarLoader> show(std::vector<int> avatar, double w, double h) {
    auto v = std::make_shared<AvatarLoader>(std::move(avatar), plat::Rect{0, 0, w, h});
    v->setPosition(30, 40);
    root->addChild(v);
    return v;
  }
  static std::uint32_t centrePixel(const AvatarLoader& v) {
    auto& d = v.bitmap()->bitmapData();
    return d->getPixel32(d->width() / 2, d->height() / 2);
  }
};

// The picture fills the box, stretched on each axis, at screen resolution: one bitmap pixel per
// screen pixel, shown at the box's logical size.
TEST_F(AvatarLoaderTest, SizedToItsBoxAtScreenResolution) {
  useLayout(false, 1.5, 1.35);
  for (auto [w, h] : {std::pair{45.0, 60.0}, {207.0, 279.0}, {319.0, 429.0}, {120.0, 40.0}}) {
    SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
    auto v = show({0, 0, 0}, w, h);
    settle();
    ASSERT_TRUE(v->bitmap());
    ASSERT_EQ(v->numChildren(), 1);
    auto& d = v->bitmap()->bitmapData();
    EXPECT_NEAR(d->width(), w * 1.5, 1);
    EXPECT_NEAR(d->height(), h * 1.35, 1);
    EXPECT_NEAR(v->width(), w, 1);
    EXPECT_NEAR(v->height(), h, 1);
    EXPECT_EQ(v->bitmap()->x(), 0);
    EXPECT_EQ(v->bitmap()->y(), 0);
    EXPECT_EQ(centrePixel(*v), 0xFFFF0000u);
    // The shadow falls right and down, inside the box; the margin above the picture stays clear.
    int belowPicture = static_cast<int>(d->height() * 0.97);
    EXPECT_GT(d->getPixel32(d->width() / 2, belowPicture) >> 24, 0u);
    EXPECT_EQ(d->getPixel32(d->width() / 2, 1) >> 24, 0u);
    root->removeChild(v);
  }
}

// Only the newest picture shows, however the loads cross.
TEST_F(AvatarLoaderTest, ChangeWhileLoadingShowsOnlyTheNewest) {
  auto v = show({0, 0, 0}, 45, 60);
  v->changeAvatar({1, 1, 1});
  settle();
  ASSERT_EQ(v->numChildren(), 1);
  EXPECT_EQ(centrePixel(*v), 0xFF0000FFu);

  auto old = v->bitmap();
  v->changeAvatar({0, 0, 0});
  EXPECT_EQ(v->numChildren(), 0) << "the old picture goes at once";
  EXPECT_FALSE(old->bitmapData()) << "and its pixels are freed";
  settle();
  ASSERT_EQ(v->numChildren(), 1);
  EXPECT_EQ(centrePixel(*v), 0xFFFF0000u);
}

// An index outside the catalogue, or a picture that cannot be loaded, leaves the box empty.
TEST_F(AvatarLoaderTest, UnknownAvatarOrMissingPictureShowsAnEmptyBox) {
  for (std::vector<int> avatar : {std::vector<int>{99, 99, 99}, {-1, -1, -1}, {}, {2, 2, 2}}) {
    auto v = show({1, 1, 1}, 45, 60);
    settle();
    v->changeAvatar(avatar);
    settle();
    EXPECT_EQ(v->numChildren(), 0);
    EXPECT_FALSE(v->loading());
    root->removeChild(v);
  }
}

// Leaving the view drops a load in progress and frees the bitmap shown.
TEST_F(AvatarLoaderTest, RemovedViewReleasesItsPicture) {
  auto loadingView = show({0, 0, 0}, 45, 60);
  root->removeChild(loadingView);
  settle();
  EXPECT_EQ(loadingView->numChildren(), 0);

  auto shown = show({0, 0, 0}, 45, 60);
  settle();
  auto bmp = shown->bitmap();
  ASSERT_TRUE(bmp && bmp->bitmapData());
  root->removeChild(shown);
  EXPECT_FALSE(bmp->bitmapData());
  EXPECT_EQ(shown->numChildren(), 0);
}

}  // namespace
