/*
 * Maps the app's font names to a family and a bold flag, and owns the one Pango context used for
 * layout. Loading a folder registers its files with fontconfig and fills a table shared by the
 * whole process, which the lookups then read. When a load adds a file, the default font map is
 * renewed and the context is moved to it, so callers keep the same context pointer.
 */
#include "platform/text/Fonts.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "platform/core/Trace.h"

namespace fs = std::filesystem;

namespace plat {

namespace {
struct Entry {
  std::string family;
  bool bold = false;
};
struct Table {
  std::map<std::string, Entry> fonts;
  // Unknown names already logged; clear() empties this too, so they are logged again after it.
  std::set<std::string> warned;
};
Table& table() {
  static Table t;
  return t;
}
std::vector<std::string> split(const std::string& line) {
  std::vector<std::string> cols;
  std::stringstream ss(line);
  std::string c;
  while (std::getline(ss, c, '\t')) cols.push_back(c);
  // A table with Windows line ends leaves a carriage return on the last column, and "bold\r" would
  // not match "bold".
  if (!cols.empty() && !cols.back().empty() && cols.back().back() == '\r') cols.back().pop_back();
  return cols;
}
}  // namespace

bool Fonts::loadFolder(const std::string& dir) {
  std::ifstream in(fs::path(dir) / "fonts.tsv");
  if (!in) {
    trace("Fonts: no font table in " + dir);
    return false;
  }
  // A bad row makes the result false but is only skipped; the rows after it still load.
  bool ok = true, added = false;
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    if (++n == 1 || line.empty() || line[0] == '#') continue;  // header
    auto c = split(line);
    if (c.size() < 4) {
      trace("Fonts: fonts.tsv:" + std::to_string(n) + ": four columns expected");
      ok = false;
      continue;
    }
    fs::path file(c[1]);
    // Only a bare file name passes: "a.ttf" does, "sub/a.ttf" and "../a.ttf" do not.
    if (file.is_absolute() || file.filename() != file) {
      trace("Fonts: fonts.tsv:" + std::to_string(n) + ": a file name in the folder expected");
      ok = false;
      continue;
    }
    std::string path = (fs::path(dir) / file).string();
    static std::set<std::string> registered;  // a file named by several fonts is added once
    if (!registered.count(path) &&
        !FcConfigAppFontAddFile(FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(path.c_str()))) {
      trace("Fonts: cannot register " + path);
      ok = false;
      continue;
    }
    // The insert stands first so that it runs for each row. Behind "added ||" it would be skipped
    // after the first new file, and later paths would not be remembered.
    added = registered.insert(path).second || added;
    // A later row with the same name replaces the earlier one, also across folders.
    table().fonts[c[0]] = {c[2], c[3] == "bold" || c[3] == "black" || c[3] == "heavy"};
  }
  // Fonts added after the font map was made become visible only when it is told.
  if (added) {
    // A new default font map sees the added files; the text context moves to it.
    pango_cairo_font_map_set_default(nullptr);
    pango_context_set_font_map(context(), pango_cairo_font_map_get_default());
  }
  return ok;
}

bool Fonts::has(const std::string& name) {
  return table().fonts.count(name) > 0;
}

std::string Fonts::family(const std::string& name) {
  auto it = table().fonts.find(name);
  if (it != table().fonts.end()) return it->second.family;
  // An empty name takes the default family without a log line.
  if (!name.empty() && table().warned.insert(name).second)
    trace("Fonts: unknown font " + name + ", using " + defaultFamily());
  return defaultFamily();
}

bool Fonts::bold(const std::string& name) {
  auto it = table().fonts.find(name);
  return it != table().fonts.end() && it->second.bold;
}

PangoContext* Fonts::context() {
  // Built on first use and kept for the life of the process.
  static PangoContext* ctx = [] {
    PangoContext* c = pango_font_map_create_context(pango_cairo_font_map_get_default());
    pango_cairo_context_set_resolution(c, 72);
    cairo_font_options_t* o = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(c, o);
    cairo_font_options_destroy(o);
    // Glyph positions stay fractional, so widths are not rounded to whole pixels.
    pango_context_set_round_glyph_positions(c, FALSE);
    return c;
  }();
  return ctx;
}

void Fonts::clear() {
  table().fonts.clear();
  table().warned.clear();
}

}  // namespace plat
