/*
 * Declares a check box widget built from five sprites: a background box, its selected and disabled
 * variants, the front cross, and the cross's disabled variant. The selection is held in
 * _isSelected, which setSelected changes and isSelected reads. A released touch arrives through
 * the overridden releaseUpEvent, and dispatchSelectChangedEvent takes the selection to report as a
 * bool. The five source files and their resource types are kept in two parallel five-element
 * arrays, and three flags record which optional pictures are loaded.
 */
#pragma once
// A check box: a background box (normal, selected, disabled) and a cross shown while selected.
// A release inside toggles the selection and reports it. Touch is enabled from the start.

#include <functional>
#include <string>

#include "ui/UIWidget.h"

namespace cocos2d {

class Sprite;

namespace ui {

class CheckBox : public Widget {
public:
    enum class EventType { SELECTED, UNSELECTED };
    // The callback receives the sender as a Ref pointer and whether the box became SELECTED or
    // UNSELECTED.
    typedef std::function<void(Ref*, CheckBox::EventType)> ccCheckBoxCallback;

    static CheckBox* create();
    // Parameter order is background, selected background, cross, disabled background, disabled
    // cross, and the single texType applies to all five files.
    static CheckBox* create(const std::string& backGround, const std::string& backGroundSelected,
                            const std::string& cross, const std::string& backGroundDisabled,
                            const std::string& frontCrossDisabled, TextureResType texType = TextureResType::LOCAL);
    // Takes only the background and the cross, so the selected and disabled pictures are left to
    // the individual load functions.
    static CheckBox* create(const std::string& backGround, const std::string& cross,
                            TextureResType texType = TextureResType::LOCAL);

    // The same five-file order as the five-file create, again with one shared texType.
    void loadTextures(const std::string& backGround, const std::string& backGroundSelected, const std::string& cross,
                      const std::string& backGroundDisabled, const std::string& frontCrossDisabled,
                      TextureResType texType = TextureResType::LOCAL);
    void loadTextureBackGround(const std::string& backGround, TextureResType type = TextureResType::LOCAL);
    void loadTextureBackGroundSelected(const std::string& backGroundSelected,
                                       TextureResType texType = TextureResType::LOCAL);
    void loadTextureFrontCross(const std::string& crossTextureName, TextureResType texType = TextureResType::LOCAL);
    void loadTextureBackGroundDisabled(const std::string& backGroundDisabled,
                                       TextureResType texType = TextureResType::LOCAL);
    void loadTextureFrontCrossDisabled(const std::string& frontCrossDisabled,
                                       TextureResType texType = TextureResType::LOCAL);

    void setSelected(bool selected);
    bool isSelected() const { return _isSelected; }
    // Deprecated names that only forward to setSelected and isSelected.
    CC_DEPRECATED_ATTRIBUTE void setSelectedState(bool selected) { setSelected(selected); }
    CC_DEPRECATED_ATTRIBUTE bool getSelectedState() const { return isSelected(); }
    // Plain assignment, so only one callback is kept and a second call replaces the first.
    void addEventListener(const ccCheckBoxCallback& callback) { _checkBoxEventCallback = callback; }

    virtual Node* getVirtualRenderer() override;
    virtual Size getVirtualRendererSize() const override;
    virtual std::string getDescription() const override;

    CC_CONSTRUCTOR_ACCESS : CheckBox();
    virtual ~CheckBox();
    virtual bool init() override;

protected:
    virtual void initRenderer() override;
    virtual void onPressStateChangedToNormal() override;
    virtual void onPressStateChangedToPressed() override;
    virtual void onPressStateChangedToDisabled() override;
    virtual void releaseUpEvent() override;
    virtual void onSizeChanged() override;
    void updateRenderers();
    void dispatchSelectChangedEvent(bool selected);
    virtual Widget* createCloneInstance() override;
    virtual void copySpecialProperties(Widget* model) override;

    // The five pictures, matching the five load functions one for one.
    Sprite* _backGroundBoxRenderer;
    Sprite* _backGroundSelectedBoxRenderer;
    Sprite* _frontCrossRenderer;
    Sprite* _backGroundBoxDisabledRenderer;
    Sprite* _frontCrossDisabledRenderer;
    bool _isSelected;
    // Loaded flags exist only for the three optional pictures; the plain background and the cross
    // have none.
    bool _backGroundSelectedLoaded;
    bool _backGroundDisabledLoaded;
    bool _frontCrossDisabledLoaded;
    // Parallel arrays: index i of _files and index i of _types describe the same picture, one slot
    // for each of the five sprites.
    std::string _files[5];
    TextureResType _types[5];
    ccCheckBoxCallback _checkBoxEventCallback;
};

} // namespace ui
} // namespace cocos2d
