#include "platform/DurableFile.h"

#include "platform/HeldFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace cocos2d {

namespace {

// A rename is only durable once the folder that holds the name is synced too.
bool syncFolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// The names a kept file may take, in order: path.bad, path.bad.2, ...
std::string asideName(const std::string& path, int number) {
    return path + ".bad" + (number == 1 ? std::string() : "." + std::to_string(number));
}

constexpr int kAsideNames = 1000;

// Every write of this file goes into the folder the process holds, or nowhere (see HeldFolder).
bool mayWrite() {
    if (HeldFolder::stillHeld())
        return true;
    errno = ESTALE;
    return false;
}

} // namespace

bool writeAll(int fd, const std::string& content) {
    size_t done = 0;
    while (done < content.size()) {
        ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

bool writeAllAndSync(int fd, const std::string& content) {
    return writeAll(fd, content) && ::fsync(fd) == 0;
}

bool replaceFileDurably(const std::string& path, const std::string& content) {
    if (!mayWrite())
        return false;
    const std::string temp = path + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    bool ok = writeAllAndSync(fd, content);
    int failure = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        failure = errno;
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        failure = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        errno = failure;
        return false;
    }
    syncFolderOf(path);
    return true;
}

StoredFile readWholeFile(const std::string& path, std::string& content, std::string& problem, size_t maxBytes) {
    content.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return StoredFile::Absent;
        problem = std::strerror(errno);
        return StoredFile::Unreadable;
    }
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        problem = "not a regular file";
        ::close(fd);
        return StoredFile::Unreadable;
    }
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
        problem = std::to_string(info.st_size) + " bytes";
        ::close(fd);
        return StoredFile::TooLarge;
    }
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof(buffer));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            problem = std::strerror(errno);
            ::close(fd);
            return StoredFile::Unreadable;
        }
        if (n == 0)
            break;
        if (content.size() + static_cast<size_t>(n) > maxBytes) {
            // It grew while it was read.
            problem = "more than " + std::to_string(maxBytes) + " bytes";
            content.clear();
            ::close(fd);
            return StoredFile::TooLarge;
        }
        content.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return StoredFile::Read;
}

std::string keepCopyAside(const std::string& path, const std::string& content) {
    if (!mayWrite())
        return std::string();
    for (int number = 1; number <= kAsideNames; ++number) {
        const std::string name = asideName(path, number);
        int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return std::string();
        }
        bool ok = writeAllAndSync(fd, content);
        ok = ::close(fd) == 0 && ok;
        if (!ok) {
            ::unlink(name.c_str());
            return std::string();
        }
        // The copy's name is durable too: a caller may remove or replace the original next.
        syncFolderOf(name);
        return name;
    }
    return std::string();
}

std::string moveAside(const std::string& path) {
    if (!mayWrite())
        return std::string();
    for (int number = 1; number <= kAsideNames; ++number) {
        const std::string name = asideName(path, number);
        // A rename that never replaces an existing name; where the file system has none, a second
        // name for the file (a link never replaces either), then the first name removed.
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0) {
            syncFolderOf(path);
            return name;
        }
        if (errno == EEXIST)
            continue;
        if (errno != EINVAL && errno != ENOSYS)
            return std::string();
        if (::link(path.c_str(), name.c_str()) != 0) {
            if (errno == EEXIST)
                continue;
            return std::string();
        }
        if (::unlink(path.c_str()) != 0) {
            ::unlink(name.c_str());
            return std::string();
        }
        syncFolderOf(path);
        return name;
    }
    return std::string();
}

} // namespace cocos2d
