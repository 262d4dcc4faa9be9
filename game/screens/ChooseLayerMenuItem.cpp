/*
 * Makes one level button of the level choice and runs the after-win sequence of its marker. init
 * picks an open or locked frame from the save state and the level's kind. decorate gives the
 * normal and the selected image a number and stars, and on the marked level a bobbing marker. A
 * tap on an unlocked level makes it current and opens the start dialog. After a win, each
 * decorated image runs the same callback chain: burst, flight to a currency counter, light and
 * payment, shrink, hop or page, move to the current level's button, grow, finish. The chains share
 * the current level, the max level and the new-level mark kept by Zy_Utils.
 */
#include "ChooseLayerMenuItem.h"

#include "ChooseLayer.h"
#include "ChooseLayerBgManager.h"
#include "ChooseLayerLevelNode.h"
#include "ConfigData.h"
#include "GameLevelLayer.h"
#include "LayerManager.h"
#include "ScreenHelpers.h"
#include "StartDialog.h"
#include "TwoPhaseCreate.h"
#include "Zy_Utils.h"

#include <cmath>

USING_NS_CC;

namespace {

const char* const EFFECT_ARMATURE = "UI_animation7";
const char* const MARKER_OBJECT = "1";
const char* const LEVEL_FONT = "fonts/choose_level.png";
constexpr int LEVEL_FONT_WIDTH = 18;
constexpr int LEVEL_FONT_HEIGHT = 25;
constexpr int PIG_COIN_CURRENCY = 1;
constexpr int LEVELS_PER_CHAPTER = 14;
// The arrival light over the currency counters.
constexpr int LIGHT_Z = 11;
// The rating stars stand centred this far above the button's top edge.
constexpr float STARS_RISE = 13;
constexpr float STARS_HEIGHT_DEFAULT = 30;
// The marker's left edge stands this far left of its button, inside the gap to the neighbour (the
// buttons stand 120 apart), and its top this far below the stars.
constexpr float MARKER_LEFT_OVERHANG = 18;
constexpr float MARKER_STARS_CLEARANCE = 2;

// Null when the current layer is not the level choice; the after-win steps check this before
// paging or looking up buttons.
ChooseLayer* levelChoice() {
    return dynamic_cast<ChooseLayer*>(LayerManager::getInstance()->getCurrentLayer());
}

// Only a selected image decorated with a positive entry argument carries this object.
bool carriesMarkerObject(Node* image) {
    auto* marker = dynamic_cast<__String*>(image->getUserObject());
    return marker != nullptr && marker->compare(MARKER_OBJECT) == 0;
}

// The previous level of a won level's successor: the level itself below 102.
int previousOf(int levelId) {
    return levelId < 102 ? levelId : screens::previousLevel(levelId);
}

} // namespace

ChooseLayerMenuItem* ChooseLayerMenuItem::create(int chapterIndex, int indexInChapter, int kind, int entryArg) {
    return createAutoreleased<ChooseLayerMenuItem>(chapterIndex, indexInChapter, kind, entryArg);
}

ChooseLayerMenuItem::ChooseLayerMenuItem()
    : m_chapterIndex(0), m_indexInChapter(0), m_levelId(0), m_kind(0), m_shownLocked(false) {}

const char* ChooseLayerMenuItem::openFrameName(int kind) {
    switch (kind) {
    case KIND_BOSS:
        return "choose_item_boss.png";
    case KIND_ESCORT:
        return "choose_item_pricess.png";
    case KIND_GIFT_BOX:
        return "choose_item_reward.png";
    default:
        return "choose_item_nomal.png";
    }
}

const char* ChooseLayerMenuItem::lockedFrameName(int kind) {
    switch (kind) {
    case KIND_BOSS:
        return "choose_item_boss_lock.png";
    case KIND_ESCORT:
        return "choose_item_pricess_lock.png";
    case KIND_GIFT_BOX:
        return "choose_item_reward_lock.png";
    default:
        return "choose_item_no_play.png";
    }
}

int ChooseLayerMenuItem::markedLevel(int entryArg) {
    const int current = Zy_Utils::getInstance()->getCurLevel();
    if (entryArg < 0) {
        return current;
    }
    // With a non-negative argument the marker starts one level back: current 205 marks 204. A
    // chapter's first level, 201, marks 201 - 87 = 114, the last level of the chapter before.
    return (current - 1) % 100 == 0 ? current - 87 : current - 1;
}

Vec2 ChooseLayerMenuItem::markerPlace(const Size& image, const Size& icon) {
    // Above the button the marker stood over its own first star and its left neighbour's last one:
    // the stars of neighbouring levels are only 36 points apart, and the 60-point marker fits in no
    // gap between them. Below the stars' band it covers no level's stars, and higher it would reach
    // the top bar and the sky's cloud.
    SpriteFrame* stars = SpriteFrameCache::getInstance()->getSpriteFrameByName("choose_star3.png");
    const float starsHeight = stars != nullptr ? stars->getOriginalSize().height : STARS_HEIGHT_DEFAULT;
    // The stars stand centred 13 above the image's top. For a 120-point image and 30-point stars,
    // their band ends at 120 + 13 - 15 = 118.
    const float starsBottom = image.height + STARS_RISE - starsHeight / 2;
    // The bob first raises the marker by MARKER_BOB, so subtracting it keeps even the raised
    // marker 2 points below the stars.
    const float top = starsBottom - MARKER_STARS_CLEARANCE - MARKER_BOB;
    // With anchor (1, 0) this is the marker's bottom-right corner, which puts its left edge 18
    // left of the image's origin.
    return Vec2(icon.width - MARKER_LEFT_OVERHANG, top - icon.height);
}

bool ChooseLayerMenuItem::init(int chapterIndex, int indexInChapter, int kind, int entryArg) {
    m_chapterIndex = chapterIndex;
    m_indexInChapter = indexInChapter;
    // Chapter 2, index 5 is level 306.
    m_levelId = 101 + 100 * chapterIndex + indexInChapter;
    m_kind = kind;

    Zy_Utils* utils = Zy_Utils::getInstance();
    const int maxLevel = utils->getMaxLevel();
    const int mark = utils->getNewLevelMark();
    // The newest level keeps its locked look until an after-win chain reaches it.
    m_shownLocked = (m_levelId == mark && mark == maxLevel) || m_levelId > maxLevel;
    const std::string frame = m_shownLocked ? lockedFrameName(kind) : openFrameName(kind);
    // Each state needs its own sprite, since a node can have only one parent.
    Sprite* normal = frameSprite(frame);
    Sprite* selected = frameSprite(frame);
    Sprite* disabled = frameSprite(frame);
    if (!initWithNormalSprite(normal, selected, disabled, [this](Ref* sender) { onTap(sender); })) {
        return false;
    }
    // The item and its normal image cascade opacity, so when setChapterOpacity fades the item, the
    // number, stars and marker on that image fade with it.
    normal->setCascadeOpacityEnabled(true);
    if (entryArg > 0) {
        // Only the selected image's chain opens the next start dialog.
        selected->setUserObject(__String::create(MARKER_OBJECT));
    }
    decorate(normal, entryArg);
    decorate(selected, entryArg);
    setCascadeOpacityEnabled(true);
    return true;
}

void ChooseLayerMenuItem::decorate(Node* image, int entryArg) {
    Zy_Utils* utils = Zy_Utils::getInstance();
    const Size size = image->getContentSize();
    Label* number = screens::charMapLabel(LEVEL_FONT, LEVEL_FONT_WIDTH, LEVEL_FONT_HEIGHT, '0',
                                          std::to_string(m_chapterIndex * LEVELS_PER_CHAPTER + m_indexInChapter + 1));
    number->setPosition(Vec2(61, 50));
    image->addChild(number);

    // Locked levels show no stars, whatever the save holds.
    const int stars = m_levelId <= utils->getMaxLevel() ? utils->getLevelStars(m_levelId) : 0;
    if (stars > 0) {
        addFrameSprite(image, StringUtils::format("choose_star%d.png", stars),
                                Vec2(size.width / 2, size.height + 13));
    }
    if (m_levelId != markedLevel(entryArg)) {
        return;
    }
    Sprite* marker = frameSprite("choose_icon.png");
    const Size icon = marker->getContentSize();
    marker->setAnchorPoint(Vec2(1, 0));
    marker->setPosition(markerPlace(size, icon));
    marker->setName("heroMarker");
    image->addChild(marker, MARKER_Z);
    marker->runAction(
        RepeatForever::create(Sequence::create(MoveBy::create(0.5f, Vec2(-MARKER_BOB, MARKER_BOB)),
                                               MoveBy::create(0.5f, Vec2(MARKER_BOB, -MARKER_BOB)), nullptr)));
    // A negative argument shows the marker without the chain. decorate runs for both images, so
    // the chain runs once per image.
    if (entryArg >= 0) {
        startAfterWin(image, marker);
    }
}

Sprite* ChooseLayerMenuItem::getMarker(Node* image) const {
    return image != nullptr ? dynamic_cast<Sprite*>(image->getChildByName("heroMarker")) : nullptr;
}

void ChooseLayerMenuItem::showOpenFrame() {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(openFrameName(m_kind));
    // The flag clears even when the frame is missing and the look stays as it was.
    m_shownLocked = false;
    if (frame == nullptr) {
        return;
    }
    for (Node* image : {getNormalImage(), getSelectedImage(), getDisabledImage()}) {
        if (auto* sprite = dynamic_cast<Sprite*>(image)) {
            sprite->setSpriteFrame(frame);
        }
    }
}

void ChooseLayerMenuItem::onTap(Ref*) {
    Zy_Utils* utils = Zy_Utils::getInstance();
    // Locked buttons ignore taps and play no sound.
    if (m_levelId > utils->getMaxLevel()) {
        return;
    }
    screens::playButtonSound();
    utils->setCurLevel(m_levelId);
    openStartDialog();
}

void ChooseLayerMenuItem::openStartDialog() {
    Layer* current = LayerManager::getInstance()->getCurrentLayer();
    if (current == nullptr) {
        return;
    }
    current->removeChildByTag(HAND_HINT_TAG);
    if (StartDialog* dialog = StartDialog::create()) {
        current->addChild(dialog, START_DIALOG_Z, DIALOG_TAG);
    }
    screens::playSound("sound/mp3/main/Window.mp3");
}

bool ChooseLayerMenuItem::rewardIsPigCoins() const {
    // The reward belongs to the won level, found from the current level through previousOf.
    const int won = previousOf(Zy_Utils::getInstance()->getCurLevel());
    return ConfigData::getInstance()->getLevelInfo(won).rewardCurrency == PIG_COIN_CURRENCY;
}

void ChooseLayerMenuItem::startAfterWin(Node* image, Sprite* marker) {
    const char* burst = rewardIsPigCoins() ? "zhubi_boom" : "zuanshi_boom";
    screens::playThen(image, EFFECT_ARMATURE, burst, Vec2(0, 100), 0,
                      [this, image, marker](cocostudio::Armature* played) { flyBurst(image, marker, played); });
}

void ChooseLayerMenuItem::flyBurst(Node* image, Sprite* marker, cocostudio::Armature* burst) {
    // Without a burst armature the flight is skipped and the chain goes on at once.
    if (burst == nullptr) {
        arrive(image, marker);
        return;
    }
    const float width = screens::visibleWidth();
    float x = getPositionX();
    // Folds the strip position into one page width: with a width of 1136, 2498 becomes 226.
    while (x > width) {
        x -= width;
    }
    while (x < -width) {
        x += width;
    }
    const float y = getPositionY();
    const float targetX = rewardIsPigCoins() ? 400.0f : 200.0f;
    const float seconds = Vec2(x, y).distance(Vec2(targetX, 720)) / BURST_SPEED;
    // The burst is a child of the image, so its target is the counter's place minus the button's
    // position. Its time is the straight distance divided by BURST_SPEED.
    burst->runAction(Sequence::create(MoveTo::create(seconds, Vec2(targetX - x, 720 - y)),
                                      CallFunc::create([this, image, marker]() { arrive(image, marker); }),
                                      RemoveSelf::create(), nullptr));
}

void ChooseLayerMenuItem::arrive(Node* image, Sprite* marker) {
    Layer* current = LayerManager::getInstance()->getCurrentLayer();
    if (current == nullptr) {
        return;
    }
    const bool pig = rewardIsPigCoins();
    screens::playThen(current, EFFECT_ARMATURE, "zuanshi_light", pig ? Vec2(490, 600) : Vec2(290, 600),
                      LIGHT_Z, [this, image, marker, pig](cocostudio::Armature* light) {
                          // The first of the two images' runs pays; the other finds nothing left.
                          Zy_Utils::getInstance()->payPendingReward(pig);
                          // Shrinking to 0 hides the marker while it changes place; moveMarker
                          // grows it back.
                          marker->runAction(Sequence::create(
                              ScaleTo::create(MARKER_SCALE_SECONDS, 0),
                              CallFunc::create([this, image, marker]() { hop(image, marker); }), nullptr));
                          if (light != nullptr) {
                              light->runAction(RemoveSelf::create());
                          }
                      });
}

void ChooseLayerMenuItem::hop(Node* image, Sprite* marker) {
    const int current = Zy_Utils::getInstance()->getCurLevel();
    const int n = current % 100;
    // n is the current level's place in its chapter. Row starts (1 and 8), places past 14 and
    // levels past the last get no jump. So 208 moves straight, 301 pages first, and 205 jumps.
    if (n % 7 == 1 || n > LEVELS_PER_CHAPTER || current > LAST_LEVEL) {
        if (n != 1) {
            moveMarker(image, marker);
            return;
        }
        // The next level opens a chapter: page there first.
        if (ChooseLayer* screen = levelChoice()) {
            if (GameLevelLayer* pages = screen->getLevelLayer()) {
                pages->pageNext();
            }
        }
        image->runAction(Sequence::create(DelayTime::create(PAGE_WAIT),
                                          CallFunc::create([this, image, marker]() { moveMarker(image, marker); }),
                                          nullptr));
        return;
    }
    screens::playSound("sound/mp3/battle/Jump.mp3");
    screens::playThen(image, EFFECT_ARMATURE, "porcello_jump", Vec2(-5, 100), 0,
                      [this, image, marker](cocostudio::Armature* jump) {
                          moveMarker(image, marker);
                          if (jump != nullptr) {
                              jump->runAction(RemoveSelf::create());
                          }
                      });
}

void ChooseLayerMenuItem::moveMarker(Node* image, Sprite* marker) {
    Zy_Utils* utils = Zy_Utils::getInstance();
    const int current = utils->getCurLevel();
    ChooseLayer* screen = levelChoice();
    // Past the last level, or off the level choice, the marker only grows back where it stands.
    if (current <= LAST_LEVEL && screen != nullptr && screen->getLevelLayer() != nullptr) {
        ChooseLayerLevelNode* levels = screen->getLevelLayer()->getManager()->getLevelNode();
        if (ChooseLayerMenuItem* target = levels->getItem(current)) {
            // The first chain to arrive opens the target and moves the mark past the max level.
            // The other image's chain then finds the two apart and does not open it again.
            if (utils->getNewLevelMark() == utils->getMaxLevel()) {
                target->openAsNewest();
            }
            // The same place on the target button as on a button entered with the marker.
            marker->setPosition(target->getPosition() - getPosition() +
                                markerPlace(target->getNormalImage()->getContentSize(), marker->getContentSize()));
            if (target->getChapterIndex() != m_chapterIndex) {
                handOverMarker(image, marker, target);
            }
        }
    }
    marker->runAction(Sequence::create(ScaleTo::create(MARKER_SCALE_SECONDS, 1),
                                       CallFunc::create([this, image]() { finishAfterWin(image); }), nullptr));
}

void ChooseLayerMenuItem::handOverMarker(Node* image, Sprite* marker, ChooseLayerMenuItem* target) {
    // The strip fades whole chapters through the buttons' opacity: a marker left on a button of the
    // chapter it came from would fade out with that chapter. It goes over to the image of the same
    // look on the button it stands on, at the same place on the screen.
    Node* targetImage = image == getSelectedImage() ? target->getSelectedImage() : target->getNormalImage();
    if (targetImage == nullptr) {
        return;
    }
    // Keeps the marker's place on screen across the change of parent.
    const Vec2 place = targetImage->convertToNodeSpace(image->convertToWorldSpace(marker->getPosition()));
    // Removal drops the old parent's hold, so the retain keeps the marker alive until the new
    // parent holds it. Passing false for cleanup keeps its bob running.
    marker->retain();
    marker->removeFromParentAndCleanup(false);
    marker->setPosition(place);
    targetImage->addChild(marker, MARKER_Z);
    marker->release();
}

void ChooseLayerMenuItem::finishAfterWin(Node* image) {
    // Both chains end here. Only the selected image's chain opens the dialog, so it opens once.
    if (carriesMarkerObject(image)) {
        openStartDialog();
    }
    ChooseLayer::removeShade(LayerManager::getInstance()->getCurrentLayer());
}

void ChooseLayerMenuItem::openAsNewest() {
    Zy_Utils* utils = Zy_Utils::getInstance();
    const int mark = utils->getNewLevelMark();
    // The mark steps past a chapter's 14 levels into the next chapter: 114 becomes 201, while 205
    // becomes 206.
    utils->setNewLevelMark((mark + 1) % 100 > LEVELS_PER_CHAPTER ? mark + 87 : mark + 1);
    screens::addArmature(this, EFFECT_ARMATURE, "guangka_light", Vec2(57, 100));
    showOpenFrame();
}
