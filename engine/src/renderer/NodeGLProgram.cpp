// The program-related operations of Node live with the renderer, which defines GLProgram and
// GLProgramState.
#include "2d/Node.h"
#include "renderer/GLProgram.h"
#include "renderer/GLProgramState.h"

namespace cocos2d {

GLProgram* Node::getGLProgram() const {
    return _glProgramState ? _glProgramState->getGLProgram() : nullptr;
}

// A program given alone is drawn with its shared state, so nodes given the same program batch.
void Node::setGLProgram(GLProgram* glprogram) {
    if (glprogram == nullptr) {
        setGLProgramState(nullptr);
        return;
    }
    if (_glProgramState == nullptr || _glProgramState->getGLProgram() != glprogram)
        setGLProgramState(GLProgramState::getOrCreateWithGLProgram(glprogram));
}

void Node::setGLProgramState(GLProgramState* glProgramState) {
    if (glProgramState != _glProgramState) {
        CC_SAFE_RETAIN(glProgramState);
        CC_SAFE_RELEASE(_glProgramState);
        _glProgramState = glProgramState;
    }
}

} // namespace cocos2d
