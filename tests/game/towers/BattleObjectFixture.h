// A headless battle world for the tower and bullet tests: the built resource set mounted, the
// tower and effect armatures loaded (the logo screen loads them in the game), an empty battle
// manager and a running scene with a plain node standing in for the battle map.
#pragma once

#include "framework/FrameworkFixture.h"

#include "BaseFort.h"
#include "BaseItems.h"

#include "cocos2d.h"

#include <vector>

namespace tbtest {

// A battle object that records what hits it. Its hit rectangle is 40 x 40 around its position.
class TestTarget : public BaseItems {
public:
    static TestTarget* create(const cocos2d::Vec2& position, int kind = ITEM_KIND_PLAIN);

    int hurt(float damage) override;
    void onHitBy(BaseBullet* bullet) override;

    int hits = 0;
    float damageTaken = 0;
    std::vector<BaseBullet*> hitBy;
};

// A tower without a kind that counts the returns of its reusable bullets and opens the base's
// protected parts to the tests.
class ProbeFort : public BaseFort {
public:
    // A started tower of the type (as BaseFort::create, but of this class).
    static ProbeFort* create(int type, int mode);
    // A bare object (not started) for the bullets that only call reback.
    static ProbeFort* createBare();

    void reback() override { ++rebacks; }
    // Counts the attack starts and answers "cannot attack now" to the first refusals of them;
    // otherwise it plays the attack movement as a kind does.
    int fire(float /*angle*/) override {
        ++fires;
        if (refusals > 0) {
            --refusals;
            return 1;
        }
        playAction(FORT_ACTION_ATTACK);
        return 0;
    }

    int rebacks = 0;
    int fires = 0;
    int refusals = 0;
    using BaseFort::_level;
    using BaseFort::_towerInfo;
    using BaseFort::computeAttackSpeed;
    using BaseFort::shootBullet;
};

// Whether the resource package of the build exists (the bundle target builds it).
bool isBundleBuilt();

class BattleObjectTest : public fwtest::FrameworkTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Adds the node to the stand-in map (so that its armatures and actions run with the frames).
    template <typename T>
    T* place(T* node, const cocos2d::Vec2& position, int z = 0) {
        node->setPosition(position);
        map->addChild(node, z);
        return node;
    }

    cocos2d::Scene* scene = nullptr;
    cocos2d::Node* map = nullptr;
};

} // namespace tbtest
