/*
 * Tests the random helpers in two ways: with a fixed source value, to reach the exact ends of a
 * range, and with a seeded generator, to check coverage and repetition. The source is shared by
 * the process, so the fixture removes its stub after each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "helpers/ArrayHelper.h"
#include "helpers/NumberHelper.h"
#include "utils/Random.h"

namespace {

class RandomTest : public ::testing::Test {
 protected:
  void TearDown() override { Random::setSourceForTests(nullptr); }
  void stub(double r) {
    Random::setSourceForTests([r] { return r; });
  }
};

// The largest double below 1, the highest value of a source that never reaches 1 itself.
const double kAlmostOne = std::nextafter(1.0, 0.0);

TEST_F(RandomTest, IntegerDrawsStayWithinBoundsAtTheEdgesOfTheSource) {
  // Both ends can be drawn, so 0..3 has four values: 0.5 * 4 gives 2, and just under 1 gives 3. In
  // the last case the range is wider than an int can hold, so its width needs a larger type.
  struct Case {
    double r;
    int l, h, expect;
  };
  const Case cases[] = {
      {0.0, 0, 3, 0},
      {kAlmostOne, 0, 3, 3},
      {0.5, 0, 3, 2},
      {kAlmostOne, -5, -2, -2},
      {0.0, 7, 7, 7},
      {kAlmostOne, 7, 7, 7},
      {kAlmostOne, 0, 1000000000, 1000000000},
      {kAlmostOne, -2000000000, 2000000000, 2000000000},
  };
  for (const Case& c : cases) {
    stub(c.r);
    EXPECT_EQ(NumberHelper::randomRange(c.l, c.h), c.expect) << c.r << " " << c.l << ".." << c.h;
  }
  stub(kAlmostOne);
  EXPECT_EQ(NumberHelper::randomUint(0), 0);
  EXPECT_EQ(NumberHelper::randomUint(1000000000), 1000000000);
  EXPECT_LT(NumberHelper::randomNumber(2, 5), 5.0);
}

TEST_F(RandomTest, SeededDrawsCoverTheRangeAndRepeat) {
  Random::seed(42);
  std::set<int> seen;
  std::vector<int> first;
  for (int i = 0; i < 400; ++i) {
    int v = NumberHelper::randomRange(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 3);
    seen.insert(v);
    first.push_back(v);
    EXPECT_EQ(NumberHelper::randomUint(0), 0);
  }
  EXPECT_EQ(seen.size(), 4u);
  Random::seed(42);
  for (int i = 0; i < 400; ++i) {
    ASSERT_EQ(NumberHelper::randomRange(0, 3), first[static_cast<std::size_t>(i)]);
    // Called here as in the first round, so both rounds use the source in the same way even if
    // this call takes a draw.
    NumberHelper::randomUint(0);
  }
}

TEST_F(RandomTest, RingPointsLieInTheRing) {
  Random::seed(7);
  for (int i = 0; i < 500; ++i) {
    plat::Point p = NumberHelper::randomAnglePoint(0, 100);
    EXPECT_LE(std::hypot(p.x, p.y), 100.0 + 1e-9);
    plat::Point q = NumberHelper::randomAnglePoint(50, 50);
    EXPECT_NEAR(std::hypot(q.x, q.y), 50.0, 1e-9);
  }
  // A source near 1 gives the inner radius, so the distance shrinks from 100 towards 20 as the
  // drawn value grows.
  stub(kAlmostOne);
  plat::Point inner = NumberHelper::randomAnglePoint(20, 100);
  EXPECT_NEAR(std::hypot(inner.x, inner.y), 20.0, 1e-6);
}

TEST_F(RandomTest, ShuffleIsAPermutationThatLeavesItsArgument) {
  Random::seed(3);
  const std::vector<int> empty;
  EXPECT_TRUE(ArrayHelper::shuffle(empty).empty());
  const std::vector<int> arr = {1, 2, 3, 4};
  std::set<std::vector<int>> orders;
  for (int i = 0; i < 500; ++i) {
    std::vector<int> s = ArrayHelper::shuffle(arr);
    std::vector<int> sorted = s;
    // Sorting a copy shows that no element was lost or doubled, whatever the order.
    std::sort(sorted.begin(), sorted.end());
    ASSERT_EQ(sorted, arr);
    orders.insert(s);
  }
  EXPECT_EQ(arr, (std::vector<int>{1, 2, 3, 4}));
  // There are 4! = 24 orders, and 500 shuffles give each about 21 chances.
  EXPECT_EQ(orders.size(), 24u);  // every order of four elements occurs
}

TEST_F(RandomTest, Membership) {
  EXPECT_FALSE(ArrayHelper::obsahujePrvek(std::vector<int>{}, 0));
  EXPECT_TRUE(ArrayHelper::obsahujePrvek(std::vector<int>{0, 2, 0}, 2));
  EXPECT_FALSE(ArrayHelper::obsahujePrvek(std::vector<int>{0, 2, 0}, 1));
}

}  // namespace
