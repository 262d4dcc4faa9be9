/*
 * Implements the scene-graph node: local transform properties, a child list ordered by local z
 * order and arrival, enter and exit lifecycle propagation, the draw traversal, coordinate
 * conversion, and colour and opacity cascading. Each geometry setter stores its value and calls
 * markTransformDirty; getNodeToParentTransform rebuilds the cached matrix lazily, and visit passes
 * dirty flags down so a child recomputes its model-view matrix only when it or an ancestor
 * changed. Each node retains the director's scheduler, action manager and event dispatcher, and
 * pause, resume and the destructor act on all three for this node. Adding and removing children
 * runs their enter and exit handlers only while this node is running.
 */
#include "2d/Node.h"

#include <algorithm>
#include <cmath>

#include "2d/Action.h"
#include "2d/ActionManager.h"
#include "2d/Scene.h"
#include "base/Director.h"
#include "base/EventDispatcher.h"
#include "base/Touch.h"
#include "renderer/Renderer.h"

namespace cocos2d {

// Shared counter starting at 1; each add or reorder gives the child the next value, so a
// later-arrived child has a larger _orderOfArrival than earlier ones.
int Node::s_globalOrderOfArrival = 1;

// A new node is visible with a dirty transform, scale 1, tag INVALID_TAG, white colour, opacity
// 255, camera mask 1 and cascading off.
Node::Node()
    : _localZOrder(0), _visible(true), _transformUpdated(true), _contentSizeDirty(true), _reorderChildDirty(false),
      _usingNormalizedPosition(false), _normalizedPositionDirty(false), _running(false), _parent(nullptr),
      _rotationX(0.0f), _rotationY(0.0f), _rotationZ_X(0.0f), _rotationZ_Y(0.0f), _scaleX(1.0f), _scaleY(1.0f),
      _scaleZ(1.0f), _positionZ(0.0f), _skewX(0.0f), _skewY(0.0f), _transformDirty(true), _inverseDirty(true),
      _additionalTransform(nullptr), _additionalTransformDirty(false), _globalZOrder(0), _orderOfArrival(0),
      _director(Director::getInstance()), _tag(INVALID_TAG), _userData(nullptr), _userObject(nullptr),
      _glProgramState(nullptr), _ignoreAnchorPointForPosition(false), _isTransitionFinished(false),
      _displayedOpacity(255), _realOpacity(255), _displayedColor(Color3B::WHITE), _realColor(Color3B::WHITE),
      _cascadeColorEnabled(false), _cascadeOpacityEnabled(false), _cameraMask(1) {
    // Each of the three retains here is matched by a release in the destructor.
    _scheduler = Director::getInstance()->getScheduler();
    _scheduler->retain();
    _actionManager = Director::getInstance()->getActionManager();
    _actionManager->retain();
    _eventDispatcher = Director::getInstance()->getEventDispatcher();
    _eventDispatcher->retain();
}

Node::~Node() {
    CC_SAFE_RELEASE_NULL(_userObject);
    setGLProgramState(nullptr);
    // Children may outlive this node, so their parent pointers are cleared rather than left
    // pointing at freed memory.
    for (auto& child : _children)
        child->_parent = nullptr;
    // Timers and listeners still registered for this node must not outlive it.
    _scheduler->unscheduleAllForTarget(this);
    _actionManager->removeAllActionsFromTarget(this);
    _eventDispatcher->removeEventListenersForTarget(this);
    CC_SAFE_RELEASE(_actionManager);
    CC_SAFE_RELEASE(_scheduler);
    CC_SAFE_RELEASE(_eventDispatcher);
    // The additional transform is owned by the node and allocated only when set.
    delete _additionalTransform;
}

Node* Node::create() {
    Node* ret = new (std::nothrow) Node();
    if (ret && ret->init()) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

bool Node::init() {
    return true;
}

std::string Node::getDescription() const {
    return "<Node | Tag = " + std::to_string(_tag) + ">";
}

// ---------------------------------------------------------------------------------------------
// Z order

void Node::_setLocalZOrder(int z) {
    _localZOrder = z;
}

// The parent is told to reorder, which marks its list for sorting at the next visit and refreshes
// this node's arrival order; the event dispatcher is then told this node's order changed.
void Node::setLocalZOrder(int z) {
    if (_localZOrder == z)
        return;
    _setLocalZOrder(z);
    if (_parent)
        _parent->reorderChild(this, z);
    _eventDispatcher->setDirtyForNode(this);
}

void Node::setGlobalZOrder(float globalZOrder) {
    if (_globalZOrder != globalZOrder) {
        _globalZOrder = globalZOrder;
        _eventDispatcher->setDirtyForNode(this);
    }
}

void Node::updateOrderOfArrival() {
    _orderOfArrival = s_globalOrderOfArrival++;
}

// ---------------------------------------------------------------------------------------------
// Geometry

void Node::markTransformDirty() {
    // Three flags: _transformUpdated makes the next visit recompute the model-view matrix,
    // _transformDirty rebuilds the local matrix and _inverseDirty the cached inverse.
    _transformUpdated = _transformDirty = _inverseDirty = true;
}

void Node::setScaleX(float scaleX) {
    if (_scaleX == scaleX)
        return;
    _scaleX = scaleX;
    markTransformDirty();
}

void Node::setScaleY(float scaleY) {
    if (_scaleY == scaleY)
        return;
    _scaleY = scaleY;
    markTransformDirty();
}

void Node::setScaleZ(float scaleZ) {
    if (_scaleZ == scaleZ)
        return;
    _scaleZ = scaleZ;
    markTransformDirty();
}

// Sets Z as well as X and Y.
void Node::setScale(float scale) {
    if (_scaleX == scale && _scaleY == scale && _scaleZ == scale)
        return;
    _scaleX = _scaleY = _scaleZ = scale;
    markTransformDirty();
}

// With different X and Y scales there is no single answer; X is returned and the mismatch logged.
float Node::getScale() const {
    if (_scaleX != _scaleY)
        CCLOG("Node::getScale: scale x (%f) and y (%f) differ, answering x", _scaleX, _scaleY);
    return _scaleX;
}

void Node::setScale(float scaleX, float scaleY) {
    if (_scaleX == scaleX && _scaleY == scaleY)
        return;
    _scaleX = scaleX;
    _scaleY = scaleY;
    markTransformDirty();
}

void Node::setPosition(const Vec2& position) {
    setPosition(position.x, position.y);
}

void Node::setPosition(float x, float y) {
    if (_position.x == x && _position.y == y)
        return;
    _position.x = x;
    _position.y = y;
    markTransformDirty();
    // An explicit position ends normalized positioning, so later visits no longer recompute the
    // position from the parent's size.
    _usingNormalizedPosition = false;
}

void Node::getPosition(float* x, float* y) const {
    *x = _position.x;
    *y = _position.y;
}

// The single-axis and 3D setters go through the virtual two-float form so that a subclass that
// overrides setPosition(float, float) sees every position change.
void Node::setPositionX(float x) {
    setPosition(x, _position.y);
}

void Node::setPositionY(float y) {
    setPosition(_position.x, y);
}

// Z first, then the virtual two-float setter, so an override of that setter sees the change.
void Node::setPosition3D(const Vec3& position) {
    setPositionZ(position.z);
    setPosition(position.x, position.y);
}

void Node::setPositionZ(float positionZ) {
    if (_positionZ == positionZ)
        return;
    _positionZ = positionZ;
    markTransformDirty();
}

// Only the fraction is stored here; processParentFlags turns it into points on the next visit,
// using the parent's content size.
void Node::setNormalizedPosition(const Vec2& position) {
    if (_normalizedPosition.equals(position))
        return;
    _normalizedPosition = position;
    _usingNormalizedPosition = true;
    _normalizedPositionDirty = true;
    markTransformDirty();
}

void Node::setSkewX(float skewX) {
    if (_skewX == skewX)
        return;
    _skewX = skewX;
    markTransformDirty();
}

void Node::setSkewY(float skewY) {
    if (_skewY == skewY)
        return;
    _skewY = skewY;
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& point) {
    if (point.equals(_anchorPoint))
        return;
    _anchorPoint = point;
    // The anchor in points is cached and recomputed whenever the anchor or the content size
    // changes; size 100x40 with anchor (0.5, 0.5) gives (50, 20).
    _anchorPointInPoints.set(_contentSize.width * _anchorPoint.x, _contentSize.height * _anchorPoint.y);
    markTransformDirty();
}

void Node::setContentSize(const Size& size) {
    if (size.equals(_contentSize))
        return;
    _contentSize = size;
    _anchorPointInPoints.set(_contentSize.width * _anchorPoint.x, _contentSize.height * _anchorPoint.y);
    markTransformDirty();
    // The content-size flag reaches the children during visit, so children with normalized
    // positions recompute against the new size.
    _contentSizeDirty = true;
}

void Node::setVisible(bool visible) {
    if (visible == _visible)
        return;
    _visible = visible;
    // Hiding needs nothing, but showing forces a recompute, because visit skips hidden nodes and
    // ancestor changes made meanwhile were never applied.
    if (_visible)
        markTransformDirty();
}

// Sets both rotation-skew angles; giving them different values through setRotationSkewX and
// setRotationSkewY skews the node.
void Node::setRotation(float rotation) {
    if (_rotationZ_X == rotation && _rotationZ_Y == rotation)
        return;
    _rotationZ_X = _rotationZ_Y = rotation;
    markTransformDirty();
}

void Node::setRotation3D(const Vec3& rotation) {
    if (_rotationX == rotation.x && _rotationY == rotation.y && _rotationZ_X == rotation.z &&
        _rotationZ_Y == rotation.z)
        return;
    _rotationX = rotation.x;
    _rotationY = rotation.y;
    _rotationZ_X = _rotationZ_Y = rotation.z;
    markTransformDirty();
}

void Node::setRotationSkewX(float rotationX) {
    if (_rotationZ_X == rotationX)
        return;
    _rotationZ_X = rotationX;
    markTransformDirty();
}

void Node::setRotationSkewY(float rotationY) {
    if (_rotationZ_Y == rotationY)
        return;
    _rotationZ_Y = rotationY;
    markTransformDirty();
}

void Node::ignoreAnchorPointForPosition(bool ignore) {
    if (ignore != _ignoreAnchorPointForPosition) {
        _ignoreAnchorPointForPosition = ignore;
        markTransformDirty();
    }
}

// ---------------------------------------------------------------------------------------------
// Children

void Node::childrenAlloc() {
    // Room for four children is reserved on the first add.
    _children.reserve(4);
}

// Keeps the child's own z order and tag.
void Node::addChild(Node* child) {
    addChild(child, child ? child->_localZOrder : 0, child ? child->_tag : 0);
}

void Node::addChild(Node* child, int zOrder) {
    addChild(child, zOrder, child ? child->_tag : 0);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    addChildHelper(child, localZOrder, tag, "", true);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    addChildHelper(child, localZOrder, INVALID_TAG, name, false);
}

// A null child or one that already has a parent is refused with a log. The tag form sets the tag;
// the name form sets the name and leaves the tag alone.
void Node::addChildHelper(Node* child, int localZOrder, int tag, const std::string& name, bool setTag) {
    if (child == nullptr) {
        CCLOG("Node::addChild: the child is null");
        return;
    }
    if (child->_parent != nullptr) {
        CCLOG("Node::addChild: the child already has a parent");
        return;
    }
    if (_children.empty())
        childrenAlloc();
    // The child is appended and the list marked for sorting; its draw position is settled by
    // sortAllChildren at the next visit.
    insertChild(child, localZOrder);
    if (setTag)
        child->setTag(tag);
    else
        child->setName(name);
    child->setParent(this);
    child->updateOrderOfArrival();

    // A child added to a running node enters at once; otherwise it enters later with this node.
    if (_running) {
        child->onEnter();
        // A child added during this node's onEnter gets onEnterTransitionDidFinish with the rest.
        if (_isTransitionFinished)
            child->onEnterTransitionDidFinish();
    }
    // Recomputing this node's cascaded values pushes them down to every child, including the new
    // one.
    if (_cascadeColorEnabled)
        updateCascadeColor();
    if (_cascadeOpacityEnabled)
        updateCascadeOpacity();
}

void Node::insertChild(Node* child, int z) {
    _reorderChildDirty = true;
    _children.pushBack(child);
    child->_setLocalZOrder(z);
}

// Returns the first match in list order; tags need not be unique.
Node* Node::getChildByTag(int tag) const {
    for (const auto child : _children) {
        if (child && child->_tag == tag)
            return child;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (const auto& child : _children) {
        if (child->_name == name)
            return child;
    }
    return nullptr;
}

void Node::enumerateChildren(const std::string& name, std::function<bool(Node* node)> callback) const {
    // A leading "//" searches the whole subtree depth first, otherwise only direct children; names
    // must match exactly, and the search stops as soon as the callback returns true. "//hero" also
    // finds a grandchild named "hero".
    bool recursive = name.compare(0, 2, "//") == 0;
    std::string target = recursive ? name.substr(2) : name;
    std::function<bool(const Node*)> walk = [&](const Node* node) {
        for (const auto& child : node->_children) {
            if (child->_name == target && callback(child))
                return true;
            if (recursive && walk(child))
                return true;
        }
        return false;
    };
    walk(this);
}

void Node::setParent(Node* parent) {
    _parent = parent;
    // A new parent changes the world transform, so the transform is marked dirty.
    markTransformDirty();
}

void Node::removeFromParent() {
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (_parent != nullptr)
        _parent->removeChild(this, cleanup);
}

// A child not in this list is ignored.
void Node::removeChild(Node* child, bool cleanup) {
    if (_children.empty() || child == nullptr)
        return;
    ssize_t index = _children.getIndex(child);
    if (index != -1)
        detachChild(child, index, cleanup);
}

// A missing tag only logs; nothing is removed.
void Node::removeChildByTag(int tag, bool cleanup) {
    Node* child = getChildByTag(tag);
    if (child == nullptr)
        CCLOG("Node::removeChildByTag(tag = %d): child not found", tag);
    else
        removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    Node* child = getChildByName(name);
    if (child == nullptr)
        CCLOG("Node::removeChildByName(name = %s): child not found", name.c_str());
    else
        removeChild(child, cleanup);
}

void Node::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // The copy holds the children while their exit handlers run.
    Vector<Node*> children = _children;
    // Skips children that an earlier exit handler already moved elsewhere; exit handlers run only
    // while this node is running, and the list is emptied at the end.
    for (const auto& child : children) {
        if (child->_parent != this)
            continue;
        if (_running) {
            child->onExitTransitionDidStart();
            child->onExit();
        }
        if (cleanup)
            child->cleanup();
        child->setParent(nullptr);
    }
    _children.clear();
}

// The index is unused; the child is erased by identity after its exit handlers, cleanup and parent
// reset.
void Node::detachChild(Node* child, ssize_t index, bool doCleanup) {
    CC_UNUSED_PARAM(index);
    // Keep the child alive through its exit handlers, which may change this node's children.
    child->retain();
    if (_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (doCleanup)
        child->cleanup();
    child->setParent(nullptr);
    _children.eraseObject(child);
    child->release();
}

// The child is not moved now; the list is marked dirty and sorted at the next visit.
void Node::reorderChild(Node* child, int zOrder) {
    if (child == nullptr)
        return;
    _reorderChildDirty = true;
    child->updateOrderOfArrival();
    child->_setLocalZOrder(zOrder);
}

void Node::sortAllChildren() {
    // The child list is sorted only when an add or reorder marked it since the last sort.
    if (_reorderChildDirty) {
        sortNodes(_children);
        _reorderChildDirty = false;
    }
}

// ---------------------------------------------------------------------------------------------
// User data

void Node::setUserObject(Ref* userObject) {
    // Retaining the new object before releasing the old one means setting the same object again
    // does not free it.
    CC_SAFE_RETAIN(userObject);
    CC_SAFE_RELEASE(_userObject);
    _userObject = userObject;
}

// With applyChildren the mask is set on the whole subtree, otherwise on this node only.
void Node::setCameraMask(unsigned short mask, bool applyChildren) {
    _cameraMask = mask;
    if (applyChildren) {
        for (const auto& child : _children)
            child->setCameraMask(mask, applyChildren);
    }
}

// ---------------------------------------------------------------------------------------------
// Drawing

void Node::draw() {
    // Draws with the cached model-view matrix and the transform flagged dirty.
    auto renderer = Director::getInstance()->getRenderer();
    draw(renderer, _modelViewTransform, FLAGS_TRANSFORM_DIRTY);
}

void Node::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    CC_UNUSED_PARAM(renderer);
    CC_UNUSED_PARAM(transform);
    CC_UNUSED_PARAM(flags);
}

void Node::visit() {
    auto renderer = Director::getInstance()->getRenderer();
    // The top of the director's model-view stack serves as the parent transform for a root visit.
    Mat4 parentTransform = Director::getInstance()->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    visit(renderer, parentTransform, FLAGS_TRANSFORM_DIRTY);
}

uint32_t Node::processParentFlags(const Mat4& parentTransform, uint32_t parentFlags) {
    // Normalized positions resolve here against the parent's size, when the fraction changed or
    // the parent's size did; parent 200x100 with (0.5, 0.25) gives (100, 25).
    if (_usingNormalizedPosition && _parent && (_normalizedPositionDirty || (parentFlags & FLAGS_CONTENT_SIZE_DIRTY))) {
        const Size& s = _parent->getContentSize();
        _position.x = _normalizedPosition.x * s.width;
        _position.y = _normalizedPosition.y * s.height;
        _transformUpdated = _transformDirty = _inverseDirty = true;
        _normalizedPositionDirty = false;
    }
    // Parent flags are inherited and this node's own added, so a change anywhere above forces
    // every descendant to recompute; the node's own bits are cleared once used.
    uint32_t flags = parentFlags;
    flags |= (_transformUpdated ? FLAGS_TRANSFORM_DIRTY : 0);
    flags |= (_contentSizeDirty ? FLAGS_CONTENT_SIZE_DIRTY : 0);
    if (flags & FLAGS_DIRTY_MASK)
        _modelViewTransform = transform(parentTransform);
    _transformUpdated = false;
    _contentSizeDirty = false;
    return flags;
}

void Node::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    // A hidden node skips drawing for itself and its whole subtree, and its pending dirty state
    // waits for the next visible visit.
    if (!_visible)
        return;
    uint32_t flags = processParentFlags(parentTransform, parentFlags);

    // The director's stack holds this node's matrix while it and its children draw, and is popped
    // back afterwards.
    Director::getInstance()->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    Director::getInstance()->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, _modelViewTransform);

    if (!_children.empty()) {
        sortAllChildren();
        ssize_t i = 0;
        // Relies on the sorted order: children with negative z draw before this node and the rest
        // after. With children at z -1, 0 and 2 the order is -1, self, 0, 2.
        for (; i < _children.size(); ++i) {
            Node* node = _children.at(i);
            if (node && node->_localZOrder < 0)
                node->visit(renderer, _modelViewTransform, flags);
            else
                break;
        }
        draw(renderer, _modelViewTransform, flags);
        for (; i < _children.size(); ++i)
            _children.at(i)->visit(renderer, _modelViewTransform, flags);
    } else {
        draw(renderer, _modelViewTransform, flags);
    }

    Director::getInstance()->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
}

// Model-view = parent transform * this node's local transform.
Mat4 Node::transform(const Mat4& parentTransform) {
    return parentTransform * getNodeToParentTransform();
}

// ---------------------------------------------------------------------------------------------
// Life cycle

Node::LifeCallbacks& Node::lifeCallbacks() {
    // The callback holder is created on first use, so nodes without life callbacks carry no extra
    // storage.
    if (!_lifeCallbacks)
        _lifeCallbacks = std::make_unique<LifeCallbacks>();
    return *_lifeCallbacks;
}

const std::function<void()>& Node::getOnEnterCallback() const {
    // A shared empty function is returned by reference when no callbacks were set.
    static const std::function<void()> none;
    return _lifeCallbacks ? _lifeCallbacks->onEnter : none;
}

const std::function<void()>& Node::getOnExitCallback() const {
    static const std::function<void()> none;
    return _lifeCallbacks ? _lifeCallbacks->onExit : none;
}

// Runs the callback, the children and then resume. Because _running is still false in the loop, a
// child added meanwhile is not entered by addChild but reached by the index loop.
void Node::onEnter() {
    if (_lifeCallbacks && _lifeCallbacks->onEnter)
        _lifeCallbacks->onEnter();
    _isTransitionFinished = false;
    // By index: a child's onEnter may add children to this node.
    for (ssize_t i = 0; i < _children.size(); ++i)
        _children.at(i)->onEnter();
    this->resume();
    _running = true;
}

void Node::onEnterTransitionDidFinish() {
    if (_lifeCallbacks && _lifeCallbacks->onEnterTransitionDidFinish)
        _lifeCallbacks->onEnterTransitionDidFinish();
    _isTransitionFinished = true;
    for (ssize_t i = 0; i < _children.size(); ++i)
        _children.at(i)->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    if (_lifeCallbacks && _lifeCallbacks->onExitTransitionDidStart)
        _lifeCallbacks->onExitTransitionDidStart();
    // The copy lets callbacks change the child list; children removed meanwhile still get the
    // call.
    Vector<Node*> children = _children;
    for (const auto& child : children)
        child->onExitTransitionDidStart();
}

void Node::onExit() {
    if (_lifeCallbacks && _lifeCallbacks->onExit)
        _lifeCallbacks->onExit();
    // The node is paused and marked not running before its children exit.
    this->pause();
    _running = false;
    Vector<Node*> children = _children;
    for (const auto& child : children)
        child->onExit();
}

// Stops actions and scheduled callbacks on the whole subtree; exit handlers are not called.
void Node::cleanup() {
    this->stopAllActions();
    this->unscheduleAllCallbacks();
    Vector<Node*> children = _children;
    for (const auto& child : children)
        child->cleanup();
}

// Returns the root of the tree if it is a Scene, otherwise nullptr.
Scene* Node::getScene() const {
    if (!_parent)
        return dynamic_cast<Scene*>(const_cast<Node*>(this));
    const Node* root = _parent;
    while (root->_parent)
        root = root->_parent;
    return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

// The content rectangle mapped into the parent's space by the node's current transform.
Rect Node::getBoundingBox() const {
    Rect rect(0, 0, _contentSize.width, _contentSize.height);
    return RectApplyAffineTransform(rect, getNodeToParentAffineTransform());
}

// ---------------------------------------------------------------------------------------------
// Events, actions, scheduling

void Node::setEventDispatcher(EventDispatcher* dispatcher) {
    // Listeners are removed from the old dispatcher before the switch, not moved to the new one.
    if (dispatcher != _eventDispatcher) {
        _eventDispatcher->removeEventListenersForTarget(this);
        CC_SAFE_RETAIN(dispatcher);
        CC_SAFE_RELEASE(_eventDispatcher);
        _eventDispatcher = dispatcher;
    }
}

void Node::setActionManager(ActionManager* actionManager) {
    if (actionManager != _actionManager) {
        // Actions are stopped on the old manager before the switch, not moved.
        this->stopAllActions();
        CC_SAFE_RETAIN(actionManager);
        CC_SAFE_RELEASE(_actionManager);
        _actionManager = actionManager;
    }
}

Action* Node::runAction(Action* action) {
    if (action == nullptr) {
        CCLOG("Node::runAction: the action is null");
        return nullptr;
    }
    // A node that is not running gets the action paused; onEnter's resume starts it.
    _actionManager->addAction(action, this, !_running);
    return action;
}

void Node::stopAllActions() {
    _actionManager->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    _actionManager->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    _actionManager->removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag) {
    _actionManager->removeAllActionsByTag(tag, this);
}

void Node::stopActionsByFlags(unsigned int flags) {
    // Zero flags do nothing.
    if (flags > 0)
        _actionManager->removeActionsByFlags(flags, this);
}

Action* Node::getActionByTag(int tag) {
    return _actionManager->getActionByTag(tag, this);
}

ssize_t Node::getNumberOfRunningActions() const {
    return _actionManager->getNumberOfRunningActionsInTarget(this);
}

ssize_t Node::getNumberOfRunningActionsByTag(int tag) const {
    return _actionManager->getNumberOfRunningActionsByTag(this, tag);
}

void Node::setScheduler(Scheduler* scheduler) {
    if (scheduler != _scheduler) {
        this->unscheduleAllCallbacks();
        CC_SAFE_RETAIN(scheduler);
        CC_SAFE_RELEASE(_scheduler);
        _scheduler = scheduler;
    }
}

bool Node::isScheduled(SEL_SCHEDULE selector) const {
    return _scheduler->isScheduled(selector, const_cast<Node*>(this));
}

bool Node::isScheduled(const std::string& key) const {
    return _scheduler->isScheduled(key, const_cast<Node*>(this));
}

void Node::scheduleUpdate() {
    scheduleUpdateWithPriority(0);
}

void Node::scheduleUpdateWithPriority(int priority) {
    // A node that is not running gets its update scheduled paused; onEnter's resume starts it.
    _scheduler->scheduleUpdate(this, priority, !_running);
}

void Node::unscheduleUpdate() {
    _scheduler->unscheduleUpdate(this);
}

void Node::schedule(SEL_SCHEDULE selector) {
    this->schedule(selector, 0.0f, CC_REPEAT_FOREVER, 0.0f);
}

void Node::schedule(SEL_SCHEDULE selector, float interval) {
    this->schedule(selector, interval, CC_REPEAT_FOREVER, 0.0f);
}

void Node::schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay) {
    _scheduler->schedule(selector, this, interval, repeat, delay, !_running);
}

void Node::scheduleOnce(SEL_SCHEDULE selector, float delay) {
    this->schedule(selector, 0.0f, 0, delay);
}

void Node::scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key) {
    this->schedule(callback, 0, 0, delay, key);
}

void Node::schedule(const std::function<void(float)>& callback, const std::string& key) {
    this->schedule(callback, 0, CC_REPEAT_FOREVER, 0, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, const std::string& key) {
    this->schedule(callback, interval, CC_REPEAT_FOREVER, 0, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, unsigned int repeat, float delay,
                    const std::string& key) {
    // Keyed callbacks on a node that is not running start paused, like the selector form.
    _scheduler->schedule(callback, this, interval, repeat, delay, !_running, key);
    _scheduler->setTargetOwner(this, this);
}

void Node::unschedule(SEL_SCHEDULE selector) {
    if (selector == nullptr)
        return;
    _scheduler->unschedule(selector, this);
}

void Node::unschedule(const std::string& key) {
    _scheduler->unschedule(key, this);
}

void Node::unscheduleAllCallbacks() {
    _scheduler->unscheduleAllForTarget(this);
}

// Resume and pause act on timers, actions and listeners together, so one call covers all three for
// this node.
void Node::resume() {
    _scheduler->resumeTarget(this);
    _actionManager->resumeTarget(this);
    _eventDispatcher->resumeEventListenersForTarget(this);
}

void Node::pause() {
    _scheduler->pauseTarget(this);
    _actionManager->pauseTarget(this);
    _eventDispatcher->pauseEventListenersForTarget(this);
}

void Node::update(float delta) {
    CC_UNUSED_PARAM(delta);
}

// ---------------------------------------------------------------------------------------------
// Transforms

void Node::updateTransform() {
    // Only recurses; a subclass that keeps its own geometry does the work.
    for (const auto& child : _children)
        child->updateTransform();
}

// Node to parent = translate(position) * rotate * scale * skew * translate(-anchor): the anchor
// point lands on the position, and scale and rotation pivot about it. Rotation is clockwise for
// positive degrees; different x and y rotations skew the node.
// A node turned about x or y: translation, the three turns (about x, then y, then z; clockwise
// positive as seen along each axis towards the origin, like the flat rotation), the scale, and the
// anchor point moved to the origin first.
static Mat4 transformIn3D(const Vec3& position, const Vec3& rotation, const Vec3& scale, const Vec2& anchor) {
    Mat4 turnX, turnY, turnZ, scaling, result;
    Mat4::createRotationX(-CC_DEGREES_TO_RADIANS(rotation.x), &turnX);
    Mat4::createRotationY(-CC_DEGREES_TO_RADIANS(rotation.y), &turnY);
    Mat4::createRotationZ(-CC_DEGREES_TO_RADIANS(rotation.z), &turnZ);
    Mat4::createScale(scale.x, scale.y, scale.z, &scaling);
    Mat4::createTranslation(position.x, position.y, position.z, &result);
    result = result * turnZ * turnY * turnX * scaling;
    result.translate(-anchor.x, -anchor.y, 0);
    return result;
}

const Mat4& Node::getNodeToParentTransform() const {
    // The 3D path runs only with a rotation about x or y; it uses _rotationZ_X as the z turn and
    // applies no skew. It clears _transformDirty, so the 2D block below is skipped.
    if (_transformDirty && (_rotationX != 0.0f || _rotationY != 0.0f)) {
        Vec3 position(_position.x, _position.y, _positionZ);
        // Ignoring the anchor makes the position name the lower-left corner: adding the anchor
        // offset here cancels its later subtraction.
        if (_ignoreAnchorPointForPosition) {
            position.x += _anchorPointInPoints.x;
            position.y += _anchorPointInPoints.y;
        }
        _transform = transformIn3D(position, Vec3(_rotationX, _rotationY, _rotationZ_X),
                                   Vec3(_scaleX, _scaleY, _scaleZ), _anchorPointInPoints);
        if (_additionalTransform)
            _transform = _transform * *_additionalTransform;
        _transformDirty = false;
    }
    if (_transformDirty) {
        float x = _position.x;
        float y = _position.y;
        float z = _positionZ;
        if (_ignoreAnchorPointForPosition) {
            x += _anchorPointInPoints.x;
            y += _anchorPointInPoints.y;
        }

        // Separate x and y angles: equal values rotate, different ones skew. Angles are negated so
        // positive degrees turn clockwise.
        float radiansX = -CC_DEGREES_TO_RADIANS(_rotationZ_X);
        float radiansY = -CC_DEGREES_TO_RADIANS(_rotationZ_Y);
        float cx = std::cos(radiansX), sx = std::sin(radiansX);
        float cy = std::cos(radiansY), sy = std::sin(radiansY);

        // Columns of rotate * scale.
        float a = cy * _scaleX, b = sy * _scaleX;
        float c = -sx * _scaleY, d = cx * _scaleY;
        // Skew is applied to the node before rotate and scale, as the matrix product in the
        // comment below shows.
        if (_skewX != 0.0f || _skewY != 0.0f) {
            float tx = std::tan(CC_DEGREES_TO_RADIANS(_skewX));
            float ty = std::tan(CC_DEGREES_TO_RADIANS(_skewY));
            // (a c; b d) * (1 tx; ty 1)
            float na = a + c * ty, nb = b + d * ty;
            float nc = a * tx + c, nd = b * tx + d;
            a = na, b = nb, c = nc, d = nd;
        }

        float* m = _transform.m;
        m[0] = a, m[1] = b, m[2] = 0, m[3] = 0;
        m[4] = c, m[5] = d, m[6] = 0, m[7] = 0;
        m[8] = 0, m[9] = 0, m[10] = _scaleZ, m[11] = 0;
        // The translation puts the anchor point at (x, y). Scale 2, no rotation, anchor (50, 20),
        // position (100, 100): m[12] = 0 and m[13] = 60, and 2*50+0 and 2*20+60 both give 100.
        m[12] = x - (a * _anchorPointInPoints.x + c * _anchorPointInPoints.y);
        m[13] = y - (b * _anchorPointInPoints.x + d * _anchorPointInPoints.y);
        m[14] = z, m[15] = 1;

        // The additional transform multiplies on the right, so it acts in the node's own space
        // before the node's transform.
        if (_additionalTransform)
            _transform = _transform * *_additionalTransform;
        _transformDirty = false;
    }
    return _transform;
}

AffineTransform Node::getNodeToParentAffineTransform() const {
    AffineTransform ret;
    GLToCGAffine(getNodeToParentTransform().m, &ret);
    return ret;
}

Mat4 Node::getNodeToParentTransform(Node* ancestor) const {
    Mat4 t(this->getNodeToParentTransform());
    // Multiplies the parents' transforms up to but not including the ancestor; nullptr goes all
    // the way to the root.
    for (Node* p = _parent; p != nullptr && p != ancestor; p = p->getParent())
        t = p->getNodeToParentTransform() * t;
    return t;
}

AffineTransform Node::getNodeToParentAffineTransform(Node* ancestor) const {
    AffineTransform ret;
    GLToCGAffine(getNodeToParentTransform(ancestor).m, &ret);
    return ret;
}

// The given matrix is used as is until a geometry setter marks the transform dirty and it is
// rebuilt.
void Node::setNodeToParentTransform(const Mat4& transform) {
    _transform = transform;
    _transformDirty = false;
    _transformUpdated = true;
    _inverseDirty = true;
}

void Node::setAdditionalTransform(const AffineTransform& t) {
    Mat4 tmp;
    CGAffineToGL(t, tmp.m);
    setAdditionalTransform(&tmp);
}

void Node::setAdditionalTransform(Mat4* additionalTransform) {
    // nullptr removes the additional transform; otherwise it is copied into a matrix the node
    // owns.
    if (additionalTransform == nullptr) {
        delete _additionalTransform;
        _additionalTransform = nullptr;
    } else {
        if (!_additionalTransform)
            _additionalTransform = new Mat4();
        *_additionalTransform = *additionalTransform;
    }
    markTransformDirty();
}

const Mat4& Node::getParentToNodeTransform() const {
    // The inverse is cached and recomputed only after a transform change.
    if (_inverseDirty) {
        _inverse = getNodeToParentTransform().getInversed();
        _inverseDirty = false;
    }
    return _inverse;
}

AffineTransform Node::getParentToNodeAffineTransform() const {
    AffineTransform ret;
    GLToCGAffine(getParentToNodeTransform().m, &ret);
    return ret;
}

Mat4 Node::getNodeToWorldTransform() const {
    return getNodeToParentTransform(nullptr);
}

AffineTransform Node::getNodeToWorldAffineTransform() const {
    return getNodeToParentAffineTransform(nullptr);
}

// The world inverse is recomputed on every call rather than cached.
Mat4 Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().getInversed();
}

AffineTransform Node::getWorldToNodeAffineTransform() const {
    return AffineTransformInvert(getNodeToWorldAffineTransform());
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    Mat4 tmp = getWorldToNodeTransform();
    // The point is taken on the z = 0 plane and the z of the result is dropped.
    Vec3 vec3(worldPoint.x, worldPoint.y, 0);
    Vec3 ret;
    tmp.transformPoint(vec3, &ret);
    return Vec2(ret.x, ret.y);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    Mat4 tmp = getNodeToWorldTransform();
    Vec3 vec3(nodePoint.x, nodePoint.y, 0);
    Vec3 ret;
    tmp.transformPoint(vec3, &ret);
    return Vec2(ret.x, ret.y);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // The AR forms measure from the anchor point: with the anchor at (50, 20) points, node point
    // (50, 20) becomes (0, 0).
    return convertToNodeSpace(worldPoint) - _anchorPointInPoints;
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + _anchorPointInPoints);
}

Vec2 Node::convertToWindowSpace(const Vec2& nodePoint) const {
    Vec2 worldPoint = convertToWorldSpace(nodePoint);
    return Director::getInstance()->convertToUI(worldPoint);
}

Vec2 Node::convertTouchToNodeSpace(Touch* touch) const {
    return convertToNodeSpace(touch->getLocation());
}

Vec2 Node::convertTouchToNodeSpaceAR(Touch* touch) const {
    return convertToNodeSpaceAR(touch->getLocation());
}

// ---------------------------------------------------------------------------------------------
// Opacity and colour

void Node::setOpacity(GLubyte opacity) {
    // Real and displayed opacity are both set, then the displayed value is recomputed against the
    // parent.
    _displayedOpacity = _realOpacity = opacity;
    updateCascadeOpacity();
}

void Node::updateDisplayedOpacity(GLubyte parentOpacity) {
    // Opacities multiply: real 128 under a displayed parent opacity of 128 gives 128*128/255 =
    // 64.25, stored as 64. Children follow only when this node cascades.
    _displayedOpacity = static_cast<GLubyte>(_realOpacity * parentOpacity / 255.0);
    updateColor();
    if (_cascadeOpacityEnabled) {
        for (const auto& child : _children)
            child->updateDisplayedOpacity(_displayedOpacity);
    }
}

void Node::setCascadeOpacityEnabled(bool cascadeOpacityEnabled) {
    if (_cascadeOpacityEnabled == cascadeOpacityEnabled)
        return;
    _cascadeOpacityEnabled = cascadeOpacityEnabled;
    if (cascadeOpacityEnabled)
        updateCascadeOpacity();
    else
        disableCascadeOpacity();
}

void Node::updateCascadeOpacity() {
    GLubyte parentOpacity = 255;
    // The parent counts only if it cascades itself; otherwise full opacity is assumed.
    if (_parent != nullptr && _parent->isCascadeOpacityEnabled())
        parentOpacity = _parent->getDisplayedOpacity();
    updateDisplayedOpacity(parentOpacity);
}

// Children are recomputed against full opacity, so their displayed values return to their own.
void Node::disableCascadeOpacity() {
    _displayedOpacity = _realOpacity;
    for (const auto& child : _children)
        child->updateDisplayedOpacity(255);
}

void Node::setColor(const Color3B& color) {
    _displayedColor = _realColor = color;
    updateCascadeColor();
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    // Each channel multiplies like opacity: real (255, 0, 0) under a parent of (128, 128, 128)
    // gives (128, 0, 0).
    _displayedColor.r = static_cast<GLubyte>(_realColor.r * parentColor.r / 255.0);
    _displayedColor.g = static_cast<GLubyte>(_realColor.g * parentColor.g / 255.0);
    _displayedColor.b = static_cast<GLubyte>(_realColor.b * parentColor.b / 255.0);
    updateColor();
    if (_cascadeColorEnabled) {
        for (const auto& child : _children)
            child->updateDisplayedColor(_displayedColor);
    }
}

void Node::setCascadeColorEnabled(bool cascadeColorEnabled) {
    if (_cascadeColorEnabled == cascadeColorEnabled)
        return;
    _cascadeColorEnabled = cascadeColorEnabled;
    if (_cascadeColorEnabled)
        updateCascadeColor();
    else
        disableCascadeColor();
}

void Node::updateCascadeColor() {
    // As with opacity, the parent's colour counts only when the parent cascades.
    Color3B parentColor = Color3B::WHITE;
    if (_parent && _parent->isCascadeColorEnabled())
        parentColor = _parent->getDisplayedColor();
    updateDisplayedColor(parentColor);
}

void Node::disableCascadeColor() {
    // Children are recomputed against white, so their displayed colours return to their own.
    _displayedColor = _realColor;
    for (const auto& child : _children)
        child->updateDisplayedColor(Color3B::WHITE);
}

} // namespace cocos2d
