#pragma once
// GL state that the engine sets often (program, textures, blend function, vertex attributes),
// cached so that unchanged state is not sent again, and the life of the GL context itself.
//
// Headless there is no context: GL objects (textures, programs) are then only described and are
// made lazily the first time a context exists. A new context bumps the generation, so objects
// made in an earlier, destroyed context are made again instead of using stale names.

#include <cstdint>

#include "platform/GL.h"

namespace cocos2d {
namespace GL {

enum {
    VERTEX_ATTRIB_FLAG_NONE = 0,
    VERTEX_ATTRIB_FLAG_POSITION = 1 << 0,
    VERTEX_ATTRIB_FLAG_COLOR = 1 << 1,
    VERTEX_ATTRIB_FLAG_TEX_COORD = 1 << 2,
    VERTEX_ATTRIB_FLAG_NORMAL = 1 << 3,
    VERTEX_ATTRIB_FLAG_BLEND_WEIGHT = 1 << 4,
    VERTEX_ATTRIB_FLAG_BLEND_INDEX = 1 << 5,
    VERTEX_ATTRIB_FLAG_POS_COLOR_TEX =
        (VERTEX_ATTRIB_FLAG_POSITION | VERTEX_ATTRIB_FLAG_COLOR | VERTEX_ATTRIB_FLAG_TEX_COORD),
};

/** Whether a GL context is current and its display still there (false headless). */
bool isContextAvailable();
/** Counts the contexts made so far; GL objects remember the generation they were made in. */
unsigned int contextGeneration();
/** Called by a view right after its context became current / before it is destroyed. */
void contextCreated();
void contextDestroyed();
/**
 * The context's display is gone: no GL call is made from here on, for good. Any thread may call it
 * (the main thread may be amid a frame): it only sets a lock-free flag.
 */
void loseContext();

/** Forgets the cached state (after code that called GL directly). */
void invalidateStateCache();
void useProgram(GLuint program);
void deleteProgram(GLuint program);
void blendFunc(GLenum sfactor, GLenum dfactor);
/** Sends the cached blend function again (after code that changed it directly). */
void blendResetToCache();
void setProjectionMatrixDirty();
/** Enables exactly the vertex attributes in flags (VERTEX_ATTRIB_FLAG_*), disables the others. */
void enableVertexAttribs(uint32_t flags);
void bindTexture2D(GLuint textureId);
void bindTexture2DN(GLuint textureUnit, GLuint textureId);
void deleteTexture(GLuint textureId);
void activeTexture(GLenum texture);
/** GL ES 2 has no vertex array objects; kept for source compatibility. */
void bindVAO(GLuint vaoId);

} // namespace GL
} // namespace cocos2d
