// Gives a node one one-by-one touch listener, bound to four overridable handlers. The began
// handler has the signature of the engine layer's own, so a layer subclass that overrides it
// overrides both.
#pragma once

#include "cocos2d.h"

class TouchListener {
public:
    TouchListener();
    virtual ~TouchListener();

    // Slot order matters to subclasses that list their overrides the same way.
    virtual bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event);
    virtual void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event);
    virtual void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event);
    virtual void onTouchCancelled(cocos2d::Touch* touch, cocos2d::Event* event);

    // Creates the listener once (a second call does nothing) and adds it to the node's dispatcher
    // with the node's scene-graph priority. The priority argument is accepted and not used.
    void addTouchListener(cocos2d::Node* node, int priority, bool swallow);
    // Takes the listener off the node's dispatcher and forgets it, so that a later
    // addTouchListener registers a new one.
    void removeTouchListener(cocos2d::Node* node);

    cocos2d::EventListenerTouchOneByOne* getTouchListener() const { return m_touchListener; }

protected:
    cocos2d::EventListenerTouchOneByOne* m_touchListener;
};
