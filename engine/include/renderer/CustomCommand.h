#pragma once
// Runs func at its place in the frame's drawing (pending batches are drawn first). Headless the
// function is not called: there is no GL context to draw with.

#include <functional>

#include "renderer/RenderCommand.h"

namespace cocos2d {

class CustomCommand : public RenderCommand {
public:
    CustomCommand();
    ~CustomCommand() override;

    void init(float globalZOrder);
    void init(float globalZOrder, const Mat4& modelViewTransform, uint32_t flags);
    void execute();

    std::function<void()> func;
};

} // namespace cocos2d
