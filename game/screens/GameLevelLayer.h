// The chapter area of the level choice: owns the paging strip of chapter pictures and level
// buttons, forwards drags to it and pages it for the screen and its dialogs. Entered from the main
// menu it first plays the entry zoom: the six chapter pictures, each a small turned inset in the
// next chapter's picture, zoom from the last chapter's down to the player's chapter. When the entry
// ends the screen's buttons come alive and, after the main menu, the first tutorial step or the
// gift offer opens.
#pragma once

#include "BaseLayer.h"
#include "SoundIdMap.h"

#include <string>
#include <vector>

class ChooseLayerBgManager;

class GameLevelLayer : public BaseLayer {
public:
    static constexpr int ZOOM_PICTURES_TAG = 189;
    static constexpr int ZOOM_PICTURE_Z = 10;
    static constexpr int ZOOM_EFFECT_Z = 158;
    static constexpr int GUIDE_Z = 160;
    static constexpr float ZOOM_START_SCALE = 3.2f;
    static constexpr float ZOOM_SECONDS_PER_STEP = 0.33f;
    static constexpr float GIFT_OFFER_DELAY = 0.6f;
    static constexpr float GUIDE_DELAY = 0.15f;
    static constexpr float TOUCH_READY_DELAY = 0.1f;
    static constexpr int FIRST_GUIDE_STEP = 101;

    static GameLevelLayer* create(int arg);

    GameLevelLayer();

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;
    virtual bool init(int arg);
    void onTouchCancelled(cocos2d::Touch* touch, cocos2d::Event* event) override;

    void pageNext();
    void pagePrevious();
    void scrollToPage(int chapter);
    int getCurrentPage() const;
    void scaleEnd(int fromBattle);

    ChooseLayerBgManager* getManager() const { return m_manager; }
    // -1 while the entry zoom is still to play, 0 when the strip shows at once.
    int getStartFlag() const { return m_startFlag; }
    const std::vector<cocos2d::Sprite*>& getZoomPictures() const { return m_zoomPictures; }

private:
    using BaseLayer::init;

    void playEntryZoom();
    void endEntryZoom();

    ChooseLayerBgManager* m_manager;
    int m_startFlag;
    float m_touchStartX;
    float m_dragDx;
    std::vector<std::string> m_pictureNames;
    std::vector<float> m_pictureScales;
    std::vector<cocos2d::Vec2> m_picturePositions;
    std::vector<float> m_pictureRotations;
    std::vector<cocos2d::Sprite*> m_zoomPictures;
    SoundIdMap m_sounds;
};
