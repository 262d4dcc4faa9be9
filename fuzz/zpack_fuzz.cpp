// libFuzzer harness: arbitrary bytes opened as a zpack package, read-only with and without names,
// every member read whole and in pieces; then the same bytes opened writable, changed, flushed
// and read back. Any crash, overrun or leak here is a fault of the package library.
#include "kelno/core/zpack/zpack.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Members larger than this are read in pieces only, so a claimed size cannot exhaust memory.
constexpr zp::u32 MAX_WHOLE_READ = 16 * 1024 * 1024;
// The writable pass is skipped when an entry claims data this far out: the writer would
// (correctly) grow the file up to there.
constexpr zp::u64 MAX_WRITABLE_EXTENT = 16 * 1024 * 1024;

// An in-memory file reachable by path, refilled for each input.
struct MemoryFile {
    int fd;
    std::string path;
    explicit MemoryFile(const char* name) : fd(memfd_create(name, 0)), path("/proc/self/fd/" + std::to_string(fd)) {}
    void fill(const std::uint8_t* data, std::size_t size) const {
        if (ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) {
            std::abort();
        }
    }
};

void readMember(zp::IPackage& package, const char* name) {
    zp::ReadFilePtr file = zp::openReadFile(package, name);
    if (!file) {
        return;
    }
    const zp::u32 size = file->size();
    (void)file->availableSize();
    (void)file->flags();
    if (size <= MAX_WHOLE_READ) {
        std::vector<zp::u8> whole(size);
        file->read(whole.data(), size);
    }
    // Pieces around the start, the middle and the end, including ones that cross chunk borders.
    zp::u8 piece[5000];
    const zp::u32 positions[] = {0, 1, size / 2, size > 4096 ? 4093u : 0u, size > 10 ? size - 10 : 0, size, size + 7};
    const zp::u32 lengths[] = {1, 100, sizeof(piece)};
    for (zp::u32 pos : positions) {
        for (zp::u32 length : lengths) {
            file->seek(pos);
            const zp::u32 got = file->read(piece, length);
            if (got > length || file->tell() > size) {
                std::abort();
            }
        }
    }
}

void readEverything(zp::IPackage& package) {
    char name[zp::MAX_FILENAME_LEN + 1];
    for (zp::u32 i = 0; i < package.getFileCount(); ++i) {
        zp::u32 originSize, storedSize, flags, availableSize;
        zp::u64 userValue;
        if (package.getFileInfo(i, name, sizeof(name), &originSize, &storedSize, &flags, &availableSize, &userValue)) {
            package.hasFile(name);
            package.getFileInfo(name);
            readMember(package, name);
        }
    }
    char small[4];
    package.getFileInfo(0u, small, sizeof(small));
    readMember(package, "");
}

bool entriesWithinReach(zp::IPackage& package) {
    // Only whole-package properties are checked here; the entry offsets are not visible, so the
    // sizes bound them.
    for (zp::u32 i = 0; i < package.getFileCount(); ++i) {
        zp::u32 storedSize = 0;
        if (package.getFileInfo(i, nullptr, 0, nullptr, &storedSize) && storedSize > MAX_WRITABLE_EXTENT) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const MemoryFile packageFile("zpack-fuzz-package");
    static const MemoryFile sourceFile("zpack-fuzz-source");
    static bool sourceReady = false;
    if (!sourceReady) {
        std::string source(9000, 'x');
        for (std::size_t i = 0; i < source.size(); i += 7) {
            source[i] = static_cast<char>(i);
        }
        sourceFile.fill(reinterpret_cast<const std::uint8_t*>(source.data()), source.size());
        sourceReady = true;
    }

    packageFile.fill(data, size);
    if (auto package = zp::openPackage(packageFile.path.c_str(), zp::OPEN_READONLY)) {
        readEverything(*package);
    }
    if (auto package = zp::openPackage(packageFile.path.c_str(), zp::OPEN_READONLY | zp::OPEN_NO_FILENAME)) {
        readMember(*package, "a");
        char name[16];
        package->getFileInfo(0u, name, sizeof(name));
    }

    // The bytes once more, as a package to change. Its data offsets come from the input, so the
    // pass runs only where they stay near the start of the file.
    std::string probeName;
    if (auto probe = zp::openPackage(packageFile.path.c_str(), zp::OPEN_READONLY)) {
        if (!entriesWithinReach(*probe) || size > MAX_WRITABLE_EXTENT) {
            return 0;
        }
        char name[zp::MAX_FILENAME_LEN + 1];
        if (probe->getFileCount() > 0 && probe->getFileInfo(0u, name, sizeof(name))) {
            probeName = name;
        }
    }
    if (auto package = zp::openPackage(packageFile.path.c_str())) {
        package->addFile("added/raw.bin", sourceFile.path.c_str(), 3000, 0);
        package->addFile("added/packed.bin", sourceFile.path.c_str(), 9000, zp::FILE_COMPRESS, nullptr, nullptr, 4096);
        if (zp::IWriteFile* writer = package->createFile("added/late.bin", 10, 10)) {
            writer->write(reinterpret_cast<const zp::u8*>("0123456789"), 10);
            package->closeFileForWrite(writer);
        }
        if (!probeName.empty()) {
            package->removeFile(probeName.c_str());
        }
        package->flush();
        readEverything(*package);
    }
    if (auto package = zp::openPackage(packageFile.path.c_str(), zp::OPEN_READONLY)) {
        readEverything(*package);
    }
    return 0;
}
