#include "platform/services/PreferencesStore.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace quill {
namespace {

// A fresh folder under /tmp, so the writes go to a real file system with its own fsync costs.
class BenchFolder {
public:
    BenchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quill-prefs-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~BenchFolder() {
        std::error_code error;
        if (!path.empty()) std::filesystem::remove_all(path, error);
    }
    std::filesystem::path path;
};

void BM_GetIntCached(benchmark::State& state) {
    BenchFolder folder;
    auto store = PreferencesStore::Open(folder.path / "prefs.db", {});
    // A store about the size the game fills: horse slots, levels and flags.
    for (int slot = 0; slot < 40; ++slot) {
        store->SetInt("HorseBought" + std::to_string(slot), 1);
        store->SetInt("Upgrade" + std::to_string(slot), slot % 4);
        store->SetFloat("Speed" + std::to_string(slot), 0.5f);
    }
    store->SetInt("Coins", 1200);
    const std::string_view key = "Coins";
    for (auto _ : state) {
        benchmark::DoNotOptimize(store->GetInt(key));
    }
}
BENCHMARK(BM_GetIntCached);

// Each write is timed alone so that the median shows a typical write and the tail shows whether
// any write waits for the copy of the log into the database (which runs on a thread of its own,
// once the log holds 1,000 pages: the run is long enough for a few dozen of them).
void BM_SetIntDurable(benchmark::State& state) {
    BenchFolder folder;
    auto store = PreferencesStore::Open(folder.path / "prefs.db", {});
    std::vector<double> micros;
    micros.reserve(1 << 16);
    std::int32_t coins = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        store->SetInt("Coins", ++coins);
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
    state.counters["p999_us"] = micros[micros.size() * 999 / 1000];
    state.counters["max_us"] = micros.back();
}
BENCHMARK(BM_SetIntDurable)->Iterations(40000);

}  // namespace
}  // namespace quill
