#include "kelno/core/ZpFileCache.h"

#include "kelno/core/FileUtils.h"
#include "kelno/core/Log.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>

namespace {

std::mutex s_instanceMutex;
std::unique_ptr<ZpFileCache> s_instance;

std::string copiesListPath() {
    return kelno::FileUtils::getInstance()->getWritablePath() + ZpFileCache::COPIES_LIST;
}

std::string copiesFolderPath() {
    return kelno::FileUtils::getInstance()->getWritablePath() + ZpFileCache::COPIES_FOLDER;
}

// A plain file name: no folder of its own, and not one of the names that stand for folders.
bool isPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// Earlier versions wrote each copy beside the save under its member name flattened: every sound of
// the game lies under "sound/", so each of their copies begins with this.
constexpr const char* EARLIER_COPY_PREFIX = "sound_";

// The copies folder is a folder of its own (or gone already), not a link that could lead back to the
// player's files.
bool copiesFolderIsItsOwn() {
    struct stat status {};
    return ::lstat(copiesFolderPath().c_str(), &status) != 0 || S_ISDIR(status.st_mode);
}

// Whether a line of the copies list names a sound copy of the game, the only files it removes: a
// file of the copies folder, or an earlier version's copy in the writable folder itself.
bool namesSoundCopy(const std::string& line) {
    const std::string folder = std::string(ZpFileCache::COPIES_FOLDER) + "/";
    if (line.compare(0, folder.size(), folder) == 0) {
        return isPlainName(line.substr(folder.size())) && copiesFolderIsItsOwn();
    }
    return isPlainName(line) && line.compare(0, std::strlen(EARLIER_COPY_PREFIX), EARLIER_COPY_PREFIX) == 0;
}

} // namespace

ZpFileCache* ZpFileCache::getInstance() {
    std::lock_guard<std::mutex> lock(s_instanceMutex);
    if (!s_instance) {
        s_instance.reset(new ZpFileCache());
    }
    return s_instance.get();
}

void ZpFileCache::destroyInstance() {
    std::unique_ptr<ZpFileCache> instance;
    {
        std::lock_guard<std::mutex> lock(s_instanceMutex);
        instance = std::move(s_instance);
    }
}

ZpFileCache::~ZpFileCache() {
    for (const auto& extracted : m_extracted) {
        std::remove(extracted.second.c_str());
    }
    if (!m_extracted.empty()) {
        std::remove(copiesListPath().c_str());
        // Only when empty: nothing but copies is ever removed.
        std::remove(copiesFolderPath().c_str());
    }
}

int ZpFileCache::removeLeftoverCopies() {
    const std::string listPath = copiesListPath();
    std::ifstream list(listPath);
    if (!list) {
        return 0;
    }
    const std::string folder = kelno::FileUtils::getInstance()->getWritablePath();
    int removed = 0;
    std::string name;
    while (std::getline(list, name)) {
        if (name.empty()) {
            continue;
        }
        if (!namesSoundCopy(name)) {
            kelno::logTag("FileLog", "%s names %s, which is no sound copy of the game; it is left as it is",
                          listPath.c_str(), name.c_str());
            continue;
        }
        if (std::remove((folder + name).c_str()) == 0) {
            ++removed;
        }
    }
    list.close();
    std::remove(listPath.c_str());
    std::remove(copiesFolderPath().c_str());
    if (removed > 0) {
        kelno::logTag("FileLog", "removed %d sound copies left in %s by a run that did not end", removed,
                      folder.c_str());
    }
    return removed;
}

void ZpFileCache::addPackage(const std::string& name) {
    for (const auto& mounted : m_packages) {
        if (mounted.first == name) {
            return;
        }
    }
    const std::string fullPath = kelno::FileUtils::getInstance()->fullPathForFilename(name);
    if (fullPath.empty()) {
        kelno::logTag("FileLog",
                      "the resource package %s is not found; every resource is looked for as a file of "
                      "its own",
                      name.c_str());
        return;
    }
    std::shared_ptr<zp::IPackage> package = zp::openPackage(fullPath.c_str(), zp::OPEN_READONLY);
    if (!package) {
        kelno::logTag("FileLog",
                      "the resource package %s does not open as a package; every resource is looked for "
                      "as a file of its own",
                      fullPath.c_str());
        return;
    }
    m_packages.emplace_back(name, std::move(package));
}

bool ZpFileCache::hasFile(const std::string& name) const {
    return std::any_of(m_packages.begin(), m_packages.end(),
                       [&](const auto& mounted) { return mounted.second->hasFile(name.c_str()); });
}

std::uint32_t ZpFileCache::getFileSize(const std::string& name) const {
    for (const auto& mounted : m_packages) {
        zp::ReadFilePtr file = zp::openReadFile(*mounted.second, name.c_str());
        if (file && file->size() != 0) {
            return file->size();
        }
    }
    return 0;
}

std::string ZpFileCache::getString(const std::string& name) const {
    for (const auto& mounted : m_packages) {
        zp::ReadFilePtr file = zp::openReadFile(*mounted.second, name.c_str());
        if (!file || file->size() == 0) {
            continue;
        }
        std::string content(file->size(), '\0');
        if (file->read(reinterpret_cast<zp::u8*>(&content[0]), file->size()) == file->size()) {
            return content;
        }
    }
    return {};
}

std::uint32_t ZpFileCache::getData(const std::string& name, unsigned char* buffer, std::size_t capacity) const {
    for (const auto& mounted : m_packages) {
        zp::ReadFilePtr file = zp::openReadFile(*mounted.second, name.c_str());
        if (!file || file->size() == 0) {
            continue;
        }
        if (file->size() > capacity) {
            return 0;
        }
        return file->read(buffer, file->size());
    }
    return 0;
}

std::string ZpFileCache::extractFile(const std::string& name) {
    const auto known = m_extracted.find(name);
    if (known != m_extracted.end()) {
        return known->second;
    }
    const std::string content = getString(name);
    if (content.empty()) {
        return {};
    }
    std::string flatName = name;
    std::replace(flatName.begin(), flatName.end(), '/', '_');
    const std::string listed = std::string(COPIES_FOLDER) + "/" + flatName;
    const std::string path = kelno::FileUtils::getInstance()->getWritablePath() + listed;
    // Named before it exists: a run that ends before the copy is removed leaves a name to find it by.
    {
        std::ofstream list(copiesListPath(), std::ios::app);
        list << listed << '\n';
    }
    // Already there, or made now; a folder that cannot be made leaves the copy unwritten below.
    ::mkdir(copiesFolderPath().c_str(), 0755);
    std::FILE* file = std::fopen(path.c_str(), "w+b");
    if (file == nullptr) {
        return {};
    }
    const bool written = std::fwrite(content.data(), 1, content.size(), file) == content.size();
    if (std::fclose(file) != 0 || !written) {
        std::remove(path.c_str());
        return {};
    }
    m_extracted[name] = path;
    return path;
}

namespace kelno {

std::string resolveAudioPath(const std::string& path, const std::function<std::string(const std::string&)>& fullPath) {
    const std::string extracted = ZpFileCache::getInstance()->extractFile(path);
    if (!extracted.empty()) {
        return extracted;
    }
    return fullPath ? fullPath(path) : path;
}

} // namespace kelno
