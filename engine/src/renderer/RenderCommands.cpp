// The render commands: plain, triangles, quads, custom and group.
#include <algorithm>

#include "base/Director.h"
#include "renderer/CustomCommand.h"
#include "renderer/GLProgramState.h"
#include "renderer/GroupCommand.h"
#include "renderer/QuadCommand.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"
#include "renderer/ccGLStateCache.h"

namespace cocos2d {

RenderCommand::RenderCommand()
    : _type(Type::UNKNOWN_COMMAND), _globalOrder(0), _isTransparent(true), _skipBatching(false), _is3D(false),
      _depth(0) {}

RenderCommand::~RenderCommand() {}

// Keeps only m[14], the z of the model-view translation, as _depth; the flags are accepted and
// ignored.
void RenderCommand::init(float globalZOrder, const Mat4& modelViewTransform, uint32_t flags) {
    CC_UNUSED_PARAM(flags);
    _globalOrder = globalZOrder;
    _depth = modelViewTransform.m[14];
}

// ---------------------------------------------------------------------------------------------

TrianglesCommand::TrianglesCommand()
    : _texture(nullptr), _textureID(0), _glProgramState(nullptr),
      _blendType(BlendFunc::DISABLE), _triangles{nullptr, nullptr, 0, 0} {
    _type = Type::TRIANGLES_COMMAND;
}

TrianglesCommand::~TrianglesCommand() {}

void TrianglesCommand::init(float globalOrder, Texture2D* texture, GLProgramState* glProgramState, BlendFunc blendType,
                            const Triangles& triangles, const Mat4& mv, uint32_t flags) {
    RenderCommand::init(globalOrder, mv, flags);
    _texture = texture;
    // Cleared so a reused command that is given a Texture2D does not keep a raw id from an earlier
    // init; the GLuint overload sets _textureID after this call returns.
    _textureID = 0;
    _glProgramState = glProgramState;
    _blendType = blendType;
    _triangles = triangles;
    // Three indices per triangle; a stray remainder would read past the vertices.
    _triangles.indexCount -= _triangles.indexCount % 3;
    _mv = mv;
}

void TrianglesCommand::init(float globalOrder, GLuint textureID, GLProgramState* glProgramState, BlendFunc blendType,
                            const Triangles& triangles, const Mat4& mv, uint32_t flags) {
    // Delegates with a null Texture2D so that getTextureID falls back to _textureID, which the
    // delegated init has just reset to 0.
    init(globalOrder, static_cast<Texture2D*>(nullptr), glProgramState, blendType, triangles, mv, flags);
    _textureID = textureID;
}

// Pointer-equal states match, including two nulls. If only one side is null they differ. Otherwise
// they match only when they share a GLProgram and neither has uniforms of its own, since such
// uniforms could differ from draw to draw.
bool TrianglesCommand::sameProgramState(const TrianglesCommand& other) const {
    if (_glProgramState == other._glProgramState)
        return true;
    if (!_glProgramState || !other._glProgramState)
        return false;
    return _glProgramState->getGLProgram() == other._glProgramState->getGLProgram() &&
           _glProgramState->getUniformCount() == 0 && other._glProgramState->getUniformCount() == 0;
}

uint32_t TrianglesCommand::getMaterialID() const {
    // FNV-1a over the material's parts.
    uint32_t hash = 2166136261u;
    // Feeds each of the value's sizeof(uintptr_t) bytes into the hash, lowest byte first, so
    // pointers and small ids are mixed at the full word width.
    auto mix = [&hash](uintptr_t value) {
        for (size_t i = 0; i < sizeof(value); ++i) {
            hash ^= static_cast<uint32_t>((value >> (i * 8)) & 0xFF);
            hash *= 16777619u;
        }
    };
    // Both the pointer and the raw id go in: a command made from a Texture2D has id 0, and one
    // made from an id has a null pointer.
    mix(reinterpret_cast<uintptr_t>(_texture));
    mix(_textureID);
    // States of one program without uniforms of their own batch together, so they hash alike.
    bool ownUniforms = _glProgramState && _glProgramState->getUniformCount() > 0;
    mix(ownUniforms ? reinterpret_cast<uintptr_t>(_glProgramState)
                    : reinterpret_cast<uintptr_t>(_glProgramState ? _glProgramState->getGLProgram() : nullptr));
    mix(_blendType.src);
    mix(_blendType.dst);
    // Maps a hash of 0 to 1, so this never returns 0.
    return hash == 0 ? 1 : hash;
}

GLuint TrianglesCommand::getTextureID() const {
    // A Texture2D's name wins over the raw id; getName may upload lazily and gives 0 without a GL
    // context.
    return _texture ? _texture->getName() : _textureID;
}

// Applies the state with an identity matrix because drawBatchedTriangles has already moved the
// vertices into eye space, then binds the texture and blend function through the state cache.
void TrianglesCommand::useMaterial() const {
    if (_glProgramState)
        _glProgramState->apply(Mat4::IDENTITY);
    GL::bindTexture2D(getTextureID());
    GL::blendFunc(_blendType.src, _blendType.dst);
}

// ---------------------------------------------------------------------------------------------

QuadCommand::QuadCommand() {
    _type = Type::QUAD_COMMAND;
}

QuadCommand::~QuadCommand() {}

unsigned short* QuadCommand::indicesFor(ssize_t quadCount) {
    // One index list for all quad commands (tl, bl, tr / br, tr, bl), made once at its full size:
    // commands keep pointers into it until the frame is drawn, so it must never move.
    CC_UNUSED_PARAM(quadCount);
    static std::vector<unsigned short> indices = [] {
        // Sized for as many quads as fit in one vertex buffer, at 6 indices each; quad i=2, for
        // example, gets base 8 and indices 8, 9, 10, 11, 10, 9.
        const size_t quads = Renderer::VBO_SIZE / 4;
        std::vector<unsigned short> list(quads * 6);
        for (size_t i = 0; i < quads; ++i) {
            auto base = static_cast<unsigned short>(i * 4);
            unsigned short* q = &list[i * 6];
            q[0] = base + 0;
            q[1] = base + 1;
            q[2] = base + 2;
            q[3] = base + 3;
            q[4] = base + 2;
            q[5] = base + 1;
        }
        return list;
    }();
    return indices.data();
}

void QuadCommand::init(float globalOrder, Texture2D* texture, GLProgramState* shader, const BlendFunc& blendType,
                       V3F_C4B_T2F_Quad* quads, ssize_t quadCount, const Mat4& mv, uint32_t flags) {
    // Clamped so the vertices fit in one vertex buffer and the indices stay inside the shared
    // list; 3 quads, for example, give 12 vertices and 18 indices.
    quadCount = std::min<ssize_t>(quadCount, Renderer::VBO_SIZE / 4);
    Triangles triangles;
    // Treats each quad as four consecutive V3F_C4B_T2F vertices.
    triangles.verts = reinterpret_cast<V3F_C4B_T2F*>(quads);
    triangles.vertCount = static_cast<int>(quadCount * 4);
    triangles.indices = indicesFor(quadCount);
    triangles.indexCount = static_cast<int>(quadCount * 6);
    TrianglesCommand::init(globalOrder, texture, shader, blendType, triangles, mv, flags);
    _type = Type::QUAD_COMMAND;
}

void QuadCommand::init(float globalOrder, GLuint textureID, GLProgramState* shader, const BlendFunc& blendType,
                       V3F_C4B_T2F_Quad* quads, ssize_t quadCount, const Mat4& mv, uint32_t flags) {
    init(globalOrder, static_cast<Texture2D*>(nullptr), shader, blendType, quads, quadCount, mv, flags);
    // As in TrianglesCommand, the id is set after the delegated init has cleared it.
    _textureID = textureID;
}

// ---------------------------------------------------------------------------------------------

CustomCommand::CustomCommand() : func(nullptr) {
    _type = Type::CUSTOM_COMMAND;
}

CustomCommand::~CustomCommand() {}

// Sets only the order; _depth keeps whatever it held before.
void CustomCommand::init(float globalZOrder) {
    _globalOrder = globalZOrder;
}

void CustomCommand::init(float globalZOrder, const Mat4& modelViewTransform, uint32_t flags) {
    RenderCommand::init(globalZOrder, modelViewTransform, flags);
}

// Without func this does nothing; processRenderCommand calls it only with a GL context and after
// flushing the batched triangles.
void CustomCommand::execute() {
    if (func)
        func();
}

// ---------------------------------------------------------------------------------------------

GroupCommandManager::GroupCommandManager(Renderer* renderer) : _renderer(renderer) {}

GroupCommandManager::~GroupCommandManager() {}

// Reuses the most recently released id before asking the renderer for a new queue, so queues are
// recycled rather than destroyed; _groupMapping records which ids are in use.
int GroupCommandManager::getGroupID() {
    if (!_unusedIDs.empty()) {
        int id = _unusedIDs.back();
        _unusedIDs.pop_back();
        _groupMapping[id] = true;
        return id;
    }
    // Once the renderer's destructor has cleared it, id 0 is handed out; processRenderCommand
    // never visits queue 0 for a group, so such a group draws nothing nested.
    if (!_renderer)
        return 0; // the main queue
    int id = _renderer->createRenderQueue();
    _groupMapping[id] = true;
    return id;
}

// Unknown or already-free ids are ignored, so a double release cannot put an id into _unusedIDs
// twice.
void GroupCommandManager::releaseGroupID(int groupID) {
    auto it = _groupMapping.find(groupID);
    if (it == _groupMapping.end() || !it->second)
        return;
    it->second = false;
    _unusedIDs.push_back(groupID);
}

GroupCommand::GroupCommand() : _renderQueueID(-1), _manager(nullptr) {
    _type = Type::GROUP_COMMAND;
}

// Returns the id and the manager reference that init took.
GroupCommand::~GroupCommand() {
    if (_manager) {
        _manager->releaseGroupID(_renderQueueID);
        _manager->release();
    }
}

// A new id is taken only when the current renderer's manager differs from the one held, so
// repeated inits under one renderer keep the same queue.
void GroupCommand::init(float globalOrder) {
    _globalOrder = globalOrder;
    // A node can outlive the Director it was first drawn under: take an id of the current renderer.
    GroupCommandManager* current = Director::getInstance()->getRenderer()->getGroupCommandManager();
    if (_manager != current) {
        if (_manager) {
            _manager->releaseGroupID(_renderQueueID);
            _manager->release();
        }
        _manager = current;
        _manager->retain();
        _renderQueueID = _manager->getGroupID();
    }
}

} // namespace cocos2d
