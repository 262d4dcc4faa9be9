/*
 * The default handlers claim no touch and ignore the rest. addTouchListener makes one one-by-one
 * listener whose four callbacks forward to these virtual handlers, so a subclass's overrides
 * receive the touches, and removeTouchListener unregisters it; owners pair them on enter and exit.
 */
#include "TouchListener.h"

USING_NS_CC;

TouchListener::TouchListener() : m_touchListener(nullptr) {}

TouchListener::~TouchListener() = default;

bool TouchListener::onTouchBegan(Touch*, Event*) {
    // Returning false declines the touch, so moved, ended and cancelled are not sent for it.
    return false;
}

void TouchListener::onTouchEnded(Touch*, Event*) {}

void TouchListener::onTouchMoved(Touch*, Event*) {}

void TouchListener::onTouchCancelled(Touch*, Event*) {}

void TouchListener::addTouchListener(Node* node, int, bool swallow) {
    // A second call or a null node does nothing; the node of the first call is the one the
    // listener follows.
    if (m_touchListener != nullptr || node == nullptr) {
        return;
    }
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(swallow);
    // The lambdas capture this, so the listener must be removed before the object goes away.
    listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    listener->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelled(touch, event); };
    node->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    m_touchListener = listener;
}

void TouchListener::removeTouchListener(Node* node) {
    if (m_touchListener == nullptr) {
        return;
    }
    // With a null node the pointer is only forgotten; the dispatcher keeps the listener.
    if (node != nullptr) {
        node->getEventDispatcher()->removeEventListener(m_touchListener);
    }
    m_touchListener = nullptr;
}
