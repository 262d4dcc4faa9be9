// The balance check of one level: its battle with no towers of the player's must be lost, and with
// the automatic "good placement" (PlacementPlan) bought from the start gold and the gold earned in
// the battle it must be won. Battles run headless through the battle runner.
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
    int goldSpent = 0;
    int protegeLife = -1; // the escorted character's life at the end (-1: none)
    int boxesSpawned = 0; // gift-box levels
    int boxesFinished = 0;
    bool bossAwake = false; // boss levels: the boss left its stone form
    // The placement bought every type that fires today: the level offers none of them but the water
    // jet, whose slow does not carry a defence (its other towers come later).
    bool allTowers = false;

    // A gift-box level always ends with its clock; it counts as won with half of its boxes broken
    // (grade 2 or better) and as lost below that (grade 1).
    bool won() const;
    bool lost() const;
    // "won 6241 steps wave 5/5 life 10 towers 6 spent 640" and the like.
    std::string describe() const;
};

// The difficulty curve the levels are tuned to: the share of the gold with which the automatic
// placement just wins, rising from 0.4 at level 101 to 1.58 at level 614 (geometric in the level's
// place 0 ... 83). Up to 1 a level is winnable with today's towers; above 1 it needs towers cheaper
// than they are, standing in for the upgrades, tower kinds and heroes that are still to come.
double curveShare(int level);

struct LevelVerdict {
    int level = 0;
    int mode = 0;
    double curve = 1;       // curveShare of the level
    BattleOutcome bare;     // no towers but the level's own
    BattleOutcome defended; // the automatic placement with the gold share of the options (1: as it is)
    // Levels beyond today's towers (curve above 1) when the placement did not win: the placement with
    // the curve's share of the gold.
    bool beyondChecked = false;
    BattleOutcome beyond;
    // The smallest share of the gold with which the placement still wins (every tower costs its price
    // / share), to 0.05, between 0.2 and 3; -1 when not measured. A difficulty figure: near 1 the
    // level is tight, above 1 it needs more than today's towers.
    double need = -1;
    std::string error;

    // Lost without towers; won with the placement, or (beyond today's towers) won with the curve's share.
    bool ok() const;
    // "ok", "ok beyond" (won only with the curve's share) or "FAIL".
    std::string status() const;
    // One line: "101 mode 0 curve 0.40: bare lost 3178 steps wave 2/5 life 0 | placed won ... | ok".
    std::string line() const;
};

struct CheckOptions {
    std::string bundleDir;
    // Battle steps before a battle counts as undecided (31 ms each: 60000 is 31 minutes).
    int maxSteps = 60000;
    // Tower types that can fire today; the placement buys only these.
    std::vector<int> firingTypes{1, 2, 7};
    // The share of the gold the placement plays with (each tower costs its price / share; above 1
    // towers come cheaper); 0: each level's curveShare times curveFactor (tuning levels to the curve).
    double goldShare = 1.0;
    double curveFactor = 1.0;
    // The placement may buy every firing type, offered by the level or not (tuning levels whose
    // offered towers cannot fire yet).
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
