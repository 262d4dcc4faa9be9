#pragma once
// The root of a node tree that the Director runs; its content size is the window size.

#include "2d/Node.h"

namespace cocos2d {

class Scene : public Node {
public:
    static Scene* create();
    static Scene* createWithSize(const Size& size);

    virtual std::string getDescription() const override;
    /** Visits the tree and draws it with the renderer. */
    virtual void render(Renderer* renderer);
    virtual void render(Renderer* renderer, const Mat4& eyeTransform, const Mat4* eyeProjection = nullptr);
    virtual void removeAllChildren() override;

    CC_CONSTRUCTOR_ACCESS : Scene();
    virtual ~Scene();
    bool init() override;
    bool initWithSize(const Size& size);

private:
    CC_DISALLOW_COPY_AND_ASSIGN(Scene);
};

} // namespace cocos2d
