/*
 * Platform half of the file layer. Absolute names are checked with stat alone, and relative names
 * with stat under the bundle folder that Platform holds. The writable folder is the one given to
 * setWritablePath, or else the Documents folder with a trailing "/".
 */
#include "kelno/core/FileUtilsApple.h"

#include "kelno/core/Platform.h"

#include <sys/stat.h>

namespace kelno {

namespace {

bool exists(const std::string& path) {
    struct stat status;
    // Any existing entry counts, a folder as well as a file, which lets isDirectoryExist's
    // candidates pass this test too.
    return stat(path.c_str(), &status) == 0;
}

} // namespace

FileUtilsApple::FileUtilsApple() = default;

std::string FileUtilsApple::getNativeWritablePath() {
    if (!m_writablePath.empty()) {
        return m_writablePath;
    }
    return Platform::getDocumentsPath() + "/";
}

std::string FileUtilsApple::pathForResource(const std::string& name, const std::string& subFolder) const {
    std::string path = Platform::getBundlePath() + "/";
    if (!subFolder.empty()) {
        path += subFolder;
        if (path.back() != '/') {
            path += '/';
        }
    }
    path += name;
    return exists(path) ? path : std::string();
}

bool FileUtilsApple::isFileExistInternal(const std::string& filename) const {
    if (filename.empty()) {
        return false;
    }
    if (filename[0] == '/') {
        return exists(filename);
    }
    const std::size_t slash = filename.rfind('/');
    if (slash == std::string::npos) {
        return !pathForResource(filename, "").empty();
    }
    // Example: "ui/a.png" becomes pathForResource("a.png", "ui"), which checks <bundle>/ui/a.png.
    return !pathForResource(filename.substr(slash + 1), filename.substr(0, slash)).empty();
}

std::string FileUtilsApple::getFullPathForDirectoryAndFilename(const std::string& directory,
                                                               const std::string& filename) const {
    if (!directory.empty() && directory[0] == '/') {
        // The directory is joined without adding a "/". One built by getPathForFilename already
        // ends in "/", because search paths and resolutions are stored with a trailing "/".
        const std::string path = directory + filename;
        return exists(path) ? path : std::string();
    }
    return pathForResource(filename, directory);
}

} // namespace kelno
