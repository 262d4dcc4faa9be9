// The bytes on disk: header and entry layout, the name hash, the validity rules and the limits,
// checked against packages built byte by byte here without the library.
#include "TestSupport.h"

#include "kelno/core/zpack/zpack.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>

using namespace testsupport;

namespace {

// Runs zlib's compress into a buffer sized by compressBound, then shrinks the string to the length
// compress reports back through size. The result is a complete zlib stream, the form used here
// both for compressed entry tables and for compressed members.
std::string deflateBytes(const std::string& data) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string out(size, '\0');
    compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
             static_cast<uLong>(data.size()));
    out.resize(size);
    return out;
}

// Copies the raw bytes of value to offset in host byte order. When the string is too short it
// first grows with zero bytes: a u64 written at offset 24 of a 20-byte string makes it 32 bytes
// long. Header fields that no call sets therefore stay zero.
template <typename T>
void put(std::string& bytes, std::size_t offset, T value) {
    if (bytes.size() < offset + sizeof(T)) {
        bytes.resize(offset + sizeof(T), '\0');
    }
    std::memcpy(&bytes[offset], &value, sizeof(T));
}

// A package assembled from raw bytes, as another tool that follows the format would write it.
struct HandBuilt {
    // A zeroed 128-byte header. Member data is appended right after it, so the first member's data
    // offset is 128.
    std::string bytes = std::string(128, '\0');
    // Entry records in member order, each one entrySize bytes long. finish compresses or copies
    // them into the entry table.
    std::string entries;
    // Each name followed by a newline, in the same order as the entries.
    std::string names;
    zp::u32 count = 0;
    // Only the first 44 bytes of an entry are written by member; the rest stays zero.
    zp::u32 entrySize = 48;

    // Sets the signature at 0, the header size 128 at 8 and the chunk size 4096 at 12. finish
    // fills in the other header fields.
    HandBuilt() {
        std::memcpy(&bytes[0], "PZEK0100", 8);
        put<zp::u32>(bytes, 8, 128);
        put<zp::u32>(bytes, 12, 4096);
    }

    // The stored bytes go to the current end of bytes, and that position becomes the data offset
    // at 8. The stored size is written twice, at 0 and at 36; the origin size goes at 4, the hash
    // at 16, the chunk size at 32 and the flags at 40. A nameHash of 0 means the hash is computed
    // from the name, so a zero hash cannot be forced.
    void member(const std::string& name, const std::string& stored, zp::u32 originSize, zp::u32 flags,
                zp::u32 chunkSize = 0, zp::u64 nameHash = 0) {
        std::string entry(entrySize, '\0');
        put<zp::u32>(entry, 0, static_cast<zp::u32>(stored.size()));
        put<zp::u32>(entry, 4, originSize);
        put<zp::u64>(entry, 8, bytes.size());
        put<zp::u64>(entry, 16, nameHash != 0 ? nameHash : zp::stringHash(name));
        put<zp::u32>(entry, 32, chunkSize);
        put<zp::u32>(entry, 36, static_cast<zp::u32>(stored.size()));
        put<zp::u32>(entry, 40, flags);
        bytes += stored;
        entries += entry;
        names += name + "\n";
        ++count;
    }

    // Tables after the data; the entry table compressed, the name table raw.
    std::string finish(bool compressEntries = true, bool withNames = true) {
        // Works on a copy, so bytes itself is never changed.
        std::string out = bytes;
        // When the table is not compressed, its size is simply count * entrySize.
        const std::string entryTable = compressEntries ? deflateBytes(entries) : entries;
        // Without names, both name size fields are written as zero.
        const std::string nameTable = withNames ? names : std::string();
        put<zp::u32>(out, 16, count);
        put<zp::u32>(out, 20, entrySize);
        // Here out still holds only the header and the data, so its size is where the entry table
        // begins: 128 header bytes plus 13 data bytes put it at 141.
        put<zp::u64>(out, 24, out.size());
        put<zp::u32>(out, 40, static_cast<zp::u32>(entryTable.size()));
        put<zp::u64>(out, 32, out.size() + entryTable.size());
        // The name table is never compressed, so its stored size at 44 and its origin size at 48
        // are the same number.
        put<zp::u32>(out, 44, static_cast<zp::u32>(nameTable.size()));
        put<zp::u32>(out, 48, static_cast<zp::u32>(nameTable.size()));
        return out + entryTable + nameTable;
    }
};

// Chunked stored form: position table, then each chunk compressed when that shrinks it.
std::string chunked(const std::string& content, std::size_t chunkSize) {
    // This is the ceiling of size divided by chunkSize: 14000 bytes in 4096-byte chunks give 4
    // chunks and a 16-byte table.
    const std::size_t count = (content.size() + chunkSize - 1) / chunkSize;
    std::string table(count * 4, '\0');
    std::string chunks;
    for (std::size_t i = 0; i < count; ++i) {
        // Positions count from the start of the stored member. The first one is therefore the
        // table length, count * 4, and each later one adds the bytes of the chunks before it.
        put<zp::u32>(table, i * 4, static_cast<zp::u32>(count * 4 + chunks.size()));
        const std::string part = content.substr(i * chunkSize, chunkSize);
        const std::string packed = deflateBytes(part);
        // Chunks that deflate cannot shrink, such as most noise, are stored raw.
        chunks += packed.size() < part.size() ? packed : part;
    }
    return table + chunks;
}

} // namespace

TEST(ZpFormat, NameHashFoldsCaseAndSeparatorsAndTakesHighBytesAsNegative) {
    EXPECT_EQ(zp::stringHash(""), 0u);
    // These two values show how the hash is built: start at 0, then for each byte multiply by 131
    // and add the byte. For "ab" that is 97 * 131 + 98 = 12805.
    EXPECT_EQ(zp::stringHash("a"), 97u);
    EXPECT_EQ(zp::stringHash("ab"), 97u * 131 + 98);
    EXPECT_EQ(zp::stringHash("Config/Tower.csv"), zp::stringHash("config/tower.CSV"));
    EXPECT_EQ(zp::stringHash("Config/Tower.csv"), zp::stringHash("Config\\Tower.csv"));
    // Trailing spaces are not trimmed, so they make a different name.
    EXPECT_NE(zp::stringHash("Config/Tower.csv"), zp::stringHash("Config/Tower.csv "));
    // "é" in UTF-8 is C3 A9: the bytes count as -61 and -87.
    const zp::u64 expected = static_cast<zp::u64>(-61) * 131 + static_cast<zp::u64>(-87);
    EXPECT_EQ(zp::stringHash("\xC3\xA9"), expected);
    // Only A-Z fold: "É" (C3 89) stays a different name.
    EXPECT_NE(zp::stringHash("\xC3\xA9"), zp::stringHash("\xC3\x89"));
}

TEST(ZpFormat, EmptyPackageIsExactly128Bytes) {
    TempDir dir;
    writeEmptyPackage(dir.file("empty.zpk"), 4096);
    const std::string bytes = readFile(dir.file("empty.zpk"));
    // With no members, there is nothing after the header.
    ASSERT_EQ(bytes.size(), 128u);
    EXPECT_EQ(bytes.substr(0, 8), "PZEK0100");
    auto package = zp::openPackage(dir.file("empty.zpk").c_str(), zp::OPEN_READONLY);
    ASSERT_TRUE(package);
    EXPECT_EQ(package->getFileCount(), 0u);
    EXPECT_FALSE(package->hasFile("anything"));
}

TEST(ZpFormat, HandBuiltPackageOpensAndEveryMemberReads) {
    const std::string rawContent = "plain member\n";
    const std::string oneChunk = text(3000);
    const std::string manyChunks = text(9000) + noise(5000);
    HandBuilt built;
    // Flags 0 means the member is stored raw. The lookup below uses other letter case and still
    // finds it.
    built.member("Config/raw.txt", rawContent, static_cast<zp::u32>(rawContent.size()), 0);
    // Chunk size 0 means the 3000 bytes are one deflate stream with no position table.
    built.member("images/one.plist", deflateBytes(oneChunk), static_cast<zp::u32>(oneChunk.size()), zp::FILE_COMPRESS);
    // 14000 bytes in 4096-byte chunks give a four-position table ahead of the chunks.
    built.member("sound/many.mp3", chunked(manyChunks, 4096), static_cast<zp::u32>(manyChunks.size()),
                 zp::FILE_COMPRESS, 4096);
    built.member("gone.txt", "old", 3, zp::FILE_DELETE);
    // Marked compressed but stored at its own size: no writer makes this; it is read raw.
    built.member("odd.bin", "raw bytes", 9, zp::FILE_COMPRESS);
    TempDir dir;
    writeFile(dir.file("hand.zpk"), built.finish());

    auto package = zp::openPackage(dir.file("hand.zpk").c_str(), zp::OPEN_READONLY);
    ASSERT_TRUE(package);
    // The deleted entry still counts toward the file count, but hasFile no longer finds it.
    EXPECT_EQ(package->getFileCount(), 5u);
    EXPECT_EQ(readMember(*package, "config/RAW.txt"), rawContent);
    EXPECT_EQ(readMember(*package, "odd.bin"), "raw bytes");
    EXPECT_EQ(readMember(*package, "images\\one.plist"), oneChunk);
    EXPECT_EQ(readMember(*package, "sound/many.mp3"), manyChunks);
    EXPECT_FALSE(package->hasFile("gone.txt"));
    char name[64];
    zp::u32 flags = 0;
    // Index 3 is the fourth entry in table order; deleted entries keep their place.
    ASSERT_TRUE(package->getFileInfo(3, name, sizeof(name), nullptr, nullptr, &flags));
    EXPECT_STREQ(name, "gone.txt");
    EXPECT_EQ(flags, zp::FILE_DELETE);
}

TEST(ZpFormat, LibraryWritesTheLayoutByteForByte) {
    TempDir dir;
    const std::string content = text(10000);
    // The arguments ask for a chunk size of 4096 and 64-byte entries.
    buildPackage(dir.file("p.zpk"), {{"a.txt", "hello", false}, {"b.txt", content, true}}, 4096, 64);
    const std::string bytes = readFile(dir.file("p.zpk"));
    const ParsedPackage parsed = parsePackage(dir.file("p.zpk"));

    EXPECT_EQ(bytes.substr(0, 4), "PZEK");
    EXPECT_EQ(bytes.substr(4, 4), "0100");
    EXPECT_EQ(parsed.header.headerSize, 128u);
    EXPECT_EQ(parsed.header.chunkSize, 4096u);
    EXPECT_EQ(parsed.header.fileEntrySize, 64u);
    ASSERT_EQ(parsed.header.fileCount, 2u);
    ASSERT_EQ(parsed.names, (std::vector<std::string>{"a.txt", "b.txt"}));

    const zp::FileEntry& a = parsed.entries[0];
    // The first member starts right after the 128-byte header.
    EXPECT_EQ(a.dataOffset, 128u);
    EXPECT_EQ(a.storedSize, 5u);
    EXPECT_EQ(a.originSize, 5u);
    EXPECT_EQ(a.availableSize, 5u);
    EXPECT_EQ(a.nameHash, zp::stringHash("a.txt"));
    EXPECT_EQ(a.flags, 0u);
    EXPECT_EQ(bytes.substr(128, 5), "hello");

    const zp::FileEntry& b = parsed.entries[1];
    // 128 + 5 = 133: members follow one another with no gap.
    EXPECT_EQ(b.dataOffset, 133u);
    EXPECT_EQ(b.originSize, 10000u);
    EXPECT_EQ(b.flags, zp::FILE_COMPRESS);
    EXPECT_EQ(b.chunkSize, 4096u);
    EXPECT_EQ(b.availableSize, b.storedSize);
    // Three chunks: a table of three positions, the first one 12.
    zp::u32 positions[3];
    std::memcpy(positions, bytes.data() + b.dataOffset, sizeof(positions));
    // The first position equals the table length, 3 * 4.
    EXPECT_EQ(positions[0], 12u);
    EXPECT_LT(positions[1], positions[2]);
    EXPECT_LT(positions[2], b.storedSize);
    // The tables follow the data; the name table raw when it does not shrink.
    EXPECT_EQ(parsed.header.entryTableOffset, b.dataOffset + b.storedSize);
    EXPECT_EQ(parsed.header.nameTableOffset, parsed.header.entryTableOffset + parsed.header.entryTableSize);
    // "a.txt\n" plus "b.txt\n" is 12 bytes.
    EXPECT_EQ(parsed.header.nameTableOriginSize, 12u);
    // The name table is the last thing in the file.
    EXPECT_EQ(bytes.size(), parsed.header.nameTableOffset + parsed.header.nameTableSize);
}

TEST(ZpFormat, HeaderRulesDecideWhetherAPackageOpens) {
    struct Case {
        const char* what;
        std::size_t offset;
        zp::u32 value;
        bool opensReadOnly;
        bool opensWritable;
    };
    // Each case overwrites one u32 at offset in a valid package. Offset 12 is the chunk size, 20
    // the entry size, 24 the entry table offset, 40 the entry table size and 44 the name table
    // size. Some cases open read-only but not writable: the other version, and the chunk size 32
    // << 20, which is 32 MiB.
    const Case cases[] = {
        {"valid", 0, 0, true, true},
        {"bad signature", 0, 0x4B455A51, false, false},
        {"other version", 4, 0x30303230, true, false},
        {"header size 127", 8, 127, false, false},
        {"chunk size below 4096", 12, 4095, false, false},
        {"chunk size 4096", 12, 4096, true, true},
        {"entry size 0 reads as 48", 20, 0, true, true},
        {"entry size 47", 20, 47, false, false},
        {"chunk size too large to write", 12, 32u << 20, true, false},
        {"entry table before the header end", 24, 64, false, false},
        {"entry table past the end", 40, 100000, false, false},
        {"name table past the end", 44, 100000, false, false},
    };
    TempDir dir;
    buildPackage(dir.file("base.zpk"), {{"x.txt", "content", false}});
    const std::string base = readFile(dir.file("base.zpk"));
    for (const Case& c : cases) {
        std::string bytes = base;
        // The "valid" case leaves the bytes untouched.
        if (std::string(c.what) != "valid") {
            put<zp::u32>(bytes, c.offset, c.value);
        }
        writeFile(dir.file("case.zpk"), bytes);
        const auto readOnly = zp::openPackage(dir.file("case.zpk").c_str(), zp::OPEN_READONLY);
        EXPECT_EQ(static_cast<bool>(readOnly), c.opensReadOnly) << c.what;
        if (readOnly) {
            // Whenever a read-only open succeeds, the member still reads correctly.
            EXPECT_EQ(readMember(*readOnly, "x.txt"), "content") << c.what;
        }
        // With no flags the package opens writable.
        EXPECT_EQ(static_cast<bool>(zp::openPackage(dir.file("case.zpk").c_str())), c.opensWritable) << c.what;
    }
    // A file shorter than a header never opens.
    writeFile(dir.file("short.zpk"), base.substr(0, 127));
    EXPECT_FALSE(zp::openPackage(dir.file("short.zpk").c_str(), zp::OPEN_READONLY));
    EXPECT_FALSE(zp::openPackage(dir.file("missing.zpk").c_str(), zp::OPEN_READONLY));
    // The path of a directory does not open.
    EXPECT_FALSE(zp::openPackage(dir.path().c_str(), zp::OPEN_READONLY));
}

// Any entry size from 48 up is valid: an entry may carry more user data than 64 KiB.
TEST(ZpFormat, LargeEntriesOpenReadOnlyAndWritable) {
    TempDir dir;
    // With 70000-byte entries, each one carries 69952 bytes of user data.
    buildPackage(dir.file("p.zpk"), {{"m", "data", false}, {"n", text(5000), true}}, 4096, 70000);
    // Flags 0 opens the package writable.
    for (zp::u32 flags : {0u, zp::OPEN_READONLY}) {
        auto package = zp::openPackage(dir.file("p.zpk").c_str(), flags);
        ASSERT_TRUE(package) << flags;
        EXPECT_EQ(package->getFileUserDataSize(), 70000u - 48) << flags;
        EXPECT_EQ(readMember(*package, "m"), "data") << flags;
        EXPECT_EQ(readMember(*package, "n"), text(5000)) << flags;
    }
}

TEST(ZpFormat, EntrySize64CarriesSixteenBytesOfUserData) {
    TempDir dir;
    buildPackage(dir.file("p.zpk"), {{"m", "data", false}}, 4096, 64);
    {
        // The inner scope closes the writable package before it is opened again read-only.
        auto package = zp::openPackage(dir.file("p.zpk").c_str());
        ASSERT_TRUE(package);
        // 64 - 48 = 16 bytes of user data.
        EXPECT_EQ(package->getFileUserDataSize(), 16u);
        const zp::u8 seventeen[17] = {1};
        EXPECT_FALSE(package->writeFileUserData("m", seventeen, 17));
        const zp::u8 sixteen[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
        EXPECT_TRUE(package->writeFileUserData("m", sixteen, 16));
        EXPECT_FALSE(package->writeFileUserData("absent", sixteen, 16));
        package->flush();
    }
    auto package = zp::openPackage(dir.file("p.zpk").c_str(), zp::OPEN_READONLY);
    ASSERT_TRUE(package);
    zp::u8 back[16] = {};
    ASSERT_TRUE(package->readFileUserData("m", back, 16));
    EXPECT_EQ(back[0], 1);
    EXPECT_EQ(back[15], 16);
    // Reading 17 bytes is refused as well.
    EXPECT_FALSE(package->readFileUserData("m", back, 17));
}

TEST(ZpFormat, IndexHolds262144EntriesButNotOneMore) {
    TempDir dir;
    for (zp::u32 count : {262144u, 262145u}) {
        // Empty members, all at offset 128, each with its own hash; only the index limit matters.
        std::string entries(static_cast<std::size_t>(count) * 48, '\0');
        for (zp::u32 i = 0; i < count; ++i) {
            // Each member has size zero at offset 128, so it lies inside the file.
            put<zp::u64>(entries, static_cast<std::size_t>(i) * 48 + 8, 128);
            // The hashes i + 1 are all distinct and nonzero, so the duplicate rule never refuses
            // the package.
            put<zp::u64>(entries, static_cast<std::size_t>(i) * 48 + 16, static_cast<zp::u64>(i) + 1);
        }
        // 262145 entries of 48 bytes are about 12.6 MB raw, but the mostly zero table compresses
        // to very little.
        const std::string entryTable = deflateBytes(entries);
        std::string bytes(128, '\0');
        std::memcpy(&bytes[0], "PZEK0100", 8);
        put<zp::u32>(bytes, 8, 128);
        put<zp::u32>(bytes, 12, 4096);
        put<zp::u32>(bytes, 16, count);
        put<zp::u32>(bytes, 20, 48);
        // There is no member data, so the entry table starts right after the header.
        put<zp::u64>(bytes, 24, 128);
        put<zp::u64>(bytes, 32, 128 + entryTable.size());
        put<zp::u32>(bytes, 40, static_cast<zp::u32>(entryTable.size()));
        writeFile(dir.file("many.zpk"), bytes + entryTable);
        // The name table fields stay zero, so the package must be opened without names.
        auto package = zp::openPackage(dir.file("many.zpk").c_str(), zp::OPEN_READONLY | zp::OPEN_NO_FILENAME);
        // 262144 is 2^18.
        EXPECT_EQ(static_cast<bool>(package), count == 262144u) << count;
    }
}

TEST(ZpFormat, DuplicateLiveHashesRefuseToOpenButDeletedDuplicatesDoNot) {
    TempDir dir;
    HandBuilt twice;
    twice.member("a.txt", "one", 3, 0);
    // "A.TXT" hashes the same as "a.txt", so two live entries share one hash.
    twice.member("A.TXT", "two", 3, 0);
    writeFile(dir.file("dup.zpk"), twice.finish());
    EXPECT_FALSE(zp::openPackage(dir.file("dup.zpk").c_str(), zp::OPEN_READONLY));

    HandBuilt replaced;
    replaced.member("a.txt", "one", 3, zp::FILE_DELETE);
    // The same hash as the deleted entry, and this time it opens.
    replaced.member("a.txt", "two", 3, 0);
    writeFile(dir.file("replaced.zpk"), replaced.finish());
    auto package = zp::openPackage(dir.file("replaced.zpk").c_str(), zp::OPEN_READONLY);
    ASSERT_TRUE(package);
    // The deleted entry comes first in the probe chain; the lookup walks past it.
    EXPECT_EQ(readMember(*package, "a.txt"), "two");
}
