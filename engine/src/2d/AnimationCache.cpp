/*
 * Keeps named animations in one lazily created shared cache: getInstance builds it on first use,
 * and destroyInstance releases it and clears the pointer, so the next getInstance makes a fresh,
 * empty one. Additions, removals and lookups all go through the name-keyed _animations map.
 */
#include "2d/AnimationCache.h"

namespace cocos2d {

AnimationCache* AnimationCache::s_sharedAnimationCache = nullptr;

AnimationCache* AnimationCache::getInstance() {
    if (!s_sharedAnimationCache) {
        s_sharedAnimationCache = new (std::nothrow) AnimationCache();
        s_sharedAnimationCache->init();
    }
    return s_sharedAnimationCache;
}

void AnimationCache::destroyInstance() {
    CC_SAFE_RELEASE_NULL(s_sharedAnimationCache);
}

bool AnimationCache::init() {
    return true;
}

AnimationCache::AnimationCache() {}

AnimationCache::~AnimationCache() {}

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    _animations.insert(name, animation);
}

void AnimationCache::removeAnimation(const std::string& name) {
    _animations.erase(name);
}

Animation* AnimationCache::getAnimation(const std::string& name) {
    return _animations.at(name);
}

} // namespace cocos2d
