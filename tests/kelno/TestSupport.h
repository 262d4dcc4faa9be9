// Helpers shared by the services-library tests: temporary folders, whole-file reads and writes,
// packages built from nothing, and an independent parse of a package's tables.
#pragma once

#include "kelno/core/zpack/zpack.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace testsupport {

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return m_path; }
    // path() + "/" + name
    std::string file(const std::string& name) const;

private:
    std::string m_path;
};

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& content);
bool fileExists(const std::string& path);

// Bytes that zlib cannot shrink (a fixed pseudo-random sequence) and bytes that shrink well.
std::string noise(std::size_t size, unsigned seed = 1);
std::string text(std::size_t size);

// The 128-byte header of a package with no members, as the package tool writes it.
void writeEmptyPackage(const std::string& path, zp::u32 chunkSize = 4096, zp::u32 entrySize = 48);

// Builds a package: an empty one, then each member added through the library.
struct Member {
    std::string name;
    std::string content;
    bool compress = false;
};
void buildPackage(const std::string& path, const std::vector<Member>& members, zp::u32 chunkSize = 4096,
                  zp::u32 entrySize = 48);

// The tables as the file holds them, parsed without the library.
struct ParsedPackage {
    zp::PackageHeader header;
    std::vector<zp::FileEntry> entries;
    std::vector<std::string> names;
};
ParsedPackage parsePackage(const std::string& path);

// A package whose members lie where the caller puts them, entries in the listed order (which may
// be out of offset order, overlap, or point anywhere, as a damaged or crafted file may): each
// member's range filled with its fill byte, raw tables after the furthest range, or at tablesAt.
struct Placed {
    std::string name;
    zp::u64 offset;
    zp::u32 storedSize;
    char fill;
};
std::string laidOutPackage(const std::vector<Placed>& members, zp::u64 tablesAt = 0);

// Every byte of a member through the library's reader; "<none>" when it does not open.
std::string readMember(zp::IPackage& package, const std::string& name);

// The writable folder "link" in base, a link to base/one, held by the process, and pointed at base/two
// right after each check that lets a write go ahead: a write that followed the path would land in
// two. The writable path is base/link/; the hold and the hook end with the object.
class FolderSwappedAfterEachCheck {
public:
    explicit FolderSwappedAfterEachCheck(const TempDir& base);
    ~FolderSwappedAfterEachCheck();
    FolderSwappedAfterEachCheck(const FolderSwappedAfterEachCheck&) = delete;
    FolderSwappedAfterEachCheck& operator=(const FolderSwappedAfterEachCheck&) = delete;
    // Whether the folder could be held (the test cannot go on without it).
    bool held() const { return m_held >= 0; }

private:
    int m_held = -1;
};

} // namespace testsupport
