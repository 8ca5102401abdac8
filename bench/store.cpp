// Progress store costs: a write is one committed transaction on a real file (both
// disk-wait settings, to back the choice in Store.cpp); a read is a lookup in the
// in-memory copy. Write figures are per call: median and p99 in microseconds.
#include "platform/store/Store.h"
#include "platform/core/Log.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string temp_store_path() {
    return (fs::temp_directory_path() / ("lampion-bench-" + std::to_string(getpid()) + ".db")).string();
}

void remove_store(const std::string& path) {
    for (const char* suffix : {"", "-wal", "-shm"})
        fs::remove(path + suffix);
}

void write_latency(benchmark::State& state, lp::Store::Sync sync) {
    lp::log::set_console(false);
    const std::string path = temp_store_path();
    remove_store(path);
    auto store = lp::Store::open(path, sync);
    if (!store->persistent()) {
        state.SkipWithError("store file could not be opened");
        return;
    }
    std::vector<double> micros;
    std::int32_t money = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        store->set_int("duit", ++money);
        const auto end = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        micros.push_back(seconds * 1e6);
    }
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    store.reset();
    remove_store(path);
}

void BM_StoreWriteFull(benchmark::State& state) {
    write_latency(state, lp::Store::Sync::full);
}
void BM_StoreWriteNormal(benchmark::State& state) {
    write_latency(state, lp::Store::Sync::normal);
}
BENCHMARK(BM_StoreWriteFull)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StoreWriteNormal)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);

// A store the size of a well-played save: a few hundred keys of the game's kinds.
void BM_StoreRead(benchmark::State& state) {
    auto store = lp::Store::open(":memory:");
    for (int i = 0; i < 300; ++i)
        store->set_int("ItemKebeli" + std::to_string(i), i);
    store->set_int("duit", 15000);
    for (auto _ : state)
        benchmark::DoNotOptimize(store->get_int("duit"));
}
BENCHMARK(BM_StoreRead);

} // namespace
