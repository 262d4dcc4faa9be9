/*
 * Hooks the engine's file access into kelno::FileUtils. installFor records both folders with
 * Platform and sets them on the engine's current FileUtils before install replaces that object
 * through setDelegate. getContents first asks the layer for a size, then reads exactly that many
 * bytes into the engine's buffer.
 */
#include "kelno/core/EngineFileUtils.h"

#include "kelno/core/FileUtils.h"
#include "kelno/core/Platform.h"

namespace kelno {

void EngineFileUtils::install() {
    cocos2d::FileUtils::setDelegate(new EngineFileUtils());
}

void EngineFileUtils::installFor(const std::string& bundle, const std::string& writable) {
    Platform::setBundlePath(bundle);
    Platform::setDocumentsPath(writable);
    cocos2d::FileUtils* files = cocos2d::FileUtils::getInstance();
    files->setWritablePath(writable + "/");
    files->setDefaultResourceRootPath(bundle + "/");
    install();
}

EngineFileUtils::Status EngineFileUtils::getContents(const std::string& filename, cocos2d::ResizableBuffer* buffer) {
    if (filename.empty()) {
        return Status::NotExists;
    }
    kelno::FileUtils* files = kelno::FileUtils::getInstance();
    // The layer answers with the packaged size or the disk size, so a stat failure (-1) and an
    // absent file (0) both fall into the not-exists case below.
    const long size = files->getFileSize(filename);
    if (size <= 0) {
        return Status::NotExists;
    }
    buffer->resize(static_cast<std::size_t>(size));
    const std::size_t read =
        files->getData(filename, static_cast<unsigned char*>(buffer->buffer()), static_cast<std::size_t>(size));
    // Example: a promised size of 100 with 60 bytes delivered shrinks the buffer to 60 and reports
    // ReadFailed.
    if (read >= static_cast<std::size_t>(size)) {
        return Status::OK;
    }
    buffer->resize(read);
    return Status::ReadFailed;
}

std::string EngineFileUtils::fullPathForFilename(const std::string& filename) const {
    return kelno::FileUtils::getInstance()->fullPathForFilename(filename);
}

void EngineFileUtils::setSearchPaths(const std::vector<std::string>& searchPaths) {
    kelno::FileUtils::getInstance()->setSearchPaths(searchPaths);
    // The file layer normalises its copy (absolute paths, trailing "/", default root added), while
    // the engine stores the list exactly as given.
    cocos2d::FileUtils::setSearchPaths(searchPaths);
}

bool EngineFileUtils::isFileExist(const std::string& filename) const {
    return kelno::FileUtils::getInstance()->isFileExist(filename);
}

long EngineFileUtils::getFileSize(const std::string& filepath) {
    return kelno::FileUtils::getInstance()->getFileSize(filepath);
}

} // namespace kelno
