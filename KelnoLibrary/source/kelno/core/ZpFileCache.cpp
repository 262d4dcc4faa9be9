#include "kelno/core/ZpFileCache.h"

#include "kelno/core/FileUtils.h"
#include "kelno/core/Log.h"

#include "platform/DurableFile.h"
#include "platform/HeldFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

std::mutex s_instanceMutex;
std::unique_ptr<ZpFileCache> s_instance;

// A plain file name: no folder of its own, and not one of the names that stand for folders.
bool isPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// Earlier versions wrote each copy beside the save under its member name flattened: every sound of
// the game lies under "sound/", so each of their copies begins with this.
constexpr const char* EARLIER_COPY_PREFIX = "sound_";

// The copies folder of a run that cannot write into COPIES_FOLDER: COPIES_FOLDER + "." + its process
// id. One game runs on a writable folder at a time, so every such folder a start finds is a leftover.
std::string ownCopiesFolderName() {
    return std::string(ZpFileCache::COPIES_FOLDER) + "." + std::to_string(::getpid());
}

bool isOwnCopiesFolderName(const std::string& name) {
    const std::string prefix = std::string(ZpFileCache::COPIES_FOLDER) + ".";
    return name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
           name.find_first_not_of("0123456789", prefix.size()) == std::string::npos;
}

// Whether a line of the copies list names a file of a copies folder (COPIES_FOLDER or a run's own);
// such files are removed with their folder, never by the line.
bool namesFileOfCopiesFolder(const std::string& line) {
    const std::size_t slash = line.find('/');
    if (slash == std::string::npos || !isPlainName(line.substr(slash + 1))) {
        return false;
    }
    const std::string folder = line.substr(0, slash);
    return folder == ZpFileCache::COPIES_FOLDER || isOwnCopiesFolderName(folder);
}

// Whether a line of the copies list names a sound copy of the game, the only files it removes: a
// file of a copies folder, or an earlier version's copy in the writable folder itself.
bool namesSoundCopy(const std::string& line) {
    if (namesFileOfCopiesFolder(line)) {
        return true;
    }
    return isPlainName(line) && line.compare(0, std::strlen(EARLIER_COPY_PREFIX), EARLIER_COPY_PREFIX) == 0;
}

// The reasons a folder cannot be written to: its permissions (another user's, a mode without write),
// a read-only or immutable file system.
bool deniesWriting(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
}

// Whether this process may make files in the folder open on fd: the effective ids decide, as for the
// writes themselves (the super-user may write into another user's folder of mode 0555; nobody into
// one of a read-only or immutable file system). errno says why not.
bool canWriteInto(int fd) {
    return ::faccessat(fd, ".", W_OK | X_OK, AT_EACCESS) == 0;
}

std::string readAll(int fd) {
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return text;
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
}

// The list holds a line for each copy of a run: a list of more is no list the game wrote.
constexpr std::size_t MAX_LIST_BYTES = 1024 * 1024;

// The list of copies in the writable folder, opened to add to it: never through a link, and only a
// plain file of one name. A list that also goes by another name (a backup of the folder made with
// cp -al) is first replaced by a copy of the game's own, so that the other name's file never changes.
int openListToAdd(int folderFd) {
    const int flags = O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd = ::openat(folderFd, ZpFileCache::COPIES_LIST, flags, 0644);
        if (fd < 0) {
            return -1;
        }
        struct stat status {};
        if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
            ::close(fd);
            errno = EEXIST;
            return -1;
        }
        if (status.st_nlink == 1) {
            return fd;
        }
        ::close(fd);
        if (!cocos2d::keepOwnCopy(folderFd, ZpFileCache::COPIES_LIST, MAX_LIST_BYTES)) {
            errno = EEXIST;
            return -1;
        }
    }
    errno = EEXIST;
    return -1;
}

// Where this run's copies go, for the log line of a copies folder that keeps entries: beside them in
// COPIES_FOLDER, or (when this run cannot make files in it, another user's say) into a folder of the
// run's own; nothing to say of a leftover folder of a run's own. Names this run cannot remove (another
// user's, in a folder of mode 1777) may be the names of its copies: those send it to a folder of its
// own too.
const char* whereThisRunsCopiesGo(const std::string& name, int copiesFd, bool namesKept) {
    if (name != ZpFileCache::COPIES_FOLDER) {
        return "";
    }
    if (!canWriteInto(copiesFd)) {
        return ", and this run's copies go into a folder of its own (it cannot write into this one)";
    }
    return namesKept ? ", and this run's copies go beside them (into a folder of its own once a copy's name is taken)"
                     : ", and this run's copies go beside them";
}

// Empties a copies folder (COPIES_FOLDER or a run's own) that a run which did not end left: the
// folder itself, never through a link. Every name in it that is not a folder goes, a link or a file
// of other names by its name only; a folder in it is left as it is, and so is the copies folder then.
// Answers how many names went.
int emptyCopiesFolder(int folderFd, const std::string& folderPath, const std::string& name) {
    const int copiesFd = ::openat(folderFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    DIR* copies = copiesFd < 0 ? nullptr : ::fdopendir(copiesFd);
    if (copies == nullptr) {
        // None, or a link or a file of that name, or a folder this run cannot read: for COPIES_FOLDER,
        // the run's first copy says so.
        if (copiesFd >= 0) {
            ::close(copiesFd);
        }
        return 0;
    }
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(copies)) {
        const std::string entryName = entry->d_name;
        if (entryName != "." && entryName != "..") {
            names.push_back(entryName);
        }
    }
    int removed = 0;
    int kept = 0;
    bool namesKept = false;
    for (const std::string& entryName : names) {
        struct stat status {};
        if (::fstatat(::dirfd(copies), entryName.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISDIR(status.st_mode)) {
            ++kept;
        } else if (::unlinkat(::dirfd(copies), entryName.c_str(), 0) == 0) {
            ++removed;
        } else if (errno != ENOENT) {
            ++kept;
            namesKept = true;
        }
    }
    const char* copiesGo = whereThisRunsCopiesGo(name, ::dirfd(copies), namesKept);
    ::closedir(copies);
    if (::unlinkat(folderFd, name.c_str(), AT_REMOVEDIR) != 0 && kept > 0) {
        kelno::logTag("FileLog",
                      "%s%s holds %d entries that are no sound copies (folders, or names that cannot be removed); "
                      "they are left as they are%s",
                      folderPath.c_str(), name.c_str(), kept, copiesGo);
    }
    return removed;
}

// The copies folders of runs that could not write into COPIES_FOLDER and did not end, by their names.
std::vector<std::string> ownCopiesFoldersIn(int folderFd) {
    std::vector<std::string> found;
    const int listed = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* folder = listed < 0 ? nullptr : ::fdopendir(listed);
    if (folder == nullptr) {
        if (listed >= 0) {
            ::close(listed);
        }
        return found;
    }
    while (const dirent* entry = ::readdir(folder)) {
        if (isOwnCopiesFolderName(entry->d_name)) {
            found.push_back(entry->d_name);
        }
    }
    ::closedir(folder);
    return found;
}

// The copies folder of that name in the writable folder, made when there is none (a folder there
// already is one a start could not empty, a folder in it: the copies are new files beside what it
// holds), opened itself, never through a link. -1 with errno when it is not a folder (ELOOP, ENOTDIR),
// cannot be made or opened, or this run cannot make files in it.
int openCopiesFolder(int folderFd, const char* name) {
    if (::mkdirat(folderFd, name, 0755) != 0 && errno != EEXIST) {
        return -1;
    }
    const int fd = ::openat(folderFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0 && !canWriteInto(fd)) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

} // namespace

ZpFileCache* ZpFileCache::getInstance() {
    std::lock_guard<std::mutex> lock(s_instanceMutex);
    if (!s_instance) {
        s_instance.reset(new ZpFileCache());
    }
    return s_instance.get();
}

void ZpFileCache::destroyInstance() {
    std::unique_ptr<ZpFileCache> instance;
    {
        std::lock_guard<std::mutex> lock(s_instanceMutex);
        instance = std::move(s_instance);
    }
    if (!instance) {
        return;
    }
    // Whenever the run asked for a copy, also when none could be made.
    const std::size_t made = instance->m_copies.size() + instance->m_leftCopies.size();
    const std::size_t notMade = instance->m_notCopied.size();
    if (notMade > 0) {
        kelno::logTag("FileLog",
                      "sound copies made in this run: %zu (removed at its end); %zu could not be made, and those "
                      "sounds are not heard",
                      made, notMade);
    } else if (made > 0) {
        kelno::logTag("FileLog", "sound copies made in this run: %zu (removed at its end)", made);
    }
}

ZpFileCache::~ZpFileCache() {
    // Only what this run wrote, where it wrote it; the list last, so that a run killed on the way still
    // leaves it (a start empties the copies folder with or without it).
    for (const std::string& copy : m_copies) {
        ::unlinkat(m_copiesFd, copy.c_str(), 0);
    }
    for (const std::string& copy : m_leftCopies) {
        ::unlinkat(m_leftFd, copy.c_str(), 0);
    }
    if (m_copiesFd >= 0) {
        ::close(m_copiesFd);
        // The copies folder, when it is empty; never a file or a link of that name.
        ::unlinkat(m_folderFd, m_copiesName.c_str(), AT_REMOVEDIR);
    }
    if (m_leftFd >= 0) {
        ::close(m_leftFd);
        ::unlinkat(m_folderFd, COPIES_FOLDER, AT_REMOVEDIR);
    }
    if (m_listFd >= 0) {
        ::close(m_listFd);
        ::unlinkat(m_folderFd, COPIES_LIST, 0);
    }
    if (m_folderFd >= 0) {
        ::close(m_folderFd);
    }
}

int ZpFileCache::removeLeftoverCopies() {
    const std::string folder = kelno::FileUtils::getInstance()->getWritablePath();
    const std::string listPath = folder + COPIES_LIST;
    const int folderFd = cocos2d::HeldFolder::openFolder(folder);
    if (folderFd < 0) {
        return 0;
    }
    // The list, for the copies an earlier version wrote beside the save; it is read, never written, so
    // a list of other names too (a backup's) is read as well. A link of that name is not followed.
    const int listFd = ::openat(folderFd, COPIES_LIST, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat status {};
    const bool listed = listFd >= 0 && ::fstat(listFd, &status) == 0 && S_ISREG(status.st_mode);
    if (listFd < 0 ? errno != ENOENT : !listed) {
        kelno::logTag("FileLog", "%s is not a file of the game's own (a link or a folder); it is left as it is",
                      listPath.c_str());
    }
    const std::string list = listed ? readAll(listFd) : std::string();
    if (listFd >= 0) {
        ::close(listFd);
    }
    int removed = 0;
    std::size_t at = 0;
    while (at < list.size()) {
        const std::size_t end = std::min(list.find('\n', at), list.size());
        const std::string name = list.substr(at, end - at);
        at = end + 1;
        if (name.empty()) {
            continue;
        }
        if (!namesSoundCopy(name)) {
            kelno::logTag("FileLog", "%s names %s, which is no sound copy of the game; it is left as it is",
                          listPath.c_str(), name.c_str());
            continue;
        }
        // The copies folders' own are removed with them, below.
        if (!namesFileOfCopiesFolder(name) && ::unlinkat(folderFd, name.c_str(), 0) == 0) {
            ++removed;
        }
    }
    removed += emptyCopiesFolder(folderFd, folder, COPIES_FOLDER);
    for (const std::string& own : ownCopiesFoldersIn(folderFd)) {
        removed += emptyCopiesFolder(folderFd, folder, own);
    }
    // The list last: a start killed before this point finds it again.
    if (listed) {
        ::unlinkat(folderFd, COPIES_LIST, 0);
    }
    ::close(folderFd);
    if (removed > 0) {
        kelno::logTag("FileLog", "removed %d sound copies left in %s by a run that did not end", removed,
                      folder.c_str());
    }
    return removed;
}

void ZpFileCache::addPackage(const std::string& name) {
    for (const auto& mounted : m_packages) {
        if (mounted.first == name) {
            return;
        }
    }
    const std::string fullPath = kelno::FileUtils::getInstance()->fullPathForFilename(name);
    if (fullPath.empty()) {
        kelno::logTag("FileLog",
                      "the resource package %s is not found; every resource is looked for as a file of "
                      "its own",
                      name.c_str());
        return;
    }
    std::shared_ptr<zp::IPackage> package = zp::openPackage(fullPath.c_str(), zp::OPEN_READONLY);
    if (!package) {
        kelno::logTag("FileLog",
                      "the resource package %s does not open as a package; every resource is looked for "
                      "as a file of its own",
                      fullPath.c_str());
        return;
    }
    m_packages.emplace_back(name, std::move(package));
}

bool ZpFileCache::hasFile(const std::string& name) const {
    return std::any_of(m_packages.begin(), m_packages.end(),
                       [&](const auto& mounted) { return mounted.second->hasFile(name.c_str()); });
}

std::uint32_t ZpFileCache::getFileSize(const std::string& name) const {
    for (const auto& mounted : m_packages) {
        zp::ReadFilePtr file = zp::openReadFile(*mounted.second, name.c_str());
        if (file && file->size() != 0) {
            return file->size();
        }
    }
    return 0;
}

std::string ZpFileCache::getString(const std::string& name) const {
    for (const auto& mounted : m_packages) {
        zp::ReadFilePtr file = zp::openReadFile(*mounted.second, name.c_str());
        if (!file || file->size() == 0) {
            continue;
        }
        std::string content(file->size(), '\0');
        if (file->read(reinterpret_cast<zp::u8*>(&content[0]), file->size()) == file->size()) {
            return content;
        }
    }
    return {};
}

std::uint32_t ZpFileCache::getData(const std::string& name, unsigned char* buffer, std::size_t capacity) const {
    for (const auto& mounted : m_packages) {
        zp::ReadFilePtr file = zp::openReadFile(*mounted.second, name.c_str());
        if (!file || file->size() == 0) {
            continue;
        }
        if (file->size() > capacity) {
            return 0;
        }
        return file->read(buffer, file->size());
    }
    return 0;
}

bool ZpFileCache::prepareCopies() {
    if (m_copiesFd >= 0) {
        return true;
    }
    if (m_copiesRefused || !openFolderAndList()) {
        return false;
    }
    m_copiesFd = openCopiesFolder(m_folderFd, COPIES_FOLDER);
    if (m_copiesFd >= 0) {
        m_copiesName = COPIES_FOLDER;
        return true;
    }
    if (errno == ELOOP || errno == ENOTDIR) {
        m_copiesRefused = true;
        kelno::logTag("FileLog",
                      "%s%s is not a folder (a link or a file); it is left as it is and no sound is copied in "
                      "this run (the packaged sounds are not heard): remove it",
                      m_folderPath.c_str(), COPIES_FOLDER);
        return false;
    }
    const int error = errno;
    if (!deniesWriting(error)) {
        return false;
    }
    return useOwnCopiesFolder(std::string(COPIES_FOLDER) + " cannot be written by this run (" + std::strerror(error) +
                              ")");
}

bool ZpFileCache::openFolderAndList() {
    if (m_folderFd < 0) {
        m_folderPath = kelno::FileUtils::getInstance()->getWritablePath();
        // The held folder itself: the copies go into it wherever its path leads meanwhile.
        m_folderFd = cocos2d::HeldFolder::openFolder(m_folderPath);
        if (m_folderFd < 0) {
            return false;
        }
    }
    // The list first: a run that ends before its first copy leaves a list to find the folder by.
    if (m_listFd < 0) {
        m_listFd = openListToAdd(m_folderFd);
        if (m_listFd < 0) {
            if (errno == EEXIST || errno == ELOOP || errno == EISDIR || errno == ENXIO) {
                m_copiesRefused = true;
                kelno::logTag("FileLog",
                              "%s%s is not a file of the game's own (a link or a folder); it is left as it is and "
                              "no sound is copied in this run",
                              m_folderPath.c_str(), COPIES_LIST);
            }
            return false;
        }
    }
    return true;
}

bool ZpFileCache::useOwnCopiesFolder(const std::string& why) {
    // A COPIES_FOLDER this run cannot write into (another user's, left by a run as the super-user), or
    // whose names it cannot take: the start cannot empty it either, nor could any later run of this
    // user. The run's copies go into a folder of its own instead, so that its sounds are heard.
    const std::string own = ownCopiesFolderName();
    kelno::logTag("FileLog", "%s%s; its sound copies go into %s%s, removed at its end", m_folderPath.c_str(),
                  why.c_str(), m_folderPath.c_str(), own.c_str());
    m_copiesFd = openCopiesFolder(m_folderFd, own.c_str());
    if (m_copiesFd < 0) {
        m_copiesRefused = true;
        kelno::logTag("FileLog", "%s%s cannot be made or written (%s); no sound is copied in this run",
                      m_folderPath.c_str(), own.c_str(), std::strerror(errno));
        return false;
    }
    m_copiesName = own;
    return true;
}

bool ZpFileCache::leaveCopiesFolder(const std::string& flatName, int error) {
    // The copies made in COPIES_FOLDER so far stay there, in use, until the run's end.
    m_leftFd = m_copiesFd;
    m_copiesFd = -1;
    m_leftCopies = std::move(m_copies);
    m_copies.clear();
    std::string why =
        std::string(COPIES_FOLDER) + "/" + flatName + " cannot be made by this run (" + std::strerror(error);
    if (error == EEXIST) {
        why += ": the name is taken by what is not this run's to remove, another user's file or a folder";
    }
    return useOwnCopiesFolder(why + ")");
}

int ZpFileCache::createCopy(const std::string& flatName, int& error) {
    error = 0;
    // Named before it exists: a run that ends before the copy is removed leaves a name to find it by.
    if (!addToList(m_copiesName + "/" + flatName + "\n")) {
        return -1;
    }
    // A new file, or none: whatever is there under that name is not this run's.
    const int fd = ::openat(m_copiesFd, flatName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = errno;
    }
    return fd;
}

bool ZpFileCache::addToList(const std::string& line) {
    if (m_listFd < 0) {
        return false;
    }
    // A list that has come to have another name meanwhile (a backup made while the game runs) is made
    // the game's own again before a line goes in.
    struct stat status {};
    if (::fstat(m_listFd, &status) == 0 && status.st_nlink > 1) {
        ::close(m_listFd);
        m_listFd = openListToAdd(m_folderFd);
        if (m_listFd < 0) {
            m_copiesRefused = true;
            return false;
        }
    }
    return cocos2d::writeAll(m_listFd, line);
}

std::string ZpFileCache::extractFile(const std::string& name) {
    const auto known = m_extracted.find(name);
    if (known != m_extracted.end()) {
        return known->second;
    }
    const std::string content = getString(name);
    if (content.empty()) {
        return {};
    }
    std::string flatName = name;
    std::replace(flatName.begin(), flatName.end(), '/', '_');
    if (!makeCopy(flatName, content)) {
        if (std::find(m_notCopied.begin(), m_notCopied.end(), name) == m_notCopied.end()) {
            m_notCopied.push_back(name);
        }
        return {};
    }
    m_copies.push_back(flatName);
    m_notCopied.erase(std::remove(m_notCopied.begin(), m_notCopied.end(), name), m_notCopied.end());
    const std::string path = m_folderPath + m_copiesName + "/" + flatName;
    m_extracted[name] = path;
    return path;
}

bool ZpFileCache::makeCopy(const std::string& flatName, const std::string& content) {
    if (!cocos2d::HeldFolder::stillHeld() || !prepareCopies()) {
        return false;
    }
    int error = 0;
    int fd = createCopy(flatName, error);
    // A name in COPIES_FOLDER taken by what the start could not remove (another user's copy in a folder
    // of mode 1777, where each removes only their own), or a folder that no longer lets this run write:
    // this copy and the rest go into the run's own folder.
    if (fd < 0 && m_copiesName == COPIES_FOLDER && (error == EEXIST || deniesWriting(error)) &&
        leaveCopiesFolder(flatName, error)) {
        fd = createCopy(flatName, error);
    }
    if (fd < 0) {
        return false;
    }
    const bool written = cocos2d::writeAll(fd, content);
    if (::close(fd) != 0 || !written) {
        ::unlinkat(m_copiesFd, flatName.c_str(), 0);
        return false;
    }
    return true;
}

namespace kelno {

std::string resolveAudioPath(const std::string& path, const std::function<std::string(const std::string&)>& fullPath) {
    const std::string extracted = ZpFileCache::getInstance()->extractFile(path);
    if (!extracted.empty()) {
        return extracted;
    }
    return fullPath ? fullPath(path) : path;
}

} // namespace kelno
