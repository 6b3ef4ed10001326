#include <gtest/gtest.h>

#include "TraceCapture.h"
#include "platform/text/Fonts.h"
#include "platform/text/HtmlText.h"
#include "platform/display/Stage.h"
#include "platform/text/TextField.h"

using namespace plat;

namespace {
class TextTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(Fonts::loadFolder(LUMEKO_FIXTURES_DIR "/fonts")); }
  static std::shared_ptr<TextField> field(const std::string& text, double size = 20,
                                          const char* font = "TestSans") {
    auto t = std::make_shared<TextField>();
    TextFormat f;
    f.font = font, f.size = size;
    t->setDefaultTextFormat(f);
    t->setSize(400, 100);
    t->setText(text);
    return t;
  }
};
}  // namespace

TEST_F(TextTest, MeasuresAtOnce) {
  EXPECT_EQ(Fonts::family("TestBold"), "DejaVu Sans");
  auto two = field("WW"), four = field("WWWW");
  EXPECT_GT(two->textWidth(), 20);
  EXPECT_NEAR(four->textWidth(), 2 * two->textWidth(), 1);
  EXPECT_NEAR(two->textHeight(), 20 * 1.16, 3);  // one line of a 20-pixel font
  EXPECT_GT(field("WW", 20, "TestBold")->textWidth(), two->textWidth());
  EXPECT_EQ(field("")->textWidth(), 0);
  // Shrinking the size one point at a time until the text fits.
  auto t = field("elephant", 40);
  double before = t->textWidth();
  TextFormat f = t->textFormat();
  while (t->textWidth() > 100) {
    f.size = *f.size - 1;
    t->setTextFormat(f);
  }
  EXPECT_LT(*t->textFormat().size, 40);
  EXPECT_LT(t->textWidth(), before);
}

TEST_F(TextTest, AutoSizeAndWordWrap) {
  auto t = field("Hello");
  t->setX(100);
  t->setAutoSize(AutoSize::Center);
  EXPECT_NEAR(t->boxWidth(), t->textWidth() + 4, 1e-9);
  EXPECT_NEAR(t->x() + t->boxWidth() / 2, 100 + 200, 1e-9) << "the centre stays";
  EXPECT_NEAR(t->boxHeight(), t->textHeight() + 4, 1e-9);
  auto w = field("one two three four five six seven eight nine ten");
  w->setSize(120, 40);
  w->setWordWrap(true);
  w->setAutoSize(AutoSize::Left);
  EXPECT_GT(w->numLines(), 2);
  EXPECT_LE(w->textWidth(), 116);
  EXPECT_DOUBLE_EQ(w->boxWidth(), 120) << "a wrapping field keeps its width";
  EXPECT_NEAR(w->boxHeight(), w->textHeight() + 4, 1e-9);
  w->setWidth(300);
  EXPECT_DOUBLE_EQ(w->boxWidth(), 300) << "width sizes the box, not the scale";
  EXPECT_DOUBLE_EQ(w->scaleX(), 1);
}

TEST_F(TextTest, HtmlSubsetIsFormattingOnly) {
  auto r = HtmlText::toMarkup(
      "<p align='center'><b>Hi</b> <a href=\"https://evil.example\">link</a><img src=\"x.png\">"
      " &lt;b&gt; <font face=\"TestBold\" size=\"+10\" color=\"#ff0000\" onclick=\"x\">big</font><br>next</p>"
      "<span foreground='blue'>raw</span>",
      20);
  EXPECT_EQ(r.plain, "Hi link <b> big\nnext\nraw");
  EXPECT_EQ(r.align, TextAlign::Center);
  EXPECT_EQ(r.markup.find("href"), std::string::npos);
  EXPECT_EQ(r.markup.find("img"), std::string::npos);
  EXPECT_EQ(r.markup.find("onclick"), std::string::npos);
  EXPECT_EQ(r.markup.find("blue"), std::string::npos) << "pango's own tags are not passed through";
  EXPECT_NE(r.markup.find("&lt;b&gt;"), std::string::npos);
  EXPECT_NE(r.markup.find("size=\"30720\""), std::string::npos);  // 30 points
  EXPECT_NE(r.markup.find("foreground=\"#ff0000\""), std::string::npos);
  EXPECT_EQ(HtmlText::toMarkup("<p>one</p><p>two</p>three<p>four</p>", 12).plain, "one\ntwo\nthree\nfour");
  // Badly nested and unclosed tags still give valid markup: the field lays it out.
  auto t = field("");
  t->setHtmlText("<b><i>x</b>y</i><u>z");
  EXPECT_EQ(t->text(), "xyz");
  EXPECT_GT(t->textWidth(), 0);
  auto big = field("");
  big->setHtmlText("<font size='60'>A</font>");
  EXPECT_GT(big->textHeight(), 60);
  EXPECT_EQ(big->htmlText(), "<font size='60'>A</font>");
}

TEST_F(TextTest, UnknownFontFallsBackOnceLogged) {
  std::vector<std::string> lines;
  TraceCapture capture(lines);
  EXPECT_EQ(Fonts::family("NoSuchFont"), Fonts::defaultFamily());
  Fonts::family("NoSuchFont");
  capture.end();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("NoSuchFont"), std::string::npos);
}

TEST_F(TextTest, EditableFilterAndMaxChars) {
  struct Case {
    std::optional<std::string> restrict;
    int maxChars;
    bool multiline;
    std::string typed, expect;
  } cases[] = {
      {"a-z", 5, false, "abcDEF12gh", "abcgh"},
      {"^0-9", 0, false, "a1b2 c", "ab c"},
      {"0-9\\-", 0, false, "12-34a", "12-34"},
      {std::nullopt, 2, false, "\xC4\x9B\xC5\xA1\xC4\x8D", "\xC4\x9B\xC5\xA1"},  // characters, not bytes
      {std::nullopt, 0, false, "a\nb\tc", "abc"},
      {std::nullopt, 0, true, "a\r\nb\rc", "a\nb\nc"},
      {"", 0, false, "abc", ""},
      {std::nullopt, 0, false, "ok\xFF", "ok\xEF\xBF\xBD"},  // invalid UTF-8 becomes a replacement mark
  };
  for (auto& c : cases) {
    auto t = field("");
    t->setEditable(true);
    t->setRestrict(c.restrict);
    t->setMaxChars(c.maxChars);
    t->setMultiline(c.multiline);
    t->insertText(c.typed);
    EXPECT_EQ(t->text(), c.expect) << c.typed;
  }
  auto t = field("");
  t->setEditable(true);
  t->setMaxChars(3);
  int changes = 0;
  auto conn = t->on(events::CHANGE, [&](Event&) { ++changes; });
  t->insertText("ab");
  t->insertText("cd");  // only "c" fits
  t->insertText("e");   // nothing fits: no change
  EXPECT_EQ(t->text(), "abc");
  EXPECT_EQ(changes, 2);
  t->deleteBackward();
  EXPECT_EQ(t->text(), "ab");
  t->setText("\xC5\xA1");
  t->deleteBackward();  // a whole character
  EXPECT_EQ(t->text(), "");
  t->deleteBackward();
  EXPECT_EQ(changes, 4);
}

TEST_F(TextTest, FocusShowsACaretAndFocusEventsArrive) {
  auto stage = std::make_shared<Stage>();
  auto t = field("x");
  t->setEditable(true);
  stage->addChild(t);
  std::vector<std::string> seen;
  auto a = t->on(events::FOCUS_IN, [&](Event&) { seen.push_back("in"); });
  auto b = t->on(events::FOCUS_OUT, [&](Event&) { seen.push_back("out"); });
  stage->clearDirty();
  stage->setFocus(t);
  EXPECT_TRUE(stage->dirty());
  stage->setFocus(nullptr);
  EXPECT_EQ(seen, (std::vector<std::string>{"in", "out"}));
  EXPECT_TRUE(t->acceptsTextInput());
  EXPECT_EQ(t->textContent(), "x");
}
