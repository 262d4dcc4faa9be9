/*
 * Intrusive reference counting: an object starts with one reference, retain adds one, release
 * drops one and deletes the object at zero, and autorelease adds it to the current pool.
 */
#include "base/Ref.h"

#include "base/AutoreleasePool.h"
#include "base/ccMacros.h"

namespace cocos2d {

Ref::Ref() : _referenceCount(1) {}

Ref::~Ref() {}

void Ref::retain() {
    CCASSERT(_referenceCount > 0, "reference count should be greater than 0");
    ++_referenceCount;
}

void Ref::release() {
    CCASSERT(_referenceCount > 0, "reference count should be greater than 0");
    --_referenceCount;
    if (_referenceCount == 0)
        delete this;
}

Ref* Ref::autorelease() {
    PoolManager::getInstance()->getCurrentPool()->addObject(this);
    return this;
}

} // namespace cocos2d
