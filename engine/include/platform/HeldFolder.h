#pragma once
// The player's folder this process holds for itself (the host locks it at start): every durable write
// of the run (the save, the preferences, the store's purchases, the statistics, the sound copies)
// goes into that folder and no other. The writers name their files by the folder's path, and a path
// can come to name another folder while the game runs: the folder moved or renamed and another put
// in its place, or a link on the path pointed elsewhere. The lock stays with the folder it was taken
// on, so a second game may then hold the folder the path names, and two games would write one
// player's files. Each durable write therefore asks first whether the path still names the held
// folder (the same device and inode as the locked descriptor); from the first time it does not,
// nothing more is written in the run and no payment is taken.

#include <functional>
#include <string>

namespace cocos2d {

class HeldFolder {
public:
    /** Called once, on the thread whose write found the folder gone, with a text for the player. */
    using LostHandler = std::function<void(const std::string& message)>;

    /** Holds the folder at path, whose lock is on descriptor (kept open by the lock for the whole run).
     *  Replaces any folder held before. */
    static void hold(const std::string& path, int descriptor, LostHandler onLost);
    /** Holds no folder any more (writes go ahead unchecked, as before hold). */
    static void forget();

    /** Whether a durable write may go ahead now: true while no folder is held or the path still names
     *  the held folder. The first time it does not: one log line, the handler told, and false from
     *  then on for the rest of the run, whatever the path names later. */
    static bool stillHeld();
    /** Whether the held folder was found gone (without looking again). */
    static bool isLost();
};

} // namespace cocos2d
