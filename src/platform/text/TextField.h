#pragma once
#include <optional>
#include <string>

#include "platform/display/DisplayObject.h"
#include "platform/text/TextFormat.h"
#include "platform/input/TextInput.h"

typedef struct _PangoLayout PangoLayout;

namespace plat {

enum class AutoSize { None, Left, Center, Right };

// A box of text laid out by pango: plain text or the HTML subset (HtmlText), one format for the
// whole text, word wrap, auto-size, measured at once. The text lies 2 pixels inside the box on
// every side. A field lays out and shows at most MAX_SHOWN_CHARS characters of its text (of an HTML
// text, tags included), and, when it wraps, breaks a run of more than MAX_UNBROKEN_RUN characters
// without a space anywhere it must: pango's wrapping of one unbreakable word costs the square of its
// length, so no text costs more than a small part of a frame to lay out, whatever its length. An editable
// field takes typed and pasted text through insertText, filtered by the allowed characters and the maximum
// length, and shows a caret while it has the stage's focus.
class TextField : public DisplayObject, public TextInput {
 public:
  // The text lies this far inside the box on every side.
  static constexpr double GUTTER = 2;
  // Five times the longest text of the app's screens.
  static constexpr std::size_t MAX_SHOWN_CHARS = 2000;
  // Longer than any word: runs of normal text are laid out untouched.
  static constexpr int MAX_UNBROKEN_RUN = 32;

  TextField();
  ~TextField() override;
  std::string className() const override { return "TextField"; }

  const std::string& text() const { return text_; }
  // New text takes the default format.
  void setText(const std::string& utf8);
  void appendText(const std::string& utf8);
  std::string htmlText() const;
  void setHtmlText(const std::string& html);

  const TextFormat& defaultTextFormat() const { return default_; }
  void setDefaultTextFormat(const TextFormat& f) { default_ = f; }
  // The format of the whole text, every field set.
  TextFormat textFormat() const;
  // Applies the fields of f that are set to the whole text.
  void setTextFormat(const TextFormat& f);

  AutoSize autoSize() const { return autoSize_; }
  void setAutoSize(AutoSize a);
  bool wordWrap() const { return wordWrap_; }
  void setWordWrap(bool w);
  bool multiline() const { return multiline_; }
  void setMultiline(bool m);
  bool selectable() const { return selectable_; }
  void setSelectable(bool s) { selectable_ = s; }
  void setBackground(bool on, std::uint32_t rgb = 0xFFFFFF);
  void setBorder(bool on, std::uint32_t rgb = 0x000000);

  // The box (unscaled); width()/height() include the scale. These setters size the box.
  double boxWidth() const { return w_; }
  double boxHeight() const { return h_; }
  void setSize(double w, double h);
  void setWidth(double w) override;
  void setHeight(double h) override;

  // Size of the laid-out text in pixels, without the 2-pixel gutter.
  double textWidth() const;
  double textHeight() const;
  int numLines() const;
  // Where the drawn glyphs lie, in the field's local space (before clipping to the box); empty
  // for no text. A field shows its text whole when this lies inside {0, 0, boxWidth, boxHeight}.
  // Not the area the renderer redraws: that is the whole box, caret, background and border in it.
  Rect glyphBounds() const;

  bool editable() const { return editable_; }
  void setEditable(bool e);
  // Allowed characters: "a-z", "0-9A-F", "^0-9" (all but digits), "\\-" for a dash; nullopt allows all.
  const std::optional<std::string>& restrict() const { return restrict_; }
  void setRestrict(std::optional<std::string> r) { restrict_ = std::move(r); }
  int maxChars() const { return maxChars_; }  // characters, not bytes; 0: no limit
  void setMaxChars(int n) { maxChars_ = std::max(0, n); }
  // Typed or pasted text: characters that are not allowed or do not fit are dropped. Sends
  // "change" (bubbling) when the text changed.
  bool acceptsTextInput() const override { return editable_; }
  void insertText(const std::string& utf8) override;
  void deleteBackward() override;

  Rect contentBounds() const override { return {0, 0, w_, h_}; }
  bool hitContent(Point p) const override { return contentBounds().contains(p.x, p.y); }
  void drawContent(cairo_t* cr) const override;
  std::optional<std::string> textContent() const override { return text_; }

 private:
  // x of the laid-out text inside the box: gutter, margin and the alignment of unwrapped lines.
  double layoutLeft() const;
  std::string text_;
  std::optional<std::string> html_;  // set when the text came from HTML
  std::string markup_;               // pango markup when html_ is set
  std::optional<TextAlign> htmlAlign_;
  TextFormat default_, format_;
  double w_ = 100, h_ = 100;
  AutoSize autoSize_ = AutoSize::None;
  bool wordWrap_ = false, multiline_ = false, selectable_ = true, editable_ = false;
  bool background_ = false, border_ = false;
  std::uint32_t backgroundColor_ = 0xFFFFFF, borderColor_ = 0;
  std::optional<std::string> restrict_;
  int maxChars_ = 0;
  mutable PangoLayout* layout_ = nullptr;

  PangoLayout* layout() const;
  void changed();  // relayout, auto-size, redraw
  bool allowed(unsigned c) const;
};

using TextFieldPtr = std::shared_ptr<TextField>;

}  // namespace plat
