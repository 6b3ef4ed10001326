/*
 * Checks how events travel through a stage > scene > button chain, and what happens when handlers
 * change the listeners, the tree or the dispatcher itself mid-dispatch. Handlers append names to a
 * shared log, and a test compares the log with the order it expects. A listener lasts while its
 * connection does, so clearing cs between two dispatches detaches what was registered through it.
 */
#include <gtest/gtest.h>

#include "platform/display/Stage.h"

using namespace plat;

namespace {
struct Tree : ::testing::Test {
  std::shared_ptr<Stage> stage = std::make_shared<Stage>();
  ContainerPtr scene = std::make_shared<Container>();
  ContainerPtr button = std::make_shared<Container>();
  std::vector<std::string> log;
  Connections cs;
  void SetUp() override {
    stage->addChild(scene);
    scene->addChild(button);
  }
  // The handler keeps its own copy of s but writes through this, so it must not run after the
  // fixture is gone.
  Handler logAs(std::string s) {
    return [this, s](Event&) { log.push_back(s); };
  }
};
}  // namespace

TEST_F(Tree, StoppingEndsTheBubblingButNotTheRestOfTheObjectsListeners) {
  cs += button->on("tap", logAs("button1"));
  cs += button->on("tap", [&](Event& e) {
    log.push_back("button2");
    // Ends only the climb to the scene; button3 sits on the same object and still runs.
    e.stopPropagation();
  });
  cs += button->on("tap", logAs("button3"));
  cs += scene->on("tap", logAs("scene"));
  Event e("tap", true);
  button->dispatch(e);
  EXPECT_EQ(log, (std::vector<std::string>{"button1", "button2", "button3"}));
  log.clear();
  Event flat("tap", false);  // a non-bubbling event stays at its target
  // Drops the button's listeners, so a log entry could now come only from the scene.
  cs.clear();
  cs += scene->on("tap", logAs("scene"));
  button->dispatch(flat);
  EXPECT_TRUE(log.empty());
}

TEST_F(Tree, ListenersAddedOrRemovedDuringADispatch) {
  Connection later, victim;
  cs += button->on("tap", [&](Event&) {
    log.push_back("first");
    // Registered while "tap" is being dispatched, so it is not called in this round.
    later = button->on("tap", logAs("added"));
    victim.disconnect();
  });
  // Registered after the first handler, so it is still waiting its turn when that handler
  // disconnects it.
  victim = button->on("tap", logAs("removed"));
  Event e("tap");
  button->dispatch(e);
  EXPECT_EQ(log, (std::vector<std::string>{"first"}));
  log.clear();
  // Not held by cs, so it needs its own disconnect or "added" would be logged below.
  later.disconnect();
  cs.clear();
  button->dispatch("tap");
  EXPECT_TRUE(log.empty());
}

TEST_F(Tree, TheSameKeyedHandlerTwiceHasNoExtraEffect) {
  int n = 0;
  // The two lambdas have different types; the shared address of key is what marks them as the same
  // handler.
  static const int key = 0;
  cs += button->on(
      "tap", [&](Event&) { ++n; }, &key);
  Connection second = button->on(
      "tap", [&](Event&) { ++n; }, &key);
  EXPECT_FALSE(second.connected());
  button->dispatch("tap");
  EXPECT_EQ(n, 1);
}

TEST_F(Tree, AnObjectOutOfTheViewReachesOnlyItsOwnListeners) {
  auto loose = std::make_shared<Container>();
  auto child = std::make_shared<Container>();
  loose->addChild(child);
  cs += child->on("tap", logAs("child"));
  cs += loose->on("tap", logAs("loose parent"));
  // The event may bubble, yet the loose parent hears nothing because the pair was never added to
  // the stage.
  Event e("tap", true);
  child->dispatch(e);
  EXPECT_EQ(log, (std::vector<std::string>{"child"}));
}

TEST_F(Tree, BubblingFollowsTheChainAsItStoodAtDispatch) {
  auto other = std::make_shared<Container>();
  stage->addChild(other);
  // Moves the button under other mid-dispatch; the path stays button, scene, stage, so other logs
  // nothing.
  cs += button->on("tap", [&](Event&) { other->addChild(button); });
  cs += scene->on("tap", logAs("scene"));
  cs += other->on("tap", logAs("other"));
  cs += stage->on("tap", logAs("stage"));
  Event e("tap", true);
  button->dispatch(e);
  EXPECT_EQ(log, (std::vector<std::string>{"scene", "stage"}));
}

TEST_F(Tree, AHandlerMayDestroyAPlainDispatcher) {
  auto d = std::make_unique<EventDispatcher>();
  int after = 0;
  // Destroys the dispatcher while its own dispatch is still running: the second listener must be
  // skipped and b must report itself disconnected.
  auto a = d->on("go", [&](Event&) { d.reset(); });
  auto b = d->on("go", [&](Event&) { ++after; });
  d->dispatch("go");
  EXPECT_EQ(d, nullptr);
  EXPECT_EQ(after, 0);
  EXPECT_FALSE(b.connected());
}
