/*
 * Describes a frame animation without playing it. An Animation holds a list of AnimationFrame
 * objects, each pairing a sprite frame with a delay in units and a user-info map, while the
 * animation supplies the seconds per unit, the loop count and whether the original frame comes
 * back. Both classes disallow copy construction and assignment, so they are duplicated only
 * through clone() and built through their create functions.
 */
#pragma once
// Frame animation data: a list of sprite frames with relative delays, played by Animate.

#include <string>

#include "base/Ref.h"
#include "base/Value.h"
#include "base/Vector.h"
#include "base/ccTypes.h"

namespace cocos2d {

class Node;
class SpriteFrame;
class Texture2D;

/** One frame of an Animation: the sprite frame, its delay in units and optional user data. */
class AnimationFrame : public Ref, public Clonable {
public:
    // Pairs a node with a frame's user data; userInfo is a pointer, not a copy, so it stays
    // meaningful only while the frame that owns the map lives.
    struct DisplayedEventInfo {
        Node* target;
        const ValueMap* userInfo;
    };

    static AnimationFrame* create(SpriteFrame* spriteFrame, float delayUnits, const ValueMap& userInfo);

    SpriteFrame* getSpriteFrame() const { return _spriteFrame; }
    void setSpriteFrame(SpriteFrame* frame);
    float getDelayUnits() const { return _delayUnits; }
    void setDelayUnits(float delayUnits) { _delayUnits = delayUnits; }
    const ValueMap& getUserInfo() const { return _userInfo; }
    // The non-const overload lets callers edit the map in place instead of replacing it through
    // setUserInfo.
    ValueMap& getUserInfo() { return _userInfo; }
    void setUserInfo(const ValueMap& userInfo) { _userInfo = userInfo; }

    virtual AnimationFrame* clone() const override;

    CC_CONSTRUCTOR_ACCESS : AnimationFrame();
    virtual ~AnimationFrame();
    bool initWithSpriteFrame(SpriteFrame* spriteFrame, float delayUnits, const ValueMap& userInfo);

protected:
    SpriteFrame* _spriteFrame;
    float _delayUnits;
    ValueMap _userInfo;

private:
    CC_DISALLOW_COPY_AND_ASSIGN(AnimationFrame);
};

class Animation : public Ref, public Clonable {
public:
    static Animation* create(void);
    static Animation* createWithSpriteFrames(const Vector<SpriteFrame*>& arrayOfSpriteFrameNames, float delay = 0.0f,
                                             unsigned int loops = 1);
    static Animation* create(const Vector<AnimationFrame*>& arrayOfAnimationFrameNames, float delayPerUnit,
                             unsigned int loops = 1);

    void addSpriteFrame(SpriteFrame* frame);
    void addSpriteFrameWithFile(const std::string& filename);
    void addSpriteFrameWithTexture(Texture2D* pobTexture, const Rect& rect);

    /** Duration of one loop in seconds: total delay units times delay per unit. */
    float getTotalDelayUnits() const { return _totalDelayUnits; }
    void setDelayPerUnit(float delayPerUnit) { _delayPerUnit = delayPerUnit; }
    float getDelayPerUnit() const { return _delayPerUnit; }
    // With the relation stated above, frames of 1, 1 and 2 units at a delay per unit of 0.1 give 4
    // units and 0.4 s per loop; changing the delay per unit rescales every frame at once without
    // touching the frames.
    float getDuration() const;
    const Vector<AnimationFrame*>& getFrames() const { return _frames; }
    void setFrames(const Vector<AnimationFrame*>& frames);
    bool getRestoreOriginalFrame() const { return _restoreOriginalFrame; }
    void setRestoreOriginalFrame(bool restoreOriginalFrame) { _restoreOriginalFrame = restoreOriginalFrame; }
    unsigned int getLoops() const { return _loops; }
    void setLoops(unsigned int loops) { _loops = loops; }

    // The covariant return type lets callers duplicate an animation without a cast.
    virtual Animation* clone() const override;

    CC_CONSTRUCTOR_ACCESS : Animation();
    virtual ~Animation(void);
    // Initialisation is split from construction: init and the initWith functions return false to
    // report failure.
    bool init();
    bool initWithSpriteFrames(const Vector<SpriteFrame*>& arrayOfSpriteFrameNames, float delay = 0.0f,
                              unsigned int loops = 1);
    bool initWithAnimationFrames(const Vector<AnimationFrame*>& arrayOfAnimationFrameNames, float delayPerUnit,
                                 unsigned int loops);

protected:
    float _totalDelayUnits;
    float _delayPerUnit;
    float _duration;
    Vector<AnimationFrame*> _frames;
    bool _restoreOriginalFrame;
    unsigned int _loops;

private:
    CC_DISALLOW_COPY_AND_ASSIGN(Animation);
};

} // namespace cocos2d
