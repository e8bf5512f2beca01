/*
 * Times writes to a SQLite store on disk, as a batch of keys in one transaction and as lone
 * integer writes. Each benchmark opens its own BenchStore, which reports a failed set-up through
 * the benchmark state and leaves its store pointer null. The benchmarks therefore test that
 * pointer before they write.
 */
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "platform/SqliteStore.h"

using namespace engine;
using platform::SqliteStore;

namespace {

// A store in a fresh folder under /tmp, removed with it.
struct BenchStore {
    std::string dir;
    std::unique_ptr<SqliteStore> store;
    explicit BenchStore(benchmark::State& state) {
        std::string pattern = "/tmp/zv-bench-XXXXXX";
        if (!::mkdtemp(pattern.data())) {
            state.SkipWithError("mkdtemp failed");
            return;
        }
        // Set only once the folder exists, so the destructor has nothing to remove after a failed
        // mkdtemp.
        dir = pattern;
        std::string error;
        store = SqliteStore::Open(dir + "/save.db", &error);
        if (!store) state.SkipWithError(error.c_str());
    }
    ~BenchStore() {
        // Members outlive the destructor's body, so without this reset the store would still be
        // open while its folder is deleted.
        store.reset();
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
};

// One game save: a transaction of 14 keys, ints, floats and a ~200-character record.
void BM_SqliteSave(benchmark::State& state) {
    BenchStore b(state);
    if (!b.store) return;
    std::string record;
    while (record.size() < 200) record += "150=3=30=2,FLOOR" + std::to_string(record.size() % 17) + "=10,";
    int n = 0;
    for (auto _ : state) {
        StoreTransaction tx(*b.store);
        ++n;
        b.store->SetString("Save", record);
        b.store->SetString("QuitTime", std::to_string(638448479990000000 + n));
        b.store->SetFloat("Version", 1.11f);
        for (int i = 0; i < 6; ++i) b.store->SetInt("Int" + std::to_string(i), n + i);
        for (int i = 0; i < 5; ++i) b.store->SetFloat("Float" + std::to_string(i), static_cast<float>(n) * 0.5f + i);
        if (!tx.Commit()) state.SkipWithError("commit failed");
    }
    // 14 keys a save: 3 set by name, 6 ints and 5 floats. Keep it in step with the loops above.
    state.SetItemsProcessed(state.iterations() * 14);
}
BENCHMARK(BM_SqliteSave)->Unit(benchmark::kMicrosecond);

// One write outside a transaction: its own durable commit.
void BM_SqliteSetInt(benchmark::State& state) {
    BenchStore b(state);
    if (!b.store) return;
    int n = 0;
    for (auto _ : state) b.store->SetInt("coins", ++n);
}
BENCHMARK(BM_SqliteSetInt)->Unit(benchmark::kMicrosecond);

}  // namespace
