// Member reads from a zpack package against reading the same bytes from a plain file and against
// inflating them with zlib directly: whole reads and random 4 KiB reads, stored and compressed.
// Prints the time of each and the ratios at the end.
#include "kelno/core/zpack/zpack.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// 4 MiB, which makes 64 chunks of CHUNK_SIZE.
constexpr std::size_t CONTENT_SIZE = 4 * 1024 * 1024;
// Passed to the package header and used for the chunks deflated directly below, so both compressed
// paths work on the same chunk boundaries.
constexpr zp::u32 CHUNK_SIZE = 64 * 1024;
constexpr std::size_t PIECE = 4096;

// Resource-like bytes: runs of text-ish data with noise between them, compressing to about half.
std::string makeContent() {
    // A fixed seed, so every run writes the same bytes.
    std::mt19937 random(42);
    std::string content(CONTENT_SIZE, '\0');
    for (std::size_t i = 0; i < content.size(); ++i) {
        // The bytes alternate in 512-byte blocks: bytes 0..511 are letters from 'a' to 'h' only,
        // bytes 512..1023 are random, and so on.
        content[i] = (i / 512) % 2 == 0 ? static_cast<char>('a' + random() % 8) : static_cast<char>(random());
    }
    return content;
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

std::string deflateBytes(const std::string& data) {
    // compressBound gives the largest possible output; compress replaces size with the length
    // actually written, and resize trims to it.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string out(size, '\0');
    compress(reinterpret_cast<Bytef*>(&out[0]), &size, reinterpret_cast<const Bytef*>(data.data()),
             static_cast<uLong>(data.size()));
    out.resize(size);
    return out;
}

struct Fixture {
    std::string dir;
    // Initialized before the constructor body runs, so the content is ready when the files are
    // written.
    std::string content = makeContent();
    std::string plainPath, deflatedPath, packagePath;
    std::vector<std::string> deflatedChunks;
    std::shared_ptr<zp::IPackage> package;
    std::vector<zp::u32> offsets;

    Fixture() {
        dir = (std::filesystem::temp_directory_path() / ("zpack-bench-" + std::to_string(getpid()))).string();
        std::filesystem::create_directories(dir);
        plainPath = dir + "/plain.bin";
        deflatedPath = dir + "/whole.z";
        packagePath = dir + "/bench.zpk";
        writeFile(plainPath, content);
        // One zlib stream of the whole content, read by BM_Whole_ZlibDirect.
        writeFile(deflatedPath, deflateBytes(content));
        // Chunk c holds the deflated bytes c * CHUNK_SIZE up to (c + 1) * CHUNK_SIZE; the last
        // call of substr may return fewer bytes.
        for (std::size_t pos = 0; pos < content.size(); pos += CHUNK_SIZE) {
            deflatedChunks.push_back(deflateBytes(content.substr(pos, CHUNK_SIZE)));
        }
        // A file holding only an empty header, which openPackage then opens for writing.
        const zp::PackageHeader header = zp::makeEmptyHeader(CHUNK_SIZE);
        writeFile(packagePath, std::string(reinterpret_cast<const char*>(&header), sizeof(header)));
        {
            auto writable = zp::openPackage(packagePath.c_str());
            // Both members are filled from the plain file; flags 0 keep one stored, FILE_COMPRESS
            // compresses the other.
            writable->addFile("stored.bin", plainPath.c_str(), CONTENT_SIZE, 0);
            writable->addFile("packed.bin", plainPath.c_str(), CONTENT_SIZE, zp::FILE_COMPRESS);
        }
        package = zp::openPackage(packagePath.c_str(), zp::OPEN_READONLY);
        if (!package) {
            std::fprintf(stderr, "the benchmark package does not open\n");
            std::exit(1);
        }
        std::mt19937 random(7);
        for (int i = 0; i < 4096; ++i) {
            // Offsets stay below CONTENT_SIZE - PIECE, so every 4 KiB piece lies inside the
            // content; the 4,096 offsets are reused in a cycle.
            offsets.push_back(static_cast<zp::u32>(random() % (CONTENT_SIZE - PIECE)));
        }
    }
    ~Fixture() {
        package.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

Fixture& fixture() {
    static Fixture instance;
    return instance;
}

void readMemberWhole(benchmark::State& state, const char* name) {
    Fixture& f = fixture();
    // Sized to the content, since each read asks for the member's whole size.
    std::vector<zp::u8> buffer(CONTENT_SIZE);
    for (auto _ : state) {
        // A fresh reader each iteration, so the timing includes opening the member.
        zp::ReadFilePtr file = zp::openReadFile(*f.package, name);
        benchmark::DoNotOptimize(file->read(buffer.data(), file->size()));
    }
    // Bytes per iteration are the full content, so the report shows throughput.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * CONTENT_SIZE));
}

void BM_Whole_PlainFile(benchmark::State& state) {
    Fixture& f = fixture();
    std::vector<char> buffer(CONTENT_SIZE);
    for (auto _ : state) {
        // Opened and closed each iteration, matching the member reads, which also open each time.
        std::FILE* file = std::fopen(f.plainPath.c_str(), "rb");
        benchmark::DoNotOptimize(std::fread(buffer.data(), 1, buffer.size(), file));
        std::fclose(file);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * CONTENT_SIZE));
}

void BM_Whole_StoredMember(benchmark::State& state) {
    readMemberWhole(state, "stored.bin");
}

void BM_Whole_CompressedMember(benchmark::State& state) {
    readMemberWhole(state, "packed.bin");
}

// The least any compressed read must do: read the deflated bytes and inflate them.
void BM_Whole_ZlibDirect(benchmark::State& state) {
    Fixture& f = fixture();
    // Sized once from the deflated file, so the loop does no allocation.
    std::vector<char> packed(std::filesystem::file_size(f.deflatedPath));
    std::vector<Bytef> buffer(CONTENT_SIZE);
    for (auto _ : state) {
        std::FILE* file = std::fopen(f.deflatedPath.c_str(), "rb");
        std::fread(packed.data(), 1, packed.size(), file);
        std::fclose(file);
        // Reset each time because uncompress overwrites it with the length it produced.
        uLongf size = static_cast<uLongf>(buffer.size());
        benchmark::DoNotOptimize(uncompress(buffer.data(), &size, reinterpret_cast<const Bytef*>(packed.data()),
                                            static_cast<uLong>(packed.size())));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * CONTENT_SIZE));
}

void BM_Random4K_PlainFile(benchmark::State& state) {
    Fixture& f = fixture();
    // Opened once, so only seek and read are timed.
    std::FILE* file = std::fopen(f.plainPath.c_str(), "rb");
    char buffer[PIECE];
    std::size_t i = 0;
    for (auto _ : state) {
        std::fseek(file, static_cast<long>(f.offsets[i++ % f.offsets.size()]), SEEK_SET);
        benchmark::DoNotOptimize(std::fread(buffer, 1, PIECE, file));
    }
    std::fclose(file);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * PIECE));
}

void BM_Random4K_StoredMember(benchmark::State& state) {
    Fixture& f = fixture();
    // One reader for every iteration, like the compressed Kept case.
    zp::ReadFilePtr file = zp::openReadFile(*f.package, "stored.bin");
    zp::u8 buffer[PIECE];
    std::size_t i = 0;
    for (auto _ : state) {
        file->seek(f.offsets[i++ % f.offsets.size()]);
        benchmark::DoNotOptimize(file->read(buffer, PIECE));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * PIECE));
}

// One reader for all reads: each chunk is inflated once and kept.
void BM_Random4K_CompressedMemberKept(benchmark::State& state) {
    Fixture& f = fixture();
    zp::ReadFilePtr file = zp::openReadFile(*f.package, "packed.bin");
    zp::u8 buffer[PIECE];
    std::size_t i = 0;
    for (auto _ : state) {
        file->seek(f.offsets[i++ % f.offsets.size()]);
        benchmark::DoNotOptimize(file->read(buffer, PIECE));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * PIECE));
}

// A new reader for every read: every read inflates its chunk (or two).
void BM_Random4K_CompressedMemberCold(benchmark::State& state) {
    Fixture& f = fixture();
    zp::u8 buffer[PIECE];
    std::size_t i = 0;
    for (auto _ : state) {
        // Opening inside the loop throws away anything the previous reader held.
        zp::ReadFilePtr file = zp::openReadFile(*f.package, "packed.bin");
        file->seek(f.offsets[i++ % f.offsets.size()]);
        benchmark::DoNotOptimize(file->read(buffer, PIECE));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * PIECE));
}

// Inflating the chunks that hold the piece straight from memory, without any file access.
void BM_Random4K_ZlibDirect(benchmark::State& state) {
    Fixture& f = fixture();
    std::vector<Bytef> chunk(CHUNK_SIZE);
    std::size_t i = 0;
    for (auto _ : state) {
        const zp::u32 offset = f.offsets[i++ % f.offsets.size()];
        // The chunks touched by the piece: offset 63,000 covers 63,000..67,095, so chunks 0 and 1;
        // offset 1,000 needs only chunk 0.
        for (std::size_t c = offset / CHUNK_SIZE; c <= (offset + PIECE - 1) / CHUNK_SIZE; ++c) {
            // Reset each pass because uncompress overwrites it with the output length.
            uLongf size = CHUNK_SIZE;
            const std::string& packed = f.deflatedChunks[c];
            benchmark::DoNotOptimize(uncompress(chunk.data(), &size, reinterpret_cast<const Bytef*>(packed.data()),
                                                static_cast<uLong>(packed.size())));
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * PIECE));
}

BENCHMARK(BM_Whole_PlainFile);
BENCHMARK(BM_Whole_StoredMember);
BENCHMARK(BM_Whole_CompressedMember);
BENCHMARK(BM_Whole_ZlibDirect);
BENCHMARK(BM_Random4K_PlainFile);
BENCHMARK(BM_Random4K_StoredMember);
BENCHMARK(BM_Random4K_CompressedMemberKept);
BENCHMARK(BM_Random4K_CompressedMemberCold);
BENCHMARK(BM_Random4K_ZlibDirect);

// The console table, then the ratios of the pairs that matter.
class RatioReporter : public benchmark::ConsoleReporter {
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
        // Each pair is divided first by second; the names must match the registered names exactly.
        const std::pair<const char*, const char*> pairs[] = {
            {"BM_Whole_StoredMember", "BM_Whole_PlainFile"},
            {"BM_Whole_CompressedMember", "BM_Whole_PlainFile"},
            {"BM_Whole_CompressedMember", "BM_Whole_ZlibDirect"},
            {"BM_Random4K_StoredMember", "BM_Random4K_PlainFile"},
            {"BM_Random4K_CompressedMemberKept", "BM_Random4K_PlainFile"},
            {"BM_Random4K_CompressedMemberCold", "BM_Random4K_ZlibDirect"},
        };
        std::printf("\nratios (time of the first / time of the second; below 1 means faster)\n");
        for (const auto& [first, second] : pairs) {
            const auto a = m_times.find(first), b = m_times.find(second);
            // A pair with a side not run, or a second time of zero, is skipped.
            if (a != m_times.end() && b != m_times.end() && b->second > 0) {
                std::printf("  %-34s / %-24s %6.2f\n", first, second, a->second / b->second);
            }
        }
    }

private:
    // The pairs above set the print order, not this map's order.
    std::map<std::string, double> m_times;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Flags the library did not consume make the program exit with 1 before anything runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    // Runs the selected benchmarks through the reporter, which prints the ratios when it finishes.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
