/*
 * Helpers shared by the battle menus: loadSheets caches the pause and common UI frames that
 * addBackground and addButtons draw from, and restart asks LayerManager for the level again.
 */
#include "BattleMenus.h"

#include "LayerManager.h"
#include "ScreenHelpers.h"
#include "Zy_Utils.h"

USING_NS_CC;

namespace battlemenus {

void loadSheets() {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("images/pauselayer.plist", "images/pauselayer.png");
    screens::loadSheets({"images/commonUI/commonUI.plist"});
}

Sprite* addBackground(Node* content) {
    return addFrameSprite(content, "pause_bg.png", Vec2(40, 10));
}

void addButtons(Node* background, Ref* target, SEL_ZyButtonHandler handler, float topY, const char* iconPattern,
                const char* labelPattern) {
    for (int i = 1; i <= 3; ++i) {
        // Rows step 107 points down: a topY of 300 puts the buttons at y 300, 193 and 86, each row
        // picture 5 points higher.
        const float y = topY - 107.0f * static_cast<float>(i - 1);
        addFrameSprite(background, "pause_item_bg.png", Vec2(197, y + 5));
        ZyButton* button =
            screens::frameButton(StringUtils::format("common_anniu_%d.png", i), i, target, handler, BUTTON_PRIORITY);
        button->setPosition(Vec2(197, y));
        screens::decorateButton(button, StringUtils::format(iconPattern, i), StringUtils::format(labelPattern, i), 0);
        // i (1 to 3) is both the button tag and the child tag, so the handler and getChildByTag
        // can tell the three apart.
        background->addChild(button, 1, i);
    }
}

void restart() {
    // The sounds stop only when restartLevel returns 1; any other result leaves them playing.
    if (LayerManager::getInstance()->restartLevel() == 1) {
        Zy_Utils::getInstance()->stopMusic();
        Zy_Utils::getInstance()->stopAllEffects();
    }
}

} // namespace battlemenus
