/*
 * Creates the item with a plain new; the caller gets its only reference.
 */
#include "TiledItem.h"

TiledItem* TiledItem::create(int type, const cocos2d::Vec2& position) {
    return new TiledItem(type, position);
}
