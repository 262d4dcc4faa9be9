// A folder of the harness's own for the files it writes: made at the first call, and removed with
// its contents when the process ends.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzzsupport {

inline const std::string& ownFolder(const char* name) {
    static std::string folder;
    if (folder.empty()) {
        std::string pattern = "/tmp/" + std::string(name) + "-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        folder = pattern;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        });
    }
    return folder;
}

} // namespace fuzzsupport
