/*
 * Holds one chapter pair: the outer picture, anchored at the inset's place, and the inner picture
 * as its child, zoomed between scale 1 (outer chapter) and a zoomed scale that undoes the inset's
 * own scale (inner chapter). Drags interpolate scale, turn and place from a recorded start toward
 * one end. zoomIn and zoomOut animate to an end, and finishZoom records the new level and zoomed
 * flag, which the manager reads to switch pairs. Each visible tick fades both chapters' level
 * buttons by the scale, and a finished zoom out may open the chapter intro.
 */
#include "ChooseLayerBgSprite.h"

#include "ChooseLayer.h"
#include "ChooseLayerBgManager.h"
#include "ChooseLayerLevelNode.h"
#include "ChooseLayerLevelSprite.h"
#include "LayerManager.h"
#include "ScreenHelpers.h"
#include "TwoPhaseCreate.h"
#include "UnlockLevelLayer.h"
#include "Zy_Utils.h"

#include <algorithm>
#include <cmath>

USING_NS_CC;

namespace {

// The pair turns between 0 when zoomed out and -TURN when zoomed in.
constexpr float TURN = 30;
// The innermost pair can be dragged beyond its zoom: 2 more in scale, 20 degrees more in turn.
constexpr float INNERMOST_EXTRA_SCALE = 2;
constexpr float INNERMOST_EXTRA_TURN = 20;
constexpr int INTRO_Z = 9;

// The chapter of a picture name "…/pic_N.png": N + 1.
int chapterOf(const std::string& name) {
    // A name with no underscore counts as chapter 1; atoi stops at the dot, so pic_0.png gives 1.
    const std::size_t underscore = name.rfind('_');
    return underscore == std::string::npos ? 1 : std::atoi(name.c_str() + underscore + 1) + 1;
}

GLubyte toOpacity(float value) {
    return static_cast<GLubyte>(std::min(255, std::max(0, static_cast<int>(value))));
}

} // namespace

ChooseLayerBgSprite* ChooseLayerBgSprite::create(const std::vector<std::string>& names,
                                                 const std::vector<float>& scales, const std::vector<Vec2>& positions,
                                                 const std::vector<float>& rotations, bool startIn) {
    return createAutoreleased<ChooseLayerBgSprite>(names, scales, positions, rotations, startIn);
}

ChooseLayerBgSprite::ChooseLayerBgSprite()
    : m_hidden(false), m_zoomedIn(false), m_level(0), m_direction(0), m_animating(false), m_startScale(1),
      m_startRotation(0), m_startX(0), m_startY(0), m_outerChapter(0), m_innerChapter(0), m_innermost(false),
      m_zoomedScale(5) {}

bool ChooseLayerBgSprite::init(const std::vector<std::string>& names, const std::vector<float>& scales,
                               const std::vector<Vec2>& positions, const std::vector<float>& rotations, bool startIn) {
    if (!Node::init() || names.size() < 2 || scales.size() < 2 || positions.size() < 2 || rotations.size() < 2) {
        return false;
    }
    m_names = names;
    m_scales = scales;
    m_rotations = rotations;
    m_outerChapter = chapterOf(names[0]);
    m_innerChapter = chapterOf(names[1]);
    // Only the pair whose inset is chapter 1 can be dragged past its zoom.
    m_innermost = m_innerChapter == 1;
    // Single precision, as the zoom was always computed.
    m_zoomedScale = static_cast<float>(static_cast<int>(1.0f / scales[1]));

    removeAllChildren();
    setScale(1);
    setRotation(0);
    setPosition(Vec2::ZERO);
    m_positions = {Vec2::ZERO, positions[1]};

    ChooseLayerLevelSprite* outer = ChooseLayerLevelSprite::create(names[0]);
    ChooseLayerLevelSprite* inner = ChooseLayerLevelSprite::create(names[1]);
    if (outer == nullptr || inner == nullptr) {
        return false;
    }
    const Size outerSize = outer->getContentSize();
    outer->setScale(1);
    outer->setRotation(0);
    outer->setPosition(Vec2::ZERO);
    // The pair turns and zooms about the inset's place.
    outer->setAnchorPoint(Vec2(positions[1].x / outerSize.width, positions[1].y / outerSize.height));
    addChild(outer);
    inner->setScale(scales[1]);
    inner->setRotation(rotations[1]);
    inner->setPosition(positions[1]);
    outer->addChild(inner);
    m_pictures = {outer, inner};

    const Vec2 centre = screens::screenCentre();
    const Vec2 anchor = outer->getAnchorPoint();
    // Zoomed-out place: the screen centre shifted by the anchor's distance from the picture's
    // middle; anchor x 0.25, width 800 and centre x 400 give 400 - 0.25 * 800 = 200.
    m_zoomPositions[0] = Vec2(centre.x - (0.5f - anchor.x) * outerSize.width,
                              centre.y - (0.5f - anchor.y) * outerSize.height);
    // The zoomed scale and turn are set before the conversion below, so the zoomed-in place is
    // measured under that transform; the node then stays zoomed in there unless startIn is false.
    setScale(m_zoomedScale);
    setRotation(-TURN);
    const Size innerSize = inner->getContentSize();
    m_zoomPositions[1] = inner->convertToNodeSpace(centre) - Vec2(innerSize.width / 2, innerSize.height / 2);
    setPosition(m_zoomPositions[1]);

    m_level = 1;
    m_zoomedIn = startIn;
    if (!startIn) {
        setLevelOut();
    }
    recordStart();
    return true;
}

// Targets lie TURN beyond the recorded turn, clamped to -TURN..0: from 0 or from -10, in is -30
// and out is 0.
float ChooseLayerBgSprite::zoomedInRotation() const {
    return std::max(-TURN, m_startRotation - TURN);
}

float ChooseLayerBgSprite::zoomedOutRotation() const {
    return std::min(0.0f, m_startRotation + TURN);
}

void ChooseLayerBgSprite::recordStart() {
    m_startScale = getScale();
    m_startRotation = getRotation();
    m_startX = getPositionX();
    m_startY = getPositionY();
}

// Also cancels the delayed chapter-intro check; level and zoomed flag keep their last values.
void ChooseLayerBgSprite::stopZoom() {
    stopAllActions();
    m_animating = false;
}

void ChooseLayerBgSprite::showInset(bool shown) {
    if (m_pictures.size() == 2) {
        m_pictures[1]->setVisible(shown);
    }
}

void ChooseLayerBgSprite::setLevelIn() {
    if (m_level != 0) {
        return;
    }
    showInset(true);
    setScale(m_zoomedScale);
    setRotation(zoomedInRotation());
    setPosition(m_zoomPositions[1]);
    m_level = 1;
    recordStart();
}

void ChooseLayerBgSprite::setLevelOut() {
    if (m_level != 1) {
        return;
    }
    setScale(1);
    setRotation(zoomedOutRotation());
    setPosition(m_zoomPositions[0]);
    m_level = 0;
    m_zoomedIn = false;
    showInset(false);
    recordStart();
}

void ChooseLayerBgSprite::showPair() {
    m_hidden = false;
    setVisible(true);
}

void ChooseLayerBgSprite::hidePair() {
    m_hidden = true;
    setVisible(false);
}

void ChooseLayerBgSprite::finishZoom(bool in) {
    m_animating = false;
    m_level = in ? 1 : 0;
    m_zoomedIn = in;
    showInset(in);
    recordStart();
}

// True when nothing happens (hidden or already zooming) or an animation starts. False only when
// the scale already equals the zoomed scale and the zoom finishes at once, which the manager takes
// as no further chapter in this pair.
bool ChooseLayerBgSprite::zoomIn() {
    if (m_hidden || m_animating) {
        return true;
    }
    m_direction = 1;
    m_animating = true;
    showInset(true);
    if (getScale() == m_zoomedScale) {
        finishZoom(true);
        return false;
    }
    runAction(Sequence::create(Spawn::create(ScaleTo::create(ZOOM_SECONDS, m_zoomedScale),
                                             RotateTo::create(ZOOM_SECONDS, zoomedInRotation()),
                                             MoveTo::create(ZOOM_SECONDS, m_zoomPositions[1]), nullptr),
                               CallFunc::create([this]() { finishZoom(true); }), nullptr));
    return true;
}

// Like zoomIn toward scale 1, but the chapter intro is also checked, at once or INTRO_CHECK_DELAY
// later as a separate action that stopZoom cancels as well.
bool ChooseLayerBgSprite::zoomOut() {
    if (m_hidden || m_animating) {
        return true;
    }
    m_direction = -1;
    m_animating = true;
    showInset(true);
    if (getScale() == 1) {
        finishZoom(false);
        checkChapterIntro();
        return false;
    }
    runAction(Sequence::create(Spawn::create(ScaleTo::create(ZOOM_SECONDS, 1),
                                             RotateTo::create(ZOOM_SECONDS, zoomedOutRotation()),
                                             MoveTo::create(ZOOM_SECONDS, m_zoomPositions[0]), nullptr),
                               CallFunc::create([this]() { finishZoom(false); }), nullptr));
    runAction(Sequence::create(DelayTime::create(INTRO_CHECK_DELAY), CallFunc::create([this]() { checkChapterIntro(); }),
                               nullptr));
    return true;
}

// The intro is for the outer chapter, the one a zoom out lands on; with the setting off or no
// level choice under the screen tag, nothing happens.
void ChooseLayerBgSprite::checkChapterIntro() {
    if (Zy_Utils::getInstance()->isChapterIntroOn() == 0) {
        return;
    }
    Scene* scene = Director::getInstance()->getRunningScene();
    auto* levelChoice = scene != nullptr ? dynamic_cast<ChooseLayer*>(scene->getChildByTag(LayerManager::SCREEN_TAG))
                                         : nullptr;
    if (levelChoice == nullptr) {
        return;
    }
    if (UnlockLevelLayer* intro = UnlockLevelLayer::create(m_outerChapter)) {
        levelChoice->addChild(intro, INTRO_Z);
    }
    levelChoice->hideArrows();
}

// t = |dx| / FULL_DRAG, at most 1; positive dx heads for the zoomed end, any other dx for scale 1.
// From scale 1 with zoomed scale 3 and dx half of FULL_DRAG, the scale is 2; the innermost pair
// aims at 5 and reaches 3. dx is kept for settle and the fading.
void ChooseLayerBgSprite::drag(float dx) {
    if (m_hidden || m_animating) {
        return;
    }
    m_direction = dx;
    showInset(true);
    const float t = std::min(std::fabs(dx) / FULL_DRAG, 1.0f);
    float scale = 1;
    float rotation = zoomedOutRotation();
    Vec2 position = m_zoomPositions[0];
    if (dx > 0) {
        scale = m_zoomedScale;
        rotation = zoomedInRotation();
        position = m_zoomPositions[1];
        if (m_innermost) {
            scale += INNERMOST_EXTRA_SCALE;
            rotation -= INNERMOST_EXTRA_TURN;
        }
    }
    setScale(m_startScale - t * (m_startScale - scale));
    setRotation(m_startRotation - t * (m_startRotation - rotation));
    setPosition(Vec2(m_startX - t * (m_startX - position.x), m_startY - t * (m_startY - position.y)));
}

// A scale within a fifth of the span of an end snaps to that end. With zoomed scale 3, d is 0.4,
// so 2.6 or more zooms in, 1.4 or less zooms out, and in between the last drag's sign decides,
// with 0 counting as in.
int ChooseLayerBgSprite::settle() {
    const float scale = getScale();
    const float z = m_zoomedScale;
    const float d = (z - 1) * 0.2f;
    bool in;
    if (scale > z || (z - d <= scale && scale <= z)) {
        in = true;
    } else if (scale < 1 || (1 <= scale && scale <= 1 + d)) {
        in = false;
    } else {
        in = m_direction >= 0;
    }
    if (in) {
        zoomIn();
        return m_innerChapter;
    }
    zoomOut();
    return m_outerChapter;
}

void ChooseLayerBgSprite::update(float) {
    if (!m_hidden) {
        fadeButtons();
    }
}

// Zooming out, the inner chapter's buttons fade as the scale falls, reaching 0 at 1.5 (scale 3
// gives 109). Zooming in, the outer chapter's buttons stay hidden from 3.5 up (scale 2 gives 1.5 *
// 102 = 153). With no direction, both chapters stay at 255.
void ChooseLayerBgSprite::fadeButtons() {
    auto* manager = dynamic_cast<ChooseLayerBgManager*>(getParent());
    ChooseLayerLevelNode* levels = manager != nullptr ? manager->getLevelNode() : nullptr;
    if (levels == nullptr) {
        return;
    }
    const float scale = getScale();
    GLubyte inner = 255;
    GLubyte outer = 255;
    if (m_direction < 0) {
        inner = toOpacity(std::max(0.0f, (scale - 1.5f) * 72.85f));
    } else if (m_direction > 0) {
        outer = scale >= 3.5f ? 0 : toOpacity((scale - 3.5f) * -102.0f);
    }
    levels->setChapterOpacity(m_innerChapter, inner);
    levels->setChapterOpacity(m_outerChapter, outer);
}
