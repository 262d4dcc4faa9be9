/*
 * Runs the countdown that comes before a level. init puts the armature over a shade and hooks up
 * its frame and movement callbacks. Frame events play the sounds and lift the shade. Either a
 * finishing movement or the scheduled time limit reaches finish, which starts the level only once
 * and then removes the layer. While the layer is in the scene it registers a touch listener that
 * claims touches.
 */
#include "CountDownLayer.h"

#include "GameLayer.h"
#include "TwoPhaseCreate.h"
#include "Zy_Utils.h"

USING_NS_CC;

CountDownLayer* CountDownLayer::create(GameLayer* scene) {
    return createAutoreleased<CountDownLayer>(scene);
}

CountDownLayer::CountDownLayer() : _scene(nullptr), _finished(false) {}

bool CountDownLayer::init(GameLayer* scene) {
    if (!BaseLayer::init()) {
        return false;
    }
    _scene = scene;
    auto* armature = cocostudio::Armature::create("UI_animation3");
    if (armature != nullptr) {
        armature->setPosition(Vec2(Director::getInstance()->getWinSize().width / 2, 320));
        addChild(armature, 1);
    }
    addChild(LayerColor::create(Color4B(0, 0, 0, 100)), 0, SHADE_TAG);
    if (armature != nullptr) {
        armature->getAnimation()->setFrameEventCallFunc(
            [this](cocostudio::Bone* bone, const std::string& event, int origin, int current) {
                onFrameEvent(bone, event, origin, current);
            });
        armature->getAnimation()->setMovementEventCallFunc(
            [this](cocostudio::Armature* a, cocostudio::MovementEventType type, const std::string& movement) {
                onFinish(a, type, movement);
            });
        armature->getAnimation()->play("begin_123");
    }
    // The bound on the wait: a countdown whose armature never reports still starts the level.
    scheduleOnce([this](float) { finish(); }, armature != nullptr ? MOVEMENT_WAIT_LIMIT : 0.0f, "countdown.limit");
    return true;
}

void CountDownLayer::onFrameEvent(cocostudio::Bone* bone, const std::string& event, int originIndex, int currentIndex) {
    (void)bone;
    (void)originIndex;
    (void)currentIndex;
    Zy_Utils* utils = Zy_Utils::getInstance();
    if (event == "dingding") {
        utils->playEffect("sound/mp3/battle/CountDown.mp3", 1, false, 10, 3);
    } else if (event == "dangdang") {
        // The shade comes off at the "go" keyframe, before the movement ends.
        removeChildByTag(SHADE_TAG);
        utils->playEffect("sound/mp3/battle/Go.mp3", 1, false, 10, 3);
    }
}

void CountDownLayer::onFinish(cocostudio::Armature* armature, cocostudio::MovementEventType type,
                              const std::string& movement) {
    (void)armature;
    (void)type;
    if (movement == "begin_123" || movement == "begin_go") {
        finish();
    }
}

// Both the movement event and the time limit can reach this; _finished makes the second call do
// nothing, and unscheduling stops the timer when the movement came first.
void CountDownLayer::finish() {
    if (_finished) {
        return;
    }
    _finished = true;
    unschedule("countdown.limit");
    if (_scene != nullptr) {
        _scene->startLevel();
    }
    removeFromParent();
}

bool CountDownLayer::onTouchBegan(Touch* touch, Event* event) {
    (void)touch;
    (void)event;
    // Returning true takes the touch, so nothing under the countdown reacts to it.
    return true;
}

void CountDownLayer::onEnter() {
    BaseLayer::onEnter();
    addTouchListener(this, 0, true);
}

void CountDownLayer::onExit() {
    BaseLayer::onExit();
    // The listener is added in onEnter and removed here, so a layer that has left the scene holds
    // none.
    removeTouchListener(this);
}
