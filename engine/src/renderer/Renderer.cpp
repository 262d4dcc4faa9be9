#include "renderer/Renderer.h"

namespace cocos2d {

Renderer::Renderer() : _drawnBatches(0), _drawnVertices(0) {}

Renderer::~Renderer() {}

void Renderer::addCommand(RenderCommand* command) {
    _commands.push_back(command);
}

void Renderer::addCommand(RenderCommand* command, int renderQueue) {
    (void)renderQueue;
    _commands.push_back(command);
}

void Renderer::render() {
    _drawnBatches = 0;
    _drawnVertices = 0;
    _commands.clear();
}

void Renderer::clean() {
    _commands.clear();
}

void Renderer::clear() {}

} // namespace cocos2d
