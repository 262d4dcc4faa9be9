// The mounted zpack packages, asked first by the file layer for every read, and the copies of
// packaged sounds written to the writable folder for the audio engine, which plays only files.
#pragma once

#include "kelno/core/zpack/zpack.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class ZpFileCache {
public:
    static ZpFileCache* getInstance();
    // Deletes the extracted copies and lets go of the packages; the next getInstance starts empty.
    static void destroyInstance();

    ~ZpFileCache();
    ZpFileCache(const ZpFileCache&) = delete;
    ZpFileCache& operator=(const ZpFileCache&) = delete;

    // Opens the package that the file layer finds under name, read-only, and records it under
    // name itself; once per name. A package that does not open is not mounted.
    void addPackage(const std::string& name);

    bool hasFile(const std::string& name) const;
    // Content size of the first non-empty member of that name; 0 when there is none.
    std::uint32_t getFileSize(const std::string& name) const;
    // The whole first non-empty member; "" when none reads whole.
    std::string getString(const std::string& name) const;
    // Reads the first non-empty member whole into buffer; 0 when none, or when it is larger than
    // capacity (nothing is read then).
    std::uint32_t getData(const std::string& name, unsigned char* buffer, std::size_t capacity) const;

    // Path of a copy of the member in the folder COPIES_FOLDER of the writable folder ("/" in the
    // name becomes "_"), written once per run; "" when the member is missing or empty or the copy
    // cannot be written. The copies have a folder of their own, so that no member name can stand for
    // a file of the player's (the save, the store's purchases). The folder is made by the run's first
    // copy (or is the one a start could not empty) and each copy is a new file in it: neither is ever
    // reached through a link, and no file that is there already is written into (a COPIES_FOLDER that
    // is a link or a file is not the game's: no sound is copied then, with a log line). A run that
    // cannot write into COPIES_FOLDER (another user's, left by a run as the super-user) writes its
    // copies into a folder of its own instead, COPIES_FOLDER + "." + its process id, with a log line;
    // so does a run once a copy cannot be made in COPIES_FOLDER (its name taken by a file the start
    // could not remove: another user's, in a folder anyone may write into but where each removes only
    // their own), from that copy on. That folder goes at the run's end as COPIES_FOLDER would. Each copy
    // is named in the list COPIES_LIST beside that folder before it is written, so that a start after a
    // run that did not end (a crash, a kill) also finds an earlier version's copies; the list is a
    // plain file of that one name (one that also goes by another name is replaced by a copy of the
    // game's own first), never a link. Everything is written through the writable folder the process
    // holds (cocos2d::HeldFolder), and nothing once it is no longer the one its path names.
    std::string extractFile(const std::string& name);

    // Removes what a run which did not end left (a crash, a kill at any moment of its start, its play
    // or its end): every name in COPIES_FOLDER, and in each folder COPIES_FOLDER + "." + a process id
    // (a run's own; one game runs on the folder at a time, so every one is a leftover), that is not a
    // folder (by its name: a link is never followed), each such folder itself when that leaves it empty
    // (a folder in it is left, and so is it, with a log line), the copies an earlier version wrote
    // beside the save that the list names ("sound_...", all its sounds being under "sound/"), and the
    // list, last. A line of the list that names anything else is logged and its file left alone; a
    // copies folder or a list that is a link (or a file, or a folder) is left as it is. Answers how many
    // copies were removed. The start-up calls it once, holding the folder.
    static int removeLeftoverCopies();

    static constexpr const char* COPIES_LIST = ".extracted-copies";
    static constexpr const char* COPIES_FOLDER = "sound-copies";

private:
    ZpFileCache() = default;

    // Packages in the order they were mounted, which is the order they are asked in.
    std::vector<std::pair<std::string, std::shared_ptr<zp::IPackage>>> m_packages;
    std::unordered_map<std::string, std::string> m_extracted;

    // Opens the writable folder and the list, and makes the copies folder (COPIES_FOLDER, or the run's
    // own when it cannot write into that one); false while there is none.
    bool prepareCopies();
    // Opens the writable folder and the list of copies; false while they cannot be.
    bool openFolderAndList();
    // Makes and opens the run's own copies folder, for a COPIES_FOLDER it cannot write into or make a
    // copy in (why says which, for the log); false (and nothing more copied in the run) when it cannot.
    bool useOwnCopiesFolder(const std::string& why);
    // A copy that cannot be made in COPIES_FOLDER: the copies from here on go into the run's own
    // folder, and those made there already stay until the run's end. False when there is none to go to.
    bool leaveCopiesFolder(const std::string& flatName, int error);
    // Writes the copy of that flattened name into the run's copies folder; false when it cannot.
    bool makeCopy(const std::string& flatName, const std::string& content);
    // Names the copy in the list, then makes it a new file in the copies folder; -1 when not, with
    // error the reason the file could not be made (0 when the list could not be written).
    int createCopy(const std::string& flatName, int& error);
    // Adds the line to the list of copies, which stays a file of its one name; false when it cannot.
    bool addToList(const std::string& line);

    // Held from the run's first copy on, so that every copy and its removal reach the folders the
    // run wrote them in: the writable folder, the list of copies and the copies folder (of that name
    // in the writable folder).
    std::string m_folderPath;
    int m_folderFd = -1;
    int m_listFd = -1;
    int m_copiesFd = -1;
    std::string m_copiesName;
    // The copies folder or the list is a link or not a file (or folder): nothing is copied in the run.
    bool m_copiesRefused = false;
    // The names of the copies written in the copies folder by this run, the only files it removes.
    std::vector<std::string> m_copies;
    // COPIES_FOLDER, once the run has left it for a folder of its own (a copy could not be made in it),
    // held with the names of the copies made in it before, removed at the run's end as well.
    int m_leftFd = -1;
    std::vector<std::string> m_leftCopies;
    // The members whose copy could not be made (their sounds are not heard), for the run's last line.
    std::vector<std::string> m_notCopied;
};

namespace kelno {

// The path the audio engine is given for a sound: the extracted copy of a packaged sound, else
// fullPath(path), the engine's own full path of it.
std::string resolveAudioPath(const std::string& path, const std::function<std::string(const std::string&)>& fullPath);

} // namespace kelno
