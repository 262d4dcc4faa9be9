/*
 * Keeps the list of displays a bone can show and which one is shown. Each slot is a
 * DecorativeDisplay that retains its node and its data; every node is added to the bone as a
 * hidden child, and only the current one is made visible, following the manager's own visibility
 * flag. Adding, replacing, removing or switching displays tells the bone's tween to invalidate its
 * pose. Slots are addressed by position, so removing one shifts the current index down when the
 * shown slot lies after it.
 */
#include "cocostudio/DisplayManager.h"

#include <new>

#include "DisplayFactory.h"
#include "base/ccMacros.h"
#include "cocostudio/Armature.h"
#include "cocostudio/Bone.h"
#include "cocostudio/Tween.h"

namespace cocostudio {

// DecorativeDisplay -------------------------------------------------------------------------------

DecorativeDisplay* DecorativeDisplay::create() {
    // Null on allocation failure; otherwise autoreleased.
    auto* display = new (std::nothrow) DecorativeDisplay();
    if (display)
        display->autorelease();
    return display;
}

DecorativeDisplay::DecorativeDisplay() : _display(nullptr), _displayData(nullptr) {}

// Releases the references taken by the two setters.
DecorativeDisplay::~DecorativeDisplay() {
    CC_SAFE_RELEASE(_display);
    CC_SAFE_RELEASE(_displayData);
}

// Retains the new node before releasing the old one, so setting the same node again does not free
// it midway.
void DecorativeDisplay::setDisplay(cocos2d::Node* display) {
    if (display)
        display->retain();
    CC_SAFE_RELEASE(_display);
    _display = display;
}

void DecorativeDisplay::setDisplayData(DisplayData* data) {
    if (data)
        data->retain();
    CC_SAFE_RELEASE(_displayData);
    _displayData = data;
}

// DisplayManager ----------------------------------------------------------------------------------

DisplayManager* DisplayManager::create(Bone* bone) {
    // init always succeeds, so null comes only from failed allocation; deleting null does nothing.
    auto* manager = new (std::nothrow) DisplayManager();
    if (manager && manager->init(bone)) {
        manager->autorelease();
        return manager;
    }
    delete manager;
    return nullptr;
}

DisplayManager::DisplayManager()
    : _currentDecoDisplay(nullptr), _displayRenderNode(nullptr), _displayArmature(nullptr),
      _hasHadArmatureDisplay(false), _displayType(CS_DISPLAY_MAX), _displayIndex(-1),
      _forceChangeDisplay(false), _visible(true), _bone(nullptr) {}

DisplayManager::~DisplayManager() {}

// The bone is kept as a plain pointer and not retained.
bool DisplayManager::init(Bone* bone) {
    _bone = bone;
    return true;
}

// Called by every change below: tells the bone's tween, if there is one, to invalidate its pose.
void DisplayManager::displaysChanged() {
    if (_bone && _bone->getTween())
        _bone->getTween()->invalidatePose();
}

void DisplayManager::setForceChangeDisplay(bool force) {
    _forceChangeDisplay = force;
    displaysChanged();
}

// Removes each current node from the bone and empties the list before rebuilding, so a second call
// leaves no old nodes behind. Each data entry is appended at the end; null boneData leaves the
// list empty.
void DisplayManager::initDisplayList(BoneData* boneData) {
    for (DecorativeDisplay* deco : _decoDisplayList)
        if (deco->getDisplay())
            _bone->removeChild(deco->getDisplay(), true);
    _decoDisplayList.clear();
    _currentDecoDisplay = nullptr;
    _displayRenderNode = nullptr;
    _displayArmature = nullptr;
    _displayIndex = -1;
    displaysChanged();
    if (!boneData)
        return;
    for (DisplayData* data : boneData->displayDataList)
        addDisplay(data, static_cast<int>(_decoDisplayList.size()));
}

void DisplayManager::addDisplay(DisplayData* displayData, int index) {
    if (!displayData)
        return;
    cocos2d::Node* display = createDisplayNode(_bone, displayData);
    if (!display)
        return;
    // The armature pointer is set only for armature-type data whose node really is an Armature; a
    // failed nested armature arrives as an empty node and is stored like any other.
    Armature* armature =
        displayData->displayType == CS_DISPLAY_ARMATURE ? dynamic_cast<Armature*>(display) : nullptr;
    placeDisplay(display, armature, displayData, index);
}

void DisplayManager::addDisplay(cocos2d::Node* display, int index) {
    if (!display)
        return;
    // A ready node gets data that names it, so changeDisplayWithName finds it.
    Armature* armature = dynamic_cast<Armature*>(display);
    // Any node that is not an Armature is recorded as a sprite display; the new autoreleased data
    // is kept alive by the slot that retains it.
    DisplayData* data = nullptr;
    if (armature)
        data = ArmatureDisplayData::create();
    else
        data = SpriteDisplayData::create();
    data->displayName = display->getName();
    placeDisplay(display, armature, data, index);
}

// An index inside the list replaces that slot's node, which is first removed from the bone; any
// other index appends and becomes the new slot's index. With 3 slots, index 5 appends at 3.
void DisplayManager::placeDisplay(cocos2d::Node* display, Armature* armature, DisplayData* data, int index) {
    DecorativeDisplay* deco = nullptr;
    // Replacing the shown slot clears the current pointers first, so the later switch does not
    // hide the old node after its slot has released it.
    const bool replacesShown = index >= 0 && index == _displayIndex;
    if (replacesShown) {
        _displayRenderNode = nullptr;
        _displayArmature = nullptr;
        _currentDecoDisplay = nullptr;
    }
    displaysChanged();
    if (index >= 0 && index < _decoDisplayList.size()) {
        deco = _decoDisplayList.at(index);
        if (deco->getDisplay())
            _bone->removeChild(deco->getDisplay(), true);
    } else {
        deco = DecorativeDisplay::create();
        _decoDisplayList.pushBack(deco);
        index = static_cast<int>(_decoDisplayList.size()) - 1;
    }
    if (armature) {
        armature->setParentBone(_bone);
        // Marks this bone, and the armature that owns it, as having child armatures.
        _hasHadArmatureDisplay = true;
        if (Armature* owner = _bone->getArmature())
            owner->_mayHaveChildArmatures = true;
    }
    deco->setDisplayData(data);
    deco->setDisplay(display);
    // New nodes start hidden; only a switch through changeDisplayWithIndex shows one.
    display->setVisible(false);
    _bone->addChild(display);
    if (replacesShown) {
        // Replaced the shown display: show the new one.
        _displayIndex = -1;
        changeDisplayWithIndex(index, _forceChangeDisplay);
    }
}

// Keeps _displayIndex on the same slot: removing slot 1 while slot 3 is shown makes the shown
// index 2; removing the shown slot hides it and leaves none shown.
void DisplayManager::removeDisplay(int index) {
    if (index < 0 || index >= _decoDisplayList.size())
        return;
    displaysChanged();
    if (index == _displayIndex) {
        setCurrentDecorativeDisplay(nullptr);
        _displayIndex = -1;
    } else if (index < _displayIndex) {
        --_displayIndex;
    }
    DecorativeDisplay* deco = _decoDisplayList.at(index);
    if (deco->getDisplay())
        _bone->removeChild(deco->getDisplay(), true);
    _decoDisplayList.erase(index);
}

DecorativeDisplay* DisplayManager::getDecorativeDisplayByIndex(int index) const {
    return index >= 0 && index < _decoDisplayList.size() ? _decoDisplayList.at(index) : nullptr;
}

// Indices past the end or below -1 become -1, which hides the current display. Asking for the
// index already shown only records force and invalidates the pose.
void DisplayManager::changeDisplayWithIndex(int index, bool force) {
    displaysChanged();
    _forceChangeDisplay = force;
    if (index >= _decoDisplayList.size())
        index = -1;
    if (index < -1)
        index = -1;
    if (index == _displayIndex)
        return;
    _displayIndex = index;
    setCurrentDecorativeDisplay(index < 0 ? nullptr : _decoDisplayList.at(index));
}

// The first slot whose data has that name wins; an unknown name only logs and leaves the shown
// display as it is.
void DisplayManager::changeDisplayWithName(const std::string& name, bool force) {
    for (ssize_t i = 0; i < _decoDisplayList.size(); ++i) {
        DisplayData* data = _decoDisplayList.at(i)->getDisplayData();
        if (data && data->displayName == name) {
            changeDisplayWithIndex(static_cast<int>(i), force);
            return;
        }
    }
    CCLOG("Bone \"%s\": no display named \"%s\"", _bone->getName().c_str(), name.c_str());
}

// Hides the previous node, then shows the new one only if the manager is visible. The type falls
// back to CS_DISPLAY_MAX when there is no slot or no data, and _displayArmature is set only for
// armature-type slots.
void DisplayManager::setCurrentDecorativeDisplay(DecorativeDisplay* decoDisplay) {
    if (_displayRenderNode)
        _displayRenderNode->setVisible(false);
    _currentDecoDisplay = decoDisplay;
    _displayRenderNode = decoDisplay ? decoDisplay->getDisplay() : nullptr;
    _displayType =
        decoDisplay && decoDisplay->getDisplayData() ? decoDisplay->getDisplayData()->displayType : CS_DISPLAY_MAX;
    _displayArmature = _displayType == CS_DISPLAY_ARMATURE ? dynamic_cast<Armature*>(_displayRenderNode) : nullptr;
    if (_displayRenderNode)
        _displayRenderNode->setVisible(_visible);
}

// Acts on the current node only; the flag is applied again to whichever node becomes current
// later.
void DisplayManager::setVisible(bool visible) {
    _visible = visible;
    if (_displayRenderNode)
        _displayRenderNode->setVisible(visible);
}

// Size, box and anchors come from the shown node, or zero when none is shown.
cocos2d::Size DisplayManager::getContentSize() const {
    return _displayRenderNode ? _displayRenderNode->getContentSize() : cocos2d::Size::ZERO;
}

cocos2d::Rect DisplayManager::getBoundingBox() const {
    return _displayRenderNode ? _displayRenderNode->getBoundingBox() : cocos2d::Rect::ZERO;
}

cocos2d::Vec2 DisplayManager::getAnchorPoint() const {
    return _displayRenderNode ? _displayRenderNode->getAnchorPoint() : cocos2d::Vec2::ZERO;
}

cocos2d::Vec2 DisplayManager::getAnchorPointInPoints() const {
    return _displayRenderNode ? _displayRenderNode->getAnchorPointInPoints() : cocos2d::Vec2::ZERO;
}

// Tests in the shown node's own space against its content rectangle, so the node's position,
// rotation and scale are taken into account; a hidden manager or no display never contains a
// point.
bool DisplayManager::containPoint(const cocos2d::Vec2& point) const {
    if (!_visible || !_displayRenderNode)
        return false;
    cocos2d::Vec2 local = _displayRenderNode->convertToNodeSpace(point);
    const cocos2d::Size& size = _displayRenderNode->getContentSize();
    return cocos2d::Rect(0, 0, size.width, size.height).containsPoint(local);
}

} // namespace cocostudio
