#pragma once
// The engine's built-in GLSL ES 1.00 shader sources. Programs built from them get the engine's
// uniform declarations (CC_PMatrix, CC_MVPMatrix, CC_Texture0, ...) added by GLProgram, so a
// game fragment shader with the varyings v_fragmentColor and v_texCoord works with
// ccPositionTextureColor_vert.

namespace cocos2d {

extern const char* ccPositionTextureColor_vert;
extern const char* ccPositionTextureColor_frag;
/** Vertices already in eye space (the batching renderer transforms them): projection only. */
extern const char* ccPositionTextureColor_noMVP_vert;
/** Discards fragments whose alpha is at most CC_alpha_value (stencils with an alpha threshold). */
extern const char* ccPositionTextureColorAlphaTest_frag;
extern const char* ccUIGrayScale_frag;
extern const char* ccPositionColor_vert;
extern const char* ccPositionColor_frag;
extern const char* ccPositionColor_noMVP_vert;
extern const char* ccPositionTexture_vert;
extern const char* ccPositionTexture_frag;
extern const char* ccPositionTexture_uColor_vert;
extern const char* ccPositionTexture_uColor_frag;
extern const char* ccPositionTextureA8Color_vert;
extern const char* ccPositionTextureA8Color_frag;
extern const char* ccPosition_uColor_vert;
extern const char* ccPosition_uColor_frag;

} // namespace cocos2d
