#pragma once
// A FileUtils that answers bare package names only, as the game's package layer does: a loader that
// builds a path of its own (absolute, or not resolved against the naming file) finds nothing.

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/FileUtils.h"

class PackageFiles : public cocos2d::FileUtils {
public:
    std::map<std::string, std::string> files;
    /** Every name asked for through getContents, in order. */
    std::vector<std::string> reads;

    void addFromDisk(const std::string& name, const std::string& diskPath) {
        std::ifstream in(diskPath, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        files[name] = bytes.str();
    }
    Status getContents(const std::string& filename, cocos2d::ResizableBuffer* buffer) override {
        reads.push_back(filename);
        auto it = files.find(filename);
        if (it == files.end())
            return Status::NotExists;
        buffer->resize(it->second.size());
        std::copy(it->second.begin(), it->second.end(), static_cast<char*>(buffer->buffer()));
        return Status::OK;
    }
    std::string fullPathForFilename(const std::string& filename) const override {
        return files.count(filename) ? filename : std::string();
    }
    bool isFileExist(const std::string& filename) const override { return files.count(filename) > 0; }
    long getFileSize(const std::string& filename) override {
        auto it = files.find(filename);
        return it == files.end() ? -1 : static_cast<long>(it->second.size());
    }
};
