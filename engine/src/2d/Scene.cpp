/*
 * Root node of a scene graph, sized to the window by default, which turns a frame's drawing into
 * visit-then-render. render() first walks the tree to queue commands, then has the renderer run
 * them, so nothing is drawn before that second step.
 */
#include "2d/Scene.h"

#include "base/Director.h"
#include "renderer/Renderer.h"

namespace cocos2d {

Scene::Scene() {
    // Position is not shifted by the anchor, so the centre anchor does not move the scene's
    // origin.
    _ignoreAnchorPointForPosition = true;
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Scene::~Scene() {}

bool Scene::init() {
    return initWithSize(Director::getInstance()->getWinSize());
}

bool Scene::initWithSize(const Size& size) {
    setContentSize(size);
    return true;
}

Scene* Scene::create() {
    Scene* ret = new (std::nothrow) Scene();
    if (ret && ret->init()) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

Scene* Scene::createWithSize(const Size& size) {
    Scene* ret = new (std::nothrow) Scene();
    if (ret && ret->initWithSize(size)) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

std::string Scene::getDescription() const {
    return "<Scene | tag = " + std::to_string(_tag) + ">";
}

void Scene::render(Renderer* renderer) {
    render(renderer, Mat4::IDENTITY, nullptr);
}

void Scene::render(Renderer* renderer, const Mat4& eyeTransform, const Mat4* eyeProjection) {
    CC_UNUSED_PARAM(eyeProjection);
    // The eye transform is the parent transform for the whole tree; the projection argument is not
    // used.
    visit(renderer, eyeTransform, 0);
    renderer->render();
}

void Scene::removeAllChildren() {
    Node::removeAllChildren();
}

} // namespace cocos2d
