#pragma once
// A GL shader program (placeholder declaration; the drawing layer completes it).

#include "base/Ref.h"

namespace cocos2d {

class GLProgram : public Ref {
public:
    GLProgram() {}
    virtual ~GLProgram() {}
};

} // namespace cocos2d
