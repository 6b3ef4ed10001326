/*
 * Turns XML layout text into symbol definitions held in one library for the whole process, and
 * makes clips from them by name. A load runs from loadFolder or loadFile through loadText into
 * Parser, and a text with a fault in it adds nothing to the library. Parsing checks the attributes
 * and stores closures in the timeline children; display objects are made, and pictures read, when
 * those closures run. The picture closures share a cache keyed by path, which prepareSvg can fill
 * ahead of need from a worker thread. Symbols refer to one another by name and are looked up when
 * a clip is made, so they may be loaded in any order.
 */
#include "platform/display/Layouts.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <pugixml.hpp>

#include "platform/core/Background.h"
#include "platform/core/Trace.h"
#include "platform/display/Image.h"
#include "platform/display/Picture.h"
#include "platform/display/Shape.h"
#include "platform/text/TextField.h"

namespace fs = std::filesystem;

namespace plat {

namespace {

// What is known of one picture file. With nothing set, the file has not been tried yet, or its
// first read is still under way on a worker.
struct PictureEntry {
  SvgDocumentPtr svg;
  BitmapDataPtr bitmap;
  // Stays set until clear(), so that a missing file is read and traced once, not for each copy of
  // the picture.
  bool failed = false;
};

struct Library {
  std::map<std::string, std::shared_ptr<const SymbolDef>> symbols;
  std::map<std::string, PictureEntry> pictures;  // by full path
  // Empty means none was set: loadFile then works one out from the layout's own path.
  std::string pictureFolder;
  int depth = 0;  // nested create() calls
};

// A function-local static is built at the first call, so the library is ready even for code that
// runs during static initialisation.
Library& lib() {
  static Library l;
  return l;
}

// The box a picture of w x h stands in: one given side keeps the picture's proportions; none, its
// own size (as Picture makes it).
Rect pictureBox(Rect b, double w, double h) {
  // A 200 x 100 picture given only a height of 50 becomes 100 x 50. Once this line has set the
  // width, the next one finds both sides positive and leaves them alone.
  if (b.width <= 0 && b.height > 0) b.width = b.height * w / h;
  if (b.height <= 0 && b.width > 0) b.height = b.width * h / w;
  // Reached with no side given: the size comes from the picture, the position from the layout.
  if (b.empty()) b = {b.x, b.y, w, h};
  return b;
}
Rect svgBox(const SvgDocument& doc, const Rect& b) {
  return pictureBox(b, doc.width(), doc.height());
}

// The SVG file at path, parsed and rasterised on a worker thread at the scale a picture in box
// under the device transform m is drawn at; the main loop then keeps both (the document, unless
// one was read meanwhile, and its raster), so that a picture made later is drawn without waiting.
void prepareSvg(const std::string& path, const Rect& box, const Matrix& m) {
  // Jobs under way. It is touched here and in the closure handed back to the main loop, not in the
  // part that runs on the worker.
  static std::set<std::string> pending;  // path and scale
  // Indexing adds an empty entry for a new path, which the make closure in picture() reads as not
  // tried yet.
  const auto& known = lib().pictures[path];
  if (known.failed || known.bitmap) return;
  if (known.svg) {
    // The document is parsed already, so a job is worth starting only if it lacks a raster at this
    // scale. The negated test also turns away a NaN scale.
    double q = Picture::rasterScale(*known.svg, svgBox(*known.svg, box), m);
    if (!(q > 0) || known.svg->hasRaster(q)) return;
  }
  // The key takes in the scaling and rotation part of the matrix but not its translation, so one
  // picture shown at two places under the same scale is one job.
  std::string job = path + " " + std::to_string(m.a) + " " + std::to_string(m.b) + " " + std::to_string(m.c) +
                    " " + std::to_string(m.d);
  // The insert fails while the same job is under way. Its key is erased when the job ends, so a
  // raster released later can be made again.
  if (!pending.insert(job).second) return;
  // Everything is captured by value, because the caller's references may be gone by the time the
  // worker runs.
  Background::run([path, box, m, job]() -> Background::Result {
    std::string err;
    auto doc = SvgDocument::fromFile(path, err);  // a handle of its own: none is shared across threads
    double q = doc ? Picture::rasterScale(*doc, svgBox(*doc, box), m) : 0;
    auto bd = q > 0 ? doc->render(q, err) : nullptr;
    // This closure is the part that touches the library, which has no lock; the work before it
    // uses just its own document.
    return [path, job, doc, q, bd] {
      pending.erase(job);
      // The entry is looked up again rather than held by reference from the start, since clear()
      // may have destroyed it in the meantime.
      auto& e = lib().pictures[path];
      if (!doc || e.failed || e.bitmap) return;  // a missing file is said when a picture is made
      // A document that is already there stays, as pictures may be holding it; the new raster then
      // joins that one.
      if (!e.svg) e.svg = doc;
      e.svg->adopt(q, bd);
    };
  });
}

// Stops a symbol that contains itself. With calls nested, depths 0 to 31 each build a clip and the
// 33rd call is refused.
constexpr int kMaxNesting = 32;

// ---- parsing ----

struct ParseError {
  // Counted from 1; 0 when the position in the text is unknown.
  int line;
  std::string fault;
};

// Reads one layout text. The first fault throws ParseError out of parse(), so the caller gets all
// the symbols or none.
class Parser {
 public:
  // The text is kept by reference and must outlive the parser; the picture folder is the parser's
  // own copy.
  Parser(const std::string& text, std::string pictureFolder) : text_(text), pics_(std::move(pictureFolder)) {}

  std::vector<std::shared_ptr<SymbolDef>> parse() {
    pugi::xml_document doc;
    // The encoding is stated so that pugixml neither guesses nor converts it, and its offsets can
    // be counted in text_ by lineAt.
    auto res = doc.load_buffer(text_.data(), text_.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!res) throw ParseError{lineAt(res.offset), std::string("malformed XML: ") + res.description()};
    pugi::xml_node root = doc.document_element();
    std::vector<std::shared_ptr<SymbolDef>> out;
    // A lone symbol may be the root, without the wrapping element.
    if (std::string(root.name()) == "symbol") {
      out.push_back(symbol(root));
    } else if (std::string(root.name()) == "layouts") {
      // An empty list means that no attribute at all is accepted here.
      allow(root, {});
      for (auto n : elements(root)) {
        if (std::string(n.name()) != "symbol")
          fail(n, "unknown element <" + std::string(n.name()) + "> in <layouts>");
        out.push_back(symbol(n));
      }
    } else {
      fail(root, "the root element must be <layouts> or <symbol>");
    }
    return out;
  }

 private:
  const std::string& text_;
  std::string pics_;

  int lineAt(ptrdiff_t offset) const {
    if (offset < 0) return 0;
    offset = std::min<ptrdiff_t>(offset, ptrdiff_t(text_.size()));
    return 1 + int(std::count(text_.begin(), text_.begin() + offset, '\n'));
  }
  int line(pugi::xml_node n) const { return lineAt(n.offset_debug()); }
  // Being noreturn, it lets functions such as flag() and ease() end in a failure without returning
  // a value.
  [[noreturn]] void fail(pugi::xml_node n, const std::string& fault) const {
    throw ParseError{line(n), fault};
  }

  // Text and comments between elements are passed over. The text inside a text field is read
  // separately, from its child nodes.
  static std::vector<pugi::xml_node> elements(pugi::xml_node n) {
    std::vector<pugi::xml_node> v;
    for (auto c : n.children())
      if (c.type() == pugi::node_element) v.push_back(c);
    return v;
  }

  // An unknown attribute is an error, so a misspelt one is reported instead of quietly leaving the
  // default in force.
  void allow(pugi::xml_node n, std::initializer_list<const char*> names) const {
    for (auto a : n.attributes()) {
      bool ok =
          std::any_of(names.begin(), names.end(), [&](const char* s) { return std::string(s) == a.name(); });
      if (!ok) fail(n, "unknown attribute '" + std::string(a.name()) + "' on <" + n.name() + ">");
    }
  }

  // A missing attribute gives the default, but one that is present and empty is an error.
  double num(pugi::xml_node n, const char* attr, double def) const {
    auto a = n.attribute(attr);
    if (!a) return def;
    std::string s = a.value();
    double v = 0;
    auto* b = s.data();
    auto* e = s.data() + s.size();
    while (b < e && *b == ' ') ++b;
    // from_chars takes neither leading spaces nor a plus sign, so both are stepped over first.
    if (b < e && *b == '+') ++b;
    auto r = std::from_chars(b, e, v);
    // The end must be reached, which refuses "12px"; the finite test is needed because from_chars
    // accepts "inf" and "nan".
    if (r.ec != std::errc() || r.ptr != e || !std::isfinite(v))
      fail(n, "attribute '" + std::string(attr) + "' is not a number: \"" + s + "\"");
    return v;
  }
  int integer(pugi::xml_node n, const char* attr, int def) const {
    double v = num(n, attr, def);
    // "3.0" passes and "3.5" does not. The range is tested before the cast, as converting a double
    // that does not fit in an int is undefined.
    if (v != std::floor(v) || v < INT_MIN || v > INT_MAX)
      fail(n, "attribute '" + std::string(attr) + "' must be a whole number");
    return int(v);
  }
  bool flag(pugi::xml_node n, const char* attr, bool def) const {
    auto a = n.attribute(attr);
    if (!a) return def;
    std::string s = a.value();
    if (s == "true" || s == "1") return true;
    if (s == "false" || s == "0") return false;
    fail(n, "attribute '" + std::string(attr) + "' must be true or false");
  }
  // A missing attribute reads as empty text. Required asks for presence alone, so a value of ""
  // gets through, and callers that need more test for it.
  std::string str(pugi::xml_node n, const char* attr, bool required = false) const {
    auto a = n.attribute(attr);
    if (!a && required) fail(n, "<" + std::string(n.name()) + "> needs the attribute '" + attr + "'");
    return a.value();
  }
  // "#rgb", "#rrggbb" or "0xrrggbb"; -1 for "none" or absent.
  long color(pugi::xml_node n, const char* attr) const {
    auto a = n.attribute(attr);
    // -1 lies outside the 24-bit colours, so "no colour" cannot be mistaken for black, which is 0.
    if (!a) return -1;
    std::string s = a.value();
    if (s == "none") return -1;
    std::string hex;
    if (s.size() > 1 && s[0] == '#')
      hex = s.substr(1);
    else if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X'))
      hex = s.substr(2);
    // Each digit is doubled: "f80" becomes "ff8800".
    if (hex.size() == 3) hex = {hex[0], hex[0], hex[1], hex[1], hex[2], hex[2]};
    unsigned long v = 0;
    auto r = std::from_chars(hex.data(), hex.data() + hex.size(), v, 16);
    // Text with neither prefix left hex empty, so a word such as "red" fails on the length.
    if (hex.size() != 6 || r.ec != std::errc() || r.ptr != hex.data() + hex.size())
      fail(n, "attribute '" + std::string(attr) + "' is not a colour: \"" + s + "\"");
    return long(v);
  }
  Ease ease(pugi::xml_node n) const {
    std::string s = str(n, "tween");
    if (s.empty() || s == "none") return Ease::None;
    if (s == "linear") return Ease::Linear;
    if (s == "easeIn") return Ease::In;
    if (s == "easeOut") return Ease::Out;
    if (s == "easeInOut") return Ease::InOut;
    fail(n, "unknown tween \"" + s + "\" (none, linear, easeIn, easeOut, easeInOut)");
  }
  // Placement attributes over a base placement.
  Placement place(pugi::xml_node n, Placement p) const {
    // Whatever is not given keeps the value of p, which is the default placement for a child and
    // the previous key's for a key, so a key need name just what changes.
    p.x = num(n, "x", p.x), p.y = num(n, "y", p.y);
    // Sets both axes first, so that a single axis can override it: scale="2" scaleY="3" gives 2
    // and 3.
    if (n.attribute("scale")) p.scaleX = p.scaleY = num(n, "scale", 1);
    p.scaleX = num(n, "scaleX", p.scaleX), p.scaleY = num(n, "scaleY", p.scaleY);
    p.rotation = num(n, "rotation", p.rotation);
    p.alpha = num(n, "alpha", p.alpha);
    p.visible = flag(n, "visible", p.visible);
    return p;
  }

  // "5" or "3-10" or "3-" (to the end): from, to (0 = to the end).
  void span(pugi::xml_node n, int& from, int& to) const {
    // Without the attribute the child runs from frame 1 to the end.
    from = 1, to = 0;
    std::string s = str(n, "frames");
    if (s.empty()) return;
    auto dash = s.find('-');
    auto whole = [&](const std::string& t) {
      int v = 0;
      auto r = std::from_chars(t.data(), t.data() + t.size(), v);
      // The whole piece must be used up and be at least 1, so "3-5-7" fails on its second piece,
      // "5-7", and "-5" on its empty first one.
      if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size() || v < 1)
        fail(n, "attribute 'frames' must be N, N-M or N-: \"" + s + "\"");
      return v;
    };
    if (dash == std::string::npos) {
      from = to = whole(s);
    } else {
      from = whole(s.substr(0, dash));
      // "3-10" gives 3 and 10; "3-" gives 3 and 0, and symbol() replaces the 0 once the length is
      // known.
      to = dash + 1 == s.size() ? 0 : whole(s.substr(dash + 1));
      if (to && to < from) fail(n, "frames " + s + " end before they start");
    }
  }

  // Builds one symbol. While going through the elements it tracks the highest frame they name,
  // which becomes the length when none is declared.
  std::shared_ptr<SymbolDef> symbol(pugi::xml_node n) {
    allow(n, {"name", "frames"});
    auto def = std::make_shared<SymbolDef>();
    def->name = str(n, "name", true);
    if (def->name.empty()) fail(n, "a symbol needs a name");
    def->line = line(n);
    int declared = integer(n, "frames", 0);
    // 0 stands for "not declared", so the attribute itself is looked up to refuse a written
    // frames="0".
    if (n.attribute("frames") && declared < 1) fail(n, "a symbol has at least 1 frame");
    int last = 1;
    // Indices, not pointers: the vector of children moves its elements as it grows.
    std::vector<int> openEnded;
    std::set<std::string> names;
    for (auto c : elements(n)) {
      std::string k = c.name();
      if (k == "stop") {
        allow(c, {"frame"});
        int f = integer(c, "frame", 0);
        if (f < 1) fail(c, "<stop> needs a frame of 1 or more");
        def->stopFrames.insert(f);
        last = std::max(last, f);
      } else if (k == "label") {
        allow(c, {"frame", "name"});
        int f = integer(c, "frame", 0);
        if (f < 1) fail(c, "<label> needs a frame of 1 or more");
        // A label given twice ends up at the later frame.
        def->labels[str(c, "name", true)] = f;
        last = std::max(last, f);
      } else {
        TimelineChild t = child(c);
        // The last key counts as well as the end. An open-ended child has 0 as its end, but its
        // first key sits at its starting frame, so "5-" still asks for 5 frames.
        last = std::max({last, t.to, t.keys.back().frame});
        if (t.to == 0) openEnded.push_back(int(def->children.size()));
        def->children.push_back(std::move(t));
      }
    }
    def->totalFrames = declared ? declared : last;
    if (declared && last > declared)
      fail(n, "symbol " + def->name + " has " + std::to_string(declared) + " frames but uses frame " +
                  std::to_string(last));
    // Possible only now that the length is settled: beside a child with "1-10", one with "3-" ends
    // at 10.
    for (int i : openEnded) def->children[i].to = def->totalFrames;
    for (auto& t : def->children) {
      if (t.from > def->totalFrames)
        throw ParseError{t.line, "child " + t.name + " starts after the last frame"};
      // Checked after all the children are read, so a mask may stand later in the text than the
      // child it masks. A child cannot be its own mask.
      bool maskFound = std::any_of(def->children.begin(), def->children.end(),
                                   [&](const TimelineChild& o) { return &o != &t && o.name == t.mask; });
      if (!t.mask.empty() && !maskFound)
        throw ParseError{t.line, "no child named " + t.mask + " to mask with"};
    }
    return def;
  }

  // Makes the timeline entry for one element. The element's own placement and tween become its
  // first keyframe, so keys holds at least one entry.
  TimelineChild child(pugi::xml_node n) {
    std::string k = n.name();
    static const std::set<std::string> kinds{"pic", "rect", "ellipse", "circle", "path", "use", "text"};
    if (!kinds.count(k)) fail(n, "unknown element <" + k + ">");
    TimelineChild t;
    t.line = line(n);
    t.name = str(n, "name");
    t.mask = str(n, "mask");
    span(n, t.from, t.to);
    Keyframe first;
    first.frame = t.from;
    first.place = place(n, {});
    first.tween = ease(n);
    t.keys.push_back(first);
    for (auto kn : elements(n)) {
      if (std::string(kn.name()) != "key")
        fail(kn, "unknown element <" + std::string(kn.name()) + "> in <" + k + ">");
      allow(kn, {"frame", "x", "y", "scale", "scaleX", "scaleY", "rotation", "alpha", "visible", "tween"});
      Keyframe key;
      key.frame = integer(kn, "frame", 0);
      // Frames rise strictly. A child starting at frame 3 cannot have a key at 3, since its own
      // attributes already are that key.
      if (key.frame <= t.keys.back().frame)
        fail(kn, "key frames must follow each other after the child's first frame");
      // With an open end there is no limit to test here; the symbol's length grows to take in the
      // key, or is checked against the declared one.
      if (t.to && key.frame > t.to)
        fail(kn, "key frame " + std::to_string(key.frame) + " is after the child's frames");
      key.place = place(kn, t.keys.back().place);
      // Unlike the placement, the tween is not inherited: a key without one has none.
      key.tween = ease(kn);
      t.keys.push_back(key);
    }
    const std::initializer_list<const char*> common = {"name",  "frames",  "x",      "y",
                                                       "scale", "scaleX",  "scaleY", "rotation",
                                                       "alpha", "visible", "tween",  "mask"};
    // Each kind accepts the common names plus its own, so a radius on a text field, say, is
    // refused.
    auto allowWith = [&](std::initializer_list<const char*> extra) {
      std::vector<const char*> all(common);
      all.insert(all.end(), extra);
      for (auto a : n.attributes())
        if (std::none_of(all.begin(), all.end(), [&](const char* s) { return std::string(s) == a.name(); }))
          fail(n, "unknown attribute '" + std::string(a.name()) + "' on <" + k + ">");
    };
    if (k == "pic") {
      allowWith({"src", "left", "top", "w", "h"});
      picture(n, t);
    } else if (k == "use") {
      allowWith({"symbol"});
      std::string sym = str(n, "symbol", true);
      t.symbol = sym;
      // Keeps the name, not the definition, so the symbol may be defined further on or in another
      // file, and a later replacement is picked up.
      t.make = [sym]() -> DisplayObjectPtr {
        auto c = Layouts::createClip(sym);
        return c ? c : std::make_shared<Clip>();  // the child still exists by name
      };
    } else if (k == "text") {
      allowWith({"w",           "h",        "text",     "font",       "size",          "color",
                 "align",       "bold",     "wrap",     "multiline",  "html",          "autoSize",
                 "editable",    "maxChars", "restrict", "selectable", "letterSpacing", "leftMargin",
                 "rightMargin", "indent"});
      textField(n, t);
    } else {
      allowWith({"left", "top", "w", "h", "r", "rx", "ry", "cx", "cy", "d", "fill", "fillAlpha", "stroke",
                 "strokeWidth", "strokeAlpha"});
      t.make = shape(n, k);
    }
    return t;
  }

  // Checks the path and box while parsing, but leaves a missing or broken file to be found when
  // the picture is made.
  void picture(pugi::xml_node n, TimelineChild& t) {
    std::string src = str(n, "src", true);
    fs::path rel(src);
    if (src.empty() || rel.is_absolute() ||
        std::any_of(rel.begin(), rel.end(), [](const fs::path& p) { return p == ".."; }))
      fail(n, "picture path must be relative to the picture folder, without '..': \"" + src + "\"");
    std::string ext = rel.extension().string();
    // Lowered for the comparisons alone; the path keeps the spelling of the layout, which matters
    // on file systems that tell case apart.
    std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
    if (ext != ".svg" && ext != ".png" && ext != ".jpg" && ext != ".jpeg")
      fail(n, "picture must be .svg, .png or .jpg: \"" + src + "\"");
    Rect box{num(n, "left", 0), num(n, "top", 0), num(n, "w", 0), num(n, "h", 0)};
    // A size of 0 means "not given" to pictureBox, so one written out as 0 is refused here.
    if ((n.attribute("w") && box.width <= 0) || (n.attribute("h") && box.height <= 0))
      fail(n, "picture size must be positive");
    std::string path = (fs::path(pics_) / rel).string();
    // Other pictures have no prepare step and are read when first made.
    if (ext == ".svg") t.prepare = [path, box](const Matrix& m) { prepareSvg(path, box, m); };
    // The first use reads the file on the calling thread unless prepareSvg has filled the entry;
    // later copies share what is cached.
    t.make = [path, box, ext]() -> DisplayObjectPtr {
      auto& e = lib().pictures[path];
      if (!e.failed && !e.svg && !e.bitmap) {
        std::string err;
        if (ext == ".svg") {
          e.svg = SvgDocument::fromFile(path, err);
        } else {
          auto r = loadImageFile(path);
          e.bitmap = r.bitmap;
          err = r.error;
        }
        if (!e.svg && !e.bitmap) {
          e.failed = true;
          // Some errors already begin with the path, which is then not written twice.
          trace("Layouts: missing picture " + (err.rfind(path, 0) == 0 ? err : path + ": " + err));
        }
      }
      if (e.svg) return std::make_shared<Picture>(e.svg, svgBox(*e.svg, box));
      if (e.bitmap)
        return std::make_shared<Picture>(e.bitmap, pictureBox(box, e.bitmap->width(), e.bitmap->height()));
      return std::make_shared<Picture>(SvgDocumentPtr{}, box);  // drawn empty
    };
  }

  // Format attributes are set only where given, so the others keep the defaults of TextFormat.
  void textField(pugi::xml_node n, TimelineChild& t) {
    TextFormat f;
    if (n.attribute("font")) f.font = str(n, "font");
    if (n.attribute("size")) f.size = num(n, "size", 12);
    if (long c = color(n, "color"); c >= 0) f.color = std::uint32_t(c);
    if (n.attribute("align")) {
      std::string a = str(n, "align");
      if (a == "left")
        f.align = TextAlign::Left;
      else if (a == "center")
        f.align = TextAlign::Center;
      else if (a == "right")
        f.align = TextAlign::Right;
      else
        fail(n, "align must be left, center or right");
    }
    if (n.attribute("bold")) f.bold = flag(n, "bold", false);
    if (n.attribute("letterSpacing")) f.letterSpacing = num(n, "letterSpacing", 0);
    if (n.attribute("leftMargin")) f.leftMargin = num(n, "leftMargin", 0);
    if (n.attribute("rightMargin")) f.rightMargin = num(n, "rightMargin", 0);
    if (n.attribute("indent")) f.indent = num(n, "indent", 0);
    AutoSize as = AutoSize::None;
    if (n.attribute("autoSize")) {
      std::string a = str(n, "autoSize");
      if (a == "left")
        as = AutoSize::Left;
      else if (a == "center")
        as = AutoSize::Center;
      else if (a == "right")
        as = AutoSize::Right;
      else if (a != "none")
        fail(n, "autoSize must be none, left, center or right");
    }
    double w = num(n, "w", 100), h = num(n, "h", 30);
    if (w <= 0 || h <= 0) fail(n, "a text box needs a positive w and h");
    // Multiline follows wrap unless it is given itself, so wrap has to be read first.
    bool wrap = flag(n, "wrap", false), multiline = flag(n, "multiline", wrap), html = flag(n, "html", false);
    bool editable = flag(n, "editable", false), selectable = flag(n, "selectable", true);
    int maxChars = integer(n, "maxChars", 0);
    // Optional, so that an attribute written as empty stays distinct from one left out.
    std::optional<std::string> restrict;
    if (n.attribute("restrict")) restrict = str(n, "restrict");
    std::string text = str(n, "text");
    // Text inside the element is added after the text attribute. Child elements other than keys
    // were refused earlier, so HTML markup has to be escaped or in CDATA.
    for (auto c : n.children())
      if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) text += c.value();
    auto b = text.find_first_not_of(" \t\r\n"), e = text.find_last_not_of(" \t\r\n");
    text = b == std::string::npos ? "" : text.substr(b, e - b + 1);
    // Copies all the values, since the XML nodes are gone once parse() returns.
    t.make = [=]() -> DisplayObjectPtr {
      auto tf = std::make_shared<TextField>();
      tf->setDefaultTextFormat(f);
      tf->setSize(w, h);
      tf->setWordWrap(wrap);
      tf->setMultiline(multiline);
      tf->setEditable(editable);
      tf->setSelectable(selectable);
      tf->setMaxChars(maxChars);
      tf->setRestrict(restrict);
      if (html)
        tf->setHtmlText(text);
      else
        tf->setText(text);
      return tf;
    };
    // Auto-size once placed, so that a centred or right-aligned box keeps its place in the layout.
    if (as != AutoSize::None)
      t.placed = [as](DisplayObject& o) {
        if (auto* tf = dynamic_cast<TextField*>(&o)) tf->setAutoSize(as);
      };
  }

  // One drawing step. M and L use two of the numbers, Q four and C six; the rest are zero.
  struct PathOp {
    char op;  // M L C Q Z (absolute)
    double p[6];
  };

  // Turns SVG-style path data into absolute steps, with H and V written as L, so that shape() has
  // five kinds to draw.
  std::vector<PathOp> pathData(pugi::xml_node n, const std::string& d) const {
    std::vector<PathOp> ops;
    size_t i = 0;
    char cmd = 0;
    // The current point, then the start of the current subpath, to which Z returns.
    double cx = 0, cy = 0, sx = 0, sy = 0;
    auto skip = [&] {
      while (i < d.size() && (d[i] == ' ' || d[i] == ',' || d[i] == '\n' || d[i] == '\t' || d[i] == '\r'))
        ++i;
    };
    auto number = [&]() {
      skip();
      double v = 0;
      const char* b = d.data() + i;
      // Reading stops at the first character that cannot belong to the number, so "10-5" gives 10
      // and then -5.
      auto r = std::from_chars(b, d.data() + d.size(), v);
      if (r.ec != std::errc()) fail(n, "path data: a number expected at position " + std::to_string(i + 1));
      i += r.ptr - b;
      return v;
    };
    while (true) {
      skip();
      if (i >= d.size()) break;
      // Without a letter the previous command is repeated with the next numbers.
      if (std::isalpha((unsigned char)d[i])) {
        cmd = d[i++];
        if (!std::strchr("MmLlHhVvCcQqZz", cmd))
          fail(n, std::string("path data: unknown command '") + cmd + "'");
      } else if (!cmd) {
        fail(n, "path data must start with M");
      }
      bool rel = std::islower((unsigned char)cmd);
      // Taken once per command, so all the points of a relative curve count from where the curve
      // starts, not from one another.
      double ox = rel ? cx : 0, oy = rel ? cy : 0;
      switch (std::toupper((unsigned char)cmd)) {
        case 'M': {
          double x = number() + ox, y = number() + oy;
          ops.push_back({'M', {x, y}});
          cx = sx = x, cy = sy = y;
          // "m10 10 5 0" moves to 10,10 and then draws a line to 15,10.
          cmd = rel ? 'l' : 'L';  // further pairs are lines
          break;
        }
        case 'L': {
          double x = number() + ox, y = number() + oy;
          ops.push_back({'L', {x, y}});
          cx = x, cy = y;
          break;
        }
        case 'H':
          cx = number() + ox, ops.push_back({'L', {cx, cy}});
          break;
        case 'V':
          cy = number() + oy, ops.push_back({'L', {cx, cy}});
          break;
        case 'C': {
          // Declarators are evaluated from left to right, which keeps the numbers in the order
          // they are written.
          double a = number() + ox, b = number() + oy, c = number() + ox, e = number() + oy,
                 x = number() + ox, y = number() + oy;
          ops.push_back({'C', {a, b, c, e, x, y}});
          cx = x, cy = y;
          break;
        }
        case 'Q': {
          double a = number() + ox, b = number() + oy, x = number() + ox, y = number() + oy;
          ops.push_back({'Q', {a, b, x, y}});
          cx = x, cy = y;
          break;
        }
        case 'Z':
          ops.push_back({'Z', {}});
          cx = sx, cy = sy;
          // Z takes no numbers, so a number straight after it is a fault; without this reset the
          // loop would repeat Z without moving on.
          cmd = 0;
          break;
      }
      if (!ops.empty() && ops.front().op != 'M') fail(n, "path data must start with M");
    }
    if (ops.empty()) fail(n, "path data is empty");
    return ops;
  }

  // Reads and checks everything now, and returns a closure that draws a new Shape from the copied
  // values at each call.
  std::function<DisplayObjectPtr()> shape(pugi::xml_node n, const std::string& k) {
    long fill = color(n, "fill"), stroke = color(n, "stroke");
    double fillAlpha = num(n, "fillAlpha", 1), strokeAlpha = num(n, "strokeAlpha", 1);
    double strokeWidth = num(n, "strokeWidth", 1);
    if (fill < 0 && stroke < 0) fail(n, "<" + k + "> needs a fill or a stroke");
    double left = num(n, "left", 0), top = num(n, "top", 0), w = num(n, "w", 0), h = num(n, "h", 0);
    double r = num(n, "r", 0), rx = num(n, "rx", 0), ry = num(n, "ry", 0), cx = num(n, "cx", 0),
           cy = num(n, "cy", 0);
    std::vector<PathOp> ops;
    if (k == "rect" && !(w > 0 && h > 0)) fail(n, "<rect> needs a positive w and h");
    if (k == "circle" && !(r > 0)) fail(n, "<circle> needs a positive r");
    if (k == "ellipse" && !(rx > 0 && ry > 0)) fail(n, "<ellipse> needs a positive rx and ry");
    if (k == "path") ops = pathData(n, str(n, "d", true));
    return [=]() -> DisplayObjectPtr {
      auto s = std::make_shared<Shape>();
      if (stroke >= 0) s->lineStyle(strokeWidth, std::uint32_t(stroke), strokeAlpha);
      if (fill >= 0) s->beginFill(std::uint32_t(fill), fillAlpha);
      if (k == "rect") {
        // The layout gives a radius, and twice that is passed on: r="4" becomes 8.
        if (r > 0)
          s->drawRoundRect(left, top, w, h, 2 * r);
        else
          s->drawRect(left, top, w, h);
      } else if (k == "circle") {
        s->drawCircle(cx, cy, r);
      } else if (k == "ellipse") {
        // From centre and radii to a box: cx 50 with rx 20 starts at 30 and is 40 wide.
        s->drawEllipse(cx - rx, cy - ry, 2 * rx, 2 * ry);
      } else {
        for (auto& o : ops) {
          switch (o.op) {
            case 'M':
              s->moveTo(o.p[0], o.p[1]);
              break;
            case 'L':
              s->lineTo(o.p[0], o.p[1]);
              break;
            case 'C':
              s->cubicCurveTo(o.p[0], o.p[1], o.p[2], o.p[3], o.p[4], o.p[5]);
              break;
            case 'Q':
              s->curveTo(o.p[0], o.p[1], o.p[2], o.p[3]);
              break;
            case 'Z':
              s->closePath();
              break;
          }
        }
      }
      if (fill >= 0) s->endFill();
      return s;
    };
  }
};

// Goes up two levels from the file: "ui/layouts/a.xml" gives "ui/pic".
std::string defaultPictureFolder(const fs::path& layoutFile) {
  return (layoutFile.parent_path().parent_path() / "pic").string();
}

// The whole text is parsed before the library is touched, so a fault leaves the symbols loaded
// earlier as they were.
bool loadText(const std::string& text, const std::string& name, const std::string& pics) {
  std::vector<std::shared_ptr<SymbolDef>> defs;
  try {
    defs = Parser(text, pics).parse();
  } catch (const ParseError& e) {
    trace("Layouts: " + name + ":" + std::to_string(e.line) + ": " + e.fault);
    return false;
  }
  for (auto& d : defs) {
    d->file = name;
    auto& slot = lib().symbols[d->name];
    if (slot)
      trace("Layouts: " + name + ":" + std::to_string(d->line) + ": symbol " + d->name +
            " replaces the one in " + slot->file);
    // The later definition wins; whoever still holds a pointer to the earlier one keeps it alive.
    slot = d;
  }
  return true;
}

}  // namespace

bool Layouts::loadFolder(const std::string& dir) {
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    trace("Layouts: no layout folder " + dir);
    return false;
  }
  std::vector<fs::path> files;
  // If the folder cannot be opened the loop has no steps, and ec makes the result false below.
  for (auto& e : fs::directory_iterator(dir, ec))
    if (e.is_regular_file() && e.path().extension() == ".xml") files.push_back(e.path());
  // Directory order is unspecified; sorting settles which file wins when two define the same
  // symbol.
  std::sort(files.begin(), files.end());
  bool ok = !ec;
  // The load stands before the &&, so one bad file does not keep the rest from being loaded. The
  // same goes for the check below.
  for (auto& f : files) ok = loadFile(f.string()) && ok;
  return checkReferences() && ok;
}

bool Layouts::loadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    trace("Layouts: cannot read " + path);
    return false;
  }
  std::ostringstream ss;
  ss << f.rdbuf();
  std::string pics = lib().pictureFolder.empty() ? defaultPictureFolder(fs::path(path)) : lib().pictureFolder;
  return loadText(ss.str(), path, pics);
}

// There is no file to work a picture folder out from, so with none set the picture paths are
// relative to the working directory.
bool Layouts::loadString(const std::string& xml, const std::string& name) {
  return loadText(xml, name, lib().pictureFolder);
}

// Holds for layouts loaded afterwards; those already parsed have their full picture paths in their
// closures.
void Layouts::setPictureFolder(const std::string& dir) {
  lib().pictureFolder = dir;
}
const std::string& Layouts::pictureFolder() {
  return lib().pictureFolder;
}

// Goes through the whole library, earlier loads included, and traces each missing symbol instead
// of stopping at the first.
bool Layouts::checkReferences() {
  bool ok = true;
  for (auto& [name, def] : lib().symbols)
    for (auto& t : def->children)
      if (!t.symbol.empty() && !has(t.symbol)) {
        trace("Layouts: " + def->file + ":" + std::to_string(t.line) + ": symbol " + name +
              " uses unknown symbol " + t.symbol);
        ok = false;
      }
  return ok;
}

bool Layouts::has(const std::string& symbol) {
  return lib().symbols.count(symbol) > 0;
}

// In sorted order, as the map keeps its keys.
std::vector<std::string> Layouts::symbols() {
  std::vector<std::string> v;
  for (auto& [k, d] : lib().symbols) v.push_back(k);
  return v;
}

std::shared_ptr<const SymbolDef> Layouts::definition(const std::string& symbol) {
  auto it = lib().symbols.find(symbol);
  return it == lib().symbols.end() ? nullptr : it->second;
}

std::shared_ptr<DisplayObject> Layouts::create(const std::string& symbol) {
  return createClip(symbol);
}

// Null for an unknown symbol or one nested too deep; the closure of a "use" child puts an empty
// clip in its place.
std::shared_ptr<Clip> Layouts::createClip(const std::string& symbol) {
  auto def = definition(symbol);
  if (!def) {
    trace("Layouts: unknown symbol " + symbol);
    return nullptr;
  }
  if (lib().depth >= kMaxNesting) {
    trace("Layouts: symbol " + symbol + " nests too deep (does it contain itself?)");
    return nullptr;
  }
  // Raised around the constructor, so that clips made for children while it runs are counted as
  // nested.
  ++lib().depth;
  auto c = std::make_shared<Clip>(def);
  --lib().depth;
  return c;
}

// Forgets failed pictures too, so they are tried again. The picture folder stays set.
void Layouts::clear() {
  lib().symbols.clear();
  lib().pictures.clear();
}

// A use count of 1 means that the cache alone holds the document. Just its rasters are dropped;
// the parsed document stays, so showing it again needs no file read. takeAdopted() is asked first,
// so its mark is used up even for a document still in use.
void Layouts::releaseUnshownRasters() {
  // A picture made ready for a frame to come since the last sweep is kept until the next one.
  for (auto& [path, e] : lib().pictures)
    if (e.svg && !e.svg->takeAdopted() && e.svg.use_count() == 1) e.svg->releaseRasters();
}

}  // namespace plat
