#include "kelno/core/ZpFileCache.h"

#include "kelno/core/FileUtils.h"
#include "kelno/core/Log.h"

#include "platform/DurableFile.h"
#include "platform/HeldFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>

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

// The lines of the list that name a file of the copies folder begin with this.
std::string copiesFolderPrefix() {
    return std::string(ZpFileCache::COPIES_FOLDER) + "/";
}

// Whether a line of the copies list names a sound copy of the game, the only files it removes: a
// file of the copies folder, or an earlier version's copy in the writable folder itself.
bool namesSoundCopy(const std::string& line) {
    const std::string folder = copiesFolderPrefix();
    if (line.compare(0, folder.size(), folder) == 0) {
        return isPlainName(line.substr(folder.size()));
    }
    return isPlainName(line) && line.compare(0, std::strlen(EARLIER_COPY_PREFIX), EARLIER_COPY_PREFIX) == 0;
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

// The list of copies in the writable folder, opened to add to it: never through a link, and only a
// plain file of one name (a file the list shares with another name would take its lines).
int openListToAdd(int folderFd) {
    const int fd =
        ::openat(folderFd, ZpFileCache::COPIES_LIST, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        return -1;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_nlink != 1) {
        ::close(fd);
        errno = EEXIST;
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
}

ZpFileCache::~ZpFileCache() {
    // Only what this run wrote, where it wrote it.
    for (const std::string& copy : m_copies) {
        ::unlinkat(m_copiesFd, copy.c_str(), 0);
    }
    if (m_listFd >= 0) {
        ::close(m_listFd);
        ::unlinkat(m_folderFd, COPIES_LIST, 0);
    }
    if (m_copiesFd >= 0) {
        ::close(m_copiesFd);
        // The folder this run made, when it is empty; never a file or a link of that name.
        ::unlinkat(m_folderFd, COPIES_FOLDER, AT_REMOVEDIR);
    }
    if (m_folderFd >= 0) {
        ::close(m_folderFd);
    }
}

int ZpFileCache::removeLeftoverCopies() {
    const std::string folder = kelno::FileUtils::getInstance()->getWritablePath();
    const std::string listPath = folder + COPIES_LIST;
    const int folderFd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) {
        return 0;
    }
    const int listFd = ::openat(folderFd, COPIES_LIST, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (listFd < 0) {
        ::close(folderFd);
        return 0;
    }
    struct stat status {};
    if (::fstat(listFd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_nlink != 1) {
        ::close(listFd);
        ::close(folderFd);
        kelno::logTag("FileLog",
                      "%s is not a file of the game's own (a link or a file of more than one name); it is left as "
                      "it is",
                      listPath.c_str());
        return 0;
    }
    const std::string list = readAll(listFd);
    ::close(listFd);
    // The copies folder itself, never through a link: a link of that name could lead to the player's
    // files.
    const int copiesFd = ::openat(folderFd, COPIES_FOLDER, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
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
        const std::string inCopies = copiesFolderPrefix();
        const bool ofCopiesFolder = name.compare(0, inCopies.size(), inCopies) == 0;
        if (ofCopiesFolder && copiesFd < 0) {
            continue;
        }
        const int result = ofCopiesFolder ? ::unlinkat(copiesFd, name.c_str() + inCopies.size(), 0)
                                          : ::unlinkat(folderFd, name.c_str(), 0);
        if (result == 0) {
            ++removed;
        }
    }
    if (copiesFd >= 0) {
        ::close(copiesFd);
    }
    ::unlinkat(folderFd, COPIES_LIST, 0);
    // Only an empty folder goes: never a file or a link of that name.
    ::unlinkat(folderFd, COPIES_FOLDER, AT_REMOVEDIR);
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
    if (m_copiesRefused) {
        return false;
    }
    if (m_folderFd < 0) {
        m_folderPath = kelno::FileUtils::getInstance()->getWritablePath();
        m_folderFd = ::open(m_folderPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (m_folderFd < 0) {
            return false;
        }
    }
    // The list first: a run that ends before its first copy leaves a list to find the folder by.
    if (m_listFd < 0) {
        m_listFd = openListToAdd(m_folderFd);
        if (m_listFd < 0) {
            if (errno == EEXIST || errno == ELOOP || errno == EISDIR) {
                m_copiesRefused = true;
                kelno::logTag("FileLog",
                              "%s%s is not a file of the game's own (a link or a file of more than one name); it "
                              "is left as it is and no sound is copied in this run",
                              m_folderPath.c_str(), COPIES_LIST);
            }
            return false;
        }
    }
    if (::mkdirat(m_folderFd, COPIES_FOLDER, 0755) != 0) {
        if (errno == EEXIST) {
            // A start removes the copies folder of a run that did not end: one that is still there is
            // someone else's, or a link or a file.
            m_copiesRefused = true;
            kelno::logTag("FileLog",
                          "%s%s was there before this run's first sound copy and is not the run's own; it is left as "
                          "it is and no sound is copied in this run (the packaged sounds are not heard): remove it",
                          m_folderPath.c_str(), COPIES_FOLDER);
        }
        return false;
    }
    m_copiesFd = ::openat(m_folderFd, COPIES_FOLDER, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    return m_copiesFd >= 0;
}

std::string ZpFileCache::extractFile(const std::string& name) {
    const auto known = m_extracted.find(name);
    if (known != m_extracted.end()) {
        return known->second;
    }
    const std::string content = getString(name);
    if (content.empty() || !cocos2d::HeldFolder::stillHeld() || !prepareCopies()) {
        return {};
    }
    std::string flatName = name;
    std::replace(flatName.begin(), flatName.end(), '/', '_');
    // Named before it exists: a run that ends before the copy is removed leaves a name to find it by.
    if (!cocos2d::writeAll(m_listFd, copiesFolderPrefix() + flatName + "\n")) {
        return {};
    }
    // A new file, or none: whatever is there under that name is not this run's.
    const int fd = ::openat(m_copiesFd, flatName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        return {};
    }
    const bool written = cocos2d::writeAll(fd, content);
    if (::close(fd) != 0 || !written) {
        ::unlinkat(m_copiesFd, flatName.c_str(), 0);
        return {};
    }
    m_copies.push_back(flatName);
    const std::string path = m_folderPath + COPIES_FOLDER + "/" + flatName;
    m_extracted[name] = path;
    return path;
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
