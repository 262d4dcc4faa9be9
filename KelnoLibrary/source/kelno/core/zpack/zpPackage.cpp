/*
 * Opens a zpack package, checks its header, entry table and name table against the file size, and
 * indexes live entries by name hash in an open-addressing table. Readers (File, CompressedFile)
 * and WriteFile share the one stdio stream under m_mutex through positionFor, readStream and
 * writeStream, and m_lastPositioned lets a reader skip the seek when it owns the stream position.
 * Writers place member data in the first gap between members or at m_packageEnd, mark the package
 * dirty, and flushLocked writes new tables before the header that points at them. defrag copies
 * members back to back into a temporary file and renames it over the package.
 */
#include "kelno/core/zpack/zpPackage.h"

#include "kelno/core/zpack/zpCompressedFile.h"
#include "kelno/core/zpack/zpFile.h"
#include "kelno/core/zpack/zpReport.h"
#include "kelno/core/zpack/zpWriteFile.h"

#include <zlib.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

namespace zp {

namespace {

// Reported when insertFileEntry returns -1, that is when the member's data or the grown entry
// table would pass MAX_PACKAGE_SIZE.
const char* const TOO_LARGE = "not added: the package would grow past 2 GiB";
// Defragmentation moves neighbouring members in runs of about this size.
constexpr u64 MAX_COPY_RUN = 1024 * 1024;

// A newline would split the name table and shift every later name.
bool isStorableName(const char* name) {
    return name != nullptr && std::strchr(name, '\n') == nullptr;
}

bool isDeleted(const FileEntry& entry) {
    return (entry.flags & FILE_DELETE) != 0;
}

// Succeeds only when zlib reports Z_OK and produced exactly targetLen bytes, so a table that
// inflates to fewer bytes than the header claims is refused as well.
bool inflateExact(const u8* source, u64 sourceLen, u8* target, u64 targetLen) {
    uLongf produced = static_cast<uLongf>(targetLen);
    return uncompress(target, &produced, source, static_cast<uLong>(sourceLen)) == Z_OK && produced == targetLen;
}

// Compressed form of data when it is shorter, else the data itself.
std::vector<u8> packTable(const std::vector<u8>& data) {
    std::vector<u8> packed(data.size());
    uLongf packedLen = static_cast<uLongf>(packed.size());
    // The output buffer is only as long as the input, so compress fails when the packed form would
    // not fit and the raw data is returned; empty input is returned raw as well. readTable tells
    // the two forms apart by storedSize == originSize.
    if (!data.empty() && compress(packed.data(), &packedLen, data.data(), static_cast<uLong>(data.size())) == Z_OK &&
        packedLen < data.size()) {
        packed.resize(packedLen);
        return packed;
    }
    return data;
}

// Ceiling division: 100000 bytes in chunks of 65536 give 2 chunks, 65536 bytes give 1, and 0 bytes
// give 0.
u64 chunkCountOf(u64 originSize, u64 chunkSize) {
    return (originSize + chunkSize - 1) / chunkSize;
}

// Every out pointer may be null; only the non-null ones are filled.
void copyEntryInfo(const FileEntry& entry, u32* originSize, u32* storedSize, u32* flags, u32* availableSize,
                   u64* userValue) {
    if (originSize) {
        *originSize = entry.originSize;
    }
    if (storedSize) {
        *storedSize = entry.storedSize;
    }
    if (flags) {
        *flags = entry.flags;
    }
    if (availableSize) {
        *availableSize = entry.availableSize;
    }
    if (userValue) {
        *userValue = entry.userValue;
    }
}

} // namespace

// A null name gives null without a report; every other failure is reported by the Package
// constructor, and the half-built package is dropped here.
std::shared_ptr<IPackage> openPackage(const char* filename, u32 flags) {
    if (filename == nullptr) {
        return nullptr;
    }
    auto package = std::make_shared<Package>(filename, (flags & OPEN_READONLY) != 0, (flags & OPEN_NO_FILENAME) == 0);
    if (!package->valid()) {
        return nullptr;
    }
    return package;
}

// ---------------------------------------------------------------------------------------------
// Opening

Package::Package(const char* filename, bool readOnly, bool readFilename) : m_readOnly(readOnly) {
    // Zeroed first so that an open that fails early leaves a header with zero counts and sizes.
    std::memset(&m_header, 0, sizeof(m_header));
    // Member names are needed to write the name table back, so a writer always loads them.
    if (!readOnly && !readFilename) {
        report(filename, "", "a writable open must load the member names");
        return;
    }
    // The trailing "e" in the mode asks glibc for close-on-exec; a writable open needs the file to
    // exist already.
    m_stream = std::fopen(filename, readOnly ? "rbe" : "r+be");
    if (m_stream == nullptr) {
        report(filename, "", std::string("cannot be opened: ") + std::strerror(errno));
        return;
    }
    // Set now so that the checks below can name the package; cleared again when the open fails.
    m_packageFilename = filename;
    struct stat status;
    std::string problem;
    // fstat on the stream checks the very file that was opened, so directories and devices are
    // refused; m_fileSize then bounds every table and member check that follows.
    if (fstat(fileno(m_stream), &status) != 0 || !S_ISREG(status.st_mode)) {
        problem = "not a regular file";
    } else {
        m_fileSize = static_cast<u64>(status.st_size);
        problem = readHeader();
    }
    // The checks run in order and stop at the first problem: entry table, then name table (only
    // when names are loaded), then the index; the layout check runs only for writable opens, since
    // only writers place new data.
    if (problem.empty() && !readFileEntries()) {
        problem = "the entry table cannot be read (cut short or damaged)";
    } else if (problem.empty() && readFilename && !readFilenames()) {
        problem = "the name table cannot be read (cut short or damaged)";
    } else if (problem.empty() && !buildHashTable()) {
        problem = "two live members have the same name hash, or there are more than 262144 members";
    }
    if (problem.empty() && !m_readOnly && checkLayoutLocked() > 0) {
        problem = "not opened for writing: new data would overwrite members (see above)";
    }
    if (!problem.empty()) {
        report(filename, "", problem);
        std::fclose(m_stream);
        m_stream = nullptr;
        m_packageFilename.clear();
        return;
    }
    // Another tool may have put the tables before some of the data: new data appended "at the end"
    // must not land on a member that lies behind the tables.
    for (u32 i = 0; i < entryCount(); ++i) {
        const FileEntry entry = getEntry(i);
        // m_packageEnd starts at the end of the name table (readHeader) and is raised past every
        // member's stored bytes.
        m_packageEnd = std::max(m_packageEnd, entry.dataOffset + entry.storedSize);
    }
    if (!m_readOnly) {
        // Only writers need the chunk buffers; compressFileChunks resizes them again when a member
        // uses another chunk size.
        m_chunkData.resize(m_header.chunkSize);
        m_compressBuffer.resize(m_header.chunkSize);
    }
}

// A writable package drops its deleted entries and flushes on destruction; removeDeletedEntries
// sets m_dirty when it drops one, so a package with only removals still gets its tables rewritten.
Package::~Package() {
    if (m_stream == nullptr) {
        return;
    }
    if (!m_readOnly) {
        std::lock_guard<std::mutex> lock(m_mutex);
        removeDeletedEntries();
        flushLocked();
    }
    std::fclose(m_stream);
}

std::string Package::readHeader() {
    if (m_fileSize < HEADER_SIZE) {
        return "shorter than a package header (" + std::to_string(m_fileSize) + " bytes)";
    }
    // Needs m_fileSize from the caller, already checked to hold a whole header.
    if (!readAt(0, &m_header, HEADER_SIZE)) {
        return "the header cannot be read";
    }
    const PackageHeader& h = m_header;
    if (h.signature != PACKAGE_SIGNATURE) {
        return "not a zpack package (no package signature)";
    }
    if (h.headerSize != HEADER_SIZE) {
        return "header size " + std::to_string(h.headerSize) + ", not 128";
    }
    if (h.chunkSize < MIN_CHUNK_SIZE) {
        return "chunk size " + std::to_string(h.chunkSize) + " is below 4096";
    }
    // An entry size of 0 is accepted and read as 48 below.
    if (h.fileEntrySize != 0 && h.fileEntrySize < FIXED_ENTRY_SIZE) {
        return "entry size " + std::to_string(h.fileEntrySize) + " is below 48";
    }
    if (h.version != CURRENT_VERSION && !m_readOnly) {
        // The four version bytes are shown as text, as they appear in the file.
        return "version \"" + std::string(reinterpret_cast<const char*>(&h.version), 4) +
               "\" can be read but not written (only \"0100\" is written)";
    }
    if (h.chunkSize > MAX_WRITE_CHUNK_SIZE && !m_readOnly) {
        return "chunk size " + std::to_string(h.chunkSize) + " above 16 MiB can be read but not written";
    }
    if (h.fileEntrySize > MAX_WRITE_ENTRY_SIZE && !m_readOnly) {
        return "entry size " + std::to_string(h.fileEntrySize) + " above 16 MiB can be read but not written";
    }
    // Written so that no sum can wrap around.
    if (h.entryTableOffset < HEADER_SIZE || h.entryTableOffset > m_fileSize ||
        h.entryTableSize > m_fileSize - h.entryTableOffset) {
        return "the entry table lies outside the file";
    }
    // The name table must start at or after the end of the entry table: with the entry table at
    // 128 holding 480 bytes it ends at 608, and a name table at 600 is refused.
    const u64 entryTableEnd = h.entryTableOffset + h.entryTableSize;
    if (h.nameTableOffset < entryTableEnd || h.nameTableOffset > m_fileSize ||
        h.nameTableSize > m_fileSize - h.nameTableOffset) {
        return "the name table lies outside the file";
    }
    if (m_header.fileEntrySize == 0) {
        m_header.fileEntrySize = FIXED_ENTRY_SIZE;
    }
    // A starting point only; the constructor raises it past any member that lies behind the
    // tables.
    m_packageEnd = h.nameTableOffset + h.nameTableSize;
    return std::string();
}

bool Package::readTable(u64 offset, u32 storedSize, u64 originSize, std::vector<u8>& out) {
    // Equal sizes mean the table is stored raw; otherwise it is compressed and must inflate to
    // exactly originSize.
    if (storedSize == originSize) {
        out.resize(originSize);
        return readAt(offset, out.data(), originSize);
    }
    // Checked before any buffer is sized from originSize: 100 stored bytes may claim at most
    // 103200. storedSize is widened to u64 by the multiplication, so it cannot wrap.
    if (originSize > storedSize * MAX_INFLATE_RATIO) {
        return false;
    }
    std::vector<u8> stored(storedSize);
    if (!readAt(offset, stored.data(), storedSize)) {
        return false;
    }
    out.resize(originSize);
    return inflateExact(stored.data(), storedSize, out.data(), originSize);
}

bool Package::readFileEntries() {
    m_fileEntries.clear();
    // An empty package reads nothing, whatever its table offsets say.
    if (m_header.fileCount == 0) {
        return true;
    }
    // Caps the allocation: at most 262144 entries times the entry size.
    if (m_header.fileCount > MAX_FILE_COUNT) {
        return false;
    }
    // Example: 3 entries of 48 bytes inflate to 144 bytes; larger entry sizes carry user data
    // after the fixed part.
    const u64 tableSize = static_cast<u64>(m_header.fileCount) * m_header.fileEntrySize;
    return readTable(m_header.entryTableOffset, m_header.entryTableSize, tableSize, m_fileEntries);
}

bool Package::readFilenames() {
    m_filenames.clear();
    const u32 count = entryCount();
    if (count == 0) {
        return true;
    }
    // Entries without any name table cannot be named, so the open fails.
    if (m_header.nameTableSize == 0) {
        return false;
    }
    std::vector<u8> text;
    if (!readTable(m_header.nameTableOffset, m_header.nameTableSize, m_header.nameTableOriginSize, text)) {
        return false;
    }
    m_filenames.resize(count);
    std::size_t pos = 0;
    // Names are newline-separated in entry order: "a\nbc\n" with two entries gives "a" and "bc".
    // With fewer lines than entries the remaining names stay empty; lines beyond the entry count
    // are ignored.
    for (u32 i = 0; i < count && pos < text.size(); ++i) {
        const u8* lineStart = text.data() + pos;
        const u8* newline = static_cast<const u8*>(std::memchr(lineStart, '\n', text.size() - pos));
        const std::size_t lineLen = newline ? static_cast<std::size_t>(newline - lineStart) : text.size() - pos;
        // A longer line keeps its first MAX_FILENAME_LEN bytes; lookups go by hash and still find it.
        m_filenames[i].assign(reinterpret_cast<const char*>(lineStart),
                              std::min<std::size_t>(lineLen, MAX_FILENAME_LEN));
        // Skips the newline; after a last line with no newline, pos passes the end and the loop
        // stops.
        pos += lineLen + 1;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Index

bool Package::buildHashTable() {
    const u32 count = entryCount();
    u32 bits = MIN_HASH_BITS;
    // Smallest power of two with at least four slots per entry, never below 256: 100 entries need
    // 400 slots, so 9 bits and 512 slots.
    while ((1u << bits) < static_cast<u64>(count) * 4) {
        ++bits;
    }
    const u32 size = 1u << bits;
    // More than 2^20 slots means more than 262144 entries.
    if (size > MAX_HASH_TABLE_SIZE) {
        return false;
    }
    // Built aside so that a failure leaves the current index usable.
    std::vector<int> table(size, -1);
    const u32 mask = size - 1;
    for (u32 i = 0; i < count; ++i) {
        const FileEntry entry = getEntry(i);
        // Linear probing from the low bits of the hash. Deleted entries get slots too, so every
        // index is present, but only two live entries of the same hash fail the build.
        u32 slot = static_cast<u32>(entry.nameHash) & mask;
        while (table[slot] != -1) {
            if (!isDeleted(entry)) {
                const FileEntry other = getEntry(static_cast<u32>(table[slot]));
                if (!isDeleted(other) && other.nameHash == entry.nameHash) {
                    return false;
                }
            }
            slot = (slot + 1) & mask;
        }
        table[slot] = static_cast<int>(i);
    }
    m_hashTable.swap(table);
    m_hashBits = bits;
    m_hashMask = mask;
    return true;
}

// Probing stops at the first empty slot, so the table must never fill; insertFileIndex rebuilds it
// before it passes a quarter full. Hash and flags are read straight from the entry bytes without
// copying the whole entry, and deleted entries are passed over.
int Package::getFileIndex(u64 nameHash) const {
    if (m_hashTable.empty()) {
        return -1;
    }
    u32 slot = static_cast<u32>(nameHash) & m_hashMask;
    while (m_hashTable[slot] != -1) {
        const int index = m_hashTable[slot];
        const u8* entry = entryBytes(static_cast<u32>(index));
        u64 hash;
        u32 flags;
        std::memcpy(&hash, entry + offsetof(FileEntry, nameHash), sizeof(hash));
        std::memcpy(&flags, entry + offsetof(FileEntry, flags), sizeof(flags));
        if (hash == nameHash && (flags & FILE_DELETE) == 0) {
            return index;
        }
        slot = (slot + 1) & m_hashMask;
    }
    return -1;
}

bool Package::insertFileIndex(u64 nameHash, int fileIndex) {
    // When the table has fewer than four slots per entry (the new entry is already counted), the
    // whole index is rebuilt instead, which places the new entry too and fails on a duplicate live
    // hash.
    if (m_hashTable.size() < static_cast<u64>(entryCount()) * 4) {
        return buildHashTable();
    }
    u32 slot = static_cast<u32>(nameHash) & m_hashMask;
    while (m_hashTable[slot] != -1) {
        const FileEntry other = getEntry(static_cast<u32>(m_hashTable[slot]));
        // Callers delete the old member of this name through replaceMember first, so a live match
        // here means another name with the same hash.
        if (other.nameHash == nameHash && !isDeleted(other)) {
            return false;
        }
        slot = (slot + 1) & m_hashMask;
    }
    m_hashTable[slot] = fileIndex;
    return true;
}

FileEntry Package::getEntry(u32 index) const {
    FileEntry entry;
    std::memcpy(&entry, entryBytes(index), sizeof(entry));
    return entry;
}

void Package::putEntry(u32 index, const FileEntry& entry) {
    std::memcpy(entryBytes(index), &entry, sizeof(entry));
}

void Package::markDeleted(u32 index) {
    FileEntry entry = getEntry(index);
    entry.flags |= FILE_DELETE;
    putEntry(index, entry);
}

u32 Package::availableSizeOf(u64 nameHash) const {
    // Looked up at every call, so a reader sees the entry's current availableSize rather than the
    // value at open; a removed member gives 0.
    const int index = getFileIndex(nameHash);
    return index < 0 ? 0 : getEntry(static_cast<u32>(index)).availableSize;
}

std::string Package::memberName(u32 index) const {
    // Members without a loaded name are shown by index, for example "#7".
    return index < m_filenames.size() ? m_filenames[index] : "#" + std::to_string(index);
}

// A member whose bytes cannot be in this file, or whose content could not come from its stored
// bytes, is refused before a reader sizes buffers from it. Empty when the member is sound.
std::string Package::memberProblem(const FileEntry& entry, bool withinFile) const {
    // A compressed member with 10 stored bytes may claim at most 10320; members with no stored
    // bytes are not checked.
    if ((entry.flags & FILE_COMPRESS) != 0 && entry.storedSize != 0 &&
        entry.originSize > static_cast<u64>(entry.storedSize) * MAX_INFLATE_RATIO) {
        return "its content of " + std::to_string(entry.originSize) + " bytes cannot come from " +
               std::to_string(entry.storedSize) + " stored bytes";
    }
    const std::string range = "its data [" + std::to_string(entry.dataOffset) + ", " +
                              std::to_string(entry.dataOffset + entry.storedSize) + ")";
    // Written so that no sum wraps. withinFile is false for writable packages, whose members may
    // be reserved beyond the current end of the file.
    if (withinFile && (entry.dataOffset > m_fileSize || entry.storedSize > m_fileSize - entry.dataOffset)) {
        return range + " reaches past the end of the package (" + std::to_string(m_fileSize) + " bytes)";
    }
    if (entry.dataOffset > MAX_PACKAGE_SIZE || entry.storedSize > MAX_PACKAGE_SIZE - entry.dataOffset) {
        return range + " reaches past 2 GiB";
    }
    return std::string();
}

// Writers place new data in the gaps between members, walking the entries in table order: the
// entries must follow each other in offset order without overlapping each other, the header or
// the tables, and lie within the file, or new data would overwrite what is there.
u32 Package::checkLayoutLocked() const {
    // Every problem is reported and counted, not just the first; a corrupt entry is skipped and
    // does not move lastEnd.
    u32 problems = 0;
    auto problem = [&](u32 index, const std::string& what) {
        report(m_packageFilename, memberName(index), what);
        ++problems;
    };
    const u64 tablesStart = m_header.entryTableOffset;
    const u64 tablesEnd = m_header.nameTableOffset + m_header.nameTableSize;
    // lastEnd is the furthest end seen so far, so an entry that starts inside any earlier member
    // is caught, not only inside the one just before it.
    u64 lastEnd = HEADER_SIZE;
    int lastIndex = -1;
    for (u32 i = 0; i < entryCount(); ++i) {
        const FileEntry entry = getEntry(i);
        const std::string bounds = memberProblem(entry, true);
        if (!bounds.empty()) {
            problem(i, "corrupt: " + bounds);
            continue;
        }
        const u64 end = entry.dataOffset + entry.storedSize;
        const std::string at = "its data at " + std::to_string(entry.dataOffset);
        if (entry.dataOffset < HEADER_SIZE) {
            problem(i, at + " lies inside the header");
        } else if (entry.dataOffset < lastEnd) {
            problem(i, at + " starts before member " + memberName(static_cast<u32>(lastIndex)) + " ends (at " +
                           std::to_string(lastEnd) + "): the entries are out of offset order or overlap");
        }
        // Half-open overlap test between the member and [tablesStart, tablesEnd); empty members
        // and empty tables are exempt.
        if (entry.storedSize > 0 && tablesEnd > tablesStart && entry.dataOffset < tablesEnd && end > tablesStart) {
            problem(i, at + " overlaps the package's tables [" + std::to_string(tablesStart) + ", " +
                           std::to_string(tablesEnd) + ")");
        }
        if (end > lastEnd) {
            lastEnd = end;
            lastIndex = static_cast<int>(i);
        }
    }
    return problems;
}

u32 checkLayout(IPackage& package) {
    auto* concrete = dynamic_cast<Package*>(&package);
    // An IPackage that is not a Package counts as having no problems.
    return concrete == nullptr ? 0 : concrete->checkLayout();
}

u32 Package::checkLayout() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return checkLayoutLocked();
}

u32 checkNames(IPackage& package) {
    auto* concrete = dynamic_cast<Package*>(&package);
    return concrete == nullptr ? 0 : concrete->checkNames();
}

u32 Package::checkNames() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    u32 problems = 0;
    for (u32 i = 0; i < entryCount() && i < m_filenames.size(); ++i) {
        const FileEntry entry = getEntry(i);
        const std::string& name = m_filenames[i];
        // Skips deleted entries, names cut to MAX_FILENAME_LEN (their hash cannot be recomputed
        // from the kept bytes) and names that hash to their own entry.
        if (isDeleted(entry) || name.size() >= MAX_FILENAME_LEN || stringHash(name) == entry.nameHash) {
            continue;
        }
        const int found = getFileIndex(name.c_str());
        report(m_packageFilename, name,
               found < 0 ? std::string("does not answer to its name: a lookup of the name finds no member")
                         : "does not answer to its name: a lookup of the name finds member " +
                               memberName(static_cast<u32>(found)));
        ++problems;
    }
    return problems;
}

// ---------------------------------------------------------------------------------------------
// Read side

bool Package::isReadOnly() const {
    return m_readOnly;
}

const char* Package::packageFilename() const {
    return m_packageFilename.c_str();
}

bool Package::hasFile(const char* filename) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return getFileIndex(filename) >= 0;
}

IReadFile* Package::openFile(const char* filename) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_stream == nullptr) {
        return nullptr;
    }
    const int index = getFileIndex(filename);
    if (index < 0) {
        return nullptr;
    }
    const FileEntry entry = getEntry(static_cast<u32>(index));
    // A writable package may hold members reserved beyond the current end of the file.
    const std::string problem = memberProblem(entry, m_readOnly);
    if (!problem.empty()) {
        report(m_packageFilename, memberName(static_cast<u32>(index)), "corrupt: " + problem);
        return nullptr;
    }
    if ((entry.flags & FILE_COMPRESS) == 0) {
        return new File(this, entry.dataOffset, entry.storedSize, entry.flags, entry.nameHash);
    }
    // A chunk size of 0 in the entry means the package's chunk size.
    const u32 chunkSize = entry.chunkSize == 0 ? m_header.chunkSize : entry.chunkSize;
    auto* file = new CompressedFile(this, entry.dataOffset, entry.storedSize, entry.originSize, chunkSize, entry.flags,
                                    entry.nameHash, entry.availableSize);
    // The CompressedFile constructor marks an unusable chunk table with FILE_DELETE, so the reader
    // is discarded here and callers never receive one.
    if ((file->flags() & FILE_DELETE) != 0) {
        report(m_packageFilename, memberName(static_cast<u32>(index)),
               "cannot be read: its chunk table is not written yet or is damaged");
        delete file;
        return nullptr;
    }
    return file;
}

void Package::closeFile(IReadFile* file) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Held because a reader's destructor calls forget, which touches m_lastPositioned.
    delete file;
}

u32 Package::getFileCount() const {
    return entryCount();
}

bool Package::getFileInfo(u32 index, char* filenameBuffer, u32 filenameBufferSize, u32* originSize, u32* storedSize,
                          u32* flags, u32* availableSize, u64* userValue) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Bounded by the loaded names, so a package opened with OPEN_NO_FILENAME answers no query by
    // index.
    if (index >= m_filenames.size()) {
        return false;
    }
    if (filenameBuffer != nullptr && filenameBufferSize > 0) {
        const std::string& name = m_filenames[index];
        // The name is cut to fit with its terminator: a buffer of 1 byte gets an empty string, one
        // of 4 gets the first 3 bytes.
        const std::size_t length = std::min<std::size_t>(name.size(), filenameBufferSize - 1);
        std::memcpy(filenameBuffer, name.data(), length);
        filenameBuffer[length] = 0;
    }
    copyEntryInfo(getEntry(index), originSize, storedSize, flags, availableSize, userValue);
    return true;
}

bool Package::getFileInfo(const char* filename, u32* originSize, u32* storedSize, u32* flags, u32* availableSize,
                          u64* userValue) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    const int index = getFileIndex(filename);
    if (index < 0) {
        return false;
    }
    copyEntryInfo(getEntry(static_cast<u32>(index)), originSize, storedSize, flags, availableSize, userValue);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Stream access

bool Package::positionFor(const void* who, u64 pos, bool always) {
    if (m_stream == nullptr) {
        return false;
    }
    // The object that moved the stream last may have seeked itself since: compare positions too.
    if (always || who == nullptr || m_lastPositioned != who || m_streamPos != pos) {
        if (fseeko(m_stream, static_cast<off_t>(pos), SEEK_SET) != 0) {
            // After a failed seek nobody owns the position, so the next call seeks again.
            m_lastPositioned = nullptr;
            return false;
        }
        m_lastPositioned = who;
        m_streamPos = pos;
    }
    return true;
}

u32 Package::readStream(u8* buffer, u32 count) {
    const std::size_t got = std::fread(buffer, 1, count, m_stream);
    // Advanced by what was actually read, so the owner's next positionFor can match without a
    // seek.
    m_streamPos += got;
    if (got != count) {
        // Past the end of the file or a read error: the next transfer positions the stream anew.
        std::clearerr(m_stream);
        m_lastPositioned = nullptr;
    }
    return static_cast<u32>(got);
}

u32 Package::writeStream(const u8* buffer, u32 count) {
    const std::size_t put = std::fwrite(buffer, 1, count, m_stream);
    m_streamPos += put;
    // Writing past the old end grows m_fileSize, which later member and table checks use.
    m_fileSize = std::max(m_fileSize, m_streamPos);
    if (put != count) {
        std::clearerr(m_stream);
        m_lastPositioned = nullptr;
    }
    return static_cast<u32>(put);
}

bool Package::readAt(u64 pos, void* buffer, u64 count) {
    if (!positionFor(nullptr, pos, true)) {
        return false;
    }
    const std::size_t got = std::fread(buffer, 1, count, m_stream);
    if (got != count) {
        std::clearerr(m_stream);
    }
    // m_streamPos is not advanced by this read, so ownership is cleared and the next positionFor
    // must seek.
    m_lastPositioned = nullptr;
    return got == count;
}

bool Package::writeAt(u64 pos, const void* buffer, u64 count) {
    if (!positionFor(nullptr, pos, true)) {
        return false;
    }
    const std::size_t put = std::fwrite(buffer, 1, count, m_stream);
    if (put != count) {
        std::clearerr(m_stream);
    }
    // Grows m_fileSize by what was actually written, even when the write stopped early.
    m_fileSize = std::max(m_fileSize, pos + put);
    m_lastPositioned = nullptr;
    return put == count;
}

void Package::forget(const void* who) {
    // Called from reader destructors: without it, a new reader allocated at the freed address
    // could match m_lastPositioned and skip a seek it needs.
    if (m_lastPositioned == who) {
        m_lastPositioned = nullptr;
    }
}

// ---------------------------------------------------------------------------------------------
// Write side

void Package::replaceMember(u64 nameHash) {
    // The old member is only marked deleted; its entry stays until the destructor drops it and its
    // bytes stay until defrag.
    const int oldIndex = getFileIndex(nameHash);
    if (oldIndex >= 0) {
        markDeleted(static_cast<u32>(oldIndex));
    }
}

// First fit in table order: a gap from the end of the previous member (the header at first) to the
// next member's offset must hold reservedSize and lie wholly before the entry table or at or after
// the name table's end. With members at [128, 228) and [1000, 1100), 500 bytes go to 228, and the
// new entry is inserted before the second so entries stay in offset order.
int Package::insertFileEntry(const FileEntry& newEntry, const char* filename, u32 reservedSize) {
    const u32 count = entryCount();
    const u64 nameTableEnd = m_header.nameTableOffset + m_header.nameTableSize;
    const u64 size = reservedSize;
    u64 lastEnd = m_header.headerSize;
    FileEntry entry = newEntry;
    int position = -1;
    for (u32 i = 0; i < count; ++i) {
        const FileEntry other = getEntry(i);
        const bool fits = other.dataOffset >= lastEnd + size;
        const bool outsideTables = lastEnd + size <= m_header.entryTableOffset || lastEnd >= nameTableEnd;
        if (fits && outsideTables) {
            entry.dataOffset = lastEnd;
            position = static_cast<int>(i);
            break;
        }
        lastEnd = other.dataOffset + other.storedSize;
    }
    // Without a gap the data follows the last member, unless it would reach the current entry
    // table; then it goes to m_packageEnd, past the tables and any member behind them. A package
    // with no flushed entries has its tables at the header and always uses lastEnd.
    const bool atPackageEnd = position < 0 && m_header.fileCount != 0 && m_header.entryTableOffset <= lastEnd + size;
    if (position < 0) {
        entry.dataOffset = atPackageEnd ? m_packageEnd : lastEnd;
    }
    // The data and the entry table it adds to must stay within the size a package may have.
    const u64 tableSize = static_cast<u64>(count + 1) * m_header.fileEntrySize;
    // Fails before any table changes, so a refused member leaves the package as it was.
    if (entry.dataOffset + size > MAX_PACKAGE_SIZE || tableSize > MAX_PACKAGE_SIZE) {
        return -1;
    }
    if (position >= 0) {
        m_fileEntries.insert(m_fileEntries.begin() + static_cast<std::ptrdiff_t>(position) * m_header.fileEntrySize,
                             m_header.fileEntrySize, 0);
        m_filenames.insert(m_filenames.begin() + position, filename);
        // Every index at or after the insert position moves up by one; empty slots (-1) are never
        // touched since position is at least 0.
        for (int& slot : m_hashTable) {
            if (slot >= position) {
                ++slot;
            }
        }
    } else {
        // Raises m_packageEnd past the reservation so the next append starts after it.
        m_packageEnd = atPackageEnd ? m_packageEnd + size : std::max(m_packageEnd, lastEnd + size);
        position = static_cast<int>(count);
        m_fileEntries.resize(m_fileEntries.size() + m_header.fileEntrySize, 0);
        m_filenames.emplace_back(filename);
    }
    // Writes only the fixed part; the entry's user data bytes stay zero from the insert or resize.
    putEntry(static_cast<u32>(position), entry);
    return position;
}

bool Package::addFile(const char* filename, const char* externalFilename, u32 fileSize, u32 flags, u32* outStoredSize,
                      u32* outFlags, u32 chunkSize) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_stream == nullptr || m_readOnly || !isStorableName(filename) || externalFilename == nullptr) {
        return false;
    }
    if (chunkSize == 0) {
        chunkSize = m_header.chunkSize;
    }
    if (chunkSize > MAX_WRITE_CHUNK_SIZE) {
        return false;
    }
    std::FILE* source = std::fopen(externalFilename, "rbe");
    if (source == nullptr) {
        return false;
    }
    // Set before replaceMember, so the deletion of an existing member of this name is written out
    // even when the add fails later.
    m_dirty = true;
    const u64 nameHash = stringHash(filename);
    replaceMember(nameHash);

    FileEntry entry;
    std::memset(&entry, 0, sizeof(entry));
    entry.storedSize = entry.originSize = entry.availableSize = fileSize;
    entry.nameHash = nameHash;
    entry.chunkSize = chunkSize;
    // An empty member is never stored compressed.
    entry.flags = fileSize == 0 ? (flags & ~FILE_COMPRESS) : flags;

    // Chunks that do not shrink are stored raw, so a compressed member needs at most its own size
    // plus its chunk table.
    u64 reserved = fileSize;
    if ((entry.flags & FILE_COMPRESS) != 0) {
        const u64 chunks = chunkCountOf(fileSize, chunkSize);
        if (chunks >= 2) {
            // Example: 200000 bytes in chunks of 65536 are 4 chunks, so 200016 bytes are reserved;
            // a single chunk has no chunk table.
            reserved += chunks * 4;
        }
    }
    if (reserved > UINT32_MAX) {
        std::fclose(source);
        return false;
    }
    entry.storedSize = static_cast<u32>(reserved);
    const int index = insertFileEntry(entry, filename, entry.storedSize);
    if (index < 0) {
        report(m_packageFilename, filename, TOO_LARGE);
        std::fclose(source);
        return false;
    }
    // Read back for the dataOffset that insertFileEntry chose.
    entry = getEntry(static_cast<u32>(index));
    if (!insertFileIndex(nameHash, index)) {
        // Marked deleted rather than removed so that entry indices and the index stay consistent;
        // the destructor drops it.
        markDeleted(static_cast<u32>(index));
        std::fclose(source);
        return false;
    }
    // The writes below move the stream, so any reader must seek again.
    m_lastPositioned = nullptr;

    bool stored = true;
    if (fileSize == 0) {
        entry.storedSize = 0;
    } else if ((entry.flags & FILE_COMPRESS) != 0) {
        u32 storedSize = 0;
        stored = compressFileChunks(entry, source, storedSize);
        // A member at the end of the package gives back the unused part of its reservation; one in
        // a gap leaves the rest of the gap free for later inserts, which measure by storedSize.
        if (stored && entry.dataOffset + reserved == m_packageEnd) {
            m_packageEnd = entry.dataOffset + storedSize;
        }
        entry.storedSize = entry.availableSize = storedSize;
    } else {
        stored = copyFileData(entry, source);
    }
    std::fclose(source);
    if (!stored) {
        // The source ended early or the package could not be written: the member is not there.
        report(m_packageFilename, filename, std::string("could not be stored from ") + externalFilename);
        // Kept as a deleted entry so indices stay valid; the destructor drops it.
        entry.flags |= FILE_DELETE;
        putEntry(static_cast<u32>(index), entry);
        return false;
    }
    putEntry(static_cast<u32>(index), entry);
    if (outStoredSize) {
        *outStoredSize = entry.storedSize;
    }
    if (outFlags) {
        *outFlags = entry.flags;
    }
    return true;
}

bool Package::copyFileData(const FileEntry& entry, std::FILE* source) {
    if (!positionFor(nullptr, entry.dataOffset, true)) {
        return false;
    }
    // Copies in blocks of at most the package chunk size; called only with a non-empty member.
    std::vector<u8> block(std::min<u32>(m_header.chunkSize, entry.originSize));
    u32 remaining = entry.originSize;
    bool ok = true;
    while (remaining > 0 && ok) {
        const u32 length = std::min<u32>(remaining, static_cast<u32>(block.size()));
        ok = std::fread(block.data(), 1, length, source) == length && writeStream(block.data(), length) == length;
        remaining -= length;
    }
    m_lastPositioned = nullptr;
    return ok;
}

// With two or more chunks the member starts with one u32 offset per chunk, relative to dataOffset,
// written first as a placeholder and rewritten once all chunks are out: 3 chunks give a 12-byte
// table and the first chunk at 12. A single chunk has no table and starts at offset 0.
bool Package::compressFileChunks(FileEntry& entry, std::FILE* source, u32& storedSize) {
    const u32 originSize = entry.originSize;
    const u32 chunkSize = entry.chunkSize;
    m_chunkData.resize(chunkSize);
    m_compressBuffer.resize(chunkSize);
    if (!positionFor(nullptr, entry.dataOffset, true)) {
        return false;
    }
    const u32 chunkCount = static_cast<u32>(chunkCountOf(originSize, chunkSize));
    m_chunkPos.assign(chunkCount, 0);
    bool ok = true;
    if (chunkCount >= 2) {
        m_chunkPos[0] = chunkCount * 4;
        ok = writeStream(reinterpret_cast<const u8*>(m_chunkPos.data()), chunkCount * 4) == chunkCount * 4;
    }
    u32 position = chunkCount >= 2 ? chunkCount * 4 : 0;
    for (u32 i = 0; i < chunkCount && ok; ++i) {
        // The last chunk takes the remainder: 150000 bytes in chunks of 65536 are 3 chunks, the
        // last 150000 - 131072 = 18928 bytes.
        const u32 length = i + 1 < chunkCount ? chunkSize : originSize - chunkSize * (chunkCount - 1);
        if (std::fread(m_chunkData.data(), 1, length, source) != length) {
            ok = false;
            break;
        }
        // The output is capped at chunkSize, so a chunk whose compressed form would not fit fails
        // compress and is stored raw, as is one that does not shrink.
        uLongf packedLen = chunkSize;
        const bool packed =
            compress(m_compressBuffer.data(), &packedLen, m_chunkData.data(), length) == Z_OK && packedLen < length;
        const u8* data = packed ? m_compressBuffer.data() : m_chunkData.data();
        const u32 written = packed ? static_cast<u32>(packedLen) : length;
        ok = writeStream(data, written) == written;
        m_chunkPos[i] = position;
        position += written;
    }
    if (ok && chunkCount >= 2) {
        ok = writeAt(entry.dataOffset, m_chunkPos.data(), chunkCount * 4);
    }
    m_lastPositioned = nullptr;
    storedSize = position;
    // A single chunk that stayed raw is an ordinary uncompressed member, so the flag is cleared
    // and openFile reads it with File.
    if (chunkCount <= 1 && position == originSize) {
        entry.flags &= ~FILE_COMPRESS;
    }
    return ok;
}

// Reserves storedSize bytes placed as in addFile and returns a WriteFile over them; the entry
// keeps the caller's sizes and userValue, and no bytes are written here.
IWriteFile* Package::createFile(const char* filename, u32 originSize, u32 storedSize, u32 chunkSize, u32 flags,
                                u64 userValue) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_stream == nullptr || m_readOnly || !isStorableName(filename)) {
        return nullptr;
    }
    m_dirty = true;
    const u64 nameHash = stringHash(filename);
    replaceMember(nameHash);
    FileEntry entry;
    std::memset(&entry, 0, sizeof(entry));
    entry.storedSize = storedSize;
    entry.originSize = originSize;
    entry.nameHash = nameHash;
    entry.userValue = userValue;
    // An uncompressed member keeps chunk size 0; a compressed one with 0 uses the package chunk
    // size when opened.
    entry.chunkSize = (flags & FILE_COMPRESS) != 0 ? chunkSize : 0;
    entry.flags = flags;
    const int index = insertFileEntry(entry, filename, storedSize);
    if (index < 0) {
        report(m_packageFilename, filename, TOO_LARGE);
        return nullptr;
    }
    entry = getEntry(static_cast<u32>(index));
    if (!insertFileIndex(nameHash, index)) {
        markDeleted(static_cast<u32>(index));
        return nullptr;
    }
    return new WriteFile(this, entry.dataOffset, storedSize, entry.flags, nameHash);
}

IWriteFile* Package::openFileForWrite(const char* filename) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_stream == nullptr || m_readOnly || filename == nullptr) {
        return nullptr;
    }
    const int index = getFileIndex(filename);
    if (index < 0) {
        return nullptr;
    }
    const FileEntry entry = getEntry(static_cast<u32>(index));
    // Reuses the member's existing place and stored size; nothing is reserved or marked dirty
    // here.
    return new WriteFile(this, entry.dataOffset, entry.storedSize, entry.flags, entry.nameHash);
}

void Package::closeFileForWrite(IWriteFile* file) {
    std::lock_guard<std::mutex> lock(m_mutex);
    delete file;
}

bool Package::removeFile(const char* filename) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_stream == nullptr || m_readOnly || filename == nullptr) {
        return false;
    }
    const int index = getFileIndex(filename);
    if (index < 0) {
        return false;
    }
    // Only the flag changes; the destructor drops the entry and defrag drops the data.
    markDeleted(static_cast<u32>(index));
    m_dirty = true;
    return true;
}

// Compacts entries and names in place, keeping their order. The index still holds the old indices
// afterwards; flushLocked rebuilds it once the tables are written.
void Package::removeDeletedEntries() {
    const u32 entrySize = m_header.fileEntrySize;
    u32 kept = 0;
    const u32 count = entryCount();
    for (u32 i = 0; i < count; ++i) {
        const FileEntry entry = getEntry(i);
        if (isDeleted(entry)) {
            m_dirty = true;
            continue;
        }
        if (kept != i) {
            std::memmove(m_fileEntries.data() + static_cast<std::size_t>(kept) * entrySize,
                         m_fileEntries.data() + static_cast<std::size_t>(i) * entrySize, entrySize);
            m_filenames[kept] = std::move(m_filenames[i]);
        }
        ++kept;
    }
    m_fileEntries.resize(static_cast<std::size_t>(kept) * entrySize);
    m_filenames.resize(kept);
}

bool Package::isDirty() const {
    return m_dirty;
}

void Package::flush() {
    std::lock_guard<std::mutex> lock(m_mutex);
    flushLocked();
}

void Package::flushLocked() {
    if (m_stream == nullptr || m_readOnly || !m_dirty) {
        return;
    }
    // Table writes move the stream, so any reader must seek again.
    m_lastPositioned = nullptr;
    // The new tables and header are worked out aside: until the header is on disk, the old tables
    // stay where the old header says and stay protected from new member data.
    PackageHeader header = m_header;
    // Tables first, then the header, then fflush; on failure m_header and m_dirty stay as they
    // were, so a later flush tries again.
    if (!writeTables(m_stream, m_fileEntries, header, true, m_fileSize) || !writeAt(0, &header, HEADER_SIZE) ||
        std::fflush(m_stream) != 0) {
        report(m_packageFilename, "", "the tables could not be written");
        return;
    }
    m_header = header;
    // Rebuilt from the entry table as written, which also covers entries moved by
    // removeDeletedEntries.
    buildHashTable();
    // The new tables may lie past m_packageEnd; raising it keeps appended data off them.
    m_packageEnd = std::max(m_packageEnd, m_header.nameTableOffset + m_header.nameTableSize);
    m_dirty = false;
}

bool Package::writeTables(std::FILE* stream, std::vector<u8>& entries, PackageHeader& header, bool avoidOldTables,
                          u64& fileSize) {
    const u32 entrySize = header.fileEntrySize;
    const u32 count = static_cast<u32>(entries.size() / entrySize);
    // An empty package points both tables at the header end with size 0 and writes nothing.
    if (count == 0) {
        header.fileCount = 0;
        header.entryTableOffset = header.nameTableOffset = HEADER_SIZE;
        header.entryTableSize = header.nameTableSize = header.nameTableOriginSize = 0;
        return true;
    }
    const std::vector<u8> entryTable = packTable(entries);
    std::vector<u8> names;
    for (u32 i = 0; i < count; ++i) {
        // A missing name becomes an empty line, so the name table always has one line per entry.
        const std::string& name = i < m_filenames.size() ? m_filenames[i] : std::string();
        names.insert(names.end(), name.begin(), name.end());
        names.push_back('\n');
    }
    const std::vector<u8> nameTable = packTable(names);

    FileEntry last;
    std::memcpy(&last, entries.data() + static_cast<std::size_t>(count - 1) * entrySize, sizeof(last));
    const u64 dataEnd = last.dataOffset + last.storedSize;
    const u64 oldNameTableEnd = header.nameTableOffset + header.nameTableSize;
    const u64 tablesSize = entryTable.size() + nameTable.size();
    u64 start = dataEnd;
    // The tables go after the last entry's data; while the old tables are still in force they must
    // not be overwritten, so when the new ones would reach them they start after the old name
    // table. Example: data ends at 5000, old tables span [6000, 6400), new tables of 2000 bytes
    // would reach 7000, so they start at 6400.
    if (avoidOldTables && dataEnd < oldNameTableEnd && dataEnd + tablesSize > header.entryTableOffset) {
        start = oldNameTableEnd;
    }
    if (start + tablesSize > MAX_PACKAGE_SIZE || entryTable.size() > UINT32_MAX || nameTable.size() > UINT32_MAX) {
        return false;
    }
    if (fseeko(stream, static_cast<off_t>(start), SEEK_SET) != 0 ||
        std::fwrite(entryTable.data(), 1, entryTable.size(), stream) != entryTable.size() ||
        std::fwrite(nameTable.data(), 1, nameTable.size(), stream) != nameTable.size()) {
        std::clearerr(stream);
        return false;
    }
    // The file is never shortened; bytes beyond the new tables stay in it.
    fileSize = std::max(fileSize, start + tablesSize);
    header.fileCount = count;
    header.entryTableOffset = start;
    header.entryTableSize = static_cast<u32>(entryTable.size());
    header.nameTableOffset = start + entryTable.size();
    header.nameTableSize = static_cast<u32>(nameTable.size());
    header.nameTableOriginSize = static_cast<u32>(names.size());
    return true;
}

bool Package::copyRun(std::FILE* target, u64 from, u64 to, u64 length) {
    // Copies length bytes from package offset from to target offset to, through a buffer of at
    // most MAX_COPY_RUN bytes.
    std::vector<u8> buffer(static_cast<std::size_t>(std::min<u64>(length, MAX_COPY_RUN)));
    if (fseeko(target, static_cast<off_t>(to), SEEK_SET) != 0 || !positionFor(nullptr, from, true)) {
        return false;
    }
    while (length > 0) {
        const std::size_t part = static_cast<std::size_t>(std::min<u64>(length, buffer.size()));
        if (std::fread(buffer.data(), 1, part, m_stream) != part ||
            std::fwrite(buffer.data(), 1, part, target) != part) {
            std::clearerr(m_stream);
            m_lastPositioned = nullptr;
            return false;
        }
        length -= part;
    }
    m_lastPositioned = nullptr;
    return true;
}

bool Package::defrag(Callback callback, void* callbackParam) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Runs only on a flushed package; callers with pending changes must flush first.
    if (m_stream == nullptr || m_readOnly || m_dirty) {
        return false;
    }
    m_lastPositioned = nullptr;
    // The copy is the package name with "_" appended, for example "data.zpk_"; an existing file of
    // that name is truncated.
    const std::string tempFilename = m_packageFilename + "_";
    std::FILE* target = std::fopen(tempFilename.c_str(), "wbe");
    if (target == nullptr) {
        return false;
    }
    // New offsets go into a copy: a cancel or a failure leaves the package as it was.
    std::vector<u8> entries = m_fileEntries;
    u64 writePos = HEADER_SIZE;
    bool ok = copyMembersCompacted(target, entries, writePos, callback, callbackParam);
    PackageHeader header = m_header;
    u64 newFileSize = writePos;
    if (ok) {
        ok = writeTables(target, entries, header, false, newFileSize) && fseeko(target, 0, SEEK_SET) == 0 &&
             std::fwrite(&header, 1, HEADER_SIZE, target) == HEADER_SIZE;
    }
    // The copy is closed even after a failure, and a failed close counts as a failure.
    ok = std::fclose(target) == 0 && ok;
    if (!ok) {
        std::remove(tempFilename.c_str());
        return false;
    }
    if (!replaceWithCopy(tempFilename)) {
        return false;
    }
    // The in-memory state changes only once the copy has replaced the package; entry order is
    // unchanged, so the index stays valid.
    m_fileEntries.swap(entries);
    m_header = header;
    m_fileSize = newFileSize;
    return true;
}

bool Package::copyMembersCompacted(std::FILE* target, std::vector<u8>& entries, u64& writePos, Callback callback,
                                   void* callbackParam) {
    // Members are laid back to back from the header end in table order. The callback is asked
    // before each member, and a return of 0 cancels the whole defragmentation.
    const u32 count = entryCount();
    u64 runFrom = 0, runTo = 0, runLength = 0;
    bool ok = true;
    for (u32 i = 0; i < count && ok; ++i) {
        FileEntry entry = getEntry(i);
        if (callback != nullptr && callback(m_filenames[i].c_str(), entry.originSize, callbackParam) == 0) {
            ok = false;
            break;
        }
        if (entry.storedSize != 0) {
            // Neighbouring members whose stored bytes also touch in the package join one run while
            // the run is at most MAX_COPY_RUN before adding, so one run can exceed it by its last
            // member.
            if (runLength > 0 && entry.dataOffset == runFrom + runLength && runLength <= MAX_COPY_RUN) {
                runLength += entry.storedSize;
            } else {
                if (runLength > 0) {
                    ok = copyRun(target, runFrom, runTo, runLength);
                }
                runFrom = entry.dataOffset;
                runTo = writePos;
                runLength = entry.storedSize;
            }
        }
        // Members with no stored bytes copy nothing but still get the current write position as
        // their offset.
        entry.dataOffset = writePos;
        writePos += entry.storedSize;
        std::memcpy(entries.data() + static_cast<std::size_t>(i) * m_header.fileEntrySize, &entry, sizeof(entry));
    }
    // The last open run is copied after the loop.
    if (ok && runLength > 0) {
        ok = copyRun(target, runFrom, runTo, runLength);
    }
    return ok;
}

bool Package::replaceWithCopy(const std::string& tempFilename) {
    // rename() replaces the old file in one step, so a crash leaves either package whole.
    std::fclose(m_stream);
    m_stream = nullptr;
    // On a failed rename the copy is removed and the package reopened; if that reopen fails
    // m_stream stays null, and every call that checks it then refuses.
    if (std::rename(tempFilename.c_str(), m_packageFilename.c_str()) != 0) {
        std::remove(tempFilename.c_str());
        m_stream = std::fopen(m_packageFilename.c_str(), "r+be");
        if (m_stream == nullptr) {
            report(m_packageFilename, "", "could not be reopened after a failed defragmentation");
        }
        return false;
    }
    m_stream = std::fopen(m_packageFilename.c_str(), "r+be");
    if (m_stream == nullptr) {
        report(m_packageFilename, "", "could not be reopened after defragmentation; reopen the package");
        return false;
    }
    return true;
}

u32 Package::getFileUserDataSize() const {
    // The bytes after the fixed part of each entry: an entry size of 64 gives 16.
    return m_header.fileEntrySize - FIXED_ENTRY_SIZE;
}

u8* Package::userDataOf(const char* filename, u32 dataLen) {
    // dataLen may be below the user data size; only that prefix is touched.
    if (filename == nullptr || dataLen > getFileUserDataSize()) {
        return nullptr;
    }
    const int index = getFileIndex(filename);
    // Points into m_fileEntries, so it is valid only until the table changes; both callers hold
    // the lock while using it.
    return index < 0 ? nullptr : entryBytes(static_cast<u32>(index)) + FIXED_ENTRY_SIZE;
}

bool Package::writeFileUserData(const char* filename, const u8* data, u32 dataLen) {
    std::lock_guard<std::mutex> lock(m_mutex);
    u8* userData = userDataOf(filename, dataLen);
    if (userData == nullptr) {
        return false;
    }
    std::memcpy(userData, data, dataLen);
    // User data lives in the entry table, so it reaches the disk only at the next flush.
    m_dirty = true;
    return true;
}

bool Package::readFileUserData(const char* filename, u8* data, u32 dataLen) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const u8* userData = userDataOf(filename, dataLen);
    if (userData == nullptr) {
        return false;
    }
    std::memcpy(data, userData, dataLen);
    return true;
}

} // namespace zp
