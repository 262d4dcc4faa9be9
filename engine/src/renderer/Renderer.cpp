/*
 * Gathers each frame's render commands into numbered queues, sorts them by global z and draws
 * them. Triangle and quad commands are batched into one shared vertex and index buffer; custom,
 * group and unknown commands first flush that batch, which keeps the draw order. Queue 0 is the
 * main queue, and group commands own further queues made through GroupCommandManager, which are
 * visited nested when their command comes up. addCommand targets the queue on top of the group
 * stack, which pushGroup and popGroup manage. render empties every queue after drawing, so
 * commands must be added again each frame.
 */
#include "renderer/Renderer.h"

#include <algorithm>
#include <cstddef>

#include "base/Director.h"
#include "renderer/CustomCommand.h"
#include "renderer/GroupCommand.h"
#include "renderer/TrianglesCommand.h"
#include "renderer/ccGLStateCache.h"

namespace cocos2d {

// Splits by the sign of global z so the zero bucket needs no sort and keeps submission order;
// visitRenderQueue draws the negative, zero and positive parts in that order.
void RenderQueue::push_back(RenderCommand* command) {
    float z = command->getGlobalOrder();
    if (z < 0)
        _negative.push_back(command);
    else if (z > 0)
        _positive.push_back(command);
    else
        _zero.push_back(command);
}

ssize_t RenderQueue::size() const {
    return static_cast<ssize_t>(_negative.size() + _zero.size() + _positive.size());
}

// The stable sort keeps submission order among equal z: for z values -2, -1 (a), -1 (b), a still
// comes before b.
void RenderQueue::sort() {
    auto byGlobalZ = [](const RenderCommand* a, const RenderCommand* b) {
        return a->getGlobalOrder() < b->getGlobalOrder();
    };
    std::stable_sort(_negative.begin(), _negative.end(), byGlobalZ);
    std::stable_sort(_positive.begin(), _positive.end(), byGlobalZ);
}

void RenderQueue::clear() {
    _negative.clear();
    _zero.clear();
    _positive.clear();
}

// ---------------------------------------------------------------------------------------------

Renderer::Renderer()
    : _queuedVertexCount(0), _queuedIndexCount(0), _visitDepth(0), _buffersVBO{0, 0}, _buffersGeneration(0),
      _groupCommandManager(nullptr), _clearColor(0, 0, 0, 1), _drawnBatches(0), _drawnVertices(0), _isRendering(false),
      _cullingDisabled(0) {
    _groupCommandManager = new (std::nothrow) GroupCommandManager(this);
    // Group 0 sits at the bottom of the stack, which popGroup never removes, so addCommand always
    // has a queue.
    _commandGroupStack.push(0);
    _renderGroups.emplace_back();
    _queuedTriangles.reserve(64);
}

Renderer::~Renderer() {
    // Detaches the manager, which GroupCommands may keep alive, so that a later getGroupID returns
    // 0 instead of calling into this renderer.
    _groupCommandManager->setRenderer(nullptr);
    _groupCommandManager->release();
    // Deletes the buffers only if they belong to the live context; names from a replaced context
    // are skipped.
    if (_buffersVBO[0] != 0 && _buffersGeneration == GL::contextGeneration() && GL::isContextAvailable())
        glDeleteBuffers(2, _buffersVBO);
}

void Renderer::initGLView() {
    GL::invalidateStateCache();
}

void Renderer::addCommand(RenderCommand* command) {
    addCommand(command, _commandGroupStack.top());
}

void Renderer::addCommand(RenderCommand* command, int renderQueue) {
    // Null commands and ids of no existing queue are dropped without notice.
    if (command == nullptr || renderQueue < 0 || renderQueue >= static_cast<int>(_renderGroups.size()))
        return;
    _renderGroups[static_cast<size_t>(renderQueue)].push_back(command);
}

void Renderer::pushGroup(int renderQueueID) {
    // An invalid id keeps the current group by pushing it again, so each popGroup still pairs with
    // a pushGroup.
    if (renderQueueID < 0 || renderQueueID >= static_cast<int>(_renderGroups.size()))
        renderQueueID = _commandGroupStack.top();
    _commandGroupStack.push(renderQueueID);
}

void Renderer::popGroup() {
    // The base entry is never popped.
    if (_commandGroupStack.size() > 1)
        _commandGroupStack.pop();
}

// Queues are only appended, so an id stays valid for the renderer's lifetime.
int Renderer::createRenderQueue() {
    _renderGroups.emplace_back();
    return static_cast<int>(_renderGroups.size()) - 1;
}

void Renderer::setDepthTest(bool enable) {
    if (!GL::isContextAvailable())
        return;
    if (enable) {
        glClearDepthf(1.0f);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
}

void Renderer::clear() {
    clearDrawStats();
    if (!GL::isContextAvailable())
        return;
    glDisable(GL_SCISSOR_TEST);
    // glClear honours the write masks and the scissor test, so depth and stencil writes are
    // enabled and scissoring is disabled to clear the whole buffers; depth writes are turned off
    // again afterwards.
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClearColor(_clearColor.r, _clearColor.g, _clearColor.b, _clearColor.a);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glDepthMask(GL_FALSE);
}

void Renderer::clean() {
    for (auto& queue : _renderGroups)
        queue.clear();
    _queuedTriangles.clear();
    _queuedVertexCount = 0;
    _queuedIndexCount = 0;
}

void Renderer::render() {
    // A command that renders (a render texture drawn right away) must not start a nested pass.
    if (_isRendering)
        return;
    _isRendering = true;
    // The Director and game code may have set GL state directly since the last pass.
    GL::invalidateStateCache();
    // Every queue is sorted up front because group queues are visited later from within queue 0.
    for (auto& queue : _renderGroups)
        queue.sort();
    visitRenderQueue(_renderGroups[0]);
    flush();
    // Drops all queued commands and batch counters for the next frame.
    clean();
    _isRendering = false;
}

void Renderer::visitRenderQueue(RenderQueue& queue) {
    // Copies: a command may add to queues while it runs. Group commands visit queues nested.
    if (_visitCopies.size() <= _visitDepth)
        _visitCopies.emplace_back();
    // The copy is indexed by depth on each step instead of held by reference, because a nested
    // visit may grow _visitCopies and move its vectors.
    const size_t depth = _visitDepth++;
    for (const auto* part : {&queue.negative(), &queue.zero(), &queue.positive()}) {
        _visitCopies[depth].assign(part->begin(), part->end());
        for (size_t i = 0; i < _visitCopies[depth].size(); ++i)
            processRenderCommand(_visitCopies[depth][i]);
    }
    --_visitDepth;
}

void Renderer::processRenderCommand(RenderCommand* command) {
    switch (command->getType()) {
    case RenderCommand::Type::TRIANGLES_COMMAND:
    case RenderCommand::Type::QUAD_COMMAND: {
        auto* triangles = static_cast<TrianglesCommand*>(command);
        ssize_t vertexCount = triangles->getVertexCount();
        ssize_t indexCount = triangles->getIndexCount();
        // Empty commands are skipped without flushing the batch.
        if (vertexCount <= 0 || indexCount <= 0)
            return;
        // A single command larger than the buffers could never fit, so it is logged and dropped.
        if (vertexCount > VBO_SIZE || indexCount > INDEX_VBO_SIZE) {
            cocos2d::log("Renderer: a command with %ld vertices is too large to draw", static_cast<long>(vertexCount));
            return;
        }
        // If VBO_SIZE were 120, with 100 vertices queued a 30-vertex command first draws those
        // 100, then starts a new batch holding its own 30.
        if (_queuedVertexCount + vertexCount > VBO_SIZE || _queuedIndexCount + indexCount > INDEX_VBO_SIZE)
            drawBatchedTriangles();
        _queuedTriangles.push_back(triangles);
        _queuedVertexCount += vertexCount;
        _queuedIndexCount += indexCount;
        break;
    }
    case RenderCommand::Type::CUSTOM_COMMAND:
        // Flushes first so that earlier triangles reach GL before the custom calls and the z order
        // holds.
        flush();
        if (GL::isContextAvailable())
            static_cast<CustomCommand*>(command)->execute();
        break;
    case RenderCommand::Type::GROUP_COMMAND: {
        flush();
        int id = static_cast<GroupCommand*>(command)->getRenderQueueID();
        // Id 0 and out-of-range ids are not visited, which also keeps queue 0 from being entered
        // again recursively.
        if (id > 0 && id < static_cast<int>(_renderGroups.size()))
            visitRenderQueue(_renderGroups[static_cast<size_t>(id)]);
        break;
    }
    default:
        // Unknown types still flush, so the order of anything batched before them holds.
        flush();
        break;
    }
}

void Renderer::flush() {
    drawBatchedTriangles();
}

bool Renderer::ensureBuffers() {
    if (!GL::isContextAvailable())
        return false;
    // Names are made when none exist yet or when the context generation changed; the old names
    // belong to the lost context and are not deleted.
    if (_buffersVBO[0] == 0 || _buffersGeneration != GL::contextGeneration()) {
        glGenBuffers(2, _buffersVBO);
        _buffersGeneration = GL::contextGeneration();
    }
    return true;
}

void Renderer::drawBatchedTriangles() {
    if (_queuedTriangles.empty())
        return;

    std::vector<Batch>& batches = _batches;
    batches.clear();
    // Without a context the batches and draw stats are still counted, but nothing is copied,
    // uploaded or drawn.
    bool drawing = ensureBuffers();
    if (drawing) {
        _verts.clear();
        _indices.clear();
        _verts.reserve(static_cast<size_t>(_queuedVertexCount));
        _indices.reserve(static_cast<size_t>(_queuedIndexCount));
    }
    size_t indexTotal = 0;
    for (TrianglesCommand* command : _queuedTriangles) {
        size_t indexCount = static_cast<size_t>(command->getIndexCount());
        // Only neighbouring commands that sameMaterial matches are merged, so draw order is kept.
        // For A (6 indices), B (same material, 12) and C (3), this yields {A, 0, 18} and {C, 18,
        // 3}.
        if (batches.empty() || !command->sameMaterial(*batches.back().command))
            batches.push_back({command, indexTotal, indexCount});
        else
            batches.back().indexCount += indexCount;
        indexTotal += indexCount;
        if (!drawing)
            continue;
        // Into eye space on the CPU: one draw call can then mix nodes with different transforms.
        auto base = static_cast<GLushort>(_verts.size());
        const float* m = command->getModelView().m;
        const V3F_C4B_T2F* verts = command->getVertices();
        for (ssize_t i = 0; i < command->getVertexCount(); ++i) {
            V3F_C4B_T2F v = verts[i];
            const Vec3& p = verts[i].vertices;
            // The matrix is column-major, with the translation in m[12], m[13] and m[14].
            v.vertices.x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
            v.vertices.y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
            v.vertices.z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
            _verts.push_back(v);
        }
        const unsigned short* indices = command->getIndices();
        for (size_t i = 0; i < indexCount; ++i)
            _indices.push_back(static_cast<GLushort>(base + indices[i]));
    }
    _drawnBatches += static_cast<ssize_t>(batches.size());
    _drawnVertices += _queuedVertexCount;

    if (drawing) {
        glBindBuffer(GL_ARRAY_BUFFER, _buffersVBO[0]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(V3F_C4B_T2F) * _verts.size()), _verts.data(),
                     GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _buffersVBO[1]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(GLushort) * _indices.size()),
                     _indices.data(), GL_STREAM_DRAW);
        // The attribute pointers are set once for the whole buffer, since every batch uses the
        // same interleaved layout at locations 0, 1 and 2.
        GL::enableVertexAttribs(GL::VERTEX_ATTRIB_FLAG_POS_COLOR_TEX);
        const GLsizei stride = sizeof(V3F_C4B_T2F);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const GLvoid*>(offsetof(V3F_C4B_T2F, vertices)));
        glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<const GLvoid*>(offsetof(V3F_C4B_T2F, colors)));
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const GLvoid*>(offsetof(V3F_C4B_T2F, texCoords)));
        for (const Batch& batch : batches) {
            batch.command->useMaterial();
            // The offset is in bytes: firstIndex 18 starts 36 bytes into the index buffer.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_SHORT,
                           reinterpret_cast<const GLvoid*>(batch.firstIndex * sizeof(GLushort)));
        }
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
    _queuedTriangles.clear();
    _queuedVertexCount = 0;
    _queuedIndexCount = 0;
}

// Errs toward drawing: without culling, a Director or a window size, or with a depth rotation, the
// node counts as visible.
bool Renderer::checkVisibility(const Mat4& transform, const Size& size) {
    if (_cullingDisabled > 0 || !Director::isCreated())
        return true;
    Director* director = Director::getInstance();
    Size winSize = director->getWinSize();
    if (winSize.width <= 0 || winSize.height <= 0)
        return true;
    const float* m = transform.m;
    // A node turned in depth is seen in perspective, larger than its flat outline: it is drawn.
    if (m[2] != 0.0f || m[6] != 0.0f)
        return true;
    // Starts from the transformed origin, the translation, and widens over the other three corners
    // into an axis-aligned box in window coordinates.
    float minX = m[12], maxX = m[12], minY = m[13], maxY = m[13];
    const float corners[3][2] = {{size.width, 0}, {0, size.height}, {size.width, size.height}};
    for (const auto& c : corners) {
        float x = m[0] * c[0] + m[4] * c[1] + m[12];
        float y = m[1] * c[0] + m[5] * c[1] + m[13];
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    // A 100x50 node moved to (-120, 10) without scaling spans x from -120 to -20, so maxX < 0 and
    // it is culled; a box that only touches an edge stays visible.
    return maxX >= 0 && minX <= winSize.width && maxY >= 0 && minY <= winSize.height;
}

} // namespace cocos2d
