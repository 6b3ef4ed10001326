/*
 * Tests how display objects pass events up to their parents and how they learn that they join or
 * leave the stage. The listeners live as long as their Connection objects, so the tests hold these
 * in local variables.
 */
#include <gtest/gtest.h>

#include "platform/display/Stage.h"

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
  // The true makes the event bubble; it climbs from b to a, where stopPropagation() keeps it from
  // the stage.
  Event e("x", true);
  b->dispatch(e);
  EXPECT_EQ(seen, (std::vector<std::string>{"b", "a"}));
}

TEST(DisplayTree, StageEntryAndExitRunForTheObjectItselfWhileConnected) {
  auto stage = std::make_shared<Stage>();
  auto box = std::make_shared<Container>();
  auto kid = std::make_shared<Container>();
  box->addChild(kid);
  int in = 0, out = 0;
  Connection a = box->onStageEntry([&] { ++in; });
  Connection b = box->onStageExit([&] { ++out; });
  stage->addChild(box);
  EXPECT_EQ(in, 1) << "the child joining with it does not count again";
  box->removeChild(kid);
  EXPECT_EQ(out, 0);
  stage->removeChild(box);
  EXPECT_EQ(out, 1);
  // Only the exit listener is cut, so the second round raises in to 2 and leaves out at 1.
  b.disconnect();
  stage->addChild(box);
  stage->removeChild(box);
  EXPECT_EQ(in, 2);
  EXPECT_EQ(out, 1);
}
