/*
 * Runs per-frame callbacks and interval timers for arbitrary targets, driven by update(dt).
 * Per-frame entries sit in three lists split by the sign of their priority and sorted by priority;
 * each target's timers share one TimerElement kept in _timerElements; and _targets maps a target
 * to its entry and element. While update() walks these, _updateHashLocked turns removal into
 * marking: unscheduled items are flagged, counted in _unscheduledCount and freed by purgeAfterPass
 * after the pass, while outside a pass purgeWhenMany frees them once they are numerous. Functions
 * queued from any thread under _performMutex run at the end of each update().
 */
#include "base/Scheduler.h"

#include <algorithm>

#include "base/ccMacros.h"

namespace cocos2d {

// The lowest possible priority, so such entries sort first in the negative list and run before all
// others; unscheduleAll stops one above it and leaves them scheduled.
const int Scheduler::PRIORITY_SYSTEM = INT_MIN;
const int Scheduler::PRIORITY_NON_SYSTEM_MIN = PRIORITY_SYSTEM + 1;

// One target's per-frame callback. The owner, if set, is retained around each call; a marked entry
// is skipped and stays in its list until a purge deletes it.
struct Scheduler::UpdateEntry {
    ccSchedulerFunc callback;
    void* target = nullptr;
    Ref* owner = nullptr;
    int priority = 0;
    bool paused = false;
    bool markedForDeletion = false;
};

// All timers of one target, paused and owned as a group. It stays in _timerElements until a purge
// finds its timer list empty.
struct Scheduler::TimerElement {
    void* target = nullptr;
    Ref* owner = nullptr;
    std::vector<Timer*> timers; // each holds one reference
    bool paused = false;
    bool markedForDeletion = false;
};

// ---------------------------------------------------------------------------------------------
// Timer

Timer::Timer()
    : _scheduler(nullptr), _elapsed(-1), _runForever(false), _useDelay(false), _timesExecuted(0), _repeat(0),
      _delay(0.0f), _interval(0.0f), _aborted(false) {}

// Sets the timer to fire repeat + 1 times, or without end for CC_REPEAT_FOREVER: first after delay
// when delay is positive, then every interval seconds. An _elapsed of -1 makes the next update
// only start the clock.
void Timer::setupTimerWithInterval(float seconds, unsigned int repeat, float delay) {
    _elapsed = -1;
    _interval = seconds;
    _delay = delay;
    _useDelay = _delay > 0.0f;
    _repeat = repeat;
    _runForever = _repeat == CC_REPEAT_FOREVER;
    _timesExecuted = 0;
}

// Counts firings past the first: repeat 0 fires once, and repeat 2 is exhausted when
// _timesExecuted reaches 3.
bool Timer::isExhausted() const {
    return !_runForever && _timesExecuted > _repeat;
}

void Timer::update(float dt) {
    // The first update after scheduling only starts the clock.
    if (_elapsed < 0) {
        _elapsed = 0;
        _timesExecuted = 0;
        return;
    }
    _elapsed += dt;

    // The delayed first firing gets the delay as its dt, and time past the delay carries over:
    // with delay 1.0, interval 0.5 and _elapsed 1.7 it fires here and keeps 0.7, then the loop
    // below fires once more and keeps 0.2.
    if (_useDelay) {
        if (_elapsed < _delay)
            return;
        _elapsed -= _delay;
        _useDelay = false;
        ++_timesExecuted;
        trigger(_delay);
        // Set when the callback unscheduled this timer or its whole target; the timer stops here
        // without checking exhaustion.
        if (_aborted)
            return;
        if (isExhausted()) {
            // cancel() unschedules through the scheduler, which marks the timer aborted and,
            // inside a pass, leaves its release to the purge.
            cancel();
            return;
        }
    }

    // Catch-up: fire once per whole interval owed. An interval of 0 fires once per pass with the
    // time owed as its dt.
    const float interval = _interval > 0 ? _interval : _elapsed;
    // An interval of 0.1 with 0.35 s owed fires three times and keeps 0.05 for the next update.
    while (_elapsed >= interval) {
        _elapsed -= interval;
        ++_timesExecuted;
        trigger(interval);
        if (_aborted)
            return;
        if (isExhausted()) {
            cancel();
            return;
        }
        // With a zero interval the loop fires only once per update.
        if (_interval <= 0 || _elapsed <= 0)
            break;
    }
    if (_interval <= 0)
        _elapsed = 0;
}

TimerTargetSelector::TimerTargetSelector() : _target(nullptr), _selector(nullptr) {}

bool TimerTargetSelector::initWithSelector(Scheduler* scheduler, SEL_SCHEDULE selector, Ref* target, float seconds,
                                           unsigned int repeat, float delay) {
    _scheduler = scheduler;
    _target = target;
    _selector = selector;
    setupTimerWithInterval(seconds, repeat, delay);
    return true;
}

// Calls the member function on the target through the pointer; a null target or selector makes the
// firing a no-op.
void TimerTargetSelector::trigger(float dt) {
    if (_target && _selector)
        (_target->*_selector)(dt);
}

// Removes this timer through the scheduler's lookup by selector and target.
void TimerTargetSelector::cancel() {
    _scheduler->unschedule(_selector, _target);
}

TimerTargetCallback::TimerTargetCallback() : _target(nullptr) {}

bool TimerTargetCallback::initWithCallback(Scheduler* scheduler, const ccSchedulerFunc& callback, void* target,
                                           const std::string& key, float seconds, unsigned int repeat, float delay) {
    _scheduler = scheduler;
    _target = target;
    _callback = callback;
    _key = key;
    setupTimerWithInterval(seconds, repeat, delay);
    return true;
}

void TimerTargetCallback::trigger(float dt) {
    if (_callback)
        _callback(dt);
}

// Same as the selector form, but looked up by key.
void TimerTargetCallback::cancel() {
    _scheduler->unschedule(_key, _target);
}

// ---------------------------------------------------------------------------------------------
// Scheduler

Scheduler::Scheduler()
    : _timeScale(1.0f), _updateHashLocked(false), _iteratingList(nullptr), _iteratingIndex(0), _unscheduledCount(0),
      _purgeBlocked(false) {
    _functionsToPerform.reserve(30);
}

// Passing PRIORITY_SYSTEM removes system entries too; the purge then deletes every entry, timer
// and element.
Scheduler::~Scheduler() {
    unscheduleAllWithMinPriority(PRIORITY_SYSTEM);
    purgeAfterPass();
}

// Looks up the target's current element. A removed element is already gone from _targets, so with
// create a fresh one is made while the old one waits in the list for its purge. paused applies
// only to a newly made element.
Scheduler::TimerElement* Scheduler::timerElementFor(void* target, bool paused, bool create) {
    TargetRecord* record = _targets.find(target);
    if (record && record->timers)
        return record->timers;
    if (!create)
        return nullptr;
    auto* element = new TimerElement();
    element->target = target;
    element->paused = paused;
    // A target that already has an update entry shares its paused state and owner.
    if (record && record->update)
        element->owner = record->update->owner;
    _targets[target].timers = element;
    // Appending makes the element visible to runTimers, even during the current pass.
    _timerElements.push_back(element);
    return element;
}

// The hash forgets them; the lists keep them (marked) until a purge.
void Scheduler::forgetUpdateEntry(UpdateEntry* entry) {
    // Only when the record still points at this entry: a newer entry for the same target may have
    // replaced it.
    TargetRecord* record = _targets.find(entry->target);
    if (record && record->update == entry) {
        record->update = nullptr;
        // The record goes once it has neither an entry nor an element left.
        if (!record->timers)
            _targets.erase(entry->target);
    }
}

void Scheduler::forgetTimerElement(TimerElement* element) {
    TargetRecord* record = _targets.find(element->target);
    if (record && record->timers == element) {
        record->timers = nullptr;
        if (!record->update)
            _targets.erase(element->target);
    }
}

// The list keeps the timer's creation reference; removeTimer, removeTimerElement or purgeAfterPass
// releases it.
void Scheduler::addTimer(TimerElement* element, Timer* timer) {
    element->timers.push_back(timer);
}

void Scheduler::schedule(const ccSchedulerFunc& callback, void* target, float interval, bool paused,
                         const std::string& key) {
    schedule(callback, target, interval, CC_REPEAT_FOREVER, 0.0f, paused, key);
}

// Nothing is scheduled without a target and a non-empty key. If the target already has a live
// callback timer with this key, only its interval changes and its callback, repeat and delay stay
// as they were. paused takes effect only when the target has no timer element yet.
void Scheduler::schedule(const ccSchedulerFunc& callback, void* target, float interval, unsigned int repeat,
                         float delay, bool paused, const std::string& key) {
    if (!target || key.empty()) {
        CCLOG("Scheduler::schedule: a callback timer needs a target and a key");
        return;
    }
    TimerElement* element = timerElementFor(target, paused, true);
    for (Timer* timer : element->timers) {
        auto* callbackTimer = dynamic_cast<TimerTargetCallback*>(timer);
        // Aborted timers are skipped, so a key unscheduled earlier in the pass gets a new timer.
        if (callbackTimer && !timer->isAborted() && callbackTimer->getKey() == key) {
            timer->setInterval(interval);
            return;
        }
    }
    auto* timer = new (std::nothrow) TimerTargetCallback();
    timer->initWithCallback(this, callback, target, key, interval, repeat, delay);
    addTimer(element, timer);
}

void Scheduler::schedule(SEL_SCHEDULE selector, Ref* target, float interval, bool paused) {
    schedule(selector, target, interval, CC_REPEAT_FOREVER, 0.0f, paused);
}

void Scheduler::schedule(SEL_SCHEDULE selector, Ref* target, float interval, unsigned int repeat, float delay,
                         bool paused) {
    if (!target || !selector)
        return;
    TimerElement* element = timerElementFor(target, paused, true);
    // Setting the owner makes runTimers retain the target around its timers; callback timers get
    // an owner only from an update entry or from setTargetOwner.
    element->owner = target;
    for (Timer* timer : element->timers) {
        auto* selectorTimer = dynamic_cast<TimerTargetSelector*>(timer);
        if (selectorTimer && !timer->isAborted() && selectorTimer->getSelector() == selector) {
            timer->setInterval(interval);
            return;
        }
    }
    auto* timer = new (std::nothrow) TimerTargetSelector();
    timer->initWithSelector(this, selector, target, interval, repeat, delay);
    addTimer(element, timer);
}

// Aborting first hides the timer from runTimers, isScheduled and the unschedule lookups. Inside a
// pass the list is left alone because runTimers walks it by index; purgeAfterPass erases and
// releases the timer later.
void Scheduler::removeTimer(TimerElement* element, size_t index) {
    Timer* timer = element->timers[index];
    timer->setAborted();
    if (_updateHashLocked)
        return; // the pass compacts the list when it is done with it
    element->timers.erase(element->timers.begin() + index);
    timer->release();
    // An element left with no timers is removed at once.
    if (element->timers.empty())
        removeTimerElement(element);
}

// Repeat calls are harmless: the hash forgets the element each time, but the marking and the count
// happen once.
void Scheduler::removeTimerElement(TimerElement* element) {
    forgetTimerElement(element);
    if (element->markedForDeletion)
        return;
    for (Timer* timer : element->timers)
        timer->setAborted();
    element->markedForDeletion = true;
    ++_unscheduledCount;
    if (_updateHashLocked)
        return;
    // The timers (and what their callbacks hold) go now; the emptied element leaves the list with
    // the next purge.
    for (Timer* timer : element->timers)
        timer->release();
    element->timers.clear();
    purgeWhenMany();
}

void Scheduler::unschedule(const std::string& key, void* target) {
    if (!target || key.empty())
        return;
    TimerElement* element = timerElementFor(target, false, false);
    if (!element)
        return;
    // Only the first live timer with the key is removed; schedule never adds a second live one for
    // the same key.
    for (size_t i = 0; i < element->timers.size(); ++i) {
        auto* timer = dynamic_cast<TimerTargetCallback*>(element->timers[i]);
        if (timer && !timer->isAborted() && timer->getKey() == key) {
            removeTimer(element, i);
            return;
        }
    }
}

void Scheduler::unschedule(SEL_SCHEDULE selector, Ref* target) {
    if (!target || !selector)
        return;
    TimerElement* element = timerElementFor(target, false, false);
    if (!element)
        return;
    for (size_t i = 0; i < element->timers.size(); ++i) {
        auto* timer = dynamic_cast<TimerTargetSelector*>(element->timers[i]);
        if (timer && !timer->isAborted() && timer->getSelector() == selector) {
            removeTimer(element, i);
            return;
        }
    }
}

// A target has at most one per-frame entry. With the same priority only the callback is replaced
// and the paused flag is kept; with another priority the old entry is removed and a new one is
// inserted by priority.
void Scheduler::schedulePerFrame(const ccSchedulerFunc& callback, void* target, int priority, bool paused) {
    TargetRecord* record = _targets.find(target);
    if (record && record->update) {
        UpdateEntry* entry = record->update;
        if (entry->priority == priority) {
            entry->callback = callback;
            return;
        }
        removeUpdateEntry(entry);
    }
    // _unscheduledInPass holds entries removed during the current pass and is cleared by each
    // purge. A retired entry with another priority is dropped from it and stays marked for the
    // purge.
    if (UpdateEntry** retired = _unscheduledInPass.find(target)) {
        UpdateEntry* entry = *retired;
        _unscheduledInPass.erase(target);
        if (entry->priority == priority && entry->markedForDeletion) {
            // Unscheduled and scheduled again in this pass: the entry keeps its place (it may have
            // run already), so the target still runs once per pass.
            entry->markedForDeletion = false;
            --_unscheduledCount;
            entry->callback = callback;
            entry->paused = paused;
            TargetRecord& revived = _targets[target];
            // As for a new entry, the owner comes from the target's timer element, if there is
            // one.
            entry->owner = revived.timers ? revived.timers->owner : nullptr;
            revived.update = entry;
            return;
        }
    }

    auto* entry = new UpdateEntry();
    entry->callback = callback;
    entry->target = target;
    entry->priority = priority;
    entry->paused = paused;
    TargetRecord& made = _targets[target];
    if (made.timers)
        entry->owner = made.timers->owner;
    made.update = entry;

    // Priority 0 has its own list, and update() runs negative, then zero, then positive
    // priorities.
    std::vector<UpdateEntry*>& list =
        priority == 0 ? _updates0List : (priority < 0 ? _updatesNegList : _updatesPosList);
    // After every entry of lower or equal priority: equal priorities run in order of scheduling.
    auto pos = std::upper_bound(list.begin(), list.end(), priority,
                                [](int p, const UpdateEntry* e) { return p < e->priority; });
    // If this list is being walked, an insert at or before the current index shifts the running
    // entry up by one, and bumping _iteratingIndex keeps the loop on it. For example, while index
    // 3 runs, an insert at 2 moves that entry and the index to 4. Entries inserted after it run
    // later in this pass.
    size_t index = pos - list.begin();
    list.insert(pos, entry);
    if (_iteratingList == &list && index <= _iteratingIndex)
        ++_iteratingIndex;
}

// Repeat calls are harmless, as with removeTimerElement. Inside a pass the entry is also recorded
// in _unscheduledInPass so schedulePerFrame can revive it, and its callback stays until the purge
// deletes the entry.
void Scheduler::removeUpdateEntry(UpdateEntry* entry) {
    forgetUpdateEntry(entry);
    if (entry->markedForDeletion)
        return;
    entry->markedForDeletion = true;
    ++_unscheduledCount;
    if (_updateHashLocked) {
        _unscheduledInPass[entry->target] = entry;
        return;
    }
    // What the callback holds goes now; the entry leaves its list with the next purge.
    entry->callback = nullptr;
    purgeWhenMany();
}

void Scheduler::unscheduleUpdate(void* target) {
    TargetRecord* record = _targets.find(target);
    if (record && record->update)
        removeUpdateEntry(record->update);
}

void Scheduler::unscheduleAllForTarget(void* target) {
    if (!target)
        return;
    TimerElement* element = timerElementFor(target, false, false);
    if (element)
        removeTimerElement(element);
    unscheduleUpdate(target);
}

void Scheduler::unscheduleAll() {
    unscheduleAllWithMinPriority(PRIORITY_NON_SYSTEM_MIN);
}

// minPriority applies to per-frame entries only; every timer element is removed whatever the
// priority.
void Scheduler::unscheduleAllWithMinPriority(int minPriority) {
    // Nothing is deleted while the lists are walked (a timer's release may unschedule more).
    const bool wasBlocked = _purgeBlocked;
    _purgeBlocked = true;
    for (size_t i = 0; i < _timerElements.size(); ++i) {
        if (!_timerElements[i]->markedForDeletion)
            removeTimerElement(_timerElements[i]);
    }
    std::vector<UpdateEntry*> entries;
    for (auto* list : {&_updatesNegList, &_updates0List, &_updatesPosList}) {
        for (UpdateEntry* entry : *list) {
            if (!entry->markedForDeletion && entry->priority >= minPriority)
                entries.push_back(entry);
        }
    }
    for (UpdateEntry* entry : entries)
        removeUpdateEntry(entry);
    // Restoring the earlier state lets a nested call leave purging to its caller; only an
    // outermost call made outside a pass may purge.
    _purgeBlocked = wasBlocked;
    if (!_updateHashLocked && !_purgeBlocked)
        purgeWhenMany();
}

// Aborted timers count as unscheduled even while they still sit in the list.
bool Scheduler::isScheduled(const std::string& key, void* target) const {
    const TargetRecord* record = _targets.find(target);
    if (!record || !record->timers)
        return false;
    for (Timer* timer : record->timers->timers) {
        auto* callbackTimer = dynamic_cast<TimerTargetCallback*>(timer);
        if (callbackTimer && !timer->isAborted() && callbackTimer->getKey() == key)
            return true;
    }
    return false;
}

bool Scheduler::isScheduled(SEL_SCHEDULE selector, Ref* target) const {
    const TargetRecord* record = _targets.find(target);
    if (!record || !record->timers)
        return false;
    for (Timer* timer : record->timers->timers) {
        auto* selectorTimer = dynamic_cast<TimerTargetSelector*>(timer);
        if (selectorTimer && !timer->isAborted() && selectorTimer->getSelector() == selector)
            return true;
    }
    return false;
}

void Scheduler::pauseTarget(void* target) {
    if (TargetRecord* record = _targets.find(target)) {
        if (record->timers)
            record->timers->paused = true;
        if (record->update)
            record->update->paused = true;
    }
}

void Scheduler::resumeTarget(void* target) {
    if (TargetRecord* record = _targets.find(target)) {
        if (record->timers)
            record->timers->paused = false;
        if (record->update)
            record->update->paused = false;
    }
}

// When both exist, the timer element's flag is reported. Unknown targets count as not paused.
bool Scheduler::isTargetPaused(void* target) const {
    const TargetRecord* record = _targets.find(target);
    if (!record)
        return false;
    return record->timers ? record->timers->paused : record->update->paused;
}

std::vector<void*> Scheduler::pauseAllTargets() {
    return pauseAllTargetsWithMinPriority(PRIORITY_SYSTEM);
}

// Pauses every timer element regardless of minPriority and each entry at or above minPriority. It
// returns each newly paused target once, so resumeTargets undoes just this call; targets that were
// already paused are not returned.
std::vector<void*> Scheduler::pauseAllTargetsWithMinPriority(int minPriority) {
    std::vector<void*> paused;
    for (TimerElement* element : _timerElements) {
        if (!element->markedForDeletion && !element->paused) {
            element->paused = true;
            paused.push_back(element->target);
        }
    }
    for (auto* list : {&_updatesNegList, &_updates0List, &_updatesPosList}) {
        for (UpdateEntry* entry : *list) {
            if (!entry->markedForDeletion && entry->priority >= minPriority && !entry->paused) {
                entry->paused = true;
                if (std::find(paused.begin(), paused.end(), entry->target) == paused.end())
                    paused.push_back(entry->target);
            }
        }
    }
    return paused;
}

// resumeTarget resumes both a target's timers and its entry, even if the matching pause call
// paused only one of them.
void Scheduler::resumeTargets(const std::vector<void*>& targetsToResume) {
    for (void* target : targetsToResume)
        resumeTarget(target);
}

// The owner is retained around the target's callbacks in runUpdateList and runTimers, which keeps
// it alive while they run.
void Scheduler::setTargetOwner(void* target, Ref* owner) {
    if (TargetRecord* record = _targets.find(target)) {
        if (record->timers)
            record->timers->owner = owner;
        if (record->update)
            record->update->owner = owner;
    }
}

// Callable from any thread; the function runs on the thread calling update(), at the end of a
// later pass.
void Scheduler::performFunctionInCocosThread(const std::function<void()>& function) {
    std::lock_guard<std::mutex> lock(_performMutex);
    _functionsToPerform.push_back(function);
}

void Scheduler::removeAllFunctionsToBePerformedInCocosThread() {
    std::lock_guard<std::mutex> lock(_performMutex);
    _functionsToPerform.clear();
}

// _iteratingList and _iteratingIndex are shared with schedulePerFrame, which shifts the index when
// it inserts at or before it. The loop re-reads the size, so entries inserted after the index run
// in this pass.
void Scheduler::runUpdateList(std::vector<UpdateEntry*>& list, float dt) {
    _iteratingList = &list;
    for (_iteratingIndex = 0; _iteratingIndex < list.size(); ++_iteratingIndex) {
        UpdateEntry* entry = list[_iteratingIndex];
        if (entry->paused || entry->markedForDeletion)
            continue;
        Ref* owner = entry->owner;
        // Retaining the owner keeps it alive if the callback unschedules or releases it.
        if (owner)
            owner->retain();
        ccSchedulerFunc callback = entry->callback; // the entry may be rescheduled inside
        callback(dt);
        if (owner)
            owner->release();
    }
    _iteratingList = nullptr;
}

void Scheduler::runTimers(float dt) {
    // Targets and timers added during the pass are visited in the same pass (their first
    // update only starts their clock).
    for (size_t e = 0; e < _timerElements.size(); ++e) {
        TimerElement* element = _timerElements[e];
        if (element->paused || element->markedForDeletion)
            continue;
        Ref* owner = element->owner;
        if (owner)
            owner->retain();
        // As with actions, pausing the target inside a callback does not skip its other timers in
        // this pass; unscheduling them all does.
        for (size_t t = 0; t < element->timers.size(); ++t) {
            // Set when a callback unscheduled the whole target, which stops its remaining timers
            // at once.
            if (element->markedForDeletion)
                break;
            Timer* timer = element->timers[t];
            if (timer->isAborted())
                continue;
            // The extra reference keeps the timer alive for its whole update, whatever its
            // callback unschedules.
            timer->retain();
            timer->update(dt);
            timer->release();
        }
        if (owner)
            owner->release();
    }
}

// Deletes what was unscheduled while the pass held the lists.
void Scheduler::purgeWhenMany() {
    if (_purgeBlocked)
        return;
    const size_t listed =
        _updatesNegList.size() + _updates0List.size() + _updatesPosList.size() + _timerElements.size();
    // Purges once at least 64 items are marked and they make up at least half of all listed ones:
    // 64 of 100 purges, 64 of 200 does not.
    if (_unscheduledCount >= 64 && _unscheduledCount * 2 >= listed)
        purgeAfterPass();
}

void Scheduler::purgeAfterPass() {
    // The lists are compacted first and what leaves them is let go afterwards: releasing a timer
    // or a callback may run code that schedules or unschedules again.
    const bool wasBlocked = _purgeBlocked;
    _purgeBlocked = true;
    _unscheduledCount = 0;
    // The revival map is cleared because its entries are deleted below.
    _unscheduledInPass.clear();
    std::vector<UpdateEntry*> deadEntries;
    for (auto* list : {&_updatesNegList, &_updates0List, &_updatesPosList}) {
        list->erase(std::remove_if(list->begin(), list->end(),
                                   [&deadEntries](UpdateEntry* entry) {
                                       if (!entry->markedForDeletion)
                                           return false;
                                       deadEntries.push_back(entry);
                                       return true;
                                   }),
                    list->end());
    }
    std::vector<Timer*> deadTimers;
    std::vector<TimerElement*> deadElements;
    for (TimerElement* element : _timerElements) {
        auto& timers = element->timers;
        timers.erase(std::remove_if(timers.begin(), timers.end(),
                                    [&deadTimers](Timer* timer) {
                                        if (!timer->isAborted())
                                            return false;
                                        deadTimers.push_back(timer);
                                        return true;
                                    }),
                     timers.end());
        // An element without live timers leaves the hash and is deleted after the timer releases;
        // the erase below drops it from the list by the same test.
        if (timers.empty()) {
            forgetTimerElement(element);
            deadElements.push_back(element);
        }
    }
    _timerElements.erase(std::remove_if(_timerElements.begin(), _timerElements.end(),
                                        [](TimerElement* element) { return element->timers.empty(); }),
                         _timerElements.end());
    for (UpdateEntry* entry : deadEntries)
        delete entry;
    for (Timer* timer : deadTimers)
        timer->release();
    for (TimerElement* element : deadElements)
        delete element;
    _purgeBlocked = wasBlocked;
}

void Scheduler::update(float dt) {
    _updateHashLocked = true;
    // Scaling happens once here, so every callback and timer in the pass sees the scaled dt.
    if (_timeScale != 1.0f)
        dt *= _timeScale;

    runUpdateList(_updatesNegList, dt);
    runUpdateList(_updates0List, dt);
    runUpdateList(_updatesPosList, dt);
    runTimers(dt);

    _updateHashLocked = false;
    // The purge runs after the lock is released, so it frees everything marked during the pass.
    purgeAfterPass();

    // Functions queued while these run (also from the main thread) wait for the next pass.
    std::vector<std::function<void()>> functions;
    {
        std::lock_guard<std::mutex> lock(_performMutex);
        // The queue is swapped out under the lock and run without it, so a queued function may
        // queue another without deadlocking on the mutex.
        functions.swap(_functionsToPerform);
    }
    for (const auto& function : functions)
        function();
}

} // namespace cocos2d
