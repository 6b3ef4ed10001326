#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/time/Runtime.h"
#include "platform/text/TextField.h"
#include "platform/input/TextInput.h"

using namespace plat;

namespace {
// A filled rectangle at (0,0) of the given size.
class Box : public Container {
 public:
  Box(std::string name, double w, double h) : w_(w), h_(h) { setName(std::move(name)); }
  Rect contentBounds() const override { return {0, 0, w_, h_}; }
  bool hitContent(Point p) const override { return contentBounds().contains(p.x, p.y); }

 private:
  double w_, h_;
};

class Field : public Box, public TextInput {
 public:
  Field() : Box("field", 100, 20) {}
  bool acceptsTextInput() const override { return true; }
  void insertText(const std::string& s) override { text += s; }
  void deleteBackward() override {
    if (!text.empty()) text.pop_back();
  }
  std::string text;
};

struct InputFixture : ::testing::Test {
  Runtime rt{std::make_unique<ManualClock>()};
  Stage& stage = rt.stage();
  Input input{stage};
  std::shared_ptr<Box> a = std::make_shared<Box>("a", 100, 100);        // at 0,0
  std::shared_ptr<Box> b = std::make_shared<Box>("b", 100, 100);        // at 200,0
  std::shared_ptr<Box> inner = std::make_shared<Box>("inner", 20, 20);  // in a, at 10,10
  std::vector<std::string> log;
  Connections cs;

  void SetUp() override {
    stage.addChild(a);
    stage.addChild(b);
    a->addChild(inner);
    b->setX(200);
    inner->setPosition(10, 10);
    for (auto* o : {static_cast<DisplayObject*>(&stage), static_cast<DisplayObject*>(a.get()),
                    static_cast<DisplayObject*>(b.get()), static_cast<DisplayObject*>(inner.get())})
      for (auto type : {events::MOUSE_DOWN, events::MOUSE_UP, events::CLICK, events::MOUSE_MOVE,
                        events::MOUSE_OUT, events::RELEASE_OUTSIDE})
        cs += o->on(type, [this, o, type](Event& e) {
          // Only where it was sent, so the log reads as one entry per event.
          if (e.currentTarget == e.target) log.push_back(std::string(type) + ":" + o->name());
        });
    stage.setName("stage");
  }
};
}  // namespace

TEST_F(InputFixture, PressAndReleaseOnTheSameObjectClicksAndBubbles) {
  std::vector<std::string> atA;
  cs += a->on(events::CLICK, [&](Event& e) {
    auto& p = static_cast<PointerEvent&>(e);
    atA.push_back(static_cast<DisplayObject*>(e.target)->name() + " " + std::to_string(int(p.stageX)) + "," +
                  std::to_string(int(p.localX)));
  });
  input.pointerDown(15, 15);
  input.pointerUp(16, 16);
  EXPECT_EQ(log, (std::vector<std::string>{"mouseDown:inner", "mouseUp:inner", "click:inner"}));
  EXPECT_EQ(atA, (std::vector<std::string>{"inner 16,6"}));  // bubbled to a; local to the target
}

// Each path of one press: the events each object receives, in order (a at 0..100, inner in a at
// 10..30, b at 200..300, the stage elsewhere).
TEST_F(InputFixture, PressMoveReleasePaths) {
  using Log = std::vector<std::string>;
  struct Step {
    char op;  // d(own), m(ove), u(p), c(ancel), h(ide a), r(emove a)
    double x = 0, y = 50;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    Log expected;
  };
  const Case cases[] = {
      {"same object", {{'d', 50}, {'u', 60}}, {"mouseDown:a", "mouseUp:a", "click:a"}},
      {"off and back",
       {{'d', 50}, {'m', 250}, {'m', 60}, {'u', 60}},
       {"mouseDown:a", "mouseOut:a", "mouseMove:a", "mouseOut:b", "mouseMove:a", "mouseUp:a", "click:a"}},
      {"onto another object",
       {{'d', 50}, {'m', 250}, {'u', 250}},
       {"mouseDown:a", "mouseOut:a", "mouseMove:a", "mouseUp:b", "releaseOutside:a"}},
      {"from another object",
       {{'d', 250}, {'m', 50}, {'u', 50}},
       {"mouseDown:b", "mouseOut:b", "mouseMove:b", "mouseUp:a", "releaseOutside:b"}},
      {"released without a move elsewhere",
       {{'d', 50}, {'u', 250}},
       {"mouseDown:a", "mouseOut:a", "mouseUp:b", "releaseOutside:a"}},
      {"onto the empty stage",
       {{'d', 50}, {'u', 150}},
       {"mouseDown:a", "mouseOut:a", "mouseUp:stage", "releaseOutside:a"}},
      {"from a child onto its parent",
       {{'d', 15, 15}, {'u', 50}},
       {"mouseDown:inner", "mouseOut:inner", "mouseUp:a", "releaseOutside:inner"}},
      {"out of the window",
       {{'d', 50}, {'m', 150}, {'c'}},
       {"mouseDown:a", "mouseOut:a", "mouseMove:a", "releaseOutside:a", "mouseOut:stage"}},
      {"out of the window over the pressed object",
       {{'d', 50}, {'c'}},
       {"mouseDown:a", "releaseOutside:a", "mouseOut:a"}},
      {"pressed object hidden", {{'d', 50}, {'h'}, {'u', 60}},
       {"mouseDown:a", "mouseOut:a", "mouseUp:stage", "releaseOutside:a"}},
      {"pressed object left the view", {{'d', 50}, {'r'}, {'u', 60}},
       {"mouseDown:a", "mouseOut:a", "mouseUp:stage", "releaseOutside:a"}},
      {"a second press before the release was heard",
       {{'d', 50}, {'d', 250}, {'u', 250}},
       {"mouseDown:a", "releaseOutside:a", "mouseOut:a", "mouseDown:b", "mouseUp:b", "click:b"}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    cs.clear();
    stage.removeChildren();
    a = std::make_shared<Box>("a", 100, 100);
    b = std::make_shared<Box>("b", 100, 100);
    inner = std::make_shared<Box>("inner", 20, 20);
    SetUp();
    input.pointerCancel();  // no hovered object from the case before
    log.clear();
    int releasesAtStage = 0;
    cs += stage.on(events::MOUSE_UP, [&](Event&) { ++releasesAtStage; });
    for (auto& s : c.steps) {
      switch (s.op) {
        case 'd': input.pointerDown(s.x, s.y); break;
        case 'm': input.pointerMove(s.x, s.y); break;
        case 'u': input.pointerUp(s.x, s.y); break;
        case 'c': input.pointerCancel(); break;
        case 'h': a->setVisible(false); break;
        case 'r': stage.removeChild(a); break;
      }
    }
    EXPECT_EQ(log, c.expected);
    EXPECT_FALSE(input.pressed());
    // Every release in the window bubbles to the root once; leaving the window is no release.
    EXPECT_EQ(releasesAtStage, c.steps.back().op == 'u' ? 1 : 0);
  }
}

TEST_F(InputFixture, WithoutAPressMovesAndReleasesGoToTheObjectUnderThePointer) {
  input.pointerMove(210, 10);
  input.pointerMove(50, 10);
  input.pointerUp(50, 10);
  EXPECT_EQ(log, (std::vector<std::string>{"mouseMove:b", "mouseOut:b", "mouseMove:a", "mouseUp:a"}));
}

TEST_F(InputFixture, AReleaseHandlerThatRemovesThePressedObjectTurnsTheClickIntoAReleaseOutside) {
  cs += a->on(events::MOUSE_UP, [&](Event&) { stage.removeChild(a); });
  input.pointerDown(50, 50);
  input.pointerUp(50, 50);
  EXPECT_EQ(log, (std::vector<std::string>{"mouseDown:a", "mouseUp:a", "releaseOutside:a"}));
}

TEST_F(InputFixture, HiddenObjectsAreNotHitAndAnEmptySpotHitsTheStage) {
  b->setVisible(false);
  input.pointerDown(250, 50);
  input.pointerUp(250, 50);
  EXPECT_EQ(log, (std::vector<std::string>{"mouseDown:stage", "mouseUp:stage", "click:stage"}));
}

TEST_F(InputFixture, SceneRemovedInsideItsOwnClickHandlerLivesUntilTheDispatchEnds) {
  std::weak_ptr<Box> gone = a;
  bool bubbledToStage = false;
  cs += stage.on(events::CLICK, [&](Event&) { bubbledToStage = true; });
  cs += inner->on(events::CLICK, [&](Event& e) {
    stage.removeChild(a);
    a.reset();
    inner.reset();
    EXPECT_EQ(static_cast<DisplayObject*>(e.currentTarget)->name(), "inner");  // still alive here
  });
  input.pointerDown(15, 15);
  input.pointerUp(15, 15);
  EXPECT_TRUE(gone.expired());
  EXPECT_TRUE(bubbledToStage);  // the path is the chain as it stood at dispatch
}

// A drag whose handler asks for a redraw after each move: the moves of one frame draw once, where the
// last move put the object, and never inside the events themselves.
TEST_F(InputFixture, MovesOfOneFrameDrawOnceWhereTheLastMovePutIt) {
  int renders = 0;
  double drawnAt = -1;
  rt.setRenderer([&](Stage&) {
    ++renders;
    drawnAt = a->x();
  });
  rt.advance(200);  // the first frame drew; the view is at rest since
  renders = 0;
  cs += a->on(events::MOUSE_MOVE, [&](Event& e) {
    a->setX(static_cast<PointerEvent&>(e).stageX - 50);
    stage.requestRedraw();
  });
  input.pointerDown(50, 50);
  for (int i = 1; i <= 100; ++i) input.pointerMove(50 + i, 50);
  EXPECT_EQ(renders, 0);
  EXPECT_EQ(a->x(), 100);
  rt.advance(0);
  EXPECT_EQ(renders, 1);
  EXPECT_EQ(drawnAt, 100);
  EXPECT_FALSE(stage.dirty());
  // The next move comes within the same frame interval: it is drawn when the interval ends.
  input.pointerMove(200, 50);
  rt.advance(49);
  EXPECT_EQ(renders, 1);
  rt.advance(1);
  EXPECT_EQ(renders, 2);
  EXPECT_EQ(drawnAt, 150);
  input.pointerUp(200, 50);
}

TEST_F(InputFixture, KeysGoToTheFocusedObjectOrTheStageAndCanBePrevented) {
  auto field = std::make_shared<Field>();
  field->setY(300);
  stage.addChild(field);
  std::vector<std::string> keys;
  cs += stage.on(events::KEY_DOWN, [&](Event& e) {
    auto& k = static_cast<KeyEvent&>(e);
    keys.push_back(static_cast<DisplayObject*>(e.target)->name() + ":" + std::to_string(k.keyCode));
    if (k.keyCode == KEY_BACK) e.preventDefault();
  });
  EXPECT_FALSE(input.key(KEY_BACK));
  EXPECT_TRUE(input.key(KEY_HOME));
  input.pointerDown(10, 305);  // focuses the field
  input.pointerUp(10, 305);
  EXPECT_EQ(stage.focus(), field);
  input.key(KEY_HOME);
  input.text("ab");
  input.text("c");
  input.backspace();
  EXPECT_EQ(field->text, "ab");
  input.pointerDown(150, 150);  // a press elsewhere clears focus
  EXPECT_EQ(stage.focus(), nullptr);
  input.text("zz");
  EXPECT_EQ(field->text, "ab");
  EXPECT_EQ(keys, (std::vector<std::string>{"stage:16777238", "stage:36", "field:36"}));
}

TEST_F(InputFixture, SyntheticClickHitsTheObjectAtItsCentreWithoutHitTesting) {
  b->setVisible(false);
  double x = 0;
  cs += b->on(events::CLICK, [&](Event& e) { x = static_cast<PointerEvent&>(e).stageX; });
  Input::syntheticClick(*b);
  EXPECT_EQ(log, (std::vector<std::string>{"click:b"}));
  EXPECT_EQ(x, 250);
}

TEST_F(InputFixture, ActivationEventsOnlyOnAChange) {
  cs += stage.on(events::ACTIVATE, [&](Event&) { log.push_back("activate"); });
  cs += stage.on(events::DEACTIVATE, [&](Event&) { log.push_back("deactivate"); });
  input.setActive(true);
  input.setActive(false);
  input.setActive(false);
  input.setActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"deactivate", "activate"}));
}

// The real editable text field: a press focuses it, typed and pasted text pass its filter.
TEST_F(InputFixture, TypingReachesTheFocusedEditableTextField) {
  auto field = std::make_shared<TextField>();
  field->setSize(200, 40);
  field->setPosition(0, 300);
  field->setEditable(true);
  field->setRestrict("a-z");
  field->setMaxChars(5);
  stage.addChild(field);
  int focusOut = 0;
  cs += field->on(events::FOCUS_OUT, [&](Event&) { ++focusOut; });
  input.text("ab");  // not focused yet
  input.pointerDown(20, 310);
  input.pointerUp(20, 310);
  input.text("ab1c");
  input.text("defg");  // a paste that does not fit is cut at the maximum length
  input.backspace();
  EXPECT_EQ(field->text(), "abcd");
  input.pointerDown(150, 150);
  EXPECT_EQ(focusOut, 1);
  input.text("x");
  EXPECT_EQ(field->text(), "abcd");
}
