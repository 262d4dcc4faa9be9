// The balance check of one level: its battle with no towers of the player's must be lost, and with
// the automatic "good placement" (PlacementPlan: towers of every offered kind, their upgrades and the
// chapter's hero) bought at real prices from the start gold and the gold earned in the battle it
// must be won. Battles run headless through the battle runner.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace balance {

// How one battle ended.
struct BattleOutcome {
    int mode = 0;
    int result = 0; // the battle's result: 1 won, -1 escort failure, -2 the boss arrived, 0 the step limit
    int steps = 0;
    int wave = 0;
    int totalWaves = 0;
    int gold = 0;        // battle gold at the end
    int towersBuilt = 0; // towers the placement bought
    int upgrades = 0;    // upgrades the placement bought
    int hero = 0;        // the hero type it placed (0: none)
    int ultimates = 0;   // ultimates the hero released
    int goldSpent = 0;
    int protegeLife = -1; // the escorted character's life at the end (-1: none)
    int boxesSpawned = 0; // gift-box levels
    int boxesFinished = 0;
    bool bossAwake = false; // boss levels: the boss left its stone form
    // The placement bought every type it may buy: the level offers none of them but the water jet,
    // whose slow does not carry a defence.
    bool allTowers = false;

    // A gift-box level always ends with its clock; it counts as won with half of its boxes broken
    // (grade 2 or better) and as lost below that (grade 1).
    bool won() const;
    bool lost() const;
    // "won 6241 steps wave 5/5 life 10 towers 6 spent 640" and the like.
    std::string describe() const;
};

// The difficulty curve the levels were first tuned to: the share of the gold with which the
// automatic placement of level-1 towers just won, rising from 0.4 at level 101 to 1.58 at level 614
// (geometric in the level's place 0 ... 83). A tuning aid (--share curve); the verdict plays at real
// prices.
double curveShare(int level);

struct LevelVerdict {
    int level = 0;
    int mode = 0;
    double curve = 1;       // curveShare of the level
    BattleOutcome bare;     // no towers but the level's own
    BattleOutcome defended; // the automatic placement with the gold share of the options (1: as it is)
    // The smallest share of the gold with which the placement still wins (every tower and upgrade
    // costs its price / share), to 0.05, between 0.2 and 3; -1 when not measured. A difficulty
    // figure: near 1 the level is tight, above 1 it cannot be won at its prices.
    double need = -1;
    std::string error;

    // Lost without towers and won with the placement.
    bool ok() const;
    // "ok" or "FAIL".
    std::string status() const;
    // One line: "101 mode 0 curve 0.40: bare lost 3178 steps wave 2/5 life 0 | placed won ... | ok".
    std::string line() const;
};

struct CheckOptions {
    std::string bundleDir;
    // Battle steps before a battle counts as undecided (31 ms each: 60000 is 31 minutes).
    int maxSteps = 60000;
    // Tower types the placement may buy (of those the level offers).
    std::vector<int> firingTypes{1, 2, 3, 4, 5, 6, 7, 8, 9};
    // The placement also places the chapter's hero and presses its button whenever the bar is full.
    bool hero = true;
    // The share of the gold the placement plays with (each tower and upgrade costs its price /
    // share; above 1 they come cheaper); 0: each level's curveShare times curveFactor (tuning).
    double goldShare = 1.0;
    double curveFactor = 1.0;
    // The placement may buy every type it may buy, offered by the level or not (tuning).
    bool anyTower = false;
    // Also measure the gold share the placement needs (several more battles per level).
    bool measureNeed = false;
    // When not empty: a PNG of each level's defended battle as it ends, "<dir>/level<id>.png".
    std::string screenshotDir;
    unsigned int seed = 1;
    // When set: one line per wave start and purchase of the defended battle, for tuning.
    std::ostream* trace = nullptr;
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
