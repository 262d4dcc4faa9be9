// One process on one player's folder: an exclusive lock on the folder itself, held for the life of
// the process. Every save writer rewrites whole files (through one fixed temporary name), so two
// processes on one folder would each overwrite what the other kept. The lock is the system's (flock)
// on the folder, not on a file in it: a file can be removed or renamed while a game runs, and a second
// start would then lock a new file of that name and run beside it. It goes with the process however
// the process ends (an exit, a crash, SIGKILL), so a folder is never left locked by a game that is
// gone.
//
// The file FILE_NAME in the folder holds the process id of the last holder, for the message of a
// start that finds the folder in use. It is never written into: the holder writes a new file
// (FILE_NAME + "." + its process id) and moves it into place, so that whatever the name stood for
// before (a second name of the save, of the store's purchases, of a file elsewhere, of a backup's
// file) keeps its content. Such new files that a start killed before the move left behind are removed
// by the next holder. A name that is not a file (a link, a folder) is left alone and the folder is not
// taken. Earlier versions of the game locked that file instead of the folder: a file found there of
// one name is locked too (and so is the new one), so that a game of an earlier version still running
// on the folder keeps this one out (and the other way round). A file found there that has other names
// as well is neither locked nor asked: it is a second name of a file elsewhere (a backup of the folder
// made with cp -al shares every file, the running game's locked holder file too), and its lock tells
// nothing of this folder.
//
// The folder is opened for reading to be locked: a folder that can be written but not read is not
// taken (the saves could not be made durable there either, since a folder is synced through a
// descriptor opened for reading).
#pragma once

#include <string>

namespace kelno {

class FolderLock {
public:
    enum class Result {
        Taken,      // this object holds the folder now
        InUse,      // another process (or another lock object) holds it; nothing was changed
        Unwritable, // the folder cannot be written (see the problem text); nothing was changed
        Unreadable, // the folder can be written but not read (see the problem text); nothing was changed
        Failed      // the folder cannot be opened or locked (see the problem text)
    };

    FolderLock() = default;
    // Releases the lock (the system would, at exit, anyway).
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Takes the lock of the folder without waiting. On InUse the problem text names the holder's
    // process id when the holder file holds one; on Unwritable and Failed it gives the system's reason.
    Result take(const std::string& folder, std::string& problem);
    bool isHeld() const { return m_folderFd >= 0; }
    // The descriptor of the locked folder, -1 when none is held; it stays open while the lock is held.
    int folderDescriptor() const { return m_folderFd; }
    void release();

    // The holder file's path in a folder.
    static std::string pathIn(const std::string& folder);

    static constexpr const char* FILE_NAME = ".folder-lock";

private:
    Result takeHolderFile(const std::string& folder, std::string& problem);
    // Locks the holder file found in the folder (of one name), for a game of an earlier version;
    // InUse when one holds it. Takes the descriptor over (closed unless Taken).
    Result lockFoundHolderFile(int found, const std::string& path, std::string& problem);
    // Writes the process id into a new file and moves it into place as FILE_NAME, locked; false (and
    // the reason in problem) when it could not.
    bool noteHolder(const std::string& folder, std::string& problem);
    // Removes the new holder files of starts that did not move theirs into place: a start writes one
    // only while it holds the folder, so every one there now is a leftover.
    void removeLeftoverNotes();

    int m_folderFd = -1;
    // The holder file written by this process, and the one of one name found in the folder (replaced
    // by it), both locked for a game of an earlier version.
    int m_holderFd = -1;
    int m_foundHolderFd = -1;
};

} // namespace kelno
