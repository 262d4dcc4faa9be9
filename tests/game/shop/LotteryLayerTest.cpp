// The lottery wheel: sector choice by the table's weights, the price of a spin (keys, the free spin,
// a video), a whole spin that stops on the prize, what each prize grants, the puzzle pieces and the
// tutorial's forced spin.
#include "ShopFixture.h"

#include "ConfigData.h"
#include "LotteryLayer.h"
#include "LotteryTipLayer.h"
#include "MessageCenter.h"
#include "ZyButton.h"
#include "Zy_Utils.h"

#include <cmath>
#include <cstdlib>
#include <map>

USING_NS_CC;

namespace {

class LotteryLayerTest : public shoptest::ShopTest {
protected:
    LotteryLayer* openWheel() {
        LotteryLayer* wheel = LotteryLayer::create();
        open(wheel);
        return wheel;
    }
    bool faceShown(LotteryLayer* wheel, int tag) {
        Node* face = wheel->getSpinButton()->getChildByTag(tag);
        return face != nullptr && face->isVisible();
    }
    void ownPieces(int count) {
        for (int piece = 1; piece <= 12; ++piece) {
            save(("k24_" + std::to_string(piece)).c_str(), piece <= count ? 1 : 0);
        }
    }
    // Spins until the wheel has stopped (a spin takes about 2.5 s).
    void spinToTheEnd(LotteryLayer* wheel) {
        for (int i = 0; i < 400 && wheel->isSpinning(); ++i) {
            harness->step(0.03f);
        }
        ASSERT_FALSE(wheel->isSpinning());
    }
};

// Over many draws each sector comes up as often as its share of the table's cumulative percents.
TEST_F(LotteryLayerTest, SectorsArePickedByTheTablesWeights) {
    const std::vector<LotteryInfo> rows = ConfigData::getInstance()->getLotteryConfig();
    ASSERT_EQ(rows.size(), 6u);
    LotteryLayer* wheel = openWheel();
    std::srand(12345);
    const int draws = 30000;
    std::map<int, int> seen;
    for (int i = 0; i < draws; ++i) {
        const float angle = wheel->pickPrize();
        EXPECT_FLOAT_EQ(angle, static_cast<float>(wheel->getPickedSector() * 60));
        ++seen[wheel->getPickedSector()];
    }
    float previous = 0;
    for (std::size_t sector = 0; sector < rows.size(); ++sector) {
        const double expected = (rows[sector].threshold - previous) / 100.0;
        previous = rows[sector].threshold;
        EXPECT_NEAR(static_cast<double>(seen[static_cast<int>(sector)]) / draws, expected, 0.012) << sector;
    }
}

TEST_F(LotteryLayerTest, TheFreeSpinCostsNothingAndTheWheelStopsOnThePrize) {
    save("k21", 0);
    Zy_Utils::getInstance()->setFreeLottery(true);
    LotteryLayer* wheel = openWheel();
    EXPECT_TRUE(faceShown(wheel, LotteryLayer::FACE_FREE_TAG));
    EXPECT_FALSE(faceShown(wheel, LotteryLayer::FACE_VIDEO_TAG));
    tapNode(wheel->getSpinButton());
    EXPECT_TRUE(wheel->isSpinning());
    EXPECT_FALSE(Zy_Utils::getInstance()->isFreeLottery());
    EXPECT_EQ(saved("k31"), Zy_Utils::getInstance()->getToday());
    EXPECT_EQ(keys(), 0);
    float seconds = 0;
    for (; seconds < 5 && wheel->isSpinning(); seconds += 0.03f) {
        harness->step(0.03f);
    }
    EXPECT_GT(seconds, 2.0f);
    EXPECT_LT(seconds, 2.7f);
    // The wheel stands on the prize's sector, give or take 22 degrees.
    const float rest = std::fmod(wheel->getAngle(), 360.0f);
    float off = std::fabs(rest - static_cast<float>(wheel->getPickedSector() * 60));
    off = std::min(off, 360 - off);
    EXPECT_LE(off, 23.0f);
    // The free face is gone; without keys the video face shows.
    EXPECT_EQ(wheel->getSpinButton()->getChildByTag(LotteryLayer::FACE_FREE_TAG), nullptr);
    EXPECT_TRUE(faceShown(wheel, LotteryLayer::FACE_VIDEO_TAG));
}

TEST_F(LotteryLayerTest, ASpinCostsThreeKeys) {
    save("k21", 3);
    LotteryLayer* wheel = openWheel();
    EXPECT_TRUE(faceShown(wheel, LotteryLayer::FACE_GO_TAG));
    EXPECT_TRUE(faceShown(wheel, LotteryLayer::FACE_KEYS_TAG));
    tapNode(wheel->getSpinButton());
    EXPECT_EQ(keys(), 0);
    EXPECT_EQ(wheel->getKeyLabel()->getString(), "0"); // the label follows the keys
    tapNode(wheel->getSpinButton()); // ignored while spinning
    spinToTheEnd(wheel);
    EXPECT_TRUE(faceShown(wheel, LotteryLayer::FACE_VIDEO_TAG));
    EXPECT_FALSE(faceShown(wheel, LotteryLayer::FACE_GO_TAG));
}

// The prize is drawn when the spin is paid and is on disk as owed in the payment's write; the wheel
// stops on it and its grant ends the debt in the grant's write.
TEST_F(LotteryLayerTest, APaidSpinOwesItsPrizeUntilTheWheelStops) {
    const std::vector<LotteryInfo> rows = ConfigData::getInstance()->getLotteryConfig();
    // Paid with keys, then with a video (too few keys left).
    struct Case {
        int keys;
        const char* paidKey;
        const char* paidValue;
    };
    save(LotteryLayer::COUNTER_KEY, 5);
    setVideoReady(LotteryLayer::VIDEO_POSITION);
    for (const Case& c : {Case{3, "k21", "0"}, Case{0, LotteryLayer::COUNTER_KEY, "4"}}) {
        save("k21", c.keys);
        LotteryLayer* wheel = openWheel();
        tapNode(wheel->getSpinButton());
        if (c.keys < LotteryLayer::SPIN_COST) {
            finishVideo(0);
        }
        ASSERT_TRUE(wheel->isSpinning()) << c.paidKey;
        const int sector = wheel->getPickedSector();
        EXPECT_EQ(fwtest::savedOnDisk(*writable, c.paidKey), c.paidValue);
        EXPECT_EQ(fwtest::savedOnDisk(*writable, "k50"), std::to_string(sector));
        EXPECT_EQ(fwtest::savedOnDisk(*writable, "k51"), std::to_string(rows[static_cast<std::size_t>(sector)].amount));
        spinToTheEnd(wheel);
        EXPECT_EQ(wheel->getPickedSector(), sector) << "the wheel grants the prize drawn at the payment";
        EXPECT_EQ(fwtest::savedOnDisk(*writable, "k50"), "-1");
        wheel->removeFromParent();
    }
}

// A prize still owed at start is granted there once, by its sector and saved amount.
TEST_F(LotteryLayerTest, APrizeOwedAtStartIsGrantedOnce) {
    struct Case {
        int sector;
        int amount;
        const char* key;
        int unsaved; // the balance of a key never saved
        int gained;
    };
    const Case cases[] = {{0, 4, "k23", 2, 4}, {1, 300, "k42", 50, 300}, {2, 5, "k18", 10, 1},
                          {3, 7, "k1", 50, 7}, {5, 900, "k42", 50, 900}, {9, 7, "k1", 50, 0}};
    for (const Case& c : cases) {
        const int before = saved(c.key, c.unsaved);
        save("k50", c.sector);
        save("k51", c.amount);
        for (int start = 0; start < 2; ++start) {
            LotteryLayer::grantOwedPrize();
        }
        EXPECT_EQ(fwtest::savedOnDisk(*writable, c.key), std::to_string(before + c.gained)) << c.sector;
        EXPECT_EQ(fwtest::savedOnDisk(*writable, "k50"), "-1") << c.sector;
    }
    ownPieces(0);
    save("k50", 4);
    LotteryLayer::grantOwedPrize();
    int owned = 0;
    for (int piece = 1; piece <= 12; ++piece) {
        owned += saved(("k24_" + std::to_string(piece)).c_str());
    }
    EXPECT_EQ(owned, 1);
}

TEST_F(LotteryLayerTest, WithTooFewKeysAVideoPaysForTheSpin) {
    save("k21", 2);
    save(LotteryLayer::COUNTER_KEY, 0);
    LotteryLayer* wheel = openWheel();
    wheel->onButton(wheel->getSpinButton());
    EXPECT_TRUE(toasted("loginawardagain"));
    save(LotteryLayer::COUNTER_KEY, 5);
    wheel->onButton(wheel->getSpinButton());
    EXPECT_TRUE(toasted("play_video_error"));
    EXPECT_FALSE(wheel->isSpinning());
    setVideoReady(LotteryLayer::VIDEO_POSITION);
    wheel->onButton(wheel->getSpinButton());
    finishVideo(1);
    EXPECT_TRUE(toasted("play_video_error2"));
    EXPECT_FALSE(wheel->isSpinning());
    EXPECT_EQ(saved(LotteryLayer::COUNTER_KEY), 5);
    wheel->onButton(wheel->getSpinButton());
    finishVideo(0);
    EXPECT_TRUE(wheel->isSpinning());
    EXPECT_EQ(saved(LotteryLayer::COUNTER_KEY), 4);
    EXPECT_EQ(keys(), 2);
}

// Each sector's grant and its pop-up; the power sector adds one point whatever its amount.
TEST_F(LotteryLayerTest, EachSectorGrantsItsPrize) {
    const std::vector<LotteryInfo> rows = ConfigData::getInstance()->getLotteryConfig();
    LotteryLayer* wheel = openWheel();
    std::srand(7);
    for (int sector : {0, 1, 2, 3, 5}) {
        for (int i = 0; i < 2000 && wheel->getPickedSector() != sector; ++i) {
            wheel->pickPrize();
        }
        ASSERT_EQ(wheel->getPickedSector(), sector);
        const int amount = rows[static_cast<std::size_t>(sector)].amount;
        const int before[] = {kings(), pigCoins(), power(), coins()};
        wheel->grantPrize();
        const int gained[] = {kings() - before[0], pigCoins() - before[1], power() - before[2], coins() - before[3]};
        const int expected[][4] = {
            {amount, 0, 0, 0}, {0, amount, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, amount}, {}, {0, amount, 0, 0},
        };
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(gained[k], expected[sector][k]) << sector << " " << k;
        }
        auto* popup = findKind<LotteryTipLayer>(wheel);
        ASSERT_NE(popup, nullptr) << sector;
        EXPECT_TRUE(showsText(popup, std::to_string(amount))) << sector;
        popup->removeFromParent();
    }
}

TEST_F(LotteryLayerTest, PuzzlePiecesPreferTheMissingOnesAndFlyOntoTheBoard) {
    LotteryLayer* wheel = openWheel();
    // None owned: every piece equally likely.
    ownPieces(0);
    std::srand(99);
    std::map<int, int> seen;
    for (int i = 0; i < 12000; ++i) {
        ++seen[wheel->pickPuzzlePiece()];
    }
    for (int piece = 1; piece <= 12; ++piece) {
        EXPECT_NEAR(seen[piece], 1000, 150) << piece;
    }
    // All owned: always an owned piece.
    ownPieces(12);
    wheel->refreshPuzzle();
    EXPECT_EQ(wheel->getOwnedPieces(), 12);
    EXPECT_EQ(wheel->getPuzzleLabel()->getString(), "(12/12)");
    for (int i = 0; i < 50; ++i) {
        const int piece = wheel->pickPuzzlePiece();
        EXPECT_GE(piece, 1);
        EXPECT_LE(piece, 12);
    }

    // The tutorial's spin forces the puzzle sector; its OK hands the piece to the board.
    ownPieces(0);
    wheel->refreshPuzzle();
    save("k_1", 3);
    EXPECT_FLOAT_EQ(wheel->pickPrize(), 240);
    EXPECT_EQ(saved("k_1"), 4);
    wheel->grantPrize();
    EXPECT_EQ(saved("k_1"), 5);
    const int piece = wheel->getLastPiece();
    EXPECT_EQ(saved(("k24_" + std::to_string(piece)).c_str()), 1);
    auto* popup = findKind<LotteryTipLayer>(wheel);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getType(), LotteryTipLayer::PUZZLE_PIECE);
    EXPECT_EQ(popup->getExtra(), piece);
    runFor(0.7f);
    // The tutorial's step points at OK and lets only that press through.
    popup->onButton(dynamic_cast<ZyButton*>(popup->getContentNode()->getChildByTag(LotteryTipLayer::OK_TAG)));
    EXPECT_FALSE(isShown(popup)) << "the piece's pop-up goes at once";
    runFor(0.7f);
    EXPECT_EQ(wheel->getOwnedPieces(), 1);
    EXPECT_EQ(wheel->getPuzzleLabel()->getString(), "(1/12)");
    EXPECT_EQ(wheel->getBoard()->getChildrenCount(), 1u);
    // Closing the wheel ends the tutorial's part.
    wheel->onButton(dynamic_cast<ZyButton*>(findByTag(wheel, LotteryLayer::CLOSE_TAG)));
    EXPECT_EQ(saved("k_1"), 6);
}

TEST_F(LotteryLayerTest, PiecesSitInTheirCellsOfTheBoard) {
    LotteryLayer* wheel = openWheel();
    struct Case {
        int index;
        Vec2 anchor;
        Vec2 position;
    };
    const Case cases[] = {
        {0, Vec2(0, 1), Vec2(2, 299)},      {1, Vec2(0.5f, 1), Vec2(119, 299)}, {4, Vec2(0.5f, 0.5f), Vec2(119, 188)},
        {5, Vec2(1, 0), Vec2(236, 151)},    {10, Vec2(0, 0), Vec2(80, 3)},      {11, Vec2(1, 0), Vec2(236, 3)},
    };
    for (const Case& c : cases) {
        Sprite* piece = wheel->createPuzzlePiece(c.index);
        EXPECT_EQ(piece->getAnchorPoint(), c.anchor) << c.index;
        EXPECT_EQ(piece->getPosition(), c.position) << c.index;
    }
}

TEST_F(LotteryLayerTest, AnIncompletePuzzleCannotBeExchanged) {
    ownPieces(11);
    LotteryLayer* wheel = openWheel();
    const std::size_t children = wheel->getChildrenCount();
    tapNode(findByTag(wheel, LotteryLayer::EXCHANGE_TAG));
    EXPECT_EQ(wheel->getChildrenCount(), children + 1) << "a notice shows";
    runFor(2.5f);
    EXPECT_EQ(wheel->getChildrenCount(), children);
}

} // namespace
