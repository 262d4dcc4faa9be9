/*
 * Gives a node a second list of children, the protected children, kept apart from the ordinary
 * ones. Generic removeChild and reorderChild calls are routed to the protected list when the child
 * is in it. Protected children share the node's lifecycle calls, cleanup, cascaded colour and
 * opacity, and camera mask. visit draws both lists around the node's own draw, ordered by z. A
 * z-order change only marks the list dirty, and the sorting happens at the next visit.
 */
#include "ui/UIProtectedNode.h"

#include <new>

#include "base/Director.h"

namespace cocos2d {

ProtectedNode* ProtectedNode::create() {
    auto* node = new (std::nothrow) ProtectedNode();
    if (node && node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

ProtectedNode::ProtectedNode() : _reorderProtectedChildDirty(false) {}

ProtectedNode::~ProtectedNode() {
    // On destruction, protected children are detached without cleanup.
    removeAllProtectedChildrenWithCleanup(false);
}

void ProtectedNode::addProtectedChild(Node* child) {
    addProtectedChild(child, child->getLocalZOrder(), child->getTag());
}

void ProtectedNode::addProtectedChild(Node* child, int localZOrder) {
    addProtectedChild(child, localZOrder, child->getTag());
}

void ProtectedNode::addProtectedChild(Node* child, int localZOrder, int tag) {
    // A child that already has a parent is ignored rather than re-parented.
    if (!child || child->getParent())
        return;
    insertProtectedChild(child, localZOrder);
    child->setTag(tag);
    child->setParent(this);
    // Arrival order breaks ties between equal z-orders when sorting.
    child->updateOrderOfArrival();
    // A child added to a running node is entered at once. It is also told the transition finished
    // if this node's transition has finished.
    if (_running) {
        child->onEnter();
        if (_isTransitionFinished)
            child->onEnterTransitionDidFinish();
    }
    if (_cascadeColorEnabled)
        updateCascadeColor();
    if (_cascadeOpacityEnabled)
        updateCascadeOpacity();
}

void ProtectedNode::insertProtectedChild(Node* child, int z) {
    // The child is appended unsorted, and the dirty flag makes the next visit sort it into
    // z-order.
    _reorderProtectedChildDirty = true;
    _protectedChildren.pushBack(child);
    child->_setLocalZOrder(z);
}

Node* ProtectedNode::getProtectedChildByTag(int tag) {
    for (Node* child : _protectedChildren)
        if (child && child->getTag() == tag)
            return child;
    return nullptr;
}

void ProtectedNode::removeProtectedChild(Node* child, bool cleanup) {
    if (!child || !_protectedChildren.contains(child))
        return;
    // Exit callbacks run while the parent link is still set, and the link is cleared afterwards.
    if (_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup)
        child->cleanup();
    child->setParent(nullptr);
    _protectedChildren.eraseObject(child);
}

void ProtectedNode::removeProtectedChildByTag(int tag, bool cleanup) {
    if (Node* child = getProtectedChildByTag(tag))
        removeProtectedChild(child, cleanup);
}

void ProtectedNode::removeAllProtectedChildren() {
    removeAllProtectedChildrenWithCleanup(true);
}

void ProtectedNode::removeAllProtectedChildrenWithCleanup(bool cleanup) {
    // Iterates a copy so that changes to _protectedChildren made inside exit or cleanup callbacks
    // do not disturb the loop.
    Vector<Node*> children = _protectedChildren;
    for (Node* child : children) {
        if (_running) {
            child->onExitTransitionDidStart();
            child->onExit();
        }
        if (cleanup)
            child->cleanup();
        child->setParent(nullptr);
    }
    _protectedChildren.clear();
}

void ProtectedNode::reorderProtectedChild(Node* child, int localZOrder) {
    if (!child)
        return;
    _reorderProtectedChildDirty = true;
    child->updateOrderOfArrival();
    child->_setLocalZOrder(localZOrder);
}

void ProtectedNode::reorderChild(Node* child, int localZOrder) {
    // Protected children are reordered in the protected list, and any other child goes to the
    // normal Node path.
    if (child && _protectedChildren.contains(child))
        reorderProtectedChild(child, localZOrder);
    else
        Node::reorderChild(child, localZOrder);
}

void ProtectedNode::removeChild(Node* child, bool cleanup) {
    if (child && _protectedChildren.contains(child))
        removeProtectedChild(child, cleanup);
    else
        Node::removeChild(child, cleanup);
}

void ProtectedNode::sortAllProtectedChildren() {
    if (_reorderProtectedChildDirty) {
        sortNodes(_protectedChildren);
        _reorderProtectedChildDirty = false;
    }
}

void ProtectedNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!_visible)
        return;
    uint32_t flags = processParentFlags(parentTransform, parentFlags);
    Director* director = Director::getInstance();
    director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, _modelViewTransform);

    sortAllChildren();
    sortAllProtectedChildren();
    ssize_t i = 0;
    ssize_t j = 0;
    // Draws protected children with negative z, then ordinary children with negative z, then the
    // node, then the rest of each list. With protected z -1 and 1 and ordinary z -2 and 0, the
    // order is protected -1, ordinary -2, self, protected 1, ordinary 0.
    for (; i < _protectedChildren.size() && _protectedChildren.at(i)->getLocalZOrder() < 0; ++i)
        _protectedChildren.at(i)->visit(renderer, _modelViewTransform, flags);
    for (; j < _children.size() && _children.at(j)->getLocalZOrder() < 0; ++j)
        _children.at(j)->visit(renderer, _modelViewTransform, flags);
    draw(renderer, _modelViewTransform, flags);
    for (; i < _protectedChildren.size(); ++i)
        _protectedChildren.at(i)->visit(renderer, _modelViewTransform, flags);
    for (; j < _children.size(); ++j)
        _children.at(j)->visit(renderer, _modelViewTransform, flags);

    director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
}

void ProtectedNode::cleanup() {
    Node::cleanup();
    Vector<Node*> children = _protectedChildren;
    for (Node* child : children)
        child->cleanup();
}

void ProtectedNode::onEnter() {
    Node::onEnter();
    for (ssize_t i = 0; i < _protectedChildren.size(); ++i)
        _protectedChildren.at(i)->onEnter();
}

void ProtectedNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    for (ssize_t i = 0; i < _protectedChildren.size(); ++i)
        _protectedChildren.at(i)->onEnterTransitionDidFinish();
}

void ProtectedNode::onExit() {
    Node::onExit();
    Vector<Node*> children = _protectedChildren;
    for (Node* child : children)
        child->onExit();
}

void ProtectedNode::onExitTransitionDidStart() {
    Node::onExitTransitionDidStart();
    Vector<Node*> children = _protectedChildren;
    for (Node* child : children)
        child->onExitTransitionDidStart();
}

void ProtectedNode::updateDisplayedOpacity(GLubyte parentOpacity) {
    Node::updateDisplayedOpacity(parentOpacity);
    if (_cascadeOpacityEnabled)
        for (Node* child : _protectedChildren)
            child->updateDisplayedOpacity(_displayedOpacity);
}

void ProtectedNode::updateDisplayedColor(const Color3B& parentColor) {
    Node::updateDisplayedColor(parentColor);
    if (_cascadeColorEnabled)
        for (Node* child : _protectedChildren)
            child->updateDisplayedColor(_displayedColor);
}

void ProtectedNode::disableCascadeColor() {
    Node::disableCascadeColor();
    // Protected children are reset to white, which drops the parent's tint.
    for (Node* child : _protectedChildren)
        child->updateDisplayedColor(Color3B::WHITE);
}

void ProtectedNode::disableCascadeOpacity() {
    Node::disableCascadeOpacity();
    // Protected children return to full opacity, 255.
    for (Node* child : _protectedChildren)
        child->updateDisplayedOpacity(255);
}

void ProtectedNode::setCameraMask(unsigned short mask, bool applyChildren) {
    Node::setCameraMask(mask, applyChildren);
    // Protected children get the mask only when applyChildren is set.
    if (applyChildren)
        for (Node* child : _protectedChildren)
            child->setCameraMask(mask, true);
}

} // namespace cocos2d
