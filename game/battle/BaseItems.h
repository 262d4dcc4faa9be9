// Base of every object that takes part in a battle (towers, bullets, monsters, barriers, the
// escorted character, boxes on the road, gift boxes): a sprite with a kind code, an alive flag, a
// hit rectangle with its two hit shapes, a blood bar, a selection mark, and the hooks through which
// the battle manager and the bullets act on it without knowing its class.
//
// Hit tests work in screen coordinates: the battle map is drawn with its bottom-left corner at
// ((window width - 910) / 2, 75), so an item's screen position is its map position plus that offset.
#pragma once

#include "CollisionQuad.h"

#include "cocos2d.h"
#include "renderer/CustomCommand.h"

#include <memory>

class BaseBullet;

// Kind codes of the battle objects.
enum BattleItemKind {
    ITEM_KIND_PLAIN = 0,
    ITEM_KIND_TOWER = 1,
    ITEM_KIND_BULLET = 2,
    ITEM_KIND_MONSTER = 3,
    ITEM_KIND_BARRIER = 4,
    ITEM_KIND_PROTEGE = 5,
    ITEM_KIND_PATH_BOX = 6,
    ITEM_KIND_GIFT_BOX = 7,
};

class BaseItems : public cocos2d::Sprite {
public:
    BaseItems();
    ~BaseItems() override;

    // Ends the item when false: unselected, hidden at once and removed from its parent 2.0 s of
    // scaled time later. The battle manager drops it from its lists long before that.
    virtual void setAlive(bool alive);
    // Where the battle shows the item's damage label and gold drop.
    virtual cocos2d::Vec2 getHitPoint();
    // Debug-draw hook, run by the render command that draw queues; empty in every battle class.
    virtual void onDraw(const cocos2d::Mat4& transform, uint32_t flags);
    // Called by a subclass's hurt when its life runs out.
    virtual void onDestroyed();
    // Damage hook: returns the damage dealt. The base takes nothing.
    virtual int hurt(float damage);
    // Hit armature and status effect of a bullet that hit this item.
    virtual void onHitBy(BaseBullet* bullet);
    virtual void setHitRect(const cocos2d::Rect& rect);
    // The hit rectangle at the screen position; refilled in place on every call.
    virtual CollisionQuad* getHitQuad();
    // A 10 x 10 square around the screen position; refilled in place on every call.
    virtual CollisionQuad* getHitBox();
    // Makes the item the player's selected target.
    virtual void setSelected();
    virtual int getKind();
    virtual void setKind(int kind);
    virtual void hideBloodBar();
    // Makes the blood bar: on the item itself, or, given a parent, as a child of the item's parent.
    virtual void createBloodBar(cocos2d::Node* onParent);
    virtual void setBloodRatio(float ratio);

    void draw(cocos2d::Renderer* renderer, const cocos2d::Mat4& transform, uint32_t flags) override;

    bool isAlive() const { return _alive; }
    bool isSelected() const { return _selected; }
    void unselect();

    // (0, 0) for a dead item; otherwise the position plus the map's screen offset.
    cocos2d::Vec2 getScreenPosition();
    // The map's screen offset added to any node's position; (0, 0) for a null node.
    static cocos2d::Vec2 getNodeScreenPosition(cocos2d::Node* node);
    // The map's bottom-left corner on the screen: ((window width - 910) / 2, 75).
    static cocos2d::Vec2 getScreenOffset();
    // A rectangle of the hit rectangle's size centred on the screen position.
    cocos2d::Rect getHitRect();
    // The stored hit rectangle (origin = offset from the anchor, size = hit width and height).
    const cocos2d::Rect& getHitRectangle() const { return _hitRect; }
    // Degrees of the direction from one point to another, counter-clockwise from +x.
    static float getAngle(const cocos2d::Vec2& from, const cocos2d::Vec2& to);
    // End callback of the hit armatures.
    void removeNode(cocos2d::Node* node);

    // The node that carries the selection mark (the item itself unless a subclass points it at a
    // child of its own or at the battle map).
    cocos2d::Node* getMarkNode() const { return _markNode; }
    void setMarkNode(cocos2d::Node* node) { _markNode = node; }
    int getBloodBarTag() const { return _bloodBarTag; }
    int getMarkTag() const { return _markTag; }

protected:
    // The blood-bar frame: the own child with tag 100, or the parent's child with the stored tag.
    cocos2d::Node* findBloodBar();
    // Drops the own blood bar and makes it again (for the items whose bar follows the hit rectangle).
    void remakeBloodBar();
    // Selection with the mark on a carrier of the subclass's choice: the mark is made at the first
    // selection (tag 1720, at the given position) and shown again at the later ones.
    void selectWithMarkOn(cocos2d::Node* carrier, const cocos2d::Vec2& markPosition);
    // The pulsing selection mark added to the carrier under the item's mark tag.
    void addSelectMark(cocos2d::Node* carrier, cocos2d::Sprite* mark, const cocos2d::Vec2& position);
    // A touch on the hit quad drops the selection or selects the item with the target sound; false
    // (touch not claimed) anywhere else.
    bool toggleSelectionByTouch(cocos2d::Touch* touch);
    // The smoke puff of a destroyed item, played on the parent at the item's position.
    void showDeathPuff(int z);
    // The coins that burst from a killed item on its parent.
    void showGoldCoins();
    // A pickup (KeyTooL type and count) on the battle scene, the map's parent, over the item's place.
    void dropPickup(int type, int count);
    // Shows a one-shot hit armature of the bullet's code; null when the code has none.
    cocos2d::Node* createHitArmature(int code, BaseBullet* bullet);
    // The once-scheduled hide of the blood bar (3 s after its last change).
    void hideBloodBarLater(float dt);

    int _kind;
    cocos2d::CustomCommand _drawCommand;
    cocos2d::Rect _bloodBarFullRect;
    std::unique_ptr<CollisionQuad> _hitQuad;
    std::unique_ptr<CollisionQuad> _hitBox;
    cocos2d::Rect _hitRect;
    bool _alive;
    bool _selected;
    cocos2d::Node* _markNode;
    int _bloodBarTag;
    int _markTag;
};
