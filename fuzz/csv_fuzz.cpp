// libFuzzer harness: arbitrary bytes as a table under "Config/". Every line goes through the CSV
// reader and every cell through each cell conversion; then the first byte picks the table the rest
// stands for (levels, waves, monsters, towers, barriers, research, game settings, login awards,
// lottery, level rewards), which the tables' reader reads through the file layer, as the game does.
#include "ConfigData.h"
#include "CsvReader.h"
#include "FuzzFolder.h"

#include "platform/FileUtils.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

const char* const TABLES[] = {"GameLevel.csv",     "wave9.csv",        "Monster.csv",        "Tower.csv",
                              "Barrier.csv",       "TowerUpgrade.csv", "GameConfig_ios.csv", "LoginAward.csv",
                              "LotteryConfig.csv", "LevelReward.csv"};

std::filesystem::path s_config;
std::filesystem::path s_written;

void convertEveryCell(const std::string& text) {
    for (const std::string& line : splitByChar(text, '\n')) {
        for (const std::string& cell : parseCsvLine(line)) {
            (void)cellToInt(cell);
            (void)cellToFloat(cell);
            (void)parseIntList(cell);
            (void)parseFloatList(cell);
            (void)parseCountList(cell);
            int value = 0;
            (void)stringToInt(cell, value);
        }
    }
}

void readEveryTable() {
    ConfigData::destroyInstance();
    ConfigData* config = ConfigData::getInstance();
    // A few rows' ids as keys of the other tables: an empty table is read again at each lookup.
    const std::vector<LevelInfo> levels = config->getAllLevelInfo();
    for (std::size_t i = 0; i < levels.size() && i < 3; ++i) {
        const LevelInfo& level = levels[i];
        (void)config->getLevelInfo(level.id);
        (void)config->getMonsterInfo(level.id);
        (void)config->getTowerInfo(level.id);
        (void)config->getTowersByKind(level.mode);
        (void)config->getBarrierInfo(level.id);
        (void)config->getTowerUpgradeInfo(level.id);
    }
    const LevelWaves waves = config->loadLevelWaves("wave9.csv");
    for (const auto* routeWaves : {&waves.route1Waves, &waves.otherWaves}) {
        for (const auto& wave : *routeWaves) {
            std::vector<int> queue = wave.second.monsters;
            for (int i = 0; i < 3 && !queue.empty(); ++i) {
                (void)popMonsterInfo(queue);
            }
        }
    }
    (void)config->getGameConfig();
    (void)config->getLoginAwards();
    (void)config->getLotteryConfig();
    (void)config->getLevelRewards();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* folder = fuzzsupport::ownFolder("csv-fuzz").c_str();
    s_config = std::filesystem::path(folder) / "Config";
    std::filesystem::create_directories(s_config);
    cocos2d::FileUtils::getInstance()->setDefaultResourceRootPath(std::string(folder) + "/");
    cocos2d::FileUtils::getInstance()->setSearchPaths({});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    convertEveryCell(text);
    // The other tables are missing.
    std::error_code ignored;
    std::filesystem::remove(s_written, ignored);
    s_written = s_config / TABLES[data[0] % (sizeof TABLES / sizeof TABLES[0])];
    std::FILE* file = std::fopen(s_written.c_str(), "wb");
    if (file == nullptr || std::fwrite(text.data(), 1, text.size(), file) != text.size() || std::fclose(file) != 0) {
        std::abort();
    }
    readEveryTable();
    return 0;
}
