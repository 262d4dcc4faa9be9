// Every shot, beam, ring, boomerang, glove and plane of a battle is a bullet: a battle object of
// kind 2 made by the one factory BaseBullet::create from a bullet code. Its tower places it, gives
// it a target and hands it to GameManager::addBullet; from then on the battle manager drives it:
// step once per 31 ms battle step, and the hit test asks overlaps, applies the damage and calls
// remove with the hit point.
//
// The base class is the homing shell: each step it tests arrival at the point it aimed at in the
// previous step, re-aims at its target and moves by one step vector. Kinds that live on between
// shots (beams, ring, boomerang, glove, planes) override the flight, the end and the hit shape.
#pragma once

#include "BaseItems.h"

#include "cocostudio/CocoStudio.h"

#include <string>
#include <vector>

class BaseFort;

// Bullet codes. An ordinary tower's bullet has the tower's type as its code; 11 to 15 are the
// heroes' own bullets and 20 to 24 the special attacks of their partner forms.
enum BulletCode {
    BULLET_TANK = 0,
    BULLET_NAILS = 1,
    BULLET_WATER = 2,
    BULLET_SOUND_WAVE = 3,
    BULLET_MAGNET = 4,
    BULLET_BOOMERANG = 5,
    BULLET_FIST = 6,
    BULLET_CANNON = 7,
    BULLET_LIGHT = 8,
    BULLET_PLANE = 9,
    BULLET_HERO_PIG = 11,
    BULLET_HERO_LUNE = 12,
    BULLET_HERO_MINOBOR = 13,
    BULLET_HERO_KRAG = 14,
    BULLET_HERO_TUKU = 15,
    BULLET_TIGER = 20,
    BULLET_CRANE = 21,
    BULLET_DEER = 22,
    BULLET_BEAR = 23,
    BULLET_MONKEY = 24,
};

class BaseBullet : public BaseItems {
public:
    // Local z order of most bullets on the battle map.
    static constexpr int BULLET_Z_ORDER = 154;
    // Points moved per battle step by a bullet whose kind does not change it.
    static constexpr float DEFAULT_STEP_LENGTH = 20.0f;

    // A new autoreleased bullet of the code's class, or null for a code without one (10, 16 to 19,
    // out of range) or whose initialisation fails. Codes 0 to 9 keep the variant (art variant =
    // the tower's strength tier); the heroes' codes drop it. Codes 3, 5, 8, 9, 21 and 23 pierce.
    static BaseBullet* create(int code, int level, int damage, int variant);
    // create with variant 0 (the hero towers use it).
    static BaseBullet* createDefault(int code, int level, int damage);
    // Whether bullets of the code pass through what they hit instead of ending on their target.
    static bool isPiercingCode(int code);

    BaseBullet();
    ~BaseBullet() override;

    // Virtual operations, in slot order.
    virtual bool init(int code, int level, int damage, int variant);
    virtual bool init(int code, int level, int damage);
    // Builds the kind's armature, animation, step length and hit rectangle; empty in the base.
    virtual void initView();
    // One battle step of flight.
    virtual void step();
    // The bullet has hit something at the given map point (a monster's aim point, another object's position).
    virtual void remove(const cocos2d::Vec2& hitPoint);
    // Re-aims at the target: target point, sprite rotation and step vector.
    virtual void aim();
    virtual void setTarget(BaseItems* target);
    virtual BaseItems* getTarget();
    // Whether the bullet touches the shape (by default: the bounding boxes of the two hit quads).
    virtual bool overlaps(const CollisionQuad& shape);
    virtual float getEffectValue1();
    virtual void setEffectValue1(float value);
    virtual float getEffectValue2();
    virtual void setEffectValue2(float value);
    virtual int getDamage();
    virtual void setDamage(int damage);
    virtual int isPiercing();
    virtual void setPiercing(int piercing);
    virtual int getLevel();
    virtual void addHit(BaseItems* item);
    virtual bool hasHit(BaseItems* item);
    // An object leaves the battle (its node goes soon): the bullet no longer aims at it nor keeps it
    // among the objects it has hit, whatever its kind does with a new target.
    void forgetItem(BaseItems* item);
    // The hit test's pass window: it calls stop after a pass while the bullet is started (not for
    // the ring, code 3), so a sweep opened by start damages for one step.
    virtual void start();
    virtual void stop();
    virtual bool isStarted();
    // The tower that keeps this bullet has left the battle: a bullet that calls its tower back
    // forgets it (and a plane lands for good).
    virtual void leaveTower() {}

    int getCode() const { return _code; }
    int getVariant() const { return _variant; }
    const std::string& getAnimationName() const { return _animationName; }
    cocostudio::Armature* getArmature() const { return _armature; }
    const cocos2d::Vec2& getSpeed() const { return _speed; }
    const cocos2d::Vec2& getBaseSpeed() const { return _baseSpeed; }
    const cocos2d::Vec2& getTargetPoint() const { return _targetPoint; }
    const std::vector<BaseItems*>& getHitList() const { return _hitList; }

    // Armature scale of a tower or bullet level: 0.8 at level 1, 0.9 at 2, 1.0 at 3 (and any other
    // number counts as level 1).
    static float levelScale(int level);

protected:
    // The end of the default flight: the bullet is within one step of its target point.
    void arrive();
    // Drops a target that is gone (false); otherwise takes its position as the target point and
    // gives the angle (degrees) from the bullet to it.
    bool sightTarget(float& angle);
    // Sprite rotation for the aim angle a (degrees): 180 - a for art that faces left, -a for the
    // codes whose art faces right.
    float faceRotation(float angle) const;
    // Makes an armature of the name as the bullet's child playing the movement (looping when asked,
    // else by the movement's own data); null (and a log line) when the armature is unknown.
    cocostudio::Armature* addArmature(const std::string& name, const std::string& movement, bool loop);
    // The hit rectangle from the armature's bounding box; left as it is without an armature.
    void takeHitRectFromArmature();
    // The look of a homing hero bullet: its armature playing "bullet", its step length and the
    // armature's bounding box as its hit rectangle.
    void initHomingView(const std::string& armature, float stepLength, bool loop);

    float _effectValue1;
    float _effectValue2;
    int _damage;
    int _piercing;
    std::vector<BaseItems*> _hitList;
    cocos2d::Vec2 _speed;
    cocos2d::Vec2 _baseSpeed;
    cocos2d::Vec2 _targetPoint;
    BaseItems* _target;
    int _code;
    int _level;
    int _variant;
    cocostudio::Armature* _armature;
    bool _started;
    std::string _animationName;
};
