/*
 * Shows the level-select backgrounds as a row of full-screen pages that the player drags between.
 * Touch begin resets the drag state. Each move passes the distance to dragTowardsPrevious or
 * dragTowardsNext, which create the neighbouring page once per direction and set scale, tilt or
 * opacity on both pages from the distance. On release the step is either committed or both pages
 * animate back, with the page that leaves removing itself when its animation ends. The step
 * between pages 5 and 6 is a cross-fade, and every other step is a zoom with a tilt.
 */
#include "SelectLayer.h"

#include "ScreenHelpers.h"
#include "SpriteHelpers.h"

#include <algorithm>

USING_NS_CC;

namespace {

// This is degrees of tilt per point dragged, so a 568-point drag turns a page by about 20 degrees.
constexpr float TILT_PER_POINT = 0.0352f;
// This is the scale factor between the current page and the neighbour that zooms. The step between
// pages 4 and 5 uses the far value, and touch begin resets it to the near one.
constexpr float NEAR_DEPTH = 5;
constexpr float FAR_DEPTH = 15;
constexpr float PAGE_TILT = 30;
// The pages whose step is a cross-fade instead of a zoom: 5 and 6.
constexpr int FADE_FROM = 5;
constexpr int FADE_TO = 6;

float width() {
    return screens::visibleWidth();
}

GLubyte toOpacity(float value) {
    // Drag-derived opacities can fall below 0 or rise past 255, and clamping keeps them inside the
    // byte's range instead of letting them wrap.
    return static_cast<GLubyte>(std::clamp(value, 0.0f, 255.0f));
}

} // namespace

SelectLayer::SelectLayer()
    : m_current(nullptr), m_incoming(nullptr), m_direction(0), m_page(1), m_baseScale(1), m_depth(NEAR_DEPTH),
      m_rate(1), m_startTilt(0) {}

bool SelectLayer::init() {
    if (!BaseLayer::init()) {
        return false;
    }
    m_startTilt = 0;
    m_rate = 1;
    m_depth = NEAR_DEPTH;
    m_page = 1;
    m_incoming = nullptr;
    m_current = addPage(1, 0);
    const Size picture = m_current->getContentSize();
    if (picture.width > 0 && picture.height > 0) {
        // The first page is scaled to cover the screen using the larger ratio. For example, a 1024
        // x 768 picture on a 1136-wide screen gives max(1.109, 0.833) = 1.109. A zero-sized
        // picture keeps scale 1, and every page reuses this base scale.
        m_baseScale = std::max(width() / picture.width, 640 / picture.height);
    }
    m_current->setScale(m_baseScale);
    return true;
}

// Every page stands in the middle of the screen.
Sprite* SelectLayer::addPage(int page, int zOrder) {
    return addImageSprite(this, StringUtils::format("images/selectlayer/select_level_bg%d.png", page),
                          Vec2(width() / 2, 320), zOrder);
}

void SelectLayer::onEnter() {
    BaseLayer::onEnter();
    addTouchListener(this, 0, true);
}

void SelectLayer::onExit() {
    BaseLayer::onExit();
    removeTouchListener(this);
}

bool SelectLayer::onTouchBegan(Touch* touch, Event*) {
    m_touchStart = convertToNodeSpace(touch->getLocation());
    // A page still retiring from the last touch removes itself.
    m_incoming = nullptr;
    m_direction = 0;
    m_startTilt = 0;
    m_depth = NEAR_DEPTH;
    // With width 1136 the zoom rate is 5 / 1136 / 1.8 ≈ 0.00245 per point, so a full-width drag
    // grows the current page to 3.78 times its base scale.
    m_rate = m_depth / width() / 1.8f;
    return true;
}

void SelectLayer::onTouchMoved(Touch* touch, Event*) {
    const float x = convertToNodeSpace(touch->getLocation()).x;
    if (x > m_touchStart.x) {
        dragTowardsPrevious(x - m_touchStart.x);
    } else {
        dragTowardsNext(m_touchStart.x - x);
    }
}

// A drag turned back past its start towards the end of the row leaves no page to come in: the page
// that came from the other side goes, so that a release cannot make it current under the wrong
// page number.
void SelectLayer::dropIncomingPage() {
    if (m_incoming == nullptr) {
        return;
    }
    m_incoming->removeFromParent();
    m_incoming = nullptr;
    m_current->setOpacity(255); // the cross-fade with it is over
}

void SelectLayer::dragTowardsPrevious(float distance) {
    // Page 1 has no previous page, so an incoming next page made earlier in this touch is dropped.
    if (m_page < 2 && m_direction < 0) {
        dropIncomingPage();
    }
    // A previous page is created only on the first move in this direction, and it replaces any
    // page made for the other direction.
    if (m_page >= 2 && m_direction <= 0) {
        if (m_incoming != nullptr) {
            m_incoming->removeFromParent();
        }
        if (m_page == FADE_FROM) {
            m_depth = FAR_DEPTH;
        }
        // The previous page lies above the current one and starts tilted by 30 degrees at 1/depth
        // scale. The step from page 6 to page 5 makes it transparent at base scale instead.
        m_incoming = addPage(m_page - 1, m_current->getLocalZOrder() + 1);
        if (m_page == FADE_TO) {
            m_incoming->setScale(m_baseScale);
            // This fade rate makes a full-width drag take the opacity from 0 to 255.
            m_rate = 255 / width();
            m_incoming->setOpacity(0);
        } else {
            m_startTilt = PAGE_TILT;
            m_rate = m_depth / width() / 1.8f;
            m_incoming->setRotation(m_startTilt);
            m_incoming->setScale(1 / m_depth);
        }
    }
    m_direction = 1;
    if (m_incoming != nullptr) {
        if (m_page == FADE_TO) {
            m_incoming->setOpacity(toOpacity(distance * m_rate));
        } else {
            m_incoming->setScale(m_baseScale * (1 + distance * m_rate) / m_depth);
            m_incoming->setRotation(m_startTilt - TILT_PER_POINT * distance);
        }
    }
    if (m_page == FADE_TO) {
        m_current->setOpacity(toOpacity(255 - distance * m_rate));
    } else {
        m_current->setScale(m_baseScale * (1 + distance * m_rate));
        m_current->setRotation(-TILT_PER_POINT * distance);
    }
}

void SelectLayer::dragTowardsNext(float distance) {
    // Only pages up to 5 get a next page. On page 6, a drag towards the next page therefore only
    // drops a previous page made earlier in this touch.
    if (m_page > FADE_FROM && m_direction > 0) {
        dropIncomingPage();
    }
    if (m_page <= FADE_FROM && m_direction >= 0) {
        if (m_incoming != nullptr) {
            m_incoming->removeFromParent();
        }
        if (m_page == FADE_FROM - 1) {
            m_depth = FAR_DEPTH;
        }
        m_rate = m_depth / width() / 1.8f;
        // The next page lies below the current one and starts enlarged by depth, shrinking towards
        // base scale as the drag grows.
        m_incoming = addPage(m_page + 1, m_current->getLocalZOrder() - 1);
        if (m_page == FADE_FROM) {
            m_rate = 255 / width();
            m_incoming->setOpacity(0);
            m_incoming->setScale(m_baseScale);
        } else {
            m_startTilt = -PAGE_TILT;
            m_incoming->setRotation(m_startTilt);
            m_incoming->setScale(m_depth);
        }
    }
    m_direction = -1;
    if (m_incoming != nullptr) {
        if (m_page == FADE_FROM) {
            m_incoming->setOpacity(toOpacity(distance * m_rate));
        } else {
            m_incoming->setScale(m_baseScale * (m_depth - distance * m_rate));
            m_incoming->setRotation(m_startTilt + TILT_PER_POINT * distance);
        }
    }
    // On page 6 a drag towards the next page leaves the current page as it is.
    if (m_page == FADE_TO) {
        return;
    }
    if (m_page == FADE_FROM) {
        m_current->setOpacity(toOpacity(255 - distance * m_rate));
    } else {
        // For example, with depth 5 on 1136 points, a 568-point drag gives 1 - 568 x 0.00245 / 5 ≈
        // 0.72 of base scale.
        m_current->setScale(m_baseScale * (1 - distance * m_rate / m_depth));
        m_current->setRotation(TILT_PER_POINT * distance);
    }
}

void SelectLayer::onTouchEnded(Touch* touch, Event*) {
    const float d = convertToNodeSpace(touch->getLocation()).x - m_touchStart.x;
    // The release is decided on the signed distance d. A rightward drag past COMMIT_DISTANCE with
    // a previous page takes that step, and a shorter rightward drag returns. A leftward drag past
    // the distance, or any release without an incoming page, takes the step to the next page if
    // there is one. A short leftward drag sends the incoming page back.
    if (d > COMMIT_DISTANCE && m_incoming != nullptr) {
        // On to the previous page.
        if (m_page == FADE_TO) {
            fadePage(m_incoming, 255, false);
            fadePage(m_current, 0, true);
        } else {
            turnPage(m_incoming, m_baseScale, 0, false);
            turnPage(m_current, m_baseScale * m_depth, -PAGE_TILT, true);
        }
        m_page = std::max(m_page - 1, 1);
        m_current = m_incoming;
        m_incoming = nullptr;
    } else if (d > 0) {
        // Back to where the drag began.
        if (m_page == FADE_TO) {
            if (m_incoming != nullptr) {
                fadePage(m_incoming, 0, true);
            }
            fadePage(m_current, 255, false);
        } else {
            if (m_incoming != nullptr) {
                turnPage(m_incoming, m_baseScale / m_depth, m_startTilt, true);
            }
            turnPage(m_current, m_baseScale, 0, false);
        }
    } else if (-d > COMMIT_DISTANCE || m_incoming == nullptr) {
        if (m_incoming != nullptr) {
            // On to the next page.
            if (m_page == FADE_FROM) {
                fadePage(m_incoming, 255, false);
                fadePage(m_current, 0, true);
            } else {
                turnPage(m_incoming, m_baseScale, 0, false);
                turnPage(m_current, m_baseScale / m_depth, PAGE_TILT, true);
            }
            m_page = std::min(m_page + 1, PAGES);
            m_current = m_incoming;
            m_incoming = nullptr;
        } else if (m_page == FADE_FROM) {
            fadePage(m_current, 255, false);
        } else if (m_page != FADE_TO) {
            turnPage(m_current, m_baseScale, 0, false);
        }
    } else if (m_page == FADE_FROM) {
        // m_incoming is set here, because the branch above takes every release that has none.
        fadePage(m_incoming, 0, true);
        fadePage(m_current, 255, false);
    } else {
        turnPage(m_incoming, m_baseScale * m_depth, m_startTilt, true);
        turnPage(m_current, m_baseScale, 0, false);
    }
    // A page sent back removes itself at the end of its animation.
    m_incoming = nullptr;
}

void SelectLayer::onTouchCancelled(Touch*, Event*) {}

// Callers retire the page that leaves, which removes it once its fade ends, and keep the page that
// stays.
void SelectLayer::fadePage(Sprite* page, GLubyte opacity, bool retire) {
    if (retire) {
        page->runAction(Sequence::create(FadeTo::create(ANIMATION_SECONDS, opacity),
                                         CallFunc::create([this, page]() { removeNode(page); }), nullptr));
    } else {
        page->runAction(FadeTo::create(ANIMATION_SECONDS, opacity));
    }
}

void SelectLayer::turnPage(Sprite* page, float scale, float rotation, bool retire) {
    if (retire) {
        page->runAction(Sequence::create(ScaleTo::create(ANIMATION_SECONDS, scale),
                                         CallFunc::create([this, page]() { removeNode(page); }), nullptr));
    } else {
        page->runAction(ScaleTo::create(ANIMATION_SECONDS, scale));
    }
    // The rotation runs alongside the scale for the same ANIMATION_SECONDS, so a retired page is
    // removed as both finish.
    page->runAction(RotateTo::create(ANIMATION_SECONDS, rotation));
}

void SelectLayer::removeNode(Node* node) {
    node->removeFromParent();
}
