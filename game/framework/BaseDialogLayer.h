// Base of every dialog: a shade that fades in over what lies below, the dialog's content in one
// node at the screen centre, show and close animations in three styles, an open flag that gates
// the dialog's buttons while it closes, and a callback run just before a closing dialog removes
// itself. While the level choice is the current screen its banner ad is hidden under a dialog.
#pragma once

#include "cocos2d.h"

#include <functional>

class BaseDialogLayer : public cocos2d::Layer {
public:
    // Tag of the dimming shade among the dialog's children.
    static constexpr int SHADE_TAG = 99998;
    static constexpr int CONTENT_Z_ORDER = 2;

    BaseDialogLayer();

    // The argument is accepted and not used.
    virtual bool init(int unused);
    virtual void setCallFuncAfterClose(std::function<void()> callback);

    void onEnter() override;
    void onExit() override;

    void emptyHook();

    void runScaleBigAction();
    void runDropInAction();
    void runRiseInAction();
    // remove false only hides the content: the dialog stays for a later show.
    void runScaleSmallAction(bool remove);
    void runLiftOutAction();
    void runSinkOutAction();
    void removeAfterClose();

    // The dialog's buttons act only while this is true.
    bool isOpen() const { return m_open; }
    cocos2d::Node* getContentNode() const { return m_contentNode; }

protected:
    cocos2d::Node* m_contentNode;
    bool m_open;
    std::function<void()> m_callFuncAfterClose;

private:
    using cocos2d::Layer::init;
};
