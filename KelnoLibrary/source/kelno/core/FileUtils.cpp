/*
 * Shared part of the pack-aware file layer. Every read, size and existence query asks ZpFileCache
 * first and falls back to disk. On disk, a relative name is resolved by trying every search path
 * with every resolution folder, and the first hit is cached under the name as given.
 * setSearchPaths and setSearchResolutionsOrder empty that cache before they rewrite their lists.
 * Only the cache is guarded by m_cacheMutex. FileUtilsApple supplies the platform's existence
 * test, bundle lookup and writable folder.
 */
#include "kelno/core/FileUtils.h"

#include "kelno/core/FileUtilsApple.h"
#include "kelno/core/Log.h"
#include "kelno/core/ZpFileCache.h"

#include <dirent.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <memory>

namespace kelno {

namespace {

std::mutex s_instanceMutex;
// Owned here and deleted by destroyInstance, so a pointer taken from getInstance must not be kept
// across that call.
std::unique_ptr<FileUtils> s_instance;

// Folders the tree walk of removeDirectory may hold open at once.
constexpr int MAX_OPEN_FOLDERS = 64;

// Folder paths end with "/" (the empty path stays empty).
std::string withTrailingSlash(std::string path) {
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    return path;
}

// nftw callback. Returning 0 keeps the walk going after a failed removal, so one stuck entry is
// only logged. std::remove deletes a folder as well as a file, and with FTW_DEPTH a folder's
// contents come before the folder itself.
int removeEntry(const char* path, const struct stat*, int, struct FTW*) {
    if (std::remove(path) != 0) {
        logTag("FileLog", "Fail to remove: %s ", path);
    }
    return 0;
}

} // namespace

FileUtils* FileUtils::getInstance() {
    std::lock_guard<std::mutex> lock(s_instanceMutex);
    if (!s_instance) {
        // The instance is built and initialised before it is published under the lock, so a thread
        // waiting on the lock never gets a half-initialised layer. init runs after construction,
        // so a subclass's overrides take part in it.
        std::unique_ptr<FileUtils> instance(new FileUtilsApple());
        instance->init();
        s_instance = std::move(instance);
    }
    return s_instance.get();
}

void FileUtils::destroyInstance() {
    std::lock_guard<std::mutex> lock(s_instanceMutex);
    s_instance.reset();
}

FileUtils::FileUtils() {
    m_fullPathCache.max_load_factor(1.0f);
}

FileUtils::~FileUtils() = default;

bool FileUtils::init() {
    // m_defaultResRootPath is left empty by the constructor, so the first search path is "" until
    // setSearchPaths runs. A "" resolution entry means the folder itself, with no resolution
    // subfolder.
    m_searchPathArray.push_back(m_defaultResRootPath);
    m_searchResolutionsOrderArray.push_back("");
    return true;
}

void FileUtils::purgeCachedEntries() {
    std::lock_guard<std::mutex> lock(m_cacheMutex);
    m_fullPathCache.clear();
}

// Only the map access is locked. The search in fullPathForFilename runs between lookup and store
// without the lock, so two threads may resolve the same name at once and the later store replaces
// the earlier one.
bool FileUtils::cachedFullPath(const std::string& name, std::string& fullPath) const {
    std::lock_guard<std::mutex> lock(m_cacheMutex);
    const auto it = m_fullPathCache.find(name);
    if (it == m_fullPathCache.end()) {
        return false;
    }
    fullPath = it->second;
    return true;
}

void FileUtils::cacheFullPath(const std::string& name, const std::string& fullPath) {
    std::lock_guard<std::mutex> lock(m_cacheMutex);
    m_fullPathCache[name] = fullPath;
}

// ---------------------------------------------------------------------------------------------
// Reading

std::string FileUtils::getStringFromFile(const std::string& filename) {
    // An empty package answer covers both an absent member and an empty one. In either case the
    // disk is tried.
    std::string text = getStringFromPackage(filename);
    return text.empty() ? getStringFromDisk(filename) : text;
}

std::string FileUtils::getStringFromPackage(const std::string& filename) {
    return ZpFileCache::getInstance()->getString(filename);
}

std::string FileUtils::getStringFromDisk(const std::string& filename) {
    // A size of 0 (nothing found) or -1 (stat failed) gives "", as does an empty file.
    const long size = getFileSizeFromDisk(filename);
    if (size <= 0) {
        return {};
    }
    std::string text(static_cast<std::size_t>(size), '\0');
    const std::size_t read = getData(filename, reinterpret_cast<unsigned char*>(&text[0]), text.size());
    // A short read gives "" rather than a truncated text.
    return read < text.size() ? std::string() : text;
}

std::size_t FileUtils::getData(const std::string& filename, unsigned char* buffer, std::size_t capacity) {
    const std::size_t read = getDataFromPackage(filename, buffer, capacity);
    // A package answer of 0 bytes sends the read to disk under the same name and capacity.
    return read != 0 ? read : getDataFromDisk(filename, buffer, capacity);
}

std::size_t FileUtils::getDataFromPackage(const std::string& filename, unsigned char* buffer, std::size_t capacity) {
    return ZpFileCache::getInstance()->getData(filename, buffer, capacity);
}

std::size_t FileUtils::getDataFromDisk(const std::string& filename, unsigned char* buffer, std::size_t capacity) {
    const std::string fullPath = fullPathForFilename(filename);
    if (fullPath.empty()) {
        return 0;
    }
    std::FILE* file = std::fopen(getSuitableFOpen(fullPath).c_str(), "rb");
    if (file == nullptr) {
        return 0;
    }
    std::size_t read = 0;
    // The length is measured by seeking to the end. A file longer than capacity reads nothing:
    // capacity 10 and a 12-byte file return 0, not 10 bytes.
    if (std::fseek(file, 0, SEEK_END) == 0) {
        const long length = std::ftell(file);
        if (length >= 0 && static_cast<unsigned long>(length) <= capacity && std::fseek(file, 0, SEEK_SET) == 0) {
            read = std::fread(buffer, 1, static_cast<std::size_t>(length), file);
        }
    }
    std::fclose(file);
    return read;
}

// ---------------------------------------------------------------------------------------------
// Paths

std::string FileUtils::fullPathForFilename(const std::string& filename) {
    if (filename.empty()) {
        return {};
    }
    // A packaged name is its own full path, so later reads of it are served by the package.
    if (ZpFileCache::getInstance()->hasFile(filename) || isAbsolutePath(filename)) {
        return filename;
    }
    std::string fullPath;
    if (cachedFullPath(filename, fullPath)) {
        return fullPath;
    }
    // Each search path is tried with every resolution before the next search path. Example:
    // "ui/b.png" with paths ["/d/", ""] and resolutions ["hd/", ""] tries /d/ui/hd/b.png,
    // /d/ui/b.png, ui/hd/b.png, then ui/b.png. The first hit is cached under "ui/b.png".
    const std::string newFilename = getNewFilename(filename);
    for (const std::string& searchPath : m_searchPathArray) {
        for (const std::string& resolution : m_searchResolutionsOrderArray) {
            fullPath = getPathForFilename(newFilename, resolution, searchPath);
            if (!fullPath.empty()) {
                cacheFullPath(filename, fullPath);
                return fullPath;
            }
        }
    }
    return {};
}

std::string FileUtils::fullPathFromRelativeFile(const std::string& filename, const std::string& relativeFile) {
    // Without a "/" in relativeFile, rfind gives npos, and npos + 1 wraps to 0, so the result is
    // the file name alone. ("b.png", "ui/a.plist") gives "ui/b.png".
    return relativeFile.substr(0, relativeFile.rfind('/') + 1) + getNewFilename(filename);
}

std::string FileUtils::getNewFilename(const std::string& filename) const {
    return filename;
}

std::string FileUtils::getPathForFilename(const std::string& filename, const std::string& resolutionDirectory,
                                          const std::string& searchPath) const {
    const std::size_t slash = filename.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : filename.substr(0, slash + 1);
    const std::string file = slash == std::string::npos ? filename : filename.substr(slash + 1);
    // The resolution folder goes between the name's own folder and its file name, not after the
    // search path.
    return getFullPathForDirectoryAndFilename(searchPath + folder + resolutionDirectory, file);
}

std::string FileUtils::getFullPathForDirectoryAndFilename(const std::string& directory,
                                                          const std::string& filename) const {
    const std::string path = withTrailingSlash(directory) + filename;
    return isFileExistInternal(path) ? path : std::string();
}

void FileUtils::setSearchResolutionsOrder(const std::vector<std::string>& searchResolutionsOrder) {
    // Cached answers were found with the old order, so they are dropped first.
    purgeCachedEntries();
    m_searchResolutionsOrderArray.clear();
    bool hasEmpty = false;
    for (const std::string& entry : searchResolutionsOrder) {
        hasEmpty = hasEmpty || entry.empty();
        m_searchResolutionsOrderArray.push_back(withTrailingSlash(entry));
    }
    // "" is appended when it is missing, so the plain folder is still tried after every
    // resolution: ["hd"] becomes ["hd/", ""].
    if (!hasEmpty) {
        m_searchResolutionsOrderArray.push_back("");
    }
}

void FileUtils::addSearchResolutionsOrder(const std::string& order, bool front) {
    const std::string entry = withTrailingSlash(order);
    // front gives the entry the highest priority. The cache is left as it is.
    if (front) {
        m_searchResolutionsOrderArray.insert(m_searchResolutionsOrderArray.begin(), entry);
    } else {
        m_searchResolutionsOrderArray.push_back(entry);
    }
}

const std::vector<std::string>& FileUtils::getSearchResolutionsOrder() const {
    return m_searchResolutionsOrderArray;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& searchPaths) {
    purgeCachedEntries();
    m_searchPathArray.clear();
    bool hasDefaultRoot = false;
    for (const std::string& entry : searchPaths) {
        // Relative entries go under the default root. The test for the root is made after
        // normalisation. With the root "", ["res"] becomes ["res/", ""].
        const std::string path = withTrailingSlash(isAbsolutePath(entry) ? entry : m_defaultResRootPath + entry);
        hasDefaultRoot = hasDefaultRoot || path == m_defaultResRootPath;
        m_searchPathArray.push_back(path);
    }
    if (!hasDefaultRoot) {
        m_searchPathArray.push_back(m_defaultResRootPath);
    }
}

const std::vector<std::string>& FileUtils::getSearchPaths() const {
    return m_searchPathArray;
}

std::string FileUtils::getWritablePath() {
    return getNativeWritablePath();
}

void FileUtils::setWritablePath(const std::string& writablePath) {
    m_writablePath = writablePath;
}

// ---------------------------------------------------------------------------------------------
// Writing and the file system

bool FileUtils::writeStringToFile(const std::string& data, const std::string& fullPath) {
    return writeDataToFile(reinterpret_cast<const unsigned char*>(data.data()), data.size(), fullPath);
}

bool FileUtils::writeDataToFile(const unsigned char* data, std::size_t size, const std::string& fullPath) {
    if (fullPath.empty() || data == nullptr) {
        log("Invalid parameters.");
        return false;
    }
    std::FILE* file = std::fopen(getSuitableFOpen(fullPath).c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    // The file is closed in every case. The result is false when the write came up short or when
    // fclose fails, since closing flushes buffered bytes.
    const bool written = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

std::string FileUtils::getSuitableFOpen(const std::string& filenameUtf8) const {
    return filenameUtf8;
}

bool FileUtils::isFileExist(const std::string& filename) {
    // Order of checks: package member, then the absolute path on disk, then the full search.
    if (ZpFileCache::getInstance()->hasFile(filename)) {
        return true;
    }
    if (isAbsolutePath(filename)) {
        return isFileExistInternal(filename);
    }
    return !fullPathForFilename(filename).empty();
}

std::string FileUtils::getFileExtension(const std::string& filePath) const {
    const std::size_t dot = filePath.rfind('.');
    if (dot == std::string::npos) {
        return {};
    }
    std::string extension = filePath.substr(dot);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

bool FileUtils::isAbsolutePath(const std::string& path) const {
    // Only a leading "/" makes a path absolute, so "./a" and "a/b" are searched.
    return !path.empty() && path[0] == '/';
}

bool FileUtils::isDirectoryExistInternal(const std::string& dirPath) const {
    struct stat status;
    return stat(dirPath.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool FileUtils::isDirectoryExist(const std::string& dirPath) {
    if (dirPath.empty()) {
        log("Invalid path");
        return false;
    }
    if (isAbsolutePath(dirPath)) {
        return isDirectoryExistInternal(dirPath);
    }
    std::string cached;
    // Folder answers share the full-path cache with file answers, keyed by the name as given.
    if (cachedFullPath(dirPath, cached)) {
        return isDirectoryExistInternal(cached);
    }
    for (const std::string& searchPath : m_searchPathArray) {
        for (const std::string& resolution : m_searchResolutionsOrderArray) {
            // Unlike a file lookup, the resolution is appended after the whole folder name. An
            // absolute candidate comes back from fullPathForFilename unchanged, so
            // isDirectoryExistInternal is what decides.
            const std::string fullPath = fullPathForFilename(searchPath + dirPath + resolution);
            if (!fullPath.empty() && isDirectoryExistInternal(fullPath)) {
                cacheFullPath(dirPath, fullPath);
                return true;
            }
        }
    }
    return false;
}

bool FileUtils::createDirectory(const std::string& path) {
    if (path.empty()) {
        log("Invalid path");
        return false;
    }
    if (isDirectoryExist(path)) {
        return true;
    }
    // Pieces that each end with their separator; the last one may have none.
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start < path.size()) {
        const std::size_t end = path.find_first_of("/\\", start);
        const std::size_t stop = end == std::string::npos ? path.size() : end + 1;
        const std::string piece = path.substr(start, stop - start);
        if (!piece.empty() && piece != "/" && piece != "\\") {
            pieces.push_back(piece);
        }
        start = stop;
    }
    // The leading "/" that was dropped with the first piece is put back, so an absolute path stays
    // absolute.
    std::string prefix = isAbsolutePath(path) ? "/" : "";
    for (const std::string& piece : pieces) {
        prefix += piece;
        DIR* folder = opendir(prefix.c_str());
        if (folder != nullptr) {
            closedir(folder);
            continue;
        }
        // EEXIST is accepted so that a folder created in the meantime is not an error. Any other
        // failure stops at once and leaves the folders already made in place.
        if (mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST) {
            return false;
        }
    }
    return true;
}

bool FileUtils::removeDirectory(const std::string& path) {
    if (!path.empty() && path.back() != '/') {
        logTag("FileLog", "Fail to remove directory, path must termniate with '/': %s", path.c_str());
        return false;
    }
    // FTW_PHYS removes a symbolic link itself instead of walking into its target. Because
    // removeEntry always returns 0, the result is true whenever the walk completes, even if some
    // entries were only logged. An empty path passes the check above and fails here.
    return nftw(path.c_str(), removeEntry, MAX_OPEN_FOLDERS, FTW_DEPTH | FTW_PHYS) == 0;
}

bool FileUtils::removeFile(const std::string& filepath) {
    return std::remove(filepath.c_str()) == 0;
}

bool FileUtils::renameFile(const std::string& path, const std::string& oldname, const std::string& name) {
    if (path.empty()) {
        log("Invalid path");
        return false;
    }
    // The parts are joined as they stand, so path must bring its own trailing "/".
    return renameFile(path + oldname, path + name);
}

bool FileUtils::renameFile(const std::string& oldfullpath, const std::string& newfullpath) {
    if (oldfullpath.empty() || newfullpath.empty()) {
        log("Invalid path");
        return false;
    }
    if (std::rename(oldfullpath.c_str(), newfullpath.c_str()) != 0) {
        log("Fail to rename file %s to %s !Error code is %d", oldfullpath.c_str(), newfullpath.c_str(), errno);
        return false;
    }
    return true;
}

long FileUtils::getFileSize(const std::string& filepath) {
    const long size = getFileSizeFromPackage(filepath);
    // A packaged size of 0 means "not packaged here", and the disk is asked. A -1 from the disk
    // passes through unchanged.
    return size != 0 ? size : getFileSizeFromDisk(filepath);
}

long FileUtils::getFileSizeFromPackage(const std::string& filepath) {
    return static_cast<long>(ZpFileCache::getInstance()->getFileSize(filepath));
}

long FileUtils::getFileSizeFromDisk(const std::string& filepath) {
    // A relative name that no search path finds gives 0, not -1. Only a stat failure on a resolved
    // path gives -1.
    const std::string fullPath = isAbsolutePath(filepath) ? filepath : fullPathForFilename(filepath);
    if (fullPath.empty()) {
        return 0;
    }
    struct stat status;
    if (stat(fullPath.c_str(), &status) != 0) {
        return -1;
    }
    return static_cast<long>(status.st_size);
}

} // namespace kelno
