/*
 * Drives the alert box and the link button through pointer input, then checks what is left in the
 * display tree, the text fields and the recorded events. A test builds an object, adds it to the
 * fixture's root, takes a point from the object's bounds and feeds it to press, move and release.
 * The runtime, input and root exist only between SetUp and TearDown, and TearDown also puts back
 * the global stage size that some tests change.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AppEnv.h"
#include "events/GameEvent.h"
#include "events/PurchaseEvent.h"
#include "objects/Alert.h"
#include "objects/LinkBtn.h"
#include "platform/display/Shape.h"
#include "utils/GlobalConsts.h"
#include "utils/MyContainer.h"
#include "utils/ProjectVars.h"
#include "utils/SceneRegistry.h"
#include "utils/SoundManager.h"

// The alert box on its real layout (assets/layouts/alert.xml) and the link button, in the root at
// stretch factor 1, driven through the platform's pointer input.
namespace {

// The Point overloads hide the base fixture's two-number press, move and release. They pass the
// point on unscaled, while the base ones multiply by the stretch factors.
class AlertTest : public AppTest {
 protected:
  // Bounds taken without a reference object serve directly as pointer coordinates: x 100 and width
  // 60 give 130.
  static plat::Point centre(const plat::DisplayObject& o) {
    plat::Rect r = o.getBounds(nullptr);
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  void press(plat::Point p) { input->pointerDown(p.x, p.y); }
  void move(plat::Point p) { input->pointerMove(p.x, p.y); }
  void release(plat::Point p) { input->pointerUp(p.x, p.y); }
};

TEST_F(AlertTest, TextsArePlainAndTheTitleDefaultsToAlert) {
  // The tags and the entity must come back character for character, so the field may not treat its
  // text as markup.
  Alert box("Could not load <b>more_games.xml</b> &amp; more");
  ASSERT_TRUE(box.contentField() && box.titleField() && box.okButton());
  EXPECT_EQ(box.titleField()->text(), "Alert!");
  EXPECT_EQ(box.contentField()->text(), "Could not load <b>more_games.xml</b> &amp; more");
  auto f = box.contentField()->textFormat();
  EXPECT_EQ(f.size, 15);
  EXPECT_EQ(f.color, 0u);
  EXPECT_EQ(f.align, plat::TextAlign::Center);
  EXPECT_EQ(f.bold, false);
  EXPECT_EQ(box.okButton()->currentFrame(), 1);
  EXPECT_EQ(box.okButton()->totalFrames(), 2);
  // The temporary box lives to the end of the full expression, so its title field can still be
  // read here.
  EXPECT_EQ(Alert("m", "error").titleField()->text(), "error");
}

// A given position is kept; -1 centres on the logical stage on that axis only.
TEST_F(AlertTest, PlacementCentresOnlyTheAxesGivenAsMinusOne) {
  struct Case {
    int stageW, stageH, x, y;
  };
  // The cases cover both axes centred on each stage size, neither axis, x alone and y alone.
  for (Case c : {Case{1280, 800, -1, -1}, Case{1024, 768, -1, -1}, Case{1280, 800, 100, 50},
                 Case{1024, 768, -1, 40}, Case{1280, 800, 70, -1}}) {
    SCOPED_TRACE(std::to_string(c.stageW) + " " + std::to_string(c.x) + "," + std::to_string(c.y));
    // Set before the box is built and shown, so that it meets this case's stage size whenever it
    // reads it.
    GlobalConsts::STAGE_WIDTH = c.stageW, GlobalConsts::STAGE_HEIGHT = c.stageH;
    auto box = std::make_shared<Alert>("message", "title", c.x, c.y);
    root->addChild(box);
    plat::Rect r = box->getBounds(root.get());
    // Equal margins prove the centring for a box of any size: 400 wide on 1280 must start at 440,
    // leaving 1280 - 840 = 440.
    if (c.x == -1)
      EXPECT_NEAR(r.x, c.stageW - (r.x + r.width), 1e-6) << "as much room left as right";
    else
      EXPECT_EQ(box->x(), c.x);
    if (c.y == -1)
      EXPECT_NEAR(r.y, c.stageH - (r.y + r.height), 1e-6);
    else
      EXPECT_EQ(box->y(), c.y);
    root->removeChild(box);
  }
}

TEST_F(AlertTest, PressLeaveAndReleaseOnTheOkButton) {
  // The test's own pointer keeps the box alive after it leaves the root, so its parent and button
  // can still be read.
  auto box = std::make_shared<Alert>("message");
  root->addChild(box);
  auto ok = box->okButton();
  auto panel = box->getChildByName("panel");
  ASSERT_TRUE(panel);
  // The second point lies inside the box, 40 from its left edge, but off the button.
  plat::Point onOk = centre(*ok), beside = {box->getBounds(nullptr).x + 40, centre(*panel).y};

  // Pressed, moved off and released elsewhere: the box stays, the button is up again.
  press(onOk);
  EXPECT_EQ(ok->currentFrame(), 2);
  move(beside);
  EXPECT_EQ(ok->currentFrame(), 1);
  release(beside);
  EXPECT_TRUE(box->parent());
  EXPECT_EQ(ok->currentFrame(), 1);

  // A press that began elsewhere and ends over OK closes the box.
  press(beside);
  move(onOk);
  release(onOk);
  EXPECT_FALSE(box->parent());
  EXPECT_EQ(ok->currentFrame(), 1);

  // Pressed and released on OK: closed, up look.
  auto second = std::make_shared<Alert>("again");
  root->addChild(second);
  press(centre(*second->okButton()));
  release(centre(*second->okButton()));
  EXPECT_FALSE(second->parent());
  EXPECT_EQ(second->okButton()->currentFrame(), 1);
}

// Boxes open at once live each on its own: OK closes the box it belongs to.
TEST_F(AlertTest, StackedBoxesCloseOneAtATime) {
  // Both boxes get the same placement, so one point lies over both OK buttons and the first tap
  // may reach the upper one only.
  auto lower = std::make_shared<Alert>("first");
  auto upper = std::make_shared<Alert>("second");
  root->addChild(lower);
  root->addChild(upper);
  plat::Point onOk = centre(*upper->okButton());
  press(onOk);
  release(onOk);
  EXPECT_FALSE(upper->parent());
  EXPECT_TRUE(lower->parent());
  press(onOk);
  release(onOk);
  EXPECT_FALSE(lower->parent());
}

// "showAlert" at the container: the real box, on top, centred, message then title.
TEST_F(AlertTest, ContainerShowsTheBoxForShowAlert) {
  GlobalConsts::STAGE_WIDTH = 1280, GlobalConsts::STAGE_HEIGHT = 800;
  // Gives the container a plain scene under the intro's name, so there is a current scene to
  // dispatch from.
  SceneRegistry::Scoped intro("norvane.scenes.Default",
                              [](const std::any&) { return std::make_shared<plat::Container>(); });
  auto box = std::make_shared<MyContainer>("norvane.scenes");
  root->addChild(box);
  PurchaseEvent ev(PurchaseEvent::SHOW_ALERT, std::vector<std::string>{"No connection", "error"});
  // Sent from the scene and not from the container, so the event has to travel up to be handled.
  box->currentScene()->dispatch(ev);
  // The last child is drawn on top; the cast gives null if anything but an alert is there.
  auto alert = std::dynamic_pointer_cast<Alert>(box->getChildAt(box->numChildren() - 1));
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->contentField()->text(), "No connection");
  EXPECT_EQ(alert->titleField()->text(), "error");
  plat::Rect r = alert->getBounds(box.get());
  EXPECT_NEAR(r.x, 1280 - (r.x + r.width), 1e-6);
  EXPECT_NEAR(r.y, 800 - (r.y + r.height), 1e-6);
  // The tap can reach OK only while the container lets the pointer through to its children.
  box->setMouseChildren(true);
  plat::Point onOk = centre(*alert->okButton());
  press(onOk);
  release(onOk);
  EXPECT_FALSE(alert->parent());
  root->removeChild(box);
}

// The link button stands where the button stood, and a tap clicks and asks for the gate.
TEST_F(AlertTest, LinkButtonTakesThePlaceAndAsksForTheGate) {
  auto scene = std::make_shared<plat::Container>();
  auto btn = std::make_shared<plat::Shape>();
  btn->beginFill(0x33aa33);
  btn->drawRect(0, 0, 120, 60);
  btn->endFill();
  btn->setName("search_btn");
  btn->setPosition(300, 200);
  scene->addChild(btn);
  // Taken before the link button adopts the shape, as the reference for its place in the scene: x
  // 300 to 420, y 200 to 260.
  plat::Rect before = btn->getBounds(scene.get());

  auto link = std::make_shared<LinkBtn>(btn, "https://example.org/search?q=words");
  scene->addChild(link);
  root->addChild(scene);
  EXPECT_EQ(link->x(), 300);
  EXPECT_EQ(link->y(), 200);
  EXPECT_EQ(btn->x(), 0);
  EXPECT_EQ(btn->y(), 0);
  // The link took over 300, 200 and the shape went to 0, 0 inside it, so the sum, and the place on
  // screen, is unchanged.
  EXPECT_EQ(btn->parent(), link.get());
  plat::Rect after = btn->getBounds(scene.get());
  EXPECT_EQ(after.x, before.x);
  EXPECT_EQ(after.y, before.y);

  std::vector<std::string> links;
  int clicksAtRoot = 0;
  // Declared after the list and the counter, so it is destroyed before the variables its handlers
  // write to.
  plat::Connections c;
  c += runtime->stage().on(GameEvent::PARENTAL_START,
                           [&](plat::Event& e) { links.push_back(std::any_cast<std::string>(e.val)); });
  c += runtime->stage().on(plat::events::CLICK, [&](plat::Event&) { ++clicksAtRoot; });
  plat::Point p = centre(*btn);
  press(p);
  release(p);
  EXPECT_EQ(links, std::vector<std::string>{"https://example.org/search?q=words"});
  EXPECT_EQ(clicksAtRoot, 0) << "the tap is stopped at the button";
  runtime->advance(1);  // the sound's load reports
  EXPECT_EQ(sounds, std::vector<std::string>{ProjectVars::BUTTON_SOUND});
  // Has to stop the test on failure, because the next line indexes the first entry.
  ASSERT_EQ(SoundManager::getInstance().playingSounds().size(), 1u);
  EXPECT_FALSE(SoundManager::getInstance().playingSounds()[0].queued);
}

}  // namespace
