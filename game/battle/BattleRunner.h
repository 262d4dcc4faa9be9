// Runs one battle headless, without the battle scene: mounts a bundle, builds a level's map and
// waves, places towers, and steps the battle (one 0.02 s engine frame and one 31 ms battle step at a
// time) until it reports a result. A gift-box level ends as the battle scene ends it: won when its
// clock of 180 s of battle time runs out. The battle simulator, the regression scenarios and the step
// benchmark drive battles through it; it is a measuring tool, not part of the game's flow.
#pragma once

#include "ConfigRecords.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace cocos2d {
class HeadlessHarness;
class Scene;
} // namespace cocos2d

class MapLayer;

// One tower of a scenario: type on cell (x, y) (column from the left, row from the top), upgraded to
// level.
struct TowerOrder {
    int type = 0;
    int x = 0;
    int y = 0;
    int level = 1;
};

// A tap of the player on the centre of cell (x, y) before the first step (it selects a monster, a
// box on the road or a barrier standing there as the towers' target).
struct TapOrder {
    int x = 0;
    int y = 0;
};

struct BattleOptions {
    // The folder that holds "001.zpk".
    std::string bundleDir;
    // Saved progress and extracted sounds go here; empty: a fresh temporary folder, removed at the end.
    std::string writableDir;
    int level = 101;
    std::vector<TowerOrder> towers;
    std::vector<TapOrder> taps;
    int maxSteps = 100000;
    unsigned int seed = 1;
    // Tests: a level row and wave tables in place of the bundle's (the map is still the row's).
    std::optional<LevelInfo> levelRow;
    std::optional<LevelWaves> waves;
};

// One battle at a time: starting and ending a battle resets the process-wide singletons (tables,
// saved state, caches, the file layer and the battle manager).
class BattleRunner {
public:
    explicit BattleRunner(BattleOptions options);
    ~BattleRunner();
    BattleRunner(const BattleRunner&) = delete;
    BattleRunner& operator=(const BattleRunner&) = delete;

    // Builds the battle; false (with error()) when the bundle, the level or its map cannot be read.
    bool start();
    // One engine frame of 0.02 s and one battle step; the step's result.
    int step();
    // One engine frame of 0.02 s alone (actions, armatures, timers), without a battle step.
    void frame();
    // Steps until a result or the step limit; the trace (if any) is called after every step.
    int run(const std::function<void(int step, int result)>& trace = nullptr);

    // "result=R steps=S wave=W/T gold=G monsters=M".
    std::string summary() const;
    // One trace line of the current step.
    std::string traceLine() const;

    int getSteps() const { return _steps; }
    // The gift-box level's clock, as the battle scene counts it (milliseconds left).
    int getTimeLeft() const { return _timeLeft; }
    int getResult() const { return _result; }
    int getAliveMonsters() const;
    const std::string& error() const { return _error; }
    MapLayer* getMap() const { return _map; }
    const BattleOptions& options() const { return _options; }

    // "TYPE@X,Y" or "TYPE@X,Y:LEVEL"; false for anything else.
    static bool parseTower(const std::string& text, TowerOrder& order);
    // "X,Y"; false for anything else.
    static bool parseTap(const std::string& text, TapOrder& order);
    // The battle simulator's options: --bundle DIR --level ID [--tower TYPE@X,Y[:LEVEL]]... [--tap X,Y]...
    // [--max-steps N] [--seed N] [--trace]. False with a message for anything it does not understand;
    // the bundle may be left out (the caller then gives it).
    static bool parseArguments(const std::vector<std::string>& args, BattleOptions& options, bool& trace,
                               std::string& error);
    // Every armature file the battle objects create armatures from.
    static std::vector<std::string> armatureFiles();

private:
    bool mountBundle();
    void resetSingletons();
    bool placeTower(const TowerOrder& order);

    BattleOptions _options;
    std::string _ownWritable;
    std::unique_ptr<cocos2d::HeadlessHarness> _harness;
    cocos2d::Scene* _scene = nullptr;
    MapLayer* _map = nullptr;
    int _steps = 0;
    int _result = 0;
    int _timeLeft = 180000;
    std::string _error;
};
