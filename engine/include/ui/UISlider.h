/*
 * Holds an integer percent, kept between 0 and `_maxPercent`, and draws three parts from it: a
 * bar, a progress bar and a ball node with a sprite for each press state (normal, pressed,
 * disabled). The bar and the progress bar each keep their own cap insets, used when scale-nine is
 * on. Each part keeps its texture file name and resource type in its own pair of fields. Touch
 * input turns a point into a percent through `percentAt`, and changes reach a single callback as
 * one of four event kinds.
 */
#pragma once
// A slider: a bar, a progress bar over it up to the percent, and a ball at the percent that a touch
// moves. Touch is enabled from the start; with touch off it only shows a value.

#include <functional>
#include <string>

#include "ui/UIWidget.h"

namespace cocos2d {

class Sprite;

namespace ui {

class Slider : public Widget {
public:
    enum class EventType { ON_PERCENTAGE_CHANGED, ON_SLIDEBALL_DOWN, ON_SLIDEBALL_UP, ON_SLIDEBALL_CANCEL };
    typedef std::function<void(Ref*, EventType)> ccSliderCallback;

    static Slider* create();
    static Slider* create(const std::string& barTextureName, const std::string& normalBallTextureName,
                          TextureResType resType = TextureResType::LOCAL);

    void loadBarTexture(const std::string& fileName, TextureResType resType = TextureResType::LOCAL);
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _scale9Enabled; }
    // Writes the same rect to both the bar insets and the progress-bar insets. It only stores
    // them: nothing in this setter redraws a renderer, so the new insets show only when the
    // renderers are next updated.
    void setCapInsets(const Rect& capInsets) { _capInsetsBarRenderer = _capInsetsProgressBarRenderer = capInsets; }
    void setCapInsetsBarRenderer(const Rect& capInsets) { _capInsetsBarRenderer = capInsets; }
    const Rect& getCapInsetsBarRenderer() const { return _capInsetsBarRenderer; }
    // Has the same effect as `setCapInsetProgressBarRenderer` on the next line; both write only
    // the progress-bar insets and leave the bar's insets as they were.
    void setCapInsetProgressBarRebderer(const Rect& capInsets) { _capInsetsProgressBarRenderer = capInsets; }
    void setCapInsetProgressBarRenderer(const Rect& capInsets) { _capInsetsProgressBarRenderer = capInsets; }
    const Rect& getCapInsetsProgressBarRebderer() const { return _capInsetsProgressBarRenderer; }
    void loadSlidBallTextures(const std::string& normal, const std::string& pressed = "",
                              const std::string& disabled = "", TextureResType texType = TextureResType::LOCAL);
    void loadSlidBallTextureNormal(const std::string& normal, TextureResType resType = TextureResType::LOCAL);
    void loadSlidBallTexturePressed(const std::string& pressed, TextureResType resType = TextureResType::LOCAL);
    void loadSlidBallTextureDisabled(const std::string& disabled, TextureResType resType = TextureResType::LOCAL);
    void loadProgressBarTexture(const std::string& fileName, TextureResType resType = TextureResType::LOCAL);

    /** 0..max percent (clamped). */
    void setPercent(int percent);
    int getPercent() const { return _percent; }
    // Any value of 0 or below is stored as 1, so the maximum is always positive. For example,
    // `setMaxPercent(-5)` and `setMaxPercent(0)` both store 1. The current percent is not
    // re-clamped here, so it can stay above a lowered maximum until `setPercent` is called again.
    void setMaxPercent(int percent) { _maxPercent = percent > 0 ? percent : 1; }
    int getMaxPercent() const { return _maxPercent; }
    // Replaces any earlier callback: only one listener is kept, and it receives every event kind.
    void addEventListener(const ccSliderCallback& callback) { _eventCallback = callback; }
    Node* getSlidBallRenderer() const { return _slidBallRenderer; }

    virtual bool onTouchBegan(Touch* touch, Event* unusedEvent) override;
    virtual void onTouchMoved(Touch* touch, Event* unusedEvent) override;
    virtual void onTouchEnded(Touch* touch, Event* unusedEvent) override;
    virtual void onTouchCancelled(Touch* touch, Event* unusedEvent) override;
    /** The bar's rectangle or the ball's. */
    virtual bool hitTest(const Vec2& pt, const Camera* camera, Vec3* p) const override;
    using Widget::hitTest;

    virtual void ignoreContentAdaptWithSize(bool ignore) override;
    virtual Node* getVirtualRenderer() override;
    // Reports the bar texture's size, not the content size, so layout code that asks for the
    // renderer size gets the bar's natural size.
    virtual Size getVirtualRendererSize() const override { return _barTextureSize; }
    virtual std::string getDescription() const override;

    CC_CONSTRUCTOR_ACCESS : Slider();
    virtual ~Slider();
    virtual bool init() override;

protected:
    virtual void initRenderer() override;
    virtual void onPressStateChangedToNormal() override;
    virtual void onPressStateChangedToPressed() override;
    virtual void onPressStateChangedToDisabled() override;
    virtual void onSizeChanged() override;
    void updateRenderers();
    int percentAt(const Vec2& worldPoint) const;
    void percentChangedEvent(EventType event);
    virtual Widget* createCloneInstance() override;
    virtual void copySpecialProperties(Widget* model) override;

    Sprite* _barRenderer;
    Sprite* _progressBarRenderer;
    Node* _slidBallRenderer;
    Sprite* _slidBallNormalRenderer;
    Sprite* _slidBallPressedRenderer;
    Sprite* _slidBallDisabledRenderer;
    Size _barTextureSize;
    Size _progressBarTextureSize;
    Rect _progressBarRect;
    bool _progressBarRotated;
    bool _progressBarLoaded;
    bool _ballPressedLoaded;
    bool _ballDisabledLoaded;
    int _percent;
    int _maxPercent;
    bool _scale9Enabled;
    bool _prevIgnoreSize;
    Rect _capInsetsBarRenderer;
    Rect _capInsetsProgressBarRenderer;
    std::string _textureFile;
    std::string _progressBarTextureFile;
    std::string _slidBallNormalTextureFile;
    std::string _slidBallPressedTextureFile;
    std::string _slidBallDisabledTextureFile;
    // These resource types pair with the file-name fields above, one per part, so each texture
    // keeps its own type.
    TextureResType _barTexType;
    TextureResType _progressBarTexType;
    TextureResType _ballNTexType;
    TextureResType _ballPTexType;
    TextureResType _ballDTexType;
    ccSliderCallback _eventCallback;
};

} // namespace ui
} // namespace cocos2d
