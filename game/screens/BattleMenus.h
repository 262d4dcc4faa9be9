// What the battle's pause menu and upgrade menu share: their sheets, the menu background, the row
// of three big buttons and the restart that stops the battle's sounds once the new battle is on.
#pragma once

#include "ZyButton.h"

#include "cocos2d.h"

namespace battlemenus {

constexpr int BUTTON_PRIORITY = -21;

void loadSheets();
// "pause_bg.png" at (40, 10) in the content node.
cocos2d::Sprite* addBackground(cocos2d::Node* content);
// Buttons 1 to 3 ("common_anniu_%d.png") 107 points apart from topY down, each on its row picture,
// with the icon and label frames of the patterns.
void addButtons(cocos2d::Node* background, cocos2d::Ref* target, SEL_ZyButtonHandler handler, float topY,
                const char* iconPattern, const char* labelPattern);
// LayerManager::restartLevel; when the new battle is on its way, the music and effects stop.
void restart();

} // namespace battlemenus
