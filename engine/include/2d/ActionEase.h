/*
 * Runs an inner ActionInterval under a curve. ActionEase holds the inner action in _inner and
 * overrides startWithTarget, stop and update. Each concrete ease class overrides update again, so
 * its curve decides how progress reaches the inner action. Three macros stamp out the concrete
 * classes: one with no parameter, one built on EaseRateAction that adds a rate, and one built on
 * EaseElastic that adds a period. Every generated class therefore has the same create, clone,
 * update and reverse shape. The tweenfunc namespace declares the curves as free functions of
 * progress, with a rate or period as a second argument where one applies.
 */
#pragma once
// Ease wrappers: run an inner interval action with its progress t mapped through a curve.

#include "2d/ActionInterval.h"

namespace cocos2d {

// Base of every ease class here. Because it is itself an ActionInterval, an ease can go anywhere
// an interval action can, including inside another ease or a Sequence.
class ActionEase : public ActionInterval {
public:
    // Returns _inner. It is virtual and non-const, so calling it through a const ActionEase does
    // not compile.
    virtual ActionInterval* getInnerAction();

    virtual ActionEase* clone() const override;
    // Declared with the covariant return ActionEase*, so the result can be wrapped again or asked
    // for its inner action without a cast.
    virtual ActionEase* reverse() const override;
    virtual void startWithTarget(Node* target) override;
    virtual void stop() override;
    virtual void update(float time) override;

    // _inner is null from the constructor alone; it only gets a value through an init method.
    CC_CONSTRUCTOR_ACCESS : ActionEase() : _inner(nullptr) {}
    virtual ~ActionEase();
    // Sets the inner action and reports success as a bool. EaseRateAction and EaseElastic declare
    // their own initWithAction with an extra parameter, and by C++ name hiding that hides this
    // one-argument form when called on those types.
    bool initWithAction(ActionInterval* action);

protected:
    ActionInterval* _inner;

private:
    CC_DISALLOW_COPY_AND_ASSIGN(ActionEase);
};

/** An ease with a rate parameter (the exponent of EaseIn/EaseOut/EaseInOut). */
class EaseRateAction : public ActionEase {
public:
    static EaseRateAction* create(ActionInterval* action, float rate);

    void setRate(float rate) { _rate = rate; }
    float getRate() const { return _rate; }

    virtual EaseRateAction* clone() const override;
    virtual EaseRateAction* reverse() const override;

    // A rate of 2.0 is what an EaseRateAction holds when it is built by the constructor alone.
    CC_CONSTRUCTOR_ACCESS : EaseRateAction() : _rate(2.0f) {}
    virtual ~EaseRateAction() {}
    // Hides ActionEase::initWithAction(ActionInterval*) for EaseRateAction and its subclasses, so
    // initialisation through these types must pass a rate.
    bool initWithAction(ActionInterval* pAction, float fRate);

protected:
    float _rate;

private:
    CC_DISALLOW_COPY_AND_ASSIGN(EaseRateAction);
};

// Declares an ease class whose curve has no parameter.
#define CC_EASE_CLASS_NO_PARAM(CLASSNAME)                                                                              \
    class CLASSNAME : public ActionEase {                                                                              \
    public:                                                                                                            \
        static CLASSNAME* create(ActionInterval* action);                                                              \
        virtual CLASSNAME* clone() const override;                                                                     \
        virtual void update(float time) override;                                                                      \
        virtual ActionEase* reverse() const override;                                                                  \
                                                                                                                       \
        CC_CONSTRUCTOR_ACCESS : CLASSNAME() {}                                                                         \
        virtual ~CLASSNAME() {}                                                                                        \
                                                                                                                       \
    private:                                                                                                           \
        CC_DISALLOW_COPY_AND_ASSIGN(CLASSNAME);                                                                        \
    };

// Declares an ease class with a rate.
#define CC_EASE_CLASS_RATE(CLASSNAME)                                                                                  \
    class CLASSNAME : public EaseRateAction {                                                                          \
    public:                                                                                                            \
        static CLASSNAME* create(ActionInterval* action, float rate);                                                  \
        virtual CLASSNAME* clone() const override;                                                                     \
        virtual void update(float time) override;                                                                      \
        virtual EaseRateAction* reverse() const override;                                                              \
                                                                                                                       \
        CC_CONSTRUCTOR_ACCESS : CLASSNAME() {}                                                                         \
        virtual ~CLASSNAME() {}                                                                                        \
                                                                                                                       \
    private:                                                                                                           \
        CC_DISALLOW_COPY_AND_ASSIGN(CLASSNAME);                                                                        \
    };

// The rate eases come first, then the parameterless ones. The rate classes' reverse returns
// EaseRateAction*, while the parameterless ones return ActionEase*, so only the first kind of
// reversed object keeps getRate and setRate without a cast.
CC_EASE_CLASS_RATE(EaseIn)
CC_EASE_CLASS_RATE(EaseOut)
CC_EASE_CLASS_RATE(EaseInOut)

CC_EASE_CLASS_NO_PARAM(EaseExponentialIn)
CC_EASE_CLASS_NO_PARAM(EaseExponentialOut)
CC_EASE_CLASS_NO_PARAM(EaseExponentialInOut)
CC_EASE_CLASS_NO_PARAM(EaseSineIn)
CC_EASE_CLASS_NO_PARAM(EaseSineOut)
CC_EASE_CLASS_NO_PARAM(EaseSineInOut)
CC_EASE_CLASS_NO_PARAM(EaseBounceIn)
CC_EASE_CLASS_NO_PARAM(EaseBounceOut)
CC_EASE_CLASS_NO_PARAM(EaseBounceInOut)
CC_EASE_CLASS_NO_PARAM(EaseBackIn)
CC_EASE_CLASS_NO_PARAM(EaseBackOut)
CC_EASE_CLASS_NO_PARAM(EaseBackInOut)
CC_EASE_CLASS_NO_PARAM(EaseQuadraticActionIn)
CC_EASE_CLASS_NO_PARAM(EaseQuadraticActionOut)
CC_EASE_CLASS_NO_PARAM(EaseQuadraticActionInOut)
CC_EASE_CLASS_NO_PARAM(EaseCubicActionIn)
CC_EASE_CLASS_NO_PARAM(EaseCubicActionOut)
CC_EASE_CLASS_NO_PARAM(EaseCubicActionInOut)
CC_EASE_CLASS_NO_PARAM(EaseQuarticActionIn)
CC_EASE_CLASS_NO_PARAM(EaseQuarticActionOut)
CC_EASE_CLASS_NO_PARAM(EaseQuarticActionInOut)
CC_EASE_CLASS_NO_PARAM(EaseQuinticActionIn)
CC_EASE_CLASS_NO_PARAM(EaseQuinticActionOut)
CC_EASE_CLASS_NO_PARAM(EaseQuinticActionInOut)
CC_EASE_CLASS_NO_PARAM(EaseCircleActionIn)
CC_EASE_CLASS_NO_PARAM(EaseCircleActionOut)
CC_EASE_CLASS_NO_PARAM(EaseCircleActionInOut)

/** Elastic eases with a period (0.3 by default). */
class EaseElastic : public ActionEase {
public:
    float getPeriod() const { return _period; }
    void setPeriod(float fPeriod) { _period = fPeriod; }

    // The constructor, the default argument of initWithAction and the default of create all use
    // 0.3. An elastic ease built without an explicit period therefore gets the same value
    // whichever way it is made.
    CC_CONSTRUCTOR_ACCESS : EaseElastic() : _period(0.3f) {}
    virtual ~EaseElastic() {}
    // Hides ActionEase::initWithAction(ActionInterval*). Because of the default period, a
    // one-argument call on an EaseElastic still compiles and picks this overload.
    bool initWithAction(ActionInterval* action, float period = 0.3f);

protected:
    float _period;

private:
    CC_DISALLOW_COPY_AND_ASSIGN(EaseElastic);
};

// Works like the rate macro but builds on EaseElastic. create repeats the 0.3 default, so
// EaseElasticIn::create(action) and EaseElasticIn::create(action, 0.3f) are the same call.
#define CC_EASE_CLASS_ELASTIC(CLASSNAME)                                                                               \
    class CLASSNAME : public EaseElastic {                                                                             \
    public:                                                                                                            \
        static CLASSNAME* create(ActionInterval* action, float period = 0.3f);                                         \
        virtual CLASSNAME* clone() const override;                                                                     \
        virtual void update(float time) override;                                                                      \
        virtual EaseElastic* reverse() const override;                                                                 \
                                                                                                                       \
        CC_CONSTRUCTOR_ACCESS : CLASSNAME() {}                                                                         \
        virtual ~CLASSNAME() {}                                                                                        \
                                                                                                                       \
    private:                                                                                                           \
        CC_DISALLOW_COPY_AND_ASSIGN(CLASSNAME);                                                                        \
    };

// The three elastic eases. Their reverse returns EaseElastic*, which keeps getPeriod and setPeriod
// reachable on the reversed object.
CC_EASE_CLASS_ELASTIC(EaseElasticIn)
CC_EASE_CLASS_ELASTIC(EaseElasticOut)
CC_EASE_CLASS_ELASTIC(EaseElasticInOut)

/** The easing curves themselves, t in [0, 1]. */
namespace tweenfunc {
float linear(float time);
float sineEaseIn(float time);
float sineEaseOut(float time);
float sineEaseInOut(float time);
float quadEaseIn(float time);
float quadEaseOut(float time);
float quadEaseInOut(float time);
float cubicEaseIn(float time);
float cubicEaseOut(float time);
float cubicEaseInOut(float time);
float quartEaseIn(float time);
float quartEaseOut(float time);
float quartEaseInOut(float time);
float quintEaseIn(float time);
float quintEaseOut(float time);
float quintEaseInOut(float time);
float expoEaseIn(float time);
float expoEaseOut(float time);
float expoEaseInOut(float time);
float circEaseIn(float time);
float circEaseOut(float time);
float circEaseInOut(float time);
// The elastic curves take the period as a second argument, the same kind of value EaseElastic
// keeps in _period.
float elasticEaseIn(float time, float period);
float elasticEaseOut(float time, float period);
float elasticEaseInOut(float time, float period);
float backEaseIn(float time);
float backEaseOut(float time);
float backEaseInOut(float time);
float bounceEaseIn(float time);
float bounceEaseOut(float time);
float bounceEaseInOut(float time);
// These three take the rate as a second argument, the same kind of value EaseRateAction keeps in
// _rate; the other curves take progress alone.
float easeIn(float time, float rate);
float easeOut(float time, float rate);
float easeInOut(float time, float rate);
} // namespace tweenfunc

} // namespace cocos2d
