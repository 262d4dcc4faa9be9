// The engine's file access answered by the pack-aware file layer: the engine's contents, full-path,
// search-path, existence and size operations go to kelno::FileUtils, so every engine read finds
// the members of the mounted packages under their plain names. Everything else stays the engine's.
#pragma once

#include "platform/FileUtils.h"

namespace kelno {

class EngineFileUtils : public cocos2d::FileUtils {
public:
    // Makes an instance the engine's FileUtils (the engine takes it over with its configuration).
    static void install();
    // The game's two folders, read-only resources and saved data, given to the services, to the
    // engine's file access and to the pack-aware layer, which is then installed.
    static void installFor(const std::string& bundle, const std::string& writable);

    using cocos2d::FileUtils::getContents;
    // 1 (not existing) for an empty name and for a size of 0 or below; 3 when fewer bytes came
    // than the size promised (the buffer then holds what came).
    Status getContents(const std::string& filename, cocos2d::ResizableBuffer* buffer) override;
    // A packaged or absolute name comes back unchanged; others through the file layer's search.
    std::string fullPathForFilename(const std::string& filename) const override;
    // The file layer takes the list first, then the engine keeps its own copy.
    void setSearchPaths(const std::vector<std::string>& searchPaths) override;
    bool isFileExist(const std::string& filename) const override;
    // The packaged size, else the size on disk (-1 when the file's status cannot be read).
    long getFileSize(const std::string& filepath) override;

protected:
    EngineFileUtils() = default;
};

} // namespace kelno
