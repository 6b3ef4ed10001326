/*
 * Checks how text formats are built and how an oversized text is shrunk into its field. The
 * fixture loads the real fonts from the assets folder before each test and only then starts
 * gathering trace messages in a vector, so a test can demand silence or one exact message. The
 * shrinking tests measure real text widths, so they depend on those fonts.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "../platform/TraceCapture.h"
#include "platform/text/Fonts.h"
#include "platform/text/TextField.h"
#include "utils/TextFormats.h"

namespace {

class TextFormatsTest : public ::testing::Test {
 protected:
  std::vector<std::string> traces;
  // Declared after traces, so it is destroyed before the vector it was given, even when TearDown
  // has not run.
  std::optional<TraceCapture> capture;
  void SetUp() override {
    // A failed load returns here with capture still empty, and the reset in TearDown then does
    // nothing.
    ASSERT_TRUE(plat::Fonts::loadFolder(LUMEKO_ASSETS_DIR "/fonts"));
    capture.emplace(traces);
  }
  void TearDown() override { capture.reset(); }

  static std::shared_ptr<plat::TextField> field(const std::string& text, double size, double width) {
    auto t = std::make_shared<plat::TextField>();
    t->setSize(width, 100);
    t->setDefaultTextFormat(TextFormats::getTextFormat(TextFormats::_ARIAL_BOLD, size));
    t->setText(text);
    return t;
  }
};

TEST_F(TextFormatsTest, FormatsUseTheEmbeddedFontsByName) {
  for (const std::string& name :
       {TextFormats::_ARIAL_BLACK, TextFormats::_ARIAL_BLACK_CLASS, TextFormats::_ARIAL_BOLD,
        TextFormats::_ARIAL_REGULAR, TextFormats::_AVENIR_BLACK_CLASS, TextFormats::_BORIS,
        TextFormats::_JUNEGULL}) {
    SCOPED_TRACE(name);
    auto f = TextFormats::getTextFormat(name, 30, 16777215);
    EXPECT_EQ(f.font, name);
    EXPECT_EQ(f.size, 30);
    EXPECT_EQ(f.color, 0xFFFFFFu);
    EXPECT_EQ(f.align, plat::TextAlign::Center);
    EXPECT_EQ(f.leftMargin, 0);
    EXPECT_EQ(f.rightMargin, 0);
    EXPECT_EQ(f.indent, 0);
    EXPECT_EQ(f.letterSpacing, 0);
    // Bold stays unset when the argument is left out, which differs from being set to false.
    EXPECT_FALSE(f.bold.has_value());
  }
  EXPECT_TRUE(traces.empty());

  auto left =
      TextFormats::getTextFormat(TextFormats::_JUNEGULL, 20, 0x112233, TextFormats::_ALIGN_LEFT, true);
  EXPECT_EQ(left.align, plat::TextAlign::Left);
  EXPECT_EQ(left.bold, true);
  EXPECT_EQ(TextFormats::getTextFormat(TextFormats::_JUNEGULL).size, 10);
  EXPECT_EQ(TextFormats::getTextFormat(TextFormats::_JUNEGULL, 10, 0, "").align, plat::TextAlign::Center);
}

TEST_F(TextFormatsTest, UnknownFontIsNamedDirectlyAndLogged) {
  auto f = TextFormats::getTextFormat("Papyrus", 12);
  EXPECT_EQ(f.font, "Papyrus");
  // The whole vector is compared, so a second message would fail the test just as none would.
  EXPECT_EQ(traces, std::vector<std::string>{"Chyba: Trida fontu \"norvane.fonts.Papyrus\" neexistuje!"});
}

TEST_F(TextFormatsTest, ShrinkToFit) {
  // A text that fits keeps its size.
  auto fits = field("cat", 30, 300);
  TextFormats::upravVelikostPisma(*fits, 300 - 5);
  EXPECT_EQ(fits->textFormat().size, 30);

  // A wide text shrinks to the largest whole-point size that fits the width minus 15.
  auto wide = field("elephant", 60, 150);
  ASSERT_GT(wide->textWidth(), 135);
  // The limit passed is 145, yet the text must end up within 135, ten less than the argument.
  TextFormats::upravVelikostPisma(*wide, 150 - 5);
  double size = *wide->textFormat().size;
  EXPECT_LT(size, 60);
  EXPECT_LE(wide->textWidth(), 135);
  // One point more must overflow, which proves that the shrinking did not go further than needed.
  auto bigger = field("elephant", size + 1, 150);
  EXPECT_GT(bigger->textWidth(), 135);

  // A text that can never fit stops at 6 points.
  auto never = field("a sentence far too long for its little box", 24, 30);
  TextFormats::upravVelikostPisma(*never, 30 - 5);
  EXPECT_EQ(never->textFormat().size, TextFormats::MIN_FONT_SIZE);
}

}  // namespace
