#pragma once
// The frame scheduler: per-frame update callbacks by priority, interval timers, and functions
// handed over from other threads. One time scale applies to everything it drives.
//
// Order of one pass (Scheduler::update):
//   1. update callbacks: negative priorities (the ActionManager runs at PRIORITY_SYSTEM), then 0,
//      then positive ones; equal priorities in order of scheduling;
//   2. timers, target by target in order of first scheduling, each target's timers in order;
//   3. the functions queued with performFunctionInCocosThread (a copy of the queue taken at that
//      point, so functions queued meanwhile wait for the next pass).
// Timer rules: the first update after scheduling only starts the timer's clock; a timer fires as
// often as the scaled time owed allows (several times in one frame when the interval is short);
// unscheduling a timer inside its own callback stops further triggers at once.

#include <climits>
#include <functional>
#include <mutex>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "base/PointerMap.h"
#include "base/Ref.h"
#include "base/Vector.h"

namespace cocos2d {

class Scheduler;

typedef std::function<void(float)> ccSchedulerFunc;

/** One interval timer (created by the Scheduler). */
class Timer : public Ref {
public:
    void setupTimerWithInterval(float seconds, unsigned int repeat, float delay);
    virtual void trigger(float dt) = 0;
    virtual void cancel() = 0;
    /** Advances the timer by dt (already scaled) and fires it as often as due. */
    void update(float dt);

    float getInterval() const { return _interval; }
    void setInterval(float interval) { _interval = interval; }
    bool isAborted() const { return _aborted; }
    void setAborted() { _aborted = true; }
    bool isExhausted() const;

protected:
    Timer();

    Scheduler* _scheduler;
    float _elapsed;
    bool _runForever;
    bool _useDelay;
    unsigned int _timesExecuted;
    unsigned int _repeat; // 0 = once, 1 = twice, ...
    float _delay;
    float _interval;
    bool _aborted;
};

class TimerTargetSelector : public Timer {
public:
    TimerTargetSelector();
    bool initWithSelector(Scheduler* scheduler, SEL_SCHEDULE selector, Ref* target, float seconds, unsigned int repeat,
                          float delay);
    SEL_SCHEDULE getSelector() const { return _selector; }
    void trigger(float dt) override;
    void cancel() override;

protected:
    Ref* _target;
    SEL_SCHEDULE _selector;
};

class TimerTargetCallback : public Timer {
public:
    TimerTargetCallback();
    bool initWithCallback(Scheduler* scheduler, const ccSchedulerFunc& callback, void* target, const std::string& key,
                          float seconds, unsigned int repeat, float delay);
    const ccSchedulerFunc& getCallback() const { return _callback; }
    const std::string& getKey() const { return _key; }
    void trigger(float dt) override;
    void cancel() override;

protected:
    void* _target;
    ccSchedulerFunc _callback;
    std::string _key;
};

class Scheduler : public Ref {
public:
    /** Priority of system updates (the ActionManager): they run before everything else. */
    static const int PRIORITY_SYSTEM;
    static const int PRIORITY_NON_SYSTEM_MIN;

    Scheduler();
    virtual ~Scheduler();

    float getTimeScale() const { return _timeScale; }
    /** Scales the dt of every update, timer and action: 2.0 runs the game twice as fast. */
    void setTimeScale(float timeScale) { _timeScale = timeScale; }

    /** One scheduler pass with dt unscaled seconds (the Director calls it once per frame). */
    void update(float dt);

    // Lambda timers, identified by (target, key). Scheduling a live key again only changes its interval.
    void schedule(const ccSchedulerFunc& callback, void* target, float interval, unsigned int repeat, float delay,
                  bool paused, const std::string& key);
    void schedule(const ccSchedulerFunc& callback, void* target, float interval, bool paused, const std::string& key);
    // Selector timers, identified by (target, selector).
    void schedule(SEL_SCHEDULE selector, Ref* target, float interval, unsigned int repeat, float delay, bool paused);
    void schedule(SEL_SCHEDULE selector, Ref* target, float interval, bool paused);

    /** Calls target->update(dt) every pass at the given priority (lower runs first). */
    template <class T>
    void scheduleUpdate(T* target, int priority, bool paused) {
        this->schedulePerFrame([target](float dt) { target->update(dt); }, target, priority, paused);
        if constexpr (std::is_base_of<Ref, T>::value)
            setTargetOwner(target, target);
    }

    void unschedule(const std::string& key, void* target);
    void unschedule(SEL_SCHEDULE selector, Ref* target);
    void unscheduleUpdate(void* target);
    void unscheduleAllForTarget(void* target);
    /** Everything but the system updates. */
    void unscheduleAll();
    void unscheduleAllWithMinPriority(int minPriority);

    bool isScheduled(const std::string& key, void* target) const;
    bool isScheduled(SEL_SCHEDULE selector, Ref* target) const;

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;
    /** Pauses every target (system updates too) and returns them. */
    std::vector<void*> pauseAllTargets();
    std::vector<void*> pauseAllTargetsWithMinPriority(int minPriority);
    void resumeTargets(const std::vector<void*>& targetsToResume);

    /** Queues a function for the main thread; safe from any thread. */
    void performFunctionInCocosThread(const std::function<void()>& function);
    void removeAllFunctionsToBePerformedInCocosThread();

    /** Per-frame callback with an explicit target identity (used by scheduleUpdate). */
    void schedulePerFrame(const ccSchedulerFunc& callback, void* target, int priority, bool paused);

    /**
     * Keeps owner alive while the scheduled callbacks of target run (a node removed inside its own
     * callback is then deleted only after the callback returns). Applies to what target has
     * scheduled now; Node calls it after each of its schedule calls.
     */
    void setTargetOwner(void* target, Ref* owner);

private:
    struct UpdateEntry;
    struct TimerElement;
    /** What one target has scheduled: its per-frame entry and its timers (either may be null). */
    struct TargetRecord {
        UpdateEntry* update = nullptr;
        TimerElement* timers = nullptr;
    };

    TimerElement* timerElementFor(void* target, bool paused, bool create);
    void addTimer(TimerElement* element, Timer* timer);
    void removeTimer(TimerElement* element, size_t index);
    void removeTimerElement(TimerElement* element);
    void removeUpdateEntry(UpdateEntry* entry);
    void runUpdateList(std::vector<UpdateEntry*>& list, float dt);
    void runTimers(float dt);
    void purgeAfterPass();
    /** Outside a pass: deletes what was unscheduled once it is a good part of the lists. */
    void purgeWhenMany();
    void forgetUpdateEntry(UpdateEntry* entry);
    void forgetTimerElement(TimerElement* element);

    float _timeScale;
    bool _updateHashLocked;

    std::vector<UpdateEntry*> _updatesNegList;
    std::vector<UpdateEntry*> _updates0List;
    std::vector<UpdateEntry*> _updatesPosList;
    std::vector<UpdateEntry*>* _iteratingList;
    size_t _iteratingIndex;

    std::vector<TimerElement*> _timerElements;
    PointerMap<TargetRecord> _targets;
    /** Update entries unscheduled during the pass under way, by target: scheduled again in the
     *  same pass, a target gets its entry back instead of a second one that would run this pass. */
    PointerMap<UpdateEntry*> _unscheduledInPass;
    /** Entries and elements unscheduled but still in the lists (deleted in batches, in order). */
    size_t _unscheduledCount;
    bool _purgeBlocked;

    std::vector<std::function<void()>> _functionsToPerform;
    std::mutex _performMutex;
};

} // namespace cocos2d
