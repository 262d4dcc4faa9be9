#include "kelno/core/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kelno {

namespace {

// The holder's process id as its lock file holds it ("" when it holds none that reads).
std::string holderOf(int fd) {
    char text[24] = {};
    const ssize_t read = ::pread(fd, text, sizeof text - 1, 0);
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
    const std::string path = pathIn(folder);
    // Close-on-exec: a program the game starts (the browser for a link) must not inherit the lock and
    // keep the folder locked after the game has ended.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        problem = "cannot open " + path + ": " + std::strerror(errno);
        return Result::Failed;
    }
    if (lockWithoutWaiting(fd) != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK) {
            const std::string holder = holderOf(fd);
            problem = holder.empty() ? "another process holds " + path : "process " + holder + " holds " + path;
            ::close(fd);
            return Result::InUse;
        }
        ::close(fd);
        problem = "cannot lock " + path + ": " + std::strerror(error);
        return Result::Failed;
    }
    m_fd = fd;
    // Only the holder writes the file: a start that finds the folder in use changes nothing in it.
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
        // The lock holds all the same; only the message of a second start loses the holder's id.
        problem = "cannot write the process id into " + path + ": " + std::strerror(errno);
    }
    return Result::Taken;
}

void FolderLock::release() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

} // namespace kelno
