/*
 * Keeps, for each target node, the list of actions running on it, and steps them every frame in
 * update. A target's Element is found through _hash and walked in insertion order through
 * _elements, and both point at the same Element while it is live. While update runs (_locked), a
 * removal leaves a null slot in the list and leaves dead elements in place, so the indices the
 * step loop holds stay valid. purgeDeadElements later compacts the lists, deletes dead elements
 * and releases the targets whose list ended empty. _purgeBlocked stops a purge from starting while
 * a list is being walked or purged.
 */
#include "2d/ActionManager.h"

#include <algorithm>

#include "2d/Node.h"

namespace cocos2d {

// One of these exists per target with actions. A dead element is already out of _hash and has
// released its target and actions, but it stays in _elements until a purge deletes it.
struct ActionManager::Element {
    Node* target = nullptr;       // retained while the element lives
    std::vector<Action*> actions; // each retained; null where removed during a step
    bool paused = false;
    bool dead = false; // removed while the manager was stepping
};

ActionManager::ActionManager() : _currentTarget(nullptr), _locked(false), _purgeBlocked(false), _deadCount(0) {}

// removeAllActions marks every element dead; the purge then deletes them all, because no walk is
// under way here.
ActionManager::~ActionManager() {
    removeAllActions();
    purgeDeadElements();
}

// Lookup goes only through _hash, so an element that removeElement has taken out of it is never
// returned.
ActionManager::Element* ActionManager::elementFor(const Node* target) const {
    Element* const* element = _hash.find(target);
    return element ? *element : nullptr;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (action == nullptr || target == nullptr)
        return;
    Element* element = elementFor(target);
    // The paused argument only applies when the element is created; for a target that already has
    // actions it is ignored.
    if (!element) {
        element = new Element();
        element->paused = paused;
        element->target = target;
        // There is one retain per element, undone by removeElement or, for a list left empty
        // during a step, by purgeDeadElements.
        target->retain();
        _hash[target] = element;
        _elements.push_back(element);
    }
    // A duplicate is logged and dropped without a second retain or a second start.
    if (std::find(element->actions.begin(), element->actions.end(), action) != element->actions.end()) {
        CCLOG("ActionManager::addAction: the action is already running");
        return;
    }
    action->retain();
    element->actions.push_back(action);
    action->startWithTarget(target);
}

// Releases the action at index. Unlocked, it erases the slot (later entries shift down by one) and
// removes the element once the list is empty. Locked, it leaves a null hole and keeps the empty
// element for the purge.
void ActionManager::removeActionAt(Element* element, size_t index) {
    Action* action = element->actions[index];
    if (_locked) {
        // The step loop skips the hole and compacts the list afterwards.
        element->actions[index] = nullptr;
    } else {
        element->actions.erase(element->actions.begin() + index);
    }
    action->release();
    if (!_locked && element->actions.empty())
        removeElement(element);
}

void ActionManager::removeElement(Element* element) {
    // The hash entry is erased only if it still maps to this element, not to a newer one for the
    // same target.
    if (elementFor(element->target) == element)
        _hash.erase(element->target);
    std::vector<Action*> actions;
    // The actions are moved out before any release, so code run by a release sees this element
    // with no actions.
    actions.swap(element->actions);
    // It stays in the list (dead) until a purge; a step under way may still index its actions.
    element->dead = true;
    if (_locked)
        element->actions.assign(actions.size(), nullptr);
    ++_deadCount;
    Node* target = element->target;
    for (Action* action : actions) {
        if (action)
            action->release();
    }
    target->release();
    // Unlocked, deletion waits until purgeWhenMany finds enough dead elements.
    if (!_locked)
        purgeWhenMany();
}

void ActionManager::removeAllActions() {
    // Nothing is deleted while the list is walked (a release may remove more).
    const bool wasBlocked = _purgeBlocked;
    _purgeBlocked = true;
    // The index loop re-reads the size, so elements added by a release during the walk are removed
    // as well.
    for (size_t i = 0; i < _elements.size(); ++i) {
        if (!_elements[i]->dead)
            removeElement(_elements[i]);
    }
    // Restoring the old value, not clearing it, keeps an outer walk or purge blocked.
    _purgeBlocked = wasBlocked;
    if (!_locked)
        purgeWhenMany();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    if (target == nullptr)
        return;
    Element* element = elementFor(target);
    if (element)
        removeElement(element);
}

void ActionManager::removeAction(Action* action) {
    if (action == nullptr)
        return;
    // The element is found by the action's getOriginalTarget(), since no target is passed in.
    Element* element = elementFor(action->getOriginalTarget());
    if (!element)
        return;
    auto it = std::find(element->actions.begin(), element->actions.end(), action);
    if (it != element->actions.end())
        removeActionAt(element, it - element->actions.begin());
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* element = elementFor(target);
    if (!element)
        return;
    // Only the first match is removed.
    for (size_t i = 0; i < element->actions.size(); ++i) {
        Action* action = element->actions[i];
        if (action && action->getTag() == tag && action->getOriginalTarget() == target) {
            removeActionAt(element, i);
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    Element* element = elementFor(target);
    if (!element)
        return;
    // The extra retain keeps target alive for the rest of the loop, because removing its last
    // action releases the element's hold.
    target->retain();
    for (size_t i = 0; i < element->actions.size();) {
        Action* action = element->actions[i];
        if (action && action->getTag() == tag && action->getOriginalTarget() == target) {
            // Unlocked, removing the only action left removes the element too, so the loop must
            // not touch it again.
            bool wasLast = !_locked && element->actions.size() == 1;
            removeActionAt(element, i);
            if (wasLast)
                break; // the element is gone
            // Locked, the slot is now a null hole and must be stepped past. Unlocked, the erase
            // moved the next action into i: with [A(tag), B], removing A leaves [B] and i stays 0.
            if (_locked)
                ++i;
        } else {
            ++i;
        }
    }
    target->release();
}

void ActionManager::removeActionsByFlags(unsigned int flags, Node* target) {
    Element* element = elementFor(target);
    if (!element)
        return;
    target->retain();
    for (size_t i = 0; i < element->actions.size();) {
        Action* action = element->actions[i];
        // Any shared bit matches: flags 0b0110 matches an action whose flags are 0b0010.
        if (action && (action->getFlags() & flags) != 0 && action->getOriginalTarget() == target) {
            bool wasLast = !_locked && element->actions.size() == 1;
            removeActionAt(element, i);
            if (wasLast)
                break;
            if (_locked)
                ++i;
        } else {
            ++i;
        }
    }
    target->release();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Element* element = elementFor(target);
    if (!element)
        return nullptr;
    // Unlike the removals, this does not compare the original target.
    for (Action* action : element->actions) {
        if (action && action->getTag() == tag)
            return action;
    }
    return nullptr;
}

ssize_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Element* element = elementFor(target);
    if (!element)
        return 0;
    // Null holes left during a step are not counted.
    return std::count_if(element->actions.begin(), element->actions.end(), [](Action* a) { return a != nullptr; });
}

ssize_t ActionManager::getNumberOfRunningActions() const {
    ssize_t count = 0;
    for (Element* element : _elements) {
        if (!element->dead)
            count += getNumberOfRunningActionsInTarget(element->target);
    }
    return count;
}

ssize_t ActionManager::getNumberOfRunningActionsByTag(const Node* target, int tag) const {
    Element* element = elementFor(target);
    if (!element)
        return 0;
    return std::count_if(element->actions.begin(), element->actions.end(),
                         [tag](Action* a) { return a != nullptr && a->getTag() == tag; });
}

void ActionManager::pauseTarget(Node* target) {
    Element* element = elementFor(target);
    if (element)
        element->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    Element* element = elementFor(target);
    if (element)
        element->paused = false;
}

// Only targets paused by this call are returned, so resumeTargets leaves targets that were already
// paused still paused.
Vector<Node*> ActionManager::pauseAllRunningActions() {
    Vector<Node*> idsWithActions;
    for (Element* element : _elements) {
        if (!element->dead && !element->paused) {
            element->paused = true;
            idsWithActions.pushBack(element->target);
        }
    }
    return idsWithActions;
}

void ActionManager::resumeTargets(const Vector<Node*>& targetsToResume) {
    for (const auto& node : targetsToResume)
        resumeTarget(node);
}

void ActionManager::purgeWhenMany() {
    // Purges once at least 64 elements are dead and they make up at least half the list: 64 dead
    // of 128 purges, 64 of 129 does not.
    if (!_purgeBlocked && _deadCount >= 64 && _deadCount * 2 >= _elements.size())
        purgeDeadElements();
}

void ActionManager::purgeDeadElements() {
    // The list is compacted first and the targets let go afterwards, in list order: a target's
    // release may run code that adds or removes actions.
    if (_purgeBlocked)
        return;
    _purgeBlocked = true;
    _deadCount = 0;
    std::vector<Element*> gone;
    std::vector<Node*> released;
    _elements.erase(std::remove_if(_elements.begin(), _elements.end(),
                                   [this, &gone, &released](Element* element) {
                                       if (element->dead) {
                                           gone.push_back(element);
                                           return true;
                                       }
                                       // Live elements have their holes removed. An element whose
                                       // list ends up empty (left by a locked removal) never went
                                       // through removeElement, so its hash entry and target are
                                       // dealt with here.
                                       auto& actions = element->actions;
                                       actions.erase(std::remove(actions.begin(), actions.end(), nullptr),
                                                     actions.end());
                                       if (!actions.empty())
                                           return false;
                                       if (elementFor(element->target) == element)
                                           _hash.erase(element->target);
                                       released.push_back(element->target);
                                       gone.push_back(element);
                                       return true;
                                   }),
                    _elements.end());
    // Deleting only after the erase means _elements never holds a freed element.
    for (Element* element : gone)
        delete element;
    for (Node* target : released)
        target->release();
    _purgeBlocked = false;
}

void ActionManager::update(float dt) {
    // A nested update started from a step keeps the outer pass locked; only the outermost call
    // purges.
    bool outerLock = _locked;
    _locked = true;
    // Targets and actions added during the pass are stepped in the same pass.
    for (size_t e = 0; e < _elements.size(); ++e) {
        Element* element = _elements[e];
        if (element->dead || element->paused)
            continue;
        _currentTarget = element;
        // The target stays alive until its actions' step returns, even if they remove it.
        Node* target = element->target;
        target->retain();
        // A target paused by one of its own actions (removed without cleanup) still has its
        // remaining actions stepped in this pass; a target whose actions were all removed does not.
        for (size_t i = 0; i < element->actions.size(); ++i) {
            // An earlier action's step removed this element.
            if (element->dead)
                break;
            Action* action = element->actions[i];
            if (!action)
                continue;
            // The retain keeps the action alive even if its own step removes it.
            action->retain();
            action->step(dt);
            // Only an action still in its slot is stopped; if the step removed it, the slot now
            // holds null.
            if (element->actions[i] == action && action->isDone()) {
                action->stop();
                // stop() may have removed it already.
                if (i < element->actions.size() && element->actions[i] == action)
                    removeActionAt(element, i);
            }
            action->release();
        }
        target->release();
        _currentTarget = nullptr;
    }
    _locked = outerLock;
    if (!_locked)
        purgeDeadElements();
}

} // namespace cocos2d
