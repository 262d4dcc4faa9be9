#pragma once
// Routes input-method text to the attached IMEDelegate.
//
// Who feeds it: the desktop window starts SDL text input when GLView::setIMEKeyboardState(true) is
// called (a text field attached) and forwards SDL_TEXTINPUT as dispatchInsertText(utf8, length),
// Backspace as dispatchDeleteBackward(), Return as dispatchInsertText("\n", 1) and other keys as
// dispatchControlKey. Tests call the same functions to type. All calls happen on the main thread.

#include <cstddef>
#include <string>
#include <vector>

#include "base/IMEDelegate.h"

namespace cocos2d {

class IMEDispatcher {
public:
    static IMEDispatcher* sharedDispatcher();

    /** Hands text to the attached delegate; nothing when none is attached or len is 0. */
    void dispatchInsertText(const char* text, size_t len);
    void dispatchDeleteBackward();
    void dispatchControlKey(EventKeyboard::KeyCode keyCode);
    /** The attached delegate's text, or "" when none is attached. */
    const std::string& getContentText();

    void dispatchKeyboardWillShow(IMEKeyboardNotificationInfo& info);
    void dispatchKeyboardDidShow(IMEKeyboardNotificationInfo& info);
    void dispatchKeyboardWillHide(IMEKeyboardNotificationInfo& info);
    void dispatchKeyboardDidHide(IMEKeyboardNotificationInfo& info);

    bool isAnyDelegateAttachedWithIME() const { return _attached != nullptr; }
    /** The delegate that receives text now, or null. */
    IMEDelegate* getAttachedDelegate() const { return _attached; }

protected:
    friend class IMEDelegate;

    void addDelegate(IMEDelegate* delegate);
    bool attachDelegateWithIME(IMEDelegate* delegate);
    bool detachDelegateWithIME(IMEDelegate* delegate);
    void removeDelegate(IMEDelegate* delegate);

private:
    IMEDispatcher() = default;
    bool hasDelegate(IMEDelegate* delegate) const;

    std::vector<IMEDelegate*> _delegates;
    IMEDelegate* _attached = nullptr;
};

} // namespace cocos2d
