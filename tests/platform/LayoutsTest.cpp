/*
 * Checks how XML layout text becomes live display objects. Layouts parses the text into named
 * symbols, createClip builds one of them, and the tests then fetch its children by name and type.
 * The symbol table and the picture folder are shared through static calls, so a test clears the
 * table before it loads anything and again at its end. Problems come out as trace lines, which the
 * tests catch by swapping the trace sink for a while.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "TempDir.h"
#include "platform/core/Trace.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Layouts.h"
#include "platform/display/Picture.h"
#include "platform/display/Shape.h"
#include "platform/display/SvgDocument.h"
#include "platform/text/TextField.h"

using namespace plat;

namespace {
// Collects trace lines for as long as it lives. Its sink captures this, so an instance must stay
// where it was built and must not be copied.
struct TraceCapture {
  std::vector<std::string> lines;
  std::function<void(const std::string&)> old;
  TraceCapture() {
    old = setTraceSink([this](const std::string& l) { lines.push_back(l); });
  }
  // Putting the old sink back here also covers an ASSERT that leaves the test early; otherwise
  // later traces would be pushed into a destroyed vector.
  ~TraceCapture() { setTraceSink(old); }
  std::string all() const {
    std::string s;
    for (auto& l : lines) s += l + "\n";
    return s;
  }
};
}  // namespace

TEST(Layouts, ErrorsNameFileLineAndFault) {
  struct Case {
    const char* xml;
    int line;
    const char* fault;
  } cases[] = {
      {"<layouts>\n<symbol name=\"A\">\n<rect w=\"1\" h=\"1\" fill=\"#000\">\n</symbol>\n</layouts>", 4,
       "malformed XML"},
      {"<layouts>\n<symbol name=\"A\">\n\n<rect w=\"x1\" h=\"1\" fill=\"#000\"/>\n</symbol></layouts>", 4,
       "'w' is not a number"},
      {"<layouts><symbol name=\"A\">\n<circle r=\"3\" fil=\"#000\"/></symbol></layouts>", 2,
       "unknown attribute 'fil'"},
      {"<layouts><symbol name=\"A\">\n<blob/></symbol></layouts>", 2, "unknown element <blob>"},
      {"<layouts><symbol name=\"A\" frames=\"3\">\n<rect w=\"1\" h=\"1\" fill=\"#000\">\n<key "
       "frame=\"5\"/></rect></symbol></layouts>",
       1, "uses frame 5"},
      {"<layouts><symbol name=\"A\">\n<rect w=\"1\" h=\"1\" fill=\"#000\" frames=\"1-3\">\n<key "
       "frame=\"1\"/></rect></symbol></layouts>",
       3, "key frames must follow"},
      {"<layouts><symbol name=\"A\">\n<pic src=\"../../etc/passwd.png\"/></symbol></layouts>", 2,
       "without '..'"},
      {"<layouts><symbol name=\"A\">\n<path d=\"M 0 0 L 5\" fill=\"#000\"/></symbol></layouts>", 2,
       "path data"},
      {"<layouts><symbol name=\"A\">\n<rect w=\"1\" h=\"1\" fill=\"red\"/></symbol></layouts>", 2,
       "not a colour"},
      {"<layouts><symbol name=\"A\">\n\n<rect w=\"1\" h=\"1\" fill=\"#000\" "
       "mask=\"nobody\"/></symbol></layouts>",
       3, "no child named nobody"},
      // Whole numbers beyond the int range are refused, not converted.
      {"<layouts>\n<symbol name=\"A\" frames=\"1e12\">\n<rect w=\"1\" h=\"1\" "
       "fill=\"#000\"/></symbol></layouts>",
       2, "'frames' must be a whole number"},
      {"<layouts><symbol name=\"A\">\n<rect w=\"1\" h=\"1\" fill=\"#000\">\n<key "
       "frame=\"-3e9\"/></rect></symbol></layouts>",
       3, "'frame' must be a whole number"},
  };
  for (auto& c : cases) {
    Layouts::clear();
    // A fresh capture for each case, so the count below sees one file's messages only.
    TraceCapture t;
    EXPECT_FALSE(Layouts::loadString(c.xml, "bad.xml")) << c.xml;
    // One fault gives one message. This must be an ASSERT because the next checks index lines[0].
    ASSERT_EQ(t.lines.size(), 1u) << t.all();
    EXPECT_NE(t.lines[0].find("bad.xml:" + std::to_string(c.line) + ": "), std::string::npos) << t.lines[0];
    EXPECT_NE(t.lines[0].find(c.fault), std::string::npos) << t.lines[0];
    // In most cases the symbol is opened before the fault is met, so this shows that nothing read
    // before an error is kept.
    EXPECT_FALSE(Layouts::has("A")) << "a failing file adds no symbols";
  }
  Layouts::clear();
}

TEST(Layouts, FolderLoadsAndUnknownSymbolsAreLogged) {
  Layouts::clear();
  // The fixture path is joined at compile time from a macro that must be a string literal.
  ASSERT_TRUE(Layouts::loadFolder(LUMEKO_FIXTURES_DIR "/layouts"));
  EXPECT_TRUE(Layouts::has("Fixture"));
  TraceCapture t;
  EXPECT_EQ(Layouts::create("NoSuchThing"), nullptr);
  EXPECT_NE(t.all().find("unknown symbol NoSuchThing"), std::string::npos);
  Layouts::clear();
}

TEST(Layouts, ShapesPicturesAndMissingPictures) {
  Layouts::clear();
  TraceCapture t;
  ASSERT_TRUE(Layouts::loadString(R"(<symbol name="S">
      <rect name="r" left="-5" top="-5" w="10" h="10" r="2" fill="#123456" fillAlpha="0" x="100"/>
      <path name="p" d="M0 0 h10 v10 z" stroke="#000" strokeWidth="2"/>
      <pic name="gone" src="nope/missing.svg" w="30" h="20"/>
      <pic name="m" src="nope/missing.svg" mask="r"/>
    </symbol>)",
                                  "s.xml"));
  auto c = Layouts::createClip("S");
  ASSERT_TRUE(c);
  auto r = c->child<Shape>("r");
  ASSERT_TRUE(r);
  // left and top offset the drawing inside the shape, while x moves the shape itself, so x reads
  // 100 and not 95.
  EXPECT_DOUBLE_EQ(r->x(), 100);
  // With left -5 and w 10 the rect spans -5 to 5, so the shape's own origin is inside it.
  EXPECT_TRUE(r->hitContent({0, 0})) << "alpha-0 fill takes hits";
  EXPECT_DOUBLE_EQ(r->getBounds(r.get()).width, 10);
  auto gone = c->child<Picture>("gone");
  ASSERT_TRUE(gone);
  // The file does not exist, yet the object is still made and takes its width from the layout, so
  // code that looks it up by name keeps working.
  EXPECT_DOUBLE_EQ(gone->width(), 30);
  EXPECT_NE(t.all().find("missing picture"), std::string::npos);
  // The mask attribute is resolved to the sibling of that name, and the very same object is
  // expected, not a copy.
  EXPECT_EQ(c->child<Picture>("m")->mask(), r);
  Layouts::clear();
}

TEST(Layouts, UnknownNestedSymbolsAreReported) {
  Layouts::clear();
  ASSERT_TRUE(
      Layouts::loadString("<symbol name=\"A\">\n<use name=\"b\" symbol=\"Missing\"/></symbol>", "a.xml"));
  TraceCapture t;
  // References are checked as a step of their own after loading, and the return value tells
  // whether every one was found.
  EXPECT_FALSE(Layouts::checkReferences());
  EXPECT_NE(t.all().find("a.xml:2: symbol A uses unknown symbol Missing"), std::string::npos) << t.all();
  auto c = Layouts::createClip("A");
  ASSERT_TRUE(c);
  EXPECT_TRUE(c->child<Clip>("b")) << "an empty clip stands in, by name";
  Layouts::clear();
}

TEST(Layouts, ASymbolThatContainsItselfStops) {
  Layouts::clear();
  ASSERT_TRUE(
      Layouts::loadString(R"(<symbol name="Loop"><use name="me" symbol="Loop"/></symbol>)", "loop.xml"));
  TraceCapture t;
  // Building Loop needs another Loop inside it, without end. The nesting limit breaks this off
  // with a trace line, and the caller still gets the outer clip.
  auto c = Layouts::createClip("Loop");
  ASSERT_TRUE(c);
  EXPECT_NE(t.all().find("nests too deep"), std::string::npos);
  Layouts::clear();
}

TEST(Layouts, TextFieldsTakeFormatAndKeepTheirPlaceWhenAutoSized) {
  Layouts::clear();
  ASSERT_TRUE(Layouts::loadString(R"(<symbol name="T">
      <text name="title" x="100" y="10" w="400" h="60" size="30" color="#ff0000" align="center"
            autoSize="center" bold="true">Hello</text>
      <text name="input" w="200" h="30" editable="true" maxChars="4" restrict="0-9"/>
      <text name="rich" w="200" h="30" html="true"><![CDATA[<b>A</b><a href="x">B</a>]]></text>
    </symbol>)",
                                  "t.xml"));
  auto c = Layouts::createClip("T");
  ASSERT_TRUE(c);
  auto title = c->child<TextField>("title");
  ASSERT_TRUE(title);
  EXPECT_EQ(title->text(), "Hello");
  EXPECT_EQ(*title->textFormat().color, 0xFF0000u);
  EXPECT_TRUE(*title->textFormat().bold);
  // The designed box is 400 wide; autoSize shrinks it to fit the short text.
  EXPECT_LT(title->boxWidth(), 400);
  // The designed box runs from 100 to 500, so its middle is 300. A box shrunk to 80, for example,
  // has to move to x 260 to keep that middle.
  EXPECT_NEAR(title->x() + title->boxWidth() / 2, 300, 1e-9) << "centred on the designed box";
  auto input = c->child<TextField>("input");
  input->insertText("12a345");
  // restrict drops the letter, leaving 12345, and maxChars then cuts that to four characters.
  EXPECT_EQ(input->text(), "1234");
  EXPECT_EQ(c->child<TextField>("rich")->text(), "AB");
  Layouts::clear();
}

// A document's drawn pictures go when nothing shows it any more, and are drawn again when a symbol
// shows it.
TEST(Layouts, PicturesNothingShowsAreFreed) {
  TempDir dir;
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before any layout reads it.
  std::ofstream(dir.path() + "dot.svg")
      << R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20"><circle cx="10" cy="10" r="8"/></svg>)";
  Layouts::clear();
  // Kept so that the shared folder setting can be put back for the tests that follow.
  const std::string folder = Layouts::pictureFolder();
  Layouts::setPictureFolder(dir.path());
  ASSERT_TRUE(Layouts::loadString(R"(<symbol name="S"><pic name="d" src="dot.svg"/></symbol>)", "s.xml"));
  // Two clips of one symbol, so that the picture can lose one user and still have another.
  auto shown = Layouts::createClip("S"), gone = Layouts::createClip("S");
  const SvgDocument* doc = shown->child<Picture>("d")->document().get();
  // A weak pointer watches the raster without keeping it alive; a shared one would make the test
  // itself a holder. The number passed to cached is the scale.
  std::weak_ptr<BitmapData> drawn = doc->cached(1);
  ASSERT_FALSE(drawn.expired());

  gone.reset();
  Layouts::releaseUnshownRasters();
  EXPECT_FALSE(drawn.expired()) << "still shown by one object";

  shown.reset();
  // Dropping the last clip is followed by an explicit release, the call that is expected to free
  // the raster.
  Layouts::releaseUnshownRasters();
  EXPECT_TRUE(drawn.expired()) << "shown by nothing";

  auto again = Layouts::createClip("S");
  auto redrawn = again->child<Picture>("d")->document()->cached(1);
  ASSERT_TRUE(redrawn);
  // The circle's centre is at 10,10, so full alpha in the top byte proves that the picture was
  // really drawn again and is not just an empty bitmap.
  EXPECT_EQ(redrawn->getPixel32(10, 10) >> 24, 255u);
  Layouts::clear();
  Layouts::setPictureFolder(folder);
}
