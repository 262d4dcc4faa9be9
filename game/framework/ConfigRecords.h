// The row records of the balance tables under "Config/". Every lookup of ConfigData hands out a
// copy; numbers default to 0 and texts and lists to empty, which is also what an unknown id gives.
#pragma once

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

// "Config/Monster.csv"
struct MonsterInfo {
    int id = 0;
    std::string name;
    std::string armature;
    int kind = 0;
    std::string text4;
    float blood = 0;
    float speed = 0; // points per battle step
    int damage = 0;
    int gold = 0;
    int energy = 0;
};

// "Config/GameLevel.csv"
struct LevelInfo {
    int id = 0;
    int mode = 0; // 1 boss, 2 walking escort, 3 gift boxes against the clock
    std::vector<int> towers;
    int startGold = 0;
    int rewardCurrency = 0;
    std::vector<int> list4;
    std::string mapFile;
    std::string waveFile;
    float barrierScale = 0;
    float walkSpeed = 0;
    std::vector<float> walkTimes;
    int newTower = -1; // -1: no new tower type in this level
    int entryPrice = 0;
    std::vector<float> giftThresholds;
    std::vector<float> giftFactors;
};

// One row of a level's wave file.
struct WaveInfo {
    int wave = 0;
    std::vector<int> monsters;
    int value2 = 0;
    std::vector<float> bloodScales;
    std::vector<float> intervals;
    float delay = 0;
    int route = 0;
    std::vector<float> list7;
    bool valid = false; // true for every row read from a file

    // Remove the first value of the blood-scale or interval list and answer it (0 when the list is
    // empty: nothing is removed then).
    float popBloodScale() { return popFront(bloodScales); }
    float popInterval() { return popFront(intervals); }
    static float popFront(std::vector<float>& values) {
        if (values.empty()) {
            return 0;
        }
        const float first = values.front();
        values.erase(values.begin());
        return first;
    }
};

// The waves of one level by wave number: route 1 and every other route.
struct LevelWaves {
    std::map<int, WaveInfo> route1Waves;
    std::map<int, WaveInfo> otherWaves;

    // Whether any wave brings a monster. A table without one (missing, or rows that are no waves)
    // would make a battle that nothing attacks, won as soon as it starts.
    bool bringsMonsters() const {
        for (const std::map<int, WaveInfo>* table : {&route1Waves, &otherWaves}) {
            for (const auto& wave : *table) {
                if (!wave.second.monsters.empty()) {
                    return true;
                }
            }
        }
        return false;
    }
};

// "Config/Tower.csv"; the lists hold one value per tower level (index = level - 1).
struct TowerInfo {
    int id = 0;
    std::string text1;
    std::string text2;
    std::string text3;
    std::vector<int> cost;
    std::vector<float> damage;
    std::vector<int> interval; // milliseconds
    std::vector<float> range;  // points
    std::vector<int> refund;
    std::vector<float> effect1;
    std::vector<float> effect2;
    std::vector<float> list11;
    std::vector<float> unusedList;
    int time = 0; // milliseconds
    int value15 = 0;
    int value16 = 0;
    float value17 = 0;
    float value18 = 0;
    int kind = 0;
    int value13 = 0;
};

// "Config/Barrier.csv"
struct BarrierInfo {
    int id = 0;
    int life = 0;
    std::string name;
    int value3 = 0;
    int value4 = 0;
    int value5 = 0;
};

// "Config/TowerUpgrade.csv"; the lists hold one value per research level (index = level - 1).
struct TowerUpgradeInfo {
    int id = 0;
    std::vector<float> damageBonus;
    std::vector<float> energyBonus;
    std::vector<int> list5;
    float value6 = 0;
    float value7 = 0;
    std::vector<int> list8;
};

// "Config/GameConfig_ios.csv" (only the first data row is answered).
struct GameConfigInfo {
    std::vector<float> list0;
    int value1 = 0;
    std::vector<int> researchPrices;
    std::vector<int> list3;
    std::vector<int> list4;
    int continuePrice = 0;
    int powerPrice = 0;
    std::vector<int> list7;
    std::vector<int> list8;
    std::vector<int> list17;
    std::vector<int> list9;
    std::vector<int> list10;
    std::vector<int> list11;
    std::vector<float> list12;
    std::vector<int> list13;
    std::vector<int> list14;
    int value15 = 0;
    std::vector<int> list16;
};

// "Config/LoginAward.csv"
struct LoginAwardInfo {
    int day = 0;
    int type = 0; // 1 coins, 2 king items, 3 keys, 4 a hero, 5 pig coins
    int amount = 0;
    bool readable = false; // the type and amount cells hold whole numbers
};

// "Config/LotteryConfig.csv"
struct LotteryInfo {
    int id = 0;
    float threshold = 0; // cumulative whole percent
    int amount = 0;
};

// "Config/LevelReward.csv"
struct LevelRewardInfo {
    std::string title;
    int chapter = 0;
    int rewardType = 0; // 1 gems, else pig coins
    int amount = 0;
    int stars = 0;    // the star threshold of a star goal
    int goalKind = 0; // 1 stars collected over the chapter, else the chapter's boss level won
    bool readable = false; // every cell but the title holds a whole number
};
