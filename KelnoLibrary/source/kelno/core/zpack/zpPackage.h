// One open zpack package: the file stream, the header, the entry table, the member names and the
// hash index. Every operation that touches entries, names or the stream holds the package lock;
// the member readers and writers share the stream and the lock.
#pragma once

#include "kelno/core/zpack/zpack.h"

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace zp {

class File;
class CompressedFile;
class WriteFile;

class Package : public IPackage {
public:
    Package(const char* filename, bool readOnly, bool readFilename);
    ~Package() override;
    Package(const Package&) = delete;
    Package& operator=(const Package&) = delete;

    // False when the file did not open as a package; openPackage throws such a package away.
    bool valid() const { return m_stream != nullptr; }
    // See zp::checkLayout.
    u32 checkLayout() const;
    // See zp::checkNames.
    u32 checkNames() const;

    bool isReadOnly() const override;
    const char* packageFilename() const override;

    bool hasFile(const char* filename) const override;
    IReadFile* openFile(const char* filename) override;
    void closeFile(IReadFile* file) override;

    u32 getFileCount() const override;
    bool getFileInfo(u32 index, char* filenameBuffer, u32 filenameBufferSize, u32* originSize = nullptr,
                     u32* storedSize = nullptr, u32* flags = nullptr, u32* availableSize = nullptr,
                     u64* userValue = nullptr) const override;
    bool getFileInfo(const char* filename, u32* originSize = nullptr, u32* storedSize = nullptr, u32* flags = nullptr,
                     u32* availableSize = nullptr, u64* userValue = nullptr) const override;

    bool addFile(const char* filename, const char* externalFilename, u32 fileSize, u32 flags,
                 u32* outStoredSize = nullptr, u32* outFlags = nullptr, u32 chunkSize = 0) override;
    IWriteFile* createFile(const char* filename, u32 originSize, u32 storedSize, u32 chunkSize = 0, u32 flags = 0,
                           u64 userValue = 0) override;
    IWriteFile* openFileForWrite(const char* filename) override;
    void closeFileForWrite(IWriteFile* file) override;
    bool removeFile(const char* filename) override;

    bool isDirty() const override;
    void flush() override;
    bool defrag(Callback callback, void* callbackParam) override;

    u32 getFileUserDataSize() const override;
    bool writeFileUserData(const char* filename, const u8* data, u32 dataLen) override;
    bool readFileUserData(const char* filename, u8* data, u32 dataLen) override;

private:
    friend class File;
    friend class CompressedFile;
    friend class WriteFile;

    // Opening.
    // Empty when the header is valid for this open, else what is wrong with it.
    std::string readHeader();
    bool readFileEntries();
    bool readFilenames();
    bool readTable(u64 offset, u32 storedSize, u64 originSize, std::vector<u8>& out);

    // Index.
    bool buildHashTable();
    int getFileIndex(u64 nameHash) const;
    int getFileIndex(const char* filename) const { return getFileIndex(stringHash(filename)); }
    bool insertFileIndex(u64 nameHash, int fileIndex);
    std::string memberName(u32 index) const;
    std::string memberProblem(const FileEntry& entry, bool withinFile) const;
    u32 checkLayoutLocked() const;

    // Entries, copied in and out of the byte table (entries may be longer than 48 bytes).
    u32 entryCount() const { return static_cast<u32>(m_fileEntries.size() / m_header.fileEntrySize); }
    u8* entryBytes(u32 index) {
        return m_fileEntries.data() + static_cast<std::size_t>(index) * m_header.fileEntrySize;
    }
    const u8* entryBytes(u32 index) const {
        return m_fileEntries.data() + static_cast<std::size_t>(index) * m_header.fileEntrySize;
    }
    FileEntry getEntry(u32 index) const;
    void putEntry(u32 index, const FileEntry& entry);
    void markDeleted(u32 index);
    // The available size of the live member with that name hash; 0 when there is none.
    u32 availableSizeOf(u64 nameHash) const;
    // The user bytes of the named member when dataLen fits them; null otherwise.
    u8* userDataOf(const char* filename, u32 dataLen);

    // Writing.
    // A member of that name gives way to the one being added (its bytes stay until the next flush).
    void replaceMember(u64 nameHash);
    int insertFileEntry(const FileEntry& entry, const char* filename, u32 reservedSize);
    bool compressFileChunks(FileEntry& entry, std::FILE* source, u32& storedSize);
    bool copyFileData(const FileEntry& entry, std::FILE* source);
    void removeDeletedEntries();
    void flushLocked();
    bool writeTables(std::FILE* stream, std::vector<u8>& entries, PackageHeader& header, bool avoidOldTables,
                     u64& fileSize);
    bool copyRun(std::FILE* target, u64 from, u64 to, u64 length);
    // Defragmentation: the members one after the other from the header on into target (neighbouring
    // members copied in runs), their new offsets into entries; false when cancelled or a copy fails.
    bool copyMembersCompacted(std::FILE* target, std::vector<u8>& entries, u64& writePos, Callback callback,
                              void* callbackParam);
    // Puts the defragmented copy in place of the package file and opens it again.
    bool replaceWithCopy(const std::string& tempFilename);

    // Stream access shared with the member files; the caller holds the lock.
    bool positionFor(const void* who, u64 pos, bool always);
    u32 readStream(u8* buffer, u32 count);
    bool readAt(u64 pos, void* buffer, u64 count);
    bool writeAt(u64 pos, const void* buffer, u64 count);
    u32 writeStream(const u8* buffer, u32 count);
    void forget(const void* who);

    mutable std::mutex m_mutex;
    std::string m_packageFilename;
    std::FILE* m_stream = nullptr;
    PackageHeader m_header;
    u32 m_hashBits = MIN_HASH_BITS;
    std::vector<int> m_hashTable;
    std::vector<u8> m_fileEntries;
    std::vector<std::string> m_filenames;
    u64 m_packageEnd = 0;
    u32 m_hashMask = 0;
    std::vector<u8> m_chunkData;
    std::vector<u8> m_compressBuffer;
    std::vector<u32> m_chunkPos;
    const void* m_lastPositioned = nullptr;
    bool m_readOnly = false;
    bool m_dirty = false;
    // Current length of the file, kept so that corrupt entries can be told from real ones.
    u64 m_fileSize = 0;
    // Position of the stream as the last transfer left it (valid while m_lastPositioned is set).
    u64 m_streamPos = 0;
};

} // namespace zp
