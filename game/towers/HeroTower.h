// What the five hero towers share: two armatures, the hero and its animal partner (the main
// armature is the hero's until the change of form, the partner's from then on), no pedestal, the
// build voice, the attack that picks "AttackAction1" for targets below the hero and "AttackAction2"
// otherwise and faces the target, the attack sounds of the two forms, and the partner's start after
// the change of form. Each hero fills in its muzzle, its shots and its special attack.
#pragma once

#include "BaseFort.h"

class HeroTower : public BaseFort {
public:
    static constexpr int MUZZLE_DISTANCE = 20;

    HeroTower();
    bool init(int type, int mode) override;
    void initArmature() override;
    void update(int ms) override;
    int fire(float angle) override;
    void grow() override;
    void showPartnerForm() override;
    void showHeroForm() override;
    void skipBuildAnimation(bool skip) override;

    cocostudio::Armature* getHeroArmature() const { return _heroArmature; }
    cocostudio::Armature* getPartnerArmature() const { return _partnerArmature; }
    int getMuzzleDistance() const { return _muzzleDistance; }
    // Whether the hero fights in its partner form (shoots its special attack).
    bool isPartnerForm() const;

    // The armature and sound names of a hero type (11 to 15); empty for any other type.
    static std::string heroArmatureOf(int type);
    static std::string partnerArmatureOf(int type);
    static std::string buildVoiceOf(int type);
    static std::string attackSoundOf(int type, bool partnerForm);

protected:
    // The state from which the hero shoots its partner form's attack.
    virtual int partnerThreshold() const { return FORT_STATE_TRANSFORMING; }
    // Whether the attack movement restarts at every attack or only when it changes.
    virtual bool restartsAttack() const { return false; }
    // The attack movement of the aim angle a (degrees in [0, 360)).
    virtual int attackActionFor(float a) const;
    // The muzzle offset of an attack at the angle (degrees in [0, 360)) with the chosen movement.
    virtual cocos2d::Vec2 muzzleFor(float a, int action) const = 0;
    // After the base step: heroes that go back to breathing without a target.
    virtual void afterStep() {}
    // After the change of form: the special attack a hero keeps for the rest of the battle.
    virtual void onPartnerForm() {}

    // A new hero bullet of the code at the muzzle, with the hero's damage of the form, the level's
    // kind values when asked, aimed at the target, added to the battle. Null without a live target.
    BaseBullet* shootHeroBullet(int code, int level, bool effectValues, int zOrder);
    // The hero's damage in its current form: (1 + research bonus) x the damage of the level.
    int heroDamage() const;
    // A bullet drawn behind the hero: the tower's z order lowered by the amount.
    int zOrderBelowTower(int below) const;
    // Breathing again when the target is gone ("BreathAction2" after the second attack).
    void breatheWithoutTarget();
    void playAttackSound();
    // Makes the two armatures (the hero as the main one, the partner hidden and mirrored).
    void makeArmatures(int heroZ);
    // The form's armature becomes the main one, shown in place of the other, and plays its build
    // movement; nothing without it.
    void showForm(cocostudio::Armature* form);

    int _muzzleDistance;
    cocostudio::Armature* _heroArmature;
    cocostudio::Armature* _partnerArmature;
};
