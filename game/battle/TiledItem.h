// The item of one "Path" tile of the battle map: the tile's GID and the cell it lies on.
#pragma once

#include "cocos2d.h"

class TiledItem : public cocos2d::Ref {
public:
    // Not autoreleased: the cell that keeps it releases it.
    static TiledItem* create(int type, const cocos2d::Vec2& position);

    int getType() const { return _type; }
    const cocos2d::Vec2& getPosition() const { return _position; }

private:
    TiledItem(int type, const cocos2d::Vec2& position) : _type(type), _position(position) {}

    int _type;
    cocos2d::Vec2 _position;
};
