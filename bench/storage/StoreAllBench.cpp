// The store-all: 17 records of about 10 KB each, written as one batch to a
// save store on disk.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "engine/storage/SaveStore.h"
#include "engine/storage/Storage.h"

namespace {

struct Entry {
    int32_t id = 0;
    std::string name;
    int32_t count = 0;
    float time = 0;
    // The names given to the visitor become the JSON keys, so they add to the size that MakeRecord
    // measures.
    void VisitFields(engine::Visitor& v) {
        v("id", id);
        v("name", name);
        v("count", count);
        v("time", time);
    }
};

struct Record {
    int32_t level = 0;
    std::vector<Entry> entries;
    void VisitFields(engine::Visitor& v) {
        v("level", level);
        v("entries", entries);
    }
};

// Record i is stored under key i. The loops below count to a literal 17, so this list, the records
// and those loops must change together.
const char* const kKeys[] = {"AppData",    "ArchitectureData", "BuildData",          "CollectionData",
                             "ExhibitionData", "MainLineTaskData", "ShipData",     "TaskData",
                             "UnlockDistrictData", "UserData",     "WarehouseData", "WorldData",
                             "OrderModel", "RoleData",         "ShieldData",         "UIData",
                             "WeaponsData"};

// Adds entries until the JSON text reaches 10,240 bytes, so a record overshoots by less than one
// entry. With seed 3, entry 8 gets id 11, count 1 (8 % 7) and time 2.0. The text is written out
// again for each entry, which is slow but happens before the timing.
Record MakeRecord(int seed) {
    Record r;
    r.level = seed;
    while (engine::WriteFields(r).dump().size() < 10 * 1024) {
        int32_t n = static_cast<int32_t>(r.entries.size());
        r.entries.push_back({n + seed, "建筑_" + std::to_string(n), n % 7, n * 0.25f});
    }
    return r;
}

// Times `run` storing the 17 records inside one batch on a store on disk.
template <class Run>
void StoreAll(benchmark::State& state, Run run) {
    const auto dir = std::filesystem::temp_directory_path() / ("station-bench-storage-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    engine::Storage::Open(dir);
    std::vector<Record> records;
    size_t bytes = 0;
    for (int i = 0; i < 17; ++i) {
        records.push_back(MakeRecord(i));
        // Sums the JSON text of the records, at least 174,080 bytes in all; the throughput is
        // based on this, not on what reaches the disk.
        bytes += engine::WriteFields(records.back()).dump().size();
    }
    auto& store = engine::SaveStore::Current();
    for (auto _ : state) {
        // A new batch for each iteration, committed inside the timed part, so the cost of the
        // commit is in the result.
        engine::SaveStore::Batch batch(store);
        run(store, records);
        batch.Commit();
        // Changes the first record, so a run that serialises the records does not write identical
        // data each time.
        records[0].level++;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    // The store is closed before its folder is deleted.
    engine::Storage::Close();
    std::filesystem::remove_all(dir);
}

// What the store-all does: each record through its field visitor.
void BM_StoreAll17Records10KB(benchmark::State& state) {
    StoreAll(state, [](engine::SaveStore& store, std::vector<Record>& records) {
        for (int i = 0; i < 17; ++i) store.Store(kKeys[i], records[i]);
    });
}
BENCHMARK(BM_StoreAll17Records10KB)->Unit(benchmark::kMillisecond);

// The store alone, from ready JSON: text, SQLite and the commit.
void BM_StoreAll17Json10KB(benchmark::State& state) {
    std::vector<engine::Json> json;
    StoreAll(state, [&](engine::SaveStore& store, std::vector<Record>& records) {
        // Converted on the first pass and reused afterwards, so later passes run no field visitor
        // and store the texts as they were then.
        if (json.empty())
            for (auto& r : records) json.push_back(engine::WriteFields(r));
        for (int i = 0; i < 17; ++i) store.StoreJson(kKeys[i], json[i]);
    });
}
BENCHMARK(BM_StoreAll17Json10KB)->Unit(benchmark::kMillisecond);

}  // namespace
