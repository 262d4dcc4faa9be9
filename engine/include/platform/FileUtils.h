#pragma once
// The engine's file access: search paths and resolution orders, a full-path cache, the writable
// folder, readers and writers. Every engine loader reads through getContents and resolves through
// fullPathForFilename, so a subclass installed with setDelegate answers all engine reads.
//
// The five operations a subclass may answer (all virtual): getContents, fullPathForFilename,
// setSearchPaths, isFileExist, getFileSize.

#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "base/Data.h"
#include "base/Value.h"
#include "base/ccMacros.h"

namespace cocos2d {

/** A buffer getContents can resize and fill (std::string, std::vector<char>, Data ...). */
class ResizableBuffer {
public:
    virtual ~ResizableBuffer() {}
    virtual void resize(size_t size) = 0;
    virtual void* buffer() const = 0;
};

template <typename T>
class ResizableBufferAdapter {};

template <typename CharT, typename Traits, typename Allocator>
class ResizableBufferAdapter<std::basic_string<CharT, Traits, Allocator>> : public ResizableBuffer {
    typedef std::basic_string<CharT, Traits, Allocator> BufferType;
    BufferType* _buffer;

public:
    explicit ResizableBufferAdapter(BufferType* buffer) : _buffer(buffer) {}
    virtual void resize(size_t size) override { _buffer->resize((size + sizeof(CharT) - 1) / sizeof(CharT)); }
    virtual void* buffer() const override {
        if (_buffer->empty())
            return nullptr;
        return &_buffer->front();
    }
};

template <typename T, typename Allocator>
class ResizableBufferAdapter<std::vector<T, Allocator>> : public ResizableBuffer {
    typedef std::vector<T, Allocator> BufferType;
    BufferType* _buffer;

public:
    explicit ResizableBufferAdapter(BufferType* buffer) : _buffer(buffer) {}
    virtual void resize(size_t size) override { _buffer->resize((size + sizeof(T) - 1) / sizeof(T)); }
    virtual void* buffer() const override {
        if (_buffer->empty())
            return nullptr;
        return &_buffer->front();
    }
};

template <>
class ResizableBufferAdapter<Data> : public ResizableBuffer {
    typedef Data BufferType;
    BufferType* _buffer;

public:
    explicit ResizableBufferAdapter(BufferType* buffer) : _buffer(buffer) {}
    virtual void resize(size_t size) override;
    virtual void* buffer() const override { return _buffer->getBytes(); }
};

class FileUtils {
public:
    /** Statuses of getContents (the numbers are part of the contract). */
    enum class Status {
        OK = 0,
        NotExists = 1,
        OpenFailed = 2,
        ReadFailed = 3,
        NotInitialized = 4,
        TooLarge = 5,
        ObtainSizeFailed = 6
    };

    static FileUtils* getInstance();
    static void destroyInstance();
    /**
     * Installs delegate (owned from now on) as the instance and deletes the previous one. The new
     * instance takes over the previous one's configuration (default root, search paths, resolution
     * orders, writable path, lookup dictionary) through its own virtual setters.
     */
    static void setDelegate(FileUtils* delegate);

    virtual ~FileUtils();
    virtual bool init();

    /** Empties the full-path cache. */
    virtual void purgeCachedEntries();

    /** The file's text, up to its first zero byte; "" when it cannot be read. */
    virtual std::string getStringFromFile(const std::string& filename);
    /** The file's bytes; empty Data when it cannot be read. */
    virtual Data getDataFromFile(const std::string& filename);

    /** Reads the whole file named (resolved through fullPathForFilename) into buffer. */
    template <typename T, typename Enable = typename std::enable_if<
                              std::is_base_of<ResizableBuffer, ResizableBufferAdapter<T>>::value>::type>
    Status getContents(const std::string& filename, T* buffer) {
        ResizableBufferAdapter<T> buf(buffer);
        return getContents(filename, &buf);
    }
    virtual Status getContents(const std::string& filename, ResizableBuffer* buffer);

    /**
     * The full path of filename: absolute names come back unchanged; others are looked up as
     * search path + file's folder + resolution order + file name, first match wins, cached.
     * "" when nothing matches.
     */
    virtual std::string fullPathForFilename(const std::string& filename) const;
    /** filename resolved against the folder of relativeFile (names inside data files). */
    virtual std::string fullPathFromRelativeFile(const std::string& filename, const std::string& relativeFile);

    virtual void loadFilenameLookupDictionaryFromFile(const std::string& filename);
    virtual void setFilenameLookupDictionary(const ValueMap& filenameLookupDict);
    const ValueMap& getFilenameLookupDictionary() const { return _filenameLookupDict; }

    virtual void setSearchResolutionsOrder(const std::vector<std::string>& searchResolutionsOrder);
    virtual void addSearchResolutionsOrder(const std::string& order, const bool front = false);
    virtual const std::vector<std::string>& getSearchResolutionsOrder() const { return _searchResolutionsOrderArray; }

    /**
     * Replaces the search paths: the cache is emptied, relative entries get the default root
     * prefixed, "/" is appended where missing, and the default root is appended when absent.
     */
    virtual void setSearchPaths(const std::vector<std::string>& searchPaths);
    const std::string& getDefaultResourceRootPath() const { return _defaultResRootPath; }
    /** Sets the bundle folder ("/" appended) that relative search paths start from. */
    void setDefaultResourceRootPath(const std::string& path);
    void addSearchPath(const std::string& path, const bool front = false);
    virtual const std::vector<std::string>& getSearchPaths() const { return _searchPathArray; }
    /** The search paths as they were given. */
    const std::vector<std::string>& getOriginalSearchPaths() const { return _originalSearchPaths; }

    /** The writable folder with a trailing "/": the one set, else $XDG_DATA_HOME/tdgame/. */
    virtual std::string getWritablePath() const;
    virtual void setWritablePath(const std::string& writablePath);

    virtual void setPopupNotify(bool notify) { _popupNotify = notify; }
    virtual bool isPopupNotify() const { return _popupNotify; }

    /** A property-list dictionary (XML plist); empty on any error. */
    virtual ValueMap getValueMapFromFile(const std::string& filename);
    virtual ValueMap getValueMapFromData(const char* filedata, int filesize);
    virtual ValueVector getValueVectorFromFile(const std::string& filename);
    virtual bool writeToFile(const ValueMap& dict, const std::string& fullPath);
    virtual bool writeValueMapToFile(const ValueMap& dict, const std::string& fullPath);
    virtual bool writeValueVectorToFile(const ValueVector& vecData, const std::string& fullPath);
    virtual bool writeStringToFile(const std::string& dataStr, const std::string& fullPath);
    virtual bool writeDataToFile(const Data& data, const std::string& fullPath);

    /** Whether the file exists (a file of length 0 exists). */
    virtual bool isFileExist(const std::string& filename) const;
    virtual std::string getFileExtension(const std::string& filePath) const;
    virtual bool isAbsolutePath(const std::string& path) const;
    virtual bool isDirectoryExist(const std::string& dirPath) const;
    virtual bool createDirectory(const std::string& dirPath);
    virtual bool removeDirectory(const std::string& dirPath);
    virtual bool removeFile(const std::string& filepath);
    virtual bool renameFile(const std::string& path, const std::string& oldname, const std::string& name);
    virtual bool renameFile(const std::string& oldfullpath, const std::string& newfullpath);
    /** Size in bytes of the file (resolved when relative); -1 when it cannot be found or read. */
    virtual long getFileSize(const std::string& filepath);
    virtual std::vector<std::string> listFiles(const std::string& dirPath) const;

    const std::unordered_map<std::string, std::string>& getFullPathCache() const { return _fullPathCache; }
    /** filename through the lookup dictionary (unchanged when it has no entry). */
    virtual std::string getNewFilename(const std::string& filename) const;

protected:
    FileUtils();

    virtual bool isFileExistInternal(const std::string& filename) const;
    virtual bool isDirectoryExistInternal(const std::string& dirPath) const;
    virtual std::string getPathForFilename(const std::string& filename, const std::string& resolutionDirectory,
                                           const std::string& searchPath) const;
    virtual std::string getFullPathForDirectoryAndFilename(const std::string& directory,
                                                           const std::string& filename) const;

    ValueMap _filenameLookupDict;
    std::vector<std::string> _searchResolutionsOrderArray;
    std::vector<std::string> _searchPathArray;
    std::vector<std::string> _originalSearchPaths;
    std::string _defaultResRootPath;
    mutable std::unordered_map<std::string, std::string> _fullPathCache;
    std::string _writablePath;
    bool _popupNotify;

    static FileUtils* s_sharedFileUtils;
};

} // namespace cocos2d
