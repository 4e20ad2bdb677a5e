// Cost of the preference store: a committed write (WAL, fsync per commit),
// a read (served from memory), and opening a store with many keys.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "eng/prefs/sqlite_preferences.h"

namespace {

class ScratchDir {
public:
  ScratchDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "nautilo-bench-XXXXXX").string();
    if (mkdtemp(tmpl.data())) path_ = tmpl;
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::filesystem::path File() const { return path_ / "prefs.db"; }
private:
  std::filesystem::path path_;
};

void BM_SetInt(benchmark::State& state) {
  ScratchDir dir;
  eng::SqlitePreferences prefs(dir.File());
  int i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(prefs.SetInt("counter", ++i));
}
BENCHMARK(BM_SetInt)->Unit(benchmark::kMicrosecond);

void BM_SetString(benchmark::State& state) {
  ScratchDir dir;
  eng::SqlitePreferences prefs(dir.File());
  // A changing value: SQLite skips the write of an identical row.
  long long ticks = 638412345678901234LL;
  for (auto _ : state) benchmark::DoNotOptimize(prefs.SetString("lastInterstitlaiAdsTime", std::to_string(++ticks)));
}
BENCHMARK(BM_SetString)->Unit(benchmark::kMicrosecond);

void BM_GetInt(benchmark::State& state) {
  ScratchDir dir;
  eng::SqlitePreferences prefs(dir.File());
  prefs.SetInt("privacyPolicy", 1);
  for (auto _ : state) benchmark::DoNotOptimize(prefs.GetInt("privacyPolicy"));
}
BENCHMARK(BM_GetInt);

void BM_Open(benchmark::State& state) {
  ScratchDir dir;
  {
    eng::SqlitePreferences prefs(dir.File());
    for (int i = 0; i < state.range(0); ++i) prefs.SetInt("key" + std::to_string(i), i);
  }
  for (auto _ : state) {
    eng::SqlitePreferences prefs(dir.File());
    benchmark::DoNotOptimize(prefs.HasKey("key0"));
  }
}
BENCHMARK(BM_Open)->Arg(10)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
