// The pack-aware file layer: every read asks the mounted packages (ZpFileCache) first, under the
// name exactly as given, and only then resolves the name on disk through search paths, resolution
// orders and a full-path cache. The engine's file access reaches it through its hooks.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace kelno {

class FileUtils {
public:
    // The one file layer, a FileUtilsApple, created and initialised on first use.
    static FileUtils* getInstance();
    // Drops the instance; the next getInstance makes a fresh one.
    static void destroyInstance();

    virtual ~FileUtils();

    virtual void purgeCachedEntries();

    virtual std::string getStringFromFile(const std::string& filename);
    virtual std::string getStringFromPackage(const std::string& filename);
    virtual std::string getStringFromDisk(const std::string& filename);

    // Bytes read into buffer; 0 when the file is absent, empty or larger than capacity.
    virtual std::size_t getData(const std::string& filename, unsigned char* buffer, std::size_t capacity);
    virtual std::size_t getDataFromPackage(const std::string& filename, unsigned char* buffer, std::size_t capacity);
    virtual std::size_t getDataFromDisk(const std::string& filename, unsigned char* buffer, std::size_t capacity);

    // A packaged or absolute name answers itself; others are searched; "" when nothing is found.
    virtual std::string fullPathForFilename(const std::string& filename);
    virtual std::string fullPathFromRelativeFile(const std::string& filename, const std::string& relativeFile);

    virtual void setSearchResolutionsOrder(const std::vector<std::string>& searchResolutionsOrder);
    virtual void addSearchResolutionsOrder(const std::string& order, bool front = false);
    virtual const std::vector<std::string>& getSearchResolutionsOrder() const;
    virtual void setSearchPaths(const std::vector<std::string>& searchPaths);
    virtual const std::vector<std::string>& getSearchPaths() const;

    // The writable folder with a trailing "/".
    virtual std::string getWritablePath();
    virtual std::string getNativeWritablePath() = 0;
    virtual void setWritablePath(const std::string& writablePath);

    virtual bool writeStringToFile(const std::string& data, const std::string& fullPath);
    virtual bool writeDataToFile(const unsigned char* data, std::size_t size, const std::string& fullPath);
    virtual std::string getSuitableFOpen(const std::string& filenameUtf8) const;

    virtual bool isFileExist(const std::string& filename);
    // From the last "." to the end, lower-cased; "" without a ".".
    virtual std::string getFileExtension(const std::string& filePath) const;
    virtual bool isAbsolutePath(const std::string& path) const;
    virtual bool isDirectoryExist(const std::string& dirPath);
    virtual bool createDirectory(const std::string& path);
    // The path must end in "/"; removes the whole tree below it.
    virtual bool removeDirectory(const std::string& path);
    virtual bool removeFile(const std::string& filepath);
    virtual bool renameFile(const std::string& path, const std::string& oldname, const std::string& name);
    virtual bool renameFile(const std::string& oldfullpath, const std::string& newfullpath);

    // The packaged size, else the size on disk; -1 when the file's status cannot be read.
    virtual long getFileSize(const std::string& filepath);
    virtual long getFileSizeFromPackage(const std::string& filepath);
    virtual long getFileSizeFromDisk(const std::string& filepath);

protected:
    FileUtils();
    virtual bool init();
    virtual std::string getNewFilename(const std::string& filename) const;
    virtual bool isFileExistInternal(const std::string& filename) const = 0;
    virtual bool isDirectoryExistInternal(const std::string& dirPath) const;
    virtual std::string getPathForFilename(const std::string& filename, const std::string& resolutionDirectory,
                                           const std::string& searchPath) const;
    virtual std::string getFullPathForDirectoryAndFilename(const std::string& directory,
                                                           const std::string& filename) const;

    bool cachedFullPath(const std::string& name, std::string& fullPath) const;
    void cacheFullPath(const std::string& name, const std::string& fullPath);

    std::vector<std::string> m_searchResolutionsOrderArray;
    std::vector<std::string> m_searchPathArray;
    std::string m_defaultResRootPath;
    std::unordered_map<std::string, std::string> m_fullPathCache;
    std::string m_writablePath;
    // The engine's loaders may reach the layer from their own threads.
    mutable std::mutex m_cacheMutex;
};

} // namespace kelno
