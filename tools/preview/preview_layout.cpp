// Renders a layout symbol to PNG: preview_layout SYMBOL [FRAME] [--size WxH] [--out FILE.png]
//   [--assets DIR] [--layouts DIR]; preview_layout --list prints the symbols.
#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/text/Fonts.h"
#include "platform/runner/LayoutPreview.h"
#include "platform/display/Layouts.h"
#include "platform/display/Renderer.h"

using namespace plat;

namespace {
int usage() {
  std::fprintf(stderr,
               "usage: preview-layout SYMBOL [FRAME] [--size WxH] [--out FILE.png] [--assets DIR] "
               "[--layouts DIR]\n       preview-layout --list [--assets DIR] [--layouts DIR]\n");
  return 2;
}
}  // namespace

// Takes options and bare words in any order: the first bare word is the symbol, the second the
// frame. Fonts and layouts are loaded before the run splits into listing or rendering. Exits with
// 2 on bad arguments and 1 when rendering or writing fails.
int main(int argc, char** argv) {
  std::string symbol, out, assets = LUMEKO_SOURCE_ASSETS, layouts;
  int frame = 1, w = 1280, h = 800;
  bool list = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Moves the loop's own i forward, so the value is not read again as an argument. After a
    // trailing option it gives an empty string: --size then fails its scan, while --out falls back
    // to the default name.
    auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--size") {
      if (std::sscanf(value().c_str(), "%dx%d", &w, &h) != 2 || w < 1 || h < 1 || w > 8192 || h > 8192)
        return usage();
    } else if (a == "--out") {
      out = value();
    } else if (a == "--assets") {
      assets = value();
    } else if (a == "--layouts") {
      layouts = value();
    } else if (a == "--list") {
      list = true;
    } else if (!a.empty() && a[0] == '-') {
      return usage();
    } else if (symbol.empty()) {
      symbol = a;
    } else {
      // atoi gives 0 for a word that is not a number, so the check below rejects it too.
      frame = std::atoi(a.c_str());
      if (frame < 1) return usage();
    }
  }
  if (symbol.empty() && !list) return usage();
  // Filled in after the loop so that it follows --assets wherever that option stands.
  if (layouts.empty()) layouts = assets + "/layouts";
  // Frame 3 of symbol Foo goes to Foo-3.png, frame 1 to plain Foo.png.
  if (out.empty()) out = symbol + (frame > 1 ? "-" + std::to_string(frame) : "") + ".png";
  Fonts::loadFolder(assets + "/fonts");
  if (!Layouts::loadFolder(layouts))
    std::fprintf(stderr, "preview-layout: some layouts failed (see above)\n");
  if (list) {
    for (auto& name : Layouts::symbols()) {
      auto d = Layouts::definition(name);
      std::printf("%s\t%d frames\t%s:%d\n", name.c_str(), d->totalFrames, d->file.c_str(), d->line);
    }
    return 0;
  }
  cairo_surface_t* s = LayoutPreview::render(symbol, frame, w, h);
  if (!s) {
    std::fprintf(stderr, "preview-layout: no symbol %s\n", symbol.c_str());
    return 1;
  }
  // The result is kept so that the surface is destroyed on both the success and the failure path.
  bool ok = writePng(s, out);
  cairo_surface_destroy(s);
  if (!ok) {
    std::fprintf(stderr, "preview-layout: cannot write %s\n", out.c_str());
    return 1;
  }
  std::printf("%s\n", out.c_str());
  return 0;
}
