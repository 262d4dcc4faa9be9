// A zoomable pair of neighbouring chapter pictures of the level choice: the outer chapter's picture
// holds the inner chapter's picture as a small inset turned by 30 degrees. Level 0 shows the outer
// picture filling the screen, level 1 (scale 5, turned -30 degrees) the inner one. The pair moves
// between the two by animated zooms, drags and instant settings, and fades the level buttons of
// its two chapters while it moves.
#pragma once

#include "cocos2d.h"

#include <string>
#include <vector>

class ChooseLayerLevelSprite;

class ChooseLayerBgSprite : public cocos2d::Node {
public:
    static constexpr float ZOOM_SECONDS = 1.0f;
    static constexpr float INTRO_CHECK_DELAY = 0.4f;
    // Drag distance that makes a full zoom.
    static constexpr float FULL_DRAG = 800;

    // The lists hold the outer and the inner picture's name, scale, position and rotation.
    static ChooseLayerBgSprite* create(const std::vector<std::string>& names, const std::vector<float>& scales,
                                       const std::vector<cocos2d::Vec2>& positions,
                                       const std::vector<float>& rotations, bool startIn);

    ChooseLayerBgSprite();
    virtual bool init(const std::vector<std::string>& names, const std::vector<float>& scales,
                      const std::vector<cocos2d::Vec2>& positions, const std::vector<float>& rotations,
                      bool startIn);

    // Animated zooms; true while busy (hidden or already animating) or when the zoom runs, false
    // when the pair was there already and the zoom ended at once.
    bool zoomIn();
    bool zoomOut();
    void setLevelIn();
    void setLevelOut();
    void recordStart();
    // Stops a running zoom where it stands.
    void stopZoom();
    void showPair();
    void hidePair();
    void drag(float dx);
    // The zoom a released drag finishes with; answers the chapter it ends on.
    int settle();
    void update(float dt) override;

    // Scale the pair has at level 1: 1 / the inner picture's scale.
    float getZoomedScale() const { return m_zoomedScale; }
    bool isHidden() const { return m_hidden; }
    bool isZoomedIn() const { return m_zoomedIn; }
    bool isAnimating() const { return m_animating; }
    int getLevel() const { return m_level; }
    float getDirection() const { return m_direction; }
    int getOuterChapter() const { return m_outerChapter; }
    int getInnerChapter() const { return m_innerChapter; }
    bool isInnermost() const { return m_innermost; }
    const cocos2d::Vec2& getZoomPosition(int level) const { return m_zoomPositions[level == 0 ? 0 : 1]; }

private:
    using cocos2d::Node::init;

    float zoomedInRotation() const;
    float zoomedOutRotation() const;
    void finishZoom(bool in);
    void checkChapterIntro();
    void fadeButtons();
    // The inner picture is the way into the chapter below: it shows while the pair zooms or is
    // dragged and fills the screen at level 1; a chapter resting at level 0 shows its own picture
    // alone, with no tilted inset among its level buttons.
    void showInset(bool shown);

    bool m_hidden;
    bool m_zoomedIn;
    int m_level;
    std::vector<std::string> m_names;
    std::vector<float> m_scales;
    std::vector<float> m_rotations;
    std::vector<cocos2d::Vec2> m_positions;
    std::vector<ChooseLayerLevelSprite*> m_pictures;
    cocos2d::Vec2 m_zoomPositions[2];
    float m_direction;
    bool m_animating;
    float m_startScale;
    float m_startRotation;
    float m_startX;
    float m_startY;
    int m_outerChapter;
    int m_innerChapter;
    bool m_innermost;
    float m_zoomedScale;
};
