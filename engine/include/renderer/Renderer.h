#pragma once
// Collects the draw commands of a frame and draws them in order: each render queue sorted by
// global z (stable, so equal z keeps the visiting order), consecutive triangle commands with the
// same texture, program state and blend function merged into one draw call (auto-batching).
//
// Headless the same batching runs and is counted (getDrawnBatches) but nothing reaches GL and
// custom commands are not called.

#include <cstddef>
#include <cstdint>
#include <stack>
#include <vector>

#include "base/ccTypes.h"
#include "math/Geometry.h"
#include "math/Mat4.h"
#include "platform/GL.h"

namespace cocos2d {

class RenderCommand;
class GroupCommandManager;
class TrianglesCommand;

/** The commands of one queue, in three parts by global z: below 0, 0, above 0. */
class RenderQueue {
public:
    void push_back(RenderCommand* command);
    ssize_t size() const;
    void sort();
    void clear();
    bool empty() const { return size() == 0; }
    const std::vector<RenderCommand*>& negative() const { return _negative; }
    const std::vector<RenderCommand*>& zero() const { return _zero; }
    const std::vector<RenderCommand*>& positive() const { return _positive; }

private:
    std::vector<RenderCommand*> _negative;
    std::vector<RenderCommand*> _zero;
    std::vector<RenderCommand*> _positive;
};

class Renderer {
public:
    /** Vertices and indices one draw call can take (16-bit indices). */
    static const int VBO_SIZE = 65536;
    static const int INDEX_VBO_SIZE = VBO_SIZE * 6 / 4;

    Renderer();
    virtual ~Renderer();

    virtual void initGLView();

    /** Adds to the current group's queue (the main queue outside groups). */
    virtual void addCommand(RenderCommand* command);
    virtual void addCommand(RenderCommand* command, int renderQueue);
    void pushGroup(int renderQueueID);
    void popGroup();
    int createRenderQueue();

    /** Draws (headless: counts) the queued commands and empties the queues. */
    virtual void render();
    virtual void clean();
    /** Starts a frame: clears the frame buffer and the draw statistics. */
    virtual void clear();
    virtual void setClearColor(const Color4F& clearColor) { _clearColor = clearColor; }
    const Color4F& getClearColor() const { return _clearColor; }
    void setDepthTest(bool enable);

    /** Draw calls and vertices since the frame started. */
    ssize_t getDrawnBatches() const { return _drawnBatches; }
    ssize_t getDrawnVertices() const { return _drawnVertices; }
    void addDrawnBatches(ssize_t number) { _drawnBatches += number; }
    void addDrawnVertices(ssize_t number) { _drawnVertices += number; }
    void clearDrawStats() {
        _drawnBatches = 0;
        _drawnVertices = 0;
    }
    /** Commands submitted to the main queue since the last render(). */
    size_t getCommandCount() const { return static_cast<size_t>(_renderGroups.empty() ? 0 : _renderGroups[0].size()); }

    GroupCommandManager* getGroupCommandManager() const { return _groupCommandManager; }

    /** Whether a rectangle of size in the space of transform can be seen in the window. */
    bool checkVisibility(const Mat4& transform, const Size& size);
    /** Culling is off while nodes are drawn into a render texture (they may lie outside the window). */
    void pushCullingDisabled() { ++_cullingDisabled; }
    void popCullingDisabled() {
        if (_cullingDisabled > 0)
            --_cullingDisabled;
    }

protected:
    void visitRenderQueue(RenderQueue& queue);
    void processRenderCommand(RenderCommand* command);
    void flush();
    void drawBatchedTriangles();
    bool ensureBuffers();

    std::stack<int> _commandGroupStack;
    std::vector<RenderQueue> _renderGroups;
    std::vector<TrianglesCommand*> _queuedTriangles;
    ssize_t _queuedVertexCount;
    ssize_t _queuedIndexCount;

    std::vector<V3F_C4B_T2F> _verts;
    std::vector<GLushort> _indices;
    /** One batch of drawBatchedTriangles: commands of one material drawn by one call. */
    struct Batch {
        TrianglesCommand* command;
        size_t firstIndex;
        size_t indexCount;
    };
    std::vector<Batch> _batches;
    /** The queue parts being visited, one copy per nesting level, kept between frames. */
    std::vector<std::vector<RenderCommand*>> _visitCopies;
    size_t _visitDepth;
    GLuint _buffersVBO[2];
    unsigned int _buffersGeneration;

    GroupCommandManager* _groupCommandManager;
    Color4F _clearColor;
    ssize_t _drawnBatches;
    ssize_t _drawnVertices;
    bool _isRendering;
    int _cullingDisabled;
};

} // namespace cocos2d
