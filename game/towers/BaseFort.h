// The common base of every tower: the ten ordinary kinds (types 0 to 9) and the five heroes (11 to
// 15). It owns what all towers share: the factory by type, the start from the type's Tower.csv row
// with the research and bonus factors, the armatures and their action movements, the attack cycle
// that GameManager drives in 31 ms steps, and the frame and movement events of the armatures.
//
// A tower lives in one of two modes: in battle (mode 1) the map builds it on a tower spot, it
// listens to the message centre, plays its build movement and is stepped by the battle manager; as
// a preview on a screen (mode 0) it only breathes.
//
// Extension points for the tower kinds: initArmature (the kind's armatures; the base builds the
// type's standard pedestal and main armature when a kind has not), fire (the attack start; nothing
// in the base), shoot (the bullet on the "shoot" frame event; nothing in the base), update,
// upgrade, onFrameEvent, onMovementEvent, and reback (a reusable bullet is back at its tower).
//
// Reusable bullets (the ring, beams, boomerang, glove, planes, the tiger and the bear) are kept by
// their tower (keepBullet): the tower holds a reference to each, and when it leaves the scene (sale
// or the end of the battle) it takes them out of the battle and clears their way back to it, so no
// bullet ever calls a sold or freed tower.
#pragma once

#include "BaseItems.h"
#include "ConfigRecords.h"
#include "MessageDelegator.h"
#include "TouchListener.h"

#include "cocostudio/CocoStudio.h"

#include <string>
#include <vector>

class BaseBullet;

// Tower modes.
enum FortMode {
    FORT_MODE_PREVIEW = 0,
    FORT_MODE_BATTLE = 1,
};

// Hero states (ordinary towers stay in state 0).
enum FortState {
    FORT_STATE_CHARGING = 0,
    FORT_STATE_FULL = 1,
    FORT_STATE_TRANSFORMING = 2,
    FORT_STATE_PARTNER = 3,
    FORT_STATE_PARTNER_FULL = 4,
};

// The action movements a tower plays (playAction).
enum FortAction {
    FORT_ACTION_NONE = -1,
    FORT_ACTION_BUILD = 0,
    FORT_ACTION_BREATH = 1,
    FORT_ACTION_BREATH2 = 2,
    FORT_ACTION_ATTACK = 3,
    FORT_ACTION_ATTACK2 = 4,
    FORT_ACTION_GROW_UP = 5,
    FORT_ACTION_REBACK = 6,
    FORT_ACTION_MAX_SKILL = 7,
};

class BaseFort : public BaseItems, public TouchListener, public MessageDelegator {
public:
    // The attack timer of a new tower, so that it attacks on its first step with a target.
    static constexpr int INITIAL_ATTACK_TIMER = 3000;
    // Tag of the hero's strengthening effect ("add_power").
    static constexpr int BONUS_EFFECT_TAG = 888;
    static constexpr int FIRST_HERO_TYPE = 11;
    static constexpr int LAST_TYPE = 15;
    // Local z order of a hero during its ultimate, above the darkening mask.
    static constexpr int ULTIMATE_Z_ORDER = 158;
    // The longest an ultimate holds the battle when its "BlackEnd" event never comes, in seconds.
    static constexpr float SKILL_FREEZE_LIMIT = 8.0f;
    static constexpr int SKILL_FREEZE_LIMIT_TAG = 889;

    // A new autoreleased tower of the type (0 to 9 ordinary, 11 to 15 heroes) in the mode (1 battle,
    // 0 preview), or null for a type without a tower (10, negative, above 15) or a failed start.
    static BaseFort* create(int type, int mode);
    // The armature file name of a type ("dingzi" for type 1); empty for a type without a tower.
    static std::string armatureNameOf(int type);
    static bool isHeroType(int type) { return type >= FIRST_HERO_TYPE && type <= LAST_TYPE; }
    // Whether a tower of the type can stand in a battle: it has a kind and its armature is loaded.
    // False with a log line naming what is missing.
    static bool isBuildable(int type);

    BaseFort();
    ~BaseFort() override;

    // Virtual operations, in slot order.
    virtual bool init(int type, int mode);
    // Message 0 (battle gold changed) refreshes an ordinary tower's upgrade arrow.
    void onMessage(int id) override;
    // The kind's armatures, then the base part (a hero faces left; a preview breathes).
    virtual void initArmature();
    // Called by a reusable bullet of this tower (boomerang, glove, plane) when it is back.
    virtual void reback();
    // One level up (nothing at level 3): scale, effect, arrow, grow-up movement, attack speed.
    virtual void upgrade();
    // The tap on the tower's cell: an ordinary tower opens its upgrade ring; a hero does nothing.
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
    // One battle step of ms milliseconds: the attack cycle.
    virtual void update(int ms);
    // The bullet of the attack, on the "shoot" and "shootPoint" frame events.
    virtual void shoot();
    // Starts an attack at the angle (degrees, counter-clockwise from +x). 0 restarts the attack
    // timer; a kind that cannot attack now answers non-zero and is asked again on the next step.
    virtual int fire(float angle);
    virtual void onFrameEvent(cocostudio::Bone* bone, const std::string& event, int originIndex, int currentIndex);
    virtual void onMovementEvent(cocostudio::Armature* armature, cocostudio::MovementEventType type,
                                 const std::string& movement);
    virtual int getMode();
    virtual void setMode(int mode);
    virtual int isHero();
    virtual void setHero(int hero);
    // Hero energy, 0 to 100: amount times (1 + the research's energy bonus); a full bar is announced
    // (message 3) and readies the hero (state 1, or 4 in the partner form).
    virtual void addEnergy(float amount);
    // The hero's change of form (state 1): energy 0, state 2, the change effect whose "turn" event
    // grows the hero into its partner form.
    virtual void transform();
    // The partner form: state 3, level 2, the hero armature hidden, the second form's research.
    virtual void grow();
    // Back to the first form's state 0 at level 1.
    virtual void resetHero();
    // The scheduled end of a hero's breathing pause: it turns to face left and breathes on.
    virtual void breathLoop(float dt);
    // Empty in the base: the hero kinds make their partner or hero armature the main one.
    virtual void showPartnerForm();
    virtual void showHeroForm();
    virtual int getState();
    virtual void setState(int state);
    virtual cocos2d::Vec2 getCell();
    virtual void setCell(const cocos2d::Vec2& cell);
    // The hero's ultimate (state 4): the battle freezes, the map darkens and the hero plays its
    // "MaxSkill" movement, whose "BlackEnd" event runs the skill and lifts the freeze. A preview
    // (mode 0) only plays the movement.
    virtual void releaseSkill();
    // For towers placed from the map file: breathing at once instead of the build movement.
    virtual void skipBuildAnimation(bool skip);

    // The sale: a puff where the tower stands, and the tower leaves the battle at the next step.
    void sell();
    // The hero screens' previews: the partner (or hero) form, breathing.
    void showTransformed();
    void showNormal();

    void onEnter() override;
    void onExit() override;
    // The base item's debug-draw hook: towers draw nothing of their own.
    void onDraw(const cocos2d::Mat4& /*transform*/, uint32_t /*flags*/) override {}

    // Plays the action movement of the kind (FortAction); false when refused or nothing to play.
    bool playAction(int kind);
    // The research screen's preview of a strength tier.
    void setStrengthLevel(int tier);
    // Null clears the target; an item becomes the target only while it is in range.
    void setTarget(BaseItems* target);
    BaseItems* getTarget() const { return _target; }
    int getType() const { return _type; }
    int getLevel() const { return _level; }
    TowerInfo getTowerInfo() const { return _towerInfo; }

    // The upgrade arrow (and a hero's second marker), nodes of the map placed above the tower.
    void setUpgradeSigns(cocos2d::Node* arrow, cocos2d::Node* heroSign);
    void refreshUpgradeSign();
    cocos2d::Node* getUpgradeSign() const { return _upgradeSign; }
    cocos2d::Node* getHeroSign() const { return _heroSign; }

    // Per-level values of the tower row (entry level - 1; 0 when the row has no such entry).
    float getDamageOfLevel() const;
    // The damage of the level as a bullet carries it: truncated to a whole number, the top of an
    // int's range for a table number beyond it (a cast of it would be undefined, and came out as a
    // negative damage that healed what it hit).
    int getBulletDamage() const;
    int getIntervalOfLevel() const;
    float getRangeOfLevel() const;
    // The price of the next upgrade (entry level of the price list); 0 when there is none.
    int getNextUpgradePrice() const;

    int getAttackTimer() const { return _attackTimer; }
    void setAttackTimer(int ms) { _attackTimer = ms; }
    int getCurrentAction() const { return _currentAction; }
    float getAttackSpeed() const { return _attackSpeed; }
    float getEnergy() const { return _energy; }
    float getScaleOfLevel() const { return _scale; }
    float getResearchBonus() const { return _researchBonus; }
    float getEnergyBonus() const { return _energyBonus; }
    int getStrengthTier() const { return _strengthTier; }
    bool isBreathVariant() const { return _breathVariant; }
    bool isMaxSkill() const { return _maxSkill; }
    bool isBuiltAtOnce() const { return _builtAtOnce; }
    const cocos2d::Vec2& getMuzzleOffset() const { return _muzzleOffset; }
    cocostudio::Armature* getMainArmature() const { return _mainArmature; }
    cocostudio::Armature* getPedestal() const { return _pedestal; }

    // The point the tower aims at on a target: a monster's aim point, any other item's position.
    static cocos2d::Vec2 aimPointOf(BaseItems* target);
    // Per-level entries of the two kind-value lists (Tower.csv columns 9 and 10).
    float getEffect1OfLevel() const;
    float getEffect2OfLevel() const;
    // The refund of a sale at the current level.
    int getRefundOfLevel() const;
    // The bullets this tower keeps for its life.
    const std::vector<BaseBullet*>& getKeptBullets() const { return _keptBullets; }

protected:
    void endSkillFreeze();
    // The empty hooks of a hero's start and of the moment before its change of form.
    virtual void onHeroInitialised() {}
    virtual void beforeTransform() {}
    // Turns the main armature to the aim angle (degrees): rotation 180 - a with a in [0, 360), the
    // art facing left at rotation 0; the muzzle offset becomes (distance, 0) turned by a.
    void turnTo(float angle, float muzzleDistance);
    // Turns to the current target's aim point (nothing without a target).
    void turnToTarget(float muzzleDistance);
    // The muzzle offset for the armature's current rotation at a new distance.
    void keepFacing(float muzzleDistance);
    // The attack start of the turning kinds: turn to the angle, play the attack movement and show
    // the pedestal.
    void turnAndAttack(float angle, float muzzleDistance);
    // The aim angle from the tower's point to the target (heroes aim from 2 points higher).
    float angleTo(BaseItems* target);
    // Plays a tower sound with the battle's effect settings.
    static void playSound(const char* file);
    // Places a bullet at the tower (plus the offset) at z 154 and hands it to the battle manager.
    void launch(BaseBullet* bullet, const cocos2d::Vec2& offset, int zOrder);
    // A reusable bullet: the tower holds it until it leaves the scene.
    void keepBullet(BaseBullet* bullet);
    // Leaving the scene: every kept bullet forgets this tower, leaves the battle and is let go.
    void releaseKeptBullets();
    // Breathing from now on, whatever played before.
    void breatheNow();
    // The pedestal (movement "Dizuo", z 0) and the main armature (z 1) from the kind's armature
    // file; in battle the main armature's frame events come here, the build movement plays and the
    // pedestal hides. Both take the tower's scale.
    void buildStandardArmatures(const std::string& name);
    // The attack speed of the level from the movement ("AttackAction1", else "AttackAction" unless
    // another is named): the movement's length against the attack interval, at least 1, so that one
    // attack's movement ends within its interval; 1 for a kind that holds its attack. Keeps the
    // current value when the movement does not exist; false then.
    bool computeAttackSpeed(const char* movement = nullptr);
    // True for a kind that holds one attack on its target at every step instead of starting one an
    // interval (the magnet's beam): its attack movement loops while it holds the attack, at the
    // movement's own pace, and its interval times no movement.
    virtual bool holdsItsAttack() const { return false; }
    // The one-bullet-per-attack pattern: while the target is alive, a bullet of the code with the
    // level's damage (truncated) and the strength tier as variant, at the tower's position plus the
    // offset, with the level's kind values when asked, aimed at the target, at the z order (0 lets
    // the battle manager choose), handed to the battle manager. Null when no bullet was made.
    BaseBullet* shootBullet(int code, const cocos2d::Vec2& offset, bool effectValues, int zOrder);
    // The rest of that pattern for a bullet just made (null is passed through): placed at the offset
    // (so that it aims from there), the kind values when asked, the target, then launched.
    BaseBullet* sendAtTarget(BaseBullet* bullet, const cocos2d::Vec2& offset, bool effectValues, int zOrder);
    void bindArmatureEvents(cocostudio::Armature* armature, bool movementEvents);
    void showPedestal();
    // The movement name of an action kind for this tower: a hero's variant number, an ordinary
    // tower's strength tier number (2 at tier 1, 3 at tier 2, none at tier 0).
    std::string actionMovementName(const char* base, int heroVariant) const;
    // Entry level - 1 of a per-level list; 0 when the row has none.
    template <typename T>
    static T levelEntry(const std::vector<T>& list, int level);

    int _mode;
    int _hero;
    int _state;
    cocos2d::Vec2 _cell;
    BaseItems* _target;
    TowerInfo _towerInfo;
    int _attackTimer;
    int _level;
    int _type;
    bool _breathVariant;
    float _energy;
    float _scale;
    float _attackSpeed;
    cocos2d::Node* _upgradeSign;
    cocos2d::Node* _heroSign;
    cocostudio::Armature* _pedestal;
    cocostudio::Armature* _mainArmature;
    cocos2d::Vec2 _muzzleOffset;
    int _currentAction;
    float _researchBonus;
    float _energyBonus;
    bool _maxSkill;
    int _strengthTier;
    bool _builtAtOnce;
    // Between an ultimate's release and its "BlackEnd" (or the bound on waiting for it).
    bool _holdsSkillFreeze;
    std::vector<BaseBullet*> _keptBullets;
};

template <typename T>
T BaseFort::levelEntry(const std::vector<T>& list, int level) {
    const int index = level - 1;
    if (index < 0 || index >= static_cast<int>(list.size())) {
        return T();
    }
    return list[static_cast<std::size_t>(index)];
}
