// Seconds the resource set takes to build from its sources: assetgen (drawing, armatures, layouts,
// the tutorial, sounds and voices) and the packing of 001.zpk, run on cores 0 and 1 only (the build
// machines have two). Prints one figure per run and the best of three.
//   scripts/build --target assets_build assetgen zpack && build/bench/assets_build
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string sourceDir(const fs::path& build) {
    std::ifstream cache(build / "CMakeCache.txt");
    for (std::string line; std::getline(cache, line);)
        if (line.rfind("CMAKE_HOME_DIRECTORY:INTERNAL=", 0) == 0)
            return line.substr(line.find('=') + 1);
    return {};
}

} // namespace

int main(int, char** argv) {
    const fs::path build = fs::canonical(argv[0]).parent_path().parent_path();
    const std::string source = sourceDir(build);
    if (source.empty()) {
        std::fprintf(stderr, "assets_build: no CMakeCache.txt in %s\n", build.c_str());
        return 1;
    }
    const fs::path work = fs::temp_directory_path() / "assets-build-bench";
    const std::string command = "taskset -c 0,1 " + (build / "tools/assetgen/assetgen").string() + " " + source +
                                "/assets " + work.string() + " && taskset -c 0,1 " +
                                (build / "tools/zpack/zpack").string() + " pack " + (work / "package").string() + " " +
                                (work / "001.zpk").string() + " > /dev/null";
    double best = 1e9;
    for (int run = 0; run < 3; ++run) {
        fs::remove_all(work);
        const auto start = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0) {
            std::fprintf(stderr, "assets_build: the build failed\n");
            return 1;
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        best = std::min(best, seconds);
        std::printf("resource set on 2 cores: %.2f s\n", seconds);
    }
    std::printf("best of 3: %.2f s (limit 60 s)\n", best);
    fs::remove_all(work);
    return 0;
}
