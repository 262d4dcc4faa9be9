/*
 * Only pure interfaces: TextureProtocol extends BlendProtocol, so anything that exposes a texture
 * must also expose its blend function. Each declares a virtual destructor so implementers can be
 * deleted through an interface pointer.
 */
#pragma once
// Interfaces of drawable nodes: a blend function, a texture, a text.

#include <string>

#include "base/ccTypes.h"

namespace cocos2d {

class Texture2D;

class BlendProtocol {
public:
    virtual ~BlendProtocol() {}
    virtual void setBlendFunc(const BlendFunc& blendFunc) = 0;
    virtual const BlendFunc& getBlendFunc() const = 0;
};

class TextureProtocol : public BlendProtocol {
public:
    virtual ~TextureProtocol() {}
    virtual Texture2D* getTexture() const = 0;
    virtual void setTexture(Texture2D* texture) = 0;
};

class LabelProtocol {
public:
    virtual ~LabelProtocol() {}
    virtual void setString(const std::string& label) = 0;
    virtual const std::string& getString() const = 0;
};

} // namespace cocos2d
