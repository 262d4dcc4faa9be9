// The balance tables under "Config/", each read on its first use and kept until exit (the wave
// files excepted: they are read again at every battle start). Lookups by the id in the first
// column answer a copy; an unknown id gives an empty record, except barriers and tower research,
// which answer the table's first row.
#pragma once

#include "ConfigRecords.h"

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// How the game reads one of its tables: the rows it keeps and the cells it reads from each.
struct TableShape {
    std::string file; // as the game names it, "Config/..."
    // The cells read from every row; a row with fewer reads the missing ones as empty (0, no entries).
    std::size_t requiredColumns = 0;
    // Rows whose first cell is not a whole number (an id, a day, a wave number) are skipped.
    bool rowsStartWithId = true;
};

class ConfigData {
public:
    // The tables read under their own names, and the shape of any table the game reads: one of those,
    // else a level's wave file.
    static std::vector<std::string> tableFiles();
    static TableShape shapeOf(const std::string& file);
    // The map a level row names in its column 6, as the battle reads it: in the folder of the level's
    // theme (its id / 100), "images/themes/theme1/map101.tmx".
    static std::string mapFileOf(int levelId, const std::string& cell);

    static ConfigData* getInstance();
    // Forgets every table; the next getInstance starts empty (tests, process exit).
    static void destroyInstance();

    MonsterInfo getMonsterInfo(int id);
    LevelInfo getLevelInfo(int id);
    std::vector<LevelInfo> getAllLevelInfo();
    // Replaces the row of its level id (or adds it) for the rest of the run: tools and tests that
    // play a level row of their own.
    void setLevelInfo(const LevelInfo& row);
    LevelWaves loadLevelWaves(const std::string& fileName);
    TowerInfo getTowerInfo(int type);
    std::vector<TowerInfo> getTowersByKind(int kind);
    BarrierInfo getBarrierInfo(int id);
    TowerUpgradeInfo getTowerUpgradeInfo(int id);

    GameConfigInfo getGameConfig();
    std::map<int, LoginAwardInfo> getLoginAwards();
    std::vector<LotteryInfo> getLotteryConfig();
    std::vector<LevelRewardInfo> getLevelRewards();

private:
    ConfigData() = default;

    std::vector<LevelInfo> m_levels;
    std::vector<MonsterInfo> m_monsters;
    std::vector<TowerInfo> m_towers;
    std::vector<BarrierInfo> m_barriers;
    std::vector<GameConfigInfo> m_gameConfigs;
    std::map<int, LoginAwardInfo> m_loginAwards;
    std::vector<LotteryInfo> m_lottery;
    std::vector<LevelRewardInfo> m_levelRewards;
    std::vector<TowerUpgradeInfo> m_towerUpgrades;
    // Tables already named in the log as missing or empty (an empty table is read again at each
    // lookup).
    std::set<std::string> m_reportedFiles;

    static std::unique_ptr<ConfigData> s_instance;
};

// Takes the first id off the queue and answers its monster row. The queue must not be empty.
MonsterInfo popMonsterInfo(std::vector<int>& queue);
MonsterInfo popMonsterInfo(std::deque<int>& queue);

// The waves of the level's wave file (read again on every call).
LevelWaves readLevelWaves(const LevelInfo& level);
