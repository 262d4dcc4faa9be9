#pragma once
// A running scene with armatures from the hand-written ExportJson fixtures under
// data/formats/armature, recording every frame and movement event as text:
//   "<bone>:<event>@<keyframe>"  for frame events,
//   "START <movement>", "COMPLETE <movement>", "LOOP <movement>"  for movement events.

#include <string>
#include <vector>

#include "cocos2d.h"
#include "cocostudio/CocoStudio.h"

namespace enginetest {

constexpr const char* kHeroFile = "armature/hero/hero.ExportJson";
constexpr const char* kCoinFile = "armature/coin/coin.ExportJson";

inline std::string movementEventText(cocostudio::MovementEventType type, const std::string& id) {
    switch (type) {
    case cocostudio::MovementEventType::START:
        return "START " + id;
    case cocostudio::MovementEventType::COMPLETE:
        return "COMPLETE " + id;
    case cocostudio::MovementEventType::LOOP_COMPLETE:
        return "LOOP " + id;
    }
    return "?";
}

struct ArmatureWorld {
    explicit ArmatureWorld(const cocos2d::HeadlessHarness::Config& config = cocos2d::HeadlessHarness::Config())
        : harness(config) {
        cocos2d::FileUtils::destroyInstance();
        cocos2d::FileUtils::getInstance()->setDefaultResourceRootPath(TDGAME_TEST_DATA_DIR "/formats/");
        cocos2d::FileUtils::getInstance()->setSearchPaths({});
        scene = cocos2d::Scene::create();
        harness.runWithScene(scene);
        harness.step();
    }
    ~ArmatureWorld() {
        cocostudio::ArmatureDataManager::destroyInstance();
        cocos2d::SpriteFrameCache::destroyInstance();
        cocos2d::FileUtils::destroyInstance();
    }

    void load(const std::string& file = kHeroFile) {
        cocostudio::ArmatureDataManager::getInstance()->addArmatureFileInfo(file);
    }

    /** Records the armature's events into log (frame events prefixed with prefix). */
    void listen(cocostudio::Armature* armature, const std::string& prefix = "") {
        armature->getAnimation()->setFrameEventCallFunc(
            [this, prefix](cocostudio::Bone* bone, const std::string& name, int origin, int) {
                log.push_back(prefix + bone->getName() + ":" + name + "@" + std::to_string(origin));
            });
        armature->getAnimation()->setMovementEventCallFunc(
            [this, prefix](cocostudio::Armature*, cocostudio::MovementEventType type, const std::string& id) {
                log.push_back(prefix + movementEventText(type, id));
            });
    }

    /** A listened armature added to the running scene (null when the name is unknown). */
    cocostudio::Armature* make(const std::string& name, const std::string& prefix = "") {
        cocostudio::Armature* armature = cocostudio::Armature::create(name);
        if (armature) {
            listen(armature, prefix);
            scene->addChild(armature);
        }
        return armature;
    }

    std::vector<std::string> take() {
        std::vector<std::string> result;
        result.swap(log);
        return result;
    }

    cocos2d::HeadlessHarness harness;
    cocos2d::Scene* scene = nullptr;
    std::vector<std::string> log;
};

} // namespace enginetest
