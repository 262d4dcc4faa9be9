#pragma once
// Named frame animations, shared by the whole game.

#include <string>

#include "2d/Animation.h"
#include "base/Map.h"

namespace cocos2d {

class AnimationCache : public Ref {
public:
    AnimationCache();
    ~AnimationCache();

    static AnimationCache* getInstance();
    static void destroyInstance();

    bool init(void);
    /** Adds or replaces the animation under name. */
    void addAnimation(Animation* animation, const std::string& name);
    void removeAnimation(const std::string& name);
    /** The animation, or null when no animation has that name. */
    Animation* getAnimation(const std::string& name);

private:
    Map<std::string, Animation*> _animations;
    static AnimationCache* s_sharedAnimationCache;
};

} // namespace cocos2d
