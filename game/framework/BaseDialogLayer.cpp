/*
 * Builds each dialog's shade and centred content node, runs its show and close animations, and
 * removes it after a close. Every close first clears the open flag. A removing close then runs the
 * stored callback before the dialog leaves its parent, or leaves its holder node when it is marked
 * "1". Entering and leaving the scene reports the dialog to the level choice, so the panels that
 * are shown can be tracked there.
 */
#include "BaseDialogLayer.h"

#include "LayerManager.h"
#include "QuickMoveTo.h"
#include "QuickSpeedScaleTo.h"

#include "ChooseLayer.h"
#include "ScreenHelpers.h"

USING_NS_CC;

namespace {

// Out of 255.
constexpr GLubyte SHADE_OPACITY = 190;
constexpr float SHADE_FADE_SECONDS = 0.2f;
// Design-point heights of the content node: the screen centre, above and below the screen.
constexpr float CENTRE_Y = 320;
constexpr float ABOVE_SCREEN_Y = 917;
constexpr float BELOW_SCREEN_Y = -556;

float windowWidth() {
    return Director::getInstance()->getWinSize().width;
}

} // namespace

BaseDialogLayer::BaseDialogLayer() : m_contentNode(nullptr), m_open(false) {}

bool BaseDialogLayer::init(int) {
    if (!Layer::init()) {
        return false;
    }
    // A reused dialog forgets the callback of an earlier close.
    m_callFuncAfterClose = nullptr;
    m_open = true;

    // The shade starts fully transparent and fades to 190 in 0.2 seconds.
    auto* shade = LayerColor::create();
    addChild(shade, 0, SHADE_TAG);
    shade->runAction(FadeTo::create(SHADE_FADE_SECONDS, SHADE_OPACITY));

    m_contentNode = Node::create();
    // The content node is centred horizontally at the window's actual width, and at design height
    // 320.
    m_contentNode->setPosition(Vec2(windowWidth() / 2, CENTRE_Y));
    addChild(m_contentNode, CONTENT_Z_ORDER);
    return true;
}

void BaseDialogLayer::setCallFuncAfterClose(std::function<void()> callback) {
    m_callFuncAfterClose = std::move(callback);
}

void BaseDialogLayer::onEnter() {
    Layer::onEnter();
    ChooseLayer::panelEntered(this);
    if (screens::levelChoiceIsCurrent()) {
        // Wherever the dialog stands (on the screen or on the running scene), the screen's hand hint
        // would point at a level behind it.
        ChooseLayer::removeHandHint(LayerManager::getInstance()->getCurrentLayer());
    }
}

void BaseDialogLayer::onExit() {
    Layer::onExit();
    ChooseLayer::panelLeft(this);
}

void BaseDialogLayer::emptyHook() {}

void BaseDialogLayer::runScaleBigAction() {
    // Grows from a quarter size, overshooting to 1.07, then dips to 0.954, rises to 1.02 and
    // settles at 1.0, in 0.63 seconds in all.
    m_contentNode->setScale(0.25f);
    m_contentNode->runAction(
        Sequence::create(QuickSpeedScaleTo::create(0.23f, 1.07f), QuickSpeedScaleTo::create(0.13f, 0.954f),
                         QuickSpeedScaleTo::create(0.14f, 1.02f), QuickSpeedScaleTo::create(0.13f, 1.0f), nullptr));
}

void BaseDialogLayer::runDropInAction() {
    const float x = windowWidth() / 2;
    // Starts above the screen, falls past the centre to 297, bounces up to 328, then to 316, and
    // settles at 320.
    m_contentNode->setPositionY(ABOVE_SCREEN_Y);
    m_contentNode->runAction(Sequence::create(
        QuickMoveTo::create(0.26f, Vec2(x, 297)), QuickMoveTo::create(0.14f, Vec2(x, 328)),
        QuickMoveTo::create(0.13f, Vec2(x, 316)), QuickMoveTo::create(0.1f, Vec2(x, CENTRE_Y)), nullptr));
}

void BaseDialogLayer::runRiseInAction() {
    const float x = windowWidth() / 2;
    // Starts below the screen, overshoots to 340 and settles back at 320.
    m_contentNode->setPositionY(BELOW_SCREEN_Y);
    m_contentNode->runAction(Sequence::create(QuickMoveTo::create(0.23f, Vec2(x, 340)),
                                              QuickMoveTo::create(0.2f, Vec2(x, CENTRE_Y)), nullptr));
}

void BaseDialogLayer::runScaleSmallAction(bool remove) {
    // Cleared first, so the buttons stop acting while the close animation runs.
    m_open = false;
    FiniteTimeAction* ending = remove
                                   ? static_cast<FiniteTimeAction*>(CallFunc::create([this]() { removeAfterClose(); }))
                                   : static_cast<FiniteTimeAction*>(Hide::create());
    m_contentNode->runAction(
        Sequence::create(ScaleTo::create(0.16f, 1.08f), ScaleTo::create(0.14f, 0.25f), ending, nullptr));
}

void BaseDialogLayer::runLiftOutAction() {
    m_open = false;
    // Dips 15 points from where it stands, then rises off the top of the screen before the dialog
    // is removed.
    const Vec2 current = m_contentNode->getPosition();
    m_contentNode->runAction(Sequence::create(MoveTo::create(0.16f, Vec2(current.x, current.y - 15)),
                                              MoveTo::create(0.24f, Vec2(current.x, ABOVE_SCREEN_Y)),
                                              CallFunc::create([this]() { removeAfterClose(); }), nullptr));
}

void BaseDialogLayer::runSinkOutAction() {
    m_open = false;
    // Rises slightly to 332, then sinks off the bottom of the screen before the dialog is removed.
    const float x = windowWidth() / 2;
    m_contentNode->runAction(Sequence::create(MoveTo::create(0.13f, Vec2(x, 332)),
                                              MoveTo::create(0.2f, Vec2(x, BELOW_SCREEN_Y)),
                                              CallFunc::create([this]() { removeAfterClose(); }), nullptr));
}

void BaseDialogLayer::removeAfterClose() {
    if (m_callFuncAfterClose) {
        // A copy: the callback may replace or clear the stored one.
        std::function<void()> callback = m_callFuncAfterClose;
        callback();
    }
    // A dialog wrapped in a holder node (user object "1") takes its holder with it.
    auto* marker = dynamic_cast<__String*>(getUserObject());
    Node* parent = getParent();
    // A missing parent or user object means only the dialog itself is removed.
    if (marker != nullptr && marker->compare("1") == 0 && parent != nullptr) {
        parent->removeFromParent();
    } else {
        removeFromParent();
    }
}
