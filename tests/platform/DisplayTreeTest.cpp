#include <gtest/gtest.h>

#include "platform/Stage.h"

using namespace plat;

TEST(DisplayTree, BubblesAlongParentChainAndStops) {
  auto stage = std::make_shared<Stage>();
  auto a = std::make_shared<Container>();
  auto b = std::make_shared<Container>();
  stage->addChild(a);
  a->addChild(b);
  std::vector<std::string> seen;
  auto c1 = b->on("x", [&](Event&) { seen.push_back("b"); });
  auto c2 = a->on("x", [&](Event& e) { seen.push_back("a"), e.stopPropagation(); });
  auto c3 = stage->on("x", [&](Event&) { seen.push_back("stage"); });
  Event e("x", true);
  b->dispatch(e);
  EXPECT_EQ(seen, (std::vector<std::string>{"b", "a"}));
}
