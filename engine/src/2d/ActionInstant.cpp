/*
 * Instant actions apply a single change to their target node, such as visibility, removal,
 * position or a callback, and finish in the same step they start. `step` ignores the frame time
 * and calls `update(1)`, and `isDone` reports true, so each action is finished right after its
 * first step. Every factory allocates with nothrow, runs its init and hands the object to
 * `autoreleased`, which returns it autoreleased or deletes it and returns nullptr. `clone` and
 * `reverse` build fresh instances through the same factories.
 */
#include "2d/ActionInstant.h"

#include "2d/Node.h"

namespace cocos2d {

namespace {
// Takes a freshly allocated action and the result of its init. On success the action goes to the
// autorelease pool and is returned; otherwise it is deleted (deleting nullptr does nothing) and
// nullptr is returned. Callers write `ret && ret->init(...)` so that init is never called on a
// failed allocation.
template <class T>
T* autoreleased(T* action, bool ok) {
    if (action && ok) {
        action->autorelease();
        return action;
    }
    delete action;
    return nullptr;
}
} // namespace

// Subclasses that do not override this get nullptr, so callers that clone must handle a null
// result.
ActionInstant* ActionInstant::clone() const {
    CCLOG("ActionInstant::clone: this action class does not copy itself");
    return nullptr;
}

ActionInstant* ActionInstant::reverse() const {
    CCLOG("ActionInstant::reverse: this action class has no reverse");
    return nullptr;
}

// Reporting done at once lets the runner drop the action after its single step.
bool ActionInstant::isDone() const {
    return true;
}

// Each call applies the end state, whatever dt is.
void ActionInstant::step(float dt) {
    CC_UNUSED_PARAM(dt);
    update(1);
}

void ActionInstant::update(float time) {
    CC_UNUSED_PARAM(time);
}

// Show, Hide, ToggleVisibility -----------------------------------------------------------------

Show* Show::create() {
    Show* ret = new (std::nothrow) Show();
    return autoreleased(ret, ret != nullptr);
}

// A null target makes this a no-op; the same guard appears in every update below.
void Show::update(float time) {
    CC_UNUSED_PARAM(time);
    if (_target)
        _target->setVisible(true);
}

// The reverse is a new, independent Hide, not a copy that is linked to this action.
ActionInstant* Show::reverse() const {
    return Hide::create();
}

Show* Show::clone() const {
    return Show::create();
}

Hide* Hide::create() {
    Hide* ret = new (std::nothrow) Hide();
    return autoreleased(ret, ret != nullptr);
}

void Hide::update(float time) {
    CC_UNUSED_PARAM(time);
    if (_target)
        _target->setVisible(false);
}

ActionInstant* Hide::reverse() const {
    return Show::create();
}

Hide* Hide::clone() const {
    return Hide::create();
}

ToggleVisibility* ToggleVisibility::create() {
    ToggleVisibility* ret = new (std::nothrow) ToggleVisibility();
    return autoreleased(ret, ret != nullptr);
}

// The action reads the current visibility, so the result depends on the state at run time; its
// reverse is another toggle, which flips it back.
void ToggleVisibility::update(float time) {
    CC_UNUSED_PARAM(time);
    if (_target)
        _target->setVisible(!_target->isVisible());
}

ToggleVisibility* ToggleVisibility::reverse() const {
    return ToggleVisibility::create();
}

ToggleVisibility* ToggleVisibility::clone() const {
    return ToggleVisibility::create();
}

// RemoveSelf ---------------------------------------------------------------------------------

RemoveSelf* RemoveSelf::create(bool isNeedCleanUp) {
    RemoveSelf* ret = new (std::nothrow) RemoveSelf();
    // Init only stores the flag and returns true, so create fails only when allocation fails.
    return autoreleased(ret, ret && ret->init(isNeedCleanUp));
}

bool RemoveSelf::init(bool isNeedCleanUp) {
    _isNeedCleanUp = isNeedCleanUp;
    return true;
}

void RemoveSelf::update(float time) {
    CC_UNUSED_PARAM(time);
    if (_target)
        _target->removeFromParentAndCleanup(_isNeedCleanUp);
}

RemoveSelf* RemoveSelf::reverse() const {
    return RemoveSelf::create(_isNeedCleanUp);
}

RemoveSelf* RemoveSelf::clone() const {
    return RemoveSelf::create(_isNeedCleanUp);
}

// Place --------------------------------------------------------------------------------------

Place* Place::create(const Vec2& pos) {
    Place* ret = new (std::nothrow) Place();
    return autoreleased(ret, ret && ret->initWithPosition(pos));
}

bool Place::initWithPosition(const Vec2& pos) {
    _position = pos;
    return true;
}

Place* Place::clone() const {
    return Place::create(_position);
}

// A fixed position has no opposite, so the reverse places the target at the same position again.
Place* Place::reverse() const {
    return clone();
}

void Place::update(float time) {
    CC_UNUSED_PARAM(time);
    if (_target)
        _target->setPosition(_position);
}

// CallFunc, CallFuncN -------------------------------------------------------------------------

CallFunc* CallFunc::create(const std::function<void()>& func) {
    CallFunc* ret = new (std::nothrow) CallFunc();
    return autoreleased(ret, ret && ret->initWithFunction(func));
}

// This form does not use `autoreleased` because the selector must be stored after init, and only
// when init succeeds.
CallFunc* CallFunc::create(Ref* selectorTarget, SEL_CallFunc selector) {
    CallFunc* ret = new (std::nothrow) CallFunc();
    if (ret && ret->initWithTarget(selectorTarget)) {
        ret->_callFunc = selector;
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

bool CallFunc::initWithFunction(const std::function<void()>& func) {
    _function = func;
    return true;
}

// The new target is retained before the old one is released, so passing the object already held
// never drops its count to zero in between.
bool CallFunc::initWithTarget(Ref* target) {
    if (target)
        target->retain();
    if (_selectorTarget)
        _selectorTarget->release();
    _selectorTarget = target;
    return true;
}

CallFunc::~CallFunc() {
    CC_SAFE_RELEASE(_selectorTarget);
}

// The selector pair takes priority over the function when both are set, matching the order in
// `execute`.
CallFunc* CallFunc::clone() const {
    auto a = new (std::nothrow) CallFunc();
    if (_selectorTarget) {
        a->initWithTarget(_selectorTarget);
        a->_callFunc = _callFunc;
    } else if (_function) {
        a->initWithFunction(_function);
    }
    a->autorelease();
    return a;
}

CallFunc* CallFunc::reverse() const {
    return this->clone();
}

void CallFunc::update(float time) {
    CC_UNUSED_PARAM(time);
    this->execute();
}

// The selector runs only when both the selector and its target are set; otherwise the function
// runs if present; with neither, nothing happens.
void CallFunc::execute() {
    if (_callFunc && _selectorTarget)
        (_selectorTarget->*_callFunc)();
    else if (_function)
        _function();
}

// The identity check skips a needless retain and release when the same object is passed again.
void CallFunc::setTargetCallback(Ref* sel) {
    if (sel != _selectorTarget) {
        CC_SAFE_RETAIN(sel);
        CC_SAFE_RELEASE(_selectorTarget);
        _selectorTarget = sel;
    }
}

CallFuncN* CallFuncN::create(const std::function<void(Node*)>& func) {
    auto ret = new (std::nothrow) CallFuncN();
    return autoreleased(ret, ret && ret->initWithFunction(func));
}

CallFuncN* CallFuncN::create(Ref* selectorTarget, SEL_CallFuncN selector) {
    CallFuncN* ret = new (std::nothrow) CallFuncN();
    return autoreleased(ret, ret && ret->initWithTarget(selectorTarget, selector));
}

// The node that runs this action is passed to the callback, and it can be nullptr if the action
// runs without a target.
void CallFuncN::execute() {
    if (_callFuncN && _selectorTarget)
        (_selectorTarget->*_callFuncN)(_target);
    else if (_functionN)
        _functionN(_target);
}

bool CallFuncN::initWithFunction(const std::function<void(Node*)>& func) {
    _functionN = func;
    return true;
}

// Retaining the selector target is left to `CallFunc::initWithTarget`; the node selector is stored
// only if that succeeds.
bool CallFuncN::initWithTarget(Ref* selectorTarget, SEL_CallFuncN selector) {
    if (CallFunc::initWithTarget(selectorTarget)) {
        _callFuncN = selector;
        return true;
    }
    return false;
}

// Copies either the selector form or the function form, whichever is set, with the selector taking
// priority as in `execute`.
CallFuncN* CallFuncN::clone() const {
    auto a = new (std::nothrow) CallFuncN();
    if (_selectorTarget)
        a->initWithTarget(_selectorTarget, _callFuncN);
    else if (_functionN)
        a->initWithFunction(_functionN);
    a->autorelease();
    return a;
}

} // namespace cocos2d
