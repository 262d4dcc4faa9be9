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
    // copy and each copy is a new file in it: neither is ever reached through a link, and no file that
    // is there already is written into (a COPIES_FOLDER there before the first copy is not the run's
    // own: no sound is copied then, with a log line). Each copy is named in the list COPIES_LIST
    // beside that folder before it is written, so that the copies of a run that did not end (a crash,
    // a kill) can be found again. Nothing is written once the writable folder is no longer the one
    // the process holds (cocos2d::HeldFolder).
    std::string extractFile(const std::string& name);

    // Removes the copies that a run which did not end left in the writable folder (those named in
    // its list), the list, and the copies folder when that is left empty; answers how many copies
    // were removed. Only sound copies are removed: a line that names a file of COPIES_FOLDER (never
    // through a link), or a copy of an earlier version (which wrote the game's sounds, all under
    // "sound/", beside the save as "sound_..."); any other line is logged and the file it names left
    // alone. The start-up calls it once.
    static int removeLeftoverCopies();

    static constexpr const char* COPIES_LIST = ".extracted-copies";
    static constexpr const char* COPIES_FOLDER = "sound-copies";

private:
    ZpFileCache() = default;

    // Packages in the order they were mounted, which is the order they are asked in.
    std::vector<std::pair<std::string, std::shared_ptr<zp::IPackage>>> m_packages;
    std::unordered_map<std::string, std::string> m_extracted;

    // Opens the writable folder and the list, and makes the copies folder; false while there is none.
    bool prepareCopies();

    // Held from the run's first copy on, so that every copy and its removal reach the folders the
    // run made them in: the writable folder, the list of copies and the copies folder made by the run.
    std::string m_folderPath;
    int m_folderFd = -1;
    int m_listFd = -1;
    int m_copiesFd = -1;
    // The copies folder or the list was there and is not the run's own: nothing is copied in the run.
    bool m_copiesRefused = false;
    // The names of the copies written in the copies folder by this run, the only files it removes.
    std::vector<std::string> m_copies;
};

namespace kelno {

// The path the audio engine is given for a sound: the extracted copy of a packaged sound, else
// fullPath(path), the engine's own full path of it.
std::string resolveAudioPath(const std::string& path, const std::function<std::string(const std::string&)>& fullPath);

} // namespace kelno
