#include "TestSupport.h"

#include "kelno/core/FileUtils.h"
#include "platform/HeldFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace testsupport {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kelno-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    m_path = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::string TempDir::file(const std::string& name) const {
    return m_path + "/" + name;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeFile(const std::string& path, const std::string& content) {
    std::filesystem::path p(path);
    if (p.has_parent_path()) {
        std::filesystem::create_directories(p.parent_path());
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

bool fileExists(const std::string& path) {
    return std::filesystem::exists(path);
}

std::string noise(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string out(size, '\0');
    for (char& c : out) {
        c = static_cast<char>(random() & 0xff);
    }
    return out;
}

std::string text(std::size_t size) {
    static const char words[] = "the quick brown fox jumps over the lazy dog; ";
    std::string out(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        out[i] = words[(i + i / 97) % (sizeof(words) - 1)];
    }
    return out;
}

void writeEmptyPackage(const std::string& path, zp::u32 chunkSize, zp::u32 entrySize) {
    const zp::PackageHeader header = zp::makeEmptyHeader(chunkSize, entrySize);
    writeFile(path, std::string(reinterpret_cast<const char*>(&header), sizeof(header)));
}

std::string laidOutPackage(const std::vector<Placed>& members, zp::u64 tablesAt) {
    std::string bytes(zp::HEADER_SIZE, '\0');
    std::string entries, names;
    for (const Placed& member : members) {
        // Ranges past a sane size (a corrupt entry) are described, not written.
        if (member.offset + member.storedSize < (1u << 24)) {
            if (bytes.size() < member.offset + member.storedSize) {
                bytes.resize(member.offset + member.storedSize, '\0');
            }
            std::memset(&bytes[member.offset], member.fill, member.storedSize);
        }
        zp::FileEntry entry{};
        entry.storedSize = entry.originSize = entry.availableSize = member.storedSize;
        entry.dataOffset = member.offset;
        entry.nameHash = zp::stringHash(member.name);
        entries.append(reinterpret_cast<const char*>(&entry), sizeof(entry));
        names += member.name + "\n";
    }
    if (tablesAt != 0) {
        bytes.resize(std::max<std::size_t>(bytes.size(), tablesAt + entries.size() + names.size()), '\0');
    }
    zp::PackageHeader header = zp::makeEmptyHeader(4096);
    header.fileCount = static_cast<zp::u32>(members.size());
    header.entryTableOffset = tablesAt != 0 ? tablesAt : bytes.size();
    header.entryTableSize = static_cast<zp::u32>(entries.size());
    header.nameTableOffset = header.entryTableOffset + entries.size();
    header.nameTableSize = header.nameTableOriginSize = static_cast<zp::u32>(names.size());
    if (tablesAt != 0) {
        bytes.replace(tablesAt, entries.size() + names.size(), entries + names);
    } else {
        bytes += entries + names;
    }
    std::memcpy(&bytes[0], &header, sizeof(header));
    return bytes;
}

void buildPackage(const std::string& path, const std::vector<Member>& members, zp::u32 chunkSize, zp::u32 entrySize) {
    writeEmptyPackage(path, chunkSize, entrySize);
    auto package = zp::openPackage(path.c_str());
    if (!package) {
        throw std::runtime_error("new package does not open");
    }
    const std::string source = path + ".member";
    for (const Member& member : members) {
        writeFile(source, member.content);
        if (!package->addFile(member.name.c_str(), source.c_str(), static_cast<zp::u32>(member.content.size()),
                              member.compress ? zp::FILE_COMPRESS : 0)) {
            throw std::runtime_error("addFile failed for " + member.name);
        }
    }
    std::remove(source.c_str());
}

namespace {

std::string tableBytes(const std::string& file, zp::u64 offset, zp::u32 stored, zp::u64 origin) {
    std::string raw = file.substr(offset, stored);
    if (stored == origin) {
        return raw;
    }
    std::string out(origin, '\0');
    uLongf outLen = static_cast<uLongf>(origin);
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &outLen, reinterpret_cast<const Bytef*>(raw.data()),
                   static_cast<uLong>(raw.size())) != Z_OK ||
        outLen != origin) {
        throw std::runtime_error("table does not inflate");
    }
    return out;
}

} // namespace

ParsedPackage parsePackage(const std::string& path) {
    const std::string file = readFile(path);
    ParsedPackage parsed;
    if (file.size() < sizeof(parsed.header)) {
        throw std::runtime_error("short package");
    }
    std::memcpy(&parsed.header, file.data(), sizeof(parsed.header));
    const zp::PackageHeader& h = parsed.header;
    const zp::u32 entrySize = h.fileEntrySize == 0 ? 48 : h.fileEntrySize;
    const std::string entries =
        tableBytes(file, h.entryTableOffset, h.entryTableSize, static_cast<zp::u64>(h.fileCount) * entrySize);
    for (zp::u32 i = 0; i < h.fileCount; ++i) {
        zp::FileEntry entry;
        std::memcpy(&entry, entries.data() + static_cast<std::size_t>(i) * entrySize, sizeof(entry));
        parsed.entries.push_back(entry);
    }
    if (h.fileCount > 0) {
        std::istringstream names(tableBytes(file, h.nameTableOffset, h.nameTableSize, h.nameTableOriginSize));
        std::string line;
        while (std::getline(names, line)) {
            parsed.names.push_back(line);
        }
    }
    return parsed;
}

std::string readMember(zp::IPackage& package, const std::string& name) {
    zp::ReadFilePtr file = zp::openReadFile(package, name.c_str());
    if (!file) {
        return "<none>";
    }
    std::string content(file->size(), '\0');
    const zp::u32 got = file->read(reinterpret_cast<zp::u8*>(content.data()), file->size());
    content.resize(got);
    return content;
}

FolderSwappedAfterEachCheck::FolderSwappedAfterEachCheck(const TempDir& base) {
    namespace fs = std::filesystem;
    fs::create_directory(base.file("one"));
    fs::create_directory(base.file("two"));
    fs::create_directory_symlink("one", base.file("link"));
    m_held = ::open(base.file("link").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_held < 0) {
        return;
    }
    cocos2d::HeldFolder::hold(base.file("link"), m_held, nullptr);
    kelno::FileUtils::getInstance()->setWritablePath(base.file("link") + "/");
    const std::string link = base.file("link");
    cocos2d::HeldFolder::setCheckedHook([link]() {
        fs::remove(link);
        fs::create_directory_symlink("two", link);
    });
}

FolderSwappedAfterEachCheck::~FolderSwappedAfterEachCheck() {
    cocos2d::HeldFolder::setCheckedHook(nullptr);
    cocos2d::HeldFolder::forget();
    if (m_held >= 0) {
        ::close(m_held);
    }
}

} // namespace testsupport
