/*
 * Mirrors part of the OpenGL state in one shared cache so that repeated requests for the same
 * value skip the GL call: the current program, the 2D texture on each unit, the active unit, the
 * blend factors and the enabled vertex attributes. Each call that issues GL commands first checks
 * isContextAvailable. That check needs contextCreated to have run and loseContext not to have been
 * called; if it fails, the call returns without touching GL or the cache. contextCreated and
 * contextDestroyed both clear the cache, so the next request of each kind reaches GL.
 */
#include "renderer/ccGLStateCache.h"

#include <atomic>

namespace cocos2d {
namespace GL {

namespace {
const int kMaxTextureUnits = 16;

// The value -1 means "unknown" for the program, texture and unit fields, and the two Known flags
// do the same job for blending and attributes; anything unknown fails the equality test and is
// sent to GL.
struct StateCache {
    bool contextAvailable = false;
    unsigned int generation = 0;
    GLuint currentProgram = static_cast<GLuint>(-1);
    GLuint boundTextures[kMaxTextureUnits] = {};
    GLenum activeUnit = 0;
    GLenum blendSrc = GL_ONE;
    GLenum blendDst = GL_ZERO;
    bool blendKnown = false;
    uint32_t attributeFlags = 0;
    bool attributesKnown = false;
};

// A function-local static, built on first use and shared by every function below.
StateCache& state() {
    static StateCache cache;
    return cache;
}

// Set by loseContext from any thread; read before every GL call (a relaxed load costs a plain read).
std::atomic<bool> s_contextLost{false};
} // namespace

bool isContextAvailable() {
    return state().contextAvailable && !s_contextLost.load(std::memory_order_relaxed);
}

void loseContext() {
    s_contextLost.store(true);
}

// Starts at 0 and rises by one on each contextCreated, so a caller that saved it can tell that a
// new context has been made since.
unsigned int contextGeneration() {
    return state().generation;
}

void contextCreated() {
    state().contextAvailable = true;
    ++state().generation;
    invalidateStateCache();
}

void contextDestroyed() {
    state().contextAvailable = false;
    invalidateStateCache();
}

// After this, the next useProgram, activeTexture, bindTexture2DN, blendFunc and
// enableVertexAttribs calls each reach GL, unless the value passed is -1 itself.
void invalidateStateCache() {
    StateCache& s = state();
    s.currentProgram = static_cast<GLuint>(-1);
    for (auto& texture : s.boundTextures)
        texture = static_cast<GLuint>(-1);
    s.activeUnit = static_cast<GLenum>(-1);
    s.blendKnown = false;
    s.attributesKnown = false;
}

void useProgram(GLuint program) {
    if (!isContextAvailable())
        return;
    if (program != state().currentProgram) {
        state().currentProgram = program;
        glUseProgram(program);
    }
}

void deleteProgram(GLuint program) {
    if (!isContextAvailable())
        return;
    // Forgetting a deleted program means that a later useProgram with a reused name is not
    // skipped.
    if (program == state().currentProgram)
        state().currentProgram = static_cast<GLuint>(-1);
    glDeleteProgram(program);
}

void blendFunc(GLenum sfactor, GLenum dfactor) {
    if (!isContextAvailable())
        return;
    StateCache& s = state();
    if (s.blendKnown && sfactor == s.blendSrc && dfactor == s.blendDst)
        return;
    s.blendSrc = sfactor;
    s.blendDst = dfactor;
    s.blendKnown = true;
    // ONE/ZERO gives the same result as no blending, so blending is switched off instead. Any
    // other pair, e.g. SRC_ALPHA/ONE_MINUS_SRC_ALPHA, enables blending and sets the factors.
    if (sfactor == GL_ONE && dfactor == GL_ZERO) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        glBlendFunc(sfactor, dfactor);
    }
}

void blendResetToCache() {
    if (!isContextAvailable())
        return;
    StateCache& s = state();
    if (!s.blendKnown)
        return;
    // Clearing the flag makes blendFunc skip its early return and send the cached factors to GL
    // again.
    s.blendKnown = false;
    blendFunc(s.blendSrc, s.blendDst);
}

void setProjectionMatrixDirty() {}

void enableVertexAttribs(uint32_t flags) {
    if (!isContextAvailable())
        return;
    StateCache& s = state();
    // ES 2 guarantees at least 8 attributes; the engine uses fewer.
    for (int i = 0; i < 8; ++i) {
        // Example: flags 0b101 wants attributes 0 and 2 enabled and 1 and 3–7 disabled. When the
        // cache is known, only bits that differ from the stored mask reach GL; when it is unknown,
        // all eight are set. Bits above 7 are stored but never applied.
        uint32_t bit = 1u << i;
        bool wanted = (flags & bit) != 0;
        bool had = (s.attributeFlags & bit) != 0;
        if (!s.attributesKnown || wanted != had) {
            if (wanted)
                glEnableVertexAttribArray(i);
            else
                glDisableVertexAttribArray(i);
        }
    }
    s.attributeFlags = flags;
    s.attributesKnown = true;
}

void activeTexture(GLenum texture) {
    if (!isContextAvailable())
        return;
    if (state().activeUnit != texture) {
        state().activeUnit = texture;
        glActiveTexture(texture);
    }
}

void bindTexture2D(GLuint textureId) {
    bindTexture2DN(0, textureId);
}

void bindTexture2DN(GLuint textureUnit, GLuint textureId) {
    // Units 16 and above are ignored, which keeps the index inside boundTextures.
    if (!isContextAvailable() || textureUnit >= static_cast<GLuint>(kMaxTextureUnits))
        return;
    StateCache& s = state();
    if (s.boundTextures[textureUnit] != textureId) {
        s.boundTextures[textureUnit] = textureId;
        // glBindTexture acts on the active unit, so the unit is switched first. The active unit
        // stays changed afterwards.
        activeTexture(GL_TEXTURE0 + textureUnit);
        glBindTexture(GL_TEXTURE_2D, textureId);
    }
}

void deleteTexture(GLuint textureId) {
    if (!isContextAvailable())
        return;
    // Clears every unit that holds the deleted name, so binding a recycled name later still
    // reaches GL.
    for (auto& bound : state().boundTextures) {
        if (bound == textureId)
            bound = static_cast<GLuint>(-1);
    }
    glDeleteTextures(1, &textureId);
}

void bindVAO(GLuint vaoId) {
    (void)vaoId;
}

} // namespace GL
} // namespace cocos2d
