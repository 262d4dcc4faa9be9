// Plays one battle headless through the game's own battle scene: mounts a bundle, enters the
// level's battle screen through the screen switcher (its entry rule included), closes the dialogs
// before the battle as a player would, lets the countdown start the level, builds the scripted
// towers through the build and upgrade rings at their prices and does the player's actions at their
// steps (pressing the scene's own buttons where it has them). Every step is one engine frame of 0.02 s, on which the
// scene's battle tick runs one (two at double speed) 31 ms battle step. The battle simulator, the regression scenarios,
// the balance check and the step benchmark drive battles through it.
#pragma once

#include "ConfigRecords.h"

#include "kelno/stats/DataTJ.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace cocos2d {
class HeadlessHarness;
} // namespace cocos2d

class GameLayer;
class MapLayer;

// One tower of a scenario: type on cell (x, y) (column from the left, row from the top), upgraded to
// level.
struct TowerOrder {
    int type = 0;
    int x = 0;
    int y = 0;
    int level = 1;
};

// What the player does at a given battle step (battlesim's --at STEP:ACTION). Step 0 acts before
// the first step; step n right after the n-th.
struct PlayerAction {
    enum Kind {
        // A tap on the centre of cell (x, y): what stands there reacts as to a finger (a monster, a
        // box on the road or a barrier becomes the towers' target; a free spot opens the build ring).
        TAP,
        // The speed button: x is 1 or 2.
        SPEED,
        // The pause and resume buttons of the title bar.
        PAUSE,
        RESUME,
        // The king button (the scripted player owns a king item).
        KING,
        // The upgrade ring's buttons on the tower of cell (x, y): upgrade (paid from the battle
        // gold; it waits for the gold) and sale (refunded).
        UPGRADE,
        SELL,
        // A tower of the type on the free spot (x, y), built as --tower builds it once the battle
        // gold pays for it (it waits for the gold).
        BUILD,
        // The hero button of hero type x: the change of form when the bar is first full, the
        // ultimate when it is full again. It waits for the hero to be ready. A waiting action is
        // tried again before every step, in order, while the others act.
        ULTIMATE,
    };
    int step = 0;
    Kind kind = TAP;
    int x = 0;
    int y = 0;
    // The tower type of BUILD.
    int type = 0;
};

struct BattleOptions {
    // The folder that holds "001.zpk".
    std::string bundleDir;
    // Saved progress and extracted sounds go here; empty: a fresh temporary folder, removed at the end.
    std::string writableDir;
    int level = 101;
    std::vector<TowerOrder> towers;
    // In the order given; those of one step act in that order.
    std::vector<PlayerAction> actions;
    int maxSteps = 100000;
    unsigned int seed = 1;
    // A player who has been through the tutorial (its save keys set), unless false: then the
    // level's tutorial steps open as for a new player.
    bool tutorialDone = true;
    // A tablet's screen, 960 x 640 exact fit, as the game sets it on an iPad (else a phone's,
    // 1136 x 640).
    bool tablet = false;
    // Tests: a level row and wave tables in place of the bundle's (the map is still the row's).
    std::optional<LevelInfo> levelRow;
    std::optional<LevelWaves> waves;
};

// One battle at a time: starting and ending a battle resets the process-wide singletons (tables,
// saved state, caches, the file layer and the battle manager).
class BattleRunner {
public:
    // The longest the runner waits for the scene to build, the dialogs to close and the countdown
    // to start the level, in seconds of frames.
    static constexpr float START_LIMIT_SECONDS = 30.0f;
    static constexpr float FRAME_SECONDS = 0.02f;

    explicit BattleRunner(BattleOptions options);
    ~BattleRunner();
    BattleRunner(const BattleRunner&) = delete;
    BattleRunner& operator=(const BattleRunner&) = delete;

    // Mounts the bundle and enters the level's battle screen through the screen switcher, up to the
    // moment its scene is built (the dialogs before the battle open, no countdown yet); false (with
    // error()) when the bundle, the level or its map cannot be read or the entry rule refuses.
    bool enter();
    // Enters the battle (unless done), runs it to its level start and builds the scripted towers; false (with
    // error()) when the bundle, the level or its map cannot be read, the entry rule refuses, the level
    // never starts or an order is refused.
    bool start();
    // The due actions and one engine frame of 0.02 s (one battle step, two at double speed); the
    // battle's result in the step it comes, else 0 (also after it: the battle's schedules have
    // stopped, the frames go on towards the result screen).
    int step();
    // One engine frame of 0.02 s alone (actions, armatures, timers), without a battle step: the
    // battle pause is held for it.
    void frame();
    // The player presses the before-battle dialog's start and takes the new tower as soon as they
    // show (start does this until the level starts).
    void pressDialogsBeforeTheBattle();
    // A finger's tap (down and up) on a point of the screen.
    void tapScreen(float x, float y);
    // Steps until a result or the step limit; the trace (if any) is called after every step.
    int run(const std::function<void(int step, int result)>& trace = nullptr);
    // After a result: frames until the result screen has replaced the battle (at most the limit);
    // true when it did. An escort failure gives up first, as the player's give-up does.
    bool runToResultScreen();

    // "result=R steps=S wave=W/T gold=G monsters=M".
    std::string summary() const;
    // One trace line of the current step.
    std::string traceLine() const;

    int getSteps() const { return _steps; }
    int getResult() const { return _result; }
    int getAliveMonsters() const;
    // The gift-box level's clock, as the battle scene counts it (milliseconds left).
    int getTimeLeft() const;
    const std::string& error() const { return _error; }
    // Whether the error is a refused order of the player (a tower the gold cannot pay, a type
    // without a tower), not a battle that cannot be built.
    bool isRefusal() const { return _refused; }
    MapLayer* getMap() const { return _map; }
    GameLayer* getLayer() const { return _layer; }
    cocos2d::HeadlessHarness* getHarness() const { return _harness.get(); }
    const BattleOptions& options() const { return _options; }
    // The statistics the battle reported (kept here instead of the log).
    const std::vector<kelno::tj::Record>& getStatistics() const { return _statistics; }

    // "TYPE@X,Y" or "TYPE@X,Y:LEVEL"; false for anything else.
    static bool parseTower(const std::string& text, TowerOrder& order);
    // "X,Y"; false for anything else.
    static bool parseCell(const std::string& text, int& x, int& y);
    // "STEP:ACTION", the action one of "tap:X,Y", "speed:1", "speed:2", "pause", "resume", "king",
    // "upgrade:X,Y", "sell:X,Y", "build:TYPE@X,Y", "ultimate:H" (a blank may stand for the colon between an action and
    // its value); false for anything else.
    static bool parseAction(const std::string& text, PlayerAction& action);
    // The battle simulator's options: --bundle DIR --level ID [--tower TYPE@X,Y[:LEVEL]]... [--tap X,Y]...
    // [--at STEP:ACTION]... [--max-steps N] [--seed N] [--trace]; --tap X,Y is --at 0:tap:X,Y. False
    // with a message for anything it does not understand; the bundle may be left out (the caller then
    // gives it).
    static bool parseArguments(const std::vector<std::string>& args, BattleOptions& options, bool& trace,
                               std::string& error);
    // Every armature file the battle objects create armatures from.
    static std::vector<std::string> armatureFiles();

private:
    bool mountBundle();
    void resetSingletons();
    void storeTutorialDone();
    // Frames until the condition holds, at most START_LIMIT_SECONDS; whether it held.
    bool runFramesUntil(const std::function<bool()>& condition);
    bool placeTower(const TowerOrder& order);
    // The actions due before the next step; false (with error()) when one cannot be done.
    bool performDueActions();
    // 1 done, 0 waiting (the action is tried again before the next step), -1 failed.
    int perform(const PlayerAction& action);
    // The player's upgrade or sale through the upgrade ring of the tower on the cell.
    bool useUpgradeRing(const PlayerAction& action);
    bool refuse(const std::string& message);
    // The price of the next step of a build or an upgrade; 0 when there is nothing to pay.
    int priceOf(const PlayerAction& action) const;
    // Taps a visible HUD button of the scene.
    void pressButton(int tag);
    // Once the result screen has replaced the battle, the layer and the map are forgotten; true then.
    bool forgetEndedBattle();

    BattleOptions _options;
    std::string _ownWritable;
    std::unique_ptr<cocos2d::HeadlessHarness> _harness;
    GameLayer* _layer = nullptr;
    MapLayer* _map = nullptr;
    bool _entered = false;
    int _steps = 0;
    int _ticksBeforeStart = 0;
    int _result = 0;
    size_t _nextAction = 0;
    // Actions whose step has come and that have not been done yet.
    std::vector<PlayerAction> _dueActions;
    std::string _lastSummary;
    std::vector<kelno::tj::Record> _statistics;
    std::string _error;
    bool _refused = false;
};
