#pragma once
// Loaded textures by file name (placeholder declaration; the drawing layer completes it).

#include "base/Ref.h"

namespace cocos2d {

class TextureCache : public Ref {
public:
    TextureCache() {}
    virtual ~TextureCache() {}
};

} // namespace cocos2d
