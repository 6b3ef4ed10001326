/*
 * Turns HTML text into pango markup and, in the same pass, into plain text without tags. toMarkup
 * splits the input at '<' and '>': text stretches are decoded and escaped again, while tags are
 * parsed into a name and attributes. A MarkupWriter receives both in order and keeps a stack of
 * open elements, so the markup closes properly even when the tags overlap or are left open. cut
 * works on the raw HTML and is meant to run before toMarkup, which closes whatever elements the
 * cut left open.
 */
#include "platform/text/HtmlText.h"

#include <glib.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <utility>
#include <vector>

#include "platform/text/Fonts.h"

namespace plat {

namespace {

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

void appendUtf8(std::string& out, gunichar c) {
  char buf[6];
  out.append(buf, g_unichar_to_utf8(c, buf));
}

// Text with entities decoded.
std::string decode(const std::string& s) {
  // Names match in lower case only, so "&AMP;" stays as typed.
  static const std::map<std::string, std::string> named{{"amp", "&"},   {"lt", "<"},   {"gt", ">"},
                                                        {"quot", "\""}, {"apos", "'"}, {"nbsp", "\xC2\xA0"}};
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '&') {
      out += s[i];
      continue;
    }
    size_t semi = s.find(';', i);
    // A ';' more than ten bytes away does not belong to this '&', which then stays plain text. cut
    // uses the same limit.
    if (semi == std::string::npos || semi - i > 10) {
      out += '&';
      continue;
    }
    std::string name = s.substr(i + 1, semi - i - 1);
    if (auto it = named.find(name); it != named.end()) {
      out += it->second;
      // Rests on the ';', which the loop's own step then passes.
      i = semi;
    } else if (name.size() > 1 && name[0] == '#') {
      bool hex = name[1] == 'x' || name[1] == 'X';
      unsigned long v = 0;
      const char* b = name.data() + (hex ? 2 : 1);
      auto r = std::from_chars(b, name.data() + name.size(), v, hex ? 16 : 10);
      // Digits must fill the whole name: "&#65;" and "&#x41;" both give "A", "&#65x;" stays text.
      // The limit above leaves at most seven hex or eight decimal digits, so the value fits a
      // gunichar. Zero, surrogates and the control characters below 0x20 except newline and tab
      // are refused.
      if (r.ec == std::errc() && r.ptr == name.data() + name.size() && v > 0 &&
          g_unichar_validate(gunichar(v)) && (v >= 0x20 || v == '\n' || v == '\t')) {
        appendUtf8(out, gunichar(v));
        i = semi;
      } else {
        // Writes just the '&'; the loop then copies the rest of the refused entity as ordinary
        // text.
        out += '&';
      }
    } else {
      out += '&';
    }
  }
  return out;
}

struct Tag {
  std::string name;
  bool closing = false;
  std::map<std::string, std::string> attrs;
};

// Takes what stands between '<' and '>'. "/b" gives the name b with closing set; "font size='+2'"
// gives font with size "+2".
Tag parseTag(const std::string& body) {
  Tag t;
  size_t i = 0;
  auto skip = [&] {
    while (i < body.size() && std::isspace((unsigned char)body[i])) ++i;
  };
  skip();
  if (i < body.size() && body[i] == '/') t.closing = true, ++i;
  size_t s = i;
  while (i < body.size() && (std::isalnum((unsigned char)body[i]))) ++i;
  t.name = lower(body.substr(s, i - s));
  while (true) {
    skip();
    // A slash where an attribute could start ends the tag, so "br/" is an opening br without
    // attributes.
    if (i >= body.size() || body[i] == '/') break;
    s = i;
    while (i < body.size() && !std::isspace((unsigned char)body[i]) && body[i] != '=' && body[i] != '/') ++i;
    std::string name = lower(body.substr(s, i - s));
    // Happens at a '=' with no name before it. Without the step forward the loop would never end.
    if (name.empty()) {
      ++i;
      continue;
    }
    skip();
    std::string value;
    if (i < body.size() && body[i] == '=') {
      ++i;
      skip();
      if (i < body.size() && (body[i] == '"' || body[i] == '\'')) {
        char q = body[i++];
        size_t e = body.find(q, i);
        // A value whose quote is never closed takes the rest of the tag, and the min below keeps
        // the position inside the body.
        if (e == std::string::npos) e = body.size();
        value = body.substr(i, e - i);
        i = std::min(body.size(), e + 1);
      } else {
        s = i;
        while (i < body.size() && !std::isspace((unsigned char)body[i])) ++i;
        value = body.substr(s, i - s);
      }
    }
    // A repeated attribute keeps its last value; one without '=' is stored as an empty text.
    t.attrs[name] = decode(value);
  }
  return t;
}

// Accepts "#FF8000", "0xFF8000" and "FF8000" and gives "#FF8000" for all three. On false, `out` is
// left untouched. The result holds only '#' and hex digits, so fontSpan can write it without
// escaping.
bool hexColor(const std::string& v, std::string& out) {
  std::string h = v;
  if (!h.empty() && h[0] == '#')
    h = h.substr(1);
  else if (h.size() > 2 && h[0] == '0' && (h[1] == 'x' || h[1] == 'X'))
    h = h.substr(2);
  if (h.size() != 6 || !std::all_of(h.begin(), h.end(), [](unsigned char c) { return std::isxdigit(c); }))
    return false;
  out = "#" + h;
  return true;
}

// Where the UTF-8 character that starts at `at` ends.
std::size_t afterChar(const std::string& s, std::size_t at) {
  // Needs `at` inside the text. The first byte is taken whatever it is, so loops built on this
  // advance even from a stray continuation byte (10xxxxxx).
  ++at;
  while (at < s.size() && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80) ++at;
  return at;
}

// The markup and the plain text of one HTML text, written as its text and tags come.
class MarkupWriter {
 public:
  explicit MarkupWriter(double baseSize) : baseSize_(baseSize) {}

  // Text between tags, entities not yet decoded.
  void text(const std::string& raw) {
    // Decoding comes first: "&lt;b&gt;" becomes "<b>" in the plain text and is escaped again for
    // the markup, so it shows as text and never acts as a tag.
    std::string t = decode(raw);
    if (t.empty()) return;
    // The break waits for text to follow: "<p>a</p>" alone has no trailing newline, "<p>a</p>b"
    // gives two lines.
    if (paragraphEnded_ && !r_.plain.empty() && r_.plain.back() != '\n') lineBreak();
    paragraphEnded_ = false;
    r_.plain += t;
    r_.markup += HtmlText::escape(t);
  }

  void tag(const Tag& t) {
    const bool formatting = t.name == "b" || t.name == "i" || t.name == "u" || t.name == "font";
    if (t.name == "br" && !t.closing) {
      // The br's own newline takes the place of the waiting one, so "<p>a</p><br>b" has one break,
      // not two.
      paragraphEnded_ = false;
      lineBreak();
    } else if (t.name == "p" && t.closing) {
      paragraphEnded_ = true;  // text after a closed paragraph starts a new line
    } else if (t.name == "p") {
      startParagraph(t);
    } else if (formatting && !t.closing) {
      open(t);
    } else if (formatting) {
      close(t.name);
    }
    // Every other tag (a, img, unknown tags, a closing br) adds nothing.
  }

  // The result, every element still open closed.
  HtmlText::Result finish() {
    // Innermost first, as pango markup must nest. The result is moved out, so the writer is done
    // after this call.
    for (size_t k = open_.size(); k-- > 0;) r_.markup += open_[k].closer;
    return std::move(r_);
  }

 private:
  // An open formatting element: what opened it in the markup, to close in order.
  struct Open {
    std::string tag;     // b, i, u, font
    std::string opener;  // the pango markup that opened it
    std::string closer;
    // The font size in force inside the element, from which a nested relative size counts.
    double size;
  };

  double currentSize() const { return open_.empty() ? baseSize_ : open_.back().size; }

  // Both texts get the same newline, so their lines stay in step.
  void lineBreak() {
    r_.plain += '\n';
    r_.markup += '\n';
  }

  // A paragraph starts on a new line; the first one with an alignment gives the text's.
  void startParagraph(const Tag& t) {
    paragraphEnded_ = false;
    if (!r_.plain.empty() && r_.plain.back() != '\n') lineBreak();
    if (r_.align) return;
    auto a = t.attrs.find("align");
    const std::string align = a == t.attrs.end() ? "" : lower(a->second);
    // Another value, such as "justify", leaves the alignment unset, and a later paragraph can
    // still give it.
    if (align == "left") r_.align = TextAlign::Left;
    if (align == "center") r_.align = TextAlign::Center;
    if (align == "right") r_.align = TextAlign::Right;
  }

  void open(const Tag& t) {
    // Starts with the enclosing size; b, i and u pass it on unchanged, fontSpan may replace it.
    Open o{t.name, "", "", currentSize()};
    if (t.name == "font") {
      o.opener = fontSpan(t, o.size), o.closer = "</span>";
    } else {
      o.opener = "<" + t.name + ">", o.closer = "</" + t.name + ">";
    }
    r_.markup += o.opener;
    open_.push_back(o);
  }

  // The span of a font tag's face, size (absolute, or relative to `size`, which it sets) and colour.
  static std::string fontSpan(const Tag& t, double& size) {
    std::string span;
    if (auto f = t.attrs.find("face"); f != t.attrs.end() && !f->second.empty())
      span += " font_family=\"" + HtmlText::escape(Fonts::family(f->second)) + "\"";
    if (auto s = t.attrs.find("size"); s != t.attrs.end()) {
      const std::string& v = s->second;
      double n = 0;
      // from_chars does not accept a leading '+', so it is skipped; a '-' is read as part of the
      // number.
      const char* b = v.data() + ((!v.empty() && v[0] == '+') ? 1 : 0);
      auto res = std::from_chars(b, v.data() + v.size(), n);
      if (res.ec == std::errc() && res.ptr == v.data() + v.size()) {
        bool relative = !v.empty() && (v[0] == '+' || v[0] == '-');
        // With 12 in force, "+2" gives 14, "-20" is held at 1 and "20" gives 20. Markup sizes are
        // in 1024ths of a point, so 14 is written as 14336.
        size = std::clamp(relative ? size + n : n, 1.0, 500.0);
        span += " size=\"" + std::to_string(long(size * 1024)) + "\"";
      }
    }
    std::string c;
    if (auto col = t.attrs.find("color"); col != t.attrs.end() && hexColor(col->second, c))
      span += " foreground=\"" + c + "\"";
    return "<span" + span + ">";
  }

  // Closes the innermost open element of that tag; a closing tag with none open is ignored.
  void close(const std::string& tag) {
    auto it = std::find_if(open_.rbegin(), open_.rend(), [&](const Open& o) { return o.tag == tag; });
    if (it == open_.rend()) return;
    // Turns the reverse position into an index: with b, i, u open and i closing, 3 - 1 - 1 = 1.
    size_t at = open_.size() - 1 - size_t(it - open_.rbegin());
    // Close down to it, then reopen the ones inside it (badly nested input stays well formed).
    for (size_t k = open_.size(); k-- > at;) r_.markup += open_[k].closer;
    // Copied before the resize drops them. "<b><i>x</b>y</i>" becomes "<b><i>x</i></b><i>y</i>".
    std::vector<Open> reopen(open_.begin() + at + 1, open_.end());
    open_.resize(at);
    for (auto& o : reopen) {
      r_.markup += o.opener;
      open_.push_back(o);
    }
  }

  double baseSize_;
  HtmlText::Result r_;
  std::vector<Open> open_;
  bool paragraphEnded_ = false;
};
}  // namespace

// Quotes are escaped as well because fontSpan puts the result inside a quoted attribute.
std::string HtmlText::escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string HtmlText::validUtf8(const std::string& text) {
  // GLib returns a newly allocated text, which must be freed with g_free after copying.
  char* valid = g_utf8_make_valid(text.data(), gssize(text.size()));
  std::string out = valid;
  g_free(valid);
  return out;
}

std::string HtmlText::prefix(const std::string& utf8, std::size_t chars) {
  std::size_t at = 0;
  for (; at < utf8.size() && chars > 0; --chars) at = afterChar(utf8, at);
  return utf8.substr(0, at);
}

std::string HtmlText::cut(const std::string& html, std::size_t chars, std::size_t max) {
  // The overall limit counts tags too and is applied first; the loop then counts only the text
  // that is left.
  std::string out = prefix(html, max);
  const bool shortened = out.size() < html.size();
  std::size_t at = 0;
  for (std::size_t text = 0; at < out.size();) {
    if (out[at] == '<') {
      auto gt = out.find('>', at);
      if (gt != std::string::npos) {
        at = gt + 1;
        continue;
      }
      // With max 4, "ab<b>c" is first shortened to "ab<b", and the result is "ab".
      if (shortened) break;  // the tag that the shortening left open goes; a lone '<' is text
    }
    // Stops in front of the first character too many, so tags right after the last kept one stay:
    // two characters of "<b>he</b>llo" give "<b>he</b>".
    if (text++ == chars) break;
    // An entity is stepped over whole, so the character limit cannot split it.
    if (out[at] == '&') {
      auto semi = out.find(';', at);
      if (semi != std::string::npos && semi - at <= 10) {
        at = semi + 1;
        continue;
      }
    }
    at = afterChar(out, at);
  }
  out.resize(at);
  return out;
}

HtmlText::Result HtmlText::toMarkup(const std::string& input, double baseSize) {
  // Repaired before anything else because pango accepts only valid UTF-8.
  const std::string html = validUtf8(input);
  MarkupWriter out(baseSize);
  size_t i = 0;
  while (i < html.size()) {
    size_t lt = html.find('<', i);
    if (lt == std::string::npos) {
      out.text(html.substr(i));
      break;
    }
    out.text(html.substr(i, lt - i));
    size_t gt = html.find('>', lt);
    if (gt == std::string::npos) {  // a lone '<' is text
      out.text(html.substr(lt));
      break;
    }
    // A comment may contain '>', so its end is searched for separately; one that is never closed
    // swallows the rest.
    if (html.compare(lt, 4, "<!--") == 0) {
      size_t end = html.find("-->", lt + 4);
      i = end == std::string::npos ? html.size() : end + 3;
      continue;
    }
    out.tag(parseTag(html.substr(lt + 1, gt - lt - 1)));
    i = gt + 1;
  }
  return out.finish();
}

}  // namespace plat
