#pragma once
// The player's folder this process holds for itself (the host locks it at start): every durable write
// of the run (the save, the preferences, the store's purchases, the statistics, the sound copies)
// goes into that folder and no other. The writers name their files by the folder's path, and a path
// can come to name another folder while the game runs: the folder moved or renamed and another put
// in its place, or a link on the path pointed elsewhere. The lock stays with the folder it was taken
// on, so a second game may then hold the folder the path names, and two games would write one
// player's files. Each durable write therefore asks first whether the path still names the held
// folder (the same device and inode as the locked descriptor); from the first time it does not,
// nothing more is written in the run and no payment is taken. The write itself then goes through the
// held folder's own descriptor (openFolderOf), never through the path again, so that a folder swapped
// in after the question cannot take it.

#include <functional>
#include <string>

namespace cocos2d {

class HeldFolder {
public:
    /** Called once, on the thread whose write found the folder gone, with a text for the player. */
    using LostHandler = std::function<void(const std::string& message)>;

    /** Holds the folder at path, whose lock is on descriptor (kept open by the lock for the whole run;
     *  the held folder keeps a descriptor of its own). Replaces any folder held before. */
    static void hold(const std::string& path, int descriptor, LostHandler onLost);
    /** Holds no folder any more (writes go ahead unchecked, by path, as before hold). */
    static void forget();

    /** Whether a durable write may go ahead now: true while no folder is held or the path still names
     *  the held folder. The first time it does not: one log line, the handler told, and false from
     *  then on for the rest of the run, whatever the path names later. */
    static bool stillHeld();
    /** Whether the held folder was found gone (without looking again). */
    static bool isLost();

    /** A descriptor (opened for reading, closed on exec; the caller closes it) of the folder that a
     *  file at path is written in, and in name the file's name there. While a folder is held and path
     *  names a file of it (the path it is held by, a slash and a name), this is the held folder itself,
     *  wherever its path leads now; any other path, and every path while none is held, is opened by
     *  its folder's path. -1 with errno when the folder cannot be opened or path names no file. */
    static int openFolderOf(const std::string& path, std::string& name);
    /** The same for the folder at path itself: the held folder when path is the path it is held by. */
    static int openFolder(const std::string& path);

    /** For tests: called each time stillHeld finds that the path still names the held folder, as the
     *  write it allows is about to go ahead, so that a test can swap the folder in that instant (until
     *  the next hold or forget). */
    static void setCheckedHook(std::function<void()> hook);
};

/** The folder that a file at path is written in (HeldFolder::openFolderOf), open while the object
 *  lives, and the file's name there; fd() is -1, with errno set, when it cannot be opened. */
class FolderOfFile {
public:
    explicit FolderOfFile(const std::string& path) : _fd(HeldFolder::openFolderOf(path, _name)) {}
    ~FolderOfFile();
    FolderOfFile(const FolderOfFile&) = delete;
    FolderOfFile& operator=(const FolderOfFile&) = delete;

    int fd() const { return _fd; }
    const std::string& name() const { return _name; }

private:
    // Before _fd: its initialiser fills it.
    std::string _name;
    int _fd;
};

} // namespace cocos2d
