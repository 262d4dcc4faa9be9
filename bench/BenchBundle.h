// Where the benchmarks that run the game find the built resources: the folder named by the
// environment variable, else <build>/bundle beside the build's bench folder.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

inline std::string benchBundleDir(const char* environmentVariable) {
    if (const char* env = std::getenv(environmentVariable)) {
        return env;
    }
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string("bundle") : (exe.parent_path().parent_path() / "bundle").string();
}
