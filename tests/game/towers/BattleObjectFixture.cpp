/*
 * Builds the objects and the per-test world shared by the tower and bullet tests. SetUp skips the
 * test when the resource package is missing. Otherwise it mounts the package, registers the tower,
 * hero and effect armature files, clears the battle manager and runs an empty scene holding a bare
 * map node. TearDown clears the manager again and drops the armature data. TestTarget and
 * ProbeFort come from two-step create functions that hand back autoreleased objects, so a node
 * placed on the map is kept alive by its parent.
 */
#include "BattleObjectFixture.h"

#include "BaseBullet.h"
#include "GameManager.h"
#include "battle/BattleTestSupport.h"

#include "cocostudio/CocoStudio.h"

USING_NS_CC;

namespace tbtest {

// Returns nullptr when allocation or init fails. Otherwise the target gets the kind, the position
// and a 40 x 40 hit rectangle centred on its origin, running from -20 to 20 on each axis.
TestTarget* TestTarget::create(const Vec2& position, int kind) {
    auto* target = new (std::nothrow) TestTarget();
    if (!target || !target->init()) {
        delete target;
        return nullptr;
    }
    target->setKind(kind);
    target->setPosition(position);
    target->setHitRect(Rect(-20, -20, 40, 40));
    target->autorelease();
    return target;
}

// Counts each call and sums the raw damage, but returns it truncated: hurt(150.9) adds 150.9 to
// damageTaken and returns 150.
int TestTarget::hurt(float damage) {
    ++hits;
    damageTaken += damage;
    return static_cast<int>(damage);
}

void TestTarget::onHitBy(BaseBullet* bullet) {
    hitBy.push_back(bullet);
}

ProbeFort* ProbeFort::create(int type, int mode) {
    auto* tower = new (std::nothrow) ProbeFort();
    if (!tower || !tower->init(type, mode)) {
        delete tower;
        return nullptr;
    }
    tower->autorelease();
    return tower;
}

ProbeFort* ProbeFort::createBare() {
    auto* tower = new (std::nothrow) ProbeFort();
    tower->autorelease();
    return tower;
}

bool isBundleBuilt() {
    return !battletest::bundleDir().empty();
}

void BattleObjectTest::SetUp() {
    FrameworkTest::SetUp();
    if (!isBundleBuilt()) {
        // GTEST_SKIP returns from SetUp, so without the package nothing below is mounted or
        // loaded.
        GTEST_SKIP() << "the built resource package is missing: build the bundle target";
    }
    useBuiltBundle();
    auto* armatures = cocostudio::ArmatureDataManager::getInstance();
    for (const char* name :
         {"dingzi", "shuipao", "lingdang", "citie", "huixuanbiao", "quantou", "dapao", "dengpao", "feiji"}) {
        armatures->addArmatureFileInfo(std::string("animation/nomaltower/") + name + "/" + name + ".ExportJson");
    }
    for (const char* name : {"porcello", "lalune", "minobor", "vastokrag", "tuku", "brakomar", "pyrelle", "nivadra",
                             "granbark", "volodrin"}) {
        armatures->addArmatureFileInfo(std::string("animation/herotower/") + name + "/" + name + ".ExportJson");
    }
    armatures->addArmatureFileInfo("animation/tongyong/tongyong.ExportJson");
    armatures->addArmatureFileInfo("animation/UI_animation3/UI_animation3.ExportJson");
    armatures->addArmatureFileInfo("animation/bianshen_eff/bianshen_eff.ExportJson");
    GameManager::getInstance()->reset();
    scene = runEmptyScene();
    map = Node::create();
    scene->addChild(map);
}

void BattleObjectTest::TearDown() {
    GameManager::getInstance()->reset();
    FrameworkTest::TearDown();
    // The armature data is destroyed after the framework teardown, so the next test's SetUp
    // registers every file again into a fresh manager.
    cocostudio::ArmatureDataManager::destroyInstance();
}

} // namespace tbtest
