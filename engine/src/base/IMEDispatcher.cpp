/*
 * Routes text input from the platform to one attached IMEDelegate and broadcasts keyboard show and
 * hide notifications to every registered one. Each delegate registers with the process-wide
 * dispatcher in its constructor and leaves in its destructor, so it is listed for its whole
 * lifetime. attachWithIME and detachWithIME go through the dispatcher, which asks canAttachWithIME
 * and canDetachWithIME before switching and then calls didAttachWithIME or didDetachWithIME.
 * Insert, delete and control-key events reach only the attached delegate and are dropped when none
 * is attached.
 */
#include "base/IMEDispatcher.h"

#include <algorithm>

namespace cocos2d {

namespace {
// Returned by reference when there is no text; because it is static, the reference stays valid
// after the call returns.
const std::string kEmptyText;
} // namespace

// IMEDelegate ----------------------------------------------------------------------------------

IMEDelegate::IMEDelegate() {
    IMEDispatcher::sharedDispatcher()->addDelegate(this);
}

IMEDelegate::~IMEDelegate() {
    IMEDispatcher::sharedDispatcher()->removeDelegate(this);
}

bool IMEDelegate::attachWithIME() {
    return IMEDispatcher::sharedDispatcher()->attachDelegateWithIME(this);
}

bool IMEDelegate::detachWithIME() {
    return IMEDispatcher::sharedDispatcher()->detachDelegateWithIME(this);
}

// Default content for a delegate that exposes no text.
const std::string& IMEDelegate::getContentText() {
    return kEmptyText;
}

// IMEDispatcher --------------------------------------------------------------------------------

IMEDispatcher* IMEDispatcher::sharedDispatcher() {
    // Never destroyed: delegates may outlive any shutdown order and unregister in their destructors.
    static IMEDispatcher* instance = new IMEDispatcher();
    return instance;
}

bool IMEDispatcher::hasDelegate(IMEDelegate* delegate) const {
    // Linear search; addDelegate uses it to keep each pointer listed only once.
    return std::find(_delegates.begin(), _delegates.end(), delegate) != _delegates.end();
}

void IMEDispatcher::addDelegate(IMEDelegate* delegate) {
    // Null and duplicate registrations are ignored.
    if (delegate && !hasDelegate(delegate))
        _delegates.push_back(delegate);
}

void IMEDispatcher::removeDelegate(IMEDelegate* delegate) {
    if (!delegate)
        return;
    // Removing the attached delegate clears the slot without calling its didDetachWithIME.
    if (_attached == delegate)
        _attached = nullptr;
    _delegates.erase(std::remove(_delegates.begin(), _delegates.end(), delegate), _delegates.end());
}

// Attaching the already attached delegate returns true with no callbacks. Switching from A to B
// asks A.canDetachWithIME and B.canAttachWithIME, clears the slot, calls A.didDetachWithIME, then
// sets B and calls B.didAttachWithIME; any refusal leaves A attached.
bool IMEDispatcher::attachDelegateWithIME(IMEDelegate* delegate) {
    if (!delegate || !hasDelegate(delegate))
        return false;
    if (_attached == delegate)
        return true;
    if (_attached) {
        // The current one must agree to let go before another takes the input.
        if (!_attached->canDetachWithIME() || !delegate->canAttachWithIME())
            return false;
        IMEDelegate* previous = _attached;
        // Cleared before the callback, so A sees no attached delegate and a detachWithIME call
        // from inside it returns false.
        _attached = nullptr;
        previous->didDetachWithIME();
    } else if (!delegate->canAttachWithIME()) {
        return false;
    }
    _attached = delegate;
    delegate->didAttachWithIME();
    return true;
}

bool IMEDispatcher::detachDelegateWithIME(IMEDelegate* delegate) {
    // Fails unless the delegate is the attached one and agrees to let go.
    if (!delegate || _attached != delegate || !delegate->canDetachWithIME())
        return false;
    _attached = nullptr;
    delegate->didDetachWithIME();
    return true;
}

void IMEDispatcher::dispatchInsertText(const char* text, size_t len) {
    // Null text or a zero length is dropped.
    if (_attached && text && len > 0)
        _attached->insertText(text, len);
}

void IMEDispatcher::dispatchDeleteBackward() {
    if (_attached)
        _attached->deleteBackward();
}

void IMEDispatcher::dispatchControlKey(EventKeyboard::KeyCode keyCode) {
    if (_attached)
        _attached->controlKey(keyCode);
}

const std::string& IMEDispatcher::getContentText() {
    // Empty text when nothing is attached.
    return _attached ? _attached->getContentText() : kEmptyText;
}

void IMEDispatcher::dispatchKeyboardWillShow(IMEKeyboardNotificationInfo& info) {
    // Copied first: a delegate may attach, detach or go away inside the call.
    auto delegates = _delegates;
    // The membership check skips delegates removed by an earlier delegate's callback in this same
    // broadcast.
    for (IMEDelegate* d : delegates)
        if (hasDelegate(d))
            d->keyboardWillShow(info);
}

void IMEDispatcher::dispatchKeyboardDidShow(IMEKeyboardNotificationInfo& info) {
    auto delegates = _delegates;
    for (IMEDelegate* d : delegates)
        if (hasDelegate(d))
            d->keyboardDidShow(info);
}

void IMEDispatcher::dispatchKeyboardWillHide(IMEKeyboardNotificationInfo& info) {
    auto delegates = _delegates;
    for (IMEDelegate* d : delegates)
        if (hasDelegate(d))
            d->keyboardWillHide(info);
}

void IMEDispatcher::dispatchKeyboardDidHide(IMEKeyboardNotificationInfo& info) {
    auto delegates = _delegates;
    for (IMEDelegate* d : delegates)
        if (hasDelegate(d))
            d->keyboardDidHide(info);
}

} // namespace cocos2d
