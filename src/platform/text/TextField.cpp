/*
 * Lays out, measures and draws a box of plain or HTML text and edits it at its end. Setters that
 * affect the layout finish in changed(), which drops the cached pango layout and refits an
 * auto-sized box; purely visual ones only ask for a repaint. layout() builds the layout again on
 * the next use, and measuring and drawing share it. text_ holds the plain text in both modes,
 * while markup_ counts only as long as html_ is set.
 */
#include "platform/text/TextField.h"

#include <pango/pangocairo.h>

#include <cmath>
#include <cstring>

#include "platform/text/Fonts.h"
#include "platform/text/HtmlText.h"
#include "platform/display/Stage.h"

namespace plat {

namespace {
constexpr double kGutter = TextField::GUTTER;

// Sets the fields that the layout and drawing code reads without checking, so a format should be
// merged onto this one and not used bare.
TextFormat defaults() {
  TextFormat f;
  f.font = "";
  f.size = 12, f.color = 0, f.align = TextAlign::Left, f.bold = false;
  f.leftMargin = f.rightMargin = f.indent = f.letterSpacing = 0;
  return f;
}

// The text (or pango markup, whose tags and entities it steps over) with a zero-width space, a
// break opportunity, after every MAX_UNBROKEN_RUN characters of a run without a space or a hyphen.
std::string withBreaks(const std::string& s, bool markup) {
  static const char kBreak[] = "\xE2\x80\x8B";  // U+200B
  std::string out;
  out.reserve(s.size());
  int run = 0;
  for (std::size_t i = 0; i < s.size();) {
    std::size_t end;
    gunichar c;
    if (markup && s[i] == '<') {
      end = s.find('>', i);
      end = end == std::string::npos ? s.size() : end + 1;
      // Tags are copied without touching the count, so a run continues across them.
      out.append(s, i, end - i);
      i = end;
      continue;
    }
    if (markup && s[i] == '&') {
      end = s.find(';', i);
      end = end == std::string::npos ? s.size() : end + 1;
      // An entity counts as one ordinary character of the run.
      c = 'x';
    } else {
      end = std::size_t(g_utf8_next_char(s.data() + i) - s.data());
      c = g_utf8_get_char(s.data() + i);
    }
    if (g_unichar_isspace(c) || c == '-' || c == 0x200B) {
      run = 0;
    } else if (!g_unichar_ismark(c) && ++run > TextField::MAX_UNBROKEN_RUN) {
      out += kBreak;
      // The current character already belongs to the new run. With a limit of 3, "abcdefg" is
      // split as abc, def, g. Combining marks are not counted, so no break separates one from its
      // letter.
      run = 1;
    }
    out.append(s, i, end - i);
    i = end;
  }
  return out;
}

// The colour is 0xRRGGBB: 0xFF8000 gives red 1.0, green about 0.5 and blue 0.
void setRgb(cairo_t* cr, std::uint32_t c) {
  cairo_set_source_rgb(cr, (c >> 16 & 255) / 255.0, (c >> 8 & 255) / 255.0, (c & 255) / 255.0);
}
}  // namespace

TextField::TextField() : default_(defaults()), format_(defaults()) {}

TextField::~TextField() {
  if (layout_) g_object_unref(layout_);
}

void TextField::setText(const std::string& utf8) {
  text_ = HtmlText::validUtf8(utf8);
  html_.reset();
  // Goes back to the default format, so what setTextFormat changed lasts only until the next
  // setText or setHtmlText.
  format_ = defaults().merged(default_);
  changed();
}

void TextField::appendText(const std::string& utf8) {
  text_ += HtmlText::validUtf8(utf8);
  // Appending turns an HTML text into plain text: its tags are gone, and the current format
  // applies to the whole.
  html_.reset();
  changed();
}

std::string TextField::htmlText() const {
  return html_ ? *html_ : HtmlText::escape(text_);
}

void TextField::setHtmlText(const std::string& html) {
  // Must come before the conversion, which takes relative font sizes from this size.
  format_ = defaults().merged(default_);
  auto r = HtmlText::toMarkup(HtmlText::cut(html, MAX_SHOWN_CHARS, MAX_SHOWN_CHARS), *format_.size);
  // Keeps the HTML uncut for htmlText(), whereas markup_ and text_ come from the shortened one.
  html_ = html;
  markup_ = r.markup;
  htmlAlign_ = r.align;
  text_ = r.plain;
  changed();
}

TextFormat TextField::textFormat() const {
  return format_;
}

void TextField::setTextFormat(const TextFormat& f) {
  format_ = format_.merged(f);
  // layout() prefers the paragraph's alignment, so it has to be forgotten for a newly set one to
  // show.
  if (html_ && f.align) htmlAlign_.reset();
  changed();
}

void TextField::setAutoSize(AutoSize a) {
  autoSize_ = a;
  changed();
}
void TextField::setWordWrap(bool w) {
  wordWrap_ = w;
  changed();
}
void TextField::setMultiline(bool m) {
  multiline_ = m;
  changed();
}
void TextField::setEditable(bool e) {
  editable_ = e;
  // Only the caret depends on this, so the layout can stay.
  invalidate();
}
void TextField::setBackground(bool on, std::uint32_t rgb) {
  background_ = on, backgroundColor_ = rgb;
  invalidate();
}
void TextField::setBorder(bool on, std::uint32_t rgb) {
  border_ = on, borderColor_ = rgb;
  invalidate();
}

void TextField::setSize(double w, double h) {
  // Negative sizes become zero. With auto-size on, changed() then replaces the height and, without
  // wrapping, the width as well.
  w_ = std::max(0.0, w), h_ = std::max(0.0, h);
  changed();
}
void TextField::setWidth(double w) {
  // Takes the width as seen after scaling: 100 at a scale of 2 is stored as 50. A zero scale
  // cannot be divided by, so the value is then stored as given.
  setSize(scaleX() != 0 ? w / std::abs(scaleX()) : w, h_);
}
void TextField::setHeight(double h) {
  setSize(w_, scaleY() != 0 ? h / std::abs(scaleY()) : h);
}

// The field owns the returned layout, and the pointer is good only until the next changed().
PangoLayout* TextField::layout() const {
  if (layout_) return layout_;
  layout_ = pango_layout_new(Fonts::context());
  const TextFormat& f = format_;
  PangoFontDescription* fd = pango_font_description_new();
  std::string family = f.font->empty() ? Fonts::defaultFamily() : Fonts::family(*f.font);
  pango_font_description_set_family(fd, family.c_str());
  bool bold = *f.bold || (!f.font->empty() && Fonts::bold(*f.font));
  pango_font_description_set_weight(fd, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_absolute_size(fd, std::max(1.0, *f.size) * PANGO_SCALE);
  pango_layout_set_font_description(layout_, fd);
  pango_font_description_free(fd);
  if (html_) {
    // The added break characters are in the layout only, so its byte positions do not match those
    // of text_.
    const std::string m = wordWrap_ ? withBreaks(markup_, true) : markup_;
    pango_layout_set_markup(layout_, m.c_str(), int(m.size()));
  } else {
    std::string t = HtmlText::prefix(text_, MAX_SHOWN_CHARS);
    if (wordWrap_) t = withBreaks(t, false);
    pango_layout_set_text(layout_, t.c_str(), int(t.size()));
  }
  if (*f.letterSpacing != 0) {
    PangoAttrList* attrs = pango_layout_get_attributes(layout_);
    // The list belongs to the layout and holds the markup's formatting, so a copy is extended and
    // set back. This has to follow the markup call, which replaces the attributes. The layout
    // takes its own reference, hence the unref.
    attrs = attrs ? pango_attr_list_copy(attrs) : pango_attr_list_new();
    pango_attr_list_insert(attrs, pango_attr_letter_spacing_new(int(*f.letterSpacing * PANGO_SCALE)));
    pango_layout_set_attributes(layout_, attrs);
    pango_attr_list_unref(attrs);
  }
  pango_layout_set_indent(layout_, int(*f.indent * PANGO_SCALE));
  TextAlign align = htmlAlign_ ? *htmlAlign_ : *f.align;
  pango_layout_set_alignment(layout_, align == TextAlign::Center  ? PANGO_ALIGN_CENTER
                                      : align == TextAlign::Right ? PANGO_ALIGN_RIGHT
                                                                  : PANGO_ALIGN_LEFT);
  if (wordWrap_) {
    // At least 1, because pango reads a width of -1 as no wrapping at all and margins can exceed a
    // narrow box.
    double avail = std::max(1.0, w_ - 2 * kGutter - *f.leftMargin - *f.rightMargin);
    pango_layout_set_width(layout_, int(avail * PANGO_SCALE));
    pango_layout_set_wrap(layout_, PANGO_WRAP_WORD_CHAR);
  }
  return layout_;
}

double TextField::textWidth() const {
  PangoRectangle logical;
  pango_layout_get_extents(layout(), nullptr, &logical);
  // An empty layout still has a line's height, so empty text is answered separately here and in
  // textHeight.
  if (text_.empty()) return 0;
  // With wrapping, the width of the widest line (the layout width is the box).
  if (wordWrap_) {
    double w = 0;
    for (GSList* l = pango_layout_get_lines_readonly(layout()); l; l = l->next) {
      PangoRectangle r;
      pango_layout_line_get_extents(static_cast<PangoLayoutLine*>(l->data), nullptr, &r);
      w = std::max(w, double(r.width) / PANGO_SCALE);
    }
    return w;
  }
  return double(logical.width) / PANGO_SCALE;
}

double TextField::textHeight() const {
  if (text_.empty()) return 0;
  PangoRectangle logical;
  pango_layout_get_extents(layout(), nullptr, &logical);
  return double(logical.height) / PANGO_SCALE;
}

int TextField::numLines() const {
  return pango_layout_get_line_count(layout());
}

double TextField::layoutLeft() const {
  double x = kGutter + *format_.leftMargin;
  if (!wordWrap_) {
    // Unwrapped lines align within the box: pango aligns them within the widest line.
    double avail = w_ - 2 * kGutter - *format_.leftMargin - *format_.rightMargin;
    // With 20 pixels left over, centred text moves 10 and right-aligned text 20. Text wider than
    // the box gives a negative value and sticks out on both sides or on the left.
    double extra = avail - textWidth();
    TextAlign align = htmlAlign_ ? *htmlAlign_ : *format_.align;
    if (align == TextAlign::Center) x += extra / 2;
    if (align == TextAlign::Right) x += extra;
  }
  return x;
}

Rect TextField::glyphBounds() const {
  if (text_.empty()) return {};
  PangoRectangle ink;
  pango_layout_get_extents(layout(), &ink, nullptr);
  // Uses the ink, the area the glyphs really cover, moved by the same offsets as in drawContent.
  return {layoutLeft() + double(ink.x) / PANGO_SCALE, kGutter + double(ink.y) / PANGO_SCALE,
          double(ink.width) / PANGO_SCALE, double(ink.height) / PANGO_SCALE};
}

void TextField::changed() {
  // The old layout goes first, since the measurements below must come from a new one.
  if (layout_) g_object_unref(layout_);
  layout_ = nullptr;
  if (autoSize_ != AutoSize::None) {
    double th = textHeight();
    double lineH = th;
    if (text_.empty()) {  // an empty field keeps the height of one line
      PangoRectangle r;
      pango_layout_set_text(layout(), "X", 1);
      pango_layout_get_extents(layout(), nullptr, &r);
      lineH = double(r.height) / PANGO_SCALE;
      g_object_unref(layout_);
      layout_ = nullptr;
    }
    h_ = lineH + 2 * kGutter;
    if (!wordWrap_) {
      double nw = textWidth() + 2 * kGutter + *format_.leftMargin + *format_.rightMargin;
      // Growing from 100 to 140 at scale 1 moves a centred field left by 20 and a right-sized one
      // by 40, which keeps its middle or right edge in place.
      double dx = nw - w_;
      w_ = nw;
      if (autoSize_ == AutoSize::Center) setX(x() - dx * scaleX() / 2);
      if (autoSize_ == AutoSize::Right) setX(x() - dx * scaleX());
    }
  }
  invalidate();
}

void TextField::drawContent(cairo_t* cr) const {
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, w_, h_);
  if (background_) {
    setRgb(cr, backgroundColor_);
    cairo_fill_preserve(cr);
  }
  if (border_) {
    setRgb(cr, borderColor_);
    cairo_set_line_width(cr, 1);
    cairo_stroke_preserve(cr);
  }
  // The path survives the fill and stroke and becomes the clip. Clipping after the stroke keeps
  // the outer half of the border line visible.
  cairo_clip(cr);
  PangoLayout* l = layout();
  cairo_translate(cr, layoutLeft(), kGutter);
  setRgb(cr, *format_.color);
  pango_cairo_show_layout(cr, l);
  Stage* s = stage();
  if (editable_ && s && s->focus().get() == this) {
    PangoRectangle caret;
    // The caret stands at the end, where insertText and deleteBackward work. The length comes from
    // the layout's own text because of the added breaks.
    pango_layout_get_cursor_pos(l, int(std::strlen(pango_layout_get_text(l))), &caret, nullptr);
    // Half a pixel centres the one-pixel line on a pixel column: 7.3 becomes 7.5, covering 7 to 8.
    double cx = std::floor(double(caret.x) / PANGO_SCALE) + 0.5;
    cairo_move_to(cr, cx, double(caret.y) / PANGO_SCALE);
    cairo_rel_line_to(cr, 0, std::max(double(caret.height) / PANGO_SCALE, *format_.size));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

// Without a restriction everything passes; an empty one lets nothing through. In "A-Z^Q" the '^'
// switches to exclusion, so R is allowed and Q is not.
bool TextField::allowed(unsigned c) const {
  if (!restrict_) return true;
  const std::string& r = *restrict_;
  bool excluding = false, anyInclude = false, included = false, excluded = false;
  const char* p = r.c_str();
  const char* end = p + r.size();
  auto next = [&](const char*& q) -> unsigned {
    // A backslash makes the next character literal, so "\-" and "\^" stand for themselves.
    if (*q == '\\' && q + 1 < end) ++q;
    unsigned v = g_utf8_get_char(q);
    q = g_utf8_next_char(q);
    return v;
  };
  while (p < end) {
    if (*p == '^') {
      excluding = !excluding;
      ++p;
      continue;
    }
    unsigned lo = next(p), hi = lo;
    // A '-' at the very end is no range: "a-" allows a and the hyphen.
    if (p + 1 < end && *p == '-') {
      ++p;
      hi = next(p);
    }
    bool in = c >= lo && c <= hi;
    if (excluding) {
      excluded = excluded || in;
    } else {
      anyInclude = true;
      included = included || in;
    }
  }
  // Only exclusions: everything else is allowed.
  if (!anyInclude) return !excluded && r.size() > 0;
  // Exclusion wins wherever it stands in the list.
  return included && !excluded;
}

void TextField::insertText(const std::string& utf8) {
  std::string in = HtmlText::validUtf8(utf8);
  // Counted in characters, not bytes, to compare with maxChars_.
  long count = g_utf8_strlen(text_.c_str(), gssize(text_.size()));
  std::string add;
  gunichar prev = 0;
  for (const char* p = in.c_str(); *p; p = g_utf8_next_char(p)) {
    gunichar c = g_utf8_get_char(p);
    bool crlf = prev == '\r' && c == '\n';
    // Remembers the character before '\r' is turned into '\n', so that the '\n' of a "\r\n" pair
    // is recognised and skipped.
    prev = c;
    if (crlf) continue;  // one line break
    if (c == '\r') c = '\n';
    // Line breaks need a multiline field; other control characters, tabs included, are dropped.
    if (c == '\n' ? !multiline_ : (c < 0x20 || c == 0x7F)) continue;
    if (!allowed(c)) continue;
    // Checked after the filters, so refused characters use up none of the limit.
    if (maxChars_ > 0 && count >= maxChars_) break;
    char buf[6];
    add.append(buf, g_unichar_to_utf8(c, buf));
    ++count;
  }
  if (add.empty()) return;
  // The text is updated before the event, so listeners already see it. When no character was
  // accepted, no event is sent.
  appendText(add);
  Event e(events::CHANGE, true);
  dispatch(e);
}

void TextField::deleteBackward() {
  if (text_.empty()) return;
  const char* start = text_.c_str();
  const char* prev = g_utf8_find_prev_char(start, start + text_.size());
  // Removes one code point, so a letter followed by a combining mark loses the mark first. A null
  // result empties the text.
  text_.resize(prev ? size_t(prev - start) : 0);
  html_.reset();
  changed();
  Event e(events::CHANGE, true);
  dispatch(e);
}

}  // namespace plat
