/*
 * Loads a fragment shader by name, pairs it with the engine's standard position-texture-colour
 * vertex shader, and keeps the resulting program state. setTarget later hands that one state to a
 * node's children.
 */
#include "Effect.h"

#include "kelno/core/Log.h"

USING_NS_CC;

Effect::Effect() : m_programState(nullptr) {}

Effect::~Effect() {
    CC_SAFE_RELEASE(m_programState);
}

void Effect::initWithFragmentFile(const std::string& file) {
    FileUtils* files = FileUtils::getInstance();
    const std::string source = files->getStringFromFile(files->fullPathForFilename(file));
    if (source.empty()) {
        kelno::logTag("Effect", "the shader %s is missing", file.c_str());
        return;
    }
    GLProgram* program = GLProgram::createWithByteArrays(ccPositionTextureColor_vert, source.c_str());
    if (program == nullptr) {
        kelno::logTag("Effect", "the shader %s does not build", file.c_str());
        return;
    }
    // GLProgramState::create returns an autoreleased object, so it is retained here; the
    // destructor releases it.
    m_programState = GLProgramState::create(program);
    CC_SAFE_RETAIN(m_programState);
}

void Effect::setTarget(Node* node) {
    if (node == nullptr || m_programState == nullptr) {
        return;
    }
    // Only direct children get the state, not the node itself or grandchildren, and all of them
    // share the same state object.
    for (Node* child : node->getChildren()) {
        child->setGLProgramState(m_programState);
    }
}
