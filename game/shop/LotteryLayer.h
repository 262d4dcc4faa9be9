// The lottery wheel of the level choice: six sectors whose chances and amounts come from
// "Config/LotteryConfig.csv". A spin costs 3 keys, is free once a day, and with fewer keys can be
// paid for by a rewarded video. One sector gives a puzzle piece; twelve pieces open the exchange
// form. The wheel also runs three steps of the tutorial.
//
// The prize is drawn when the spin is paid and saved as owed in the same durable write as the
// payment; the wheel then runs out onto it and grants it when it stops, clearing the owed prize in
// the grant's write. A prize still owed at start (the game stopped while the wheel turned) is
// granted then.
#pragma once

#include "BaseDialogLayer.h"
#include "ConfigRecords.h"
#include "MessageDelegator.h"
#include "SoundIdMap.h"
#include "TouchListener.h"

#include "cocos2d.h"

#include <vector>

class ZyButton;

class LotteryLayer : public BaseDialogLayer, public TouchListener, public MessageDelegator {
public:
    enum Tag {
        BACKGROUND_TAG = 1,
        SPIN_TAG = 1,
        EXCHANGE_TAG = 200,
        CLOSE_TAG = 100,
        FACE_GO_TAG = 1,
        FACE_KEYS_TAG = 2,
        FACE_FREE_TAG = 3,
        FACE_VIDEO_TAG = 4,
    };
    static constexpr int SPIN_COST = 3;
    // The wheel's sectors, each the prize of the lottery table's row at its place (0 king items, 1
    // and 5 pig coins, 2 power, 3 gems, 4 a puzzle piece).
    static constexpr int SECTORS = 6;
    static constexpr int PIECES = 12;
    static const char* const VIDEO_POSITION;
    static const char* const COUNTER_KEY;

    static LotteryLayer* create();

    LotteryLayer();

    void onEnter() override;
    void onExit() override;
    bool init() override;
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
    virtual void onButton(ZyButton* sender);
    void onMessage(int id) override;

    void onVideoResult(int status, int result);
    void startSpin();
    void updateSpin(float dt);
    void stopSpin();
    void refreshSpinButton();
    // The angle of the chosen sector (sector x 60); the tutorial's first spin gives the puzzle piece.
    float pickPrize();
    void grantPrize();
    int pickPuzzlePiece();
    // A piece for a board of that many pieces: a missing one is preferred the fewer are owned.
    static int pickPuzzlePiece(int ownedOnBoard);
    // Grants the prize of a sector (source 0); answers the puzzle piece given, or 0.
    static int grantSector(int sector, int amount, int ownedOnBoard);
    // At start: grants the prize a spin owes when the game stopped before the wheel did.
    static void grantOwedPrize();
    void refreshPuzzle();
    cocos2d::Sprite* createPuzzlePiece(int index);
    void flyPuzzlePiece();
    void exchangePuzzle();
    void showNotice(int kind);

    bool isSpinning() const { return m_spinning; }
    int getPickedSector() const { return m_sector; }
    float getAngle() const { return m_angle; }
    int getOwnedPieces() const { return m_ownedPieces; }
    int getLastPiece() const { return m_lastPiece; }
    cocos2d::Sprite* getWheel() const { return m_wheel; }
    cocos2d::Node* getBoard() const { return m_board; }
    ZyButton* getSpinButton() const { return m_spinButton; }
    cocos2d::Label* getKeyLabel() const { return m_keyLabel; }
    cocos2d::Label* getPuzzleLabel() const { return m_puzzleLabel; }

private:
    void buildWheel(cocos2d::Node* background);
    void buildSpinButton(cocos2d::Node* background, const cocos2d::Vec2& pointer);
    void buildRimLights(cocos2d::Node* background);
    void buildKeyCounter(cocos2d::Node* background);
    void buildPuzzleBoard(cocos2d::Node* background);
    void showFaces(bool free, bool enoughKeys);
    void onSpinPressed();
    // Draws the prize and saves it as owed (in the caller's batch, with the payment).
    void owePrize();
    void addGuide(int step);

    SoundIdMap m_sounds;
    std::vector<LotteryInfo> m_rows;
    cocos2d::Sprite* m_board;
    cocos2d::Sprite* m_wheel;
    ZyButton* m_spinButton;
    cocos2d::Label* m_keyLabel;
    cocos2d::Label* m_puzzleLabel;
    bool m_spinning;
    float m_angle;
    float m_speed;
    float m_remaining;
    int m_sector;
    int m_ownedPieces;
    int m_lastPiece;
    int m_cruiseCounter;
    int m_phase;
};
