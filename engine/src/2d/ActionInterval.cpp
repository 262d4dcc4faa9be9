/*
 * Interval actions spread a change over a duration. `ActionInterval::step` turns the elapsed time
 * into a fraction t between 0 and 1 and passes it to `update`. Each subclass records the target's
 * starting state in `startWithTarget` and interpolates from that state in `update`. Composite
 * actions (`Sequence`, `Spawn`, `Repeat`, `RepeatForever`, `ReverseTime`, `TargetedAction`) hold
 * inner actions and drive them directly through `startWithTarget`, `update`, `step` and `stop`.
 * The expected order is create (which runs init), then `startWithTarget`, then steps, then `stop`.
 * `clone` and `reverse` return new autoreleased actions, or nullptr when the class has no reverse
 * or a creation fails.
 */
#include "2d/ActionInterval.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdarg>

#include "2d/ActionInstant.h"
#include "2d/Node.h"

namespace cocos2d {

namespace {
// Takes a freshly allocated action and the result of its init. On success the action is
// autoreleased and returned; otherwise it is deleted and nullptr is returned. The `ok` argument is
// written as `ret && ret->init(...)` so init never runs on a failed allocation.
template <class T>
T* autoreleased(T* action, bool ok) {
    if (action && ok) {
        action->autorelease();
        return action;
    }
    delete action;
    return nullptr;
}

// Reads arguments until the first nullptr, so every variadic list must end with nullptr. A null
// first argument yields an empty vector, and the composite's init then fails.
Vector<FiniteTimeAction*> collect(FiniteTimeAction* first, va_list args) {
    Vector<FiniteTimeAction*> actions;
    for (FiniteTimeAction* now = first; now != nullptr; now = va_arg(args, FiniteTimeAction*))
        actions.pushBack(now);
    return actions;
}

// Copies are made in the same order, which `Sequence` relies on for its start offsets.
Vector<FiniteTimeAction*> cloneAll(const Vector<FiniteTimeAction*>& actions) {
    Vector<FiniteTimeAction*> copies;
    for (auto* action : actions)
        copies.pushBack(action->clone());
    return copies;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// ActionInterval

bool ActionInterval::initWithDuration(float d) {
    // Negative durations are clamped to 0. The elapsed time and first-tick flag are reset so a
    // re-initialised action starts from the beginning.
    _duration = d > 0 ? d : 0;
    _elapsed = 0;
    _firstTick = true;
    return true;
}

bool ActionInterval::isDone() const {
    // A zero-duration action reports done after its first step, because elapsed is then 0 and 0 >=
    // 0.
    return _elapsed >= _duration;
}

// Worked example with duration 2: the first step gives t 0; a following step of 0.5 gives 0.25;
// once elapsed reaches 2.4, t is clamped to 1.
void ActionInterval::step(float dt) {
    // The first step after starting counts as no time: it applies the start state.
    if (_firstTick) {
        _firstTick = false;
        _elapsed = 0;
    } else {
        _elapsed += dt;
    }
    // A zero duration applies the end state at once.
    float t = _duration > 0 ? std::max(0.0f, std::min(1.0f, _elapsed / _duration)) : 1.0f;
    this->update(t);
}

void ActionInterval::setAmplitudeRate(float amp) {
    CC_UNUSED_PARAM(amp);
    CCLOG("ActionInterval::setAmplitudeRate: override me");
}

float ActionInterval::getAmplitudeRate() {
    CCLOG("ActionInterval::getAmplitudeRate: override me");
    return 0;
}

// Resetting here lets the same action be started again on another run and begin from t 0.
void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _elapsed = 0.0f;
    _firstTick = true;
}

// Subclasses without a reverse return nullptr, and composites propagate that result as nullptr for
// the whole composite.
ActionInterval* ActionInterval::reverse() const {
    CCLOG("ActionInterval::reverse: this action class has no reverse");
    return nullptr;
}

ActionInterval* ActionInterval::clone() const {
    CCLOG("ActionInterval::clone: this action class does not copy itself");
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Sequence

Sequence::Sequence() : _last(-1), _lastDone(false) {}

// The parts are held in `_actions`, so nothing is released here by hand.
Sequence::~Sequence() {}

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* actionOne, FiniteTimeAction* actionTwo) {
    Sequence* sequence = new (std::nothrow) Sequence();
    return autoreleased(sequence, sequence && sequence->initWithTwoActions(actionOne, actionTwo));
}

// The list must end with nullptr, because `collect` reads until it finds one.
Sequence* Sequence::create(FiniteTimeAction* action1, ...) {
    va_list params;
    va_start(params, action1);
    Sequence* ret = Sequence::createWithVariableList(action1, params);
    va_end(params);
    return ret;
}

Sequence* Sequence::createWithVariableList(FiniteTimeAction* action1, va_list args) {
    return Sequence::create(collect(action1, args));
}

Sequence* Sequence::create(const Vector<FiniteTimeAction*>& arrayOfActions) {
    Sequence* sequence = new (std::nothrow) Sequence();
    return autoreleased(sequence, sequence && sequence->init(arrayOfActions));
}

// Both parts are required; a null one fails init, and create then returns nullptr.
bool Sequence::initWithTwoActions(FiniteTimeAction* actionOne, FiniteTimeAction* actionTwo) {
    if (actionOne == nullptr || actionTwo == nullptr) {
        CCLOG("Sequence: an action is null");
        return false;
    }
    Vector<FiniteTimeAction*> actions;
    actions.pushBack(actionOne);
    actions.pushBack(actionTwo);
    return init(actions);
}

// `_starts[i]` is the time offset at which part i begins; negative part durations count as zero.
// Example: durations 1, 0 and 2 give starts 0, 1 and 1, and a total of 3. The total becomes this
// sequence's duration.
bool Sequence::init(const Vector<FiniteTimeAction*>& arrayOfActions) {
    if (arrayOfActions.empty()) {
        CCLOG("Sequence: no actions");
        return false;
    }
    _actions = arrayOfActions;
    _starts.clear();
    float total = 0;
    for (auto* action : _actions) {
        _starts.push_back(total);
        total += std::max(0.0f, action->getDuration());
    }
    ActionInterval::initWithDuration(total);
    return true;
}

Sequence* Sequence::clone() const {
    return Sequence::create(cloneAll(_actions));
}

// The parts are reversed and put in the opposite order. If any part has no reverse, the whole
// sequence returns nullptr.
Sequence* Sequence::reverse() const {
    Vector<FiniteTimeAction*> reversed;
    for (ssize_t i = _actions.size() - 1; i >= 0; --i) {
        FiniteTimeAction* r = _actions.at(i)->reverse();
        if (!r)
            return nullptr;
        reversed.pushBack(r);
    }
    return Sequence::create(reversed);
}

// With a null target nothing starts. `_last` = -1 means no part has started yet, and `_lastDone`
// tracks whether the part at `_last` has already been completed and stopped.
void Sequence::startWithTarget(Node* target) {
    if (target == nullptr)
        return;
    ActionInterval::startWithTarget(target);
    _last = -1;
    _lastDone = false;
}

// Only a part that started and was not completed is stopped here; completed parts were already
// stopped inside update, and stopping them again is avoided.
void Sequence::stop() {
    if (_last >= 0 && !_lastDone)
        _actions.at(_last)->stop();
    ActionInterval::stop();
}

// T is the time since the sequence started. Every part whose end T has passed is completed
// (update(1) and stop) in order, so an overshoot runs on into the following parts and instant
// parts run exactly once; the part T falls in gets its fraction.
void Sequence::update(float t) {
    // T is absolute time within the sequence, so each part is compared against its start offset in
    // `_starts`.
    const int count = static_cast<int>(_actions.size());
    const float T = t * _duration;

    // Moving back (ease curves can): undo the current part and restart an earlier one.
    if (_last > 0 && T < _starts[_last]) {
        // The current part is undone only if it has not completed and has a duration; an instant
        // part that already ran is not undone.
        FiniteTimeAction* current = _actions.at(_last);
        if (!_lastDone && current->getDuration() > 0) {
            current->update(0);
            current->stop();
        }
        // Searches backward for the part whose start T has reached, never below part 0. Example:
        // with starts 0, 1 and 3, `_last` 2 and T 0.5, the search moves to part 1, then to part 0.
        // That part is restarted with `startWithTarget`.
        int back = _last - 1;
        while (back > 0 && T < _starts[back])
            --back;
        FiniteTimeAction* earlier = _actions.at(back);
        earlier->startWithTarget(_target);
        _last = back;
        _lastDone = false;
    }

    // Resumes at the part that is already running, or at the first part if none has started.
    int i = _last < 0 ? 0 : _last;
    while (i < count) {
        FiniteTimeAction* action = _actions.at(i);
        const float start = _starts[i];
        const float duration = std::max(0.0f, action->getDuration());
        // A part that is not current starts only once T reaches its offset; otherwise the walk
        // stops, and later parts wait.
        if (i != _last) {
            if (T < start)
                break;
            action->startWithTarget(_target);
            _last = i;
            _lastDone = false;
        }
        // A part that has already completed is skipped, so it never gets a second update(1) or
        // stop.
        if (_lastDone) {
            ++i;
            continue;
        }
        // The last part with a nonzero duration completes only when t reaches 1, so float rounding
        // in `t * _duration` cannot end the sequence early. Instant parts complete as soon as T
        // reaches them. Example: parts of 1s and 2s, t 0.5, T 1.5: part 0 (end 1) gets update(1)
        // and stop, and part 1 starts and receives (1.5 - 1) / 2 = 0.25.
        const bool isLast = i == count - 1;
        if (T >= start + duration && (!isLast || t >= 1.0f || duration == 0)) {
            action->update(1.0f);
            action->stop();
            _lastDone = true;
            ++i;
            continue;
        }
        // The part's own fraction is clamped below at 0, and an instant part receives 1.
        action->update(duration > 0 ? std::max(0.0f, (T - start) / duration) : 1.0f);
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// Repeat

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    Repeat* repeat = new (std::nothrow) Repeat();
    return autoreleased(repeat, repeat && repeat->initWithAction(action, times));
}

// A null inner action fails init. The total duration is the inner duration times the count: an
// inner action of 0.5 repeated 3 times gives 1.5, and a count of 0 gives 0. The inner action is
// retained and released in the destructor.
bool Repeat::initWithAction(FiniteTimeAction* action, unsigned int times) {
    if (action == nullptr)
        return false;
    float d = std::max(0.0f, action->getDuration()) * times;
    ActionInterval::initWithDuration(d);
    _times = times;
    _innerAction = action;
    action->retain();
    _total = 0;
    return true;
}

Repeat::~Repeat() {
    CC_SAFE_RELEASE(_innerAction);
}

// The new action is retained before the old one is released, and the same object is ignored, so
// its count never drops in between.
void Repeat::setInnerAction(FiniteTimeAction* action) {
    if (_innerAction != action) {
        CC_SAFE_RETAIN(action);
        CC_SAFE_RELEASE(_innerAction);
        _innerAction = action;
    }
}

Repeat* Repeat::clone() const {
    return Repeat::create(_innerAction->clone(), _times);
}

// Repeats the reversed inner action the same number of times, or gives nullptr if the inner action
// has no reverse.
Repeat* Repeat::reverse() const {
    FiniteTimeAction* r = _innerAction->reverse();
    return r ? Repeat::create(r, _times) : nullptr;
}

// The completed-round count is cleared and the first round is started. `_innerStarted` records
// whether the inner action has a run that has not yet been stopped.
void Repeat::startWithTarget(Node* target) {
    _total = 0;
    ActionInterval::startWithTarget(target);
    _innerAction->startWithTarget(target);
    _innerStarted = true;
}

// The inner action is stopped only if a round is running, because completed rounds were stopped in
// update.
void Repeat::stop() {
    if (_innerStarted)
        _innerAction->stop();
    _innerStarted = false;
    ActionInterval::stop();
}

void Repeat::update(float t) {
    // `due` is the number of rounds whose end time has passed. Example: inner 0.5, count 3
    // (duration 1.5), t 0.6: T is 0.9, floor(0.9 / 0.5) = 1, so round 0 completes, and round 1
    // gets (0.9 - 0.5) / 0.5 = 0.8. At t >= 1, or with a zero inner duration, every round is due.
    const float innerDuration = std::max(0.0f, _innerAction->getDuration());
    unsigned int due;
    if (t >= 1.0f || innerDuration <= 0)
        due = _times;
    else
        due = std::min(_times, static_cast<unsigned int>(std::floor(t * _duration / innerDuration)));

    // Complete every round that is over; each round ends with update(1) and stop.
    while (_total < due) {
        // A round that is not running is started before it completes, so even a skipped-over round
        // receives start, update(1) and stop.
        if (!_innerStarted) {
            _innerAction->startWithTarget(_target);
            _innerStarted = true;
        }
        _innerAction->update(1.0f);
        _innerAction->stop();
        _innerStarted = false;
        ++_total;
    }
    // When the inner duration is zero, the loop above has already completed every round, so this
    // branch and its division are not reached.
    if (_total < _times) {
        if (!_innerStarted) {
            _innerAction->startWithTarget(_target);
            _innerStarted = true;
        }
        float fraction = (t * _duration - _total * innerDuration) / innerDuration;
        _innerAction->update(std::max(0.0f, std::min(1.0f, fraction)));
    }
}

// Done is judged by completed rounds rather than elapsed time, so the action finishes only after
// the final round's update(1) and stop.
bool Repeat::isDone() const {
    return _total == _times;
}

// ---------------------------------------------------------------------------------------------
// RepeatForever

RepeatForever::~RepeatForever() {
    CC_SAFE_RELEASE(_innerAction);
}

RepeatForever* RepeatForever::create(ActionInterval* action) {
    RepeatForever* ret = new (std::nothrow) RepeatForever();
    return autoreleased(ret, ret && ret->initWithAction(action));
}

// A null inner action fails init; the inner action is retained and released in the destructor.
bool RepeatForever::initWithAction(ActionInterval* action) {
    if (action == nullptr)
        return false;
    action->retain();
    _innerAction = action;
    return true;
}

// Retains the new action before releasing the old one, and ignores the same object.
void RepeatForever::setInnerAction(ActionInterval* action) {
    if (_innerAction != action) {
        CC_SAFE_RETAIN(action);
        CC_SAFE_RELEASE(_innerAction);
        _innerAction = action;
    }
}

RepeatForever* RepeatForever::clone() const {
    return RepeatForever::create(_innerAction->clone());
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _innerAction->startWithTarget(target);
}

// Forwards the frame time to the inner action. When a round ends, the overshoot carries into the
// next round. Example: duration 1 and elapsed 1.3 give diff 0.3; elapsed 3.5 gives 2.5, and fmod
// reduces it to 0.5. The restart is followed by step(0) because the first step after a start
// ignores dt, and only then is the leftover applied.
void RepeatForever::step(float dt) {
    _innerAction->step(dt);
    if (_innerAction->isDone()) {
        // Carry the time beyond the end of this round into the next one.
        float duration = _innerAction->getDuration();
        float diff = _innerAction->getElapsed() - duration;
        if (duration <= 0)
            diff = 0;
        else if (diff > duration)
            diff = std::fmod(diff, duration);
        _innerAction->startWithTarget(_target);
        _innerAction->step(0.0f);
        _innerAction->step(diff);
    }
}

// It never reports done, so it runs until it is stopped from outside.
bool RepeatForever::isDone() const {
    return false;
}

// Wraps the reversed inner action, or gives nullptr if the inner action has no reverse.
RepeatForever* RepeatForever::reverse() const {
    ActionInterval* r = _innerAction->reverse();
    return r ? RepeatForever::create(r) : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Spawn

Spawn* Spawn::create(FiniteTimeAction* action1, ...) {
    va_list params;
    va_start(params, action1);
    Spawn* ret = Spawn::createWithVariableList(action1, params);
    va_end(params);
    return ret;
}

Spawn* Spawn::createWithVariableList(FiniteTimeAction* action1, va_list args) {
    return Spawn::create(collect(action1, args));
}

Spawn* Spawn::create(const Vector<FiniteTimeAction*>& arrayOfActions) {
    Spawn* ret = new (std::nothrow) Spawn();
    return autoreleased(ret, ret && ret->init(arrayOfActions));
}

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* action1, FiniteTimeAction* action2) {
    Spawn* spawn = new (std::nothrow) Spawn();
    return autoreleased(spawn, spawn && spawn->initWithTwoActions(action1, action2));
}

// Both actions are required; a null one fails init.
bool Spawn::initWithTwoActions(FiniteTimeAction* action1, FiniteTimeAction* action2) {
    if (action1 == nullptr || action2 == nullptr)
        return false;
    Vector<FiniteTimeAction*> actions;
    actions.pushBack(action1);
    actions.pushBack(action2);
    return init(actions);
}

// All children run in parallel from time 0, so the spawn lasts as long as its longest child. Child
// durations below 0 cannot make the total negative, because the running maximum starts at 0.
bool Spawn::init(const Vector<FiniteTimeAction*>& arrayOfActions) {
    if (arrayOfActions.empty())
        return false;
    _actions = arrayOfActions;
    float longest = 0;
    for (auto* action : _actions)
        longest = std::max(longest, action->getDuration());
    ActionInterval::initWithDuration(longest);
    return true;
}

Spawn::~Spawn() {}

Spawn* Spawn::clone() const {
    return Spawn::create(cloneAll(_actions));
}

// Each child is reversed in place, in the same order. If any child has no reverse, the result is
// nullptr.
Spawn* Spawn::reverse() const {
    Vector<FiniteTimeAction*> reversed;
    for (auto* action : _actions) {
        FiniteTimeAction* r = action->reverse();
        if (!r)
            return nullptr;
        reversed.pushBack(r);
    }
    return Spawn::create(reversed);
}

// With a null target nothing starts. The per-child finished flags are reset, and every child
// starts on the same target.
void Spawn::startWithTarget(Node* target) {
    if (target == nullptr)
        return;
    ActionInterval::startWithTarget(target);
    _finished.assign(_actions.size(), false);
    for (auto* action : _actions)
        action->startWithTarget(target);
}

// Only unfinished children are stopped. All flags are then set, so a second stop does not stop any
// child again.
void Spawn::stop() {
    for (size_t i = 0; i < _finished.size(); ++i) {
        if (!_finished[i])
            _actions.at(i)->stop();
    }
    _finished.assign(_actions.size(), true);
    ActionInterval::stop();
}

void Spawn::update(float time) {
    // Each child gets its own fraction of the absolute time T, and it completes once, with
    // update(1) and stop, when T reaches its duration. Example: children of 1s and 2s at time 0.75
    // give T 1.5: the first child is finished, and the second gets 0.75.
    const float T = time * _duration;
    for (size_t i = 0; i < _finished.size(); ++i) {
        if (_finished[i])
            continue;
        FiniteTimeAction* action = _actions.at(i);
        float d = action->getDuration();
        if (d <= 0 || T >= d) {
            action->update(1.0f);
            action->stop();
            _finished[i] = true;
        } else {
            action->update(std::max(0.0f, T / d));
        }
    }
}

// ---------------------------------------------------------------------------------------------
// RotateTo

RotateTo::RotateTo() : _is3D(false) {}

// A single angle sets both the X and Y skew targets, so `update` can use plain `setRotation`.
RotateTo* RotateTo::create(float duration, float dstAngle) {
    RotateTo* rotateTo = new (std::nothrow) RotateTo();
    return autoreleased(rotateTo, rotateTo && rotateTo->initWithDuration(duration, dstAngle, dstAngle));
}

RotateTo* RotateTo::create(float duration, float dstAngleX, float dstAngleY) {
    RotateTo* rotateTo = new (std::nothrow) RotateTo();
    return autoreleased(rotateTo, rotateTo && rotateTo->initWithDuration(duration, dstAngleX, dstAngleY));
}

RotateTo* RotateTo::create(float duration, const Vec3& dstAngle3D) {
    RotateTo* rotateTo = new (std::nothrow) RotateTo();
    return autoreleased(rotateTo, rotateTo && rotateTo->initWithDuration(duration, dstAngle3D));
}

// The 2D form sets only x and y; `_is3D` chooses which getters and setters are used.
bool RotateTo::initWithDuration(float duration, float dstAngleX, float dstAngleY) {
    ActionInterval::initWithDuration(duration);
    _dstAngle.x = dstAngleX;
    _dstAngle.y = dstAngleY;
    _is3D = false;
    return true;
}

bool RotateTo::initWithDuration(float duration, const Vec3& dstAngle3D) {
    ActionInterval::initWithDuration(duration);
    _dstAngle = dstAngle3D;
    _is3D = true;
    return true;
}

RotateTo* RotateTo::clone() const {
    auto a = new (std::nothrow) RotateTo();
    if (_is3D)
        a->initWithDuration(_duration, _dstAngle);
    else
        a->initWithDuration(_duration, _dstAngle.x, _dstAngle.y);
    a->autorelease();
    return a;
}

// The start angle is reduced into (-360, 360) keeping its sign, and the difference is wrapped into
// [-180, 180], so the turn takes the shorter way. Example: start 350 and target 10 give a
// difference of -340, which becomes +20; a start of 720 reduces to 0.
void RotateTo::calculateAngles(float& startAngle, float& diffAngle, float dstAngle) {
    if (startAngle > 0)
        startAngle = std::fmod(startAngle, 360.0f);
    else
        startAngle = std::fmod(startAngle, -360.0f);
    diffAngle = dstAngle - startAngle;
    if (diffAngle > 180)
        diffAngle -= 360;
    if (diffAngle < -180)
        diffAngle += 360;
}

// In 2D only the X and Y skews are read. The z difference is still computed, but only the 3D
// branch of update uses it.
void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (_is3D) {
        _startAngle = _target->getRotation3D();
    } else {
        _startAngle.x = _target->getRotationSkewX();
        _startAngle.y = _target->getRotationSkewY();
    }
    calculateAngles(_startAngle.x, _diffAngle.x, _dstAngle.x);
    calculateAngles(_startAngle.y, _diffAngle.y, _dstAngle.y);
    calculateAngles(_startAngle.z, _diffAngle.z, _dstAngle.z);
}

// When both axes share the same start and difference, a single `setRotation` is used; otherwise
// each skew is set separately.
void RotateTo::update(float time) {
    if (!_target)
        return;
    if (_is3D) {
        _target->setRotation3D(Vec3(_startAngle.x + _diffAngle.x * time, _startAngle.y + _diffAngle.y * time,
                                    _startAngle.z + _diffAngle.z * time));
    } else if (_startAngle.x == _startAngle.y && _diffAngle.x == _diffAngle.y) {
        _target->setRotation(_startAngle.x + _diffAngle.x * time);
    } else {
        _target->setRotationSkewX(_startAngle.x + _diffAngle.x * time);
        _target->setRotationSkewY(_startAngle.y + _diffAngle.y * time);
    }
}

RotateTo* RotateTo::reverse() const {
    CCLOG("RotateTo has no reverse");
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// RotateBy

RotateBy::RotateBy() : _is3D(false) {}

RotateBy* RotateBy::create(float duration, float deltaAngle) {
    RotateBy* rotateBy = new (std::nothrow) RotateBy();
    return autoreleased(rotateBy, rotateBy && rotateBy->initWithDuration(duration, deltaAngle));
}

RotateBy* RotateBy::create(float duration, float deltaAngleX, float deltaAngleY) {
    RotateBy* rotateBy = new (std::nothrow) RotateBy();
    return autoreleased(rotateBy, rotateBy && rotateBy->initWithDuration(duration, deltaAngleX, deltaAngleY));
}

RotateBy* RotateBy::create(float duration, const Vec3& deltaAngle3D) {
    RotateBy* rotateBy = new (std::nothrow) RotateBy();
    return autoreleased(rotateBy, rotateBy && rotateBy->initWithDuration(duration, deltaAngle3D));
}

// One delta applies to both skew axes.
bool RotateBy::initWithDuration(float duration, float deltaAngle) {
    return initWithDuration(duration, deltaAngle, deltaAngle);
}

bool RotateBy::initWithDuration(float duration, float deltaAngleX, float deltaAngleY) {
    ActionInterval::initWithDuration(duration);
    _deltaAngle.x = deltaAngleX;
    _deltaAngle.y = deltaAngleY;
    _is3D = false;
    return true;
}

bool RotateBy::initWithDuration(float duration, const Vec3& deltaAngle3D) {
    ActionInterval::initWithDuration(duration);
    _deltaAngle = deltaAngle3D;
    _is3D = true;
    return true;
}

RotateBy* RotateBy::clone() const {
    auto a = new (std::nothrow) RotateBy();
    if (_is3D)
        a->initWithDuration(_duration, _deltaAngle);
    else
        a->initWithDuration(_duration, _deltaAngle.x, _deltaAngle.y);
    a->autorelease();
    return a;
}

// No normalisation is applied, so a delta of 720 turns the node twice.
void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (_is3D) {
        _startAngle = target->getRotation3D();
    } else {
        _startAngle.x = target->getRotationSkewX();
        _startAngle.y = target->getRotationSkewY();
    }
}

void RotateBy::update(float time) {
    if (!_target)
        return;
    if (_is3D) {
        _target->setRotation3D(_startAngle + _deltaAngle * time);
    } else if (_startAngle.x == _startAngle.y && _deltaAngle.x == _deltaAngle.y) {
        _target->setRotation(_startAngle.x + _deltaAngle.x * time);
    } else {
        _target->setRotationSkewX(_startAngle.x + _deltaAngle.x * time);
        _target->setRotationSkewY(_startAngle.y + _deltaAngle.y * time);
    }
}

// The reverse negates the delta and keeps the duration, turning back by the same amount.
RotateBy* RotateBy::reverse() const {
    if (_is3D)
        return RotateBy::create(_duration, -_deltaAngle);
    return RotateBy::create(_duration, -_deltaAngle.x, -_deltaAngle.y);
}

// ---------------------------------------------------------------------------------------------
// MoveBy, MoveTo

MoveBy* MoveBy::create(float duration, const Vec2& deltaPosition) {
    // A 2D delta becomes 3D with z set to 0.
    return MoveBy::create(duration, Vec3(deltaPosition.x, deltaPosition.y, 0));
}

MoveBy* MoveBy::create(float duration, const Vec3& deltaPosition) {
    MoveBy* ret = new (std::nothrow) MoveBy();
    return autoreleased(ret, ret && ret->initWithDuration(duration, deltaPosition));
}

bool MoveBy::initWithDuration(float duration, const Vec2& deltaPosition) {
    return MoveBy::initWithDuration(duration, Vec3(deltaPosition.x, deltaPosition.y, 0));
}

// Both overloads reach this one, so `_is3D` is always true for MoveBy.
bool MoveBy::initWithDuration(float duration, const Vec3& deltaPosition) {
    ActionInterval::initWithDuration(duration);
    _positionDelta = deltaPosition;
    _is3D = true;
    return true;
}

MoveBy* MoveBy::clone() const {
    return MoveBy::create(_duration, _positionDelta);
}

// `_previousPosition` starts equal to the start position, so the first stackable update sees no
// outside movement.
void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _previousPosition = _startPosition = target->getPosition3D();
}

MoveBy* MoveBy::reverse() const {
    return MoveBy::create(_duration, -_positionDelta);
}

// With stackable actions, movement made by others since this action's last update is added to its
// start, so several moves combine. Example: start (0,0) and delta (10,0): t 0.5 sets (5,0);
// another action moves the node to (5,3); at t 1 the diff is (0,3) and the result is (10,3).
void MoveBy::update(float t) {
    if (!_target)
        return;
#if CC_ENABLE_STACKABLE_ACTIONS
    Vec3 currentPos = _target->getPosition3D();
    Vec3 diff = currentPos - _previousPosition;
    _startPosition = _startPosition + diff;
    Vec3 newPos = _startPosition + (_positionDelta * t);
    _target->setPosition3D(newPos);
    _previousPosition = newPos;
#else
    _target->setPosition3D(_startPosition + _positionDelta * t);
#endif
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return MoveTo::create(duration, Vec3(position.x, position.y, 0));
}

MoveTo* MoveTo::create(float duration, const Vec3& position) {
    MoveTo* ret = new (std::nothrow) MoveTo();
    return autoreleased(ret, ret && ret->initWithDuration(duration, position));
}

bool MoveTo::initWithDuration(float duration, const Vec2& position) {
    return initWithDuration(duration, Vec3(position.x, position.y, 0));
}

bool MoveTo::initWithDuration(float duration, const Vec3& position) {
    ActionInterval::initWithDuration(duration);
    _endPosition = position;
    return true;
}

MoveTo* MoveTo::clone() const {
    return MoveTo::create(_duration, _endPosition);
}

// The delta is measured from wherever the node is when the move starts, so it ends at
// `_endPosition` from any starting point.
void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    _positionDelta = _endPosition - target->getPosition3D();
}

MoveTo* MoveTo::reverse() const {
    CCLOG("MoveTo has no reverse");
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// SkewTo, SkewBy

SkewTo::SkewTo()
    : _skewX(0.0), _skewY(0.0), _startSkewX(0.0), _startSkewY(0.0), _endSkewX(0.0), _endSkewY(0.0), _deltaX(0.0),
      _deltaY(0.0) {}

SkewTo* SkewTo::create(float t, float sx, float sy) {
    SkewTo* skewTo = new (std::nothrow) SkewTo();
    return autoreleased(skewTo, skewTo && skewTo->initWithDuration(t, sx, sy));
}

bool SkewTo::initWithDuration(float t, float sx, float sy) {
    ActionInterval::initWithDuration(t);
    _endSkewX = sx;
    _endSkewY = sy;
    return true;
}

SkewTo* SkewTo::clone() const {
    return SkewTo::create(_duration, _endSkewX, _endSkewY);
}

SkewTo* SkewTo::reverse() const {
    CCLOG("SkewTo has no reverse");
    return nullptr;
}

namespace {
// The start is reduced modulo 180 keeping its sign, and the delta is wrapped into [-180, 180].
// Example: start 170 and end -170 give a delta of -340, which becomes 20.
void shortestSkew(float& start, float& delta, float end) {
    start = start > 0 ? std::fmod(start, 180.f) : std::fmod(start, -180.f);
    delta = end - start;
    if (delta > 180)
        delta -= 360;
    if (delta < -180)
        delta += 360;
}
} // namespace

void SkewTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startSkewX = target->getSkewX();
    _startSkewY = target->getSkewY();
    shortestSkew(_startSkewX, _deltaX, _endSkewX);
    shortestSkew(_startSkewY, _deltaY, _endSkewY);
}

void SkewTo::update(float t) {
    if (!_target)
        return;
    _target->setSkewX(_startSkewX + _deltaX * t);
    _target->setSkewY(_startSkewY + _deltaY * t);
}

SkewBy* SkewBy::create(float t, float sx, float sy) {
    SkewBy* skewBy = new (std::nothrow) SkewBy();
    return autoreleased(skewBy, skewBy && skewBy->initWithDuration(t, sx, sy));
}

SkewBy* SkewBy::clone() const {
    return SkewBy::create(_duration, _skewX, _skewY);
}

// The deltas are stored as SkewTo end values and also in `_skewX` and `_skewY`, which
// `startWithTarget` uses to rebuild the end values.
bool SkewBy::initWithDuration(float t, float deltaSkewX, float deltaSkewY) {
    SkewTo::initWithDuration(t, deltaSkewX, deltaSkewY);
    _skewX = deltaSkewX;
    _skewY = deltaSkewY;
    return true;
}

// After the base class normalises the start, the wrapped deltas are replaced by the given ones,
// and the end values are derived from the start.
void SkewBy::startWithTarget(Node* target) {
    SkewTo::startWithTarget(target);
    _deltaX = _skewX;
    _deltaY = _skewY;
    _endSkewX = _startSkewX + _deltaX;
    _endSkewY = _startSkewY + _deltaY;
}

// The reverse negates both skew deltas and keeps the duration.
SkewBy* SkewBy::reverse() const {
    return SkewBy::create(_duration, -_skewX, -_skewY);
}

// ---------------------------------------------------------------------------------------------
// JumpBy, JumpTo

JumpBy* JumpBy::create(float duration, const Vec2& position, float height, int jumps) {
    JumpBy* jumpBy = new (std::nothrow) JumpBy();
    return autoreleased(jumpBy, jumpBy && jumpBy->initWithDuration(duration, position, height, jumps));
}

// A negative jump count fails init.
bool JumpBy::initWithDuration(float duration, const Vec2& position, float height, int jumps) {
    if (jumps < 0)
        return false;
    ActionInterval::initWithDuration(duration);
    _delta = position;
    _height = height;
    _jumps = jumps;
    return true;
}

JumpBy* JumpBy::clone() const {
    return JumpBy::create(_duration, _delta, _height, _jumps);
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _previousPos = _startPosition = target->getPosition();
}

void JumpBy::update(float t) {
    if (!_target)
        return;
    // `frac` is the position within the current jump. 4h·f(1-f) is a parabola that peaks at the
    // height when f is 0.5 and is 0 at each landing. Example: 2 jumps at t 0.25 give frac 0.5, so
    // the full height is added to the linear offset. At t 1, frac is 0, so the node lands on the
    // end offset; with 0 jumps there is no arc at all.
    float frac = std::fmod(t * _jumps, 1.0f);
    float y = _height * 4 * frac * (1 - frac);
    y += _delta.y * t;
    float x = _delta.x * t;
#if CC_ENABLE_STACKABLE_ACTIONS
    // Same stacking as MoveBy: outside movement since the last update shifts the start position.
    Vec2 currentPos = _target->getPosition();
    Vec2 diff = currentPos - _previousPos;
    _startPosition = diff + _startPosition;
    Vec2 newPos = _startPosition + Vec2(x, y);
    _target->setPosition(newPos);
    _previousPos = newPos;
#else
    _target->setPosition(_startPosition + Vec2(x, y));
#endif
}

// The reverse negates the displacement and keeps the same height and jump count.
JumpBy* JumpBy::reverse() const {
    return JumpBy::create(_duration, Vec2(-_delta.x, -_delta.y), _height, _jumps);
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    JumpTo* jumpTo = new (std::nothrow) JumpTo();
    return autoreleased(jumpTo, jumpTo && jumpTo->initWithDuration(duration, position, height, jumps));
}

bool JumpTo::initWithDuration(float duration, const Vec2& position, float height, int jumps) {
    if (jumps < 0)
        return false;
    ActionInterval::initWithDuration(duration);
    _endPosition = position;
    _height = height;
    _jumps = jumps;
    return true;
}

JumpTo* JumpTo::clone() const {
    return JumpTo::create(_duration, _endPosition, _height, _jumps);
}

JumpTo* JumpTo::reverse() const {
    CCLOG("JumpTo has no reverse");
    return nullptr;
}

// The displacement is measured from the start position captured by the base class, so the jump
// lands on `_endPosition`.
void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    _delta.set(_endPosition.x - _startPosition.x, _endPosition.y - _startPosition.y);
}

// ---------------------------------------------------------------------------------------------
// BezierBy, BezierTo

namespace {
// Cubic Bezier in one coordinate: the value is a at t 0 and d at t 1, while b and c pull the curve
// without being reached.
float bezierAt(float a, float b, float c, float d, float t) {
    return (std::pow(1 - t, 3) * a + 3 * t * (std::pow(1 - t, 2)) * b + 3 * std::pow(t, 2) * (1 - t) * c +
            std::pow(t, 3) * d);
}
} // namespace

BezierBy* BezierBy::create(float t, const ccBezierConfig& c) {
    BezierBy* bezierBy = new (std::nothrow) BezierBy();
    return autoreleased(bezierBy, bezierBy && bezierBy->initWithDuration(t, c));
}

bool BezierBy::initWithDuration(float t, const ccBezierConfig& c) {
    ActionInterval::initWithDuration(t);
    _config = c;
    return true;
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _previousPosition = _startPosition = target->getPosition();
}

BezierBy* BezierBy::clone() const {
    return BezierBy::create(_duration, _config);
}

void BezierBy::update(float time) {
    if (!_target)
        return;
    // The curve starts at offset 0, so every config point is relative to the start position.
    float x = bezierAt(0, _config.controlPoint_1.x, _config.controlPoint_2.x, _config.endPosition.x, time);
    float y = bezierAt(0, _config.controlPoint_1.y, _config.controlPoint_2.y, _config.endPosition.y, time);
#if CC_ENABLE_STACKABLE_ACTIONS
    Vec2 currentPos = _target->getPosition();
    Vec2 diff = currentPos - _previousPosition;
    _startPosition = _startPosition + diff;
    Vec2 newPos = _startPosition + Vec2(x, y);
    _target->setPosition(newPos);
    _previousPosition = newPos;
#else
    _target->setPosition(_startPosition + Vec2(x, y));
#endif
}

// The same path traced backward from the forward end: the relative points become 0, c2 - e, c1 - e
// and -e.
BezierBy* BezierBy::reverse() const {
    ccBezierConfig r;
    r.endPosition = -_config.endPosition;
    r.controlPoint_1 = _config.controlPoint_2 + (-_config.endPosition);
    r.controlPoint_2 = _config.controlPoint_1 + (-_config.endPosition);
    return BezierBy::create(_duration, r);
}

BezierTo* BezierTo::create(float t, const ccBezierConfig& c) {
    BezierTo* bezierTo = new (std::nothrow) BezierTo();
    return autoreleased(bezierTo, bezierTo && bezierTo->initWithDuration(t, c));
}

bool BezierTo::initWithDuration(float t, const ccBezierConfig& c) {
    ActionInterval::initWithDuration(t);
    _toConfig = c;
    return true;
}

BezierTo* BezierTo::clone() const {
    return BezierTo::create(_duration, _toConfig);
}

// The absolute points are turned into offsets from the start position, so the inherited update can
// use them.
void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    _config.controlPoint_1 = _toConfig.controlPoint_1 - _startPosition;
    _config.controlPoint_2 = _toConfig.controlPoint_2 - _startPosition;
    _config.endPosition = _toConfig.endPosition - _startPosition;
}

BezierTo* BezierTo::reverse() const {
    CCLOG("BezierTo has no reverse");
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// ScaleTo, ScaleBy

ScaleTo::ScaleTo()
    : _scaleX(1), _scaleY(1), _scaleZ(1), _startScaleX(1), _startScaleY(1), _startScaleZ(1), _endScaleX(1),
      _endScaleY(1), _endScaleZ(1), _deltaX(0), _deltaY(0), _deltaZ(0) {}

ScaleTo* ScaleTo::create(float duration, float s) {
    ScaleTo* scaleTo = new (std::nothrow) ScaleTo();
    return autoreleased(scaleTo, scaleTo && scaleTo->initWithDuration(duration, s));
}

ScaleTo* ScaleTo::create(float duration, float sx, float sy) {
    ScaleTo* scaleTo = new (std::nothrow) ScaleTo();
    return autoreleased(scaleTo, scaleTo && scaleTo->initWithDuration(duration, sx, sy));
}

ScaleTo* ScaleTo::create(float duration, float sx, float sy, float sz) {
    ScaleTo* scaleTo = new (std::nothrow) ScaleTo();
    return autoreleased(scaleTo, scaleTo && scaleTo->initWithDuration(duration, sx, sy, sz));
}

bool ScaleTo::initWithDuration(float duration, float s) {
    return initWithDuration(duration, s, s, s);
}

// The two-axis form sets the target z scale to 1.
bool ScaleTo::initWithDuration(float duration, float sx, float sy) {
    return initWithDuration(duration, sx, sy, 1.0f);
}

bool ScaleTo::initWithDuration(float duration, float sx, float sy, float sz) {
    ActionInterval::initWithDuration(duration);
    _endScaleX = sx;
    _endScaleY = sy;
    _endScaleZ = sz;
    return true;
}

ScaleTo* ScaleTo::clone() const {
    return ScaleTo::create(_duration, _endScaleX, _endScaleY, _endScaleZ);
}

ScaleTo* ScaleTo::reverse() const {
    CCLOG("ScaleTo has no reverse");
    return nullptr;
}

// The start scales and the deltas are fixed here, so any later scale change made by others is
// overwritten.
void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startScaleX = target->getScaleX();
    _startScaleY = target->getScaleY();
    _startScaleZ = target->getScaleZ();
    _deltaX = _endScaleX - _startScaleX;
    _deltaY = _endScaleY - _startScaleY;
    _deltaZ = _endScaleZ - _startScaleZ;
}

void ScaleTo::update(float time) {
    if (!_target)
        return;
    _target->setScaleX(_startScaleX + _deltaX * time);
    _target->setScaleY(_startScaleY + _deltaY * time);
    _target->setScaleZ(_startScaleZ + _deltaZ * time);
}

ScaleBy* ScaleBy::create(float duration, float s) {
    ScaleBy* scaleBy = new (std::nothrow) ScaleBy();
    return autoreleased(scaleBy, scaleBy && scaleBy->initWithDuration(duration, s));
}

ScaleBy* ScaleBy::create(float duration, float sx, float sy) {
    ScaleBy* scaleBy = new (std::nothrow) ScaleBy();
    return autoreleased(scaleBy, scaleBy && scaleBy->initWithDuration(duration, sx, sy, 1.0f));
}

ScaleBy* ScaleBy::create(float duration, float sx, float sy, float sz) {
    ScaleBy* scaleBy = new (std::nothrow) ScaleBy();
    return autoreleased(scaleBy, scaleBy && scaleBy->initWithDuration(duration, sx, sy, sz));
}

ScaleBy* ScaleBy::clone() const {
    return ScaleBy::create(_duration, _endScaleX, _endScaleY, _endScaleZ);
}

// For ScaleBy the end values are factors, so the delta is start × factor - start. Example: start 2
// and factor 1.5 give a delta of 1, ending at 3.
void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    _deltaX = _startScaleX * _endScaleX - _startScaleX;
    _deltaY = _startScaleY * _endScaleY - _startScaleY;
    _deltaZ = _startScaleZ * _endScaleZ - _startScaleZ;
}

ScaleBy* ScaleBy::reverse() const {
    // The reverse uses the reciprocal factors, undoing the scale relative to the start.
    return ScaleBy::create(_duration, 1 / _endScaleX, 1 / _endScaleY, 1 / _endScaleZ);
}

// ---------------------------------------------------------------------------------------------
// Blink

Blink* Blink::create(float duration, int blinks) {
    Blink* blink = new (std::nothrow) Blink();
    return autoreleased(blink, blink && blink->initWithDuration(duration, blinks));
}

// A negative count fails init.
bool Blink::initWithDuration(float duration, int blinks) {
    if (blinks < 0)
        return false;
    ActionInterval::initWithDuration(duration);
    _times = blinks;
    return true;
}

// Stop restores the visibility that was recorded when the action started, whatever the last blink
// left.
void Blink::stop() {
    if (_target)
        _target->setVisible(_originalState);
    ActionInterval::stop();
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _originalState = target->isVisible();
}

Blink* Blink::clone() const {
    return Blink::create(_duration, _times);
}

// Each blink takes a slice of 1/_times, and the node is visible in the second half of each slice.
// Example: 4 blinks give a slice of 0.25; time 0.1 hides the node, and time 0.2 shows it. At time
// 1 nothing changes, and stop restores the original state.
void Blink::update(float time) {
    if (_target && time < 1.0f && _times > 0) {
        float slice = 1.0f / _times;
        float m = std::fmod(time, slice);
        _target->setVisible(m > slice / 2 ? true : false);
    }
}

// The reverse is the same blink, which looks identical when run backward.
Blink* Blink::reverse() const {
    return Blink::create(_duration, _times);
}

// ---------------------------------------------------------------------------------------------
// FadeTo, FadeIn, FadeOut

FadeTo* FadeTo::create(float duration, GLubyte opacity) {
    FadeTo* fadeTo = new (std::nothrow) FadeTo();
    return autoreleased(fadeTo, fadeTo && fadeTo->initWithDuration(duration, opacity));
}

bool FadeTo::initWithDuration(float duration, GLubyte opacity) {
    ActionInterval::initWithDuration(duration);
    _toOpacity = opacity;
    return true;
}

FadeTo* FadeTo::clone() const {
    return FadeTo::create(_duration, _toOpacity);
}

FadeTo* FadeTo::reverse() const {
    CCLOG("FadeTo has no reverse");
    return nullptr;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target)
        _fromOpacity = target->getOpacity();
}

// The byte difference is promoted to int, so fading down works. The cast truncates: 255 to 0 at
// time 0.5 gives 127.5, which becomes 127.
void FadeTo::update(float time) {
    if (_target)
        _target->setOpacity(static_cast<GLubyte>(_fromOpacity + (_toOpacity - _fromOpacity) * time));
}

FadeIn* FadeIn::create(float d) {
    FadeIn* action = new (std::nothrow) FadeIn();
    return autoreleased(action, action && action->initWithDuration(d, 255));
}

FadeIn* FadeIn::clone() const {
    return FadeIn::create(_duration);
}

void FadeIn::setReverseAction(FadeTo* ac) {
    _reverseAction = ac;
}

// The FadeOut is linked to this FadeIn, so it fades to the opacity this action started from, not
// to 0.
FadeTo* FadeIn::reverse() const {
    auto action = FadeOut::create(_duration);
    action->setReverseAction(const_cast<FadeIn*>(this));
    return action;
}

void FadeIn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // When linked, the action fades to the opacity the other action recorded when it started;
    // otherwise it fades to 255.
    _toOpacity = _reverseAction ? _reverseAction->_fromOpacity : 255;
    if (target)
        _fromOpacity = target->getOpacity();
}

FadeOut* FadeOut::create(float d) {
    FadeOut* action = new (std::nothrow) FadeOut();
    return autoreleased(action, action && action->initWithDuration(d, 0));
}

FadeOut* FadeOut::clone() const {
    return FadeOut::create(_duration);
}

void FadeOut::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // When linked, the action fades to the other action's starting opacity; otherwise it fades to
    // 0.
    _toOpacity = _reverseAction ? _reverseAction->_fromOpacity : 0;
    if (target)
        _fromOpacity = target->getOpacity();
}

void FadeOut::setReverseAction(FadeTo* ac) {
    _reverseAction = ac;
}

FadeTo* FadeOut::reverse() const {
    auto action = FadeIn::create(_duration);
    action->setReverseAction(const_cast<FadeOut*>(this));
    return action;
}

// ---------------------------------------------------------------------------------------------
// TintTo, TintBy

TintTo* TintTo::create(float duration, GLubyte red, GLubyte green, GLubyte blue) {
    TintTo* tintTo = new (std::nothrow) TintTo();
    return autoreleased(tintTo, tintTo && tintTo->initWithDuration(duration, red, green, blue));
}

TintTo* TintTo::create(float duration, const Color3B& color) {
    return create(duration, color.r, color.g, color.b);
}

bool TintTo::initWithDuration(float duration, GLubyte red, GLubyte green, GLubyte blue) {
    ActionInterval::initWithDuration(duration);
    _to = Color3B(red, green, blue);
    return true;
}

TintTo* TintTo::clone() const {
    return TintTo::create(_duration, _to.r, _to.g, _to.b);
}

TintTo* TintTo::reverse() const {
    CCLOG("TintTo has no reverse");
    return nullptr;
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (_target)
        _from = _target->getColor();
}

// Each channel is interpolated on its own; the byte difference is promoted to int, so colours can
// decrease.
void TintTo::update(float time) {
    if (_target) {
        _target->setColor(Color3B(static_cast<GLubyte>(_from.r + (_to.r - _from.r) * time),
                                  static_cast<GLubyte>(_from.g + (_to.g - _from.g) * time),
                                  static_cast<GLubyte>(_from.b + (_to.b - _from.b) * time)));
    }
}

TintBy* TintBy::create(float duration, GLshort deltaRed, GLshort deltaGreen, GLshort deltaBlue) {
    TintBy* tintBy = new (std::nothrow) TintBy();
    return autoreleased(tintBy, tintBy && tintBy->initWithDuration(duration, deltaRed, deltaGreen, deltaBlue));
}

// The deltas are signed, so any channel can be darkened or brightened.
bool TintBy::initWithDuration(float duration, GLshort deltaRed, GLshort deltaGreen, GLshort deltaBlue) {
    ActionInterval::initWithDuration(duration);
    _deltaR = deltaRed;
    _deltaG = deltaGreen;
    _deltaB = deltaBlue;
    return true;
}

TintBy* TintBy::clone() const {
    return TintBy::create(_duration, _deltaR, _deltaG, _deltaB);
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) {
        Color3B color = target->getColor();
        _fromR = color.r;
        _fromG = color.g;
        _fromB = color.b;
    }
}

// The channels are set from the start colour plus the scaled delta; the cast truncates toward a
// whole byte.
void TintBy::update(float time) {
    if (_target) {
        _target->setColor(Color3B(static_cast<GLubyte>(_fromR + _deltaR * time),
                                  static_cast<GLubyte>(_fromG + _deltaG * time),
                                  static_cast<GLubyte>(_fromB + _deltaB * time)));
    }
}

// The reverse negates each channel's delta and keeps the duration.
TintBy* TintBy::reverse() const {
    return TintBy::create(_duration, -_deltaR, -_deltaG, -_deltaB);
}

// ---------------------------------------------------------------------------------------------
// DelayTime, ReverseTime

DelayTime* DelayTime::create(float d) {
    DelayTime* action = new (std::nothrow) DelayTime();
    return autoreleased(action, action && action->initWithDuration(d));
}

DelayTime* DelayTime::clone() const {
    return DelayTime::create(_duration);
}

// Only time passes; the target is never changed.
void DelayTime::update(float time) {
    CC_UNUSED_PARAM(time);
}

DelayTime* DelayTime::reverse() const {
    return DelayTime::create(_duration);
}

ReverseTime* ReverseTime::create(FiniteTimeAction* action) {
    ReverseTime* reverseTime = new (std::nothrow) ReverseTime();
    // The given action is cloned and the clone is wrapped, so the caller's action is not driven by
    // this one.
    return autoreleased(reverseTime, reverseTime && reverseTime->initWithAction(action->clone()));
}

// A null action, or the one already held, fails init. The duration is copied from the inner
// action, and any previous inner action is released.
bool ReverseTime::initWithAction(FiniteTimeAction* action) {
    if (action == nullptr || action == _other)
        return false;
    ActionInterval::initWithDuration(action->getDuration());
    CC_SAFE_RELEASE(_other);
    _other = action;
    action->retain();
    return true;
}

ReverseTime* ReverseTime::clone() const {
    return ReverseTime::create(_other->clone());
}

ReverseTime::~ReverseTime() {
    CC_SAFE_RELEASE(_other);
}

void ReverseTime::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _other->startWithTarget(target);
}

void ReverseTime::stop() {
    _other->stop();
    ActionInterval::stop();
}

// The inner action runs with 1 - time, so it moves from its end state back to its start.
void ReverseTime::update(float time) {
    if (_other)
        _other->update(1 - time);
}

ReverseTime* ReverseTime::reverse() const {
    return ReverseTime::create(_other->clone());
}

// ---------------------------------------------------------------------------------------------
// TargetedAction

TargetedAction::TargetedAction() : _action(nullptr), _forcedTarget(nullptr) {}

TargetedAction::~TargetedAction() {
    CC_SAFE_RELEASE(_forcedTarget);
    CC_SAFE_RELEASE(_action);
}

TargetedAction* TargetedAction::create(Node* target, FiniteTimeAction* action) {
    TargetedAction* p = new (std::nothrow) TargetedAction();
    return autoreleased(p, p && p->initWithTarget(target, action));
}

// Both the node and the action are required. Both are retained and then released in the
// destructor.
bool TargetedAction::initWithTarget(Node* target, FiniteTimeAction* action) {
    if (target == nullptr || action == nullptr)
        return false;
    ActionInterval::initWithDuration(action->getDuration());
    CC_SAFE_RETAIN(target);
    _forcedTarget = target;
    CC_SAFE_RETAIN(action);
    _action = action;
    return true;
}

TargetedAction* TargetedAction::clone() const {
    return TargetedAction::create(_forcedTarget, _action->clone());
}

TargetedAction* TargetedAction::reverse() const {
    FiniteTimeAction* r = _action->reverse();
    return r ? TargetedAction::create(_forcedTarget, r) : nullptr;
}

// The target passed in is recorded as this action's own, but the inner action runs on
// `_forcedTarget`.
void TargetedAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _action->startWithTarget(_forcedTarget);
}

void TargetedAction::stop() {
    _action->stop();
}

// The time fraction is forwarded unchanged to the inner action.
void TargetedAction::update(float time) {
    _action->update(time);
}

bool TargetedAction::isDone() const {
    return ActionInterval::isDone();
}

// The new target is retained before the old one is released, and the same node is ignored.
void TargetedAction::setForcedTarget(Node* forcedTarget) {
    if (_forcedTarget != forcedTarget) {
        CC_SAFE_RETAIN(forcedTarget);
        CC_SAFE_RELEASE(_forcedTarget);
        _forcedTarget = forcedTarget;
    }
}

// ---------------------------------------------------------------------------------------------
// ActionFloat

ActionFloat* ActionFloat::create(float duration, float from, float to, ActionFloatCallback callback) {
    auto ref = new (std::nothrow) ActionFloat();
    return autoreleased(ref, ref && ref->initWithDuration(duration, from, to, callback));
}

bool ActionFloat::initWithDuration(float duration, float from, float to, ActionFloatCallback callback) {
    ActionInterval::initWithDuration(duration);
    _from = from;
    _to = to;
    _callback = callback;
    return true;
}

ActionFloat* ActionFloat::clone() const {
    return ActionFloat::create(_duration, _from, _to, _callback);
}

void ActionFloat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _delta = _to - _from;
}

// The value to - delta·(1 - t) equals from + delta·t. Example: from 10 to 20 at t 0.3 gives 20 -
// 10·0.7 = 13. The callback receives it, and no target node is used.
void ActionFloat::update(float delta) {
    float value = _to - _delta * (1 - delta);
    if (_callback)
        _callback(value);
}

// The reverse swaps the start and end values, keeping the duration and the callback.
ActionFloat* ActionFloat::reverse() const {
    return ActionFloat::create(_duration, _to, _from, _callback);
}

} // namespace cocos2d
