// The bytes of a zpack package on disk: the 128-byte header, the 48-byte fixed part of an entry,
// the name hash and the limits every reader and writer shares. All integers are little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "zpack tables are copied as little-endian structs");

namespace zp {

using u8 = std::uint8_t;
using u32 = std::uint32_t;
using u64 = std::uint64_t;
using s64 = std::int64_t;

// "KEZP" read as a little-endian u32; the file holds the bytes "PZEK".
constexpr u32 PACKAGE_SIGNATURE = 0x4B455A50;
// The bytes "0100" in file order. Any other version opens read-only.
constexpr u32 CURRENT_VERSION = 0x30303130;
constexpr u32 HEADER_SIZE = 128;
constexpr u32 MIN_CHUNK_SIZE = 4096;
constexpr u32 DEFAULT_CHUNK_SIZE = 0x10000;
// The writer holds a chunk and its compressed form in memory: larger chunk sizes are read, but a
// package with one opens only read-only and addFile refuses one.
constexpr u32 MAX_WRITE_CHUNK_SIZE = 16 * 1024 * 1024;
// Entries carry user data after their fixed part: any entry size from 48 up is valid. The writer
// holds the entry table in memory and grows it by one entry per new member: a package with larger
// entries than MAX_WRITE_ENTRY_SIZE opens only read-only.
constexpr u32 FIXED_ENTRY_SIZE = 48;
constexpr u32 MAX_WRITE_ENTRY_SIZE = 16 * 1024 * 1024;
constexpr u32 MAX_FILENAME_LEN = 1023;
// Positions in a package are signed 32-bit file offsets on the platforms the format was made for:
// a writer never lets member data or tables reach past this size.
constexpr u64 MAX_PACKAGE_SIZE = 0x7FFFFFFF;

// The index never grows past 2^20 slots and stays at most a quarter full.
constexpr u32 MIN_HASH_BITS = 8;
constexpr u32 MAX_HASH_TABLE_SIZE = 1u << 20;
constexpr u32 MAX_FILE_COUNT = MAX_HASH_TABLE_SIZE / 4;

// A deflate stream cannot expand by more than this factor; a larger claim marks a corrupt entry.
constexpr u64 MAX_INFLATE_RATIO = 1032;

// Entry flags.
constexpr u32 FILE_DELETE = 1;
constexpr u32 FILE_COMPRESS = 2;

// Flags of openPackage.
constexpr u32 OPEN_READONLY = 1;
constexpr u32 OPEN_NO_FILENAME = 2;

struct PackageHeader {
    u32 signature;
    u32 version;
    u32 headerSize;
    u32 chunkSize;
    u32 fileCount;
    u32 fileEntrySize;
    u64 entryTableOffset;
    u64 nameTableOffset;
    u32 entryTableSize;
    u32 nameTableSize;
    u32 nameTableOriginSize;
    u8 reserved[76];
};
static_assert(sizeof(PackageHeader) == HEADER_SIZE, "header layout");
static_assert(offsetof(PackageHeader, entryTableOffset) == 24, "header layout");
static_assert(offsetof(PackageHeader, nameTableOriginSize) == 48, "header layout");
static_assert(offsetof(PackageHeader, reserved) == 52, "header layout");

struct FileEntry {
    u32 storedSize;
    u32 originSize;
    u64 dataOffset;
    u64 nameHash;
    u64 userValue;
    u32 chunkSize;
    u32 availableSize;
    u32 flags;
    u32 reserved;
};
static_assert(sizeof(FileEntry) == FIXED_ENTRY_SIZE, "entry layout");
static_assert(offsetof(FileEntry, nameHash) == 16, "entry layout");
static_assert(offsetof(FileEntry, chunkSize) == 32, "entry layout");
static_assert(offsetof(FileEntry, flags) == 40, "entry layout");

// The header of a package that holds nothing yet: both tables at 128 and empty.
PackageHeader makeEmptyHeader(u32 chunkSize = DEFAULT_CHUNK_SIZE, u32 fileEntrySize = FIXED_ENTRY_SIZE);

// Case of A-Z and "\\" against "/" do not matter; bytes from 0x80 count as negative values.
u64 stringHash(const char* name);
inline u64 stringHash(const std::string& name) {
    return stringHash(name.c_str());
}

} // namespace zp
