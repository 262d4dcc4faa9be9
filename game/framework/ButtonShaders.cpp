/*
 * Pairs a fragment shader with the engine's position-texture-colour vertex shader, giving an
 * autoreleased linked program or null when creation, compiling or linking fails.
 */
#include "ButtonShaders.h"

#include "cocos2d.h"

USING_NS_CC;

namespace buttonshaders {

const char* const GREY_FRAGMENT = R"(#ifdef GL_ES
precision mediump float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
void main() {
    vec4 colour = texture2D(CC_Texture0, v_texCoord);
    gl_FragColor = vec4(colour.rgb * 0.75, colour.a);
}
)";

const char* const PLAIN_FRAGMENT = R"(#ifdef GL_ES
precision mediump float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
void main() {
    gl_FragColor = v_fragmentColor * texture2D(CC_Texture0, v_texCoord);
}
)";

GLProgram* makeProgram(const char* fragment) {
    auto* program = new (std::nothrow) GLProgram();
    // The program is deleted directly here because it is not yet autoreleased; deleting null does
    // nothing.
    if (program == nullptr || !program->initWithByteArrays(ccPositionTextureColor_vert, fragment)) {
        delete program;
        return nullptr;
    }
    // Attribute bindings take effect only at link time, so they must come before link().
    program->bindAttribLocation(GLProgram::ATTRIBUTE_NAME_POSITION, GLProgram::VERTEX_ATTRIB_POSITION);
    program->bindAttribLocation(GLProgram::ATTRIBUTE_NAME_COLOR, GLProgram::VERTEX_ATTRIB_COLOR);
    program->bindAttribLocation(GLProgram::ATTRIBUTE_NAME_TEX_COORD, GLProgram::VERTEX_ATTRIB_TEX_COORD);
    if (!program->link()) {
        delete program;
        return nullptr;
    }
    program->updateUniforms();
    // Autoreleased: a caller that keeps the program must retain it.
    program->autorelease();
    return program;
}

} // namespace buttonshaders
