/*
 * Reshapes the timing of another interval action. The tweenfunc functions map normalized time to
 * eased progress. ActionEase retains an inner action, takes its duration, and forwards start, stop
 * and update to it. Each concrete ease class replaces update to run the time through its curve
 * before calling the inner update. The macros produce each class's create, clone, update and
 * reverse, keeping its rate or period. Reverse reverses the inner action and wraps the result in
 * the paired class.
 */
#include "2d/ActionEase.h"

#include <cmath>

namespace cocos2d {

namespace tweenfunc {

namespace {
// Used by the sine and elastic curves to turn normalized time into radians.
const float kPi = 3.14159265358979f;
}

// The curves take normalized time, where 0 is the start and 1 the end; at 0.5, linear gives 0.5,
// quadEaseIn 0.25 and cubicEaseIn 0.125.
float linear(float time) {
    return time;
}

float sineEaseIn(float time) {
    return -1 * std::cos(time * kPi / 2) + 1;
}
float sineEaseOut(float time) {
    return std::sin(time * kPi / 2);
}
// At 0.5, cos(pi/2) is 0, so the result is 0.5, the midpoint.
float sineEaseInOut(float time) {
    return -0.5f * (std::cos(kPi * time) - 1);
}

float quadEaseIn(float time) {
    return time * time;
}
float quadEaseOut(float time) {
    return -1 * time * (time - 2);
}
// Doubling time splits the curve: the first half is the ease-in shape at half height, and the
// second half mirrors it. quadEaseInOut(0.25) gives 0.125 and quadEaseInOut(0.75) gives 0.875.
float quadEaseInOut(float time) {
    time = time * 2;
    if (time < 1)
        return 0.5f * time * time;
    --time;
    return -0.5f * (time * (time - 2) - 1);
}

float cubicEaseIn(float time) {
    return time * time * time;
}
// Shifting to time - 1 makes the curve end flat: cubicEaseOut(0.5) = (-0.5)^3 + 1 = 0.875.
float cubicEaseOut(float time) {
    time -= 1;
    return time * time * time + 1;
}
float cubicEaseInOut(float time) {
    time = time * 2;
    if (time < 1)
        return 0.5f * time * time * time;
    // After doubling, subtracting 2 maps the second half onto [-1, 0). cubicEaseInOut(0.75) gives
    // 1.5 - 2 = -0.5, then 0.5 * (-0.125 + 2) = 0.9375.
    time -= 2;
    return 0.5f * (time * time * time + 2);
}

float quartEaseIn(float time) {
    return time * time * time * time;
}
float quartEaseOut(float time) {
    time -= 1;
    return -(time * time * time * time - 1);
}
float quartEaseInOut(float time) {
    time = time * 2;
    if (time < 1)
        return 0.5f * time * time * time * time;
    time -= 2;
    return -0.5f * (time * time * time * time - 2);
}

float quintEaseIn(float time) {
    return time * time * time * time * time;
}
float quintEaseOut(float time) {
    time -= 1;
    return time * time * time * time * time + 1;
}
float quintEaseInOut(float time) {
    time = time * 2;
    if (time < 1)
        return 0.5f * time * time * time * time * time;
    time -= 2;
    return 0.5f * (time * time * time * time * time + 2);
}

float expoEaseIn(float time) {
    return time == 0 ? 0 : std::pow(2.0f, 10 * (time / 1 - 1)) - 1 * 0.001f;
}
// Time 1 is handled apart because -2^-10 + 1 would stop just short of 1.
float expoEaseOut(float time) {
    return time == 1 ? 1 : (-std::pow(2.0f, -10 * time / 1) + 1);
}
// The endpoints are returned unchanged; at 0.5 the first branch is not taken and the second gives
// 0.5 * (-1 + 2) = 0.5.
float expoEaseInOut(float time) {
    if (time == 0 || time == 1)
        return time;
    if (time < 0.5f)
        return 0.5f * std::pow(2.0f, 10 * (time * 2 - 1));
    return 0.5f * (-std::pow(2.0f, -10 * (time * 2 - 1)) + 2);
}

// At 0.5 this gives 1 - sqrt(0.75), about 0.134. A time outside [-1, 1] makes the root's argument
// negative and the result NaN.
float circEaseIn(float time) {
    return -1 * (std::sqrt(1 - time * time) - 1);
}
float circEaseOut(float time) {
    time = time - 1;
    return std::sqrt(1 - time * time);
}
float circEaseInOut(float time) {
    time = time * 2;
    if (time < 1)
        return -0.5f * (std::sqrt(1 - time * time) - 1);
    time -= 2;
    return 0.5f * (std::sqrt(1 - time * time) + 1);
}

// With s = period / 4, the sine term at time 1 is sin(-pi/2) = -1, so the curve approaches 1
// there. The endpoint test returns 0 and 1 exactly.
float elasticEaseIn(float time, float period) {
    if (time == 0 || time == 1)
        return time;
    float s = period / 4;
    time = time - 1;
    return -std::pow(2.0f, 10 * time) * std::sin((time - s) * kPi * 2.0f / period);
}

// Here the sine term is taken at the original time, so at time 0 it would be sin(-pi/2) = -1 and
// the result 0. The decaying 2^(-10t) factor shrinks the oscillation toward the end.
float elasticEaseOut(float time, float period) {
    if (time == 0 || time == 1)
        return time;
    float s = period / 4;
    return std::pow(2.0f, -10 * time) * std::sin((time - s) * kPi * 2.0f / period) + 1;
}

float elasticEaseInOut(float time, float period) {
    if (time == 0 || time == 1)
        return time;
    time = time * 2;
    // A zero period would divide by zero in the sine argument, so 0.3 * 1.5 = 0.45 is used
    // instead. Only this in-out variant substitutes a period; the in and out curves use the one
    // given.
    if (!period)
        period = 0.3f * 1.5f;
    float s = period / 4;
    time = time - 1;
    if (time < 0)
        return -0.5f * std::pow(2.0f, 10 * time) * std::sin((time - s) * kPi * 2.0f / period);
    return std::pow(2.0f, -10 * time) * std::sin((time - s) * kPi * 2.0f / period) * 0.5f + 1;
}

// The curve dips below zero before rising: at 0.25, 0.0625 * (2.70158 * 0.25 - 1.70158) is about
// -0.064.
float backEaseIn(float time) {
    const float overshoot = 1.70158f;
    return time * time * ((overshoot + 1) * time - overshoot);
}

float backEaseOut(float time) {
    const float overshoot = 1.70158f;
    time = time - 1;
    return time * time * ((overshoot + 1) * time + overshoot) + 1;
}

float backEaseInOut(float time) {
    const float overshoot = 1.70158f * 1.525f;
    time = time * 2;
    if (time < 1)
        return (time * time * ((overshoot + 1) * time - overshoot)) / 2;
    time = time - 2;
    return (time * time * ((overshoot + 1) * time + overshoot)) / 2 + 1;
}

namespace {
// Four parabolas, each meeting 1 at both of its ends. At 1/2.75 the first gives 1, at 2/2.75 the
// second gives 0.25 + 0.75 = 1, and at time 1 the last gives 0.015625 + 0.984375 = 1.
float bounceTime(float time) {
    if (time < 1 / 2.75f)
        return 7.5625f * time * time;
    if (time < 2 / 2.75f) {
        time -= 1.5f / 2.75f;
        return 7.5625f * time * time + 0.75f;
    }
    if (time < 2.5f / 2.75f) {
        time -= 2.25f / 2.75f;
        return 7.5625f * time * time + 0.9375f;
    }
    time -= 2.625f / 2.75f;
    return 7.5625f * time * time + 0.984375f;
}
} // namespace

// Mirrors bounceTime in both time and value, so the bounces come at the start and the curve still
// runs from 0 to 1.
float bounceEaseIn(float time) {
    return 1 - bounceTime(1 - time);
}
float bounceEaseOut(float time) {
    return bounceTime(time);
}
// Each half runs the bounce over doubled time at half height; at 0.5 the second branch gives
// bounceTime(0) * 0.5 + 0.5 = 0.5.
float bounceEaseInOut(float time) {
    if (time < 0.5f) {
        time = time * 2;
        return (1 - bounceTime(1 - time)) * 0.5f;
    }
    return bounceTime(time * 2 - 1) * 0.5f + 0.5f;
}

// With rate 2, easeIn(0.5) is 0.25, and easeOut takes the square root instead, giving about 0.707.
float easeIn(float time, float rate) {
    return std::pow(time, rate);
}
float easeOut(float time, float rate) {
    return std::pow(time, 1 / rate);
}
// With rate 2 at 0.75, time becomes 1.5 and the result is 1 - 0.5 * 0.5^2 = 0.875.
float easeInOut(float time, float rate) {
    time *= 2;
    if (time < 1)
        return 0.5f * std::pow(time, rate);
    return (1.0f - 0.5f * std::pow(2 - time, rate));
}

} // namespace tweenfunc

// ---------------------------------------------------------------------------------------------

bool ActionEase::initWithAction(ActionInterval* action) {
    // A null inner action fails init. The ease takes the inner action's duration so that both
    // cover the same span.
    if (action == nullptr)
        return false;
    if (ActionInterval::initWithDuration(action->getDuration())) {
        _inner = action;
        // Retained only after the duration init succeeds; the destructor releases it.
        action->retain();
        return true;
    }
    return false;
}

ActionEase::~ActionEase() {
    CC_SAFE_RELEASE(_inner);
}

ActionEase* ActionEase::clone() const {
    CCLOG("ActionEase::clone: use a concrete ease class");
    return nullptr;
}

ActionEase* ActionEase::reverse() const {
    CCLOG("ActionEase::reverse: use a concrete ease class");
    return nullptr;
}

// The inner action is started on the same node only after the ease's own start. With a null
// target, neither action is started.
void ActionEase::startWithTarget(Node* target) {
    if (target && _inner) {
        ActionInterval::startWithTarget(target);
        _inner->startWithTarget(_target);
    }
}

void ActionEase::stop() {
    if (_inner)
        _inner->stop();
    ActionInterval::stop();
}

// The plain ActionEase passes time through unchanged; the concrete classes replace this to reshape
// it first.
void ActionEase::update(float time) {
    _inner->update(time);
}

ActionInterval* ActionEase::getInnerAction() {
    return _inner;
}

EaseRateAction* EaseRateAction::create(ActionInterval* action, float rate) {
    EaseRateAction* easeRateAction = new (std::nothrow) EaseRateAction();
    if (easeRateAction && easeRateAction->initWithAction(action, rate)) {
        easeRateAction->autorelease();
        return easeRateAction;
    }
    delete easeRateAction;
    return nullptr;
}

bool EaseRateAction::initWithAction(ActionInterval* action, float rate) {
    if (ActionEase::initWithAction(action)) {
        _rate = rate;
        return true;
    }
    return false;
}

// The copy wraps a deep copy of the inner action and keeps the same rate.
EaseRateAction* EaseRateAction::clone() const {
    return _inner ? EaseRateAction::create(_inner->clone(), _rate) : nullptr;
}

EaseRateAction* EaseRateAction::reverse() const {
    // Reversing inverts the rate: rate 2 becomes 0.5, wrapped around the reversed inner action.
    return _inner ? EaseRateAction::create(_inner->reverse(), 1.f / _rate) : nullptr;
}

bool EaseElastic::initWithAction(ActionInterval* action, float period) {
    if (ActionEase::initWithAction(action)) {
        _period = period;
        return true;
    }
    return false;
}

// For classes without a parameter: create autoreleases on success and deletes on failure, and
// clone copies the inner action. Update feeds the curve's output to the inner update. Reverse
// returns nullptr when the inner action gives no reverse; otherwise it wraps that reverse in
// REVERSE_CLASS.
#define CC_EASE_IMPL_NO_PARAM(CLASSNAME, CURVE, REVERSE_CLASS)                                                         \
    CLASSNAME* CLASSNAME::create(ActionInterval* action) {                                                             \
        CLASSNAME* ease = new (std::nothrow) CLASSNAME();                                                              \
        if (ease && ease->initWithAction(action)) {                                                                    \
            ease->autorelease();                                                                                       \
            return ease;                                                                                               \
        }                                                                                                              \
        delete ease;                                                                                                   \
        return nullptr;                                                                                                \
    }                                                                                                                  \
    CLASSNAME* CLASSNAME::clone() const {                                                                              \
        return _inner ? CLASSNAME::create(_inner->clone()) : nullptr;                                                  \
    }                                                                                                                  \
    void CLASSNAME::update(float time) {                                                                               \
        _inner->update(CURVE(time));                                                                                   \
    }                                                                                                                  \
    ActionEase* CLASSNAME::reverse() const {                                                                           \
        ActionInterval* r = _inner ? _inner->reverse() : nullptr;                                                      \
        return r ? REVERSE_CLASS::create(r) : nullptr;                                                                 \
    }

// Unlike EaseRateAction::reverse, these keep the rate unchanged. EaseIn with rate 2 reverses to
// EaseOut with rate 2, whose curve is pow(t, 1/2).
#define CC_EASE_IMPL_RATE(CLASSNAME, CURVE, REVERSE_CLASS)                                                             \
    CLASSNAME* CLASSNAME::create(ActionInterval* action, float rate) {                                                 \
        CLASSNAME* ease = new (std::nothrow) CLASSNAME();                                                              \
        if (ease && ease->initWithAction(action, rate)) {                                                              \
            ease->autorelease();                                                                                       \
            return ease;                                                                                               \
        }                                                                                                              \
        delete ease;                                                                                                   \
        return nullptr;                                                                                                \
    }                                                                                                                  \
    CLASSNAME* CLASSNAME::clone() const {                                                                              \
        return _inner ? CLASSNAME::create(_inner->clone(), _rate) : nullptr;                                           \
    }                                                                                                                  \
    void CLASSNAME::update(float time) {                                                                               \
        _inner->update(CURVE(time, _rate));                                                                            \
    }                                                                                                                  \
    EaseRateAction* CLASSNAME::reverse() const {                                                                       \
        ActionInterval* r = _inner ? _inner->reverse() : nullptr;                                                      \
        return r ? REVERSE_CLASS::create(r, _rate) : nullptr;                                                          \
    }

// The elastic classes carry _period through create, clone and reverse as the rate classes carry
// _rate.
#define CC_EASE_IMPL_ELASTIC(CLASSNAME, CURVE, REVERSE_CLASS)                                                          \
    CLASSNAME* CLASSNAME::create(ActionInterval* action, float period) {                                               \
        CLASSNAME* ease = new (std::nothrow) CLASSNAME();                                                              \
        if (ease && ease->initWithAction(action, period)) {                                                            \
            ease->autorelease();                                                                                       \
            return ease;                                                                                               \
        }                                                                                                              \
        delete ease;                                                                                                   \
        return nullptr;                                                                                                \
    }                                                                                                                  \
    CLASSNAME* CLASSNAME::clone() const {                                                                              \
        return _inner ? CLASSNAME::create(_inner->clone(), _period) : nullptr;                                         \
    }                                                                                                                  \
    void CLASSNAME::update(float time) {                                                                               \
        _inner->update(CURVE(time, _period));                                                                          \
    }                                                                                                                  \
    EaseElastic* CLASSNAME::reverse() const {                                                                          \
        ActionInterval* r = _inner ? _inner->reverse() : nullptr;                                                      \
        return r ? REVERSE_CLASS::create(r, _period) : nullptr;                                                        \
    }

// Each row gives a class, its curve and the class its reverse builds. In and Out swap, except that
// the three quadratic classes map to themselves, as every InOut class does.
CC_EASE_IMPL_RATE(EaseIn, tweenfunc::easeIn, EaseOut)
CC_EASE_IMPL_RATE(EaseOut, tweenfunc::easeOut, EaseIn)
CC_EASE_IMPL_RATE(EaseInOut, tweenfunc::easeInOut, EaseInOut)
CC_EASE_IMPL_NO_PARAM(EaseExponentialIn, tweenfunc::expoEaseIn, EaseExponentialOut)
CC_EASE_IMPL_NO_PARAM(EaseExponentialOut, tweenfunc::expoEaseOut, EaseExponentialIn)
CC_EASE_IMPL_NO_PARAM(EaseExponentialInOut, tweenfunc::expoEaseInOut, EaseExponentialInOut)
CC_EASE_IMPL_NO_PARAM(EaseSineIn, tweenfunc::sineEaseIn, EaseSineOut)
CC_EASE_IMPL_NO_PARAM(EaseSineOut, tweenfunc::sineEaseOut, EaseSineIn)
CC_EASE_IMPL_NO_PARAM(EaseSineInOut, tweenfunc::sineEaseInOut, EaseSineInOut)
CC_EASE_IMPL_NO_PARAM(EaseBounceIn, tweenfunc::bounceEaseIn, EaseBounceOut)
CC_EASE_IMPL_NO_PARAM(EaseBounceOut, tweenfunc::bounceEaseOut, EaseBounceIn)
CC_EASE_IMPL_NO_PARAM(EaseBounceInOut, tweenfunc::bounceEaseInOut, EaseBounceInOut)
CC_EASE_IMPL_NO_PARAM(EaseBackIn, tweenfunc::backEaseIn, EaseBackOut)
CC_EASE_IMPL_NO_PARAM(EaseBackOut, tweenfunc::backEaseOut, EaseBackIn)
CC_EASE_IMPL_NO_PARAM(EaseBackInOut, tweenfunc::backEaseInOut, EaseBackInOut)
CC_EASE_IMPL_NO_PARAM(EaseQuadraticActionIn, tweenfunc::quadEaseIn, EaseQuadraticActionIn)
CC_EASE_IMPL_NO_PARAM(EaseQuadraticActionOut, tweenfunc::quadEaseOut, EaseQuadraticActionOut)
CC_EASE_IMPL_NO_PARAM(EaseQuadraticActionInOut, tweenfunc::quadEaseInOut, EaseQuadraticActionInOut)
CC_EASE_IMPL_NO_PARAM(EaseCubicActionIn, tweenfunc::cubicEaseIn, EaseCubicActionOut)
CC_EASE_IMPL_NO_PARAM(EaseCubicActionOut, tweenfunc::cubicEaseOut, EaseCubicActionIn)
CC_EASE_IMPL_NO_PARAM(EaseCubicActionInOut, tweenfunc::cubicEaseInOut, EaseCubicActionInOut)
CC_EASE_IMPL_NO_PARAM(EaseQuarticActionIn, tweenfunc::quartEaseIn, EaseQuarticActionOut)
CC_EASE_IMPL_NO_PARAM(EaseQuarticActionOut, tweenfunc::quartEaseOut, EaseQuarticActionIn)
CC_EASE_IMPL_NO_PARAM(EaseQuarticActionInOut, tweenfunc::quartEaseInOut, EaseQuarticActionInOut)
CC_EASE_IMPL_NO_PARAM(EaseQuinticActionIn, tweenfunc::quintEaseIn, EaseQuinticActionOut)
CC_EASE_IMPL_NO_PARAM(EaseQuinticActionOut, tweenfunc::quintEaseOut, EaseQuinticActionIn)
CC_EASE_IMPL_NO_PARAM(EaseQuinticActionInOut, tweenfunc::quintEaseInOut, EaseQuinticActionInOut)
CC_EASE_IMPL_NO_PARAM(EaseCircleActionIn, tweenfunc::circEaseIn, EaseCircleActionOut)
CC_EASE_IMPL_NO_PARAM(EaseCircleActionOut, tweenfunc::circEaseOut, EaseCircleActionIn)
CC_EASE_IMPL_NO_PARAM(EaseCircleActionInOut, tweenfunc::circEaseInOut, EaseCircleActionInOut)
CC_EASE_IMPL_ELASTIC(EaseElasticIn, tweenfunc::elasticEaseIn, EaseElasticOut)
CC_EASE_IMPL_ELASTIC(EaseElasticOut, tweenfunc::elasticEaseOut, EaseElasticIn)
CC_EASE_IMPL_ELASTIC(EaseElasticInOut, tweenfunc::elasticEaseInOut, EaseElasticInOut)

} // namespace cocos2d
