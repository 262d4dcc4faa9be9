#include "2d/ActionManager.h"

#include <algorithm>

#include "2d/Node.h"

namespace cocos2d {

struct ActionManager::Element {
    Node* target = nullptr;       // retained while the element lives
    std::vector<Action*> actions; // each retained; null where removed during a step
    bool paused = false;
    bool dead = false; // removed while the manager was stepping
};

ActionManager::ActionManager() : _currentTarget(nullptr), _locked(false) {}

ActionManager::~ActionManager() {
    removeAllActions();
}

ActionManager::Element* ActionManager::elementFor(const Node* target) const {
    auto it = _hash.find(target);
    return it == _hash.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (action == nullptr || target == nullptr)
        return;
    Element* element = elementFor(target);
    if (!element) {
        element = new Element();
        element->paused = paused;
        element->target = target;
        target->retain();
        _hash[target] = element;
        _elements.push_back(element);
    }
    if (std::find(element->actions.begin(), element->actions.end(), action) != element->actions.end()) {
        CCLOG("ActionManager::addAction: the action is already running");
        return;
    }
    action->retain();
    element->actions.push_back(action);
    action->startWithTarget(target);
}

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
    auto it = _hash.find(element->target);
    if (it != _hash.end() && it->second == element)
        _hash.erase(it);
    std::vector<Action*> actions;
    actions.swap(element->actions);
    if (_locked) {
        element->dead = true;
        element->actions.assign(actions.size(), nullptr);
    }
    Node* target = element->target;
    if (!_locked) {
        _elements.erase(std::find(_elements.begin(), _elements.end(), element));
        delete element;
    }
    for (Action* action : actions) {
        if (action)
            action->release();
    }
    target->release();
}

void ActionManager::removeAllActions() {
    std::vector<Element*> elements = _elements;
    for (Element* element : elements) {
        if (!element->dead)
            removeElement(element);
    }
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
    target->retain();
    for (size_t i = 0; i < element->actions.size();) {
        Action* action = element->actions[i];
        if (action && action->getTag() == tag && action->getOriginalTarget() == target) {
            bool wasLast = !_locked && element->actions.size() == 1;
            removeActionAt(element, i);
            if (wasLast)
                break; // the element is gone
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

void ActionManager::purgeDeadElements() {
    for (auto it = _elements.begin(); it != _elements.end();) {
        Element* element = *it;
        if (element->dead) {
            delete element;
            it = _elements.erase(it);
            continue;
        }
        element->actions.erase(std::remove(element->actions.begin(), element->actions.end(), nullptr),
                               element->actions.end());
        if (element->actions.empty()) {
            auto hashIt = _hash.find(element->target);
            if (hashIt != _hash.end() && hashIt->second == element)
                _hash.erase(hashIt);
            Node* target = element->target;
            delete element;
            it = _elements.erase(it);
            target->release();
            continue;
        }
        ++it;
    }
}

void ActionManager::update(float dt) {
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
            if (element->dead)
                break;
            Action* action = element->actions[i];
            if (!action)
                continue;
            action->retain();
            action->step(dt);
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
