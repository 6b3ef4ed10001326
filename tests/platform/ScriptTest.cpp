/*
 * Checks how script text becomes a list of commands, and how a command's target is looked up by
 * name on the stage. Script::parse gives a list whose entries carry the command word, its numbers
 * or text and its source line, or else a null result and a message in err. Runner::findVisible
 * walks the display tree from the top and returns the first visible object of that name, or null.
 */
#include <gtest/gtest.h>

#include "platform/core/Event.h"
#include "platform/runner/Runner.h"
#include "platform/runner/Script.h"
#include "platform/display/Stage.h"

using namespace plat;

TEST(Script, ParsesEveryCommandAndSkipsComments) {
  std::string err;
  auto s = Script::parse(
      "# start\n\n  wait 250  # settle\nframes 3\ntap 10 20.5\npress 1 2\nmove 3 4\nrelease 5 6\n"
      "tapname butt_play\nkey back\nkey home\nkey 65\ntype hello # world\ndeactivate\nactivate\n"
      "shot out/a.png\ntree t.json\nquit\n",
      err);
  ASSERT_TRUE(s) << err;
  // Stops the test here on a wrong count, since the indexing below reaches up to 15.
  ASSERT_EQ(s->commands.size(), 16u);
  auto& c = s->commands;
  EXPECT_EQ(c[0].op, "wait");
  EXPECT_EQ(c[0].a, 250);
  // Blank and comment lines count: the first command stands on the third line.
  EXPECT_EQ(c[0].line, 3);
  EXPECT_EQ(c[2].b, 20.5);
  EXPECT_EQ(c[6].text, "butt_play");
  EXPECT_EQ(c[7].a, KEY_BACK);
  EXPECT_EQ(c[8].a, KEY_HOME);
  EXPECT_EQ(c[9].a, 65);
  EXPECT_EQ(c[10].text, "hello # world");  // type takes the rest of the line as it is
  EXPECT_EQ(c[13].text, "out/a.png");
  EXPECT_EQ(c[15].op, "quit");
}

TEST(Script, BadLinesReportTheirLineNumber) {
  // Numbers can be well formed and still be refused: 1e12 is whole but too large for frames.
  // Command words are case sensitive, so Tap is unknown.
  const std::pair<const char*, const char*> cases[] = {
      {"wait\n", "line 1: wait needs"},
      {"wait -5\n", "line 1: wait needs"},
      {"frames 2.5\n", "line 1: frames needs a whole number"},
      {"frames 1e12\n", "line 1: frames needs a whole number"},
      {"wait 1\ntap 1 2 3\n", "line 2: tap needs X Y"},
      {"move x 2\n", "line 1: move needs X Y"},
      {"key\n", "line 1: key needs"},
      {"key -1\n", "line 1: key needs"},
      {"type\n", "line 1: type needs a text"},
      {"quit now\n", "line 1: quit takes no arguments"},
      {"shot\n", "line 1: shot needs a file name"},
      {"# c\n\nTap 1 2\n", "line 3: unknown command 'Tap'"},
  };
  for (auto& [text, want] : cases) {
    SCOPED_TRACE(text);
    std::string err;
    EXPECT_FALSE(Script::parse(text, err));
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix
    // and leaves the rest of the message free.
    EXPECT_EQ(err.rfind(want, 0), 0u) << err;
  }
}

TEST(Script, FindVisibleSearchesFromTheTopOfTheView) {
  auto stage = std::make_shared<Stage>();
  auto low = std::make_shared<Container>();
  auto high = std::make_shared<Container>();
  auto hidden = std::make_shared<Container>();
  auto inHidden = std::make_shared<DisplayObject>();
  auto deep = std::make_shared<DisplayObject>();
  auto top = std::make_shared<DisplayObject>();
  low->setName("butt");
  deep->setName("butt");
  top->setName("butt");
  inHidden->setName("butt");
  stage->addChild(low);
  stage->addChild(high);
  stage->addChild(hidden);
  low->addChild(deep);
  high->addChild(top);
  hidden->addChild(inHidden);
  // Added last, this container lies on top, and its child keeps its own visible flag; the search
  // must still pass over the child because its parent is hidden.
  hidden->setVisible(false);
  EXPECT_EQ(Runner::findVisible(*stage, "butt"), top);
  top->setVisible(false);
  EXPECT_EQ(Runner::findVisible(*stage, "butt"), deep);  // a child lies above its parent
  deep->setVisible(false);
  EXPECT_EQ(Runner::findVisible(*stage, "butt"), low);
  low->setVisible(false);
  EXPECT_EQ(Runner::findVisible(*stage, "butt"), nullptr);
}
