// The hero unlock dialog: no dialog for what is owned, the hero, transformation and king offers
// for a rewarded video, the 3 s click gate, and what a watched video grants.
#include "ShopFixture.h"

#include "LayerManager.h"
#include "ShopKit.h"
#include "UnlockHeroTowerLayer.h"
#include "ZyButton.h"
#include "Zy_Utils.h"

USING_NS_CC;

namespace {

// Shared helpers for the unlock dialog tests; each test builds its dialogs through the fixture's
// open step so they are shown before any tap.
class UnlockHeroTowerLayerTest : public shoptest::ShopTest {
protected:
    // Assumes the kind is offered: create returns null for owned heroes and transformations, and
    // open is then handed that null.
    UnlockHeroTowerLayer* openKind(int kind) {
        UnlockHeroTowerLayer* dialog = UnlockHeroTowerLayer::create(kind);
        open(dialog);
        return dialog;
    }
    ZyButton* close(UnlockHeroTowerLayer* dialog) {
        // The close control is found by tag; the dynamic_cast gives null if that node is not a
        // ZyButton.
        return dynamic_cast<ZyButton*>(findByTag(dialog, UnlockHeroTowerLayer::CLOSE_TAG));
    }
};

// Kind 11 needs no setup to count as owned; kind 13 becomes owned once unlocked, while 12 and 113
// stay on offer.
TEST_F(UnlockHeroTowerLayerTest, OwnedHeroesAndTransformationsGetNoDialog) {
    EXPECT_EQ(UnlockHeroTowerLayer::create(11), nullptr);
    Zy_Utils::getInstance()->setHeroUnlocked(13, 1);
    EXPECT_EQ(UnlockHeroTowerLayer::create(13), nullptr);
    EXPECT_NE(UnlockHeroTowerLayer::create(12), nullptr);
    EXPECT_NE(UnlockHeroTowerLayer::create(113), nullptr);
    // The first hero's transformation is owned outside the hero tutorial's steps.
    save("k6", 20);
    // With k6 at 20 the transformation of hero 111 counts as owned and gets no dialog; at 12 it is
    // still offered.
    EXPECT_EQ(UnlockHeroTowerLayer::create(111), nullptr);
    save("k6", 12);
    EXPECT_NE(UnlockHeroTowerLayer::create(111), nullptr);
}

TEST_F(UnlockHeroTowerLayerTest, TheHeroPictureIsMirroredForHeroTwelveOnly) {
    // Scans every sprite for a horizontal flip: 12 must show one, 13 none.
    for (int kind : {12, 13}) {
        UnlockHeroTowerLayer* dialog = openKind(kind);
        bool mirrored = false;
        for (Sprite* sprite : allOf<Sprite>(dialog)) {
            mirrored = mirrored || sprite->isFlippedX();
        }
        EXPECT_EQ(mirrored, kind == 12) << kind;
        dialog->removeFromParent();
    }
}

TEST_F(UnlockHeroTowerLayerTest, AWatchedVideoUnlocksTheHeroOutsideTheBattleAndCloses) {
    setVideoReady(UnlockHeroTowerLayer::HERO_VIDEO_POSITION);
    Zy_Utils::getInstance()->setDialogPause(1);
    UnlockHeroTowerLayer* dialog = openKind(114);
    EXPECT_FALSE(shopkit::isDrawnGrey(dialog->getActionButton()));
    tapNode(dialog->getActionButton());
    ASSERT_TRUE(videoPlaying());
    // A result of 1 is a video not watched to the end: a toast, no unlock, and the dialog stays
    // open.
    finishVideo(1);
    EXPECT_TRUE(toasted("play_video_error2"));
    EXPECT_EQ(Zy_Utils::getInstance()->isHeroUnlocked(114), 0);
    EXPECT_TRUE(dialog->isOpen());

    // A finished video sets the open flag again, so this second click passes at once without
    // waiting.
    dialog->onButton(dialog->getActionButton());
    finishVideo(0);
    // A result of 0 saves hl114 as 1, lifts the dialog pause and records a buy stat with the id
    // unlock_114.
    EXPECT_EQ(saved("hl114"), 1);
    EXPECT_FALSE(Zy_Utils::getInstance()->isDialogPause());
    ASSERT_FALSE(statsOf("buy").empty());
    EXPECT_EQ(statsOf("buy").back().id, "unlock_114");
    runFor(0.5f);
    EXPECT_FALSE(isShown(dialog));
}

TEST_F(UnlockHeroTowerLayerTest, ClicksWithinThreeSecondsOfAnAcceptedOneAreDropped) {
    setVideoReady(UnlockHeroTowerLayer::HERO_VIDEO_POSITION);
    UnlockHeroTowerLayer* dialog = openKind(12);
    dialog->onButton(dialog->getActionButton());
    ASSERT_TRUE(videoPlaying());
    finishVideo(1); // a finished video sets the open flag again
    dialog->onButton(dialog->getActionButton());
    EXPECT_TRUE(videoPlaying()) << "with the open flag set a click passes at once";
    finishVideo(1);

    // While a video is being opened the flag is clear: a second click within 3 s is dropped.
    setWallSeconds(fwtest::START_EPOCH_SECONDS + 100);
    dialog->onButton(dialog->getActionButton());
    ASSERT_TRUE(videoPlaying());
    // Two seconds after the accepted click at +100, under the 3 s gate, so close is dropped and
    // the dialog stays.
    setWallSeconds(fwtest::START_EPOCH_SECONDS + 102);
    dialog->onButton(close(dialog));
    EXPECT_TRUE(isShown(dialog));
    EXPECT_TRUE(dialog->isOpen() == false);
    // Three seconds after the accepted click the gate is past, so close goes through.
    setWallSeconds(fwtest::START_EPOCH_SECONDS + 103);
    dialog->onButton(close(dialog));
    runFor(0.5f);
    EXPECT_FALSE(isShown(dialog));
}

TEST_F(UnlockHeroTowerLayerTest, TheKingGiftKindsGiveOneKingItemPerVideoTenADay) {
    setVideoReady(UnlockHeroTowerLayer::KING_VIDEO_POSITION);
    save(UnlockHeroTowerLayer::KING_COUNTER_KEY, 10);
    save("k370", 25);
    // Each of the three kinds spends one claim: the counter goes 10 to 7 and k370 goes 25 to 22,
    // with one king item per video.
    for (int kind : {-10, -5, -3}) {
        const int before = kings();
        UnlockHeroTowerLayer* dialog = openKind(kind);
        ASSERT_NE(dialog->getActionButton(), nullptr);
        // The action button carries the kind as its tag.
        EXPECT_EQ(dialog->getActionButton()->getTag(), kind);
        tapNode(dialog->getActionButton());
        ASSERT_TRUE(videoPlaying()) << kind;
        EXPECT_EQ(playingPosition(), UnlockHeroTowerLayer::KING_VIDEO_POSITION);
        finishVideo(0);
        EXPECT_EQ(kings(), before + 1) << kind;
        runFor(0.5f);
        EXPECT_FALSE(isShown(dialog));
    }
    EXPECT_EQ(saved(UnlockHeroTowerLayer::KING_COUNTER_KEY), 7);
    EXPECT_EQ(saved("k370"), 22);

    // With no claims left a tap plays no video, shows the loginawardagain toast and leaves the
    // dialog open.
    save(UnlockHeroTowerLayer::KING_COUNTER_KEY, 0);
    UnlockHeroTowerLayer* dialog = openKind(-5);
    dialog->onButton(dialog->getActionButton());
    EXPECT_FALSE(videoPlaying());
    EXPECT_TRUE(toasted("loginawardagain"));
    EXPECT_TRUE(dialog->isOpen());
}

TEST_F(UnlockHeroTowerLayerTest, WithoutAReadyVideoTheButtonIsGreyUntilOneIsReady) {
    UnlockHeroTowerLayer* dialog = openKind(15);
    EXPECT_TRUE(shopkit::isDrawnGrey(dialog->getActionButton()));
    Node* hand = dialog->getActionButton()->getParent()->getChildByTag(shopkit::HAND_TAG);
    ASSERT_NE(hand, nullptr);
    // The hand hint is hidden while the button is grey.
    EXPECT_FALSE(hand->isVisible());
    dialog->onButton(dialog->getActionButton());
    EXPECT_TRUE(toasted("play_video_error"));
    EXPECT_FALSE(videoPlaying());
    setVideoReady(UnlockHeroTowerLayer::HERO_VIDEO_POSITION);
    // A quarter second lets the dialog see the ready video, turning the button from grey and
    // showing the hand.
    runFor(0.25f);
    EXPECT_FALSE(shopkit::isDrawnGrey(dialog->getActionButton()));
    EXPECT_TRUE(hand->isVisible());
}

} // namespace
