// Pictures of the screens made by name. A frame or image file that the resources lack gives an empty
// sprite (the engine logs the missing name) so that a screen still builds and lays out the rest;
// a nine-slice picture gives an empty nine-slice sprite of the asked size.
#pragma once

#include "cocos2d.h"
#include "ui/UIScale9Sprite.h"

#include <string>

cocos2d::Sprite* frameSprite(const std::string& frameName);
cocos2d::Sprite* imageSprite(const std::string& file);
cocos2d::ui::Scale9Sprite* frameScale9Sprite(const std::string& frameName, const cocos2d::Size& size);

// The sprite of the frame added to parent at the position and z order; answers the sprite.
cocos2d::Sprite* addFrameSprite(cocos2d::Node* parent, const std::string& frameName, const cocos2d::Vec2& position,
                                int zOrder = 0);
cocos2d::Sprite* addImageSprite(cocos2d::Node* parent, const std::string& file, const cocos2d::Vec2& position,
                                int zOrder = 0);

// The centre of a node's content box, in its own space.
cocos2d::Vec2 centreOf(const cocos2d::Node* node);
