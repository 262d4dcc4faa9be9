// One process on one player's folder: an exclusive lock on a file of the writable folder, held for
// the life of the process. Every save writer rewrites whole files (through one fixed temporary name),
// so two processes on one folder would each overwrite what the other kept. The lock is the system's
// (flock): it goes with the process however the process ends (an exit, a crash, SIGKILL), so a folder
// is never left locked by a game that is gone. The lock file itself stays in the folder; it holds the
// process id of its last holder, for the message of a start that finds the folder in use.
#pragma once

#include <string>

namespace kelno {

class FolderLock {
public:
    enum class Result {
        Taken, // this object holds the folder now
        InUse, // another open of the lock file (another process) holds it; nothing was changed
        Failed // the lock file cannot be opened or locked (see the problem text)
    };

    FolderLock() = default;
    // Releases the lock (the system would, at exit, anyway).
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Takes the lock of the folder without waiting. On InUse the problem text names the holder's
    // process id when the lock file holds one, on Failed the system's reason.
    Result take(const std::string& folder, std::string& problem);
    bool isHeld() const { return m_fd >= 0; }
    void release();

    // The lock file's path in a folder.
    static std::string pathIn(const std::string& folder);

    static constexpr const char* FILE_NAME = ".folder-lock";

private:
    int m_fd = -1;
};

} // namespace kelno
