// The shipped gear layouts against the pictures they are drawn with: in every scene of both
// layouts each axle's large gear lies on the machine board clear of its corner screws, placed gears
// only mesh at their teeth, and the tray gears lie side by side inside the tray's rim without
// covering each other.
#include <gtest/gtest.h>

#include <cmath>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "objects/gears/Kolo.h"
#include "platform/display/Image.h"

namespace {

struct Gear {
  double x, y, x1, y1;
  int typ;
};

// Radius to the tips of the teeth of a gear picture.
double tipRadius(const std::string& file) {
  auto img = plat::loadImageFile(std::string(LUMEKO_ASSETS_DIR) + "/pic/gears/" + file);
  EXPECT_TRUE(img.bitmap) << file << ": " << img.error;
  return img.bitmap ? img.bitmap->width() / 2.0 - Kolo::PICTURE_PAD : 0;
}

std::vector<std::vector<Gear>> scenes(const std::string& file) {
  pugi::xml_document doc;
  EXPECT_TRUE(doc.load_file((std::string(LUMEKO_ASSETS_DIR) + "/xml/" + file).c_str())) << file;
  std::vector<std::vector<Gear>> out;
  for (auto s : doc.child("databaze").children("scena")) {
    out.emplace_back();
    for (auto g : s.children("polozka"))
      out.back().push_back({g.child("sX").text().as_double(), g.child("sY").text().as_double(),
                            g.child("sX1").text().as_double(), g.child("sY1").text().as_double(),
                            g.child("typ").text().as_int()});
  }
  return out;
}

TEST(GearLayouts, GearsStandOnTheBoardAndInTheTrayWithoutCoveringEachOther) {
  const double smallR = tipRadius("hra5KoloMale1.png");
  const double outline = 3;  // half a gear's outline lies outside its tips
  // The board, its corner screws (radius with the outline) and the tray's rim (inner edges) of the
  // backgrounds, in the layout's 1024-wide coordinates.
  struct Layout {
    const char* file;
    double boardTop, boardBottom, trayTop, stageHeight;
  } layouts[] = {{"gears.xml", 70, 570, 600, 800}, {"gears_TV.xml", 67, 548, 576, 768}};
  const double boardLeft = 58, boardRight = 966, trayLeft = 14, trayRight = 1010;
  const double screwInset = 28, screwR = 12;
  for (const auto& l : layouts) {
    const auto all = scenes(l.file);
    ASSERT_EQ(all.size(), 10u) << l.file;
    std::vector<std::pair<double, double>> screws;
    for (double x : {boardLeft + screwInset, boardRight - screwInset})
      for (double y : {l.boardTop + screwInset, l.boardBottom - screwInset}) screws.push_back({x, y});
    for (std::size_t s = 0; s < all.size(); ++s) {
      SCOPED_TRACE(std::string(l.file) + " scene " + std::to_string(s));
      const auto& gears = all[s];
      ASSERT_GE(gears.size(), 8u);
      for (std::size_t i = 0; i < gears.size(); ++i) {
        const Gear& a = gears[i];
        ASSERT_TRUE(a.typ >= 1 && a.typ <= 11) << i;
        const double r = tipRadius("hra5Kolo" + std::to_string(a.typ) + ".png");
        EXPECT_TRUE(a.x - r >= boardLeft && a.x + r <= boardRight && a.y - r >= l.boardTop &&
                    a.y + r <= l.boardBottom)
            << "gear " << i << " at " << a.x << "," << a.y << " runs off the board";
        for (auto [sx, sy] : screws)
          EXPECT_GE(std::hypot(a.x - sx, a.y - sy), r + outline + screwR) << "gear " << i << " over a screw";
        const double inTray = smallR + outline;
        EXPECT_TRUE(a.x1 - inTray >= trayLeft && a.x1 + inTray <= trayRight && a.y1 - inTray >= l.trayTop &&
                    a.y1 + inTray <= l.stageHeight)
            << "tray gear " << i << " at " << a.x1 << "," << a.y1 << " over the tray's rim";
        for (std::size_t j = 0; j < i; ++j) {
          const Gear& b = gears[j];
          const double rb = tipRadius("hra5Kolo" + std::to_string(b.typ) + ".png");
          EXPECT_GE(std::hypot(a.x - b.x, a.y - b.y), 0.8 * (r + rb)) << "placed gears " << j << " and " << i;
          EXPECT_GE(std::hypot(a.x1 - b.x1, a.y1 - b.y1), 2 * smallR) << "tray gears " << j << " and " << i;
        }
      }
    }
  }
}

}  // namespace
