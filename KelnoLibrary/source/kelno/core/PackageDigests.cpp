/*
 * Keeps a package's digest list in memory and moves it between the package and text. load reads
 * the list member with readWhole and parses it into m_lines, keyed by zp::stringHash of each name.
 * recordAll rebuilds the lines from the package itself, using liveMembers and digestOf. text and
 * store write them back sorted by name. load, parse and recordAll each clear m_lines first, so one
 * of them must run before find, names, text or store give anything.
 */
#include "kelno/core/PackageDigests.h"

#include "kelno/core/Sha256.h"

#include <algorithm>
#include <vector>

namespace kelno {

namespace {

// Hex length of a SHA-256 digest: 32 bytes at two digits each.
constexpr std::size_t DIGEST_DIGITS = 64;
// Bytes asked of a reader per call, 64 KiB, so a large member is read in pieces and digestOf's
// buffer never grows past this.
constexpr std::size_t READ_BLOCK = 64 * 1024;

// Only lowercase digits pass, which is what Sha256::toHex writes. A digest spelt in capitals is
// rejected, and so is one of 63 or 65 digits.
bool isLowerHex(const std::string& text) {
    return text.size() == DIGEST_DIGITS && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

} // namespace

// Sizes content to the reported file size, then fills it block by block. A read that returns zero
// before the end means failure, so a member cut short gives false rather than a short content. On
// false, content may be partly filled.
bool PackageDigests::readWhole(zp::IPackage& package, const std::string& name, std::string& content) {
    zp::ReadFilePtr file = zp::openReadFile(package, name.c_str());
    if (!file) {
        return false;
    }
    content.resize(file->size());
    zp::u32 done = 0;
    while (done < content.size()) {
        const zp::u32 want = static_cast<zp::u32>(std::min<std::size_t>(READ_BLOCK, content.size() - done));
        // Reads straight into the string's buffer at offset done, so no copy is needed.
        const zp::u32 got = file->read(reinterpret_cast<zp::u8*>(&content[done]), want);
        if (got == 0) {
            return false;
        }
        done += got;
    }
    return true;
}

// Clears the lines first, so Absent and Unreadable both leave nothing behind. Absent is not an
// error and leaves problem untouched.
PackageDigests::Load PackageDigests::load(zp::IPackage& package, std::string& problem) {
    m_lines.clear();
    if (!package.hasFile(MEMBER_NAME)) {
        return Load::Absent;
    }
    std::string content;
    if (!readWhole(package, MEMBER_NAME, content)) {
        problem = std::string(MEMBER_NAME) + " does not read whole";
        return Load::Unreadable;
    }
    return parse(content, problem) ? Load::Read : Load::Unreadable;
}

// Splits on '\n'. The last line needs no newline, and a trailing newline adds no empty line
// because the loop stops once start reaches the end. An empty line anywhere else fails the format
// check. Any failure clears every line read so far.
bool PackageDigests::parse(const std::string& text, std::string& problem) {
    m_lines.clear();
    std::size_t start = 0;
    int lineNumber = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string line = text.substr(start, end - start);
        // After the last line start can be size + 1, and the loop condition ends it there.
        start = end + 1;
        ++lineNumber;
        // "<digest>  <name>", or "<digest> *<name>" as sha256sum writes files it read as binary.
        const bool separated = line.size() > DIGEST_DIGITS + 2 && line[DIGEST_DIGITS] == ' ' &&
                               (line[DIGEST_DIGITS + 1] == ' ' || line[DIGEST_DIGITS + 1] == '*');
        // The length test demands at least one name byte. For example, 64 digits, two spaces and
        // "a" make 67 characters and pass, while the same line without "a" fails.
        if (!separated || !isLowerHex(line.substr(0, DIGEST_DIGITS))) {
            problem = std::string(MEMBER_NAME) + " line " + std::to_string(lineNumber) +
                      " is not a SHA-256 digest and a member name";
            m_lines.clear();
            return false;
        }
        // The name begins after the two-character separator, so the '*' marker is not part of it.
        const std::string name = line.substr(DIGEST_DIGITS + 2);
        // A second line for one member (however spelt) would replace the first unseen.
        if (!find(name).empty()) {
            problem = std::string(MEMBER_NAME) + " line " + std::to_string(lineNumber) + " names " + name +
                      ", a member an earlier line names already";
            m_lines.clear();
            return false;
        }
        set(name, line.substr(0, DIGEST_DIGITS));
    }
    return true;
}

// The map is ordered by hash, not by name, so pointers to the lines are sorted by name bytes. Each
// line is written as "digest  name\n", the form parse reads back. An empty list gives an empty
// string.
std::string PackageDigests::text() const {
    std::vector<const Line*> lines;
    for (const auto& entry : m_lines) {
        lines.push_back(&entry.second);
    }
    std::sort(lines.begin(), lines.end(), [](const Line* a, const Line* b) { return a->name < b->name; });
    std::string out;
    for (const Line* line : lines) {
        out += line->digest + "  " + line->name + "\n";
    }
    return out;
}

std::string PackageDigests::find(const std::string& name) const {
    // The lookup is by hash, so every spelling that zp::stringHash maps alike finds the same line.
    const auto found = m_lines.find(zp::stringHash(name));
    return found == m_lines.end() ? std::string() : found->second.digest;
}

void PackageDigests::set(const std::string& name, const std::string& digest) {
    // Replaces any line under the same hash, and keeps the spelling of the name given last.
    m_lines[zp::stringHash(name)] = Line{name, digest};
}

void PackageDigests::erase(const std::string& name) {
    m_lines.erase(zp::stringHash(name));
}

std::vector<std::string> PackageDigests::names() const {
    std::vector<std::string> out;
    for (const auto& entry : m_lines) {
        out.push_back(entry.second.name);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The list member is skipped because its digest would depend on its own content. On failure the
// lines digested so far stay in m_lines.
bool PackageDigests::recordAll(zp::IPackage& package, std::string& problem) {
    m_lines.clear();
    for (const std::string& name : liveMembers(package)) {
        if (isListName(name)) {
            continue;
        }
        std::string digest;
        if (!digestOf(package, name, digest)) {
            problem = "member " + name + " does not read whole";
            return false;
        }
        set(name, digest);
    }
    return true;
}

bool PackageDigests::store(zp::IPackage& package) const {
    const std::string content = text();
    const zp::u32 size = static_cast<zp::u32>(content.size());
    // The file is closed through WriteFileCloser with the package when the pointer goes.
    zp::WriteFilePtr file(package.createFile(MEMBER_NAME, size, size), zp::WriteFileCloser{&package});
    // A list of an empty package is an empty member, which needs no write.
    return file && (size == 0 || file->write(reinterpret_cast<const zp::u8*>(content.data()), size) == size);
}

// Streams the member through one 64 KiB buffer into the hash. A zero-byte read before the reported
// size counts as failure, and digest is set only on success.
bool PackageDigests::digestOf(zp::IPackage& package, const std::string& name, std::string& digest) {
    zp::ReadFilePtr file = zp::openReadFile(package, name.c_str());
    if (!file) {
        return false;
    }
    Sha256 hash;
    std::vector<zp::u8> block(READ_BLOCK);
    zp::u32 done = 0;
    const zp::u32 size = file->size();
    while (done < size) {
        const zp::u32 got = file->read(block.data(), static_cast<zp::u32>(std::min<zp::u32>(READ_BLOCK, size - done)));
        if (got == 0) {
            return false;
        }
        hash.update(block.data(), got);
        done += got;
    }
    digest = Sha256::toHex(hash.finish());
    return true;
}

bool PackageDigests::isListName(const std::string& name) {
    // Compares hashes, so any spelling the package treats as this name counts as the list.
    return zp::stringHash(name) == zp::stringHash(MEMBER_NAME);
}

// Walks entries by index. Entries whose info cannot be read, or that carry FILE_DELETE, are left
// out.
std::vector<std::string> PackageDigests::liveMembers(zp::IPackage& package) {
    std::vector<std::string> out;
    // One extra byte for the name's terminating zero.
    std::vector<char> name(zp::MAX_FILENAME_LEN + 1);
    for (zp::u32 i = 0; i < package.getFileCount(); ++i) {
        zp::u32 flags = 0;
        if (package.getFileInfo(i, name.data(), static_cast<zp::u32>(name.size()), nullptr, nullptr, &flags) &&
            (flags & zp::FILE_DELETE) == 0) {
            out.emplace_back(name.data());
        }
    }
    return out;
}

} // namespace kelno
