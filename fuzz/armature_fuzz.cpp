// libFuzzer harness: arbitrary bytes as an armature file (ExportJson). The reader takes what it can;
// then every armature it added is built, each of its first movements played for a few frames of a
// running scene (bones, tweens, frame events), and everything is dropped again before the next input.
#include "cocostudio/CocoStudio.h"
#include "cocostudio/DataReaderHelper.h"

#include "base/AutoreleasePool.h"
#include "cocos2d.h"
#include "platform/HeadlessHarness.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int MOVEMENTS_PLAYED = 3;
constexpr int FRAMES_PER_MOVEMENT = 4;

// Kept to the end of the process (torn down among the static objects, its last frame would reach
// services already gone).
cocos2d::HeadlessHarness* s_harness = nullptr;
cocos2d::Scene* s_scene = nullptr;

void playEveryArmature() {
    std::vector<std::string> names;
    for (const auto& entry : cocostudio::ArmatureDataManager::getInstance()->getArmatureDatas()) {
        names.push_back(entry.first);
    }
    for (const std::string& name : names) {
        cocostudio::Armature* armature = cocostudio::Armature::create(name);
        if (armature == nullptr) {
            continue;
        }
        s_scene->addChild(armature);
        armature->getAnimation()->setFrameEventCallFunc([](cocostudio::Bone*, const std::string&, int, int) {});
        const int movements = static_cast<int>(armature->getAnimation()->getMovementCount());
        for (int movement = 0; movement < movements && movement < MOVEMENTS_PLAYED; ++movement) {
            armature->getAnimation()->playWithIndex(movement, -1, movement % 2);
            for (int frame = 0; frame < FRAMES_PER_MOVEMENT; ++frame) {
                s_harness->step(0.05f);
            }
        }
        armature->removeFromParent();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    s_harness = new cocos2d::HeadlessHarness();
    s_scene = cocos2d::Scene::create();
    s_scene->retain();
    s_harness->runWithScene(s_scene);
    s_harness->step();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    cocostudio::DataInfo info;
    info.filename = "fuzz/armature.ExportJson";
    info.baseFilePath = "fuzz/";
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (cocostudio::DataReaderHelper::addDataFromJsonCache(text, &info)) {
        playEveryArmature();
    }
    cocostudio::ArmatureDataManager::destroyInstance();
    cocos2d::PoolManager::getInstance()->getCurrentPool()->clear();
    return 0;
}
