#include "GuideLayer.h"

#include "ConfigData.h"
#include "GameLayer.h"
#include "GuideData.h"
#include "GuideOperate.h"
#include "QuickMoveTo.h"
#include "SoundIdMap.h"
#include "SpriteHelpers.h"
#include "StoryLine.h"
#include "TwoPhaseCreate.h"
#include "ZyButton.h"
#include "ZySpriteButton.h"
#include "Zy_Utils.h"

#include "ui/UIText.h"
#include "ui/UITextAtlas.h"
#include "ui/UITextBMFont.h"

#include <algorithm>
#include <cmath>
#include <map>

USING_NS_CC;

namespace {

constexpr int SPOTLIGHT_POINTS = 180;
constexpr float PORTRAIT_SCALE = 1.428f;
constexpr GLubyte BAR_READY_OPACITY = 200;
constexpr int BUTTON_PICTURE_FIRST = 9;
constexpr int BUTTON_PICTURE_LAST = 11;
constexpr int TIP_BAR_PICTURE = 12;
// A tip comes down into its place from this far above it, fading in.
constexpr float TIP_DROP = 123;
// The narrator's bar rises from below the screen into its place; what it dims stays behind it as
// darkly as behind a hint frame.
constexpr float NARRATOR_START_Y = -120;
constexpr float NARRATOR_RISE = 250;
constexpr GLubyte NARRATOR_DIM = 150;
// The hint frame's picture of a tower's upgrade and sale ring.
constexpr int TOWER_RING_PICTURE = 3;
// Steps whose tap-close builds the battle's preset towers.
constexpr int PRESET_TOWER_STEPS[] = {301, 401, 501, 801, 903, 1301};
// The research tutorial's step 41 opens 42 only while tower 1's research is below this list's length.
constexpr int CAPPED_STEP = 41;
constexpr int CAPPED_STEP_TOWER = 1;

// Sprite frames of the hint frame's picture compositions, drawn in this order.
const std::vector<std::vector<const char*>>& compositions() {
    static const std::vector<std::vector<const char*>> table = {
        {},
        {"guide_light.png", "gamelayer_hero1.png", "guide_plant.png", "guide_arrow.png", "guide_selected.png",
         "guide_smog.png", "guide_mess_hero1.png"},
        {"guide_selected1.png", "guide_tower_plant1.png", "guide_plant.png", "guide_arrow.png", "guide_selected.png",
         "guide_smog.png", "guide_tower_plant2.png"},
        {"guide_selected.png", "guide_tower_up1.png", "guide_tower_up.png", "guide_up.png", "guide_arrow.png",
         "guide_selected.png", "guide_smog.png", "guide_tower_up2.png", "guide_sell.png", "guide_arrow.png",
         "guide_tower_gold.png"},
        {"guide_light.png", "guide_mess_hero1.png", "guide_change.png", "guide_arrow.png", "guide_selected.png",
         "guide_mess_hero2.png"},
        {"guide_barrier.png", "guide_destory.png", "guide_arrow.png", "guide_tower_gold.png"},
        {"guide_barrier.png", "guide_destory.png", "guide_arrow.png", "guide_tower_gold.png"},
        {"guide_convoy.png"},
        {"guide_barrier.png", "guide_destory.png", "guide_arrow.png", "guide_smog.png", "normal_key.png"},
        {"guide_selected1.png", "guide_tower_up1.png", "guide_font_destory2.png", "guide_arrow.png", "guide_light.png",
         "guide_boss1.png", "guide_selected2.png"},
        {"guide_selected1.png", "guide_tower_up1.png", "guide_font_beat.png", "guide_arrow.png", "guide_light.png",
         "guide_boss2.png"},
        {"guide_selected1.png", "guide_tower_up1.png", "guide_font_kill.png", "guide_arrow.png", "guide_light.png",
         "guide_gift.png"},
        {}, // 12: the tip bar, which has no frame
        // 13: the special attack: the hero in his second form with his energy full, a tap on his
        // portrait, and the attack striking a crowd of monsters.
        {"guide_light.png", "guide_mess_hero2.png", "guide_change.png", "guide_plant.png", "guide_arrow.png",
         "guide_skill.png"},
    };
    return table;
}

// Compositions laid out by hand, where a row would squeeze their steps or leave apart what belongs
// together: each picture in the table's order, its middle (x from the frame's middle) and scale.
struct Placed {
    Vec2 at;
    float scale;
};

const std::map<int, std::vector<Placed>>& placedCompositions() {
    // The upgrade and sale lesson (3) shows two rows of one grid, upgrading above selling: the tapped
    // tower on its mark, the ring's button, the arrow, and what comes of it (the stronger tower rising
    // from a puff; the gold).
    constexpr float TOWER_X = -110, BUTTON_X = -36, ARROW_X = 30, RESULT_X = 110;
    constexpr float UPGRADE_Y = 318, SALE_Y = 224, PUFF_DROP = 32;
    // The hidden key (8) comes out of the broken obstacle's puff, large enough to be told.
    constexpr float ROW_Y = 280, KEY_SCALE = 1.5f;
    static const std::map<int, std::vector<Placed>> table = {
        {3,
         {{Vec2(TOWER_X, UPGRADE_Y), 1},
          {Vec2(TOWER_X, UPGRADE_Y), 1},
          {Vec2(TOWER_X, SALE_Y), 1},
          {Vec2(BUTTON_X, UPGRADE_Y), 1},
          {Vec2(ARROW_X, UPGRADE_Y), 1},
          {Vec2(RESULT_X, UPGRADE_Y), 1},
          {Vec2(RESULT_X, UPGRADE_Y - PUFF_DROP), 1},
          {Vec2(RESULT_X, UPGRADE_Y), 1},
          {Vec2(BUTTON_X, SALE_Y), 1},
          {Vec2(ARROW_X, SALE_Y), 1},
          {Vec2(RESULT_X, SALE_Y), 1}}},
        {8,
         {{Vec2(-146, ROW_Y), 1},
          {Vec2(-6, ROW_Y), 1},
          {Vec2(90, ROW_Y), 1},
          {Vec2(166, ROW_Y), 1},
          {Vec2(166, ROW_Y + 4), KEY_SCALE}}},
    };
    return table;
}

// Where each hero's portrait stands beside the speech bar, and whether it faces the other way.
struct PortraitPlace {
    Vec2 position;
    bool mirrored;
};

PortraitPlace portraitPlace(int heroId) {
    switch (heroId) {
    case 1:
        return {Vec2(115, 175), false};
    case 2:
        return {Vec2(105, 210), true};
    case 3:
        return {Vec2(115, 210), false};
    case 4:
        return {Vec2(105, 210), false};
    case 5:
        return {Vec2(115, 210), false};
    default:
        return {Vec2::ZERO, false};
    }
}

float windowWidth() {
    return Director::getInstance()->getWinSize().width;
}

std::string messageFrame(const GuideBase& guide) {
    return guide.getMessage() + ".png";
}

// A tutorial step that saves how far the player has come: the key and its new value.
struct Progress {
    int step;
    const char* key;
    int value;
};

// Saves the progress of the step in the table, if it has any.
template <std::size_t N>
void writeProgress(const Progress (&table)[N], int step) {
    for (const Progress& entry : table) {
        if (entry.step == step) {
            Zy_Utils::getInstance()->setIntegerForKey(entry.key, entry.value);
        }
    }
}

// Whether a button that answers touches lies under the touch anywhere below the node, leaving out
// the branch `except` and what is hidden.
bool hasButtonUnder(Node* node, const Node* except, Touch* touch) {
    for (Node* child : node->getChildren()) {
        if (child == except || !child->isVisible()) {
            continue;
        }
        auto* button = dynamic_cast<ZySpriteButton*>(child);
        if (button != nullptr && button->isTouchEnabled() && button->getTouchListener() != nullptr) {
            const Vec2 point = button->convertToNodeSpace(touch->getLocation());
            const Size& size = button->getContentSize();
            if (point.x > 0 && point.x < size.width && point.y > 0 && point.y < size.height) {
                return true;
            }
        }
        if (hasButtonUnder(child, except, touch)) {
            return true;
        }
    }
    return false;
}

// The hand's picture (the "hand" bone of "UI_animation3", 60 x 72) around the fingertip at scale 1,
// over the whole of its poke (it rests the fingertip on the point and draws back 12): the finger, a
// round-ended bar of its outline's half width, and the palm with the cuff.
const Vec2 HAND_FINGER_TIP(0, -6.4f);
const Vec2 HAND_FINGER_BASE(0, -44.8f);
constexpr float HAND_FINGER_RADIUS = 6.1f;
const Rect HAND_PALM(-16.5f, -80.5f, 36, 53.5f);
// Words and numbers farther than this from the point are out of the hand's reach.
constexpr float HAND_REACH = 80;

Rect scaled(const Rect& box, float scale) {
    return Rect(box.origin.x * scale, box.origin.y * scale, box.size.width * scale, box.size.height * scale);
}

// Whether the node shows words or numbers: a label of any kind.
bool isFigure(Node* node) {
    return dynamic_cast<LabelProtocol*>(node) != nullptr || dynamic_cast<ui::Text*>(node) != nullptr ||
           dynamic_cast<ui::TextAtlas*>(node) != nullptr || dynamic_cast<ui::TextBMFont*>(node) != nullptr;
}

// The screen boxes of the figures shown below the node, tutorial steps left out.
void collectFigures(Node* node, std::vector<Rect>& boxes) {
    for (Node* child : node->getChildren()) {
        if (!child->isVisible() || child->getDisplayedOpacity() == 0 || dynamic_cast<GuideLayer*>(child) != nullptr) {
            continue;
        }
        if (isFigure(child)) {
            boxes.push_back(RectApplyAffineTransform(Rect(Vec2::ZERO, child->getContentSize()),
                                                     child->getNodeToWorldAffineTransform()));
        }
        collectFigures(child, boxes);
    }
}

// The boxes, in the space's own coordinates, of the words and numbers shown near the point there
// (a tutorial step's own pictures left out).
std::vector<Rect> figuresNear(Node* space, const Vec2& point) {
    std::vector<Rect> near;
    Node* scene = space->getScene();
    if (scene == nullptr) {
        return near;
    }
    std::vector<Rect> shown;
    collectFigures(scene, shown);
    const AffineTransform toSpace = space->getWorldToNodeAffineTransform();
    for (const Rect& box : shown) {
        const Rect here = RectApplyAffineTransform(box, toSpace);
        const Rect reach(here.origin.x - HAND_REACH, here.origin.y - HAND_REACH, here.size.width + 2 * HAND_REACH,
                         here.size.height + 2 * HAND_REACH);
        if (reach.containsPoint(point)) {
            near.push_back(here);
        }
    }
    return near;
}

} // namespace

GuideLayer* GuideLayer::create(int step) {
    Zy_Utils* utils = Zy_Utils::getInstance();
    const bool pausedBefore = utils->isBattlePause();
    GuideLayer* layer = createAutoreleased<GuideLayer>(step);
    if (layer == nullptr) {
        // A step the tutorial lacks must not hold the battle still for good.
        utils->setBattlePause(pausedBefore);
    }
    return layer;
}

bool GuideLayer::isAboutATowersRing(int step) {
    const GuideBase* guide = GuideData::getInstance()->getGuide(step);
    return guide != nullptr && guide->getGuideType() == GuideBase::TYPE_OPERATE &&
           static_cast<const GuideOperate*>(guide)->getPicId() == TOWER_RING_PICTURE;
}

HandAim::Shape GuideLayer::handShape() {
    return {HAND_FINGER_TIP * HAND_SCALE, HAND_FINGER_BASE * HAND_SCALE, HAND_FINGER_RADIUS * HAND_SCALE,
            scaled(HAND_PALM, HAND_SCALE)};
}

GuideLayer::GuideLayer()
    : m_touchActive(false), m_guide(nullptr), m_pointState(0), m_hand(nullptr), m_mask(nullptr), m_stencil(nullptr),
      m_finished(false), m_hasHintFrame(false), m_line(nullptr) {}

GuideLayer::~GuideLayer() = default;

bool GuideLayer::init(int step) {
    Zy_Utils::getInstance()->setBattlePause(true);
    m_guide = GuideData::getInstance()->getGuide(step);
    if (m_guide == nullptr || !Layer::init()) {
        return false;
    }
    m_finished = false;
    m_touchActive = true;
    m_callFuncAfterClose = nullptr;
    m_hand = nullptr;
    m_pointState = 0;

    m_mask = LayerColor::create(Color4B(0, 0, 0, 0));
    m_mask->setCascadeOpacityEnabled(true);
    m_sounds = std::make_unique<SoundIdMap>();
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(SHEET);
    buildSpotlight();

    if (m_guide->getGuideType() == GuideBase::TYPE_OPERATE) {
        buildOperateStep();
    } else {
        const int heroId = static_cast<const StoryLine*>(m_guide)->getHeroId();
        if (heroId != 0) {
            buildSpeechBar(heroId);
        } else {
            buildNarratorBar();
        }
    }
    setCascadeOpacityEnabled(true);
    runEntry();
    writeProgressOnBuild();
    return true;
}

// An inverted clipping node: the mask shows everywhere but inside the stencil's circle, and
// everywhere while the stencil is hidden.
void GuideLayer::buildSpotlight() {
    std::vector<Vec2> circle;
    circle.reserve(SPOTLIGHT_POINTS);
    for (int i = 0; i < SPOTLIGHT_POINTS; ++i) {
        const float angle = static_cast<float>(i) * 2 * static_cast<float>(M_PI) / SPOTLIGHT_POINTS;
        circle.emplace_back(SPOTLIGHT_RADIUS * std::cos(angle), SPOTLIGHT_RADIUS * std::sin(angle));
    }
    m_stencil = DrawNode::create();
    m_stencil->drawSolidPoly(circle.data(), SPOTLIGHT_POINTS, Color4F::WHITE);
    m_stencil->setPosition(Vec2(windowWidth() / 2, 320));
    m_stencil->setVisible(false);

    ClippingNode* clipping = ClippingNode::create(m_stencil);
    clipping->setInverted(true);
    clipping->addChild(m_mask);
    addChild(clipping);
}

void GuideLayer::buildOperateStep() {
    const auto* step = static_cast<const GuideOperate*>(m_guide);
    m_points = step->getOperatePos();
    if (!m_points.empty()) {
        m_pointState = 1;
        m_hand = cocostudio::Armature::create("UI_animation3");
        if (m_hand != nullptr) {
            m_hand->getAnimation()->play(step->getForceFlag() != 0 ? "hand" : "hand2");
            m_hand->setPosition(m_points.front());
            m_hand->setScale(HAND_SCALE);
            addChild(m_hand, HAND_Z_ORDER);
        }
        m_stencil->setVisible(true);
        m_stencil->setPosition(m_points.front());
    }
    if (step->getPicId() == TIP_BAR_PICTURE) {
        buildTipBar(tipPlace(*step));
    } else if (!step->getPosition().isZero()) {
        buildHintFrame();
    }
}

// A tip stands at the top of the screen, or where its step places it: over what the line is about
// and nothing the player watches or taps (the battle's road and monsters, the result screen's stars
// and buttons). The screens a tip stands over are centred, so its place keeps its distance from the
// screen's middle at every width; the record holds it anchored to the right edge, as a hint frame's.
Vec2 GuideLayer::tipPlace(const GuideOperate& step) {
    const Vec2 position = step.getPosition();
    if (position.isZero()) {
        return Vec2(windowWidth() / 2, 640 - TIP_DROP);
    }
    return Vec2(position.x - windowWidth() / 2 + 568, position.y);
}

void GuideLayer::buildHintFrame() {
    const auto* step = static_cast<const GuideOperate*>(m_guide);
    m_hasHintFrame = true;
    const Vec2 anchor = step->getPosition();
    Sprite* frame = addFrameSprite(this, "guide_frame1.png", Vec2(anchor.x + 47, anchor.y - 14));
    m_line = frame;
    frame->setCascadeOpacityEnabled(true);
    const Size size = frame->getContentSize();
    addFrameSprite(frame, "guide_line.png", Vec2(50, 465));
    addFrameSprite(frame, "guide_line.png", Vec2(size.width - 46, 465));
    addFrameSprite(frame, "guide_title.png", Vec2(size.width / 2 + 2, 397));
    addComposition(frame, step->getPicId());
    Sprite* messageTitle = addFrameSprite(frame, "guide_mess_title.png", Vec2::ZERO);
    messageTitle->setPosition(Vec2(messageTitle->getContentSize().width / 2 + 80, 150));
    if (!step->getMessage().empty()) {
        addFrameSprite(frame, messageFrame(*step), Vec2(102, 120))->setAnchorPoint(Vec2(0, 1));
    }
    if (step->getPicId() >= BUTTON_PICTURE_FIRST && step->getPicId() <= BUTTON_PICTURE_LAST) {
        if (ZyButton* button = ZyButton::createWithSpriteFrameName("guide_button.png", nullptr)) {
            button->setPosition(Vec2(size.width / 2, 10));
            button->setEffectType(ZySpriteButton::EFFECT_GREY);
            button->setCallback(this, zybutton_selector(GuideLayer::onKnowButton));
            frame->addChild(button, 2);
            addFrameSprite(button, "guide_know.png", centreOf(button));
        }
        frame->setPositionX(windowWidth() / 2);
        m_touchActive = false;
    }
    addTeacher(frame);
}

// The teacher leans out of the frame's right edge; a frame anchored near the screen's right edge
// (at every screen width) would have her staff cut, so she steps back into the screen.
void GuideLayer::addTeacher(Sprite* frame) {
    constexpr float SCREEN_MARGIN = 4;
    Sprite* teacher = addFrameSprite(frame, "guide_teacher.png", Vec2::ZERO, 2);
    const Size teacherSize = teacher->getContentSize();
    const float frameLeft = frame->getPositionX() - frame->getContentSize().width * frame->getAnchorPoint().x;
    const float leaning = frame->getContentSize().width - 0.2f * teacherSize.width;
    const float inside = windowWidth() - SCREEN_MARGIN - teacherSize.width / 2 - frameLeft;
    teacher->setPosition(Vec2(std::min(leaning, inside), teacherSize.height / 2));
}

// The pictures stand side by side in the frame's picture area, in the table's order, scaled down
// together when they are wider than the area; a composition laid out by hand stands in its places.
void GuideLayer::addComposition(Node* frame, int picId) {
    if (picId < 1 || picId >= static_cast<int>(compositions().size())) {
        return;
    }
    const auto placed = placedCompositions().find(picId);
    if (placed != placedCompositions().end()) {
        const std::vector<const char*>& names = compositions()[static_cast<std::size_t>(picId)];
        const float middle = frame->getContentSize().width / 2;
        for (std::size_t i = 0; i < names.size() && i < placed->second.size(); ++i) {
            const Placed& place = placed->second[i];
            addFrameSprite(frame, names[i], Vec2(middle + place.at.x, place.at.y), 1)->setScale(place.scale);
        }
        return;
    }
    constexpr float MARGIN = 60;
    constexpr float PICTURE_Y = 280;
    std::vector<Sprite*> pictures;
    float total = 0;
    for (const char* name : compositions()[static_cast<std::size_t>(picId)]) {
        pictures.push_back(frameSprite(name));
        total += pictures.back()->getContentSize().width;
    }
    const float room = frame->getContentSize().width - 2 * MARGIN;
    const float scale = total > room && total > 0 ? room / total : 1.0f;
    float x = (frame->getContentSize().width - total * scale) / 2;
    for (Sprite* picture : pictures) {
        const float width = picture->getContentSize().width * scale;
        picture->setScale(scale);
        picture->setPosition(Vec2(x + width / 2, PICTURE_Y));
        frame->addChild(picture, 1);
        x += width;
    }
}

// The tip bar is the step's bar: a step that does not hold the screen takes the taps on it, as on
// the narrator's bar, so the tap that closes a tip at the top of the battle does not reach the map.
void GuideLayer::buildTipBar(const Vec2& place) {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("images/tip.plist");
    Sprite* bar = addFrameSprite(this, "tip_bg.png", place + Vec2(0, TIP_DROP));
    bar->setTag(BAR_TAG);
    m_line = bar;
    bar->setCascadeOpacityEnabled(true);
    bar->setOpacity(0);
    addFrameSprite(bar, "tip_icon.png", Vec2(-20, bar->getContentSize().height / 2));
    if (!m_guide->getMessage().empty()) {
        addFrameSprite(bar, messageFrame(*m_guide), centreOf(bar));
    }
    const float delay = m_guide->getDelayTime();
    bar->runAction(Sequence::create(DelayTime::create(delay), FadeTo::create(0.2f, 255), nullptr));
    bar->runAction(Sequence::create(DelayTime::create(delay), MoveBy::create(0.2f, Vec2(0, -TIP_DROP)), nullptr));
}

void GuideLayer::buildSpeechBar(int heroId) {
    ui::Scale9Sprite* bar = frameScale9Sprite("guide_frame2.png", Size(500, 170));
    bar->setPosition(Vec2(370, 170));
    bar->setCascadeOpacityEnabled(true);
    bar->setOpacity(0);
    addChild(bar, 0, BAR_TAG);
    m_line = bar;

    const PortraitPlace place = portraitPlace(heroId);
    Sprite* portrait =
        addImageSprite(this, StringUtils::format("images/hero/guide_hero%d.png", heroId), place.position);
    portrait->setScale(PORTRAIT_SCALE);
    portrait->setFlippedX(place.mirrored);
    portrait->setCascadeOpacityEnabled(true);
    portrait->setOpacity(0);

    const float delay = m_guide->getDelayTime();
    portrait->runAction(Sequence::create(DelayTime::create(delay), FadeTo::create(0.2f, 255), nullptr));
    bar->runAction(Sequence::create(DelayTime::create(delay + 0.1f), FadeTo::create(0.25f, 255), nullptr));
    if (!m_guide->getMessage().empty()) {
        addFrameSprite(bar, messageFrame(*m_guide), Vec2(110, 140))->setAnchorPoint(Vec2(0, 1));
    }
}

void GuideLayer::buildNarratorBar() {
    Sprite* bar = frameSprite("guide_frame_0.png");
    bar->setPosition(Vec2(windowWidth() / 2, 0));
    bar->setCascadeOpacityEnabled(true);
    addChild(bar, 0, BAR_TAG);
    m_line = bar;
    addFrameSprite(bar, "guide_frame_0_point.png", Vec2(75, 80));
    if (!m_guide->getMessage().empty()) {
        addFrameSprite(bar, messageFrame(*m_guide), Vec2(85, 80))->setAnchorPoint(Vec2(0, 0.5f));
    }
}

void GuideLayer::runEntry() {
    const float delay = m_guide->getDelayTime();
    if (m_guide->getGuideType() == GuideBase::TYPE_OPERATE) {
        if (m_hasHintFrame) {
            // The frame drops in from above; the hand and the mask come once it has landed.
            showHand(false);
            setPositionY(660);
            m_touchActive = false;
            runAction(Sequence::create(DelayTime::create(delay), CallFunc::create([this]() { setOpacity(255); }),
                                       QuickMoveTo::create(0.26f, Vec2(0, -23)), QuickMoveTo::create(0.14f, Vec2(0, 8)),
                                       QuickMoveTo::create(0.13f, Vec2(0, -4)), QuickMoveTo::create(0.1f, Vec2(0, 0)),
                                       nullptr));
            runAction(Sequence::create(DelayTime::create(delay + 0.6f), CallFunc::create([this]() { onReady(150); }),
                                       nullptr));
        } else if (m_guide->getForceFlag() != 0) {
            showHand(false);
            m_touchActive = false;
            runAction(Sequence::create(DelayTime::create(delay + 0.2f), CallFunc::create([this]() { onReady(100); }),
                                       nullptr));
        } else {
            // A pointer that does not hold the touch shows for 3 s and leaves by itself.
            leaveAfter(delay + 0.2f + 3);
        }
        return;
    }
    if (static_cast<const StoryLine*>(m_guide)->getHeroId() != 0) {
        setPositionX(-30);
        runAction(Sequence::create(DelayTime::create(delay), MoveBy::create(0.2f, Vec2(30, 0)),
                                   CallFunc::create([this]() { playStepVoice(); }), nullptr));
        return;
    }
    m_mask->runAction(FadeTo::create(0.1f, NARRATOR_DIM));
    coverRisingScreen();
    setPositionY(NARRATOR_START_Y);
    runAction(Sequence::create(DelayTime::create(delay), MoveBy::create(0.25f, Vec2(0, NARRATOR_RISE)),
                               DelayTime::create(3), CallFunc::create([this]() { finishStep(); }), nullptr));
}

// The narrator's layer rises from below its place to above it, and its mask with it: the mask
// reaches past both ends of that path, so that the whole screen stays dimmed all the way.
void GuideLayer::coverRisingScreen() {
    const float below = -(NARRATOR_START_Y + NARRATOR_RISE);
    m_mask->setContentSize(Size(windowWidth(), 640 + NARRATOR_RISE));
    m_mask->setPosition(Vec2(0, below));
}

void GuideLayer::onReady(GLubyte maskOpacity) {
    m_touchActive = true;
    showHand(true);
    m_mask->runAction(FadeTo::create(0.1f, maskOpacity));
}

void GuideLayer::showHand(bool shown) {
    if (m_hand != nullptr) {
        m_hand->setVisible(shown);
    }
    aimHand();
}

void GuideLayer::update(float) {
    aimHand();
}

void GuideLayer::aimHand() {
    if (m_hand == nullptr || !m_hand->isVisible()) {
        return;
    }
    aimPointingHand(m_hand);
}

void GuideLayer::aimPointingHand(Node* hand) {
    Node* space = hand != nullptr ? hand->getParent() : nullptr;
    if (space == nullptr) {
        return;
    }
    const Size screen = Director::getInstance()->getWinSize();
    const Rect screenHere = RectApplyAffineTransform(Rect(Vec2::ZERO, screen), space->getWorldToNodeAffineTransform());
    const HandAim aim(handShape(), screenHere);
    hand->setRotation(aim.turnFor(hand->getPosition(), figuresNear(space, hand->getPosition())));
}

void GuideLayer::playStepVoice() {
    m_mask->runAction(FadeTo::create(0.1f, 51));
    // Played as a voice: silent while the voice switch is off.
    m_sounds->playSound(StringUtils::format("sound/mp3/guide/%s.mp3", m_guide->getMessage().c_str()), true, 0, false);
}

void GuideLayer::writeProgressOnBuild() {
    static const Progress table[] = {{303, "k7", 2}, {307, "k7", 4}, {506, "k9", 3}, {508, "k9", 4}};
    writeProgress(table, m_guide->getId());
}

void GuideLayer::writeProgressOnExit() {
    static const Progress table[] = {{201, "k6", 2}, {105, "k5", 1}, {202, "k6", 4}, {416, "k8", 15}};
    writeProgress(table, m_guide->getId());
}

// A forced step holds the screen; a step that does not still takes the taps on its own bar that fall
// on no button, so that the tap that closes it ends there instead of reaching the map below.
bool GuideLayer::takesTouches() const {
    return m_guide->getForceFlag() != 0 || getChildByTag(BAR_TAG) != nullptr;
}

void GuideLayer::onEnter() {
    Layer::onEnter();
    if (m_hand != nullptr) {
        scheduleUpdate();
        aimHand();
    }
    if (takesTouches()) {
        addTouchListener(this, 0, true);
    }
}

void GuideLayer::onExit() {
    Layer::onExit();
    stopAllActions();
    m_sounds->stopAllSounds();
    writeProgressOnExit();
    removeTouchListener(this);
}

bool GuideLayer::isTouchActive() {
    return m_touchActive;
}

void GuideLayer::setTouchActive(bool active) {
    m_touchActive = active;
}

GuideLayer* GuideLayer::setCallFuncAfterClose(std::function<void()> callback) {
    if (callback) {
        m_callFuncAfterClose = std::move(callback);
    }
    return this;
}

// A speech bar takes taps only once it has nearly faded in.
bool GuideLayer::isBarShowing() {
    Node* bar = getChildByTag(BAR_TAG);
    return bar == nullptr || bar->getOpacity() >= BAR_READY_OPACITY;
}

bool GuideLayer::isOnBar(Touch* touch) {
    Node* bar = getChildByTag(BAR_TAG);
    return bar != nullptr && bar->getBoundingBox().containsPoint(convertToNodeSpace(touch->getLocation()));
}

bool GuideLayer::isOverAButton(Touch* touch) {
    Node* scene = getScene();
    return scene != nullptr && hasButtonUnder(scene, this, touch);
}

bool GuideLayer::onTouchBegan(Touch* touch, Event*) {
    if (m_guide->getForceFlag() == 0) {
        // Every touch but one on the bar goes on to the screen below; that one closes the step. A
        // button the bar stands over (a dialog's, the foot bar's) still takes its tap.
        return m_touchActive && isBarShowing() && isOnBar(touch) && !isOverAButton(touch);
    }
    if (!m_touchActive || !isBarShowing() || m_pointState != 1) {
        return true;
    }
    const Vec2 location = convertToNodeSpace(touch->getLocation());
    if (location.distance(m_points.front()) >= TOUCH_RADIUS) {
        return true;
    }
    m_points.erase(m_points.begin());
    if (m_points.empty()) {
        Zy_Utils::getInstance()->setBattlePause(false);
        m_pointState = 0;
        if (m_hand != nullptr) {
            m_hand->removeFromParent();
            m_hand = nullptr;
        }
        m_mask->setOpacity(0);
        finishStep();
    } else {
        if (m_hand != nullptr) {
            m_hand->setPosition(m_points.front());
            aimHand();
        }
        m_stencil->setPosition(m_points.front());
    }
    // Not taken: the touch goes on to the control below, which the player really operates.
    return false;
}

void GuideLayer::onTouchEnded(Touch*, Event*) {
    if (!m_touchActive || !isBarShowing() || m_pointState != 0) {
        return;
    }
    // Answered once: a second tap while the step leaves, or the narrator's wait running out, must
    // not open the next step again.
    m_touchActive = false;
    m_finished = true;
    Zy_Utils::getInstance()->setBattlePause(false);
    if (m_guide->getNextGuide() != 0) {
        const bool capped = m_guide->getId() == CAPPED_STEP &&
                            Zy_Utils::getInstance()->getTowerLevel(CAPPED_STEP_TOWER) >=
                                static_cast<int>(ConfigData::getInstance()->getGameConfig().list0.size());
        if (!capped) {
            openNextStep();
        }
    }
    m_mask->setOpacity(0);
    if (m_guide->getGuideType() == GuideBase::TYPE_OPERATE) {
        runAction(Sequence::create(MoveTo::create(0.16f, Vec2(0, -15)), MoveTo::create(0.24f, Vec2(0, 597)),
                                   RemoveSelf::create(), nullptr));
        return;
    }
    bool buildsTowers = false;
    for (int step : PRESET_TOWER_STEPS) {
        buildsTowers = buildsTowers || step == m_guide->getId();
    }
    if (buildsTowers) {
        runAction(Sequence::create(FadeTo::create(0.05f, 0), CallFunc::create([this]() {
                                       if (auto* battle = dynamic_cast<GameLayer*>(getParent())) {
                                           battle->buildPresetTowers();
                                       }
                                   }),
                                   RemoveSelf::create(), nullptr));
    } else {
        runAction(Sequence::create(FadeTo::create(0.05f, 0), RemoveSelf::create(), nullptr));
    }
}

void GuideLayer::onTouchMoved(Touch*, Event*) {}

void GuideLayer::onTouchCancelled(Touch*, Event*) {}

void GuideLayer::finishStep() {
    if (m_finished) {
        return;
    }
    m_finished = true;
    if (m_guide->getNextGuide() != 0) {
        openNextStep();
        removeFromParent();
        return;
    }
    leaveAfter(0.1f);
}

// A step that ends by itself with no step after it lets the battle go on: nothing else would lift
// the pause its creation set.
void GuideLayer::leaveAfter(float seconds) {
    runAction(Sequence::create(DelayTime::create(seconds),
                               CallFunc::create([]() { Zy_Utils::getInstance()->setBattlePause(false); }),
                               RemoveSelf::create(), nullptr));
}

void GuideLayer::onKnowButton(ZyButton*) {
    if (m_callFuncAfterClose) {
        // The callback may hold the last reference to what it captures; keep a copy while it runs.
        std::function<void()> callback = m_callFuncAfterClose;
        callback();
    }
    Zy_Utils::getInstance()->setBattlePause(false);
    removeFromParent();
}

void GuideLayer::openNextStep() {
    Node* parent = getParent();
    if (parent == nullptr) {
        return;
    }
    const int next = m_guide->getId() + 1;
    // In the battle the next lesson, too, opens between the player's actions.
    if (auto* battle = dynamic_cast<GameLayer*>(parent)) {
        battle->openGuide(next, getLocalZOrder(), getTag());
    } else if (GuideLayer* layer = GuideLayer::create(next)) {
        parent->addChild(layer, getLocalZOrder(), getTag());
    }
}
