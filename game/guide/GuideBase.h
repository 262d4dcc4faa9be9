// One step of the tutorial as "Config/guide.xml" writes it: what both kinds of step share. A story
// line (StoryLine) has somebody speak a line; an operate step (GuideOperate) shows the player what
// to touch. The reader sets every field; the tutorial layer only reads them.
#pragma once

#include "cocos2d.h"

#include <string>

class GuideBase {
public:
    // guideType values.
    static constexpr int TYPE_STORY_LINE = 0;
    static constexpr int TYPE_OPERATE = 1;

    GuideBase();
    virtual ~GuideBase();

    virtual int getId() const;
    virtual void setId(int id);
    // The hint frame's anchor point; (0, 0) when the step has none.
    virtual cocos2d::Vec2 getPosition() const;
    virtual void setPosition(const cocos2d::Vec2& position);
    // Non-zero when step id + 1 follows this one.
    virtual int getNextGuide() const;
    virtual void setNextGuide(int nextGuide);
    virtual int getGuideType() const;
    virtual void setGuideType(int guideType);
    // A sprite frame name without ".png" (the picture of the step's text); for a story line with a
    // portrait also the name of its voice clip.
    virtual std::string getMessage() const;
    virtual void setMessage(const std::string& message);
    // Seconds the step waits before it shows itself.
    virtual float getDelayTime() const;
    virtual void setDelayTime(float delayTime);
    // Non-zero when the step takes the touch from the screen below.
    virtual int getForceFlag() const;
    virtual void setForceFlag(int forceFlag);

private:
    int m_id;
    cocos2d::Vec2 m_position;
    int m_nextGuide;
    int m_guideType;
    std::string m_message;
    float m_delayTime;
    int m_forceFlag;
};
