// A scene that leaves the stage leaves nothing running: no timer or load task, no frame
// subscriber, no tween and no listener it added to anything outside itself or in its own tree;
// and once destroyed, nothing it left behind calls into it (AddressSanitizer watches the frames
// and the time that run after it is gone).
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "AppEnv.h"
#include "utils/GlobalSettings.h"
#include "utils/RateManager.h"

namespace {

// The listeners on each object of a tree.
void listeners(const plat::DisplayObjectPtr& o, std::map<plat::DisplayObjectPtr, std::size_t>& out) {
  out[o] = o->listenerCount();
  if (auto* c = dynamic_cast<const plat::Container*>(o.get()))
    for (auto& ch : c->children()) listeners(ch, out);
}

class SceneLifetimeTest : public AppTest {
 protected:
  SceneLifetimeTest() { words = avatars = settings = true; }

  // Listeners on the dispatchers that outlive a scene.
  std::size_t outsideListeners() {
    return runtime->stage().listenerCount() + root->listenerCount() +
           SoundManager::getInstance().listenerCount() + RateManager::getInstance().listenerCount();
  }
  // The sounds and music the visit started are the sound manager's, not the scene's: stopped, and
  // their loads finished, before the runtime is read.
  void quietSounds() {
    auto& sm = SoundManager::getInstance();
    sm.stopAll(false);
    sm.stopMusic();
    ms(1);
  }
};

TEST_F(SceneLifetimeTest, LeavingTheStageEndsEveryTimerTweenAndConnection) {
  for (bool tvLayout : {false, true}) {
    for (const auto& listing : Scene::all()) {
      SCOPED_TRACE(listing.name + (tvLayout ? " 4:3" : " wide"));
      useLayout(tvLayout);
      quietSounds();
      const auto pendingBefore = runtime->pending();
      const auto outsideBefore = outsideListeners();
      auto scene = make<Scene>(listing.name);
      ASSERT_TRUE(scene);
      std::map<plat::DisplayObjectPtr, std::size_t> ownBefore;  // the scene's own tree as made
      listeners(scene, ownBefore);

      root->addChild(scene);
      frames(10);
      // A press that stays down and a drag in progress when the scene leaves.
      press(GlobalConsts::STAGE_WIDTH / 2.0, GlobalConsts::STAGE_HEIGHT / 2.0);
      frames(2);
      move(GlobalConsts::STAGE_WIDTH / 2.0 - 80, GlobalConsts::STAGE_HEIGHT / 2.0 - 60);
      frames(3);
      root->removeChild(scene);
      quietSounds();

      const auto pending = runtime->pending();
      EXPECT_EQ(pending.tasks, pendingBefore.tasks);
      EXPECT_EQ(pending.frames, pendingBefore.frames);
      EXPECT_EQ(pending.tweens, pendingBefore.tweens);
      EXPECT_EQ(outsideListeners(), outsideBefore);
      for (auto& [o, n] : ownBefore) EXPECT_LE(o->listenerCount(), n) << o->name() << " " << o->className();
      ownBefore.clear();

      std::weak_ptr<Scene> gone = scene;
      scene.reset();
      EXPECT_TRUE(gone.expired());
      release(0, 0);
      frames(10);
      ms(5000);
    }
  }
}

}  // namespace
