#include "ScreenFixture.h"

#include "ChooseLayer.h"
#include "LayerManager.h"

#include "SimpleAudioEngine.h"

#include <algorithm>
#include <sstream>

USING_NS_CC;

namespace screentest {

// The framework's SetUp runs first, so the fresh world and bundle exist before the level choice is
// reset and the table is written into it.
void ScreenTest::SetUp() {
    FrameworkTest::SetUp();
    ChooseLayer::resetFirstEntry();
    writeLevels();
}

void ScreenTest::TearDown() {
    FrameworkTest::TearDown();
    // The texture holds the one reference taken with new; it is dropped only after the base
    // teardown, and the pointer is cleared so a later call makes a new texture.
    if (m_texture != nullptr) {
        m_texture->release();
        m_texture = nullptr;
    }
}

// Writes 84 rows, chapters 1 to 6 with levels 1 to 14 each, so ids run 101..114 up to 601..614. A
// listed row with a matching id replaces the default row whole, and with duplicate ids the last
// one wins; listed ids outside those 84 are never written.
void ScreenTest::writeLevels(const std::vector<LevelRow>& special) {
    std::ostringstream csv;
    csv << "id,mode,gold,towers,reward,currency,map,waves,scale,newTower,walk,walkTimes,price\n";
    for (int chapter = 1; chapter <= 6; ++chapter) {
        for (int n = 1; n <= 14; ++n) {
            LevelRow row{chapter * 100 + n, 0, 0, "1|2", -1, 0};
            for (const LevelRow& wanted : special) {
                if (wanted.id == row.id) {
                    row = wanted;
                }
            }
            // Gold is fixed at 100, the reward list at 10|5|7, the map at level.tmx and the waves
            // at waves.csv for every row; only id, mode, towers, currency, newTower and entryPrice
            // vary.
            csv << row.id << ',' << row.mode << ",100," << row.towers << ",10|5|7," << row.currency
                << ",level.tmx,waves.csv,1," << row.newTower << ",1,1," << row.entryPrice << ",0.5,1\n";
        }
    }
    bundleFile("Config/GameLevel.csv", csv.str());
    // Every level's waves: a level without any is not entered.
    bundleFile("Config/waves.csv", "wave,monsters,gold,blood\n1,1001_3,0,1\n");
}

// Built once per fixture: 4 x 4 pixels of RGBA8888 is 64 bytes, all 255, so opaque white. Frames
// larger than 4 x 4 are still cut from it by their rectangle.
Texture2D* ScreenTest::standInTexture() {
    if (m_texture == nullptr) {
        const std::vector<unsigned char> white(4 * 4 * 4, 255);
        m_texture = new Texture2D();
        m_texture->initWithData(white.data(), static_cast<ssize_t>(white.size()), Texture2D::PixelFormat::RGBA8888, 4,
                                4, Size(4, 4));
    }
    return m_texture;
}

void ScreenTest::standInFrame(const std::string& name, float width, float height) {
    // Registered in the shared SpriteFrameCache under the given name, so a screen that looks the
    // name up finds this white frame of the given size.
    SpriteFrameCache::getInstance()->addSpriteFrame(
        SpriteFrame::createWithTexture(standInTexture(), Rect(0, 0, width, height)), name);
}

void ScreenTest::standInFrames(const std::vector<std::string>& names, float width, float height) {
    for (const std::string& name : names) {
        standInFrame(name, width, height);
    }
}

Layer* ScreenTest::LayerManager_current() {
    return LayerManager::getInstance()->getCurrentLayer();
}

// A refused change records a fatal failure and returns from this helper without running the frame;
// the calling test itself carries on.
void ScreenTest::enterScreen(int id, int arg) {
    ASSERT_EQ(LayerManager::getInstance()->changeLayer(id, arg), 1);
    runFrames(1);
}

// Only PLAY_EFFECT calls are kept, in recorded order, so a test can compare the count before and
// after a press.
std::vector<std::string> ScreenTest::effectsPlayed() const {
    std::vector<std::string> paths;
    for (const CocosDenshion::AudioCall& call :
         CocosDenshion::SimpleAudioEngine::getInstance()->getCalls(CocosDenshion::AudioCall::Kind::PLAY_EFFECT)) {
        paths.push_back(call.path);
    }
    return paths;
}

// Only the corners (0, 0) and (width, height) are mapped, so under a rotation the box is not the
// node's bound, and a negative scale gives a negative width or height.
cocos2d::Rect ScreenTest::worldRect(cocos2d::Node* node) {
    const cocos2d::Size size = node->getContentSize();
    const cocos2d::Vec2 low = node->convertToWorldSpace(cocos2d::Vec2::ZERO);
    const cocos2d::Vec2 high = node->convertToWorldSpace(cocos2d::Vec2(size.width, size.height));
    return cocos2d::Rect(low.x, low.y, high.x - low.x, high.y - low.y);
}

// Each side of the shared part must exceed 0.01: [0, 10] and [10, 20] share width 0 and do not
// overlap; [0, 10] and [9, 20] share 1 and do.
bool ScreenTest::overlap(const cocos2d::Rect& a, const cocos2d::Rect& b) {
    const float width = std::min(a.getMaxX(), b.getMaxX()) - std::max(a.getMinX(), b.getMinX());
    const float height = std::min(a.getMaxY(), b.getMaxY()) - std::max(a.getMinY(), b.getMinY());
    return width > 0.01f && height > 0.01f;
}

} // namespace screentest
