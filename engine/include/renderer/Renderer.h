#pragma once
// Collects the draw commands of a frame and draws them. Headless it only counts them.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/ccTypes.h"

namespace cocos2d {

class RenderCommand;

class Renderer {
public:
    Renderer();
    virtual ~Renderer();

    virtual void initGLView() {}
    virtual void addCommand(RenderCommand* command);
    virtual void addCommand(RenderCommand* command, int renderQueue);
    /** Draws (or, headless, drops) the commands of the frame. */
    virtual void render();
    virtual void clean();
    virtual void clear();
    virtual void setClearColor(const Color4F& clearColor) { _clearColor = clearColor; }

    ssize_t getDrawnBatches() const { return _drawnBatches; }
    ssize_t getDrawnVertices() const { return _drawnVertices; }
    /** Commands submitted since the last render(). */
    size_t getCommandCount() const { return _commands.size(); }

protected:
    std::vector<RenderCommand*> _commands;
    Color4F _clearColor;
    ssize_t _drawnBatches;
    ssize_t _drawnVertices;
};

} // namespace cocos2d
