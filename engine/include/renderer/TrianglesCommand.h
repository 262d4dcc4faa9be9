#pragma once
// Indexed triangles in a node's local space with one material (texture, program state, blend
// function). Consecutive commands with the same material are drawn in one call; their vertices
// are moved into eye space on the CPU, so the program sees CC_MVPMatrix = CC_PMatrix.

#include "base/ccTypes.h"
#include "renderer/RenderCommand.h"

namespace cocos2d {

class GLProgramState;
class Texture2D;

class TrianglesCommand : public RenderCommand {
public:
    struct Triangles {
        V3F_C4B_T2F* verts;
        unsigned short* indices;
        int vertCount;
        int indexCount;
    };

    TrianglesCommand();
    ~TrianglesCommand() override;

    /** texture may be null (programs that do not sample). */
    void init(float globalOrder, Texture2D* texture, GLProgramState* glProgramState, BlendFunc blendType,
              const Triangles& triangles, const Mat4& mv, uint32_t flags);
    /** A raw GL texture name (no Texture2D). */
    void init(float globalOrder, GLuint textureID, GLProgramState* glProgramState, BlendFunc blendType,
              const Triangles& triangles, const Mat4& mv, uint32_t flags);

    /**
     * Whether both draw with the same texture, blend function and program: one program state, or
     * two states of one program that set no uniforms of their own (they draw alike).
     */
    bool sameMaterial(const TrianglesCommand& other) const {
        return _texture == other._texture && _textureID == other._textureID && _blendType == other._blendType &&
               sameProgramState(other);
    }
    /** A hash of the material (0 for commands that are not batched). */
    uint32_t getMaterialID() const;
    /** Uses the program with an identity model-view, binds the texture and sets the blend function. */
    void useMaterial() const;

    GLuint getTextureID() const;
    Texture2D* getTexture() const { return _texture; }
    const Triangles& getTriangles() const { return _triangles; }
    ssize_t getVertexCount() const { return _triangles.vertCount; }
    ssize_t getIndexCount() const { return _triangles.indexCount; }
    const V3F_C4B_T2F* getVertices() const { return _triangles.verts; }
    const unsigned short* getIndices() const { return _triangles.indices; }
    GLProgramState* getGLProgramState() const { return _glProgramState; }
    BlendFunc getBlendType() const { return _blendType; }
    const Mat4& getModelView() const { return _mv; }

protected:
    bool sameProgramState(const TrianglesCommand& other) const;

    Texture2D* _texture;
    GLuint _textureID;
    GLProgramState* _glProgramState;
    BlendFunc _blendType;
    Triangles _triangles;
    Mat4 _mv;
};

} // namespace cocos2d
