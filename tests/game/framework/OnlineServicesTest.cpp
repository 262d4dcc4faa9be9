// The parts of the online services the start-up and Zy_Utils lean on: the channel record and its
// local load, the listeners, the gift sequence, ads without a network.
#include "FrameworkFixture.h"

#include "Zy_Utils.h"

#include "kelno/ad/ADManager.h"
#include "kelno/channel/MMChnlManager.h"
#include "kelno/core/Prefs.h"
#include "kelno/pay/PayManager.h"
#include "kelno/pay/PayManagerImplApple.h"
#include "kelno/pay/SandboxStore.h"

#include <gtest/gtest.h>

namespace {

// The reply pads lottery with spaces, repeats freeBtn (1, then 0), leaves bonus empty, sets Debug
// to 1, gives the gift sequence 3,5,7, and has a timestamp wider than 32 bits.
const char* const CHANNEL = R"(<?xml version="1.0" encoding="utf-8"?>
<response>
  <resultCode>0</resultCode>
  <Debug>1</Debug>
  <lottery> 1 </lottery>
  <freeBtn>1</freeBtn>
  <freeBtn>0</freeBtn>
  <bonus></bonus>
  <activity>http://example.invalid/a</activity>
  <giftSequence>3,5,7</giftSequence>
  <timestamp>1234567890123</timestamp>
</response>)";

class OnlineServicesTest : public fwtest::FrameworkTest {};

// Typed fields take the trimmed text and the later duplicate; getValue gives the trimmed text or
// null for a tag the reply lacks, and getRawText keeps the reply unchanged.
TEST_F(OnlineServicesTest, TheChannelRecordReadsTrimmedValuesAndTheLaterDuplicate) {
    kelno::MMChnl record;
    ASSERT_TRUE(record.parse(CHANNEL));
    EXPECT_EQ(record.lottery, 1);
    ASSERT_NE(record.getValue("lottery"), nullptr);
    EXPECT_EQ(*record.getValue("lottery"), "1");
    EXPECT_EQ(record.freeBtn, 0);
    EXPECT_EQ(record.activity, "http://example.invalid/a");
    EXPECT_EQ(record.timestamp, 1234567890123LL);
    EXPECT_EQ(record.getValue("apiGet"), nullptr);
    EXPECT_EQ(record.getRawText(), CHANNEL);
}

// Empty text, text that is not XML, a wrong root and a nonzero resultCode are each refused, and
// lottery stays 0; the last reply still leaves resultCode readable through getValue.
TEST_F(OnlineServicesTest, BadRepliesLeaveTheRecordAsItWas) {
    kelno::MMChnl record;
    EXPECT_FALSE(record.parse(""));
    EXPECT_FALSE(record.parse("<html>"));
    EXPECT_FALSE(record.parse("<other><lottery>1</lottery></other>"));
    EXPECT_EQ(record.lottery, 0);
    EXPECT_FALSE(record.parse("<response><resultCode>2</resultCode><lottery>1</lottery></response>"));
    EXPECT_EQ(record.lottery, 0);
    EXPECT_NE(record.getValue("resultCode"), nullptr);
}

// The bundled file has Debug 1, so the stored reply with lottery 0 is not applied and lottery
// stays 1. init runs twice but notifies once, with the same record that getMMChnl returns.
// Zy_Utils reads its flags from that record: a non-empty activity gives 1 and an empty bonus gives
// 0.
TEST_F(OnlineServicesTest, TheLocalConfigurationWithDebugIgnoresTheStoredReply) {
    bundleFile("MMChnl.xml", CHANNEL);
    kelno::Prefs::getInstance()->setString("MMChnl", "<response><lottery>0</lottery></response>");
    int heard = 0;
    kelno::MMChnlManager* manager = kelno::MMChnlManager::getInstance();
    manager->addMMChnlChangedListener([&](kelno::MMChnl* record) {
        ++heard;
        EXPECT_EQ(record, manager->getMMChnl());
    });
    manager->init();
    manager->init();
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(manager->getDebug(), 1);
    EXPECT_EQ(Zy_Utils::getInstance()->isLotteryOn(), 1);
    EXPECT_EQ(Zy_Utils::getInstance()->hasActivity(), 1);
    EXPECT_EQ(Zy_Utils::getInstance()->hasBonus(), 0);
    // A listener added once the record is loaded hears it at once.
    manager->addMMChnlChangedListener([&](kelno::MMChnl*) { ++heard; });
    EXPECT_EQ(heard, 2);
}

// Without Debug the stored reply overlays the file tag by tag: its lottery 0 wins, and freeBtn,
// which it lacks, keeps the file's 1.
TEST_F(OnlineServicesTest, AStoredReplyOverlaysTheResourceFile) {
    bundleFile("MMChnl.xml", "<response><lottery>1</lottery><freeBtn>1</freeBtn></response>");
    kelno::Prefs::getInstance()->setString("MMChnl", "<response><lottery>0</lottery></response>");
    kelno::MMChnlManager::getInstance()->init();
    EXPECT_EQ(Zy_Utils::getInstance()->isLotteryOn(), 0);
    EXPECT_EQ(Zy_Utils::getInstance()->isFreeButtonOn(), 1);
}

// Right after the first init the gift is held back (0). Storing a start time of 1000 ms puts the
// start long in the past, and destroying the Apple implementation lets the next init run with it.
// With 3,5,7: index 1 gives 3, index 3 gives 7, index 4 is past the end and gives the last entry
// 7, and index 0 also gives 7.
TEST_F(OnlineServicesTest, GiftsAreHeldBackDuringTheWindowThenFollowTheSequence) {
    bundleFile("MMChnl.xml", CHANNEL);
    kelno::MMChnlManager::getInstance()->init();
    kelno::pay::PayManager::init();
    EXPECT_EQ(kelno::pay::PayManager::getGiftSequence(1), 0);
    // A first start long ago: the window has passed.
    kelno::Prefs::getInstance()->setInt64("GiftCtrlStartTimeMills", 1000);
    kelno::pay::PayManagerImplApple::destroyInstance();
    kelno::pay::PayManager::init();
    EXPECT_EQ(kelno::pay::PayManager::getGiftSequence(1), 3);
    EXPECT_EQ(kelno::pay::PayManager::getGiftSequence(3), 7);
    EXPECT_EQ(kelno::pay::PayManager::getGiftSequence(4), 7);
    EXPECT_EQ(kelno::pay::PayManager::getGiftSequence(0), 7);
    EXPECT_EQ(Zy_Utils::getInstance()->getGiftId(10), 3);
}

// The callback runs before openAD returns: with no video loaded, status -1 and result 1.
TEST_F(OnlineServicesTest, AVideoWithNothingReadyFailsAtOnceWithoutAStatus) {
    useAdPositions({{"shop_mfzs", "video"}});
    int status = -5;
    int result = -5;
    Zy_Utils::getInstance()->openAD("shop_mfzs", [&](int s, int r) {
        status = s;
        result = r;
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(status, -1);
    EXPECT_FALSE(Zy_Utils::getInstance()->isVideoReady("shop_mfzs"));
    // A position the configuration lacks calls nothing back.
    result = -5;
    // "video" is not a configured position, so the callback never runs and result keeps its
    // sentinel.
    Zy_Utils::getInstance()->openAD("video", [&](int, int r) { result = r; });
    EXPECT_EQ(result, -5);
}

// The running scene lets runFrames advance the director, because the failed result is delivered on
// a later frame and not inside pay().
TEST_F(OnlineServicesTest, AFailedPurchaseReachesTheShopOnTheMainThread) {
    bundleFile("feedata_apple.xml", "<data><appid>a</appid><feeinfo><ID>11</ID><price>1500</price>"
                                    "<code>q</code><desc>d</desc></feeinfo></data>");
    runEmptyScene();
    kelno::pay::PayManager::setPayResultListener(
        [](kelno::pay::PayParams params) { Zy_Utils::getInstance()->payCallBack(params); });
    kelno::pay::PayManager::init();
    EXPECT_EQ(Zy_Utils::getInstance()->getPayPriceFen(11), 1500);
    kelno::pay::SandboxStore::getInstance()->queueAnswer(kelno::pay::SandboxStore::Answer::Failed);
    std::vector<int> results;
    Zy_Utils::getInstance()->pay(11, 4, [&](int result, int, int) { results.push_back(result); });
    runFrames(4);
    // A failed purchase is reported once, with result 1, and it also logs a "payfail" stat event.
    EXPECT_EQ(results, std::vector<int>{1});
    EXPECT_EQ(statsOf("event").back().id, "payfail");
}

} // namespace
