// Name lookups in a zpack package of 100,000 members (hash, probe, no allocation), against a
// std::unordered_map of the same names; also the time to open such a package. Prints lookups per
// second and the ratio.
#include "kelno/core/zpack/zpack.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// The names cycle through 500 sets, so each set holds 200 members.
constexpr zp::u32 MEMBER_COUNT = 100000;

// The package is written directly in the format (empty members, raw tables): adding 100,000
// members one by one through the writer would measure the writer instead.
struct Fixture {
    std::string dir;
    std::string path;
    std::vector<std::string> names;
    // Names built like the hits but with a different stem, so no package member has them.
    std::vector<std::string> absent;
    std::shared_ptr<zp::IPackage> package;
    // The same names mapped to their index, for the comparison with std::unordered_map.
    std::unordered_map<std::string, zp::u32> map;

    Fixture() {
        dir = (std::filesystem::temp_directory_path() / ("zpack-lookup-" + std::to_string(getpid()))).string();
        std::filesystem::create_directories(dir);
        path = dir + "/many.zpk";
        std::string entries, nameTable;
        for (zp::u32 i = 0; i < MEMBER_COUNT; ++i) {
            char name[64];
            // For i = 1234 this gives "images/set234/sprite_001234.png", since 1234 % 500 = 234.
            std::snprintf(name, sizeof(name), "images/set%03u/sprite_%06u.png", i % 500, i);
            names.push_back(name);
            map.emplace(name, i);
            std::snprintf(name, sizeof(name), "images/set%03u/absent_%06u.png", i % 500, i);
            absent.push_back(name);
            zp::FileEntry entry;
            // Zeroing the whole entry clears its padding and every field not set below, so each
            // member records a size of zero.
            std::memset(&entry, 0, sizeof(entry));
            // Every entry points just past the header; with empty members no data bytes have to
            // follow.
            entry.dataOffset = zp::HEADER_SIZE;
            entry.nameHash = zp::stringHash(names.back());
            // The entry table is the raw entry structs back to back, in member order.
            entries.append(reinterpret_cast<const char*>(&entry), sizeof(entry));
            // The name table lists the same names in the same order, one per line.
            nameTable += names.back() + "\n";
        }
        zp::PackageHeader header = zp::makeEmptyHeader();
        header.fileCount = MEMBER_COUNT;
        header.entryTableSize = static_cast<zp::u32>(entries.size());
        // The name table follows the entry table at once, as there is no member data between them.
        header.nameTableOffset = zp::HEADER_SIZE + entries.size();
        // Stored size and original size are set equal.
        header.nameTableSize = header.nameTableOriginSize = static_cast<zp::u32>(nameTable.size());
        std::FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(&header, 1, sizeof(header), f);
        std::fwrite(entries.data(), 1, entries.size(), f);
        std::fwrite(nameTable.data(), 1, nameTable.size(), f);
        std::fclose(f);
        package = zp::openPackage(path.c_str(), zp::OPEN_READONLY);
        // Both a failed open and a wrong member count end the process, before any benchmark runs.
        if (!package || package->getFileCount() != MEMBER_COUNT) {
            std::fprintf(stderr, "the benchmark package does not open\n");
            std::exit(1);
        }
    }
    // The package is released first so its file is closed before the folder is removed.
    ~Fixture() {
        package.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

Fixture& fixture() {
    // Built on the first call, shared by every benchmark, destroyed at exit.
    static Fixture instance;
    return instance;
}

void BM_Lookup_PackageHit(benchmark::State& state) {
    Fixture& f = fixture();
    std::size_t i = 0;
    for (auto _ : state) {
        // The index walks the names in order and wraps at MEMBER_COUNT; DoNotOptimize keeps the
        // call from being dropped.
        benchmark::DoNotOptimize(f.package->hasFile(f.names[i++ % MEMBER_COUNT].c_str()));
    }
    // One item per iteration, so the report shows lookups per second.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

void BM_Lookup_PackageMiss(benchmark::State& state) {
    Fixture& f = fixture();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.package->hasFile(f.absent[i++ % MEMBER_COUNT].c_str()));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

void BM_Lookup_UnorderedMapHit(benchmark::State& state) {
    Fixture& f = fixture();
    std::size_t i = 0;
    for (auto _ : state) {
        // Looks up the std::string itself, with no c_str() as the package calls take.
        benchmark::DoNotOptimize(f.map.find(f.names[i++ % MEMBER_COUNT]));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

void BM_OpenAndClose_Member(benchmark::State& state) {
    Fixture& f = fixture();
    std::size_t i = 0;
    for (auto _ : state) {
        // Each iteration times one open and its close.
        zp::IReadFile* file = f.package->openFile(f.names[i++ % MEMBER_COUNT].c_str());
        f.package->closeFile(file);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

void BM_OpenPackage_100k(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        // The returned pointer is dropped at once, so each iteration also pays for closing the
        // package.
        benchmark::DoNotOptimize(zp::openPackage(f.path.c_str(), zp::OPEN_READONLY));
    }
}

BENCHMARK(BM_Lookup_PackageHit);
BENCHMARK(BM_Lookup_PackageMiss);
BENCHMARK(BM_Lookup_UnorderedMapHit);
BENCHMARK(BM_OpenAndClose_Member);
BENCHMARK(BM_OpenPackage_100k)->Unit(benchmark::kMillisecond);

class LookupReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // Keyed by benchmark name; a later run of the same name overwrites the earlier one.
            m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nlookups per second in a package of %u members\n", MEMBER_COUNT);
        for (const char* name : {"BM_Lookup_PackageHit", "BM_Lookup_PackageMiss", "BM_Lookup_UnorderedMapHit"}) {
            const auto it = m_times.find(name);
            // A name missing from the results, or with no time, prints no line.
            if (it != m_times.end() && it->second > 0) {
                // These three benchmarks keep the default nanosecond unit, so 1e9 / time is
                // lookups per second: 25 ns gives 40,000,000.
                std::printf("  %-28s %12.0f\n", name, 1e9 / it->second);
            }
        }
        const auto hit = m_times.find("BM_Lookup_PackageHit"), map = m_times.find("BM_Lookup_UnorderedMapHit");
        if (hit != m_times.end() && map != m_times.end() && map->second > 0) {
            // Above 1 the package's hit is slower than the map's; 1.5 means it takes half as long
            // again.
            std::printf("ratio package hit / unordered_map hit (time): %.2f\n", hit->second / map->second);
        }
    }

private:
    std::unordered_map<std::string, double> m_times;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Flags the library did not consume make the program exit with 1 before anything runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    LookupReporter reporter;
    // The custom reporter prints the usual table, then the summary in Finalize.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
