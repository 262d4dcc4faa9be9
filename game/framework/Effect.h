// A fragment shader from "Shaders/" that a node hands to all of its direct children.
#pragma once

#include "cocos2d.h"

#include <string>

class Effect : public cocos2d::Ref {
public:
    ~Effect() override;
    virtual void setTarget(cocos2d::Node* node);

    // Null when the shader could not be read or built.
    cocos2d::GLProgramState* getGLProgramState() const { return m_programState; }

protected:
    Effect();
    // A failed initialisation leaves the state null; the effect is still returned and changes nothing.
    void initWithFragmentFile(const std::string& file);

    cocos2d::GLProgramState* m_programState;
};
