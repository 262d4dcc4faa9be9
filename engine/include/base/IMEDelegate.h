#pragma once
// Something that takes text from the input method (a text field). A delegate registers itself with
// the IMEDispatcher when constructed and leaves it when destroyed; at most one delegate is attached
// (receives text) at a time.

#include <cstddef>
#include <string>

#include "base/EventKeyboard.h"
#include "math/Geometry.h"

namespace cocos2d {

/** Where the on-screen keyboard appears (desktop windows have none: both rects stay empty). */
struct IMEKeyboardNotificationInfo {
    Rect begin;
    Rect end;
    float duration = 0.0f;
};

class IMEDelegate {
public:
    virtual ~IMEDelegate();

    /** Asks the dispatcher to make this the delegate that receives text; false when refused. */
    virtual bool attachWithIME();
    /** Gives up the input; false when this was not attached or refused. */
    virtual bool detachWithIME();

protected:
    friend class IMEDispatcher;

    /** Whether this delegate accepts becoming the attached one. */
    virtual bool canAttachWithIME() { return false; }
    virtual void didAttachWithIME() {}
    virtual bool canDetachWithIME() { return false; }
    virtual void didDetachWithIME() {}

    /** UTF-8 text typed (len bytes; "\n" for the return key). */
    virtual void insertText(const char* text, size_t len) {
        (void)text;
        (void)len;
    }
    /** The backspace key. */
    virtual void deleteBackward() {}
    virtual void controlKey(EventKeyboard::KeyCode keyCode) { (void)keyCode; }
    /** The text the delegate holds now. */
    virtual const std::string& getContentText();

    virtual void keyboardWillShow(IMEKeyboardNotificationInfo& info) { (void)info; }
    virtual void keyboardDidShow(IMEKeyboardNotificationInfo& info) { (void)info; }
    virtual void keyboardWillHide(IMEKeyboardNotificationInfo& info) { (void)info; }
    virtual void keyboardDidHide(IMEKeyboardNotificationInfo& info) { (void)info; }

    IMEDelegate();
};

} // namespace cocos2d
