// Laying out one text field's text (set, then measured), as the app does for a text it is given: the
// longest text of the screens, and texts of a hostile promotion server that no screen can show.
// Goal: every row under 20 ms, well inside the 50 ms of a frame at 20 frames a second.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/text/Fonts.h"
#include "platform/text/TextField.h"

namespace {

std::string repeat(const std::string& unit, std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += unit;
  return out;
}

// A field of the promotion's: w x h, wrapping, the given size.
void layOut(benchmark::State& state, const std::string& text, bool html, double w, double h, double size) {
  if (!plat::Fonts::loadFolder(LUMEKO_ASSETS_DIR "/fonts")) {
    state.SkipWithError("no fonts");
    return;
  }
  plat::TextFormat f;
  f.font = "ArialBold", f.size = size;
  for (auto _ : state) {
    plat::TextField t;
    t.setDefaultTextFormat(f);
    t.setSize(w, h);
    t.setWordWrap(true);
    t.setMultiline(true);
    if (html)
      t.setHtmlText(text);
    else
      t.setText(text);
    benchmark::DoNotOptimize(t.textHeight());
  }
}

const std::string kInfo =
    "Sight words are the little words that turn up on every page: the, and, said, you. Children who know "
    "them at a glance read more smoothly and with more joy. Here your child meets these words in playful "
    "games, hears every word spoken clearly and practises until it feels easy. The words come in groups from "
    "Pre-K to 3rd grade, plus a group of nouns, so there is always a next step.";

void BM_InfoParagraph(benchmark::State& s) { layOut(s, kInfo, false, 780, 262, 25); }
void BM_AppNameOf30000W(benchmark::State& s) { layOut(s, repeat("W", 30000), true, 200, 80, 24); }
void BM_BannerMessageOf16MB(benchmark::State& s) { layOut(s, repeat("W", 16 << 20), true, 120, 86, 17); }
void BM_NarrowColumnOfWords(benchmark::State& s) { layOut(s, repeat("W ", 50000), false, 1, 80, 24); }
// Badly nested tags: every closing reopens all that it closed over.
void BM_ReopenedTags(benchmark::State& s) {
  layOut(s, "<b>" + repeat("<i>", 250) + repeat("x</b><b>", 150), true, 200, 80, 24);
}

}  // namespace

BENCHMARK(BM_InfoParagraph)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AppNameOf30000W)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BannerMessageOf16MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NarrowColumnOfWords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReopenedTags)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
