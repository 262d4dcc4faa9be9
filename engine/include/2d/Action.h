#pragma once
// Actions change a node over time. The ActionManager steps every running action once per frame
// with the scaled dt. Subclasses override startWithTarget, update(t), step, clone and reverse.

#include <string>

#include "base/Ref.h"
#include "math/Geometry.h"

namespace cocos2d {

class Node;

class Action : public Ref, public Clonable {
public:
    static const int INVALID_TAG = -1;

    virtual std::string description() const;
    /** A copy that has not started (pure in the original; engine actions all override it). */
    virtual Action* clone() const override;
    /** The action that undoes this one, or null when there is none. */
    virtual Action* reverse() const;
    virtual bool isDone() const;
    /** Called once before the first step; remembers the target and reads its start state. */
    virtual void startWithTarget(Node* target);
    /** Called when the action ends or is stopped; the target is forgotten. */
    virtual void stop();
    /** Advances by dt seconds of (scaled) time. */
    virtual void step(float dt);
    /** Applies progress t: 0 at the start, 1 at the end (ease actions may go beyond). */
    virtual void update(float time);

    Node* getTarget() const { return _target; }
    void setTarget(Node* target) { _target = target; }
    Node* getOriginalTarget() const { return _originalTarget; }
    void setOriginalTarget(Node* originalTarget) { _originalTarget = originalTarget; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }
    unsigned int getFlags() const { return _flags; }
    void setFlags(unsigned int flags) { _flags = flags; }

    CC_CONSTRUCTOR_ACCESS : Action();
    virtual ~Action();

protected:
    Node* _originalTarget;
    /** The node the action runs on; not retained (the ActionManager keeps the node alive). */
    Node* _target;
    int _tag;
    unsigned int _flags;

private:
    CC_DISALLOW_COPY_AND_ASSIGN(Action);
};

/** An action with a duration in seconds. */
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }

    virtual FiniteTimeAction* reverse() const override;
    virtual FiniteTimeAction* clone() const override;

    CC_CONSTRUCTOR_ACCESS : FiniteTimeAction() : _duration(0) {}
    virtual ~FiniteTimeAction() {}

protected:
    float _duration;

private:
    CC_DISALLOW_COPY_AND_ASSIGN(FiniteTimeAction);
};

class ActionInterval;

/** Runs an inner action faster or slower (speed 2 = twice as fast). */
class Speed : public Action {
public:
    static Speed* create(ActionInterval* action, float speed);

    float getSpeed() const { return _speed; }
    void setSpeed(float speed) { _speed = speed; }
    void setInnerAction(ActionInterval* action);
    ActionInterval* getInnerAction() const { return _innerAction; }

    virtual Speed* clone() const override;
    virtual Speed* reverse() const override;
    virtual void startWithTarget(Node* target) override;
    virtual void stop() override;
    virtual void step(float dt) override;
    virtual bool isDone() const override;

    CC_CONSTRUCTOR_ACCESS : Speed();
    virtual ~Speed();
    bool initWithAction(ActionInterval* action, float speed);

protected:
    float _speed;
    ActionInterval* _innerAction;

private:
    CC_DISALLOW_COPY_AND_ASSIGN(Speed);
};

/** Keeps the target (a layer) positioned so that followedNode stays in the middle. */
class Follow : public Action {
public:
    static Follow* create(Node* followedNode, const Rect& rect = Rect::ZERO);

    bool isBoundarySet() const { return _boundarySet; }
    void setBoundarySet(bool value) { _boundarySet = value; }

    virtual Follow* clone() const override;
    virtual Follow* reverse() const override;
    virtual void step(float dt) override;
    virtual bool isDone() const override;
    virtual void stop() override;

    CC_CONSTRUCTOR_ACCESS : Follow();
    virtual ~Follow();
    bool initWithTarget(Node* followedNode, const Rect& rect = Rect::ZERO);

protected:
    Node* _followedNode;
    bool _boundarySet;
    bool _boundaryFullyCovered;
    Vec2 _halfScreenSize;
    Vec2 _fullScreenSize;
    float _leftBoundary;
    float _rightBoundary;
    float _topBoundary;
    float _bottomBoundary;
    Rect _worldRect;

private:
    CC_DISALLOW_COPY_AND_ASSIGN(Follow);
};

} // namespace cocos2d
