/*
 * Carries out zpack's commands on package files: create, add, pack a folder, list, cat, extract,
 * remove, defrag and verify. Each command that writes builds the result in a PendingFile beside
 * its target and renames it into place only after the package's tables are flushed and clean, so a
 * failure leaves the old package untouched. Every command that changes members also keeps the
 * package's digest list (PackageDigests) current, and verify checks members and beside files
 * against it. Problems the package library reports through takeReport are held in s_reports and
 * printed by fail in place of the command's own message.
 */
#include "Commands.h"

#include "kelno/core/PackageDigests.h"
#include "kelno/core/Sha256.h"
#include "kelno/core/zpack/zpack.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

namespace fs = std::filesystem;

namespace zpacktool {

namespace {

// Block size for reading files from disk (readWholeFile) and for streaming a member to standard
// output (catMember).
constexpr std::size_t COPY_BLOCK = 64 * 1024;

// What the package library reports (why it refuses a package or a member), held until the
// command says what failed. Temporary copies are named by the package they stand for.
std::vector<std::string> s_reports;
// Maps a PendingFile's temporary path to the path it will replace; entries exist only while that
// PendingFile lives, so reports and open failures name the package the user gave rather than its
// ".zpack-tmp" copy.
std::map<std::string, std::string> s_standsFor;

// Installed as the library's report handler by takeLibraryReports; an empty member means the
// problem concerns the whole package, e.g. "game.zpk: member a.png: bad chunk" versus "game.zpk:
// bad chunk".
void takeReport(const std::string& package, const std::string& member, const std::string& problem) {
    const auto named = s_standsFor.find(package);
    const std::string& name = named == s_standsFor.end() ? package : named->second;
    s_reports.push_back(member.empty() ? name + ": " + problem : name + ": member " + member + ": " + problem);
}

// Prints the library's reports; false when there were none.
bool printReports() {
    for (const std::string& line : s_reports) {
        std::fprintf(stderr, "zpack: %s\n", line.c_str());
    }
    // Clearing here keeps one command's reports from being printed again by a later fail.
    const bool any = !s_reports.empty();
    s_reports.clear();
    return any;
}

// The library's reasons when it gave some, else the message.
int fail(const std::string& message) {
    // When the library gave reasons, the caller's message is dropped, so each failure prints once;
    // the return is always 1, which callers use as their exit status.
    if (!printReports()) {
        std::fprintf(stderr, "zpack: %s\n", message.c_str());
    }
    return 1;
}

// Reads errno at the moment of the call, so it must follow the failing system call before any
// other call can change errno.
std::string systemError() {
    return std::strerror(errno);
}

// A file written beside its target and moved over it only when complete.
class PendingFile {
public:
    // Removes a leftover temporary from an earlier run, so the write that follows starts from
    // nothing.
    explicit PendingFile(std::string target) : m_target(std::move(target)), m_temp(m_target + ".zpack-tmp") {
        std::remove(m_temp.c_str());
        s_standsFor[m_temp] = m_target;
    }
    // An uncommitted file is removed along with the same name plus "_", so a failed command leaves
    // no files beside the target.
    ~PendingFile() {
        if (!m_committed) {
            std::remove(m_temp.c_str());
            std::remove((m_temp + "_").c_str());
        }
        s_standsFor.erase(m_temp);
    }
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    const std::string& path() const { return m_temp; }
    // Returns false when the rename fails, with errno left for systemError; the target is changed
    // only if this succeeds.
    bool commit() {
        if (std::rename(m_temp.c_str(), m_target.c_str()) != 0) {
            return false;
        }
        m_committed = true;
        return true;
    }

private:
    std::string m_target;
    std::string m_temp;
    bool m_committed = false;
};

bool writeEmptyPackage(const std::string& path, const Options& options) {
    // A chunk size of 0 in the options selects the library's default for the new header.
    const zp::u32 chunkSize = options.chunkSize == 0 ? zp::DEFAULT_CHUNK_SIZE : options.chunkSize;
    const zp::PackageHeader header = zp::makeEmptyHeader(chunkSize, options.entrySize);
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) {
        return false;
    }
    // The package starts as nothing but its header; the result is false when the open, the write
    // or the close fails.
    const bool written = std::fwrite(&header, 1, sizeof(header), out) == sizeof(header);
    return std::fclose(out) == 0 && written;
}

bool copyFile(const std::string& from, const std::string& to) {
    std::error_code error;
    // overwrite_existing lets the copy land on the temporary path even if something sits there.
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
    return !error;
}

// A newline would break the name table, and the readers keep only the first 1023 bytes of a name.
// The format allows an empty name, but the digest list has no line for one (its line would be a
// digest alone, which no reader takes for a member): such a member would spoil the list.
std::string checkName(const std::string& name) {
    if (name.empty()) {
        return "member name is empty";
    }
    if (name.find('\n') != std::string::npos) {
        return "member name contains a newline: " + name;
    }
    // The name shown in the message is cut to its first 40 bytes so a huge name does not flood the
    // error line.
    if (name.size() > zp::MAX_FILENAME_LEN) {
        return "member name longer than 1023 bytes: " + name.substr(0, 40) + "...";
    }
    return {};
}

// Gives the size of a source file for addFile, with problem set when it is missing, not a regular
// file, or too big for a member's 32-bit size.
bool sourceSize(const std::string& file, zp::u32& size, std::string& problem) {
    struct stat status;
    if (stat(file.c_str(), &status) != 0) {
        problem = file + ": " + systemError();
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        problem = file + ": not a regular file";
        return false;
    }
    // A size of UINT32_MAX + 1 bytes (4 GiB) is already refused; the cast after this check cannot
    // lose bits.
    if (static_cast<unsigned long long>(status.st_size) > UINT32_MAX) {
        problem = file + ": larger than a member can be (4 GiB)";
        return false;
    }
    size = static_cast<zp::u32>(status.st_size);
    return true;
}

bool addOne(zp::IPackage& package, const std::string& name, const std::string& file, const Options& options,
            std::string& problem) {
    problem = checkName(name);
    zp::u32 size = 0;
    // The name check comes first, so a bad name is reported even when the file is also bad, and
    // the file is never stat'ed.
    if (!problem.empty() || !sourceSize(file, size, problem)) {
        return false;
    }
    if (!package.addFile(name.c_str(), file.c_str(), size, options.compress ? zp::FILE_COMPRESS : 0, nullptr, nullptr,
                         options.chunkSize)) {
        problem = "could not add " + file + " as " + name;
        return false;
    }
    return true;
}

// Returns null after printing the reason, so callers return 1 without calling fail again; a
// temporary path is reported under its target's name.
std::shared_ptr<zp::IPackage> openOrComplain(const std::string& path, zp::u32 flags) {
    auto package = zp::openPackage(path.c_str(), flags);
    if (!package) {
        const auto named = s_standsFor.find(path);
        fail((named == s_standsFor.end() ? path : named->second) + ": not a package that can be opened" +
             ((flags & zp::OPEN_READONLY) ? "" : " for writing"));
    }
    return package;
}

// Runs a change on a copy of the package and puts the copy in its place only when it succeeded.
template <typename Change>
int changeCopy(const std::string& packagePath, Change change) {
    // A missing package is refused before any temporary file is made.
    if (!fs::is_regular_file(packagePath)) {
        return fail(packagePath + ": no such package");
    }
    PendingFile pending(packagePath);
    if (!copyFile(packagePath, pending.path())) {
        return fail(packagePath + ": could not copy: " + systemError());
    }
    {
        // The package lives in this scope so it is released before the rename; a later failure
        // still drops the copy through PendingFile's destructor.
        auto package = openOrComplain(pending.path(), 0);
        if (!package) {
            return 1;
        }
        std::string problem;
        if (!change(*package, problem)) {
            return fail(problem);
        }
        package->flush();
        // A package still dirty after flush has not written its tables, and committing it would
        // replace a good package with a half-written one.
        if (package->isDirty()) {
            return fail(packagePath + ": could not write the tables");
        }
    }
    if (!pending.commit()) {
        return fail(packagePath + ": " + systemError());
    }
    return 0;
}

// A member's name and flags as read from the package's file table.
struct LiveMember {
    std::string name;
    zp::u32 flags;
};

std::vector<LiveMember> members(zp::IPackage& package, bool withDeleted) {
    std::vector<LiveMember> out;
    // One byte more than the longest name leaves room for the terminator; entries whose info does
    // not read are skipped, and deleted ones are kept only when withDeleted is true.
    std::vector<char> name(zp::MAX_FILENAME_LEN + 1);
    for (zp::u32 i = 0; i < package.getFileCount(); ++i) {
        zp::u32 flags = 0;
        if (package.getFileInfo(i, name.data(), static_cast<zp::u32>(name.size()), nullptr, nullptr, &flags) &&
            (withDeleted || (flags & zp::FILE_DELETE) == 0)) {
            out.push_back({name.data(), flags});
        }
    }
    return out;
}

// A member name as a path below the extraction folder; empty when it would leave that folder.
std::string safeRelativePath(const std::string& name) {
    std::string path = name;
    std::replace(path.begin(), path.end(), '\\', '/');
    // An empty name or one starting at the root would not stay inside the extraction folder.
    if (path.empty() || path[0] == '/') {
        return {};
    }
    std::size_t start = 0;
    // Runs through start == size so a trailing "/" yields a final empty part; e.g. "a\..\b"
    // becomes "a/../b" and is refused for its "..", "dir/" and "a/." are refused for their last
    // part, while "a/./b" is kept as it stands.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) {
            end = path.size();
        }
        const std::string part = path.substr(start, end - start);
        if (part == ".." || (end == path.size() && (part.empty() || part == "."))) {
            return {};
        }
        start = end + 1;
    }
    return path;
}

// The content goes through a PendingFile, so an extraction that fails never leaves a partial file
// under the final name.
bool writeWholeFile(const std::string& path, const std::string& content) {
    PendingFile pending(path);
    std::FILE* out = std::fopen(pending.path().c_str(), "wb");
    if (out == nullptr) {
        return false;
    }
    const bool written = std::fwrite(content.data(), 1, content.size(), out) == content.size();
    return std::fclose(out) == 0 && written && pending.commit();
}

using kelno::PackageDigests;

// The digest list of every member, written into a package just packed.
bool recordDigests(zp::IPackage& package, const std::string& packagePath, std::string& problem) {
    // Builds the list from every member now in the package and stores it in the package; both
    // steps fail with the package's path in the problem.
    PackageDigests digests;
    std::string why;
    if (!digests.recordAll(package, why)) {
        problem = packagePath + ": " + why;
        return false;
    }
    if (!digests.store(package)) {
        problem = packagePath + ": could not write its digest list";
        return false;
    }
    return true;
}

// Brings the digest list up to date after one member was added, replaced or removed: that
// member's line is set from what the package now holds, or erased. A package without a list gets
// one of every member, so that every package zpack writes carries one.
bool updateDigests(zp::IPackage& package, const std::string& packagePath, const std::string& name,
                   std::string& problem) {
    PackageDigests digests;
    std::string why;
    // Unreadable is refused outright rather than rebuilt, since a rebuilt list would silently
    // trust members that may be damaged.
    switch (digests.load(package, why)) {
    case PackageDigests::Load::Unreadable:
        problem = packagePath + ": its digest list does not read (" + why + "); pack the package again";
        return false;
    case PackageDigests::Load::Absent:
        return recordDigests(package, packagePath, problem);
    case PackageDigests::Load::Read:
        break;
    }
    // Called after the add or removal, so hasFile tells which happened: present means the member's
    // digest is taken from its stored data, absent means its line goes.
    if (package.hasFile(name.c_str())) {
        std::string digest;
        if (!PackageDigests::digestOf(package, name, digest)) {
            problem = packagePath + ": member " + name + " does not read whole";
            return false;
        }
        digests.set(name, digest);
    } else {
        digests.erase(name);
    }
    if (!digests.store(package)) {
        problem = packagePath + ": could not write its digest list";
        return false;
    }
    return true;
}

bool readWholeFile(const std::string& path, std::string& content) {
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr) {
        return false;
    }
    content.clear();
    std::vector<char> block(COPY_BLOCK);
    std::size_t got = 0;
    // A short read ends the loop; ferror then tells a read error from a normal end of file.
    while ((got = std::fread(block.data(), 1, block.size(), in)) > 0) {
        content.append(block.data(), got);
    }
    const bool read = std::ferror(in) == 0;
    std::fclose(in);
    return read;
}

// Records the files that ship beside the package in its digest list, each by its own name (which
// no member may answer to): the game checks them against the list as it checks its tables.
bool recordBeside(zp::IPackage& package, const std::string& packagePath, const std::vector<std::string>& files,
                  std::string& problem) {
    if (files.empty()) {
        return true;
    }
    PackageDigests digests;
    std::string why;
    // Called just after recordDigests in packFolder, so the list is expected to read; any other
    // result stops the command.
    if (digests.load(package, why) != PackageDigests::Load::Read) {
        problem = packagePath + ": its digest list does not read (" + why + ")";
        return false;
    }
    for (const std::string& file : files) {
        // Only the file name counts, so "a/x.txt" and "b/x.txt" both become x.txt, and the second
        // is refused below because the list already has that line.
        const std::string name = fs::path(file).filename().string();
        std::string content;
        if (!readWholeFile(file, content)) {
            problem = file + ": " + systemError();
            return false;
        }
        if (package.hasFile(name.c_str()) || !digests.find(name).empty() || PackageDigests::isListName(name)) {
            problem = file + ": a member or another file beside the package is named " + name + " already";
            return false;
        }
        digests.set(name, kelno::Sha256::hexOf(content));
    }
    if (!digests.store(package)) {
        problem = packagePath + ": could not write its digest list";
        return false;
    }
    return true;
}

std::string listIsTheToolsOwn(const std::string& name) {
    return name + " is the package's digest list, which zpack writes itself";
}

} // namespace

// Must run before any command for the library's reasons to reach fail; without it fail prints only
// the command's own messages.
void takeLibraryReports() {
    zp::setReportHandler(takeReport);
}

int createPackage(const std::string& package, const Options& options) {
    // Never overwrites: an existing file of that name, package or not, is refused.
    if (fs::exists(package)) {
        return fail(package + ": already exists");
    }
    PendingFile pending(package);
    if (!writeEmptyPackage(pending.path(), options) || !pending.commit()) {
        return fail(package + ": " + systemError());
    }
    return 0;
}

int addMember(const std::string& package, const std::string& name, const std::string& file, const Options& options) {
    if (PackageDigests::isListName(name)) {
        return fail(package + ": " + listIsTheToolsOwn(name));
    }
    // The member is added before its digest is read back from the package, so the list records
    // what was stored, not the source file.
    return changeCopy(package, [&](zp::IPackage& p, std::string& problem) {
        return addOne(p, name, file, options, problem) && updateDigests(p, package, name, problem);
    });
}

int packFolder(const std::string& folder, const std::string& package, const Options& options) {
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        return fail(folder + ": not a folder");
    }
    PendingFile pending(package);
    // The package and its temporary may lie inside the folder being packed; their canonical paths
    // let the walk skip them so a package never packs itself.
    const fs::path outputs[] = {fs::weakly_canonical(package, error), fs::weakly_canonical(pending.path(), error)};

    // Relative names with "/", in byte order, so the same folder always gives the same package.
    std::map<std::string, std::string> files;
    for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        if (!it->is_regular_file()) {
            continue;
        }
        const fs::path canonical = fs::weakly_canonical(it->path(), error);
        const std::string name = it->path().lexically_relative(folder).generic_string();
        // The folder's own digest list (an extracted package's) is replaced by one made afresh.
        if (canonical == outputs[0] || canonical == outputs[1] || PackageDigests::isListName(name)) {
            continue;
        }
        // Keyed by relative name in a std::map, so members are added in byte order of their names
        // whatever order the walk finds them in.
        files[name] = it->path().string();
    }
    if (error) {
        return fail(folder + ": " + error.message());
    }
    std::map<zp::u64, std::string> hashes;
    for (const auto& [name, path] : files) {
        // Two different names with the same stringHash would collide in the package's lookup; the
        // pair is refused before anything is written.
        auto [other, added] = hashes.emplace(zp::stringHash(name), name);
        if (!added) {
            return fail("\"" + name + "\" and \"" + other->second + "\" would be the same member");
        }
    }

    if (!writeEmptyPackage(pending.path(), options)) {
        return fail(package + ": " + systemError());
    }
    {
        auto zpk = openOrComplain(pending.path(), 0);
        if (!zpk) {
            return 1;
        }
        for (const auto& [name, path] : files) {
            std::string problem;
            if (!addOne(*zpk, name, path, options, problem)) {
                return fail(problem);
            }
        }
        std::string problem;
        // The digest list of the members is written first, and the files beside the package are
        // then added to that same list.
        if (!recordDigests(*zpk, package, problem) || !recordBeside(*zpk, package, options.beside, problem)) {
            return fail(problem);
        }
        zpk->flush();
        if (zpk->isDirty()) {
            return fail(package + ": could not write the tables");
        }
    }
    if (!pending.commit()) {
        return fail(package + ": " + systemError());
    }
    return 0;
}

int listMembers(const std::string& package) {
    auto zpk = openOrComplain(package, zp::OPEN_READONLY);
    if (!zpk) {
        return 1;
    }
    std::vector<char> name(zp::MAX_FILENAME_LEN + 1);
    for (zp::u32 i = 0; i < zpk->getFileCount(); ++i) {
        zp::u32 originSize = 0, storedSize = 0, flags = 0, availableSize = 0;
        if (zpk->getFileInfo(i, name.data(), static_cast<zp::u32>(name.size()), &originSize, &storedSize, &flags,
                             &availableSize)) {
            // One line per table entry, tab-separated: name, original size, stored size, flags in
            // hex, available size; deleted entries are listed too, unlike in extract and verify.
            std::printf("%s\t%u\t%u\t0x%x\t%u\n", name.data(), originSize, storedSize, flags, availableSize);
        }
    }
    return std::fflush(stdout) == 0 ? 0 : fail("could not write the list");
}

int catMember(const std::string& package, const std::string& name) {
    auto zpk = openOrComplain(package, zp::OPEN_READONLY);
    if (!zpk) {
        return 1;
    }
    zp::ReadFilePtr file = zp::openReadFile(*zpk, name.c_str());
    if (!file) {
        // A null reader is told apart by hasFile: a member that exists but will not open is
        // reported corrupt, otherwise it is missing.
        return fail(package +
                    (zpk->hasFile(name.c_str()) ? ": member " + name + " is corrupt" : ": no member " + name));
    }
    std::vector<zp::u8> block(COPY_BLOCK);
    zp::u32 done = 0;
    while (done < file->size()) {
        const zp::u32 got = file->read(block.data(), static_cast<zp::u32>(block.size()));
        // A read giving 0 bytes before the member's size is reached means its data did not
        // inflate; without this check the loop would never end.
        if (got == 0) {
            return fail(package + ": member " + name + " is corrupt: its stored data does not inflate");
        }
        if (std::fwrite(block.data(), 1, got, stdout) != got) {
            return fail("could not write the member: " + systemError());
        }
        done += got;
    }
    return std::fflush(stdout) == 0 ? 0 : fail("could not write the member");
}

int extractAll(const std::string& package, const std::string& folder) {
    auto zpk = openOrComplain(package, zp::OPEN_READONLY);
    if (!zpk) {
        return 1;
    }
    int status = 0;
    // Deleted members are skipped; a failure on one member is reported and the rest are still
    // extracted, with 1 returned if any failed.
    for (const LiveMember& member : members(*zpk, false)) {
        const std::string relative = safeRelativePath(member.name);
        if (relative.empty()) {
            status = fail("refusing member name that leaves the folder: " + member.name);
            continue;
        }
        std::string content;
        if (!PackageDigests::readWhole(*zpk, member.name, content)) {
            status = fail(package + ": member " + member.name + " is corrupt: its stored data does not inflate");
            continue;
        }
        const fs::path target = fs::path(folder) / relative;
        std::error_code error;
        fs::create_directories(target.parent_path(), error);
        // The member's folders are made first; failing either step counts as the file not written.
        if (error || !writeWholeFile(target.string(), content)) {
            status = fail(target.string() + ": could not be written");
        }
    }
    return status;
}

int removeMember(const std::string& package, const std::string& name) {
    return changeCopy(package, [&](zp::IPackage& p, std::string& problem) {
        // Works on a copy through changeCopy, so a missing member leaves the package as it was.
        if (!p.removeFile(name.c_str())) {
            problem = package + ": no member " + name;
            return false;
        }
        // Removing the list itself leaves a package without one.
        return PackageDigests::isListName(name) || updateDigests(p, package, name, problem);
    });
}

int defragPackage(const std::string& package) {
    auto zpk = openOrComplain(package, 0);
    if (!zpk) {
        return 1;
    }
    // Defragments the package in place rather than on a copy; pending tables are flushed first so
    // the defragment works from the current state.
    zpk->flush();
    if (!zpk->defrag(nullptr, nullptr)) {
        return fail(package + ": defragmentation failed");
    }
    return 0;
}

int verifyPackage(const std::string& package) {
    auto zpk = openOrComplain(package, zp::OPEN_READONLY);
    if (!zpk) {
        return 1;
    }
    // Members out of offset order or overlapping read fine, but a writer would overwrite them.
    int status = zp::checkLayout(*zpk) > 0 ? fail(package + ": the member layout is damaged") : 0;
    // A member that a lookup of its own name does not find is read in place of another name.
    if (zp::checkNames(*zpk) > 0) {
        status = fail(package + ": a member does not answer to its name");
    }
    PackageDigests digests;
    std::string why;
    const PackageDigests::Load list = digests.load(*zpk, why);
    if (list == PackageDigests::Load::Unreadable) {
        status = fail(package + ": its digest list does not read: " + why);
    }
    // Counts every live member that reads whole, the digest list itself included, for the summary
    // line.
    std::size_t good = 0;
    for (const LiveMember& member : members(*zpk, false)) {
        std::string content;
        if (!PackageDigests::readWhole(*zpk, member.name, content)) {
            status = fail(package + ": member " + member.name + " is corrupt: its stored data does not inflate");
            continue;
        }
        ++good;
        // Without a readable list only readability is checked; the list is not compared against
        // itself.
        if (list != PackageDigests::Load::Read || PackageDigests::isListName(member.name)) {
            continue;
        }
        const std::string recorded = digests.find(member.name);
        // An empty result means the list has no line for this member.
        if (recorded.empty()) {
            status = fail(package + ": member " + member.name + " is not in the digest list");
        } else if (recorded != kelno::Sha256::hexOf(content)) {
            status = fail(package + ": member " + member.name + " differs from its digest in the digest list");
        }
    }
    if (list == PackageDigests::Load::Read) {
        // A line that names no member names a file that ships beside the package.
        const fs::path folder = fs::path(package).parent_path();
        for (const std::string& name : digests.names()) {
            if (zpk->hasFile(name.c_str())) {
                continue;
            }
            std::string content;
            // Such files are looked for in the package's own folder under the bare name recorded,
            // as recordBeside stored them.
            if (!readWholeFile((folder / name).string(), content)) {
                status = fail(package + ": member " + name +
                              " of the digest list is missing, and no file beside "
                              "the package has its name");
            } else if (digests.find(name) != kelno::Sha256::hexOf(content)) {
                status = fail(package + ": the file " + name + " beside it differs from its digest in the digest list");
            }
        }
    }
    // The summary prints only when every check passed; each failure above has already printed its
    // own line.
    if (status == 0) {
        std::printf("%s: %zu members read, %s\n", package.c_str(), good,
                    list == PackageDigests::Load::Read ? "each as its digest list records" : "no digest list");
    }
    return status;
}

} // namespace zpacktool
