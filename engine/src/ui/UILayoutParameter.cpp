/*
 * Creates layout parameters and clones them. A clone asks the virtual createCloneInstance for a
 * new autoreleased object of the model's own type, then the virtual copyProperties fills it from
 * the model. Each subclass first calls the base copyProperties to copy the margin. It then copies
 * its own fields only when the model has the same type.
 */
#include "ui/UILayoutParameter.h"

#include <new>

namespace cocos2d {
namespace ui {

const Margin Margin::ZERO = Margin(0, 0, 0, 0);

namespace {
// Returns null if allocation fails. Otherwise the object is autoreleased, so a caller that keeps
// it must retain it.
template <typename T>
T* createAutoreleased() {
    T* object = new (std::nothrow) T();
    if (object)
        object->autorelease();
    return object;
}
} // namespace

LayoutParameter* LayoutParameter::create() {
    return createAutoreleased<LayoutParameter>();
}

LayoutParameter* LayoutParameter::clone() {
    LayoutParameter* clone = createCloneInstance();
    // Both calls are virtual, so cloning a subclass gives an object of that subclass with its own
    // fields copied.
    clone->copyProperties(this);
    return clone;
}

LayoutParameter* LayoutParameter::createCloneInstance() {
    return LayoutParameter::create();
}

void LayoutParameter::copyProperties(LayoutParameter* model) {
    _margin = model->_margin;
}

LinearLayoutParameter* LinearLayoutParameter::create() {
    return createAutoreleased<LinearLayoutParameter>();
}

LayoutParameter* LinearLayoutParameter::createCloneInstance() {
    return LinearLayoutParameter::create();
}

void LinearLayoutParameter::copyProperties(LayoutParameter* model) {
    LayoutParameter::copyProperties(model);
    // A model of another type leaves the gravity at its default, and only the margin is copied.
    if (auto* linear = dynamic_cast<LinearLayoutParameter*>(model))
        _linearGravity = linear->_linearGravity;
}

RelativeLayoutParameter* RelativeLayoutParameter::create() {
    return createAutoreleased<RelativeLayoutParameter>();
}

LayoutParameter* RelativeLayoutParameter::createCloneInstance() {
    return RelativeLayoutParameter::create();
}

void RelativeLayoutParameter::copyProperties(LayoutParameter* model) {
    LayoutParameter::copyProperties(model);
    if (auto* relative = dynamic_cast<RelativeLayoutParameter*>(model)) {
        _relativeAlign = relative->_relativeAlign;
        _relativeWidgetName = relative->_relativeWidgetName;
        _relativeLayoutName = relative->_relativeLayoutName;
    }
}

} // namespace ui
} // namespace cocos2d
