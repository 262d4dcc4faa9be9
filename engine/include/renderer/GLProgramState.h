#pragma once
// A program with its uniform values, shared by nodes (placeholder declaration; the drawing layer
// completes it).

#include "base/Ref.h"

namespace cocos2d {

class GLProgram;

class GLProgramState : public Ref {
public:
    GLProgramState() : _glprogram(nullptr) {}
    virtual ~GLProgramState() {}
    GLProgram* getGLProgram() const { return _glprogram; }

protected:
    GLProgram* _glprogram;
};

} // namespace cocos2d
