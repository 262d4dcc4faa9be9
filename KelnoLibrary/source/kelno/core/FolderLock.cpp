#include "kelno/core/FolderLock.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace kelno {

namespace {

// The holder's process id as the holder file in the folder holds it ("" when it holds none that
// reads). The file is only read: a start that finds the folder in use changes nothing in it.
std::string holderIn(int folderFd) {
    const int fd = ::openat(folderFd, FolderLock::FILE_NAME, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        return std::string();
    }
    char text[24] = {};
    const ssize_t read = ::pread(fd, text, sizeof text - 1, 0);
    ::close(fd);
    if (read <= 0) {
        return std::string();
    }
    std::string pid(text, static_cast<std::size_t>(read));
    pid = pid.substr(0, pid.find('\n'));
    if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) {
        return std::string();
    }
    return pid;
}

int lockWithoutWaiting(int fd) {
    int result = 0;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    return result;
}

// The reasons a folder cannot be written to: its permissions, a read-only or immutable file system.
bool deniesWriting(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
}

// A folder that the effective ids may write and enter but not read (mode 0300, say): it cannot be
// opened to be locked.
bool writableButNotReadable(const std::string& folder) {
    return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0 &&
           ::faccessat(AT_FDCWD, folder.c_str(), R_OK, AT_EACCESS) != 0;
}

// Whether name is FILE_NAME + "." + a process id: the new holder file of a start, before it takes the
// holder file's name.
bool isHolderNote(const std::string& name) {
    const std::string prefix = std::string(FolderLock::FILE_NAME) + ".";
    return name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
           name.find_first_not_of("0123456789", prefix.size()) == std::string::npos;
}

std::string inUseBy(int folderFd) {
    const std::string holder = holderIn(folderFd);
    return holder.empty() ? "another process holds it" : "process " + holder + " holds it";
}

} // namespace

FolderLock::~FolderLock() {
    release();
}

std::string FolderLock::pathIn(const std::string& folder) {
    if (folder.empty() || folder.back() == '/') {
        return folder + FILE_NAME;
    }
    return folder + "/" + FILE_NAME;
}

FolderLock::Result FolderLock::take(const std::string& folder, std::string& problem) {
    if (isHeld()) {
        return Result::Taken;
    }
    // Close-on-exec: a program the game starts (the browser for a link) must not inherit the lock and
    // keep the folder locked after the game has ended.
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) {
        const int error = errno;
        if (error == EACCES && writableButNotReadable(folder)) {
            problem = std::strerror(error);
            return Result::Unreadable;
        }
        problem = "cannot open the folder " + folder + ": " + std::strerror(error);
        return deniesWriting(error) ? Result::Unwritable : Result::Failed;
    }
    if (lockWithoutWaiting(folderFd) != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK) {
            problem = inUseBy(folderFd);
            ::close(folderFd);
            return Result::InUse;
        }
        ::close(folderFd);
        problem = "cannot lock " + folder + ": " + std::strerror(error);
        return Result::Failed;
    }
    // A folder the game cannot write would lose every save of the run: checked before the game runs.
    // The effective ids decide, as for the writes themselves.
    if (::faccessat(folderFd, ".", W_OK, AT_EACCESS) != 0) {
        const int error = errno;
        ::close(folderFd);
        problem = std::strerror(error);
        return deniesWriting(error) ? Result::Unwritable : Result::Failed;
    }
    m_folderFd = folderFd;
    const Result holder = takeHolderFile(folder, problem);
    if (holder != Result::Taken) {
        release();
    }
    return holder;
}

FolderLock::Result FolderLock::takeHolderFile(const std::string& folder, std::string& problem) {
    const std::string path = pathIn(folder);
    // The file found there is only looked at and locked, never followed nor written.
    const int found = ::openat(m_folderFd, FILE_NAME, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (found < 0 && errno != ENOENT) {
        const int error = errno;
        if (error == ELOOP) {
            problem = path + " is a link, not a file of the game's own; it is left as it is: remove it, and start "
                             "the game again";
            return Result::Failed;
        }
        problem = "cannot open " + path + ": " + std::strerror(error);
        return deniesWriting(error) ? Result::Unwritable : Result::Failed;
    }
    if (found >= 0) {
        struct stat status {};
        if (::fstat(found, &status) != 0 || !S_ISREG(status.st_mode)) {
            ::close(found);
            problem = path + " is not a plain file, not a file of the game's own; it is left as it is: remove it, "
                             "and start the game again";
            return Result::Failed;
        }
        if (status.st_nlink > 1) {
            // A file of other names too: a backup of a folder made with cp -al (maybe of a game running
            // there now, whose holder file it shares) or a file of the player's. Its lock is no sign of
            // a game on this folder, and it keeps its names and what it holds: the new file only takes
            // this name from it.
            ::close(found);
        } else {
            const Result earlier = lockFoundHolderFile(found, path, problem);
            if (earlier != Result::Taken) {
                return earlier;
            }
        }
    }
    // Without the note the lock holds all the same; only the message of a second start loses the
    // holder's id.
    noteHolder(folder, problem);
    removeLeftoverNotes();
    return Result::Taken;
}

FolderLock::Result FolderLock::lockFoundHolderFile(int found, const std::string& path, std::string& problem) {
    if (lockWithoutWaiting(found) != 0) {
        // Only a game of an earlier version, which locked this file alone, holds it now.
        const int error = errno;
        ::close(found);
        if (error == EWOULDBLOCK) {
            problem = inUseBy(m_folderFd);
            return Result::InUse;
        }
        problem = "cannot lock " + path + ": " + std::strerror(error);
        return Result::Failed;
    }
    m_foundHolderFd = found;
    return Result::Taken;
}

void FolderLock::removeLeftoverNotes() {
    const int listed = ::openat(m_folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* folder = listed < 0 ? nullptr : ::fdopendir(listed);
    if (folder == nullptr) {
        if (listed >= 0) {
            ::close(listed);
        }
        return;
    }
    std::vector<std::string> leftovers;
    while (const dirent* entry = ::readdir(folder)) {
        if (isHolderNote(entry->d_name)) {
            leftovers.push_back(entry->d_name);
        }
    }
    ::closedir(folder);
    // The name only: a link is not followed, a file of other names keeps them, a folder stays.
    for (const std::string& name : leftovers) {
        ::unlinkat(m_folderFd, name.c_str(), 0);
    }
}

bool FolderLock::noteHolder(const std::string& folder, std::string& problem) {
    const std::string pid = std::to_string(::getpid());
    // A name of this process's own; a file under it is one a start of the same id left half way.
    const std::string temporary = std::string(FILE_NAME) + "." + pid;
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW;
    int fd = ::openat(m_folderFd, temporary.c_str(), flags, 0644);
    if (fd < 0 && errno == EEXIST && ::unlinkat(m_folderFd, temporary.c_str(), 0) == 0) {
        fd = ::openat(m_folderFd, temporary.c_str(), flags, 0644);
    }
    if (fd < 0) {
        problem = "cannot write the process id into " + pathIn(folder) + ": " + std::strerror(errno);
        return false;
    }
    const std::string text = pid + "\n";
    ssize_t written = 0;
    do {
        written = ::write(fd, text.data(), text.size());
    } while (written < 0 && errno == EINTR);
    bool noted = written == static_cast<ssize_t>(text.size());
    int error = noted ? 0 : written < 0 ? errno : EIO;
    // Locked before it takes the name: a game of an earlier version never finds it free.
    if (noted && lockWithoutWaiting(fd) != 0) {
        noted = false;
        error = errno;
    }
    if (noted && ::renameat(m_folderFd, temporary.c_str(), m_folderFd, FILE_NAME) != 0) {
        noted = false;
        error = errno;
    }
    if (!noted) {
        ::close(fd);
        ::unlinkat(m_folderFd, temporary.c_str(), 0);
        problem = "cannot write the process id into " + pathIn(folder) + ": " + std::strerror(error);
        return false;
    }
    m_holderFd = fd;
    return true;
}

void FolderLock::release() {
    for (int* fd : {&m_holderFd, &m_foundHolderFd}) {
        if (*fd >= 0) {
            ::close(*fd);
            *fd = -1;
        }
    }
    if (m_folderFd >= 0) {
        ::close(m_folderFd);
        m_folderFd = -1;
    }
}

} // namespace kelno
