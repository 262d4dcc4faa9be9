#include "GuideTestSupport.h"

#include "SimpleAudioEngine.h"
#include "cocostudio/CocoStudio.h"
#include "renderer/Image.h"

USING_NS_CC;

namespace guidetest {

void addPlainFrame(const std::string& name, int width, int height) {
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width * height * 4), 160);
    auto* image = new Image();
    image->initWithRawData(pixels.data(), static_cast<ssize_t>(pixels.size()), width, height, 8);
    auto* texture = new Texture2D();
    texture->initWithImage(image);
    image->release();
    SpriteFrameCache::getInstance()->addSpriteFrame(
        SpriteFrame::createWithTexture(texture, Rect(0, 0, static_cast<float>(width), static_cast<float>(height))),
        name);
    texture->release();
}

bool TouchProbe::init() {
    if (!Layer::init()) {
        return false;
    }
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch*, Event*) {
        ++began;
        return true;
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void loadHeroAndEffectArmatures() {
    auto* armatures = cocostudio::ArmatureDataManager::getInstance();
    for (const char* name : {"porcello", "lalune", "minobor", "vastokrag", "tuku"}) {
        armatures->addArmatureFileInfo(std::string("animation/herotower/") + name + "/" + name + ".ExportJson");
    }
    armatures->addArmatureFileInfo("animation/UI_animation1/UI_animation1.ExportJson");
    armatures->addArmatureFileInfo("animation/UI_animation3/UI_animation3.ExportJson");
}

std::vector<std::string> playedSounds() {
    std::vector<std::string> paths;
    for (const auto& call :
         CocosDenshion::SimpleAudioEngine::getInstance()->getCalls(CocosDenshion::AudioCall::Kind::PLAY_EFFECT)) {
        paths.push_back(call.path);
    }
    return paths;
}

} // namespace guidetest
