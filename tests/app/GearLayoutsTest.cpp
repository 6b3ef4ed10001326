// The shipped gear layouts against the pictures they are drawn with: in every scene of both
// layouts each axle's large gear lies on the machine board, placed gears only mesh at their teeth,
// and the tray gears lie side by side in the tray without covering each other.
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
  // The board and the tray of the backgrounds, in the layout's 1024-wide coordinates.
  struct Layout {
    const char* file;
    double boardTop, boardBottom;
  } layouts[] = {{"gears.xml", 70, 570}, {"gears_TV.xml", 67, 548}};
  const double boardLeft = 58, boardRight = 966, trayLeft = 10, trayRight = 1014;
  for (const auto& l : layouts) {
    const auto all = scenes(l.file);
    ASSERT_EQ(all.size(), 10u) << l.file;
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
        EXPECT_TRUE(a.x1 - smallR >= trayLeft && a.x1 + smallR <= trayRight) << "tray gear " << i;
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
