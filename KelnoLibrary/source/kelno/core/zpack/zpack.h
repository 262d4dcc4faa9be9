// Interfaces of the zpack package library: a package of named members found by name hash, readers
// and writers of its members, and the function that opens a package file.
#pragma once

#include "kelno/core/zpack/zpFormat.h"

#include <functional>
#include <memory>
#include <string>

namespace zp {

// Reads the content of one member. Made by IPackage::openFile, given back through closeFile.
class IReadFile {
public:
    virtual u32 size() const = 0;
    // How much of the content can be read now (a member still being written has less).
    virtual u32 availableSize() const = 0;
    virtual u32 flags() const = 0;
    virtual void seek(u32 pos) = 0;
    virtual u32 tell() const = 0;
    // Bytes delivered into buffer, at most count; 0 at the end or on a failure.
    virtual u32 read(u8* buffer, u32 count) = 0;
    virtual ~IReadFile() = default;
};

// Writes the stored bytes of one member. Made by createFile/openFileForWrite, given back through
// closeFileForWrite.
class IWriteFile {
public:
    virtual u32 size() const = 0;
    virtual u32 flags() const = 0;
    virtual void seek(u32 pos) = 0;
    virtual u32 tell() const = 0;
    virtual u32 write(const u8* buffer, u32 count) = 0;
    virtual ~IWriteFile() = default;
};

// Called once per entry by defrag; answering 0 cancels the defragmentation.
using Callback = int (*)(const char* name, u32 originSize, void* param);

class IPackage {
public:
    virtual bool isReadOnly() const = 0;
    virtual const char* packageFilename() const = 0;

    virtual bool hasFile(const char* filename) const = 0;
    virtual IReadFile* openFile(const char* filename) = 0;
    virtual void closeFile(IReadFile* file) = 0;

    // Entries, deleted ones included.
    virtual u32 getFileCount() const = 0;
    virtual bool getFileInfo(u32 index, char* filenameBuffer, u32 filenameBufferSize, u32* originSize = nullptr,
                             u32* storedSize = nullptr, u32* flags = nullptr, u32* availableSize = nullptr,
                             u64* userValue = nullptr) const = 0;
    virtual bool getFileInfo(const char* filename, u32* originSize = nullptr, u32* storedSize = nullptr,
                             u32* flags = nullptr, u32* availableSize = nullptr, u64* userValue = nullptr) const = 0;

    virtual bool addFile(const char* filename, const char* externalFilename, u32 fileSize, u32 flags,
                         u32* outStoredSize = nullptr, u32* outFlags = nullptr, u32 chunkSize = 0) = 0;
    virtual IWriteFile* createFile(const char* filename, u32 originSize, u32 storedSize, u32 chunkSize = 0,
                                   u32 flags = 0, u64 userValue = 0) = 0;
    virtual IWriteFile* openFileForWrite(const char* filename) = 0;
    virtual void closeFileForWrite(IWriteFile* file) = 0;
    virtual bool removeFile(const char* filename) = 0;

    virtual bool isDirty() const = 0;
    virtual void flush() = 0;
    virtual bool defrag(Callback callback, void* callbackParam) = 0;

    virtual u32 getFileUserDataSize() const = 0;
    virtual bool writeFileUserData(const char* filename, const u8* data, u32 dataLen) = 0;
    virtual bool readFileUserData(const char* filename, u8* data, u32 dataLen) = 0;

    virtual ~IPackage() = default;
};

// Empty when the file does not open as a package. Flags: OPEN_READONLY, OPEN_NO_FILENAME.
// A writable open also refuses a package whose members are out of offset order, overlap each
// other, the header or the tables, or reach past the end of the file or MAX_PACKAGE_SIZE: a
// writer places new data in the gaps between members and would overwrite them.
std::shared_ptr<IPackage> openPackage(const char* filename, u32 flags = 0);

// Checks the layout of an open package as a writable open does, reporting every problem; answers
// how many there are.
u32 checkLayout(IPackage& package);

// Checks that every live member of an open package answers to its own name: a lookup of the name
// stored for it finds it, not another member or none. Lookups go by name hash alone, so a member
// whose entry carries another name's hash stands in for that name while listed under its own.
// Reports every such member; answers how many there are. A package opened without its names, and
// names of MAX_FILENAME_LEN bytes (which may have been cut), are not checked.
u32 checkNames(IPackage& package);

// Where the library says why it refuses a package or a member: the package's path, the member's
// name (empty when the problem is the package's own) and what is wrong. By default each report
// is one log line; a tool may take them itself. An empty handler restores the default.
using ReportHandler =
    std::function<void(const std::string& package, const std::string& member, const std::string& problem)>;
void setReportHandler(ReportHandler handler);

// Owning handles for code that wants a reader or writer closed on every path.
struct ReadFileCloser {
    IPackage* package;
    void operator()(IReadFile* file) const { package->closeFile(file); }
};
struct WriteFileCloser {
    IPackage* package;
    void operator()(IWriteFile* file) const { package->closeFileForWrite(file); }
};
using ReadFilePtr = std::unique_ptr<IReadFile, ReadFileCloser>;
using WriteFilePtr = std::unique_ptr<IWriteFile, WriteFileCloser>;

inline ReadFilePtr openReadFile(IPackage& package, const char* filename) {
    return ReadFilePtr(package.openFile(filename), ReadFileCloser{&package});
}
inline WriteFilePtr openWriteFile(IPackage& package, const char* filename) {
    return WriteFilePtr(package.openFileForWrite(filename), WriteFileCloser{&package});
}

} // namespace zp
