#pragma once
// The displays of one bone (sprite skins, nested armatures) and which one is shown. All display
// nodes are made when the bone is made, so removing an armature file later does not leave a bone
// without its pictures.

#include <string>

#include "2d/Node.h"
#include "base/Ref.h"
#include "base/Vector.h"
#include "cocostudio/Datas.h"
#include "math/Geometry.h"

namespace cocostudio {

class Armature;
class Bone;

/** One display slot: its data and its node. */
class DecorativeDisplay : public cocos2d::Ref {
public:
    static DecorativeDisplay* create();
    DecorativeDisplay();
    virtual ~DecorativeDisplay();
    virtual bool init() { return true; }

    void setDisplay(cocos2d::Node* display);
    cocos2d::Node* getDisplay() const { return _display; }
    void setDisplayData(DisplayData* data);
    DisplayData* getDisplayData() const { return _displayData; }

protected:
    cocos2d::Node* _display;
    DisplayData* _displayData;
};

class DisplayManager : public cocos2d::Ref {
public:
    static DisplayManager* create(Bone* bone);

    DisplayManager();
    virtual ~DisplayManager();
    virtual bool init(Bone* bone);

    /** Makes a display for every display of the bone's data. */
    void initDisplayList(BoneData* boneData);
    void addDisplay(DisplayData* displayData, int index);
    void addDisplay(cocos2d::Node* display, int index);
    void removeDisplay(int index);
    /** Whether a display was ever an armature (the armature then looks for nested armatures). */
    bool hasHadArmatureDisplay() const { return _hasHadArmatureDisplay; }
    const cocos2d::Vector<DecorativeDisplay*>& getDecorativeDisplayList() const { return _decoDisplayList; }

    /**
     * Shows display index (-1 or out of range: nothing). force marks the choice as made by hand:
     * keyframes then leave the display alone until a change without force.
     */
    void changeDisplayWithIndex(int index, bool force);
    void changeDisplayWithName(const std::string& name, bool force);

    cocos2d::Node* getDisplayRenderNode() const { return _displayRenderNode; }
    /** The shown display when it is an armature, else null. */
    Armature* getDisplayArmature() const { return _displayArmature; }
    DisplayType getDisplayRenderNodeType() const { return _displayType; }
    int getCurrentDisplayIndex() const { return _displayIndex; }
    DecorativeDisplay* getCurrentDecorativeDisplay() const { return _currentDecoDisplay; }
    DecorativeDisplay* getDecorativeDisplayByIndex(int index) const;

    void setForceChangeDisplay(bool force);
    bool isForceChangeDisplay() const { return _forceChangeDisplay; }

    virtual void setVisible(bool visible);
    virtual bool isVisible() const { return _visible; }

    /** Size and box of the shown display in the bone's space. */
    cocos2d::Size getContentSize() const;
    cocos2d::Rect getBoundingBox() const;
    cocos2d::Vec2 getAnchorPoint() const;
    cocos2d::Vec2 getAnchorPointInPoints() const;
    /** Whether the world point lies in the shown display's box. */
    bool containPoint(const cocos2d::Vec2& point) const;
    bool containPoint(float x, float y) const { return containPoint(cocos2d::Vec2(x, y)); }

protected:
    void setCurrentDecorativeDisplay(DecorativeDisplay* decoDisplay);
    /** The bone's tween hands its display over again at the next update (the choice changed). */
    void displaysChanged();
    /** Puts display at index with data describing it (armature is display when it is one). */
    void placeDisplay(cocos2d::Node* display, Armature* armature, DisplayData* data, int index);

    cocos2d::Vector<DecorativeDisplay*> _decoDisplayList;
    DecorativeDisplay* _currentDecoDisplay;
    cocos2d::Node* _displayRenderNode;
    Armature* _displayArmature;
    bool _hasHadArmatureDisplay;
    DisplayType _displayType;
    int _displayIndex;
    bool _forceChangeDisplay;
    bool _visible;
    Bone* _bone;
};

} // namespace cocostudio
