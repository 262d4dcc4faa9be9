#pragma once
// Steps every running action once per frame. It is scheduled as a system update, so actions run
// before node update() callbacks and timers. A node with running actions is kept alive by it.

#include <vector>

#include "2d/Action.h"
#include "base/PointerMap.h"
#include "base/Vector.h"

namespace cocos2d {

class Node;

class ActionManager : public Ref {
public:
    ActionManager();
    ~ActionManager();

    /** Starts action on target now; a paused target's actions wait until it is resumed. */
    void addAction(Action* action, Node* target, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    void removeActionsByFlags(unsigned int flags, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    ssize_t getNumberOfRunningActionsInTarget(const Node* target) const;
    ssize_t getNumberOfRunningActions() const;
    ssize_t getNumberOfRunningActionsByTag(const Node* target, int tag) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    Vector<Node*> pauseAllRunningActions();
    void resumeTargets(const Vector<Node*>& targetsToResume);

    /** One step of every action of every target that is not paused. */
    void update(float dt);

private:
    struct Element;

    Element* elementFor(const Node* target) const;
    void removeActionAt(Element* element, size_t index);
    void removeElement(Element* element);
    void purgeDeadElements();
    /** Outside a pass: purges once removed elements are a good part of the list. */
    void purgeWhenMany();

    std::vector<Element*> _elements; // in order of first action; removed ones stay (dead) until a purge
    PointerMap<Element*> _hash;
    Element* _currentTarget;
    bool _locked;
    bool _purgeBlocked;
    size_t _deadCount;
};

} // namespace cocos2d
