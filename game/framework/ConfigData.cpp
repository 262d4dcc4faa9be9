#include "ConfigData.h"

#include "CsvReader.h"

#include "kelno/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>

std::unique_ptr<ConfigData> ConfigData::s_instance;

namespace {

const char* const MONSTER_FILE = "Config/Monster.csv";
const char* const LEVEL_FILE = "Config/GameLevel.csv";
const char* const TOWER_FILE = "Config/Tower.csv";
const char* const BARRIER_FILE = "Config/Barrier.csv";
const char* const TOWER_UPGRADE_FILE = "Config/TowerUpgrade.csv";
const char* const GAME_CONFIG_FILE = "Config/GameConfig_ios.csv";
const char* const LOGIN_AWARD_FILE = "Config/LoginAward.csv";
const char* const LOTTERY_FILE = "Config/LotteryConfig.csv";
const char* const LEVEL_REWARD_FILE = "Config/LevelReward.csv";
const char* const CONFIG_FOLDER = "Config/";

// The tables read under their own names: the cells each row is read for, and whether rows start
// with their record's number (ids, days) or with text of any kind (the game settings row, the reward
// titles).
const std::vector<TableShape>& fixedTables() {
    static const std::vector<TableShape> tables = {
        {MONSTER_FILE, 8, true},     {LEVEL_FILE, 7, true},         {TOWER_FILE, 19, true},
        {BARRIER_FILE, 6, true},     {TOWER_UPGRADE_FILE, 9, true}, {GAME_CONFIG_FILE, 18, false},
        {LOGIN_AWARD_FILE, 3, true}, {LOTTERY_FILE, 4, true},       {LEVEL_REWARD_FILE, 6, false},
    };
    return tables;
}

// A row read for a table: cells past the row's end read as empty text, so a short row (which the
// shipped tables never have) reads as zeros and empty lists instead of failing. A number beyond the
// range of its type reads as 0; the row keeps the first such cell for the table's log line.
class Row {
public:
    explicit Row(const CsvRow& cells) : m_cells(cells) {}
    std::size_t size() const { return m_cells.size(); }
    const std::string& text(std::size_t column) const {
        static const std::string empty;
        return column < m_cells.size() ? m_cells[column] : empty;
    }
    int integer(std::size_t column) const { return noted(column, cellToInt(text(column), found())); }
    float real(std::size_t column) const { return noted(column, cellToFloat(text(column), found())); }
    std::vector<int> ints(std::size_t column) const { return noted(column, parseIntList(text(column), found())); }
    std::vector<float> floats(std::size_t column) const { return noted(column, parseFloatList(text(column), found())); }
    std::vector<int> counts(std::size_t column) const { return noted(column, parseCountList(text(column), found())); }
    // The cell's number times factor, truncated to a whole number: 0 when that is beyond an int.
    int truncated(std::size_t column, float factor) const;
    bool hasCell(std::size_t column) const { return column < m_cells.size() && !m_cells[column].empty(); }
    // Whether each of the columns holds a whole number (a cell that does not would read as 0).
    bool holdsWholeNumbers(std::initializer_list<std::size_t> columns) const;
    // The first number beyond its range, as "\"text\" in column N"; empty when there is none.
    std::string outOfRange() const {
        return m_outOfRange.empty() ? std::string()
                                    : "\"" + m_outOfRange + "\" in column " + std::to_string(m_outOfRangeColumn);
    }

private:
    // Where a conversion puts a number beyond its range.
    std::string* found() const {
        m_pending.clear();
        return &m_pending;
    }
    template <typename Value>
    Value noted(std::size_t column, Value value) const {
        if (m_outOfRange.empty() && !m_pending.empty()) {
            m_outOfRange = m_pending;
            m_outOfRangeColumn = column;
        }
        return value;
    }

    const CsvRow& m_cells;
    mutable std::string m_pending;
    mutable std::string m_outOfRange;
    mutable std::size_t m_outOfRangeColumn = 0;
};

int Row::truncated(std::size_t column, float factor) const {
    const float value = real(column) * factor;
    // The float nearest INT_MAX is 2^31 itself, which no int holds.
    if (value >= -2147483648.0f && value < 2147483648.0f) {
        return static_cast<int>(value);
    }
    if (m_outOfRange.empty()) {
        m_outOfRange = text(column);
        m_outOfRangeColumn = column;
    }
    return 0;
}

bool Row::holdsWholeNumbers(std::initializer_list<std::size_t> columns) const {
    return std::all_of(columns.begin(), columns.end(),
                       [this](std::size_t column) { return isWholeNumber(text(column)); });
}

// The start of a row as printable text, for a log line.
std::string rowExcerpt(const CsvRow& cells) {
    std::string text;
    for (const std::string& cell : cells) {
        text += (text.empty() ? "" : ",") + cell;
        if (text.size() > 40) {
            break;
        }
    }
    text = text.substr(0, 40);
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c < 0x20 || c > 0x7e; }, '?');
    return text;
}

// The data rows of a table file (the header row skipped). A table that is missing or empty is named
// in the log once (reported keeps the names); rows whose first cell should be a number and is not
// are skipped, one log line for them; one log line when some rows are shorter than the columns the
// reader needs.
std::vector<CsvRow> readTable(const TableShape& shape, std::set<std::string>& reported) {
    const std::string& path = shape.file;
    const std::size_t requiredColumns = shape.requiredColumns;
    CsvRows rows = readCsvFile(path);
    if (rows.size() < 2) {
        if (reported.insert(path).second) {
            kelno::logTag("ConfigData",
                          "%s has no data rows (missing, empty or unreadable); its records read as "
                          "empty ones",
                          path.c_str());
        }
        return {};
    }
    rows.erase(rows.begin());
    const std::size_t dataRows = rows.size();
    if (shape.rowsStartWithId) {
        std::size_t firstBad = 0;
        std::string firstBadText;
        std::vector<CsvRow> kept;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (isWholeNumber(rows[i].empty() ? std::string() : rows[i][0])) {
                kept.push_back(std::move(rows[i]));
            } else if (firstBadText.empty()) {
                firstBad = i + 1;
                firstBadText = rowExcerpt(rows[i]);
            }
        }
        // A table with nothing kept is read again at each lookup: it is named once.
        if (kept.size() < dataRows && (!kept.empty() || reported.insert(path).second)) {
            kelno::logTag("ConfigData",
                          "%s: %zu of %zu data rows do not start with a number and are skipped "
                          "(the first is row %zu: \"%s\")%s",
                          path.c_str(), dataRows - kept.size(), dataRows, firstBad, firstBadText.c_str(),
                          kept.empty() ? "; its records read as empty ones" : "");
        }
        rows = std::move(kept);
    }
    int shortRows = 0;
    for (const CsvRow& row : rows) {
        if (row.size() < requiredColumns) {
            ++shortRows;
        }
    }
    if (shortRows > 0) {
        kelno::logTag("ConfigData", "%s: %d rows have fewer than %zu columns; their missing cells read as empty",
                      path.c_str(), shortRows, requiredColumns);
    }
    return rows;
}

// The rows of one table read that hold a number beyond the range of its type (which reads as 0),
// named in one log line with the first of them.
class RangeReport {
public:
    explicit RangeReport(const std::string& path) : m_path(path) {}
    void check(const Row& row, const CsvRow& cells) {
        const std::string found = row.outOfRange();
        if (!found.empty() && m_rows++ == 0) {
            m_first = found + " of the row \"" + rowExcerpt(cells) + "\"";
        }
    }
    void log() const {
        if (m_rows > 0) {
            kelno::logTag("ConfigData",
                          "%s: %zu rows hold a number beyond the range the game reads; each such number reads as "
                          "0 (the first is %s)",
                          m_path.c_str(), m_rows, m_first.c_str());
        }
    }

private:
    std::string m_path;
    std::size_t m_rows = 0;
    std::string m_first;
};

std::string formatText(const char* format, int number, const std::string& text) {
    char buffer[1024];
    std::snprintf(buffer, sizeof buffer, format, number, text.c_str());
    return buffer;
}

MonsterInfo readMonster(const Row& row) {
    MonsterInfo info;
    info.id = row.integer(0);
    info.name = row.text(1);
    info.armature = row.text(2);
    info.kind = row.integer(3);
    info.text4 = row.text(4);
    info.blood = row.real(5);
    // Table speeds are authored per 50 ms of a 70-point cell; computed in double like the cell.
    info.speed = static_cast<float>(static_cast<double>(row.real(6)) * 70.0 / 50.0);
    info.damage = row.integer(7);
    if (row.size() > 8) {
        info.gold = row.integer(8);
    }
    if (row.size() > 9) {
        info.energy = row.integer(9);
    }
    return info;
}

LevelInfo readLevel(const Row& row) {
    LevelInfo info;
    info.id = row.integer(0);
    info.mode = row.integer(1);
    info.towers = row.ints(3);
    info.startGold = row.integer(2);
    info.rewardCurrency = row.integer(5);
    info.list4 = row.ints(4);
    info.mapFile = ConfigData::mapFileOf(info.id, row.text(6));
    info.waveFile = row.size() < 8 ? std::string(CONFIG_FOLDER) : CONFIG_FOLDER + row.text(7);
    info.barrierScale = row.size() < 9 ? 1.0f : row.real(8);
    if (info.mode == 2) {
        info.walkSpeed = row.real(10);
        info.walkTimes = row.floats(11);
    }
    if (row.size() > 9) {
        info.newTower = row.integer(9);
    }
    if (info.mode == 3) {
        info.entryPrice = row.integer(12);
        info.giftThresholds = row.floats(13);
        info.giftFactors = row.floats(14);
    }
    return info;
}

WaveInfo readWave(const Row& row) {
    WaveInfo info;
    info.wave = row.integer(0);
    info.monsters = row.counts(1);
    info.value2 = row.integer(2);
    info.bloodScales = row.floats(3);
    info.intervals = row.hasCell(4) ? row.floats(4) : std::vector<float>{0.5f};
    info.delay = row.hasCell(5) ? row.real(5) : 3.0f;
    info.route = row.hasCell(6) ? row.integer(6) : 1;
    if (row.size() > 7 && row.hasCell(7)) {
        info.list7 = row.floats(7);
    }
    info.valid = true;
    return info;
}

TowerInfo readTower(const Row& row) {
    TowerInfo info;
    info.id = row.integer(0);
    info.text1 = row.text(1);
    info.text2 = row.text(2);
    info.text3 = row.text(3);
    info.cost = row.ints(4);
    info.damage = row.floats(5);
    info.interval = row.ints(6);
    info.range = row.floats(7);
    // Ranges below 10 are authored in cells of 70 points.
    for (float& range : info.range) {
        if (range < 10) {
            range *= 70;
        }
    }
    info.refund = row.ints(8);
    info.effect1 = row.floats(9);
    info.effect2 = row.floats(10);
    info.list11 = row.floats(11);
    info.time = row.truncated(14, 1000);
    info.value15 = row.integer(15);
    info.value16 = row.integer(16);
    info.value17 = row.real(17);
    info.value18 = row.real(18);
    info.kind = row.integer(12);
    info.value13 = row.integer(13);
    return info;
}

BarrierInfo readBarrier(const Row& row) {
    BarrierInfo info;
    info.id = row.integer(0);
    info.life = row.truncated(2, 1);
    info.name = row.text(1);
    info.value3 = row.integer(3);
    info.value4 = row.integer(4);
    info.value5 = row.integer(5);
    return info;
}

TowerUpgradeInfo readTowerUpgrade(const Row& row) {
    TowerUpgradeInfo info;
    info.id = row.integer(0);
    info.damageBonus = row.floats(3);
    info.energyBonus = row.floats(4);
    info.list5 = row.ints(5);
    info.value6 = row.real(6);
    info.value7 = row.real(7);
    info.list8 = row.ints(8);
    return info;
}

GameConfigInfo readGameConfig(const Row& row) {
    GameConfigInfo info;
    info.list0 = row.floats(0);
    info.value1 = row.integer(1);
    info.researchPrices = row.ints(2);
    info.list3 = row.ints(3);
    info.list4 = row.ints(4);
    info.continuePrice = row.integer(5);
    info.powerPrice = row.integer(6);
    info.list7 = row.ints(7);
    info.list8 = row.ints(8);
    info.list17 = row.ints(17);
    info.list9 = row.ints(9);
    info.list10 = row.ints(10);
    info.list11 = row.ints(11);
    info.list12 = row.floats(12);
    info.list13 = row.ints(13);
    info.list14 = row.ints(14);
    info.value15 = row.integer(15);
    info.list16 = row.ints(16);
    return info;
}

LoginAwardInfo readLoginAward(const Row& row) {
    LoginAwardInfo info;
    info.day = row.integer(0);
    info.type = row.integer(1);
    info.amount = row.integer(2);
    info.readable = row.holdsWholeNumbers({1, 2});
    return info;
}

// The probability of column 1 is kept in the threshold until accumulateThresholds has run.
LotteryInfo readLottery(const Row& row) {
    LotteryInfo info;
    info.id = row.integer(0);
    info.amount = row.integer(3);
    info.threshold = row.real(1);
    return info;
}

// Cumulative whole percents, truncated at every step. A chance far beyond 1 (which the start
// refuses) makes a threshold at the top of an int's range, never one that wraps around.
void accumulateThresholds(std::vector<LotteryInfo>& rows) {
    int accumulated = 0;
    for (LotteryInfo& row : rows) {
        accumulated = truncatedToInt(static_cast<float>(accumulated) + row.threshold * 100.0f);
        row.threshold = static_cast<float>(accumulated);
    }
}

LevelRewardInfo readLevelReward(const Row& row) {
    LevelRewardInfo info;
    info.title = row.text(0);
    info.chapter = row.integer(1);
    info.rewardType = row.integer(2);
    info.amount = row.integer(3);
    info.stars = row.integer(4);
    info.goalKind = row.integer(5);
    info.readable = row.holdsWholeNumbers({1, 2, 3, 4, 5});
    return info;
}

template <typename Record>
void addRow(std::vector<Record>& rows, const Record& record) {
    rows.push_back(record);
}

void addRow(std::map<int, LoginAwardInfo>& awards, const LoginAwardInfo& award) {
    awards.emplace(award.day, award); // the first row of a day wins
}

// Fills an empty container from its table; true when it was read. A table without data rows leaves
// the container empty, so the next lookup reads the file again.
template <typename Container, typename Reader>
bool loadIfEmpty(Container& rows, const char* path, Reader read, std::set<std::string>& reported) {
    if (!rows.empty()) {
        return false;
    }
    RangeReport range(path);
    for (const CsvRow& cells : readTable(ConfigData::shapeOf(path), reported)) {
        const Row row(cells);
        addRow(rows, read(row));
        range.check(row, cells);
    }
    range.log();
    return true;
}

template <typename Record>
const Record* findId(const std::vector<Record>& records, int id) {
    for (const Record& record : records) {
        if (record.id == id) {
            return &record;
        }
    }
    return nullptr;
}

template <typename Record>
Record firstWithId(const std::vector<Record>& records, int id) {
    const Record* found = findId(records, id);
    return found != nullptr ? *found : Record();
}

template <typename Record>
Record firstWithIdOrFirstRow(const std::vector<Record>& records, int id) {
    const Record* found = findId(records, id);
    if (found != nullptr) {
        return *found;
    }
    return records.empty() ? Record() : records.front();
}

template <typename Queue>
MonsterInfo popMonsterInfoFrom(Queue& queue) {
    if (queue.empty()) {
        kelno::logTag("ConfigData", "popMonsterInfo: the queue is empty");
        return MonsterInfo();
    }
    const int id = queue.front();
    queue.erase(queue.begin());
    return ConfigData::getInstance()->getMonsterInfo(id);
}

} // namespace

std::vector<std::string> ConfigData::tableFiles() {
    std::vector<std::string> files;
    for (const TableShape& table : fixedTables()) {
        files.push_back(table.file);
    }
    return files;
}

TableShape ConfigData::shapeOf(const std::string& file) {
    for (const TableShape& table : fixedTables()) {
        if (table.file == file) {
            return table;
        }
    }
    // A wave file: the wave number, its monsters, the icon and the blood scales; the rest have defaults.
    return {file, 4, true};
}

std::string ConfigData::mapFileOf(int levelId, const std::string& cell) {
    return formatText("images/themes/theme%d/%s", levelId / 100, cell);
}

ConfigData* ConfigData::getInstance() {
    if (!s_instance) {
        s_instance.reset(new ConfigData());
    }
    return s_instance.get();
}

void ConfigData::destroyInstance() {
    s_instance.reset();
}

MonsterInfo ConfigData::getMonsterInfo(int id) {
    loadIfEmpty(m_monsters, MONSTER_FILE, readMonster, m_reportedFiles);
    return firstWithId(m_monsters, id);
}

LevelInfo ConfigData::getLevelInfo(int id) {
    loadIfEmpty(m_levels, LEVEL_FILE, readLevel, m_reportedFiles);
    return firstWithId(m_levels, id);
}

void ConfigData::setLevelInfo(const LevelInfo& row) {
    getLevelInfo(row.id);
    for (LevelInfo& level : m_levels) {
        if (level.id == row.id) {
            level = row;
            return;
        }
    }
    m_levels.push_back(row);
}

std::vector<LevelInfo> ConfigData::getAllLevelInfo() {
    if (m_levels.empty()) {
        getLevelInfo(101);
    }
    return m_levels;
}

LevelWaves ConfigData::loadLevelWaves(const std::string& fileName) {
    std::string path = fileName;
    if (path.compare(0, 7, CONFIG_FOLDER) != 0) {
        path = CONFIG_FOLDER + path;
    }
    LevelWaves waves;
    RangeReport range(path);
    for (const CsvRow& cells : readTable(shapeOf(path), m_reportedFiles)) {
        const Row row(cells);
        WaveInfo wave = readWave(row);
        range.check(row, cells);
        std::map<int, WaveInfo>& routeWaves = wave.route == 1 ? waves.route1Waves : waves.otherWaves;
        routeWaves.emplace(wave.wave, wave); // the first row of a wave number wins
    }
    range.log();
    return waves;
}

TowerInfo ConfigData::getTowerInfo(int type) {
    loadIfEmpty(m_towers, TOWER_FILE, readTower, m_reportedFiles);
    return firstWithId(m_towers, type);
}

std::vector<TowerInfo> ConfigData::getTowersByKind(int kind) {
    loadIfEmpty(m_towers, TOWER_FILE, readTower, m_reportedFiles);
    std::vector<TowerInfo> towers;
    for (const TowerInfo& tower : m_towers) {
        if (tower.kind == kind) {
            towers.push_back(tower);
        }
    }
    return towers;
}

BarrierInfo ConfigData::getBarrierInfo(int id) {
    loadIfEmpty(m_barriers, BARRIER_FILE, readBarrier, m_reportedFiles);
    return firstWithIdOrFirstRow(m_barriers, id);
}

TowerUpgradeInfo ConfigData::getTowerUpgradeInfo(int id) {
    loadIfEmpty(m_towerUpgrades, TOWER_UPGRADE_FILE, readTowerUpgrade, m_reportedFiles);
    return firstWithIdOrFirstRow(m_towerUpgrades, id);
}

GameConfigInfo ConfigData::getGameConfig() {
    loadIfEmpty(m_gameConfigs, GAME_CONFIG_FILE, readGameConfig, m_reportedFiles);
    return m_gameConfigs.empty() ? GameConfigInfo() : m_gameConfigs.front();
}

std::map<int, LoginAwardInfo> ConfigData::getLoginAwards() {
    loadIfEmpty(m_loginAwards, LOGIN_AWARD_FILE, readLoginAward, m_reportedFiles);
    return m_loginAwards;
}

std::vector<LotteryInfo> ConfigData::getLotteryConfig() {
    if (loadIfEmpty(m_lottery, LOTTERY_FILE, readLottery, m_reportedFiles)) {
        accumulateThresholds(m_lottery);
    }
    return m_lottery;
}

std::vector<LevelRewardInfo> ConfigData::getLevelRewards() {
    loadIfEmpty(m_levelRewards, LEVEL_REWARD_FILE, readLevelReward, m_reportedFiles);
    return m_levelRewards;
}

MonsterInfo popMonsterInfo(std::vector<int>& queue) {
    return popMonsterInfoFrom(queue);
}

MonsterInfo popMonsterInfo(std::deque<int>& queue) {
    return popMonsterInfoFrom(queue);
}

LevelWaves readLevelWaves(const LevelInfo& level) {
    return ConfigData::getInstance()->loadLevelWaves(level.waveFile);
}
