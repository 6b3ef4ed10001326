// Flush of one small record (a settings key) into the WAL database with synchronous=FULL.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>

#include "platform/store/Store.h"

static void BM_FlushOneSmallRecord(benchmark::State& state) {
  std::string dir = (std::filesystem::temp_directory_path() / "lumeko-bench-XXXXXX").string();
  // mkdtemp replaces the XXXXXX inside dir itself, so from here on dir names the directory it
  // created.
  if (!::mkdtemp(dir.data()) || !plat::StoreDatabase::open(dir + "/stores.db")) {
    state.SkipWithError("cannot open a database");
    return;
  }
  auto s = plat::Store::open("LumekoLite_settings");
  int i = 0;
  for (auto _ : state) {
    // Cycles through 0 to 8, so two passes in a row never set the same value.
    s->set("lastPlayerIndex", i++ % 9);
    if (!s->flush()) state.SkipWithError("flush failed");
  }
  // Order matters: the store handle goes before its database closes, and the files go last.
  s.reset();
  plat::StoreDatabase::close();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FlushOneSmallRecord)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
