/*
 * Declares actions that take effect in one go. ActionInstant overrides step, update and isDone on
 * a FiniteTimeAction whose duration starts at zero. Each subclass puts its single effect in update
 * and keeps any setting it needs in a field filled by its init method. CallFunc stores either a
 * std::function or a Ref target with a member selector. CallFuncN builds on it to hand the target
 * node to a callback of its own through an overridden execute.
 */
#pragma once
// Instant actions: they act once, at the moment a Sequence (or the ActionManager) reaches them.

#include <functional>

#include "2d/Action.h"

namespace cocos2d {

// Unlike its subclasses, it declares no CC_CONSTRUCTOR_ACCESS constructor and no copy ban of its
// own.
class ActionInstant : public FiniteTimeAction {
public:
    virtual ActionInstant* clone() const override;
    virtual ActionInstant* reverse() const override;
    virtual bool isDone() const override;
    virtual void step(float dt) override;
    virtual void update(float time) override;
};

class Show : public ActionInstant {
public:
    static Show* create();
    virtual void update(float time) override;
    // Typed ActionInstant* rather than Show*, so the action that undoes a Show need not be a Show.
    virtual ActionInstant* reverse() const override;
    virtual Show* clone() const override;

    CC_CONSTRUCTOR_ACCESS : Show() {}
    virtual ~Show() {}

private:
    CC_DISALLOW_COPY_AND_ASSIGN(Show);
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    virtual void update(float time) override;
    virtual ActionInstant* reverse() const override;
    virtual Hide* clone() const override;

    CC_CONSTRUCTOR_ACCESS : Hide() {}
    virtual ~Hide() {}

private:
    CC_DISALLOW_COPY_AND_ASSIGN(Hide);
};

class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();
    virtual void update(float time) override;
    // Typed ToggleVisibility*, so the undoing action is of the same class.
    virtual ToggleVisibility* reverse() const override;
    virtual ToggleVisibility* clone() const override;

    CC_CONSTRUCTOR_ACCESS : ToggleVisibility() {}
    virtual ~ToggleVisibility() {}

private:
    CC_DISALLOW_COPY_AND_ASSIGN(ToggleVisibility);
};

/** Removes the target from its parent (with cleanup by default). */
class RemoveSelf : public ActionInstant {
public:
    // The constructor also defaults the flag to true, so a RemoveSelf made either way cleans up
    // unless false is passed.
    static RemoveSelf* create(bool isNeedCleanUp = true);
    virtual void update(float time) override;
    virtual RemoveSelf* clone() const override;
    virtual RemoveSelf* reverse() const override;

    CC_CONSTRUCTOR_ACCESS : RemoveSelf() : _isNeedCleanUp(true) {}
    virtual ~RemoveSelf() {}
    bool init(bool isNeedCleanUp);

protected:
    bool _isNeedCleanUp;

private:
    CC_DISALLOW_COPY_AND_ASSIGN(RemoveSelf);
};

/** Flips a Sprite horizontally (needs the target to be a Sprite). */
class FlipX : public ActionInstant {
public:
    static FlipX* create(bool x);
    virtual void update(float time) override;
    virtual FlipX* reverse() const override;
    virtual FlipX* clone() const override;

    CC_CONSTRUCTOR_ACCESS : FlipX() : _flipX(false) {}
    virtual ~FlipX() {}
    bool initWithFlipX(bool x);

protected:
    bool _flipX;

private:
    CC_DISALLOW_COPY_AND_ASSIGN(FlipX);
};

/** Flips a Sprite vertically (needs the target to be a Sprite). */
class FlipY : public ActionInstant {
public:
    static FlipY* create(bool y);
    virtual void update(float time) override;
    virtual FlipY* reverse() const override;
    virtual FlipY* clone() const override;

    CC_CONSTRUCTOR_ACCESS : FlipY() : _flipY(false) {}
    virtual ~FlipY() {}
    bool initWithFlipY(bool y);

protected:
    bool _flipY;

private:
    CC_DISALLOW_COPY_AND_ASSIGN(FlipY);
};

/** Puts the target at a position. */
class Place : public ActionInstant {
public:
    static Place* create(const Vec2& pos);
    virtual void update(float time) override;
    virtual Place* reverse() const override;
    virtual Place* clone() const override;

    CC_CONSTRUCTOR_ACCESS : Place() {}
    virtual ~Place() {}
    bool initWithPosition(const Vec2& pos);

protected:
    Vec2 _position;

private:
    CC_DISALLOW_COPY_AND_ASSIGN(Place);
};

/** Calls a function (or a member selector of a target). */
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(const std::function<void()>& func);
    static CallFunc* create(Ref* target, SEL_CallFunc selector);

    virtual void execute();
    Ref* getTargetCallback() { return _selectorTarget; }
    void setTargetCallback(Ref* sel);

    virtual void update(float time) override;
    virtual CallFunc* reverse() const override;
    virtual CallFunc* clone() const override;

    // The selector union is initialised through its _callFunc member.
    CC_CONSTRUCTOR_ACCESS : CallFunc() : _selectorTarget(nullptr), _callFunc(nullptr), _function(nullptr) {}
    virtual ~CallFunc();
    bool initWithFunction(const std::function<void()>& func);
    bool initWithTarget(Ref* target);

protected:
    /** Retained while the action exists. */
    Ref* _selectorTarget;
    // _callFunc and _callFuncN share storage, so only the member last written may be read.
    union {
        SEL_CallFunc _callFunc;
        SEL_CallFuncN _callFuncN;
    };
    std::function<void()> _function;

private:
    CC_DISALLOW_COPY_AND_ASSIGN(CallFunc);
};

/** Calls a function with the target node as its argument. */
class CallFuncN : public CallFunc {
public:
    static CallFuncN* create(const std::function<void(Node*)>& func);
    static CallFuncN* create(Ref* target, SEL_CallFuncN selector);

    // Overridden. CallFuncN keeps its node-taking callback in _functionN, not in CallFunc's
    // _function.
    virtual void execute() override;
    virtual CallFuncN* clone() const override;

    CC_CONSTRUCTOR_ACCESS : CallFuncN() : _functionN(nullptr) {}
    virtual ~CallFuncN() {}
    // Hides CallFunc::initWithFunction(std::function<void()>) by C++ name hiding, so through this
    // name a CallFuncN can only be initialised with a function that takes a Node.
    bool initWithFunction(const std::function<void(Node*)>& func);
    // Likewise hides CallFunc::initWithTarget(Ref*), so the selector must be passed here together
    // with the target.
    bool initWithTarget(Ref* target, SEL_CallFuncN func);

protected:
    // Null from the constructor.
    std::function<void(Node*)> _functionN;

private:
    CC_DISALLOW_COPY_AND_ASSIGN(CallFuncN);
};

} // namespace cocos2d
