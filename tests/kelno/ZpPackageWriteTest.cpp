// Adding, replacing, reserving and removing members, the tables a flush writes, defragmentation,
// and the rule that the file on disk stays readable between operations.
#include "TestSupport.h"

#include "kelno/core/zpack/zpack.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace testsupport;

namespace {

class ZpWrite : public ::testing::Test {
protected:
    // SetUp runs before every test, so each test starts from a fresh, empty package at p.zpk in
    // its own temporary folder.
    void SetUp() override { writeEmptyPackage(path, 4096); }

    // Helper that writes the content to the shared source file and then adds it under the given
    // name. It claims exactly the content's byte count, and asks for FILE_COMPRESS only when
    // compress is set. Every call overwrites the same source file, so addFile has to finish
    // reading it before the next call. storedSize and flags are passed straight through as
    // optional outputs.
    bool add(zp::IPackage& package, const std::string& name, const std::string& content, bool compress,
             zp::u32* storedSize = nullptr, zp::u32* flags = nullptr) {
        // addFile reads a path rather than memory, so the content must be on disk first.
        writeFile(source, content);
        return package.addFile(name.c_str(), source.c_str(), static_cast<zp::u32>(content.size()),
                               compress ? zp::FILE_COMPRESS : 0, storedSize, flags);
    }

    TempDir dir;
    // Members are initialised in declaration order, so dir exists before path and source take
    // their names from it.
    std::string path = dir.file("p.zpk");
    std::string source = dir.file("source.bin");
};

// What the library reports while one lives, as "member: problem" lines.
class Reports {
public:
    Reports() {
        // The handler captures this and ignores its first string argument. That capture is why
        // copying is deleted: a copy would leave the handler filling the original object's lines.
        zp::setReportHandler([this](const std::string&, const std::string& member, const std::string& problem) {
            lines.push_back(member + ": " + problem);
        });
    }
    // Clears the handler so that later library calls do not write into a destroyed object.
    ~Reports() { zp::setReportHandler(nullptr); }
    Reports(const Reports&) = delete;
    Reports& operator=(const Reports&) = delete;
    // Whether a report about the member holds the words.
    bool has(const std::string& member, const std::string& words) const {
        for (const std::string& line : lines) {
            // rfind(..., 0) == 0 means the line starts with the prefix. The ": " stops a short
            // name from matching a longer one: for member "a", the line "a.txt: overlap" does not
            // start with "a: ".
            if (line.rfind(member + ": ", 0) == 0 && line.find(words) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    std::vector<std::string> lines;
};

// Used only to print every collected report in a failure message.
std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) {
        out += line + "\n";
    }
    return out;
}

} // namespace

TEST_F(ZpWrite, AddFileStoresRawCompressedOrChunkedByWhatShrinks) {
    struct Case {
        const char* what;
        std::string content;
        bool compress;
        zp::u32 expectedFlags;
        // Five of the six cases set a non-zero flag or size here, so 0 is read as "unspecified".
        zp::u32 expectedStored; // 0: only "smaller than the content"
    };
    const Case cases[] = {
        {"empty file asked to compress", "", true, 0, 0},
        {"3000 bytes that do not shrink", noise(3000), true, 0, 3000},
        {"3000 bytes that shrink", text(3000), true, zp::FILE_COMPRESS, 0},
        {"10000 bytes in three raw chunks", noise(10000), true, zp::FILE_COMPRESS, 12 + 10000},
        {"10000 bytes in three compressed chunks", text(10000), true, zp::FILE_COMPRESS, 0},
        {"stored as asked", text(5000), false, 0, 5000},
    };
    auto package = zp::openPackage(path.c_str());
    ASSERT_TRUE(package);
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = "m" + std::to_string(n++);
        // Starting both outputs at 99 shows that addFile really wrote them. Otherwise the expected
        // zeros for the empty case could come from the initial value.
        zp::u32 stored = 99, flags = 99;
        ASSERT_TRUE(add(*package, name, c.content, c.compress, &stored, &flags)) << c.what;
        EXPECT_EQ(flags, c.expectedFlags) << c.what;
        // The empty member must be checked first, since its expectedStored of 0 would otherwise
        // fall through to "smaller than the content", which 0 < 0 fails.
        if (c.content.empty()) {
            EXPECT_EQ(stored, 0u) << c.what;
        } else if (c.expectedStored != 0) {
            EXPECT_EQ(stored, c.expectedStored) << c.what;
        } else {
            EXPECT_LT(stored, c.content.size()) << c.what;
        }
        // After addFile the member is complete: the available byte count equals the stored size.
        zp::u32 available = 0, storedInfo = 0;
        ASSERT_TRUE(package->getFileInfo(name.c_str(), nullptr, &storedInfo, nullptr, &available));
        EXPECT_EQ(available, storedInfo) << c.what;
        zp::ReadFilePtr file = zp::openReadFile(*package, name.c_str());
        ASSERT_TRUE(file) << c.what;
        // The reader's available size counts content bytes, not stored bytes, so it matches the
        // original length even for compressed members.
        EXPECT_EQ(file->availableSize(), c.content.size()) << c.what;
        EXPECT_EQ(readMember(*package, name), c.content) << c.what;
    }
    package.reset();
    // The empty member took no room: the next member starts where it does.
    const ParsedPackage parsed = parsePackage(path);
    // m0 is the empty member, and m1 shares its offset of 128, the first data position these tests
    // use for an empty package.
    EXPECT_EQ(parsed.entries[0].storedSize, 0u);
    EXPECT_EQ(parsed.entries[0].dataOffset, 128u);
    EXPECT_EQ(parsed.entries[1].dataOffset, 128u);
}

TEST_F(ZpWrite, AddingAnExistingNameReplacesTheMember) {
    {
        auto package = zp::openPackage(path.c_str());
        ASSERT_TRUE(add(*package, "Config/a.csv", "old", false));
        ASSERT_TRUE(add(*package, "config\\A.CSV", "new content", true));
        EXPECT_EQ(readMember(*package, "Config/a.csv"), "new content");
        // The count is 2 because the replaced entry stays in the table, flagged FILE_DELETE, until
        // the package closes.
        EXPECT_EQ(package->getFileCount(), 2u);
        zp::u32 flags = 0;
        // Index 0 is the original entry, which now carries the delete flag.
        ASSERT_TRUE(package->getFileInfo(0u, nullptr, 0, nullptr, nullptr, &flags));
        EXPECT_EQ(flags & zp::FILE_DELETE, zp::FILE_DELETE);
    }
    // Closing drops the deleted entry for good.
    auto package = zp::openPackage(path.c_str(), zp::OPEN_READONLY);
    ASSERT_TRUE(package);
    EXPECT_EQ(package->getFileCount(), 1u);
    EXPECT_EQ(readMember(*package, "Config/a.csv"), "new content");
}

TEST_F(ZpWrite, RemovedMemberLeavesAGapThatALaterSmallMemberFills) {
    {
        auto package = zp::openPackage(path.c_str());
        ASSERT_TRUE(add(*package, "a", std::string(1000, 'a'), false));
        ASSERT_TRUE(add(*package, "b", std::string(1000, 'b'), false));
        ASSERT_TRUE(add(*package, "c", std::string(1000, 'c'), false));
        ASSERT_TRUE(package->removeFile("b"));
        // A second remove of the same name fails rather than succeeding again.
        EXPECT_FALSE(package->removeFile("b"));
        EXPECT_FALSE(package->hasFile("b"));
        EXPECT_EQ(package->openFile("b"), nullptr);
    }
    {
        auto package = zp::openPackage(path.c_str());
        ASSERT_TRUE(package);
        EXPECT_EQ(package->getFileCount(), 2u);
        // At 600 bytes, d fits into the 1000-byte range b left behind. It is therefore placed at
        // 128 + 1000 and listed between a and c.
        ASSERT_TRUE(add(*package, "d", std::string(600, 'd'), false));
    }
    const ParsedPackage parsed = parsePackage(path);
    ASSERT_EQ(parsed.names, (std::vector<std::string>{"a", "d", "c"}));
    EXPECT_EQ(parsed.entries[1].dataOffset, 128u + 1000);
    auto package = zp::openPackage(path.c_str(), zp::OPEN_READONLY);
    EXPECT_EQ(readMember(*package, "a"), std::string(1000, 'a'));
    EXPECT_EQ(readMember(*package, "c"), std::string(1000, 'c'));
    EXPECT_EQ(readMember(*package, "d"), std::string(600, 'd'));
}

TEST_F(ZpWrite, FlushOnACleanPackageWritesNothing) {
    // Opening, flushing and closing an unchanged package must leave its bytes identical.
    buildPackage(path, {{"a", "alpha", false}});
    const std::string before = readFile(path);
    auto package = zp::openPackage(path.c_str());
    ASSERT_TRUE(package);
    EXPECT_FALSE(package->isDirty());
    package->flush();
    package.reset();
    EXPECT_EQ(readFile(path), before);
}

TEST_F(ZpWrite, NewTablesNeverOverwriteTheTablesTheHeaderOnDiskDescribes) {
    // Members a, b, c; b removed and the package closed: b's range is a gap before the tables.
    buildPackage(path, {{"a", noise(200, 1), false}, {"b", noise(5000, 2), false}, {"c", noise(100, 3), false}});
    {
        auto package = zp::openPackage(path.c_str());
        // Removing the last member moves the end of the data back, in front of the tables already
        // on disk.
        ASSERT_TRUE(package->removeFile("c"));
    }
    // Now the data ends before the old tables, and new tables written there would overlap them.
    ParsedPackage old = parsePackage(path);
    // The first byte past the old name table. New tables must start at or after it.
    const zp::u64 oldNameTableEnd = old.header.nameTableOffset + old.header.nameTableSize;
    auto package = zp::openPackage(path.c_str());
    ASSERT_TRUE(package);
    for (int i = 0; i < 40; ++i) {
        // Empty members take no data room (see the first test). Only the tables grow here, and the
        // 40 long names make the name table larger.
        ASSERT_TRUE(add(*package, "a_rather_long_member_name_number_" + std::to_string(i), "", false));
    }
    // These are the file's bytes just before the flush, used later to show that the old header and
    // tables were still valid at that point.
    const std::string beforeFlush = readFile(path);
    package->flush();
    const ParsedPackage flushed = parsePackage(path);
    EXPECT_GE(flushed.header.entryTableOffset, oldNameTableEnd);
    // 42 entries: a and b, plus the 40 new empty members.
    EXPECT_EQ(flushed.entries.size(), 42u);
    auto flushedView = zp::openPackage(path.c_str(), zp::OPEN_READONLY);
    ASSERT_TRUE(flushedView);
    EXPECT_EQ(readMember(*flushedView, "b"), noise(5000, 2));
    // Until the flush the old header and tables on disk were untouched.
    writeFile(dir.file("snapshot.zpk"), beforeFlush);
    auto snapshot = zp::openPackage(dir.file("snapshot.zpk").c_str(), zp::OPEN_READONLY);
    ASSERT_TRUE(snapshot);
    // The snapshot still lists only a and b, which means no unflushed change overwrote the old
    // tables.
    EXPECT_EQ(snapshot->getFileCount(), 2u);
    EXPECT_EQ(readMember(*snapshot, "a"), noise(200, 1));
}

TEST_F(ZpWrite, MembersAddedToAPackageWhoseTablesComeFirstGoAfterItsData) {
    // Another packing tool may put the tables right after the header and the data behind them.
    const std::vector<std::pair<std::string, std::string>> members = {{"a", noise(3000, 1)}, {"b", noise(2000, 2)}};
    std::string names;
    for (const auto& member : members) {
        names += member.first + "\n";
    }
    // The layout is header, then entry table, then newline-separated names, then data; it is built
    // by hand.
    const zp::u64 entryTableOffset = zp::HEADER_SIZE;
    const zp::u32 entryTableSize = static_cast<zp::u32>(members.size() * sizeof(zp::FileEntry));
    const zp::u64 dataStart = entryTableOffset + entryTableSize + names.size();
    std::string entries, data;
    for (const auto& member : members) {
        zp::FileEntry entry{};
        // A raw, fully written member has equal stored, original and available sizes.
        entry.storedSize = entry.originSize = entry.availableSize = static_cast<zp::u32>(member.second.size());
        entry.dataOffset = dataStart + data.size();
        entry.nameHash = zp::stringHash(member.first);
        // Each entry is appended as the raw bytes of the struct, so the file follows the struct's
        // in-memory layout.
        entries.append(reinterpret_cast<const char*>(&entry), sizeof(entry));
        data += member.second;
    }
    zp::PackageHeader header = zp::makeEmptyHeader(4096);
    header.fileCount = static_cast<zp::u32>(members.size());
    header.entryTableOffset = entryTableOffset;
    header.entryTableSize = entryTableSize;
    header.nameTableOffset = entryTableOffset + entryTableSize;
    // The names are stored uncompressed, so stored and original sizes are equal.
    header.nameTableSize = header.nameTableOriginSize = static_cast<zp::u32>(names.size());
    writeFile(path, std::string(reinterpret_cast<const char*>(&header), sizeof(header)) + entries + names + data);

    {
        auto package = zp::openPackage(path.c_str());
        ASSERT_TRUE(package);
        ASSERT_TRUE(add(*package, "c", noise(1500, 3), false));
        // Before any flush the members already in the file must be untouched.
        EXPECT_TRUE(readMember(*package, "a") == noise(3000, 1)) << "member a";
        EXPECT_TRUE(readMember(*package, "b") == noise(2000, 2)) << "member b";
    }
    const ParsedPackage parsed = parsePackage(path);
    ASSERT_EQ(parsed.names, (std::vector<std::string>{"a", "b", "c"}));
    // c goes right after the last data byte. It does not go after the front tables, which the old
    // entries' data follows.
    EXPECT_EQ(parsed.entries[2].dataOffset, dataStart + data.size());
    auto reopened = zp::openPackage(path.c_str(), zp::OPEN_READONLY);
    ASSERT_TRUE(reopened);
    EXPECT_TRUE(readMember(*reopened, "a") == noise(3000, 1)) << "member a";
    EXPECT_TRUE(readMember(*reopened, "b") == noise(2000, 2)) << "member b";
    EXPECT_TRUE(readMember(*reopened, "c") == noise(1500, 3)) << "member c";
}

TEST_F(ZpWrite, ThePackageOnDiskStaysReadableBetweenOperations) {
    buildPackage(path, {{"keep", text(9000), true}, {"other", noise(3000), false}});
    auto package = zp::openPackage(path.c_str());
    ASSERT_TRUE(package);
    // Unflushed changes: the file, copied as it is now, still opens with its old members.
    ASSERT_TRUE(add(*package, "new1", noise(7000, 5), false));
    ASSERT_TRUE(add(*package, "new2", text(20000), true));
    ASSERT_TRUE(package->removeFile("other"));
    ASSERT_TRUE(add(*package, "keep", "replaced", false));
    // Copying the file as it is now shows what a reader opening it mid-session would see.
    writeFile(dir.file("copy.zpk"), readFile(path));
    auto copy = zp::openPackage(dir.file("copy.zpk").c_str(), zp::OPEN_READONLY);
    ASSERT_TRUE(copy);
    // Until close, the copy still holds the old "keep" content and the removed "other"; the new
    // members are not listed.
    EXPECT_EQ(readMember(*copy, "keep"), text(9000));
    EXPECT_EQ(readMember(*copy, "other"), noise(3000));
    EXPECT_FALSE(copy->hasFile("new1"));
    package.reset();
    auto reopened = zp::openPackage(path.c_str(), zp::OPEN_READONLY);
    ASSERT_TRUE(reopened);
    // Closing writes out the replacement, the additions and the removal together.
    EXPECT_EQ(readMember(*reopened, "keep"), "replaced");
    EXPECT_EQ(readMember(*reopened, "new1"), noise(7000, 5));
    EXPECT_EQ(readMember(*reopened, "new2"), text(20000));
    EXPECT_FALSE(reopened->hasFile("other"));
}

TEST_F(ZpWrite, ReadOnlyPackagesRefuseEveryChange) {
    buildPackage(path, {{"a", "alpha", false}});
    const std::string before = readFile(path);
    auto package = zp::openPackage(path.c_str(), zp::OPEN_READONLY);
    ASSERT_TRUE(package);
    writeFile(source, "x");
    // Each writing call is tried once, and the final comparison shows that the failed calls plus
    // flush and close left the bytes unchanged.
    EXPECT_FALSE(package->addFile("b", source.c_str(), 1, 0));
    EXPECT_EQ(package->createFile("b", 1, 1), nullptr);
    EXPECT_EQ(package->openFileForWrite("a"), nullptr);
    EXPECT_FALSE(package->removeFile("a"));
    EXPECT_FALSE(package->defrag(nullptr, nullptr));
    package->flush();
    package.reset();
    EXPECT_EQ(readFile(path), before);
}

TEST_F(ZpWrite, AddFileRefusesASourceThatIsMissingOrShorterThanClaimed) {
    auto package = zp::openPackage(path.c_str());
    ASSERT_TRUE(package);
    EXPECT_FALSE(package->addFile("m", dir.file("absent").c_str(), 10, 0));
    writeFile(source, "short");
    // 5000 bytes are claimed but the source holds only 5. Both the raw and the compressing paths
    // must refuse, and neither may leave a member behind.
    EXPECT_FALSE(package->addFile("m", source.c_str(), 5000, 0));
    EXPECT_FALSE(package->addFile("z", source.c_str(), 9000, zp::FILE_COMPRESS));
    EXPECT_FALSE(package->hasFile("m"));
    EXPECT_FALSE(package->hasFile("z"));
}

TEST_F(ZpWrite, ReservedMemberIsFilledThroughAWriterInItsStoredForm) {
    auto package = zp::openPackage(path.c_str());
    ASSERT_TRUE(package);
    const std::string content = "written later";
    // As with the chunked member later, the third argument is the stored size and the fourth the
    // chunk size. The last argument, 77, is returned as the user value.
    zp::WriteFilePtr writer(package->createFile("late", static_cast<zp::u32>(content.size()),
                                                static_cast<zp::u32>(content.size()), 0, 0, 77),
                            zp::WriteFileCloser{package.get()});
    ASSERT_TRUE(writer);
    zp::u32 available = 99;
    zp::u64 userValue = 0;
    ASSERT_TRUE(package->getFileInfo("late", nullptr, nullptr, nullptr, &available, &userValue));
    // A reserved member reports nothing available until bytes are written.
    EXPECT_EQ(available, 0u);
    EXPECT_EQ(userValue, 77u);
    EXPECT_EQ(writer->write(reinterpret_cast<const zp::u8*>(content.data()), 7), 7u);
    // A write is clipped to the reserved size: the content is 13 bytes, so asking for 100 after 7
    // writes only 6.
    EXPECT_EQ(writer->write(reinterpret_cast<const zp::u8*>(content.data()) + 7, 100), content.size() - 7);
    EXPECT_EQ(writer->tell(), content.size());
    ASSERT_TRUE(package->getFileInfo("late", nullptr, nullptr, nullptr, &available));
    EXPECT_EQ(available, content.size());
    // A seek backwards and a rewrite: available records the end of the last write.
    writer->seek(3);
    EXPECT_EQ(writer->write(reinterpret_cast<const zp::u8*>("T"), 1), 1u);
    ASSERT_TRUE(package->getFileInfo("late", nullptr, nullptr, nullptr, &available));
    EXPECT_EQ(available, 4u);
    writer.reset();
    // Byte 3 of "written later" is replaced: "wriTten later".
    EXPECT_EQ(readMember(*package, "late"), "wriTten later");

    zp::WriteFilePtr again = zp::openWriteFile(*package, "late");
    ASSERT_TRUE(again);
    // The member is removed while a writer is still open on it. From then on the writer writes
    // nothing and reports size 0, and the name cannot be opened again.
    ASSERT_TRUE(package->removeFile("late"));
    EXPECT_EQ(again->write(reinterpret_cast<const zp::u8*>("x"), 1), 0u);
    EXPECT_EQ(again->size(), 0u);
    EXPECT_EQ(again->write(reinterpret_cast<const zp::u8*>("x"), 1), 0u);
    EXPECT_EQ(zp::openWriteFile(*package, "late"), nullptr);
}

TEST_F(ZpWrite, ChunkedReaderReportsWhatTheWriterHasCompleted) {
    // Four chunks written by hand in stored form: a table of four positions, then raw chunks.
    const zp::u32 C = 4096;
    const std::string content = noise(4 * C);
    // The 16 bytes at the front hold four 4-byte chunk positions.
    std::string stored(16, '\0');
    for (zp::u32 i = 0; i < 4; ++i) {
        // Chunk i starts after the table: chunk 0 at 16, chunk 1 at 16 + 4096 = 4112, and so on.
        // Positions are copied in the host's byte order.
        const zp::u32 pos = 16 + i * C;
        std::memcpy(&stored[i * 4], &pos, 4);
    }
    stored += content;
    auto package = zp::openPackage(path.c_str());
    ASSERT_TRUE(package);
    // The stored size is 16 + 4 × 4096 = 16400: the table plus four raw chunks, each 4096 bytes.
    zp::WriteFilePtr writer(package->createFile("v", 4 * C, static_cast<zp::u32>(stored.size()), C, zp::FILE_COMPRESS),
                            zp::WriteFileCloser{package.get()});
    ASSERT_TRUE(writer);
    EXPECT_EQ(package->openFile("v"), nullptr); // chunk table not written yet
    // Writes from the writer's current position up to end, so successive calls continue where the
    // last one stopped.
    auto writeUpTo = [&](zp::u32 end) {
        const zp::u32 from = writer->tell();
        writer->write(reinterpret_cast<const zp::u8*>(stored.data()) + from, end - from);
    };
    // 16 + 4096 + 10 = 4122. Chunk 0 (16 to 4111) is complete and chunk 1 is not, so the reader
    // offers one chunk.
    writeUpTo(16 + C + 10); // inside the second chunk
    zp::ReadFilePtr reader = zp::openReadFile(*package, "v");
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->availableSize(), C);
    // 16 + 8192 + 10 = 8218 completes chunk 1 only, so two chunks' worth is available.
    writeUpTo(16 + 2 * C + 10); // inside the third chunk
    EXPECT_EQ(reader->availableSize(), 2 * C);
    writeUpTo(static_cast<zp::u32>(stored.size()));
    EXPECT_EQ(reader->availableSize(), 4 * C);
    std::string got(4 * C, '\0');
    ASSERT_EQ(reader->read(reinterpret_cast<zp::u8*>(got.data()), 4 * C), 4 * C);
    EXPECT_EQ(got, content);
}

TEST_F(ZpWrite, DefragCompactsAndKeepsEveryMember) {
    buildPackage(path, {{"a", noise(3000, 1), false},
                        {"b", noise(9000, 2), false},
                        {"c", text(20000), true},
                        {"d", noise(100, 4), false},
                        {"e", "", false}});
    {
        auto package = zp::openPackage(path.c_str());
        ASSERT_TRUE(package->removeFile("b"));
    }
    const std::size_t sizeBefore = readFile(path).size();
    auto package = zp::openPackage(path.c_str());
    ASSERT_TRUE(package);
    ASSERT_TRUE(add(*package, "f", "fresh", false));
    // defrag is refused while changes are unflushed, so the flush below must come first.
    EXPECT_FALSE(package->defrag(nullptr, nullptr)) << "a dirty package is refused";
    package->flush();
    std::vector<std::string> seen;
    // A capture-free lambda converts to a plain function pointer, which is why the list is passed
    // through param. Returning 1 continues; the cancel test shows that 0 stops.
    auto record = [](const char* name, zp::u32, void* param) {
        static_cast<std::vector<std::string>*>(param)->push_back(name);
        return 1;
    };
    ASSERT_TRUE(package->defrag(record, &seen));
    // The empty member went first (it fits before everything); "f" filled the gap of "b".
    EXPECT_EQ(seen, (std::vector<std::string>{"e", "a", "f", "c", "d"}));
    // No file named after the package with "_" appended is left behind.
    EXPECT_FALSE(fileExists(path + "_"));
    EXPECT_LT(readFile(path).size(), sizeBefore);
    EXPECT_EQ(readMember(*package, "c"), text(20000));
    // The package is still writable after defrag.
    ASSERT_TRUE(add(*package, "g", "after defrag", true));
    package.reset();

    auto reopened = zp::openPackage(path.c_str(), zp::OPEN_READONLY);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(readMember(*reopened, "a"), noise(3000, 1));
    EXPECT_EQ(readMember(*reopened, "c"), text(20000));
    EXPECT_EQ(readMember(*reopened, "d"), noise(100, 4));
    EXPECT_EQ(readMember(*reopened, "e"), "");
    EXPECT_EQ(readMember(*reopened, "f"), "fresh");
    EXPECT_EQ(readMember(*reopened, "g"), "after defrag");
    const ParsedPackage parsed = parsePackage(path);
    // After defrag, a sits at 128 and f right after a's 3000 bytes, with the gap left by b closed.
    EXPECT_EQ(parsed.entries[1].dataOffset, 128u);
    EXPECT_EQ(parsed.entries[2].dataOffset, 128u + 3000);
}

TEST_F(ZpWrite, CancelledDefragLeavesEverythingAsItWas) {
    buildPackage(path, {{"a", noise(3000, 1), false}, {"b", noise(4000, 2), false}, {"c", noise(5000, 3), false}});
    const std::string before = readFile(path);
    auto package = zp::openPackage(path.c_str());
    ASSERT_TRUE(package);
    int calls = 0;
    // Returns 0 on the third call and 1 on the others.
    auto cancelAtThird = [](const char*, zp::u32, void* param) { return ++*static_cast<int*>(param) == 3 ? 0 : 1; };
    EXPECT_FALSE(package->defrag(cancelAtThird, &calls));
    // Exactly three calls, so defrag stops at the first 0.
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(fileExists(path + "_"));
    EXPECT_EQ(readMember(*package, "c"), noise(5000, 3));
    package.reset();
    // A cancelled defrag leaves the file identical byte for byte.
    EXPECT_EQ(readFile(path), before);
}

// A writer places new data in the gaps between members in table order: a table out of offset
// order, overlapping ranges, or ranges over the header, the tables or past the end of the file
// would have new data written over members. Such a package opens only read-only, and the check
// names the member and what is wrong.
TEST_F(ZpWrite, WritableOpensRefuseALayoutThatAWriterWouldOverwrite) {
    struct Case {
        const char* what;
        // Each member is given as a name, data offset, stored size and fill byte; the reads below
        // show 5000 'a' bytes for {"a.txt", 128, 5000, 'a'}.
        std::vector<Placed> members;
        zp::u64 tablesAt;
        const char* member;
        const char* words;
    };
    const Case cases[] = {
        {"listed out of offset order",
         {{"b.txt", 5128, 100, 'b'}, {"a.txt", 128, 5000, 'a'}},
         0,
         "a.txt",
         "out of offset order"},
        {"overlapping ranges", {{"a.txt", 128, 5000, 'a'}, {"b.txt", 4000, 2000, 'b'}}, 0, "b.txt", "overlap"},
        {"inside the header", {{"a.txt", 64, 100, 'a'}}, 0, "a.txt", "inside the header"},
        {"over the tables", {{"a.txt", 128, 400, 'a'}}, 300, "a.txt", "tables"},
        {"stored size past the end",
         {{"a.txt", 128, 100, 'a'}, {"raw", 228, 0xFFFFFFF0u, 'r'}},
         0,
         "raw",
         "past the end"},
    };
    for (const Case& c : cases) {
        const std::string bytes = laidOutPackage(c.members, c.tablesAt);
        writeFile(path, bytes);
        // Created inside the loop, so each case sees only its own reports, and the handler is
        // cleared when the iteration ends.
        Reports reports;
        // The writable open must fail and report the named member, while a read-only open of the
        // same bytes still succeeds.
        EXPECT_FALSE(zp::openPackage(path.c_str())) << c.what;
        EXPECT_TRUE(reports.has(c.member, c.words)) << c.what << "\n" << joined(reports.lines);
        auto readOnly = zp::openPackage(path.c_str(), zp::OPEN_READONLY);
        ASSERT_TRUE(readOnly) << c.what;
        EXPECT_GT(zp::checkLayout(*readOnly), 0u) << c.what;
        // Neither the refused open nor the read-only one changed the file.
        EXPECT_EQ(readFile(path), bytes) << c.what;
    }
    // The same members in order open for writing, and an add leaves them whole.
    writeFile(path, laidOutPackage({{"a.txt", 128, 5000, 'a'}, {"b.txt", 5128, 100, 'b'}}));
    {
        auto package = zp::openPackage(path.c_str());
        ASSERT_TRUE(package);
        // The in-order layout passes the check with zero problems.
        EXPECT_EQ(zp::checkLayout(*package), 0u);
        ASSERT_TRUE(add(*package, "c.txt", noise(300), false));
    }
    auto package = zp::openPackage(path.c_str(), zp::OPEN_READONLY);
    EXPECT_EQ(readMember(*package, "a.txt"), std::string(5000, 'a'));
    EXPECT_EQ(readMember(*package, "b.txt"), std::string(100, 'b'));
}

// Positions are signed 32-bit offsets where the format was made: nothing is placed past 2 GiB.
TEST_F(ZpWrite, NothingIsPlacedPast2GiB) {
    auto package = zp::openPackage(path.c_str());
    ASSERT_TRUE(package);
    Reports reports;
    // Reserves 0x7FFFFE00 bytes. If it is placed at 128 like the first member of an empty package,
    // it ends at 0x7FFFFE80. Another 0x300 bytes would then end at 0x80000180, past 0x7FFFFFFF, so
    // both the reservation and the add below are refused.
    zp::WriteFilePtr big(package->createFile("big", 0x7FFFFE00u, 0x7FFFFE00u), zp::WriteFileCloser{package.get()});
    ASSERT_TRUE(big);
    EXPECT_EQ(package->createFile("more", 0x300, 0x300), nullptr);
    EXPECT_FALSE(add(*package, "added", noise(0x300), false));
    // Both refusals are reported under the member name, mentioning 2 GiB.
    EXPECT_TRUE(reports.has("more", "2 GiB")) << joined(reports.lines);
    EXPECT_TRUE(reports.has("added", "2 GiB")) << joined(reports.lines);
    // Closes the writer without any of the reserved bytes having been written.
    big.reset();
    // Nothing past the header was written: the reservation goes again without a trace.
    ASSERT_TRUE(package->removeFile("big"));
}
