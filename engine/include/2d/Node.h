#pragma once
// The base of the scene graph: children ordered by local z order and order of arrival, a
// transform (position, anchor, scale, rotation, skew), visibility, opacity and colour with
// optional cascading, and access to the scheduler, actions and event dispatcher.
//
// Life cycle: a node is "running" while it is inside the running scene. onEnter (children first,
// then this node's timers, actions and listeners resume) and onExit (they pause) run
// synchronously when the node is added to or removed from a running parent. Timers and actions
// set up on a node that is not running wait until it enters. cleanup() stops them for good.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/Ref.h"
#include "base/Scheduler.h"
#include "base/Vector.h"
#include "base/ccTypes.h"
#include "math/AffineTransform.h"
#include "math/Mat4.h"

namespace cocos2d {

class Action;
class ActionManager;
class Camera;
class Component;
class Director;
class EventDispatcher;
class GLProgram;
class GLProgramState;
class Renderer;
class Scene;
class Touch;

enum { kNodeOnEnter, kNodeOnExit, kNodeOnEnterTransitionDidFinish, kNodeOnExitTransitionDidStart, kNodeOnCleanup };

class Node : public Ref {
public:
    static const int INVALID_TAG = -1;

    enum {
        FLAGS_TRANSFORM_DIRTY = (1 << 0),
        FLAGS_CONTENT_SIZE_DIRTY = (1 << 1),
        FLAGS_RENDER_AS_3D = (1 << 3),
        FLAGS_DIRTY_MASK = (FLAGS_TRANSFORM_DIRTY | FLAGS_CONTENT_SIZE_DIRTY),
    };

    static Node* create();
    virtual bool init();

    virtual std::string getDescription() const;

    // Z order ------------------------------------------------------------------------------
    /** Changes the order among siblings (drawing and touch priority); equal z keeps arrival order. */
    virtual void setLocalZOrder(int localZOrder);
    CC_DEPRECATED_ATTRIBUTE virtual void setZOrder(int localZOrder) { setLocalZOrder(localZOrder); }
    /** Sets the z order without telling the parent (used by the parent's own reorder). */
    virtual void _setLocalZOrder(int z);
    virtual int getLocalZOrder() const { return _localZOrder; }
    CC_DEPRECATED_ATTRIBUTE virtual int getZOrder() const { return getLocalZOrder(); }
    virtual void setGlobalZOrder(float globalZOrder);
    virtual float getGlobalZOrder() const { return _globalZOrder; }
    void updateOrderOfArrival();
    void setOrderOfArrival(int orderOfArrival) { _orderOfArrival = orderOfArrival; }
    int getOrderOfArrival() const { return _orderOfArrival; }

    // Geometry -----------------------------------------------------------------------------
    virtual void setScaleX(float scaleX);
    virtual float getScaleX() const { return _scaleX; }
    virtual void setScaleY(float scaleY);
    virtual float getScaleY() const { return _scaleY; }
    virtual void setScaleZ(float scaleZ);
    virtual float getScaleZ() const { return _scaleZ; }
    virtual void setScale(float scale);
    /** The scale when x and y agree (otherwise x's, with a log line). */
    virtual float getScale() const;
    virtual void setScale(float scaleX, float scaleY);

    /** Position in the parent's space (where the anchor point lies). Both forms are virtual. */
    virtual void setPosition(const Vec2& position);
    virtual void setPosition(float x, float y);
    virtual void setNormalizedPosition(const Vec2& position);
    virtual const Vec2& getPosition() const { return _position; }
    virtual const Vec2& getNormalizedPosition() const { return _normalizedPosition; }
    virtual void getPosition(float* x, float* y) const;
    virtual void setPositionX(float x);
    virtual float getPositionX(void) const { return _position.x; }
    virtual void setPositionY(float y);
    virtual float getPositionY(void) const { return _position.y; }
    virtual void setPosition3D(const Vec3& position);
    virtual Vec3 getPosition3D() const { return Vec3(_position.x, _position.y, _positionZ); }
    virtual void setPositionZ(float positionZ);
    virtual float getPositionZ() const { return _positionZ; }
    CC_DEPRECATED_ATTRIBUTE virtual void setVertexZ(float vertexZ) { setPositionZ(vertexZ); }
    CC_DEPRECATED_ATTRIBUTE virtual float getVertexZ() const { return getPositionZ(); }

    virtual void setSkewX(float skewX);
    virtual float getSkewX() const { return _skewX; }
    virtual void setSkewY(float skewY);
    virtual float getSkewY() const { return _skewY; }

    /** Anchor in content-size units: (0, 0) bottom left, (0.5, 0.5) centre. */
    virtual void setAnchorPoint(const Vec2& anchorPoint);
    virtual const Vec2& getAnchorPoint() const { return _anchorPoint; }
    virtual const Vec2& getAnchorPointInPoints() const { return _anchorPointInPoints; }

    virtual void setContentSize(const Size& contentSize);
    virtual const Size& getContentSize() const { return _contentSize; }

    virtual void setVisible(bool visible);
    virtual bool isVisible() const { return _visible; }

    /** Rotation in degrees, clockwise positive. */
    virtual void setRotation(float rotation);
    virtual float getRotation() const { return _rotationZ_X; }
    virtual void setRotation3D(const Vec3& rotation);
    virtual Vec3 getRotation3D() const { return Vec3(_rotationX, _rotationY, _rotationZ_X); }
    virtual void setRotationSkewX(float rotationX);
    virtual float getRotationSkewX() const { return _rotationZ_X; }
    virtual void setRotationSkewY(float rotationY);
    virtual float getRotationSkewY() const { return _rotationZ_Y; }
    CC_DEPRECATED_ATTRIBUTE virtual void setRotationX(float rotationX) { setRotationSkewX(rotationX); }
    CC_DEPRECATED_ATTRIBUTE virtual float getRotationX() const { return getRotationSkewX(); }
    CC_DEPRECATED_ATTRIBUTE virtual void setRotationY(float rotationY) { setRotationSkewY(rotationY); }
    CC_DEPRECATED_ATTRIBUTE virtual float getRotationY() const { return getRotationSkewY(); }

    /** When true, the position is where the bottom-left corner lies (layers and scenes). */
    virtual void ignoreAnchorPointForPosition(bool ignore);
    virtual void setIgnoreAnchorPointForPosition(bool ignore) { ignoreAnchorPointForPosition(ignore); }
    virtual bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }

    // Children -----------------------------------------------------------------------------
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    /** The first child with the tag, or null. */
    virtual Node* getChildByTag(int tag) const;
    template <typename T>
    T getChildByTag(int tag) const {
        return static_cast<T>(getChildByTag(tag));
    }
    /** The first child with the name, or null. */
    virtual Node* getChildByName(const std::string& name) const;
    template <typename T>
    T getChildByName(const std::string& name) const {
        return static_cast<T>(getChildByName(name));
    }
    /**
     * Calls callback for each node matching name ("//name" searches the whole subtree, a plain
     * name only the children); stops when the callback returns true.
     */
    virtual void enumerateChildren(const std::string& name, std::function<bool(Node* node)> callback) const;
    virtual Vector<Node*>& getChildren() { return _children; }
    virtual const Vector<Node*>& getChildren() const { return _children; }
    virtual ssize_t getChildrenCount() const { return _children.size(); }
    virtual void setParent(Node* parent);
    virtual Node* getParent() { return _parent; }
    virtual const Node* getParent() const { return _parent; }

    virtual void removeFromParent();
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    virtual void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    virtual void reorderChild(Node* child, int localZOrder);
    /** Sorts the children by local z order, then order of arrival (done before each visit). */
    virtual void sortAllChildren();

    /** Stable sort of nodes by local z, then order of arrival. */
    template <typename _T>
    static void sortNodes(cocos2d::Vector<_T*>& nodes) {
        std::sort(std::begin(nodes), std::end(nodes), [](_T* n1, _T* n2) {
            return (n1->_localZOrder < n2->_localZOrder) ||
                   (n1->_localZOrder == n2->_localZOrder && n1->_orderOfArrival < n2->_orderOfArrival);
        });
    }

    // Identification and user data ----------------------------------------------------------
    virtual int getTag() const { return _tag; }
    virtual void setTag(int tag) { _tag = tag; }
    virtual const std::string& getName() const { return _name; }
    virtual void setName(const std::string& name) { _name = name; }
    virtual void* getUserData() { return _userData; }
    virtual const void* getUserData() const { return _userData; }
    virtual void setUserData(void* userData) { _userData = userData; }
    virtual Ref* getUserObject() { return _userObject; }
    virtual const Ref* getUserObject() const { return _userObject; }
    /** The node holds a reference on its user object. */
    virtual void setUserObject(Ref* userObject);

    // Drawing ------------------------------------------------------------------------------
    virtual GLProgram* getGLProgram() const;
    virtual void setGLProgram(GLProgram* glprogram);
    GLProgramState* getGLProgramState() const { return _glProgramState; }
    virtual void setGLProgramState(GLProgramState* glProgramState);
    unsigned short getCameraMask() const { return _cameraMask; }
    virtual void setCameraMask(unsigned short mask, bool applyChildren = true);

    virtual void draw(Renderer* renderer, const Mat4& transform, uint32_t flags);
    virtual void draw() final;
    /** Visits children with z < 0, draws this node, then visits the other children. */
    virtual void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags);
    virtual void visit() final;

    // Life cycle ---------------------------------------------------------------------------
    virtual bool isRunning() const { return _running; }
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    virtual void onExitTransitionDidStart();
    /** Stops all actions and timers of this node and its children. */
    virtual void cleanup();
    virtual Scene* getScene() const;

    void setOnEnterCallback(const std::function<void()>& callback) { lifeCallbacks().onEnter = callback; }
    const std::function<void()>& getOnEnterCallback() const;
    void setOnExitCallback(const std::function<void()>& callback) { lifeCallbacks().onExit = callback; }
    const std::function<void()>& getOnExitCallback() const;
    void setonEnterTransitionDidFinishCallback(const std::function<void()>& callback) {
        lifeCallbacks().onEnterTransitionDidFinish = callback;
    }
    void setonExitTransitionDidStartCallback(const std::function<void()>& callback) {
        lifeCallbacks().onExitTransitionDidStart = callback;
    }

    /** The axis-aligned box of the content rectangle in the parent's space. */
    virtual Rect getBoundingBox() const;
    CC_DEPRECATED_ATTRIBUTE Rect boundingBox() const { return getBoundingBox(); }

    // Events -------------------------------------------------------------------------------
    virtual void setEventDispatcher(EventDispatcher* dispatcher);
    virtual EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }

    // Actions ------------------------------------------------------------------------------
    virtual void setActionManager(ActionManager* actionManager);
    virtual ActionManager* getActionManager() { return _actionManager; }
    virtual const ActionManager* getActionManager() const { return _actionManager; }
    /** Starts the action now; on a node that is not running it waits until onEnter. */
    virtual Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    void stopActionsByFlags(unsigned int flags);
    Action* getActionByTag(int tag);
    ssize_t getNumberOfRunningActions() const;
    ssize_t getNumberOfRunningActionsByTag(int tag) const;

    // Scheduling ---------------------------------------------------------------------------
    virtual void setScheduler(Scheduler* scheduler);
    virtual Scheduler* getScheduler() { return _scheduler; }
    virtual const Scheduler* getScheduler() const { return _scheduler; }
    bool isScheduled(SEL_SCHEDULE selector) const;
    bool isScheduled(const std::string& key) const;
    /** Calls update(dt) every frame at priority 0. */
    void scheduleUpdate(void);
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate(void);
    void schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay);
    void schedule(SEL_SCHEDULE selector, float interval);
    void scheduleOnce(SEL_SCHEDULE selector, float delay);
    void scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key);
    void schedule(SEL_SCHEDULE selector);
    void schedule(const std::function<void(float)>& callback, const std::string& key);
    void schedule(const std::function<void(float)>& callback, float interval, const std::string& key);
    void schedule(const std::function<void(float)>& callback, float interval, unsigned int repeat, float delay,
                  const std::string& key);
    void unschedule(SEL_SCHEDULE selector);
    void unschedule(const std::string& key);
    virtual void unscheduleAllCallbacks();
    CC_DEPRECATED_ATTRIBUTE void unscheduleAllSelectors() { unscheduleAllCallbacks(); }
    /** Resumes timers, actions and event listeners of this node. */
    virtual void resume(void);
    virtual void pause(void);
    CC_DEPRECATED_ATTRIBUTE void resumeSchedulerAndActions() { resume(); }
    CC_DEPRECATED_ATTRIBUTE void pauseSchedulerAndActions() { pause(); }
    virtual void update(float delta);

    // Transforms ---------------------------------------------------------------------------
    virtual void updateTransform();
    virtual const Mat4& getNodeToParentTransform() const;
    virtual AffineTransform getNodeToParentAffineTransform() const;
    /** Transform from this node's space to ancestor's space. */
    virtual Mat4 getNodeToParentTransform(Node* ancestor) const;
    virtual AffineTransform getNodeToParentAffineTransform(Node* ancestor) const;
    virtual void setNodeToParentTransform(const Mat4& transform);
    virtual const Mat4& getParentToNodeTransform() const;
    virtual AffineTransform getParentToNodeAffineTransform() const;
    virtual Mat4 getNodeToWorldTransform() const;
    virtual AffineTransform getNodeToWorldAffineTransform() const;
    virtual Mat4 getWorldToNodeTransform() const;
    virtual AffineTransform getWorldToNodeAffineTransform() const;
    CC_DEPRECATED_ATTRIBUTE AffineTransform nodeToWorldTransform() const { return getNodeToWorldAffineTransform(); }

    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    /** Like convertToNodeSpace, relative to the anchor point. */
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(Touch* touch) const;
    Vec2 convertTouchToNodeSpaceAR(Touch* touch) const;

    void setAdditionalTransform(Mat4* additionalTransform);
    void setAdditionalTransform(const AffineTransform& additionalTransform);

    // Opacity and colour -------------------------------------------------------------------
    /** The node's own opacity (not multiplied by its parents'). */
    virtual GLubyte getOpacity() const { return _realOpacity; }
    /** The opacity drawn: own opacity times the cascaded opacity of the parents. */
    virtual GLubyte getDisplayedOpacity() const { return _displayedOpacity; }
    virtual void setOpacity(GLubyte opacity);
    virtual void updateDisplayedOpacity(GLubyte parentOpacity);
    virtual bool isCascadeOpacityEnabled() const { return _cascadeOpacityEnabled; }
    virtual void setCascadeOpacityEnabled(bool cascadeOpacityEnabled);
    virtual const Color3B& getColor() const { return _realColor; }
    virtual const Color3B& getDisplayedColor() const { return _displayedColor; }
    virtual void setColor(const Color3B& color);
    virtual void updateDisplayedColor(const Color3B& parentColor);
    virtual bool isCascadeColorEnabled() const { return _cascadeColorEnabled; }
    virtual void setCascadeColorEnabled(bool cascadeColorEnabled);
    virtual void setOpacityModifyRGB(bool value) { CC_UNUSED_PARAM(value); }
    virtual bool isOpacityModifyRGB() const { return false; }

    CC_CONSTRUCTOR_ACCESS : Node();
    virtual ~Node();

protected:
    void childrenAlloc(void);
    virtual void insertChild(Node* child, int z);
    void detachChild(Node* child, ssize_t index, bool doCleanup);
    Vec2 convertToWindowSpace(const Vec2& nodePoint) const;
    Mat4 transform(const Mat4& parentTransform);
    uint32_t processParentFlags(const Mat4& parentTransform, uint32_t parentFlags);
    virtual void updateCascadeOpacity();
    virtual void disableCascadeOpacity();
    virtual void updateCascadeColor();
    virtual void disableCascadeColor();
    virtual void updateColor() {}
    void addChildHelper(Node* child, int localZOrder, int tag, const std::string& name, bool setTag);
    void markTransformDirty();

    // What every frame's visit reads of every node, kept together at the front of the object (a
    // visit of a large tree is bound by the memory it touches).
    int _localZOrder;
    bool _visible;
    bool _transformUpdated;
    bool _contentSizeDirty;
    bool _reorderChildDirty;
    bool _usingNormalizedPosition;
    bool _normalizedPositionDirty;
    bool _running;
    Vector<Node*> _children;
    Node* _parent;

    float _rotationX;
    float _rotationY;
    float _rotationZ_X; // rotation about z seen along x: the node's rotation, or its x skew
    float _rotationZ_Y;

    float _scaleX;
    float _scaleY;
    float _scaleZ;

    Vec2 _position;
    float _positionZ;
    Vec2 _normalizedPosition;

    float _skewX;
    float _skewY;

    Vec2 _anchorPointInPoints;
    Vec2 _anchorPoint;

    Size _contentSize;

    Mat4 _modelViewTransform;

    mutable Mat4 _transform;
    mutable bool _transformDirty;
    mutable Mat4 _inverse;
    mutable bool _inverseDirty;
    mutable Mat4* _additionalTransform;
    mutable bool _additionalTransformDirty;

    float _globalZOrder;

    static int s_globalOrderOfArrival;
    int _orderOfArrival;

    Director* _director;

    int _tag;
    std::string _name;

    void* _userData;
    Ref* _userObject;

    GLProgramState* _glProgramState;

    Scheduler* _scheduler;
    ActionManager* _actionManager;
    EventDispatcher* _eventDispatcher;

    bool _ignoreAnchorPointForPosition;
    bool _isTransitionFinished;

    GLubyte _displayedOpacity;
    GLubyte _realOpacity;
    Color3B _displayedColor;
    Color3B _realColor;
    bool _cascadeColorEnabled;
    bool _cascadeOpacityEnabled;

    unsigned short _cameraMask;

    /** Life-cycle callbacks; few nodes have any, so they live apart (made when the first is set). */
    struct LifeCallbacks {
        std::function<void()> onEnter;
        std::function<void()> onExit;
        std::function<void()> onEnterTransitionDidFinish;
        std::function<void()> onExitTransitionDidStart;
    };
    LifeCallbacks& lifeCallbacks();
    std::unique_ptr<LifeCallbacks> _lifeCallbacks;

private:
    CC_DISALLOW_COPY_AND_ASSIGN(Node);
};

} // namespace cocos2d
