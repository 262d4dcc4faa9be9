// The character the player protects. In an ordinary level it stands on the end cell and loses life
// when monsters reach it; in a walking level (mode 2) it walks from the first start to the end over
// the road cells, trips over boxes on the road, and wins the level when it arrives.
#pragma once

#include "BaseItems.h"
#include "TouchListener.h"

#include "cocostudio/CocoStudio.h"

#include <functional>

class TiledDate;

class Protege : public BaseItems, public TouchListener {
public:
    // walking 1: the walking character of a mode-2 level.
    static Protege* create(int walking);
    Protege();
    ~Protege() override;

    void setPosition(float x, float y) override;
    void setPosition(const cocos2d::Vec2& position) override;
    void onEnter() override;
    void onExit() override;
    virtual bool init(int walking);
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
    virtual void onFrameEvent(cocostudio::Bone* bone, const std::string& event, int originIndex, int currentIndex);
    // Loses life; -1 when the life is gone, else 0.
    int hurt(float amount) override;
    virtual void playVictory();
    // One battle step of the walking character; 1 on arrival at the end cell.
    virtual int walkStep();
    virtual TiledDate* getTile() { return _tile; }
    virtual void setTile(TiledDate* cell) { _tile = cell; }

    int getLife() const { return _life; }
    int getMaxLife() const { return _maxLife; }
    void setLife(int life);
    // Life above 9.
    bool isUnhurt() const { return _life > 9; }
    bool isWalking() const { return _walking != 0; }
    void place(TiledDate* start, TiledDate* end);
    void faceLeft();
    void setRunning(bool running);
    // The walking pose (false while a wooden box stops the character). Not the node's isRunning,
    // which the engine asks whether the node is in the running scene.
    bool isRunningPose() const { return _runningPose; }
    void onBoxEffect(int type);
    void setProgressBar(cocos2d::Node* bar) { _progressBar = bar; }
    cocos2d::Node* getProgressBar() const { return _progressBar; }
    // The walk's progress in percent, and who shows it (the battle scene's slider).
    int getProgressPercent() const { return _progressPercent; }
    void setProgressListener(std::function<void(int percent)> listener) { _progressListener = std::move(listener); }
    int getPose() const { return _pose; }
    float getSpeedFactor() const { return _speedFactor; }
    int getCellsEntered() const { return _cellsEntered; }
    int getPathLength() const { return _pathLength; }
    bool isFallen() const { return _fallen; }
    bool isWaitingForTap() const { return _waitingForTap; }
    cocostudio::Armature* getMainArmature() const { return _mainArmature; }

protected:
    void onMovement(cocostudio::Armature* armature, cocostudio::MovementEventType type, const std::string& movement);
    int moveToNextTile();
    // The box the walking character raises on the cell two ahead of it.
    void raiseBox(TiledDate* cell);
    void updateProgress();
    void showHandHint();
    void wake();
    void playPose(int pose, const char* movement);

    TiledDate* _tile;
    cocostudio::Armature* _mainArmature;
    cocostudio::Armature* _peelArmature;
    cocostudio::Armature* _dustArmature;
    cocostudio::Armature* _handArmature;
    int _pose;
    int _life;
    int _maxLife;
    int _walking;
    int _pathLength;
    int _cellsEntered;
    float _speedFactor;
    TiledDate* _targetTile;
    TiledDate* _endTile;
    TiledDate* _previousTile;
    cocos2d::Vec2 _velocity;
    cocos2d::Vec2 _targetPoint;
    float _speed;
    bool _fallen;
    cocos2d::Node* _progressBar;
    float _walked;
    cocos2d::Vec2 _lastPosition;
    bool _waitingForTap;
    bool _runningPose;
    bool _shownOnce;
    int _progressPercent = 0;
    std::function<void(int)> _progressListener;
};
