/*
 * Builds five chapter pairs from six picture lists, keeps two neighbouring pairs as first and
 * second, and lays the level-button row over them. A drag passes the same offset to both pairs and
 * to the row. While no zoom runs, the drag hands the picture from one pair to the other or moves
 * the index one pair along. Releasing lets each visible pair pick a chapter from its scale, and
 * the row snaps to that chapter. An arrow turn zooms both pairs, turns the row and schedules a
 * pair switch, which a later turn or stop runs at once.
 */
#include "ChooseLayerBgManager.h"

#include "ChooseLayerBgSprite.h"
#include "ChooseLayerLevelNode.h"
#include "ScreenHelpers.h"
#include "StartDialog.h"
#include "TwoPhaseCreate.h"
#include "Zy_Utils.h"

#include <algorithm>

USING_NS_CC;

namespace {

// Index k makes pairs[k-1] first and pairs[k] second, so 4 is the highest index that keeps second
// inside the five pairs.
constexpr int FIRST_PAIR = 1;
constexpr int LAST_PAIR = 4;

} // namespace

ChooseLayerBgManager* ChooseLayerBgManager::create(const std::vector<std::string>& names,
                                                   const std::vector<float>& scales,
                                                   const std::vector<Vec2>& positions,
                                                   const std::vector<float>& rotations, bool flag, int arg) {
    return createAutoreleased<ChooseLayerBgManager>(names, scales, positions, rotations, flag, arg);
}

ChooseLayerBgManager::ChooseLayerBgManager()
    : m_levelNode(nullptr), m_lastDragDx(0), m_pairIndex(FIRST_PAIR), m_first(nullptr), m_second(nullptr),
      m_startChapter(1), m_targetChapter(0), m_pendingSwitch(PendingSwitch::NONE) {}

bool ChooseLayerBgManager::init(const std::vector<std::string>& names, const std::vector<float>& scales,
                                const std::vector<Vec2>& positions, const std::vector<float>& rotations, bool,
                                int arg) {
    // Pair k needs pictures k-1 and k, so each list must hold at least six entries; a shorter list
    // fails creation.
    if (!Node::init() || names.size() < PAIR_COUNT + 1 || scales.size() < PAIR_COUNT + 1 ||
        positions.size() < PAIR_COUNT + 1 || rotations.size() < PAIR_COUNT + 1) {
        return false;
    }
    m_names = names;
    m_scales = scales;
    m_positions = positions;
    m_rotations = rotations;

    // The chapter is the level's hundreds, one less when the screen is entered with 0 or 1 on a
    // chapter's first level: level 301 then gives 2, while -1 keeps 3.
    const int current = Zy_Utils::getInstance()->getCurLevel();
    // After the last level of a chapter was won the strip opens on that chapter and pages on. Level
    // 101 after a win has no chapter before it: the strip stays on chapter 1.
    m_startChapter = current / 100 - (arg >= 0 && current % 100 == 1 ? 1 : 0);
    m_startChapter = std::min(std::max(m_startChapter, 1), PAIR_COUNT + 1);

    // Pair k-1 joins outer picture k-1, at scale 1 with no turn, to inner picture k at that
    // picture's own scale, place and turn; each pair starts hidden until the current two are
    // chosen.
    for (int k = 1; k <= PAIR_COUNT; ++k) {
        const std::size_t outer = static_cast<std::size_t>(k - 1);
        const std::size_t inner = static_cast<std::size_t>(k);
        ChooseLayerBgSprite* pair =
            ChooseLayerBgSprite::create({names[outer], names[inner]}, {1, scales[inner]},
                                        {positions[outer], positions[inner]}, {0, rotations[inner]}, true);
        if (pair == nullptr) {
            return false;
        }
        addChild(pair);
        pair->hidePair();
        m_pairs.pushBack(pair);
    }

    // a picks the pair whose inset is the start chapter: chapter 2 gives a = 3, so pairs[3] shows
    // zoomed in, and pairs[2], hidden, has that pair's outer chapter as its inset.
    const int a = PAIR_COUNT - m_startChapter;
    if (a >= FIRST_PAIR) {
        m_pairIndex = a;
        setPairHidingFirst(m_pairIndex);
    } else {
        // Chapters 5 and 6 both show the first pair; chapter 6 with its outer picture.
        m_pairIndex = FIRST_PAIR;
        setPairShowingFirst(m_pairIndex);
        // Chapter 6 is pairs[0]'s outer picture, so that pair is zoomed out; chapter 5 keeps it
        // zoomed in.
        if (a < 0) {
            m_pairs.at(0)->setLevelOut();
        }
    }

    m_levelNode = ChooseLayerLevelNode::create(arg);
    if (m_levelNode == nullptr) {
        return false;
    }
    // Chapter pages lie one visible width apart: chapter 3 moves the row two widths left.
    m_levelNode->setPositionX((1 - m_startChapter) * screens::visibleWidth());
    addChild(m_levelNode);
    schedule(CC_SCHEDULE_SELECTOR(ChooseLayerBgManager::onUpdate), UPDATE_INTERVAL);
    return true;
}

void ChooseLayerBgManager::hideOtherPairs() {
    for (ChooseLayerBgSprite* pair : m_pairs) {
        if (pair != m_first && pair != m_second) {
            pair->hidePair();
        }
    }
}

void ChooseLayerBgManager::setPairHidingFirst(int index) {
    m_first = m_pairs.at(index - 1);
    m_second = m_pairs.at(index);
    m_first->hidePair();
    m_first->setLevelIn();
    m_second->showPair();
    m_second->setLevelIn();
    hideOtherPairs();
}

// setLevelIn and setLevelOut act only from the opposite level, so a pair already at that level
// keeps its transform and start.
void ChooseLayerBgManager::setPairShowingFirst(int index) {
    m_first = m_pairs.at(index - 1);
    m_second = m_pairs.at(index);
    m_first->showPair();
    m_first->setLevelIn();
    m_second->hidePair();
    m_second->setLevelOut();
    hideOtherPairs();
}

bool ChooseLayerBgManager::isMoving() const {
    return (m_first != nullptr && m_first->isAnimating()) || (m_second != nullptr && m_second->isAnimating());
}

void ChooseLayerBgManager::stopPair() {
    finishPendingSwitch();
    if (m_first != nullptr) {
        m_first->stopZoom();
    }
    if (m_second != nullptr) {
        m_second->stopZoom();
    }
}

void ChooseLayerBgManager::recordPairStart() {
    if (m_first != nullptr) {
        m_first->recordStart();
    }
    if (m_second != nullptr) {
        m_second->recordStart();
    }
}

// The zoomed flags read here change only when a zoom finishes, so these checks compare the drag
// with the last settled state. A positive dx zooms toward the inner, lower chapters and moves the
// index up; a negative dx does the reverse.
void ChooseLayerBgManager::drag(float dx, Touch* touch) {
    if (!hasPair()) {
        return;
    }
    m_lastDragDx = dx;
    m_first->drag(dx);
    m_second->drag(dx);
    if (!isMoving()) {
        if (dx > 0 && m_first->isZoomedIn()) {
            m_first->hidePair();
            m_second->showPair();
        }
        if (dx < 0 && !m_second->isZoomedIn()) {
            m_second->hidePair();
            m_first->showPair();
            if (!m_first->isZoomedIn() && m_pairIndex != FIRST_PAIR) {
                m_pairIndex = std::max(m_pairIndex - 1, FIRST_PAIR);
                setPairShowingFirst(m_pairIndex);
            }
        }
        if (dx > 0 && m_second->isZoomedIn() && m_pairIndex != LAST_PAIR) {
            m_pairIndex = std::min(m_pairIndex + 1, LAST_PAIR);
            setPairShowingFirst(m_pairIndex);
        }
    }
    if (touch != nullptr) {
        m_levelNode->drag(touch->getLocation().x - touch->getPreviousLocation().x, dx);
    }
}

// The first pair is asked last, so when both pairs show, its chapter wins; with neither visible,
// the row does not move.
void ChooseLayerBgManager::settle() {
    if (!hasPair()) {
        return;
    }
    int chapter = 0;
    for (ChooseLayerBgSprite* pair : {m_second, m_first}) {
        if (!pair->isHidden()) {
            chapter = pair->settle();
        }
    }
    if (chapter != 0) {
        m_levelNode->moveToChapter(chapter);
    }
}

// Clears the flag and both timers before running the switch, so the scheduled call cannot run it a
// second time.
void ChooseLayerBgManager::finishPendingSwitch() {
    const PendingSwitch pending = m_pendingSwitch;
    if (pending == PendingSwitch::NONE) {
        return;
    }
    unschedule(CC_SCHEDULE_SELECTOR(ChooseLayerBgManager::switchUp));
    unschedule(CC_SCHEDULE_SELECTOR(ChooseLayerBgManager::switchDown));
    m_pendingSwitch = PendingSwitch::NONE;
    if (pending == PendingSwitch::UP) {
        switchUp(0);
    } else {
        switchDown(0);
    }
}

// After a zoom out: a second pair that is out hands over to the first; if the first is out too,
// the strip steps one pair outward unless it is already at the first pair.
void ChooseLayerBgManager::switchUp(float) {
    m_pendingSwitch = PendingSwitch::NONE;
    if (!m_second->isZoomedIn()) {
        m_second->hidePair();
        m_first->showPair();
    }
    if (!m_first->isZoomedIn() && m_pairIndex != FIRST_PAIR) {
        m_pairIndex = std::max(m_pairIndex - 1, FIRST_PAIR);
        setPairShowingFirst(m_pairIndex);
    }
}

void ChooseLayerBgManager::switchDown(float) {
    m_pendingSwitch = PendingSwitch::NONE;
    if (m_second->isZoomedIn() && m_pairIndex != LAST_PAIR) {
        m_pairIndex = std::min(m_pairIndex + 1, LAST_PAIR);
        setPairShowingFirst(m_pairIndex);
    }
    if (m_first->isZoomedIn()) {
        m_first->hidePair();
        m_second->showPair();
    }
}

bool ChooseLayerBgManager::isTurning() const {
    return isMoving() || (m_levelNode != nullptr && (m_levelNode->isPaging() || m_levelNode->isSnapping()));
}

// zoomOut is false only for a visible pair already at scale 1, meaning this pair has no further
// chapter; the strip then switches and zooms again. The short-circuit skips the first pair when
// the second answers false. The switch is retried SWITCH_AGAIN_DELAY later, after the zoom.
void ChooseLayerBgManager::pageNext() {
    if (!hasPair() || isTurning()) {
        return;
    }
    finishPendingSwitch();
    recordPairStart();
    if (!m_second->zoomOut() || !m_first->zoomOut()) {
        switchUp(0);
        m_second->zoomOut();
        m_first->zoomOut();
    }
    m_pendingSwitch = PendingSwitch::UP;
    scheduleOnce(CC_SCHEDULE_SELECTOR(ChooseLayerBgManager::switchUp), SWITCH_AGAIN_DELAY);
    m_levelNode->pageNext();
}

void ChooseLayerBgManager::pagePrevious() {
    if (!hasPair() || isTurning()) {
        return;
    }
    finishPendingSwitch();
    recordPairStart();
    if (!m_second->zoomIn() || !m_first->zoomIn()) {
        switchDown(0);
        m_second->zoomIn();
        m_first->zoomIn();
    }
    m_pendingSwitch = PendingSwitch::DOWN;
    scheduleOnce(CC_SCHEDULE_SELECTOR(ChooseLayerBgManager::switchDown), SWITCH_AGAIN_DELAY);
    m_levelNode->pagePrevious();
}

// Steps at once when the target differs, then every SCROLL_STEP_INTERVAL; a step during a turn
// does nothing and the next tick retries. On the target already, the start dialog opens at the
// first tick.
void ChooseLayerBgManager::scrollToPage(int chapter) {
    m_targetChapter = chapter;
    if (getCurrentPage() != chapter) {
        onScrollStep(0);
    }
    schedule(CC_SCHEDULE_SELECTOR(ChooseLayerBgManager::onScrollStep), SCROLL_STEP_INTERVAL);
}

void ChooseLayerBgManager::onScrollStep(float) {
    const int current = getCurrentPage();
    if (current < m_targetChapter) {
        pageNext();
    } else if (current > m_targetChapter) {
        pagePrevious();
    } else {
        unschedule(CC_SCHEDULE_SELECTOR(ChooseLayerBgManager::onScrollStep));
        Scene* scene = Director::getInstance()->getRunningScene();
        StartDialog* dialog = StartDialog::create();
        if (scene != nullptr && dialog != nullptr) {
            scene->addChild(dialog, START_DIALOG_Z);
        }
    }
}

int ChooseLayerBgManager::getCurrentPage() const {
    return m_levelNode != nullptr ? m_levelNode->getCurrentPage() : 1;
}

void ChooseLayerBgManager::onUpdate(float dt) {
    if (m_first != nullptr) {
        m_first->update(dt);
    }
    if (m_second != nullptr) {
        m_second->update(dt);
    }
}
