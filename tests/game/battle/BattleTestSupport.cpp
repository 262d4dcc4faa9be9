#include "BattleTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace battletest {

std::string bundleDir() {
    const std::string dir = TDGAME_BUNDLE_DIR;
    return std::filesystem::exists(std::filesystem::path(dir) / "001.zpk") ? dir : std::string();
}

std::unique_ptr<BattleRunner> startBattle(BattleOptions options) {
    options.bundleDir = bundleDir();
    auto runner = std::make_unique<BattleRunner>(options);
    if (!runner->start()) {
        ADD_FAILURE() << "battle of level " << options.level << " not built: " << runner->error();
        return nullptr;
    }
    return runner;
}

std::unique_ptr<BattleRunner> startBattle(int level, const std::vector<TowerOrder>& towers, unsigned int seed) {
    BattleOptions options;
    options.level = level;
    options.towers = towers;
    options.seed = seed;
    return startBattle(options);
}

} // namespace battletest
