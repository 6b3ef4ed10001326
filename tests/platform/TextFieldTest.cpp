/*
 * Checks text fields from font lookup to pixels: measuring, HTML conversion, length limits,
 * editing and partial redraw. The fixture loads its fonts once, and its helper builds fields that
 * start from the same box and format, so widths and heights can be compared between them. HTML
 * goes through a converter that yields plain text, an alignment and Pango markup, which the field
 * then lays out. The last test puts a field on a stage and compares two renderers' pictures after
 * each edit.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "platform/display/Renderer.h"
#include "platform/display/Shape.h"
#include "TraceCapture.h"
#include "platform/text/Fonts.h"
#include "platform/text/HtmlText.h"
#include "platform/display/Stage.h"
#include "platform/text/TextField.h"

using namespace plat;

namespace {
class TextTest : public ::testing::Test {
 protected:
  // Runs once, before the first TextTest case, so later cases share the loaded fonts. The
  // HtmlTextCut suite does without it because it works on strings alone.
  static void SetUpTestSuite() { ASSERT_TRUE(Fonts::loadFolder(LUMEKO_FIXTURES_DIR "/fonts")); }
  // The format goes in before the text so that the text takes it. The 400 x 100 box is the
  // starting geometry that the auto-size test counts on.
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
  // Four letters are twice as wide as two, with one pixel of leeway for rounding.
  EXPECT_NEAR(four->textWidth(), 2 * two->textWidth(), 1);
  // 20 * 1.16 is 23.2, so heights from 20.2 to 26.2 pass.
  EXPECT_NEAR(two->textHeight(), 20 * 1.16, 3);  // one line of a 20-pixel font
  EXPECT_GT(field("WW", 20, "TestBold")->textWidth(), two->textWidth());
  EXPECT_EQ(field("")->textWidth(), 0);
  // Shrinking the size one point at a time until the text fits.
  auto t = field("elephant", 40);
  double before = t->textWidth();
  TextFormat f = t->textFormat();
  // The loop ends only because setTextFormat measures again at once, with no rendering in between.
  // It starts at 40, and f is a copy that has no effect until it is set.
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
  // The box first spans 100 to 500, so its centre is at 300. Auto-sizing narrows it to the text
  // plus 4 pixels and has to move x to keep that centre.
  EXPECT_NEAR(t->x() + t->boxWidth() / 2, 100 + 200, 1e-9) << "the centre stays";
  EXPECT_NEAR(t->boxHeight(), t->textHeight() + 4, 1e-9);
  auto w = field("one two three four five six seven eight nine ten");
  w->setSize(120, 40);
  w->setWordWrap(true);
  w->setAutoSize(AutoSize::Left);
  EXPECT_GT(w->numLines(), 2);
  // The 120-pixel box less the same 4 pixels leaves 116 for a line.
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
  // The link and the image lose their tags, but the link keeps its words. Both the line break tag
  // and the end of the paragraph start a new line, so "raw" stands alone.
  EXPECT_EQ(r.plain, "Hi link <b> big\nnext\nraw");
  // Alignment is returned beside the markup, since Pango's markup has no attribute for it.
  EXPECT_EQ(r.align, TextAlign::Center);
  EXPECT_EQ(r.markup.find("href"), std::string::npos);
  EXPECT_EQ(r.markup.find("img"), std::string::npos);
  EXPECT_EQ(r.markup.find("onclick"), std::string::npos);
  EXPECT_EQ(r.markup.find("blue"), std::string::npos) << "pango's own tags are not passed through";
  // The typed angle brackets have to stay escaped, or Pango would read them as a bold tag.
  EXPECT_NE(r.markup.find("&lt;b&gt;"), std::string::npos);
  // The relative "+10" is added to the base size of 20 passed in, and Pango counts in 1024ths of a
  // point: 30 * 1024 = 30720.
  EXPECT_NE(r.markup.find("size=\"30720\""), std::string::npos);  // 30 points
  EXPECT_NE(r.markup.find("foreground=\"#ff0000\""), std::string::npos);
  // Loose text between two paragraphs gets its own line, and the last paragraph leaves no newline
  // behind it.
  EXPECT_EQ(HtmlText::toMarkup("<p>one</p><p>two</p>three<p>four</p>", 12).plain, "one\ntwo\nthree\nfour");
  // Badly nested and unclosed tags still give valid markup: the field lays it out.
  auto t = field("");
  // The bold tag closes while the italic one is still open, and the underline is never closed.
  // Pango rejects markup that is not well formed, so the converter has to balance the tags.
  t->setHtmlText("<b><i>x</b>y</i><u>z");
  EXPECT_EQ(t->text(), "xyz");
  EXPECT_GT(t->textWidth(), 0);
  auto big = field("");
  big->setHtmlText("<font size='60'>A</font>");
  EXPECT_GT(big->textHeight(), 60);
  // The field gives back the HTML as it was set, not the converted markup.
  EXPECT_EQ(big->htmlText(), "<font size='60'>A</font>");
}

// A field lays out at most MAX_SHOWN_CHARS characters of its text (of an HTML text, tags included):
// a far longer text costs what a text of that length costs, wrapped or not. The text itself is kept.
TEST_F(TextTest, LongTextsAreLaidOutUpToTheCap) {
  const std::size_t max = TextField::MAX_SHOWN_CHARS;
  auto repeat = [](const std::string& unit, std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out += unit;
    return out;
  };
  struct Case {
    const char* what;
    bool html, wrap;
    std::string shown, longer;  // the text of exactly the cap, and one that begins with it
  };
  // The two-byte rows use a unit of 4 characters in 6 bytes, so max / 4 units reach the cap only
  // if characters are counted. In the last row the italic tag and its letters take 3 + (max - 5) =
  // max - 2 characters, so the cap falls two characters into the font tag. That partial tag must
  // vanish for both fields to measure alike.
  const Case cases[] = {
      {"one word, wrapped", false, true, repeat("W", max), repeat("W", 3 * max)},
      {"one word", false, false, repeat("W", max), repeat("W", 3 * max)},
      {"words of two-byte letters, wrapped", false, true, repeat("\xC3\xA9t\xC3\xA9 ", max / 4),
       repeat("\xC3\xA9t\xC3\xA9 ", max)},
      {"lines", false, false, repeat("a\n", max / 2), repeat("a\n", 2 * max)},
      {"HTML, wrapped", true, true, "<b>" + repeat("W", max - 3), "<b>" + repeat("W", 3 * max) + "</b>"},
      {"HTML cut inside a tag", true, true, "<i>" + repeat("W", max - 5),
       "<i>" + repeat("W", max - 5) + "<font size='30'>" + repeat("W", max)},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto a = field(""), b = field("");
    for (auto& t : {a, b}) {
      t->setSize(200, 100);
      t->setWordWrap(c.wrap);
    }
    if (c.html) {
      a->setHtmlText(c.shown);
      b->setHtmlText(c.longer);
    } else {
      a->setText(c.shown);
      b->setText(c.longer);
      EXPECT_EQ(b->text(), c.longer);
    }
    // Field a holds just what may be shown, so equal measurements mean that the surplus in b had
    // no effect on the layout.
    EXPECT_EQ(b->numLines(), a->numLines());
    EXPECT_EQ(b->textHeight(), a->textHeight());
    EXPECT_EQ(b->textWidth(), a->textWidth());
    if (c.wrap) {
      // 196 is the 200-pixel box less 4. For the single long word this requires breaking inside
      // the word.
      EXPECT_LE(b->textWidth(), 196) << "wrapped within the box";
    }
  }
}

// A cut counts characters, not bytes; of HTML, the characters of its text (an entity is one), with
// every tag before the cut kept and none left open.
TEST(HtmlTextCut, CharactersOfTheTextAndNoOpenTag) {
  const std::string e = "\xC3\xA9", euro = "\xE2\x82\xAC";
  // The letters take two and three bytes, so a cut at 2 characters keeps 5 bytes.
  EXPECT_EQ(HtmlText::prefix(e + euro + "x", 2), e + euro);
  EXPECT_EQ(HtmlText::prefix("abc", 5), "abc");
  struct Case {
    std::string in;
    // chars limits the visible text, while max limits the source with its tags counted.
    std::size_t chars, max;
    std::string cut;
  };
  const std::size_t all = std::string::npos;
  // An unknown entity counts as ordinary characters, hence "a&n" for three. The Starfish row ends
  // without its closing font tag: a cut does not add end tags.
  const Case cases[] = {
      {"abc", 5, all, "abc"},
      {"abc", 2, all, "ab"},
      {e + euro + "x", 2, all, e + euro},
      {"<b>ab</b>cd", 3, all, "<b>ab</b>c"},
      {"<font color='#ff0000'>Starfish</font>", 4, all, "<font color='#ff0000'>Star"},
      {"a&amp;b&lt;c", 3, all, "a&amp;b"},
      {"a&nosuchentityatall;b", 3, all, "a&n"},
      {"a<b", 5, all, "a<b"},  // a lone '<' is text
      {"ab<b>cd", 9, 4, "ab"},  // shortened to four characters inside the tag: it goes
      {"ab<b>cd", 9, 5, "ab<b>"},
      {"", 3, all, ""},
  };
  for (auto& c : cases) EXPECT_EQ(HtmlText::cut(c.in, c.chars, c.max), c.cut) << c.in << " " << c.chars;
}

TEST_F(TextTest, UnknownFontFallsBackOnceLogged) {
  std::vector<std::string> lines;
  TraceCapture capture(lines);
  // The lookup is static, so the memory of a missing name is not tied to a field. Another test
  // asking for this name earlier could use up the one log line expected here.
  EXPECT_EQ(Fonts::family("NoSuchFont"), Fonts::defaultFamily());
  Fonts::family("NoSuchFont");
  capture.end();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("NoSuchFont"), std::string::npos);
}

TEST_F(TextTest, EditableFilterAndMaxChars) {
  struct Case {
    // No value means no restriction, whereas an empty string admits nothing. A leading ^ inverts
    // the set and a backslash makes the hyphen literal. A maxChars of 0 means no limit.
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
  // Two inserts and two deletions that removed something make 4. Neither setText nor deleting from
  // an empty field sends a change event.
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
  // Clears the marks left by building the stage, so that the dirty flag below can only come from
  // the focus change.
  stage->clearDirty();
  stage->setFocus(t);
  EXPECT_TRUE(stage->dirty());
  stage->setFocus(nullptr);
  EXPECT_EQ(seen, (std::vector<std::string>{"in", "out"}));
  // The field has lost focus by now, so accepting input depends on its being editable, not on its
  // being focused.
  EXPECT_TRUE(t->acceptsTextInput());
  EXPECT_EQ(t->textContent(), "x");
}

// Editing redraws the whole field: a caret that moves, text that shrinks or empties, the caret
// shown and hidden with the focus. After every step the picture drawn by redrawing only what
// changed is the full redraw, pixel for pixel.
TEST_F(TextTest, EditingRedrawsWhatAFullRedrawDraws) {
  auto stage = std::make_shared<Stage>();
  stage->setSize(240, 70);
  auto back = std::make_shared<Shape>();
  back->beginFill(0xD8D0F0);
  back->drawRect(0, 0, 240, 70);
  stage->addChild(back);
  auto t = field("Player", 30);
  TextFormat centred = t->textFormat();
  // With centred text an edit shifts the remaining letters too, so the changed area is not just
  // where the letter was.
  centred.align = TextAlign::Center;
  t->setDefaultTextFormat(centred);
  t->setText("Player");
  t->setSize(200, 50);
  // The half-pixel offset puts the box's left and right edges inside pixels, so a redraw region
  // must cover partly filled pixels as well.
  t->setPosition(20.5, 10);
  t->setEditable(true);
  t->setBackground(true, 0xFFFFFF);
  stage->addChild(t);
  Renderer regions, full;
  full.setDirtyRegions(false);
  cairo_surface_t* a = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 240, 70);
  cairo_surface_t* b = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 240, 70);
  // Each renderer keeps its own surface across calls, because a partial redraw relies on the
  // pixels left from the previous one. Cairo needs the flush before its image data is read
  // directly.
  auto same = [&] {
    regions.render(*stage, a);
    full.render(*stage, b);
    cairo_surface_flush(a), cairo_surface_flush(b);
    return std::memcmp(cairo_image_surface_get_data(a), cairo_image_surface_get_data(b),
                       std::size_t(cairo_image_surface_get_stride(a)) * 70) == 0;
  };
  // Draws the first complete picture, on which the later partial redraws build.
  ASSERT_TRUE(same());
  // The order matters, as each step edits the text and focus left by the one before. Overfilling
  // the box comes before emptying it, so the redraw must also clear a full field.
  const std::pair<const char*, std::function<void()>> steps[] = {
      {"caret shown", [&] { stage->setFocus(t); }},
      {"a letter deleted", [&] { t->deleteBackward(); }},
      {"two more deleted", [&] { t->deleteBackward(), t->deleteBackward(); }},
      {"two typed", [&] { t->insertText("Mi"); }},
      {"typed past the box", [&] { t->insertText("WWWWWWWWWW"); }},
      {"all deleted", [&] { while (!t->text().empty()) t->deleteBackward(); }},
      {"one typed into the empty field", [&] { t->insertText("A"); }},
      {"caret hidden", [&] { stage->setFocus(nullptr); }},
      {"caret shown again", [&] { stage->setFocus(t); }},
  };
  for (const auto& [what, step] : steps) {
    step();
    EXPECT_TRUE(same()) << what;
  }
  // A faded field fades its whole box, the background beside the glyphs too.
  t->setAlpha(0.5);
  EXPECT_TRUE(same());
  // Pixel (25, 14) is just inside the box's top left corner at (20.5, 10), away from the centred
  // letter. The stride is in bytes, so the row is found before the cast to 32-bit pixels.
  const auto* row = cairo_image_surface_get_data(b) + 14 * cairo_image_surface_get_stride(b);
  EXPECT_GT(reinterpret_cast<const std::uint32_t*>(row)[25] & 0xFF, 0xE8u) << "the white background, half over lilac";
  cairo_surface_destroy(a), cairo_surface_destroy(b);
}
