/*
 * Adapts quad arrays to TrianglesCommand: the quads' vertices become the triangle vertices and
 * indicesFor supplies six indices per quad, so merging and drawing are those of TrianglesCommand.
 */
#pragma once
// Quads (V3F_C4B_T2F_Quad: tl, bl, tr, br) drawn as two triangles each.

#include <vector>

#include "renderer/TrianglesCommand.h"

namespace cocos2d {

class QuadCommand : public TrianglesCommand {
public:
    QuadCommand();
    ~QuadCommand() override;

    void init(float globalOrder, Texture2D* texture, GLProgramState* shader, const BlendFunc& blendType,
              V3F_C4B_T2F_Quad* quads, ssize_t quadCount, const Mat4& mv, uint32_t flags);
    void init(float globalOrder, GLuint textureID, GLProgramState* shader, const BlendFunc& blendType,
              V3F_C4B_T2F_Quad* quads, ssize_t quadCount, const Mat4& mv, uint32_t flags);

    const V3F_C4B_T2F_Quad* getQuads() const { return reinterpret_cast<const V3F_C4B_T2F_Quad*>(_triangles.verts); }
    // Quads sit four vertices each in _triangles.verts: vertCount 8 gives 2 quads.
    ssize_t getQuadCount() const { return _triangles.vertCount / 4; }

protected:
    static unsigned short* indicesFor(ssize_t quadCount);
};

} // namespace cocos2d
