/*
 * Holds the bundle, Documents and machine-id paths in file-scope strings that one mutex guards.
 * The setters for bundle and Documents strip trailing slashes. Their getters fill in a default on
 * the first read that finds the string empty, and keep it from then on.
 */
#include "kelno/core/Platform.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace kelno {

namespace {

std::mutex s_mutex;
std::string s_bundlePath;
std::string s_documentsPath;
std::string s_machineIdPath = "/etc/machine-id";

// Keeps a lone "/". For example, "/data//" becomes "/data" and "/" stays "/".
std::string withoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

// Resolves /proc/self/exe. When that fails it falls back to ".", so the bundle becomes "./bundle".
std::string executableFolder() {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string(".") : exe.parent_path().string();
}

// XDG_DATA_HOME is used only when it is absolute. Otherwise HOME is used, or "/tmp" when HOME is
// unset or empty.
std::string defaultDocuments() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome != nullptr && dataHome[0] == '/') {
        return std::string(dataHome) + "/tdgame";
    }
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr && home[0] != 0 ? home : "/tmp") + "/.local/share/tdgame";
}

} // namespace

void Platform::setBundlePath(const std::string& path) {
    std::lock_guard<std::mutex> lock(s_mutex);
    s_bundlePath = withoutTrailingSlash(path);
}

std::string Platform::getBundlePath() {
    std::lock_guard<std::mutex> lock(s_mutex);
    // Setting an empty path brings the default back on the next read.
    if (s_bundlePath.empty()) {
        s_bundlePath = executableFolder() + "/bundle";
    }
    return s_bundlePath;
}

void Platform::setDocumentsPath(const std::string& path) {
    std::lock_guard<std::mutex> lock(s_mutex);
    s_documentsPath = withoutTrailingSlash(path);
}

std::string Platform::getDocumentsPath() {
    std::lock_guard<std::mutex> lock(s_mutex);
    if (s_documentsPath.empty()) {
        s_documentsPath = defaultDocuments();
        std::error_code ignored;
        // A failure to create the folder is ignored, and the path is returned anyway.
        std::filesystem::create_directories(s_documentsPath, ignored);
    }
    return s_documentsPath;
}

void Platform::setMachineIdPath(const std::string& path) {
    std::lock_guard<std::mutex> lock(s_mutex);
    s_machineIdPath = path;
}

std::string Platform::getMachineIdPath() {
    std::lock_guard<std::mutex> lock(s_mutex);
    return s_machineIdPath;
}

} // namespace kelno
