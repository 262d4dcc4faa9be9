// Opening, lookups, member information and the readers of stored and chunked members.
#include "TestSupport.h"

#include "kelno/core/zpack/zpack.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <thread>

using namespace testsupport;

namespace {

// The string is cut to what read returned, so a range that runs past the end comes back shorter.
std::string readRange(zp::IReadFile& file, zp::u32 pos, zp::u32 count) {
    file.seek(pos);
    std::string out(count, '\0');
    out.resize(file.read(reinterpret_cast<zp::u8*>(out.data()), count));
    return out;
}

// Overwrites bytes of a file in place, behind the back of any open package.
void patchFile(const std::string& path, zp::u64 offset, const std::string& bytes) {
    // "r+b" writes into the existing file without truncating it.
    std::FILE* f = std::fopen(path.c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    std::fseek(f, static_cast<long>(offset), SEEK_SET);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

class ZpRead : public ::testing::Test {
protected:
    TempDir dir;
    // path is declared after dir, so dir already exists when path is set.
    std::string path = dir.file("p.zpk");
};

} // namespace

TEST_F(ZpRead, WritableWithoutNamesNeverOpens) {
    buildPackage(path, {{"a", "1", false}});
    // Writable without names is refused, read-only without names opens, and the default opens.
    EXPECT_FALSE(zp::openPackage(path.c_str(), zp::OPEN_NO_FILENAME));
    EXPECT_TRUE(zp::openPackage(path.c_str(), zp::OPEN_NO_FILENAME | zp::OPEN_READONLY));
    EXPECT_TRUE(zp::openPackage(path.c_str()));
}

TEST_F(ZpRead, EmptyNameTableOpensOnlyWithoutNames) {
    buildPackage(path, {{"a", "1", false}, {"b", "22", false}});
    ParsedPackage parsed = parsePackage(path);
    std::string bytes = readFile(path);
    const zp::u32 zero = 0;
    // Offset 44 is the name table size in the header.
    std::memcpy(&bytes[44], &zero, 4);
    writeFile(path, bytes);
    // With names asked for, an empty name table refuses the package.
    EXPECT_FALSE(zp::openPackage(path.c_str(), zp::OPEN_READONLY));
    auto package = zp::openPackage(path.c_str(), zp::OPEN_READONLY | zp::OPEN_NO_FILENAME);
    ASSERT_TRUE(package);
    EXPECT_EQ(package->getFileCount(), 2u);
    // Lookup by name still works, since it goes through the hash.
    EXPECT_EQ(readMember(*package, "b"), "22");
    // Without names the index-based information is not available.
    EXPECT_FALSE(package->getFileInfo(0u, nullptr, 0));
    zp::u32 originSize = 0;
    // Information by name still works, unlike information by index.
    EXPECT_TRUE(package->getFileInfo("b", &originSize));
    EXPECT_EQ(originSize, 2u);
}

TEST_F(ZpRead, FileInfoByIndexCutsLongNamesToTheBuffer) {
    buildPackage(path, {{"images/themes/theme1/map.tmx", "x", false}});
    auto package = zp::openPackage(path.c_str(), zp::OPEN_READONLY);
    ASSERT_TRUE(package);
    char small[8];
    std::memset(small, '#', sizeof(small));
    ASSERT_TRUE(package->getFileInfo(0, small, 8));
    // 8 bytes hold 7 characters plus the terminator, so only "images/" is left.
    EXPECT_STREQ(small, "images/");
    // Index 1 is past the only entry.
    EXPECT_FALSE(package->getFileInfo(1, small, 8));
}

TEST_F(ZpRead, NamesLongerThan1023BytesAreCutWithoutHarm) {
    const std::string longName(1500, 'n');
    buildPackage(path, {{longName, "long", false}, {"after", "next", false}});
    auto package = zp::openPackage(path.c_str(), zp::OPEN_READONLY);
    ASSERT_TRUE(package);
    char name[2048];
    ASSERT_TRUE(package->getFileInfo(0, name, sizeof(name)));
    // The long name is cut to 1023 bytes.
    EXPECT_EQ(std::strlen(name), 1023u);
    ASSERT_TRUE(package->getFileInfo(1, name, sizeof(name)));
    // The next name is read whole, so the cut does not shift the names after it.
    EXPECT_STREQ(name, "after");
    // Lookup by the full name still finds the member, since it goes through the hash.
    EXPECT_EQ(readMember(*package, longName), "long");
}

TEST_F(ZpRead, ChunkedMemberReadsWholeAcrossChunksAndFromKeptChunks) {
    const zp::u32 C = 4096;
    // 8192 + 2048 + 2049 = 12289 bytes make four chunks. The third chunk is half noise and half
    // text, and the last chunk holds 1 byte.
    const std::string content = text(2 * C) + noise(C / 2, 7) + text(C / 2 + 1);
    // "exact" is 8192 bytes: two full chunks and no partial one.
    buildPackage(path, {{"m", content, true}, {"exact", text(2 * C), true}}, C);
    auto package = zp::openPackage(path.c_str(), zp::OPEN_READONLY);
    ASSERT_TRUE(package);

    // Exactly two chunks, read in one call from 0.
    EXPECT_EQ(readMember(*package, "exact"), text(2 * C));

    zp::ReadFilePtr file = zp::openReadFile(*package, "m");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->size(), content.size());
    // 100 bytes around the first chunk boundary, with guard bytes behind the buffer.
    std::string buffer(100 + 16, '\xEE');
    file->seek(C - 50);
    ASSERT_EQ(file->read(reinterpret_cast<zp::u8*>(buffer.data()), 100), 100u);
    EXPECT_EQ(buffer.substr(0, 100), content.substr(C - 50, 100));
    EXPECT_EQ(buffer.substr(100), std::string(16, '\xEE'));
    // The position moved by the 100 bytes read, from C - 50 to C + 50.
    EXPECT_EQ(file->tell(), C + 50);

    EXPECT_EQ(readRange(*file, 0, static_cast<zp::u32>(content.size())), content);
    // Asking for 10 bytes 3 from the end returns only those 3.
    EXPECT_EQ(readRange(*file, static_cast<zp::u32>(content.size()) - 3, 10), content.substr(content.size() - 3));
}

TEST_F(ZpRead, SmallReadsInflateAChunkOnce) {
    // Random letters from a small alphabet: chunks shrink, but stay far larger than a stdio buffer,
    // so nothing read before the patch below can still be served from the stream's own buffer.
    const zp::u32 C = 65536;
    // 3 * 65536 = 196608 bytes, so three chunks and a 12-byte position table.
    std::string content = noise(3 * C, 9);
    for (char& c : content) {
        // The two low bits map each byte to a letter from 'a' to 'd'.
        c = static_cast<char>('a' + (static_cast<unsigned char>(c) & 3));
    }
    buildPackage(path, {{"m", content, true}}, C);
    const ParsedPackage parsed = parsePackage(path);
    const zp::FileEntry& entry = parsed.entries[0];
    ASSERT_EQ(entry.flags, zp::FILE_COMPRESS);
    auto package = zp::openPackage(path.c_str(), zp::OPEN_READONLY);
    ASSERT_TRUE(package);
    zp::ReadFilePtr file = zp::openReadFile(*package, "m");
    ASSERT_TRUE(file);
    EXPECT_EQ(readRange(*file, 0, 10), content.substr(0, 10));
    // Spoil every stored chunk on disk: the next read of chunk 0 must come from the kept copy.
    patchFile(path, entry.dataOffset + 12, std::string(entry.storedSize - 12, '\0'));
    std::string next(10, '\0');
    // Bytes 10 to 19 still lie in chunk 0.
    ASSERT_EQ(file->read(reinterpret_cast<zp::u8*>(next.data()), 10), 10u);
    EXPECT_EQ(next, content.substr(10, 10));
    // Chunk 1 was never inflated and now fails: no bytes, and the position stays.
    file->seek(C + 5);
    EXPECT_EQ(file->read(reinterpret_cast<zp::u8*>(next.data()), 10), 0u);
    EXPECT_EQ(file->tell(), C + 5);
}

TEST_F(ZpRead, SeekBeyondTheEndStopsAtTheSize) {
    buildPackage(path, {{"raw", "0123456789", false}, {"packed", text(5000), true}});
    auto package = zp::openPackage(path.c_str(), zp::OPEN_READONLY);
    ASSERT_TRUE(package);
    for (const char* name : {"raw", "packed"}) {
        zp::ReadFilePtr file = zp::openReadFile(*package, name);
        ASSERT_TRUE(file);
        file->seek(file->size() + 100);
        // The seek is clamped, so tell reports the size and not size + 100.
        EXPECT_EQ(file->tell(), file->size()) << name;
        zp::u8 byte;
        EXPECT_EQ(file->read(&byte, 1), 0u) << name;
    }
}

TEST_F(ZpRead, ReadersTakingTurnsOnTheStreamEachGetTheirOwnBytes) {
    const std::string a = noise(20000, 1), b = noise(20000, 2);
    buildPackage(path, {{"a", a, false}, {"b", b, false}});
    auto package = zp::openPackage(path.c_str(), zp::OPEN_READONLY);
    ASSERT_TRUE(package);
    zp::ReadFilePtr fa = zp::openReadFile(*package, "a");
    zp::ReadFilePtr fb = zp::openReadFile(*package, "b");
    std::string gotA, gotB;
    // 20 turns of 1000 bytes each cover the 20000 bytes of each member, with the two readers
    // moving the shared stream in turn.
    for (int step = 0; step < 20; ++step) {
        std::string part(1000, '\0');
        part.resize(fa->read(reinterpret_cast<zp::u8*>(part.data()), 1000));
        gotA += part;
        part.assign(1000, '\0');
        part.resize(fb->read(reinterpret_cast<zp::u8*>(part.data()), 1000));
        gotB += part;
    }
    EXPECT_EQ(gotA, a);
    EXPECT_EQ(gotB, b);
}

TEST_F(ZpRead, ThreadsReadingOnePackageAtOnceGetCorrectBytes) {
    std::vector<Member> members;
    for (int i = 0; i < 8; ++i) {
        // Even-numbered members are compressed and odd ones raw. Each member is 33000 + i * 17
        // bytes.
        members.push_back({"m" + std::to_string(i), text(30000 + i * 17) + noise(3000, i), i % 2 == 0});
    }
    buildPackage(path, members);
    auto package = zp::openPackage(path.c_str(), zp::OPEN_READONLY);
    ASSERT_TRUE(package);
    std::vector<int> good(members.size(), 0);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < members.size(); ++t) {
        // Each thread writes only to its own slot good[t], and the joins below finish before the
        // slots are read.
        threads.emplace_back([&, t] {
            for (int round = 0; round < 20; ++round) {
                zp::ReadFilePtr file = zp::openReadFile(*package, members[t].name.c_str());
                std::string got;
                // The odd buffer size of 777 makes reads end at changing places around chunk
                // boundaries.
                char part[777];
                zp::u32 n;
                while (file && (n = file->read(reinterpret_cast<zp::u8*>(part), sizeof(part))) > 0) {
                    got.append(part, n);
                }
                good[t] += got == members[t].content ? 1 : 0;
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (std::size_t t = 0; t < members.size(); ++t) {
        EXPECT_EQ(good[t], 20) << members[t].name;
    }
}

TEST_F(ZpRead, ChunkTableOutOfOrderOrUnfinishedRefusesTheMember) {
    // 12000 bytes give three chunks and a 12-byte position table.
    buildPackage(path, {{"m", text(12000), true}, {"ok", "fine", false}});
    const ParsedPackage parsed = parsePackage(path);
    const zp::FileEntry entry = parsed.entries[0];
    const std::string pristine = readFile(path);
    zp::u32 positions[3];
    std::memcpy(positions, pristine.data() + entry.dataOffset, sizeof(positions));

    struct Case {
        const char* what;
        zp::u32 p0, p1, p2;
    };
    // Each case replaces the three positions. The table must rise strictly, its first position
    // must be a multiple of 4, and every position must stay below the stored size.
    const Case cases[] = {
        {"swapped", positions[0], positions[2], positions[1]},
        {"first not 4N", positions[0] + 1, positions[1], positions[2]},
        {"equal positions", positions[0], positions[1], positions[1]},
        {"past the stored size", positions[0], positions[1], entry.storedSize},
    };
    for (const Case& c : cases) {
        std::string bytes = pristine;
        const zp::u32 table[3] = {c.p0, c.p1, c.p2};
        std::memcpy(&bytes[entry.dataOffset], table, sizeof(table));
        writeFile(path, bytes);
        auto package = zp::openPackage(path.c_str(), zp::OPEN_READONLY);
        // The package still opens; only member m is refused.
        ASSERT_TRUE(package) << c.what;
        EXPECT_EQ(package->openFile("m"), nullptr) << c.what;
        // The other member is unaffected.
        EXPECT_EQ(readMember(*package, "ok"), "fine") << c.what;
    }
}

TEST_F(ZpRead, MembersThatCannotBeInTheFileAreRefusedNotRead) {
    buildPackage(path, {{"raw", noise(5000), false}, {"packed", text(20000), true}});
    const std::string pristine = readFile(path);
    const ParsedPackage parsed = parsePackage(path);
    // Rewrites one field of one entry in a raw entry table.
    auto withEntryField = [&](int index, std::size_t field, zp::u32 value) {
        // The entry table is written raw, 48 bytes per entry, followed by an uncompressed name
        // table. The header is then rewritten to the new table sizes and offsets.
        std::vector<zp::FileEntry> entries = parsed.entries;
        std::memcpy(reinterpret_cast<char*>(&entries[index]) + field, &value, sizeof(value));
        std::string bytes = pristine.substr(0, parsed.header.entryTableOffset);
        const std::string table(reinterpret_cast<const char*>(entries.data()), entries.size() * 48);
        const std::string names = "raw\npacked\n";
        bytes += table + names;
        zp::PackageHeader header = parsed.header;
        header.entryTableSize = static_cast<zp::u32>(table.size());
        header.nameTableOffset = header.entryTableOffset + table.size();
        header.nameTableSize = header.nameTableOriginSize = static_cast<zp::u32>(names.size());
        std::memcpy(&bytes[0], &header, sizeof(header));
        return bytes;
    };
    struct Case {
        const char* what;
        int index;
        std::size_t field;
        zp::u32 value;
    };
    // Each case sets one entry field to a huge value, once in the raw member and once in the
    // compressed one.
    const Case cases[] = {
        {"stored size past the end", 0, offsetof(zp::FileEntry, storedSize), 0xFFFFFFF0u},
        {"content far larger than deflate allows", 1, offsetof(zp::FileEntry, originSize), 0xFFFFFFF0u},
        {"offset past the end", 0, offsetof(zp::FileEntry, dataOffset), 0x7FFFFFF0u},
    };
    for (const Case& c : cases) {
        writeFile(path, withEntryField(c.index, c.field, c.value));
        auto package = zp::openPackage(path.c_str(), zp::OPEN_READONLY);
        ASSERT_TRUE(package) << c.what;
        // Only the changed member is refused; the other one still reads in full.
        EXPECT_EQ(package->openFile(c.index == 0 ? "raw" : "packed"), nullptr) << c.what;
        EXPECT_EQ(readMember(*package, c.index == 0 ? "packed" : "raw"), c.index == 0 ? text(20000) : noise(5000))
            << c.what;
    }
}

TEST_F(ZpRead, StoredMemberCutShortByTheFileEndDeliversOnlyWhatIsThere) {
    // A writable package may reserve a member beyond the end of its file; its reader must not
    // claim bytes that the file does not hold.
    writeEmptyPackage(path);
    auto package = zp::openPackage(path.c_str());
    ASSERT_TRUE(package);
    // The member is created with room for 1000 bytes, but only 300 are written below.
    zp::WriteFilePtr writer(package->createFile("r", 1000, 1000), zp::WriteFileCloser{package.get()});
    ASSERT_TRUE(writer);
    const std::string head = noise(300);
    ASSERT_EQ(writer->write(reinterpret_cast<const zp::u8*>(head.data()), 300), 300u);
    zp::ReadFilePtr reader = zp::openReadFile(*package, "r");
    ASSERT_TRUE(reader);
    // Only the 300 bytes written count as available.
    EXPECT_EQ(reader->availableSize(), 300u);
    std::string got(1000, '\0');
    // Asking for 1000 bytes returns 300.
    EXPECT_EQ(reader->read(reinterpret_cast<zp::u8*>(got.data()), 1000), 300u);
    EXPECT_EQ(got.substr(0, 300), head);
}
