#include "kelno/core/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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
    // Never through a link: the process id is written into this file and no other.
    const int fd = ::openat(m_folderFd, FILE_NAME, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0) {
        const int error = errno;
        problem = "cannot open " + path + ": " + std::strerror(error);
        return deniesWriting(error) ? Result::Unwritable : Result::Failed;
    }
    if (lockWithoutWaiting(fd) != 0) {
        // Only a game of an earlier version, which locked this file alone, holds it now.
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            problem = inUseBy(m_folderFd);
            return Result::InUse;
        }
        problem = "cannot lock " + path + ": " + std::strerror(error);
        return Result::Failed;
    }
    m_holderFd = fd;
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
        // The lock holds all the same; only the message of a second start loses the holder's id.
        problem = "cannot write the process id into " + path + ": " + std::strerror(errno);
    }
    return Result::Taken;
}

void FolderLock::release() {
    if (m_holderFd >= 0) {
        ::close(m_holderFd);
        m_holderFd = -1;
    }
    if (m_folderFd >= 0) {
        ::close(m_folderFd);
        m_folderFd = -1;
    }
}

} // namespace kelno
