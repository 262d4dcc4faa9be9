/*
 * Shows the logo, then onPreloadTick loads the shared armature files one per tick, keeping its
 * place in m_preloadIndex. Once the index passes the end, the tick stops itself and switches to
 * the main menu. init also seeds rand with the epoch seconds for the screens that follow.
 */
#include "LogoLayer.h"

#include "GameClock.h"
#include "LayerManager.h"
#include "ScreenHelpers.h"

#include "kelno/ad/ADManager.h"

#include "cocostudio/CocoStudio.h"

#include <algorithm>
#include <cstdlib>

USING_NS_CC;

namespace {

// The armature files shared by the menus and the battle: interface animations, the nine towers,
// the ten hero forms.
const char* const PRELOAD_FILES[] = {
    "animation/tongyong/tongyong.ExportJson",
    "animation/UI_animation1/UI_animation1.ExportJson",
    "animation/UI_animation3/UI_animation3.ExportJson",
    "animation/zhujiemian/zhujiemian.ExportJson",
    "animation/nomaltower/dingzi/dingzi.ExportJson",
    "animation/nomaltower/shuipao/shuipao.ExportJson",
    "animation/nomaltower/lingdang/lingdang.ExportJson",
    "animation/nomaltower/huixuanbiao/huixuanbiao.ExportJson",
    "animation/nomaltower/citie/citie.ExportJson",
    "animation/nomaltower/quantou/quantou.ExportJson",
    "animation/nomaltower/dapao/dapao.ExportJson",
    "animation/nomaltower/dengpao/dengpao.ExportJson",
    "animation/nomaltower/feiji/feiji.ExportJson",
    "animation/herotower/porcello/porcello.ExportJson",
    "animation/herotower/lalune/lalune.ExportJson",
    "animation/herotower/minobor/minobor.ExportJson",
    "animation/herotower/vastokrag/vastokrag.ExportJson",
    "animation/herotower/tuku/tuku.ExportJson",
    "animation/herotower/brakomar/brakomar.ExportJson",
    "animation/herotower/granbark/granbark.ExportJson",
    "animation/herotower/pyrelle/pyrelle.ExportJson",
    "animation/herotower/nivadra/nivadra.ExportJson",
    "animation/herotower/volodrin/volodrin.ExportJson",
};

} // namespace

LogoLayer::LogoLayer() : m_preloadIndex(0) {}

// Returns a new copy of the table each call, in table order.
std::vector<std::string> LogoLayer::sharedArmatureFiles() {
    return std::vector<std::string>(std::begin(PRELOAD_FILES), std::end(PRELOAD_FILES));
}

bool LogoLayer::init() {
    if (!Layer::init()) {
        return false;
    }
    std::srand(static_cast<unsigned>(GameClock::getEpochSeconds()));

    Sprite* logo = imageSprite("images/logo.png");
    const Size visible = Director::getInstance()->getVisibleSize();
    const Size image = logo->getContentSize();
    // The size check avoids dividing by zero when the image is empty. Example: a 960x640 view and
    // a 1024x768 image give max(0.9375, 0.833) = 0.9375, so the logo fills the width and overflows
    // at top and bottom.
    if (image.width > 0 && image.height > 0) {
        // Covers the screen whatever its shape.
        logo->setScale(std::max(visible.width / image.width, visible.height / image.height));
    }
    logo->setPosition(Vec2(visible.width / 2, visible.height / 2));
    addChild(logo);

    m_preloadList = sharedArmatureFiles();
    m_preloadIndex = 0;
    // With 23 files at 0.05 s per tick, loading takes about 1.15 s and the switch comes on the
    // following tick, around 1.2 s.
    schedule(CC_SCHEDULE_SELECTOR(LogoLayer::onPreloadTick), PRELOAD_INTERVAL);
    kelno::ad::ADManager::openAd("splash");
    return true;
}

void LogoLayer::onPreloadTick(float) {
    if (m_preloadIndex < m_preloadList.size()) {
        cocostudio::ArmatureDataManager::getInstance()->addArmatureFileInfo(m_preloadList[m_preloadIndex]);
        ++m_preloadIndex;
        return;
    }
    // Unscheduling stops later ticks from repeating the screen change.
    unschedule(CC_SCHEDULE_SELECTOR(LogoLayer::onPreloadTick));
    LayerManager::getInstance()->changeLayer(LayerManager::SCREEN_MAIN, -1);
}
