/*
 * Counts UTF-8 characters as the bytes that are not continuation bytes, and switches the window's
 * keyboard input only when a director and its view exist.
 */
#include "2d/TextInputSupport.h"

#include "base/Director.h"
#include "platform/GLView.h"

namespace cocos2d {
namespace textinput {

int countCharacters(const std::string& text) {
    int count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80)
            ++count;
    return count;
}

void setWindowTextInput(bool open) {
    if (!Director::isCreated())
        return;
    if (GLView* view = Director::getInstance()->getOpenGLView())
        view->setIMEKeyboardState(open);
}

} // namespace textinput
} // namespace cocos2d
