/*
 * Returns one constant version string; its storage lasts the whole program.
 */
#include "cocos2d.h"

namespace cocos2d {

const char* cocos2dVersion() {
    return "cocos2d-x-3.12 (tdgame engine layer)";
}

} // namespace cocos2d
