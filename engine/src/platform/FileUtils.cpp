/*
 * Resolves resource names to full paths and reads, writes and manages files and folders through
 * one process-wide FileUtils instance. A relative name is first mapped through the filename lookup
 * dictionary. It is then tried under each search path combined with each resolution folder, in
 * order, and the first regular file found wins and is cached under the name as asked. Every setter
 * that changes the search paths, the resolution order or the dictionary clears that cache.
 * setSearchPaths keeps the list as given and derives absolute folders from it under the default
 * resource root. getContents reads into a ResizableBuffer, and getStringFromFile and
 * getDataFromFile build on it.
 */
#include "platform/FileUtils.h"

#include <dirent.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace cocos2d {

// Created on first use by getInstance, swapped by setDelegate and deleted by destroyInstance.
FileUtils* FileUtils::s_sharedFileUtils = nullptr;

// Takes the bytes out of the Data and reallocates them, so the contents up to the smaller size
// survive. On a zero size or a failed realloc the taken bytes are freed and not handed back.
void ResizableBufferAdapter<Data>::resize(size_t size) {
    size_t oldSize = static_cast<size_t>(_buffer->getSize());
    if (oldSize == size)
        return;
    ssize_t taken = 0;
    unsigned char* old = _buffer->takeBuffer(&taken);
    if (size == 0) {
        std::free(old);
        return;
    }
    auto* bytes = static_cast<unsigned char*>(std::realloc(old, size));
    if (bytes == nullptr) {
        std::free(old);
        return;
    }
    _buffer->fastSet(bytes, static_cast<ssize_t>(size));
}

namespace {

// Readlink does not add a terminating zero, hence the length check and the explicit terminator.
// The result keeps its trailing slash: "/opt/game/bin/tdgame" gives "/opt/game/bin/". A failed
// read falls back to "./".
std::string executableFolder() {
    char buffer[4096];
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (length <= 0)
        return "./";
    buffer[length] = '\0';
    std::string path(buffer);
    return path.substr(0, path.rfind('/') + 1);
}

// An empty path stays empty. The resolution order relies on this to keep "" as its plain,
// no-subfolder entry.
std::string withSlash(const std::string& path) {
    if (!path.empty() && path.back() != '/')
        return path + "/";
    return path;
}

// Creates every prefix ending at a slash, then the whole path. For "/a/b" it checks "/a", then
// "/a/b"; the empty prefix before the leading slash is skipped. It fails when a prefix exists but
// is not a folder, or when mkdir fails with anything but EEXIST.
bool makeDirectories(const std::string& path) {
    if (path.empty())
        return false;
    std::string partial;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        partial = path.substr(0, slash == std::string::npos ? path.size() : slash);
        if (!partial.empty()) {
            struct stat info;
            if (stat(partial.c_str(), &info) != 0) {
                if (mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST)
                    return false;
            } else if (!S_ISDIR(info.st_mode)) {
                return false;
            }
        }
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return true;
}

int removeEntry(const char* path, const struct stat*, int, struct FTW*) {
    return ::remove(path);
}

} // namespace

// The first call builds a plain FileUtils; the result of init is not checked.
FileUtils* FileUtils::getInstance() {
    if (s_sharedFileUtils == nullptr) {
        s_sharedFileUtils = new FileUtils();
        s_sharedFileUtils->init();
    }
    return s_sharedFileUtils;
}

void FileUtils::destroyInstance() {
    delete s_sharedFileUtils;
    s_sharedFileUtils = nullptr;
}

// The delegate becomes the instance, is initialised, takes the old instance's configuration, and
// then the old one is deleted. Passing the current instance does nothing, which keeps it from
// deleting itself. Passing null deletes the old instance, so the next getInstance builds a fresh
// one.
void FileUtils::setDelegate(FileUtils* delegate) {
    if (delegate == s_sharedFileUtils)
        return;
    FileUtils* old = s_sharedFileUtils;
    s_sharedFileUtils = delegate;
    if (delegate) {
        delegate->init();
        if (old) {
            // Through the new instance's own setters, so that a subclass sees the configuration.
            delegate->setDefaultResourceRootPath(old->_defaultResRootPath);
            delegate->setFilenameLookupDictionary(old->_filenameLookupDict);
            delegate->setSearchResolutionsOrder(old->_searchResolutionsOrderArray);
            // The list as given is passed on, so the delegate derives its folders against the root
            // it was just given.
            delegate->setSearchPaths(old->_originalSearchPaths);
            // A writable path is copied only when one was set explicitly; otherwise the delegate
            // computes its own default.
            if (!old->_writablePath.empty())
                delegate->setWritablePath(old->_writablePath);
        }
    }
    delete old;
}

// Until setSearchPaths is called, only the "bundle/" folder beside the executable is searched. The
// "" resolution entry means no resolution subfolder.
FileUtils::FileUtils() : _popupNotify(true) {
    _defaultResRootPath = executableFolder() + "bundle/";
    _searchPathArray.push_back(_defaultResRootPath);
    _searchResolutionsOrderArray.push_back("");
}

FileUtils::~FileUtils() {}

bool FileUtils::init() {
    return true;
}

void FileUtils::purgeCachedEntries() {
    _fullPathCache.clear();
}

std::string FileUtils::getStringFromFile(const std::string& filename) {
    std::string s;
    // Any failure gives "", which cannot be told apart from an empty file.
    if (getContents(filename, &s) != Status::OK)
        return "";
    // Text ends at the first zero byte.
    s.resize(std::strlen(s.c_str()));
    return s;
}

Data FileUtils::getDataFromFile(const std::string& filename) {
    Data d;
    if (getContents(filename, &d) != Status::OK)
        return Data();
    return d;
}

// Returns NotExists for an empty or unresolved name and OpenFailed when fopen fails. It returns
// ReadFailed for a non-regular file or a short read. The size comes from fstat, so bytes added
// after that call are not read.
FileUtils::Status FileUtils::getContents(const std::string& filename, ResizableBuffer* buffer) {
    if (filename.empty())
        return Status::NotExists;
    std::string fullPath = fullPathForFilename(filename);
    if (fullPath.empty())
        return Status::NotExists;

    FILE* fp = std::fopen(fullPath.c_str(), "rb");
    if (!fp)
        return Status::OpenFailed;
    // A folder opens but does not read: the engine answers that (like a failed fstat) as a read failure.
    struct stat info;
    if (fstat(fileno(fp), &info) != 0 || !S_ISREG(info.st_mode)) {
        std::fclose(fp);
        return Status::ReadFailed;
    }
    size_t size = static_cast<size_t>(info.st_size);
    buffer->resize(size);
    // A zero size skips fread, so the buffer pointer of an empty buffer is never passed to it.
    size_t readsize = size > 0 ? std::fread(buffer->buffer(), 1, size, fp) : 0;
    std::fclose(fp);
    if (readsize < size) {
        // Shrinks the buffer to the bytes actually read, so the caller never sees the unfilled
        // tail.
        buffer->resize(readsize);
        return Status::ReadFailed;
    }
    return Status::OK;
}

// A name missing from the dictionary is used unchanged.
std::string FileUtils::getNewFilename(const std::string& filename) const {
    auto iter = _filenameLookupDict.find(filename);
    if (iter == _filenameLookupDict.end())
        return filename;
    return iter->second.asString();
}

// The resolution folder goes between the name's own folder and its file part. "img/hero.png" with
// resolution "hd/" under "/g/bundle/" is tried as "/g/bundle/img/hd/hero.png". An empty result
// means no such regular file.
std::string FileUtils::getPathForFilename(const std::string& filename, const std::string& resolutionDirectory,
                                          const std::string& searchPath) const {
    std::string file = filename;
    std::string filePath;
    size_t pos = filename.find_last_of('/');
    if (pos != std::string::npos) {
        filePath = filename.substr(0, pos + 1);
        file = filename.substr(pos + 1);
    }
    std::string path = searchPath + filePath + resolutionDirectory;
    return getFullPathForDirectoryAndFilename(path, file);
}

std::string FileUtils::getFullPathForDirectoryAndFilename(const std::string& directory,
                                                          const std::string& filename) const {
    std::string ret = withSlash(directory) + filename;
    if (!isFileExistInternal(ret))
        ret.clear();
    return ret;
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty())
        return "";
    // An absolute name is returned without checking that it exists.
    if (isAbsolutePath(filename))
        return filename;

    auto cacheIter = _fullPathCache.find(filename);
    if (cacheIter != _fullPathCache.end())
        return cacheIter->second;

    const std::string newFilename(getNewFilename(filename));
    // Search paths form the outer loop, so every resolution of one search path is tried before the
    // next search path. Only hits are cached, so each miss checks every combination again.
    for (const auto& searchIt : _searchPathArray) {
        for (const auto& resolutionIt : _searchResolutionsOrderArray) {
            std::string fullpath = getPathForFilename(newFilename, resolutionIt, searchIt);
            if (!fullpath.empty()) {
                _fullPathCache.insert(std::make_pair(filename, fullpath));
                return fullpath;
            }
        }
    }
    return "";
}

// Keeps relativeFile up to its last slash: "ui/menu.plist" and "a.png" give "ui/a.png". Without a
// slash, only the mapped name remains. Existence is not checked.
std::string FileUtils::fullPathFromRelativeFile(const std::string& filename, const std::string& relativeFile) {
    return relativeFile.substr(0, relativeFile.rfind('/') + 1) + getNewFilename(filename);
}

void FileUtils::setSearchResolutionsOrder(const std::vector<std::string>& searchResolutionsOrder) {
    bool existDefault = false;
    _fullPathCache.clear();
    _searchResolutionsOrderArray.clear();
    for (const auto& iter : searchResolutionsOrder) {
        std::string resolutionDirectory = withSlash(iter);
        if (!existDefault && resolutionDirectory.empty())
            existDefault = true;
        _searchResolutionsOrderArray.push_back(resolutionDirectory);
    }
    // Guarantees the plain folder is always tried, last when the caller left it out: {"hd"}
    // becomes {"hd/", ""}.
    if (!existDefault)
        _searchResolutionsOrderArray.push_back("");
}

// Adds the entry without checking for duplicates and without moving the "" entry.
void FileUtils::addSearchResolutionsOrder(const std::string& order, const bool front) {
    std::string resOrder = withSlash(order);
    _fullPathCache.clear();
    if (front)
        _searchResolutionsOrderArray.insert(_searchResolutionsOrderArray.begin(), resOrder);
    else
        _searchResolutionsOrderArray.push_back(resOrder);
}

// With root "/g/bundle/", {"mods", "/x"} becomes {"/g/bundle/mods/", "/x/", "/g/bundle/"}:
// relative paths go under the root, and the root is appended when no entry equals it.
void FileUtils::setSearchPaths(const std::vector<std::string>& searchPaths) {
    bool existDefaultRootPath = false;
    _originalSearchPaths = searchPaths;
    _fullPathCache.clear();
    _searchPathArray.clear();
    for (const auto& path : _originalSearchPaths) {
        std::string prefix;
        if (!isAbsolutePath(path))
            prefix = _defaultResRootPath;
        std::string fullPath = withSlash(prefix + path);
        if (!existDefaultRootPath && fullPath == _defaultResRootPath)
            existDefaultRootPath = true;
        _searchPathArray.push_back(fullPath);
    }
    if (!existDefaultRootPath)
        _searchPathArray.push_back(_defaultResRootPath);
}

void FileUtils::addSearchPath(const std::string& searchpath, const bool front) {
    std::vector<std::string> paths = _originalSearchPaths;
    // Duplicates are checked against the list as given, so "mods" and its absolute form can both
    // end up searched.
    if (std::find(paths.begin(), paths.end(), searchpath) != paths.end())
        return;
    if (front)
        paths.insert(paths.begin(), searchpath);
    else
        paths.push_back(searchpath);
    setSearchPaths(paths);
}

void FileUtils::setDefaultResourceRootPath(const std::string& path) {
    std::string root = withSlash(path);
    // An unchanged root returns before the cache is cleared.
    if (_defaultResRootPath == root)
        return;
    _defaultResRootPath = root;
    // Re-derive the search paths from the list as given.
    setSearchPaths(_originalSearchPaths);
}

void FileUtils::setFilenameLookupDictionary(const ValueMap& filenameLookupDict) {
    _fullPathCache.clear();
    _filenameLookupDict = filenameLookupDict;
}

// Expects a "metadata" map whose "version" is 1 and a "filenames" map. A missing, empty or wrongly
// versioned file leaves the current dictionary in place. The file itself is found through the
// current search paths and dictionary.
void FileUtils::loadFilenameLookupDictionaryFromFile(const std::string& filename) {
    const std::string fullPath = fullPathForFilename(filename);
    if (fullPath.empty())
        return;
    ValueMap dict = getValueMapFromFile(fullPath);
    if (dict.empty())
        return;
    ValueMap& metadata = dict["metadata"].asValueMap();
    int version = metadata["version"].asInt();
    if (version != 1) {
        CCLOG("FileUtils: lookup dictionary %s has version %d, expected 1", filename.c_str(), version);
        return;
    }
    setFilenameLookupDictionary(dict["filenames"].asValueMap());
}

// An explicit path wins; otherwise the default is $XDG_DATA_HOME/tdgame/, else
// $HOME/.local/share/tdgame/, else /tmp/.local/share/tdgame/. With HOME=/home/u that is
// "/home/u/.local/share/tdgame/". The folder is created on every call, and the path is returned
// even when creation fails.
std::string FileUtils::getWritablePath() const {
    if (!_writablePath.empty())
        return _writablePath;
    std::string base;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) {
        base = withSlash(xdg);
    } else {
        const char* home = std::getenv("HOME");
        base = withSlash(home && *home ? home : "/tmp") + ".local/share/";
    }
    std::string path = base + "tdgame/";
    makeDirectories(path);
    return path;
}

void FileUtils::setWritablePath(const std::string& writablePath) {
    // Creates no folder. An empty argument stays empty, which brings back the default.
    _writablePath = withSlash(writablePath);
}

bool FileUtils::isAbsolutePath(const std::string& path) const {
    // Only a leading slash counts as absolute.
    return !path.empty() && path[0] == '/';
}

bool FileUtils::isFileExistInternal(const std::string& filename) const {
    if (filename.empty())
        return false;
    struct stat info;
    // Stat follows links, so a link to a regular file counts; a folder never does.
    return stat(filename.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool FileUtils::isFileExist(const std::string& filename) const {
    if (isAbsolutePath(filename))
        return isFileExistInternal(filename);
    // A relative name counts only where the lookup finds it, through the dictionary and the cache.
    return !fullPathForFilename(filename).empty();
}

bool FileUtils::isDirectoryExistInternal(const std::string& dirPath) const {
    struct stat info;
    return stat(dirPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool FileUtils::isDirectoryExist(const std::string& dirPath) const {
    if (dirPath.empty())
        return false;
    if (isAbsolutePath(dirPath))
        return isDirectoryExistInternal(dirPath);
    // Tries each search path with each resolution folder, without the lookup dictionary or the
    // cache.
    for (const auto& searchIt : _searchPathArray) {
        for (const auto& resolutionIt : _searchResolutionsOrderArray) {
            if (isDirectoryExistInternal(searchIt + dirPath + resolutionIt))
                return true;
        }
    }
    return false;
}

std::string FileUtils::getFileExtension(const std::string& filePath) const {
    std::string fileExtension;
    // The extension keeps its dot and is lowercased: "Img/Hero.PNG" gives ".png". A path without a
    // dot gives "".
    size_t pos = filePath.find_last_of('.');
    if (pos != std::string::npos) {
        fileExtension = filePath.substr(pos, filePath.length());
        std::transform(fileExtension.begin(), fileExtension.end(), fileExtension.begin(), ::tolower);
    }
    return fileExtension;
}

bool FileUtils::createDirectory(const std::string& dirPath) {
    return makeDirectories(dirPath);
}

bool FileUtils::removeDirectory(const std::string& dirPath) {
    // The path is used as given, relative to the working folder, not to the search paths.
    if (!isDirectoryExistInternal(dirPath))
        return false;
    // FTW_DEPTH visits entries before their folder, so each folder is empty when remove reaches
    // it. FTW_PHYS removes links themselves instead of what they point to. The first failed remove
    // stops the walk and makes the result false.
    return nftw(dirPath.c_str(), removeEntry, 64, FTW_DEPTH | FTW_PHYS) == 0;
}

bool FileUtils::removeFile(const std::string& filepath) {
    return ::remove(filepath.c_str()) == 0;
}

bool FileUtils::renameFile(const std::string& path, const std::string& oldname, const std::string& name) {
    return renameFile(withSlash(path) + oldname, withSlash(path) + name);
}

bool FileUtils::renameFile(const std::string& oldfullpath, const std::string& newfullpath) {
    return ::rename(oldfullpath.c_str(), newfullpath.c_str()) == 0;
}

// Returns -1 when a relative name does not resolve or stat fails. An absolute path is not checked
// for being a regular file.
long FileUtils::getFileSize(const std::string& filepath) {
    std::string fullpath = filepath;
    if (!isAbsolutePath(filepath)) {
        fullpath = fullPathForFilename(filepath);
        if (fullpath.empty())
            return -1;
    }
    struct stat info;
    if (stat(fullpath.c_str(), &info) != 0)
        return -1;
    return static_cast<long>(info.st_size);
}

// Returns full paths sorted in byte order, with folders marked by a trailing slash and "." and
// ".." left out. A folder that cannot be opened gives an empty list.
std::vector<std::string> FileUtils::listFiles(const std::string& dirPath) const {
    std::vector<std::string> files;
    std::string fullPath = isAbsolutePath(dirPath) ? dirPath : fullPathForFilename(dirPath);
    DIR* dir = opendir(fullPath.c_str());
    if (!dir)
        return files;
    while (struct dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        std::string path = withSlash(fullPath) + name;
        if (isDirectoryExistInternal(path))
            path += "/";
        files.push_back(path);
    }
    closedir(dir);
    std::sort(files.begin(), files.end());
    return files;
}

bool FileUtils::writeStringToFile(const std::string& dataStr, const std::string& fullPath) {
    // Uses the full path only, not the search paths. An existing file is truncated first, so a
    // failed write leaves it short.
    FILE* fp = std::fopen(fullPath.c_str(), "wb");
    if (!fp)
        return false;
    size_t written = std::fwrite(dataStr.data(), 1, dataStr.size(), fp);
    // Checked after fclose, so errors that appear when buffered bytes are flushed also count.
    bool ok = std::fclose(fp) == 0 && written == dataStr.size();
    return ok;
}

bool FileUtils::writeDataToFile(const Data& data, const std::string& fullPath) {
    FILE* fp = std::fopen(fullPath.c_str(), "wb");
    if (!fp)
        return false;
    size_t size = static_cast<size_t>(data.getSize());
    // An empty Data writes nothing but still creates or truncates the file.
    size_t written = size > 0 ? std::fwrite(data.getBytes(), 1, size, fp) : 0;
    bool ok = std::fclose(fp) == 0 && written == size;
    return ok;
}

} // namespace cocos2d
