/*
 * Interval actions that move a progress timer's percentage over their duration. ProgressTo learns
 * its starting value from the target, while ProgressFromTo is given both ends; each keeps the two
 * ends in _from and _to for update to work between.
 */
#pragma once
// Actions that change a ProgressTimer's percentage.

#include "2d/ActionInterval.h"

namespace cocos2d {

/** From the current percentage to another (0-100). */
class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(float duration, float percent);

    virtual ProgressTo* clone() const override;
    virtual ProgressTo* reverse() const override;
    // A target is first known here, so ProgressTo can only read the starting percentage for _from
    // at this point; a clone run on another node thus starts from that node's own value.
    virtual void startWithTarget(Node* target) override;
    virtual void update(float time) override;

    CC_CONSTRUCTOR_ACCESS : ProgressTo() : _to(0), _from(0) {}
    virtual ~ProgressTo() {}
    bool initWithDuration(float duration, float percent);

protected:
    float _to;
    float _from;

private:
    CC_DISALLOW_COPY_AND_ASSIGN(ProgressTo);
};

/** From one percentage to another (0-100). */
class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float duration, float fromPercentage, float toPercentage);

    virtual ProgressFromTo* clone() const override;
    virtual ProgressFromTo* reverse() const override;
    virtual void startWithTarget(Node* target) override;
    virtual void update(float time) override;

    CC_CONSTRUCTOR_ACCESS : ProgressFromTo() : _to(0), _from(0) {}
    virtual ~ProgressFromTo() {}
    bool initWithDuration(float duration, float fromPercentage, float toPercentage);

protected:
    float _to;
    float _from;

private:
    CC_DISALLOW_COPY_AND_ASSIGN(ProgressFromTo);
};

} // namespace cocos2d
