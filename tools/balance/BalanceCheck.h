// The balance check of one level: its battle with no towers of the player's must be lost, and with
// the automatic "good placement" (PlacementPlan) bought from the start gold and the gold earned in
// the battle it must be won. Battles run headless through the battle runner.
#pragma once

#include <string>
#include <vector>

namespace balance {

// How one battle ended.
struct BattleOutcome {
    int mode = 0;
    int result = 0;     // the battle's result: 1 won, -1 escort failure, -2 the boss arrived, 0 the step limit
    int steps = 0;
    int wave = 0;
    int totalWaves = 0;
    int gold = 0;        // battle gold at the end
    int towersBuilt = 0; // towers the placement bought
    int goldSpent = 0;
    int protegeLife = -1; // the escorted character's life at the end (-1: none)
    int boxesSpawned = 0; // gift-box levels
    int boxesFinished = 0;
    bool bossAwake = false; // boss levels: the boss left its stone form

    // A gift-box level always ends with its clock; it counts as won with half of its boxes broken
    // (grade 2 or better) and as lost below that (grade 1).
    bool won() const;
    bool lost() const;
    // "won 6241 steps wave 5/5 life 10 towers 6 spent 640" and the like.
    std::string describe() const;
};

struct LevelVerdict {
    int level = 0;
    int mode = 0;
    BattleOutcome bare;     // no towers but the level's own
    BattleOutcome defended; // the automatic placement
    // The smallest share of the gold with which the placement still wins (every tower costs its price
    // / share), to 0.05; -1 when not measured. A difficulty figure: near 1 the level is tight.
    double need = -1;
    std::string error;

    bool ok() const { return error.empty() && bare.lost() && defended.won(); }
    // One line: "101 mode 0: bare lost 3178 steps wave 2/5 life 0 | placed won ... | need 0.55 | ok".
    std::string line() const;
};

struct CheckOptions {
    std::string bundleDir;
    // Battle steps before a battle counts as undecided (31 ms each: 60000 is 31 minutes).
    int maxSteps = 60000;
    // Tower types that can fire today; the placement buys only these.
    std::vector<int> firingTypes{1, 2, 7};
    // Also measure the gold share the placement needs (several more battles per level).
    bool measureNeed = false;
    // When not empty: a PNG of each level's defended battle as it ends, "<dir>/level<id>.png".
    std::string screenshotDir;
    unsigned int seed = 1;
};

class BalanceCheck {
public:
    explicit BalanceCheck(CheckOptions options);

    // The battle with no towers of the player's (the level's preset towers stand).
    BattleOutcome runBare(int level, std::string& error) const;
    // The battle with the automatic placement; each tower costs its price / goldShare.
    BattleOutcome runDefended(int level, double goldShare, const std::string& screenshot, std::string& error) const;
    LevelVerdict check(int level) const;

    // Every level id of the six chapters of fourteen (101 ... 614).
    static std::vector<int> allLevels();
    // One level of each mode in each chapter: the quick subset for the tests.
    static std::vector<int> representativeLevels();

private:
    CheckOptions _options;
};

} // namespace balance
