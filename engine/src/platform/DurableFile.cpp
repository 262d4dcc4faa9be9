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

// The names a kept file may take, in order: name.bad, name.bad.2, ...
std::string asideName(const std::string& name, int number) {
    return name + ".bad" + (number == 1 ? std::string() : "." + std::to_string(number));
}

// The full path of a name that asideName gave for the file at path.
std::string besidePath(const std::string& path, const std::string& name, const std::string& aside) {
    return path.substr(0, path.size() - name.size()) + aside;
}

constexpr int kAsideNames = 1000;

// Every write of this file goes into the folder the process holds, or nowhere (see HeldFolder).
bool mayWrite() {
    if (HeldFolder::stillHeld())
        return true;
    errno = ESTALE;
    return false;
}

// A new file of the writer's own under name, or none (errno). What is there under that name was left by
// a run that did not end, or put there by someone else: its name is removed, never followed.
int openNewFile(int folder, const std::string& name) {
    if (::unlinkat(folder, name.c_str(), 0) != 0 && errno != ENOENT)
        return -1;
    return ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
}

// The whole of the regular file open at fd, when it holds at most maxBytes.
bool readAllOf(int fd, std::string& content, size_t maxBytes) {
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof(buffer));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        if (content.size() + static_cast<size_t>(n) > maxBytes) {
            errno = EFBIG;
            return false;
        }
        content.append(buffer, static_cast<size_t>(n));
    }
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
    const FolderOfFile folder(path);
    if (folder.fd() < 0)
        return false;
    return replaceFileIn(folder.fd(), folder.name(), content);
}

bool replaceFileIn(int folder, const std::string& name, const std::string& content) {
    const std::string temp = name + ".tmp";
    int fd = openNewFile(folder, temp);
    if (fd < 0)
        return false;
    bool ok = writeAllAndSync(fd, content);
    int failure = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        failure = errno;
    }
    if (ok && ::renameat(folder, temp.c_str(), folder, name.c_str()) != 0) {
        ok = false;
        failure = errno;
    }
    if (!ok) {
        ::unlinkat(folder, temp.c_str(), 0);
        errno = failure;
        return false;
    }
    // A rename is only durable once the folder that holds the name is synced too.
    ::fsync(folder);
    return true;
}

bool keepOwnCopy(int folder, const std::string& name, size_t maxBytes) {
    int fd = ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return false;
    }
    if (status.st_nlink == 1) {
        ::close(fd);
        return true;
    }
    std::string content;
    const bool read = readAllOf(fd, content, maxBytes);
    const int error = errno;
    ::close(fd);
    if (!read) {
        errno = error;
        return false;
    }
    return replaceFileIn(folder, name, content);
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
    if (!readAllOf(fd, content, maxBytes)) {
        // It grew while it was read.
        const bool grew = errno == EFBIG;
        problem = grew ? "more than " + std::to_string(maxBytes) + " bytes" : std::strerror(errno);
        content.clear();
        ::close(fd);
        return grew ? StoredFile::TooLarge : StoredFile::Unreadable;
    }
    ::close(fd);
    return StoredFile::Read;
}

std::string keepCopyAside(const std::string& path, const std::string& content) {
    if (!mayWrite())
        return std::string();
    const FolderOfFile folder(path);
    if (folder.fd() < 0)
        return std::string();
    for (int number = 1; number <= kAsideNames; ++number) {
        const std::string name = asideName(folder.name(), number);
        int fd = ::openat(folder.fd(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return std::string();
        }
        bool ok = writeAllAndSync(fd, content);
        ok = ::close(fd) == 0 && ok;
        if (!ok) {
            ::unlinkat(folder.fd(), name.c_str(), 0);
            return std::string();
        }
        // The copy's name is durable too: a caller may remove or replace the original next.
        ::fsync(folder.fd());
        return besidePath(path, folder.name(), name);
    }
    return std::string();
}

std::string moveAside(const std::string& path) {
    if (!mayWrite())
        return std::string();
    const FolderOfFile folder(path);
    if (folder.fd() < 0)
        return std::string();
    const char* const from = folder.name().c_str();
    for (int number = 1; number <= kAsideNames; ++number) {
        const std::string name = asideName(folder.name(), number);
        // A rename that never replaces an existing name; where the file system has none, a second
        // name for the file (a link never replaces either), then the first name removed.
        if (::renameat2(folder.fd(), from, folder.fd(), name.c_str(), RENAME_NOREPLACE) == 0) {
            ::fsync(folder.fd());
            return besidePath(path, folder.name(), name);
        }
        if (errno == EEXIST)
            continue;
        if (errno != EINVAL && errno != ENOSYS)
            return std::string();
        if (::linkat(folder.fd(), from, folder.fd(), name.c_str(), 0) != 0) {
            if (errno == EEXIST)
                continue;
            return std::string();
        }
        if (::unlinkat(folder.fd(), from, 0) != 0) {
            ::unlinkat(folder.fd(), name.c_str(), 0);
            return std::string();
        }
        ::fsync(folder.fd());
        return besidePath(path, folder.name(), name);
    }
    return std::string();
}

bool removeFileDurably(const std::string& path) {
    if (!mayWrite())
        return false;
    const FolderOfFile folder(path);
    if (folder.fd() < 0)
        return false;
    if (::unlinkat(folder.fd(), folder.name().c_str(), 0) != 0 && errno != ENOENT)
        return false;
    ::fsync(folder.fd());
    return true;
}

} // namespace cocos2d
