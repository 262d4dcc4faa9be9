#pragma once
// Records the fsync and rename calls of the process while a trace is open, so a test can see in
// which order a file was made durable. The calls (fsync, rename and renameat) are replaced for the
// whole test executable (they pass on to the C library): include this header in exactly one source
// file per executable.

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace synctrace {

struct Recorder {
    std::mutex mutex;
    bool open = false;
    std::vector<std::string> steps;
};

inline Recorder& recorder() {
    static Recorder instance;
    return instance;
}

// Names as the file system resolves them, so that "a//b" and "a/b" read alike.
inline std::string normal(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::weakly_canonical(path, ignored).string();
}

inline void note(const std::string& step) {
    Recorder& r = recorder();
    std::lock_guard<std::mutex> lock(r.mutex);
    if (r.open)
        r.steps.push_back(step);
}

/** Records the calls of its lifetime. */
class Trace {
public:
    Trace() { set(true); }
    ~Trace() { set(false); }
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    std::vector<std::string> steps() const {
        std::lock_guard<std::mutex> lock(recorder().mutex);
        return recorder().steps;
    }

private:
    static void set(bool open) {
        Recorder& r = recorder();
        std::lock_guard<std::mutex> lock(r.mutex);
        r.open = open;
        r.steps.clear();
    }
};

/** The steps of a durable replacement of path through its temporary file path + ".tmp". */
inline std::vector<std::string> durableReplacement(const std::string& path) {
    const std::string temp = normal(path + ".tmp");
    return {"fsync " + temp, "rename " + temp + " -> " + normal(path),
            "fsync " + std::filesystem::path(normal(path)).parent_path().string()};
}

// The path of name in the folder open at folder, as the descriptor's link in /proc names the folder.
inline std::string pathAt(int folder, const char* name) {
    if (folder == AT_FDCWD || name[0] == '/')
        return name;
    char target[4096];
    ssize_t length = ::readlink(("/proc/self/fd/" + std::to_string(folder)).c_str(), target, sizeof(target) - 1);
    return std::string(target, length > 0 ? static_cast<size_t>(length) : 0) + "/" + name;
}

} // namespace synctrace

extern "C" int fsync(int fd) {
    static auto real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
    char target[4096];
    ssize_t length = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), target, sizeof(target) - 1);
    synctrace::note("fsync " + std::string(target, length > 0 ? static_cast<size_t>(length) : 0));
    return real(fd);
}

extern "C" int renameat(int fromFolder, const char* from, int toFolder, const char* to) {
    static auto real = reinterpret_cast<int (*)(int, const char*, int, const char*)>(dlsym(RTLD_NEXT, "renameat"));
    const std::string step = "rename " + synctrace::normal(synctrace::pathAt(fromFolder, from)) + " -> " +
                             synctrace::normal(synctrace::pathAt(toFolder, to));
    const int result = real(fromFolder, from, toFolder, to);
    if (result == 0)
        synctrace::note(step);
    return result;
}

extern "C" int rename(const char* from, const char* to) {
    static auto real = reinterpret_cast<int (*)(const char*, const char*)>(dlsym(RTLD_NEXT, "rename"));
    const std::string step = "rename " + synctrace::normal(from) + " -> " + synctrace::normal(to);
    const int result = real(from, to);
    if (result == 0)
        synctrace::note(step);
    return result;
}
