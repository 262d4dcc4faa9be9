// The bell tower's sound ring (code 3): one ring per tower, drawn around the tower at the scale of
// its radius (the art has radius 100 at scale 1). Each pulse replays the ring's animation; while the
// ring is visible it hurts every object that enters its circle, once per pulse, and the hit test
// never stops it: the animation's "bulletend" event does. The ring pauses with the battle's unlock
// and dialog pauses (messages 6 and 7) and resumes with their ends (8 and 9).
#pragma once

#include "BaseBullet.h"
#include "MessageDelegator.h"

class BulletSoundWave : public BaseBullet, public MessageDelegator {
public:
    // Ring radius at armature scale 1.
    static constexpr float ART_RADIUS = 100.0f;

    BulletSoundWave();

    void onEnter() override;
    void onExit() override;
    void initView() override;
    void step() override {}
    void remove(const cocos2d::Vec2& /*hitPoint*/) override {}
    void aim() override {}
    // The circle of the ring's radius around the ring's screen position against the shape.
    bool overlaps(const CollisionQuad& shape) override;
    // Only opens the pass window; the pulse itself starts with play.
    void start() override;
    // Ends the pulse: hidden, not playing, hit list emptied.
    void stop() override;

    // Added operations, in slot order.
    void onMessage(int id) override;
    virtual void onFrameEvent(cocostudio::Bone* bone, const std::string& event, int originIndex, int currentIndex);
    virtual bool isPlaying();
    virtual void setPlaying(bool playing);

    // The level and the armature's scale (0.8, 0.9, 1.0).
    void setLevel(int level);
    // The ring's radius in points; the armature is drawn at radius / 100.
    void setRadius(float radius);
    // Starts a new pulse unless one is playing: shown, hit list emptied, animation replayed.
    void play();
    void setAnimationSpeed(float speed);

    float getRadius() const { return _radius; }

private:
    bool _playing;
    float _radius;
};
