#include "platform/HeldFolder.h"

#include "base/ccMacros.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <utility>

namespace cocos2d {

namespace {

struct State {
    bool held = false;
    bool lost = false;
    std::string path;
    // The held folder's own descriptor, open from hold to forget.
    int descriptor = -1;
    dev_t device = 0;
    ino_t inode = 0;
    HeldFolder::LostHandler onLost;
    std::function<void()> checkedHook;
};

std::mutex s_mutex;
State s_state;

// A folder's path as text without the slashes at its end ("/" stays itself), so that "w", "w/" and
// "w//" name one folder.
std::string withoutEndSlashes(const std::string& path) {
    const size_t last = path.find_last_not_of('/');
    if (last == std::string::npos) {
        return path.empty() ? path : "/";
    }
    return path.substr(0, last + 1);
}

// Opens a folder by its path, for writes relative to it and for syncing it.
int openByPath(const std::string& folder) {
    return ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// A descriptor of the held folder when folder is the path it is held by; -2 when it is not (or none is
// held).
int duplicateHeldFor(const std::string& folder) {
    std::lock_guard<std::mutex> lock(s_mutex);
    if (!s_state.held || s_state.descriptor < 0 || withoutEndSlashes(folder) != withoutEndSlashes(s_state.path)) {
        return -2;
    }
    return ::fcntl(s_state.descriptor, F_DUPFD_CLOEXEC, 0);
}

void closeHeld() {
    if (s_state.descriptor >= 0) {
        ::close(s_state.descriptor);
    }
}

} // namespace

void HeldFolder::hold(const std::string& path, int descriptor, LostHandler onLost) {
    struct stat status {};
    int own = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
    const bool known = own >= 0 && ::fstat(own, &status) == 0;
    const int error = errno;
    std::lock_guard<std::mutex> lock(s_mutex);
    closeHeld();
    s_state = State();
    s_state.held = true;
    s_state.path = path;
    s_state.onLost = std::move(onLost);
    if (known) {
        s_state.descriptor = own;
        s_state.device = status.st_dev;
        s_state.inode = status.st_ino;
    } else {
        // A descriptor that cannot be looked at cannot be compared with: nothing is written.
        if (own >= 0) {
            ::close(own);
        }
        s_state.lost = true;
        log("HeldFolder: the lock of %s cannot be looked at (%s); nothing is saved in this run", path.c_str(),
            std::strerror(error));
    }
}

void HeldFolder::forget() {
    std::lock_guard<std::mutex> lock(s_mutex);
    closeHeld();
    s_state = State();
}

bool HeldFolder::isLost() {
    std::lock_guard<std::mutex> lock(s_mutex);
    return s_state.held && s_state.lost;
}

bool HeldFolder::stillHeld() {
    LostHandler onLost;
    std::function<void()> checked;
    std::string message;
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        if (!s_state.held) {
            return true;
        }
        if (s_state.lost) {
            return false;
        }
        // The path as the player gave it, links followed: what a write by path would reach now.
        struct stat status {};
        if (::stat(s_state.path.c_str(), &status) != 0) {
            message = "the writable folder " + s_state.path + " that this game locked at its start is gone (" +
                      std::strerror(errno) + ")";
        } else if (status.st_dev != s_state.device || status.st_ino != s_state.inode) {
            message = "the writable folder " + s_state.path +
                      " is no longer the folder this game locked at its start (it was moved or replaced, or a "
                      "link on its path now leads elsewhere)";
        }
        if (message.empty()) {
            checked = s_state.checkedHook;
        } else {
            s_state.lost = true;
            onLost = s_state.onLost;
        }
    }
    if (message.empty()) {
        if (checked) {
            checked();
        }
        return true;
    }
    log("HeldFolder: %s; nothing more is saved in this run and no purchase is taken", message.c_str());
    if (onLost) {
        onLost(message);
    }
    return false;
}

int HeldFolder::openFolderOf(const std::string& path, std::string& name) {
    const size_t slash = path.rfind('/');
    name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty() || name == "." || name == "..") {
        errno = EISDIR;
        return -1;
    }
    // "/name" is a file of the root folder.
    const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
    return openFolder(folder);
}

int HeldFolder::openFolder(const std::string& path) {
    const int held = duplicateHeldFor(path);
    return held == -2 ? openByPath(path) : held;
}

FolderOfFile::~FolderOfFile() {
    if (_fd >= 0) {
        ::close(_fd);
    }
}

void HeldFolder::setCheckedHook(std::function<void()> hook) {
    std::lock_guard<std::mutex> lock(s_mutex);
    s_state.checkedHook = std::move(hook);
}

} // namespace cocos2d
