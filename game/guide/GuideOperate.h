// A tutorial step that shows the player what to touch: a hint frame with a fixed picture
// composition (picId), a tip bar (picId 12 without a hint frame), and the touch points in order.
#pragma once

#include "GuideBase.h"

#include <string>
#include <vector>

class GuideOperate : public GuideBase {
public:
    GuideOperate();

    // Kept as the file has it; nothing shows it.
    virtual std::string getPicPath() const;
    virtual void setPicPath(const std::string& picPath);
    virtual int getPicId() const;
    virtual void setPicId(int picId);
    // How the x of the touch points was anchored to the screen width (the reader applies it).
    virtual int getOperateFlag() const;
    virtual void setOperateFlag(int operateFlag);
    // The touch points in the order the player touches them.
    virtual std::vector<cocos2d::Vec2> getOperatePos() const;
    virtual void setOperatePos(const std::vector<cocos2d::Vec2>& operatePos);

private:
    std::string m_picPath;
    int m_picId;
    int m_operateFlag;
    std::vector<cocos2d::Vec2> m_operatePos;
};
