// The two fragment shaders of the buttons' grey press effect, and the program they make with the
// engine's position-texture-colour vertex shader.
#pragma once

namespace cocos2d {
class GLProgram;
}

namespace buttonshaders {

// Texture colour with red, green and blue at 0.75, alpha kept; the vertex colour is not applied.
extern const char* const GREY_FRAGMENT;
// Vertex colour times texture colour.
extern const char* const PLAIN_FRAGMENT;

// A linked program of the engine's vertex shader and the given fragment shader; null on failure.
cocos2d::GLProgram* makeProgram(const char* fragment);

} // namespace buttonshaders
