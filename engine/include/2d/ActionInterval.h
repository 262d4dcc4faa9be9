/*
 * Builds timed actions on ActionInterval, which adds elapsed time and a first-step flag to
 * FiniteTimeAction. Compound actions (Sequence, Spawn, Repeat, RepeatForever, ReverseTime,
 * TargetedAction) hold other actions and drive them. Property actions read the target's start
 * state in startWithTarget and write the current value in update. Several To/By pairs share code
 * through inheritance, so a change to the base class's update also changes the subclass: MoveTo on
 * MoveBy, JumpTo on JumpBy, BezierTo on BezierBy, ScaleBy on ScaleTo and SkewBy on SkewTo. Each
 * action is initialised first, then started, then stepped.
 */
#pragma once
// Actions that last a given time. step() accumulates the scaled dt (the first step after
// starting counts as zero time) and calls update(t) with t = elapsed / duration in [0, 1].
// Compound actions (Sequence, Spawn, Repeat, RepeatForever) call their parts' update directly,
// so an overshoot past the end of one part carries into the next, and instant parts run
// exactly once per pass over them.

#include <vector>

#include "2d/Action.h"
#include "base/Vector.h"
#include "base/ccTypes.h"
#include "math/Vec3.h"

namespace cocos2d {

class Node;
class SpriteFrame;
class Animation;

// Subclasses inherit step and override update with their progress-based effect. Those that read
// the target also override startWithTarget.
class ActionInterval : public FiniteTimeAction {
public:
    float getElapsed() const { return _elapsed; }
    void setAmplitudeRate(float amp);
    float getAmplitudeRate();

    virtual bool isDone() const override;
    virtual void step(float dt) override;
    virtual void startWithTarget(Node* target) override;
    virtual ActionInterval* reverse() const override;
    virtual ActionInterval* clone() const override;

    // The only init here; the subclass init methods take the duration as their first argument.
    CC_CONSTRUCTOR_ACCESS : bool initWithDuration(float d);

protected:
    // Seconds accumulated since the start. t is _elapsed / duration, so 0.5 s into a 2 s action
    // gives t = 0.25.
    float _elapsed;
    bool _firstTick;
};

/** Runs its actions one after the other. */
class Sequence : public ActionInterval {
public:
    // The list must end with nullptr, as CC_REQUIRES_NULL_TERMINATION requires, for example
    // Sequence::create(a, b, c, nullptr).
    static Sequence* create(FiniteTimeAction* action1, ...) CC_REQUIRES_NULL_TERMINATION;
    static Sequence* create(const Vector<FiniteTimeAction*>& arrayOfActions);
    static Sequence* createWithVariableList(FiniteTimeAction* action1, va_list args);
    static Sequence* createWithTwoActions(FiniteTimeAction* actionOne, FiniteTimeAction* actionTwo);

    virtual Sequence* clone() const override;
    virtual Sequence* reverse() const override;
    virtual void startWithTarget(Node* target) override;
    virtual void stop() override;
    // Finds the part whose span holds t. With parts of 1 s and 3 s the starts are 0 s and 1 s. An
    // overall t of 0.5 is 2 s in, which puts the second part at local progress (2 - 1) / 3 = 1/3.
    virtual void update(float t) override;

    CC_CONSTRUCTOR_ACCESS : Sequence();
    virtual ~Sequence();
    // The two-action form; init takes any number of actions through the Vector.
    bool initWithTwoActions(FiniteTimeAction* actionOne, FiniteTimeAction* actionTwo);
    bool init(const Vector<FiniteTimeAction*>& arrayOfActions);

protected:
    // cocos2d::Vector retains each element it holds, so the parts live as long as the Sequence
    // keeps them.
    Vector<FiniteTimeAction*> _actions;
    std::vector<float> _starts; // start time of each part
    int _last;                  // index of the part last updated, -1 before the first
    bool _lastDone;             // the part at _last has been completed and stopped

private:
    CC_DISALLOW_COPY_AND_ASSIGN(Sequence);
};

/** Runs an action a number of times. */
class Repeat : public ActionInterval {
public:
    // The duration spans every round of the inner action, so a 0.5 s action repeated 4 times lasts
    // 2 s.
    static Repeat* create(FiniteTimeAction* action, unsigned int times);

    void setInnerAction(FiniteTimeAction* action);
    FiniteTimeAction* getInnerAction() { return _innerAction; }

    virtual Repeat* clone() const override;
    virtual Repeat* reverse() const override;
    virtual void startWithTarget(Node* target) override;
    virtual void stop() override;
    // Receives overall progress like every update here. A 4-round Repeat at t = 0.6 has covered
    // 2.4 rounds: two are complete and the third is at 0.4.
    virtual void update(float dt) override;
    virtual bool isDone() const override;

    // The counters start at zero and the inner action at null until initWithAction.
    CC_CONSTRUCTOR_ACCESS : Repeat() : _times(0), _total(0), _innerStarted(false), _innerAction(nullptr) {}
    virtual ~Repeat();
    bool initWithAction(FiniteTimeAction* pAction, unsigned int times);

protected:
    // The requested number of rounds; _total counts the completed ones against it.
    unsigned int _times;
    unsigned int _total; // completed rounds
    bool _innerStarted;
    FiniteTimeAction* _innerAction;

private:
    CC_DISALLOW_COPY_AND_ASSIGN(Repeat);
};

/** Runs an action again and again; never done. The overshoot of a round carries into the next. */
class RepeatForever : public ActionInterval {
public:
    // Takes an ActionInterval, not a FiniteTimeAction, so an ActionInstant cannot be passed
    // directly; it has to be wrapped first, for instance in a Sequence.
    static RepeatForever* create(ActionInterval* action);

    void setInnerAction(ActionInterval* action);
    ActionInterval* getInnerAction() { return _innerAction; }

    virtual RepeatForever* clone() const override;
    virtual RepeatForever* reverse() const override;
    virtual void startWithTarget(Node* target) override;
    // Overrides step, which works in seconds. With a 1 s inner action, reaching 1.25 s ends one
    // round and leaves 0.25 s for the next.
    virtual void step(float dt) override;
    virtual bool isDone() const override;

    CC_CONSTRUCTOR_ACCESS : RepeatForever() : _innerAction(nullptr) {}
    virtual ~RepeatForever();
    bool initWithAction(ActionInterval* action);

protected:
    ActionInterval* _innerAction;

private:
    CC_DISALLOW_COPY_AND_ASSIGN(RepeatForever);
};

/** Runs its actions at the same time; lasts as long as the longest. */
class Spawn : public ActionInterval {
public:
    // Follows the same nullptr-terminated list rule as Sequence::create.
    static Spawn* create(FiniteTimeAction* action1, ...) CC_REQUIRES_NULL_TERMINATION;
    static Spawn* createWithVariableList(FiniteTimeAction* action1, va_list args);
    static Spawn* create(const Vector<FiniteTimeAction*>& arrayOfActions);
    static Spawn* createWithTwoActions(FiniteTimeAction* action1, FiniteTimeAction* action2);

    virtual Spawn* clone() const override;
    virtual Spawn* reverse() const override;
    virtual void startWithTarget(Node* target) override;
    virtual void stop() override;
    // With parts of 1 s and 4 s the Spawn lasts 4 s. At t = 0.5, which is 2 s in, the first part
    // is past its end and the second is at 0.5.
    virtual void update(float time) override;

    CC_CONSTRUCTOR_ACCESS : Spawn() {}
    virtual ~Spawn();
    bool initWithTwoActions(FiniteTimeAction* action1, FiniteTimeAction* action2);
    bool init(const Vector<FiniteTimeAction*>& arrayOfActions);

protected:
    Vector<FiniteTimeAction*> _actions;
    // One flag per entry of _actions, in the same order.
    std::vector<bool> _finished;

private:
    CC_DISALLOW_COPY_AND_ASSIGN(Spawn);
};

/** Rotates to an angle in degrees (clockwise positive) the shortest way. */
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float dstAngleX, float dstAngleY);
    static RotateTo* create(float duration, float dstAngle);
    static RotateTo* create(float duration, const Vec3& dstAngle3D);

    virtual RotateTo* clone() const override;
    virtual RotateTo* reverse() const override;
    virtual void startWithTarget(Node* target) override;
    virtual void update(float time) override;

    CC_CONSTRUCTOR_ACCESS : RotateTo();
    virtual ~RotateTo() {}
    bool initWithDuration(float duration, float dstAngleX, float dstAngleY);
    // The Vec3 form covers all three axes at once.
    bool initWithDuration(float duration, const Vec3& dstAngle3D);
    /** Start in (-360, 360) and the shortest signed difference to dstAngle in [-180, 180]. */
    void calculateAngles(float& startAngle, float& diffAngle, float dstAngle);

protected:
    bool _is3D;
    // The target angle per axis as given to init. _startAngle and _diffAngle are the outputs of
    // calculateAngles.
    Vec3 _dstAngle;
    Vec3 _startAngle;
    Vec3 _diffAngle;

private:
    CC_DISALLOW_COPY_AND_ASSIGN(RotateTo);
};

/** Rotates by an angle in degrees. */
class RotateBy : public ActionInterval {
public:
    // The angle is a delta added to the start rotation, so two RotateBy of 90 run one after the
    // other turn the node 180 degrees in total.
    static RotateBy* create(float duration, float deltaAngle);
    static RotateBy* create(float duration, float deltaAngleZ_X, float deltaAngleZ_Y);
    static RotateBy* create(float duration, const Vec3& deltaAngle3D);

    virtual RotateBy* clone() const override;
    virtual RotateBy* reverse() const override;
    virtual void startWithTarget(Node* target) override;
    virtual void update(float time) override;

    CC_CONSTRUCTOR_ACCESS : RotateBy();
    virtual ~RotateBy() {}
    bool initWithDuration(float duration, float deltaAngle);
    bool initWithDuration(float duration, float deltaAngleZ_X, float deltaAngleZ_Y);
    bool initWithDuration(float duration, const Vec3& deltaAngle3D);

protected:
    bool _is3D;
    // The delta per axis; _startAngle holds the rotation read from the target.
    Vec3 _deltaAngle;
    Vec3 _startAngle;

private:
    CC_DISALLOW_COPY_AND_ASSIGN(RotateBy);
};

/**
 * Moves by a delta. Stackable: when something else moves the target meanwhile, that movement is
 * added to this action's start, so several moves on one node add up.
 */
class MoveBy : public ActionInterval {
public:
    // There is a Vec2 overload and a Vec3 one; the fields store Vec3 either way.
    static MoveBy* create(float duration, const Vec2& deltaPosition);
    static MoveBy* create(float duration, const Vec3& deltaPosition);

    virtual MoveBy* clone() const override;
    virtual MoveBy* reverse() const override;
    virtual void startWithTarget(Node* target) override;
    virtual void update(float time) override;

    CC_CONSTRUCTOR_ACCESS : MoveBy() : _is3D(false) {}
    virtual ~MoveBy() {}
    bool initWithDuration(float duration, const Vec2& deltaPosition);
    bool initWithDuration(float duration, const Vec3& deltaPosition);

protected:
    bool _is3D;
    Vec3 _positionDelta;
    Vec3 _startPosition;
    // The position this action last wrote. When the target is found elsewhere, the difference is
    // the outside movement that gets added to the start. Example: this action set x = 10 and
    // something else moved the node to x = 13, so 3 is added to _startPosition.
    Vec3 _previousPosition;

private:
    CC_DISALLOW_COPY_AND_ASSIGN(MoveBy);
};

/** Moves to a position (stackable like MoveBy; the delta is taken when it starts). */
class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    static MoveTo* create(float duration, const Vec3& position);

    virtual MoveTo* clone() const override;
    virtual MoveTo* reverse() const override;
    // Turns the end point into the inherited delta at start. Ending at (100, 0) from a node at
    // (40, 0) gives _positionDelta (60, 0), and MoveBy's update does the rest.
    virtual void startWithTarget(Node* target) override;

    CC_CONSTRUCTOR_ACCESS : MoveTo() {}
    virtual ~MoveTo() {}
    bool initWithDuration(float duration, const Vec2& position);
    bool initWithDuration(float duration, const Vec3& position);

protected:
    // The absolute end point given to init.
    Vec3 _endPosition;

private:
    CC_DISALLOW_COPY_AND_ASSIGN(MoveTo);
};

// Skews to given angles. _skewX and _skewY keep the values passed to init, and the start values
// come from the target.
class SkewTo : public ActionInterval {
public:
    static SkewTo* create(float t, float sx, float sy);

    virtual SkewTo* clone() const override;
    virtual SkewTo* reverse() const override;
    virtual void startWithTarget(Node* target) override;
    virtual void update(float time) override;

    CC_CONSTRUCTOR_ACCESS : SkewTo();
    virtual ~SkewTo() {}
    bool initWithDuration(float t, float sx, float sy);

protected:
    float _skewX;
    float _skewY;
    float _startSkewX;
    float _startSkewY;
    float _endSkewX;
    float _endSkewY;
    float _deltaX;
    float _deltaY;

private:
    CC_DISALLOW_COPY_AND_ASSIGN(SkewTo);
};

// Inherits SkewTo's fields and update and overrides only startWithTarget, init, clone and reverse,
// so the two classes differ only in how those fields are filled.
class SkewBy : public SkewTo {
public:
    static SkewBy* create(float t, float deltaSkewX, float deltaSkewY);

    virtual void startWithTarget(Node* target) override;
    virtual SkewBy* clone() const override;
    virtual SkewBy* reverse() const override;

    CC_CONSTRUCTOR_ACCESS : SkewBy() {}
    virtual ~SkewBy() {}
    bool initWithDuration(float t, float sx, float sy);

private:
    CC_DISALLOW_COPY_AND_ASSIGN(SkewBy);
};

/** Parabolic jumps by a delta (stackable). */
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& position, float height, int jumps);

    virtual JumpBy* clone() const override;
    virtual JumpBy* reverse() const override;
    virtual void startWithTarget(Node* target) override;
    virtual void update(float time) override;

    CC_CONSTRUCTOR_ACCESS : JumpBy() : _height(0), _jumps(0) {}
    virtual ~JumpBy() {}
    bool initWithDuration(float duration, const Vec2& position, float height, int jumps);

protected:
    Vec2 _startPosition;
    Vec2 _delta;
    float _height;
    int _jumps;
    // The position last written. It is used to stack with other movement, the way MoveBy uses
    // _previousPosition.
    Vec2 _previousPos;

private:
    CC_DISALLOW_COPY_AND_ASSIGN(JumpBy);
};

// Reuses JumpBy's update. startWithTarget turns _endPosition into the inherited _delta, measured
// from the node's position at start.
class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);

    virtual void startWithTarget(Node* target) override;
    virtual JumpTo* clone() const override;
    virtual JumpTo* reverse() const override;

    CC_CONSTRUCTOR_ACCESS : JumpTo() {}
    virtual ~JumpTo() {}
    bool initWithDuration(float duration, const Vec2& position, float height, int jumps);

protected:
    Vec2 _endPosition;

private:
    CC_DISALLOW_COPY_AND_ASSIGN(JumpTo);
};

/** Control points and end point of a cubic Bezier curve. */
typedef struct _ccBezierConfig {
    // For BezierBy, all three points are offsets from the start position.
    Vec2 endPosition;
    Vec2 controlPoint_1;
    Vec2 controlPoint_2;
} ccBezierConfig;

/** Moves along a cubic Bezier curve relative to the start (stackable). */
class BezierBy : public ActionInterval {
public:
    static BezierBy* create(float t, const ccBezierConfig& c);

    virtual BezierBy* clone() const override;
    virtual BezierBy* reverse() const override;
    virtual void startWithTarget(Node* target) override;
    virtual void update(float time) override;

    CC_CONSTRUCTOR_ACCESS : BezierBy() {}
    virtual ~BezierBy() {}
    bool initWithDuration(float t, const ccBezierConfig& c);

protected:
    ccBezierConfig _config;
    Vec2 _startPosition;
    Vec2 _previousPosition;

private:
    CC_DISALLOW_COPY_AND_ASSIGN(BezierBy);
};

// Reuses BezierBy::update. The points given at creation stay in _toConfig, separate from the
// inherited _config.
class BezierTo : public BezierBy {
public:
    static BezierTo* create(float t, const ccBezierConfig& c);

    virtual void startWithTarget(Node* target) override;
    virtual BezierTo* clone() const override;
    virtual BezierTo* reverse() const override;

    CC_CONSTRUCTOR_ACCESS : BezierTo() {}
    virtual ~BezierTo() {}
    bool initWithDuration(float t, const ccBezierConfig& c);

protected:
    ccBezierConfig _toConfig;

private:
    CC_DISALLOW_COPY_AND_ASSIGN(BezierTo);
};

/** Scales to an end scale (x, y and z). */
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float s);
    static ScaleTo* create(float duration, float sx, float sy);
    static ScaleTo* create(float duration, float sx, float sy, float sz);

    virtual ScaleTo* clone() const override;
    virtual ScaleTo* reverse() const override;
    virtual void startWithTarget(Node* target) override;
    virtual void update(float time) override;

    CC_CONSTRUCTOR_ACCESS : ScaleTo();
    virtual ~ScaleTo() {}
    bool initWithDuration(float duration, float s);
    bool initWithDuration(float duration, float sx, float sy);
    bool initWithDuration(float duration, float sx, float sy, float sz);

protected:
    // The scales given to init; the start scale is read from the target and the delta is kept per
    // axis.
    float _scaleX;
    float _scaleY;
    float _scaleZ;
    float _startScaleX;
    float _startScaleY;
    float _startScaleZ;
    float _endScaleX;
    float _endScaleY;
    float _endScaleZ;
    float _deltaX;
    float _deltaY;
    float _deltaZ;

private:
    CC_DISALLOW_COPY_AND_ASSIGN(ScaleTo);
};

/** Scales by factors (the end scale is the start scale times the factors). */
class ScaleBy : public ScaleTo {
public:
    // The end scale is the start scale times the factors, so a factor of 2 on a start scale of 1.5
    // ends at 3.
    static ScaleBy* create(float duration, float s);
    static ScaleBy* create(float duration, float sx, float sy);
    static ScaleBy* create(float duration, float sx, float sy, float sz);

    // Only startWithTarget differs from ScaleTo; update and the fields are inherited.
    virtual void startWithTarget(Node* target) override;
    virtual ScaleBy* clone() const override;
    virtual ScaleBy* reverse() const override;

    CC_CONSTRUCTOR_ACCESS : ScaleBy() {}
    virtual ~ScaleBy() {}

private:
    CC_DISALLOW_COPY_AND_ASSIGN(ScaleBy);
};

/** Toggles visibility `blinks` times; the original visibility comes back when it ends or stops. */
class Blink : public ActionInterval {
public:
    static Blink* create(float duration, int blinks);

    virtual Blink* clone() const override;
    virtual Blink* reverse() const override;
    virtual void update(float time) override;
    virtual void startWithTarget(Node* target) override;
    virtual void stop() override;

    CC_CONSTRUCTOR_ACCESS : Blink() : _times(0), _originalState(false) {}
    virtual ~Blink() {}
    bool initWithDuration(float duration, int blinks);

protected:
    int _times;
    // Visibility saved at start; stop restores it.
    bool _originalState;

private:
    CC_DISALLOW_COPY_AND_ASSIGN(Blink);
};

/** Changes the opacity to a value (0-255) from the current one. */
class FadeTo : public ActionInterval {
public:
    // opacity is a GLubyte, so values run from 0 to 255.
    static FadeTo* create(float duration, GLubyte opacity);

    virtual FadeTo* clone() const override;
    virtual FadeTo* reverse() const override;
    virtual void startWithTarget(Node* target) override;
    virtual void update(float time) override;

    CC_CONSTRUCTOR_ACCESS : FadeTo() : _toOpacity(0), _fromOpacity(0) {}
    virtual ~FadeTo() {}
    bool initWithDuration(float duration, GLubyte opacity);

protected:
    GLubyte _toOpacity;
    GLubyte _fromOpacity;
    // Friendship lets FadeIn and FadeOut set these fields on any FadeTo, such as the one in
    // _reverseAction. Protected access alone only reaches them through their own type.
    friend class FadeOut;
    friend class FadeIn;

private:
    CC_DISALLOW_COPY_AND_ASSIGN(FadeTo);
};

/** Fades to 255 from the current opacity. */
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float d);

    virtual void startWithTarget(Node* target) override;
    virtual FadeIn* clone() const override;
    virtual FadeTo* reverse() const override;
    // Stores ac in _reverseAction, which is a plain pointer.
    void setReverseAction(FadeTo* ac);

    CC_CONSTRUCTOR_ACCESS : FadeIn() : _reverseAction(nullptr) {}
    virtual ~FadeIn() {}

private:
    // Null until setReverseAction sets it.
    FadeTo* _reverseAction;
    CC_DISALLOW_COPY_AND_ASSIGN(FadeIn);
};

/** Fades to 0 from the current opacity. */
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float d);

    virtual void startWithTarget(Node* target) override;
    virtual FadeOut* clone() const override;
    virtual FadeTo* reverse() const override;
    void setReverseAction(FadeTo* ac);

    CC_CONSTRUCTOR_ACCESS : FadeOut() : _reverseAction(nullptr) {}
    virtual ~FadeOut() {}

private:
    FadeTo* _reverseAction;
    CC_DISALLOW_COPY_AND_ASSIGN(FadeOut);
};

/** Tints to a colour from the current one. A duration of 0 applies at once. */
class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, GLubyte red, GLubyte green, GLubyte blue);
    static TintTo* create(float duration, const Color3B& color);

    virtual TintTo* clone() const override;
    virtual TintTo* reverse() const override;
    virtual void startWithTarget(Node* target) override;
    virtual void update(float time) override;

    CC_CONSTRUCTOR_ACCESS : TintTo() {}
    virtual ~TintTo() {}
    bool initWithDuration(float duration, GLubyte red, GLubyte green, GLubyte blue);

protected:
    Color3B _to;
    Color3B _from;

private:
    CC_DISALLOW_COPY_AND_ASSIGN(TintTo);
};

/** Tints by signed channel deltas. */
class TintBy : public ActionInterval {
public:
    // GLshort is signed, so a delta can lower a channel, for example -50 on red.
    static TintBy* create(float duration, GLshort deltaRed, GLshort deltaGreen, GLshort deltaBlue);

    virtual TintBy* clone() const override;
    virtual TintBy* reverse() const override;
    virtual void startWithTarget(Node* target) override;
    virtual void update(float time) override;

    CC_CONSTRUCTOR_ACCESS : TintBy() : _deltaR(0), _deltaG(0), _deltaB(0), _fromR(0), _fromG(0), _fromB(0) {}
    virtual ~TintBy() {}
    bool initWithDuration(float duration, GLshort deltaRed, GLshort deltaGreen, GLshort deltaBlue);

protected:
    GLshort _deltaR;
    GLshort _deltaG;
    GLshort _deltaB;
    // The start channels are kept as GLshort, like the deltas.
    GLshort _fromR;
    GLshort _fromG;
    GLshort _fromB;

private:
    CC_DISALLOW_COPY_AND_ASSIGN(TintBy);
};

/** Waits. */
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float d);

    // A DelayTime only lets time pass.
    virtual void update(float time) override;
    virtual DelayTime* reverse() const override;
    virtual DelayTime* clone() const override;

    CC_CONSTRUCTOR_ACCESS : DelayTime() {}
    virtual ~DelayTime() {}

private:
    CC_DISALLOW_COPY_AND_ASSIGN(DelayTime);
};

/** Runs an action backwards in time. */
class ReverseTime : public ActionInterval {
public:
    static ReverseTime* create(FiniteTimeAction* action);

    virtual ReverseTime* reverse() const override;
    virtual ReverseTime* clone() const override;
    virtual void startWithTarget(Node* target) override;
    virtual void stop() override;
    // Runs _other at progress 1 - t, so at t = 0.25 the wrapped action stands at 0.75.
    virtual void update(float time) override;

    CC_CONSTRUCTOR_ACCESS : ReverseTime() : _other(nullptr) {}
    virtual ~ReverseTime();
    bool initWithAction(FiniteTimeAction* action);

protected:
    // The wrapped action that runs backwards.
    FiniteTimeAction* _other;

private:
    CC_DISALLOW_COPY_AND_ASSIGN(ReverseTime);
};

/** Plays an Animation's frames on a Sprite. */
class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);

    void setAnimation(Animation* animation);
    Animation* getAnimation() { return _animation; }
    const Animation* getAnimation() const { return _animation; }
    int getCurrentFrameIndex() { return _currFrameIndex; }

    virtual Animate* clone() const override;
    virtual Animate* reverse() const override;
    virtual void startWithTarget(Node* target) override;
    virtual void stop() override;
    virtual void update(float t) override;

    CC_CONSTRUCTOR_ACCESS : Animate();
    virtual ~Animate();
    bool initWithAnimation(Animation* animation);

protected:
    // Per-frame split points, held by pointer.
    std::vector<float>* _splitTimes;
    int _nextFrame;
    SpriteFrame* _origFrame;
    int _currFrameIndex;
    unsigned int _executedLoops;
    Animation* _animation;

private:
    CC_DISALLOW_COPY_AND_ASSIGN(Animate);
};

/** Runs an action on another node than the one it was started on. */
class TargetedAction : public ActionInterval {
public:
    // target is the node the action runs on in place of the one passed to startWithTarget.
    static TargetedAction* create(Node* target, FiniteTimeAction* action);

    void setForcedTarget(Node* forcedTarget);
    Node* getForcedTarget() { return _forcedTarget; }
    const Node* getForcedTarget() const { return _forcedTarget; }

    virtual TargetedAction* clone() const override;
    virtual TargetedAction* reverse() const override;
    virtual void startWithTarget(Node* target) override;
    virtual void stop() override;
    virtual void update(float time) override;
    virtual bool isDone() const override;

    CC_CONSTRUCTOR_ACCESS : TargetedAction();
    virtual ~TargetedAction();
    bool initWithTarget(Node* target, FiniteTimeAction* action);

protected:
    FiniteTimeAction* _action;
    Node* _forcedTarget;

private:
    CC_DISALLOW_COPY_AND_ASSIGN(TargetedAction);
};

/** Animates a float from one value to another and hands each value to a callback. */
class ActionFloat : public ActionInterval {
public:
    typedef std::function<void(float value)> ActionFloatCallback;

    // Each update hands the callback a value between from and to.
    static ActionFloat* create(float duration, float from, float to, ActionFloatCallback callback);

    void startWithTarget(Node* target) override;
    // Receives progress t from step like every update here. With from 10, to 20 and t = 0.5, a
    // linear blend gives the callback 15.
    void update(float delta) override;
    ActionFloat* reverse() const override;
    ActionFloat* clone() const override;

    CC_CONSTRUCTOR_ACCESS : ActionFloat() : _from(0), _to(0), _delta(0) {}
    virtual ~ActionFloat() {}
    // callback is kept in _callback.
    bool initWithDuration(float duration, float from, float to, ActionFloatCallback callback);

protected:
    float _from;
    float _to;
    float _delta;
    ActionFloatCallback _callback;

private:
    CC_DISALLOW_COPY_AND_ASSIGN(ActionFloat);
};

} // namespace cocos2d
