#include "platform/HeldFolder.h"

#include "base/ccMacros.h"

#include <sys/stat.h>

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
    dev_t device = 0;
    ino_t inode = 0;
    HeldFolder::LostHandler onLost;
};

std::mutex s_mutex;
State s_state;

} // namespace

void HeldFolder::hold(const std::string& path, int descriptor, LostHandler onLost) {
    struct stat status {};
    const bool known = ::fstat(descriptor, &status) == 0;
    const int error = errno;
    std::lock_guard<std::mutex> lock(s_mutex);
    s_state = State();
    s_state.held = true;
    s_state.path = path;
    s_state.onLost = std::move(onLost);
    if (known) {
        s_state.device = status.st_dev;
        s_state.inode = status.st_ino;
    } else {
        // A descriptor that cannot be looked at cannot be compared with: nothing is written.
        s_state.lost = true;
        log("HeldFolder: the lock of %s cannot be looked at (%s); nothing is saved in this run", path.c_str(),
            std::strerror(error));
    }
}

void HeldFolder::forget() {
    std::lock_guard<std::mutex> lock(s_mutex);
    s_state = State();
}

bool HeldFolder::isLost() {
    std::lock_guard<std::mutex> lock(s_mutex);
    return s_state.held && s_state.lost;
}

bool HeldFolder::stillHeld() {
    LostHandler onLost;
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
        if (::stat(s_state.path.c_str(), &status) == 0) {
            if (status.st_dev == s_state.device && status.st_ino == s_state.inode) {
                return true;
            }
            message = "the writable folder " + s_state.path +
                      " is no longer the folder this game locked at its start (it was moved or replaced, or a "
                      "link on its path now leads elsewhere)";
        } else {
            message = "the writable folder " + s_state.path + " that this game locked at its start is gone (" +
                      std::strerror(errno) + ")";
        }
        s_state.lost = true;
        onLost = s_state.onLost;
    }
    log("HeldFolder: %s; nothing more is saved in this run and no purchase is taken", message.c_str());
    if (onLost) {
        onLost(message);
    }
    return false;
}

} // namespace cocos2d
