/*
 * Implements the pickup. init chooses the armature movement by type; for keys and diamonds it also
 * wires the animation callbacks and schedules collect after 1.15 s. collect flies the node toward
 * a counter position at 750 points per second. onArrive then plays a glow whose completion,
 * through onMovementEvent, credits the count in a gift-box level and removes both the glow and the
 * pickup. Flowers get no callbacks and no timer, so only a touch collects them, and on collection
 * they play the same gone movement as a key.
 */
#include "KeyTooL.h"

#include "BattleText.h"
#include "GameLayer.h"
#include "GameManager.h"
#include "TwoPhaseCreate.h"
#include "Zy_Utils.h"

#include <cstdio>

USING_NS_CC;
using cocostudio::Armature;
using cocostudio::MovementEventType;

namespace {

const char* const PICKUP_FILE = "animation/UI_animation5/UI_animation5.ExportJson";
const char* const PICKUP_ARMATURE = "UI_animation5";

bool isGiftBoxLevel() {
    return GameManager::getInstance()->getLevelInfo().mode == 3;
}

} // namespace

KeyTooL* KeyTooL::create(int type, int count) {
    return createAutoreleased<KeyTooL>(type, count);
}

KeyTooL::KeyTooL() : _collected(false), _type(0), _count(0), _armature(nullptr) {}

bool KeyTooL::init(int type, int count) {
    if (!Sprite::init()) {
        return false;
    }
    _type = type;
    _count = count;
    _collected = false;
    // The armature data loaded here is also used by the shadow and glow armatures that collect and
    // onArrive create; onExit unloads it again.
    cocostudio::ArmatureDataManager::getInstance()->addArmatureFileInfo(PICKUP_FILE);
    _armature = Armature::create(PICKUP_ARMATURE);
    if (_armature != nullptr) {
        addChild(_armature, 1);
        const char* movement = type == KEY_TOOL_KEY       ? "yaoshi_animation_normal"
                               : type == KEY_TOOL_DIAMOND ? "zuanshi_animation_normal"
                                                          : "flower_animation";
        _armature->getAnimation()->play(movement);
    }
    if (type == KEY_TOOL_KEY || type == KEY_TOOL_DIAMOND) {
        if (_armature != nullptr) {
            _armature->getAnimation()->setFrameEventCallFunc(
                [this](cocostudio::Bone* bone, const std::string& event, int origin, int current) {
                    onFrameEvent(bone, event, origin, current);
                });
            _armature->getAnimation()->setMovementEventCallFunc(
                [this](Armature* armature, MovementEventType t, const std::string& movement) {
                    onMovementEvent(armature, t, movement);
                });
        }
        // collect ignores repeat calls, so a tap before the timer fires leaves the delayed call
        // harmless.
        runAction(Sequence::create(DelayTime::create(1.15f), CallFunc::create([this]() { collect(); }), nullptr));
    }
    Zy_Utils* utils = Zy_Utils::getInstance();
    char key[32];
    // Every pickup created stores 1 under this per-level key.
    std::snprintf(key, sizeof(key), "k21_%d", utils->getCurLevel());
    utils->setIntegerForKey(key, 1);
    utils->playEffect("sound/mp3/battle/Box.mp3", 1, false, 10, 3);
    return true;
}

void KeyTooL::onEnter() {
    Sprite::onEnter();
    addTouchListener(this, 0, true);
}

void KeyTooL::onExit() {
    removeTouchListener(this);
    Sprite::onExit();
    cocostudio::ArmatureDataManager::getInstance()->removeArmatureFileInfo(PICKUP_FILE);
}

bool KeyTooL::onTouchBegan(Touch* touch, Event* event) {
    (void)event;
    if (_collected) {
        return false;
    }
    // The touch area is 76 points wide, centred on the origin, and rises 76 points above it.
    return Rect(-38, 0, 76, 76).containsPoint(convertToNodeSpace(touch->getLocation()));
}

void KeyTooL::onTouchEnded(Touch* touch, Event* event) {
    (void)touch;
    (void)event;
    collect();
}

void KeyTooL::onTouchMoved(Touch* touch, Event* event) {
    (void)touch;
    (void)event;
    // Dragging across a pickup collects it too, once began has accepted the touch.
    collect();
}

void KeyTooL::onFrameEvent(cocostudio::Bone* bone, const std::string& event, int originIndex, int currentIndex) {
    (void)bone;
    (void)originIndex;
    (void)currentIndex;
    // The count label appears only at the "number" frame event, and only for counts of 2 or more.
    if (event != "number" || _count < 2) {
        return;
    }
    char text[16];
    std::snprintf(text, sizeof(text), "/%d", _count);
    if (Node* label = BattleText::createCharMap(text, "fonts/font_key.png", 15, 25, '/')) {
        label->setPosition(Vec2(30, 0));
        label->setScale(1.4f);
        addChild(label, 10);
    }
}

void KeyTooL::onMovementEvent(Armature* armature, MovementEventType type, const std::string& movement) {
    // Only COMPLETE events matter. The appear movements hand over to their loop movements, and the
    // glow's completion finishes the pickup.
    if (type != MovementEventType::COMPLETE) {
        return;
    }
    if (movement == "yaoshi_animation_normal" && _armature != nullptr) {
        _armature->getAnimation()->play("yaoshi_animation_loop");
    } else if (movement == "zuanshi_animation_normal" && _armature != nullptr) {
        _armature->getAnimation()->play("zuanshi_animation_loop");
    } else if (movement == "shouji_guang") {
        GameLayer* scene = GameManager::getInstance()->getGameLayer();
        // Credit is given only in a gift-box level, with a scene present and a positive count.
        // Flowers are never credited.
        if (isGiftBoxLevel() && scene != nullptr && _count > 0) {
            if (_type == KEY_TOOL_DIAMOND) {
                scene->addPickedCoins(_count);
            } else if (_type == KEY_TOOL_KEY) {
                scene->addPickedKeys(_count);
            }
        }
        // The glow removes itself first, then the pickup, which stayed hidden in its parent since
        // onArrive.
        if (armature != nullptr) {
            armature->removeFromParent();
        }
        removeFromParent();
    }
}

void KeyTooL::collect() {
    if (_collected) {
        return;
    }
    _collected = true;
    // The target x is half the visible width minus 218, plus 84 in a gift-box level, minus 95 for
    // a diamond. For example, width 1136 in a gift-box level gives 350 + 84 - 95 = 339 for a
    // diamond.
    float gx = Director::getInstance()->getVisibleSize().width * 0.5f - 468 + 250;
    if (isGiftBoxLevel()) {
        gx += 84;
    }
    if (_armature != nullptr) {
        if (_type == KEY_TOOL_DIAMOND) {
            _armature->getAnimation()->play("zuanshi_animation_gone");
        } else {
            _armature->getAnimation()->play("yaoshi_animation_gone");
        }
    }
    if (_type == KEY_TOOL_DIAMOND) {
        gx -= 95;
    }
    if (getParent() != nullptr) {
        // The shadow armature is left in the parent at the pickup's start point and is not removed
        // here.
        if (Armature* shadow = Armature::create(PICKUP_ARMATURE)) {
            shadow->setPosition(getPosition());
            getParent()->addChild(shadow);
            shadow->getAnimation()->play("shadow_gone");
        }
    }
    // The duration is the distance over 750. For example, 375 points take 0.5 s.
    const float distance = getPosition().distance(Vec2(gx, 595));
    runAction(Sequence::create(MoveTo::create(distance / 750.0f, Vec2(gx - 2, 598)),
                               CallFunc::create([this]() { onArrive(); }), nullptr));
}

void KeyTooL::onArrive() {
    if (getParent() != nullptr) {
        if (Armature* glow = Armature::create(PICKUP_ARMATURE)) {
            glow->setPosition(getPosition());
            getParent()->addChild(glow, getLocalZOrder());
            glow->getAnimation()->setMovementEventCallFunc(
                [this](Armature* armature, MovementEventType t, const std::string& movement) {
                    onMovementEvent(armature, t, movement);
                });
            glow->getAnimation()->play("shouji_guang");
        }
    }
    // Hidden rather than removed, so the glow's movement callback still has a live pickup to
    // credit and remove.
    setVisible(false);
}
