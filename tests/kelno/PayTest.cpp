// The fee table, the pay manager and the road of a purchase through the store bridge, the store
// manager and the sandbox store, with the purchase-wait overlay on the running scene.
#include "OnlineFixture.h"

#include "kelno/channel/MMChnlManager.h"
#include "kelno/core/FileUtils.h"
#include "kelno/core/Prefs.h"
#include "kelno/core/ServiceClock.h"
#include "kelno/core/SysConfig.h"
#include "kelno/pay/FeeInfo.h"
#include "kelno/pay/PayManager.h"
#include "kelno/pay/PayManagerImplApple.h"
#include "kelno/pay/SandboxStore.h"
#include "kelno/pay/StoreBridge.h"
#include "kelno/view/OverlayView.h"
#include "kelno/view/ViewHost.h"

#include "platform/HeldFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using kelno::pay::PayManager;
using kelno::pay::PayManagerImplApple;
using kelno::pay::PayParams;
using kelno::pay::SandboxStore;

namespace {

TEST(FeeTable, ReadsItemsAndValuesAsTheFileHasThem) {
    const auto table =
        kelno::pay::readFeeInfo("<data><appid> a1 </appid><appid>second</appid>"
                                "<feeinfo><ID> 11 </ID><price>600</price><code> q </code><desc>Quick</desc></feeinfo>"
                                "<feeinfo><ID>11</ID><price>900</price><code>q2</code></feeinfo>"
                                "<feeinfo><ID>12x</ID><price>p</price></feeinfo>"
                                "<feeinfo><price>100</price></feeinfo></data>");
    ASSERT_EQ(table->getFeeItems().size(), 4u);
    EXPECT_EQ(table->getValues().at("appid"), "a1");
    EXPECT_EQ(table->getPrice(11), 600);
    EXPECT_EQ(table->getFeeItem(11, 900)->getCode(), "q2");
    EXPECT_EQ(table->getFeeItem(11)->getCode(), " q ");
    EXPECT_EQ(table->getFeeItem(11, 900)->getDesc(), "");
    // Not wholly an integer: −1 for an ID, 0 for a price.
    EXPECT_EQ(table->getFeeItems()[2]->getId(), -1);
    EXPECT_EQ(table->getFeeItems()[2]->getPrice(), 0);
    EXPECT_EQ(table->getFeeItems()[3]->getId(), -1);
    EXPECT_EQ(table->getPrice(99), 0);
    EXPECT_EQ(table->getFeeItem(11, 1), nullptr);
}

TEST(FeeTable, FilesThatDoNotReadGiveAnEmptyTable) {
    for (const char* text : {"", "<data><feeinfo>", "<other/>", "not xml"}) {
        const auto table = kelno::pay::readFeeInfo(text);
        ASSERT_NE(table, nullptr) << text;
        EXPECT_TRUE(table->getFeeItems().empty()) << text;
    }
}

const char* const FEES = "<data><appid>a</appid><prjid>p</prjid>"
                         "<feeinfo><ID>1</ID><price>600</price><code>power5</code><desc>5 power</desc></feeinfo>"
                         "<feeinfo><ID>7</ID><price>0</price><code>free</code><desc>Free</desc></feeinfo>"
                         "</data>";

class PayTest : public OnlineFixture {
protected:
    void SetUp() override {
        OnlineFixture::SetUp();
        bundleFile("feedata_apple.xml", FEES);
        PayManager::setPayResultListener([this](PayParams params) { results.push_back(params); });
    }
    cocos2d::Scene* scene() { return cocos2d::Director::getInstance()->getRunningScene(); }
    int overlays() {
        int count = 0;
        for (cocos2d::Node* child : scene()->getChildren()) {
            count += child->getTag() == kelno::pay::StoreBridge::OVERLAY_TAG ? 1 : 0;
        }
        return count;
    }
    std::string product(const std::string& code) {
        return kelno::SysConfig::getInstance()->getPackageName() + "." + code;
    }
    // A stop of the process and a new start: the store, the pay manager, the purchases waiting for
    // answers and the results go (the store's file stays), the listener is set again, the pay
    // manager starts and the frames run.
    void restartPayServices(int frames) {
        SandboxStore::destroyInstance();
        PayManagerImplApple::destroyInstance();
        kelno::pay::StoreBridge::getInstance()->clearWaiting();
        PayManager::setPayResultListener([this](PayParams params) { results.push_back(params); });
        results.clear();
        PayManager::init();
        harness->runFrames(frames);
    }
    std::vector<PayParams> results;
};

TEST_F(PayTest, StoreAnswersBecomeResultsAndReasons) {
    struct Case {
        SandboxStore::Answer answer;
        int result;
        const char* reason;
        bool alert;
    };
    const Case cases[] = {
        {SandboxStore::Answer::Bought, 0, "支付成功", false},
        {SandboxStore::Answer::Cancelled, 2, "支付失败", false},
        {SandboxStore::Answer::Failed, 1, "支付失败", false},
        {SandboxStore::Answer::NoProduct, 1, "支付失败", true},
        {SandboxStore::Answer::RequestError, 1, "支付失败", true},
    };
    PayManager::init();
    for (const Case& c : cases) {
        results.clear();
        SandboxStore::getInstance()->queueAnswer(c.answer);
        PayManager::orderPay(1, "");
        EXPECT_EQ(overlays(), 1);
        harness->runFrames(3);
        ASSERT_EQ(results.size(), 1u) << SandboxStore::answerName(c.answer);
        EXPECT_EQ(results[0].getPayResult(), c.result) << SandboxStore::answerName(c.answer);
        EXPECT_EQ(results[0].getReason(), c.reason);
        EXPECT_EQ(results[0].getPayId(), 1);
        EXPECT_EQ(results[0].getPrice(), 600);
        EXPECT_EQ(results[0].getPayType(), 30);
        EXPECT_EQ(results[0].getCode(), "power5");
        EXPECT_EQ(overlays(), 0);
        const auto alerts = kelno::view::ViewHost::findViews("alert");
        EXPECT_EQ(alerts.size(), c.alert ? 1u : 0u) << SandboxStore::answerName(c.answer);
        for (kelno::view::OverlayView* alert : alerts) {
            alert->press("cancel");
        }
        // Only a purchase carries its transaction, which stays unfinished until the game has kept it.
        EXPECT_EQ(results[0].getOrderId().empty(), c.result != 0) << SandboxStore::answerName(c.answer);
        EXPECT_EQ(SandboxStore::getInstance()->getUnfinishedIds().size(), c.result == 0 ? 1u : 0u);
        PayManager::finishTransaction(results[0]);
        EXPECT_TRUE(SandboxStore::getInstance()->getUnfinishedIds().empty());
    }
    EXPECT_EQ(SandboxStore::getInstance()->getRequestedIds().back(), product("power5"));
}

TEST_F(PayTest, APayIdTheTableLacksFailsAtTheStoreWithPriceZero) {
    PayManager::init();
    PayManager::orderPay(42, "");
    harness->runFrames(3);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].getPayResult(), 1);
    EXPECT_EQ(results[0].getPrice(), 0);
    EXPECT_EQ(SandboxStore::getInstance()->getRequestedIds().back(), product(""));
    const auto alerts = kelno::view::ViewHost::findViews("alert");
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->getTexts()[0], "失败");
    EXPECT_EQ(alerts[0]->getTexts()[1], "对不起, 没有可购买产品, 请重试.");
}

TEST_F(PayTest, AnItemPricedZeroIsStillSold) {
    PayManager::init();
    PayManager::orderPay(7, "user-data-longer-than-sixteen");
    harness->runFrames(3);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].getPayResult(), 0);
    EXPECT_EQ(results[0].getCode(), "free");
    EXPECT_EQ(results[0].getUserData(), "user-data-longer");
}

TEST_F(PayTest, WithoutAFeeFileNothingHappens) {
    bundleFile("feedata_apple.xml", "");
    kelno::FileUtils::destroyInstance();
    PayManager::init();
    EXPECT_EQ(PayManager::getDefaultFeeInfo(), nullptr);
    PayManager::orderPay(1, "");
    harness->runFrames(3);
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(overlays(), 0);
}

TEST_F(PayTest, EachChannelReportReadsTheFeeFileAgain) {
    int changes = 0;
    PayManager::setFeeInfoChangedListener([&changes]() { ++changes; });
    PayManager::init();
    // The load without a channel record: an addition only.
    EXPECT_EQ(changes, 1);
    const auto first = PayManager::getDefaultFeeInfo();
    kelno::MMChnlManager::getInstance()->onMMChnlChanged(nullptr);
    // A removal and an addition; the new table replaces the old one.
    EXPECT_EQ(changes, 3);
    EXPECT_NE(PayManager::getDefaultFeeInfo(), first);
    // addFeeInfo alone keeps the table that is there.
    PayManagerImplApple::getInstance()->addFeeInfo(30, kelno::pay::readFeeInfo("<data/>"));
    EXPECT_EQ(PayManager::getDefaultFeeInfo()->getPrice(1), 600);
}

// Each answer goes to the purchase it answers, with that purchase's record, in whatever order the
// purchases were made and answered; a store answer that names no waiting purchase touches none.
TEST_F(PayTest, EachAnswerReachesItsOwnPurchase) {
    PayManager::init();
    SandboxStore::getInstance()->queueAnswer(SandboxStore::Answer::Cancelled);
    PayManager::orderPay(1, "first");
    PayManager::orderPay(7, "second");
    PayManager::orderPay(7, "second");
    EXPECT_EQ(overlays(), 3);
    harness->runFrames(3);
    EXPECT_EQ(overlays(), 0);
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0].getPayId(), 1);
    EXPECT_EQ(results[0].getUserData(), "first");
    EXPECT_EQ(results[0].getPayResult(), 2);
    for (std::size_t i : {1u, 2u}) {
        EXPECT_EQ(results[i].getPayId(), 7) << i;
        EXPECT_EQ(results[i].getUserData(), "second") << i;
        EXPECT_EQ(results[i].getPayResult(), 0) << i;
    }
    EXPECT_TRUE(kelno::pay::StoreBridge::getInstance()->getWaitingNames().empty());
    // A failure for a purchase nobody waits for reaches nobody.
    results.clear();
    PayManager::orderPay(1, "third");
    kelno::pay::StoreBridge::getInstance()->onResult(1, "nobody/x");
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(overlays(), 1);
    harness->runFrames(3);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].getUserData(), "third");
}

TEST_F(PayTest, AnAnswerAfterTheScreenChangedStillReachesTheGame) {
    PayManager::init();
    PayManager::orderPay(1, "");
    EXPECT_EQ(overlays(), 1);
    // The dialog's screen goes away with the overlay before the store answers.
    harness->runWithScene(cocos2d::Scene::create());
    harness->runFrames(3);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].getPayResult(), 0);
    EXPECT_EQ(overlays(), 0);
    // A transaction the store delivers again, with no purchase waiting for it, reaches the game as a
    // success of the item of its product.
    SandboxStore::getInstance()->redeliverLastPurchase();
    harness->runFrames(1);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[1].getPayId(), 1);
    EXPECT_EQ(results[1].getPayResult(), 0);
    EXPECT_EQ(results[1].getPrice(), 600);
}

// A purchase the game has not finished is on the store's file before the game hears of it, and the
// next start delivers it again, as the success of its item with the purchase's user data and the
// same transaction, until the game finishes it. A later purchase has another transaction id.
TEST_F(PayTest, APurchaseNotFinishedIsDeliveredAgainAtTheNextStart) {
    PayManager::init();
    PayManager::orderPay(1, "7:4");
    harness->runFrames(3);
    ASSERT_EQ(results.size(), 1u);
    const std::string transaction = results[0].getOrderId();
    ASSERT_FALSE(transaction.empty());
    const std::string file = testsupport::readFile(documents.file(SandboxStore::FILE_NAME));
    EXPECT_NE(file.find(" " + product("power5") + " "), std::string::npos);
    for (int start = 0; start < 2; ++start) {
        restartPayServices(1);
        ASSERT_EQ(results.size(), 1u) << start;
        EXPECT_EQ(results[0].getPayResult(), 0);
        EXPECT_EQ(results[0].getPayId(), 1);
        EXPECT_EQ(results[0].getPrice(), 600);
        EXPECT_EQ(results[0].getUserData(), "7:4");
        EXPECT_EQ(results[0].getOrderId(), transaction);
        EXPECT_EQ(overlays(), 0);
    }
    PayManager::finishTransaction(results[0]);
    restartPayServices(2);
    EXPECT_TRUE(results.empty());
    PayManager::orderPay(1, "8:4");
    harness->runFrames(3);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_NE(results[0].getOrderId(), transaction);
}

// Whatever became of the store's file (lost, too large and kept aside, written over, or holding the
// last number an earlier version counted to), a new purchase gets a transaction id that no earlier
// purchase had: the game takes an id it has granted for a purchase already kept.
TEST_F(PayTest, TransactionIdsAreNeverGivenTwice) {
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> change;
    };
    const Case cases[] = {
        {"lost", [](const std::string& path) { ::unlink(path.c_str()); }},
        {"too large", [](const std::string& path) { testsupport::writeFile(path, std::string(2 << 20, '#')); }},
        {"written over", [](const std::string& path) { testsupport::writeFile(path, "whatever\n"); }},
        {"counted to the end", [](const std::string& path) { testsupport::writeFile(path, "next 2000000000\n"); }},
        // Each case's change is seen by the next case's purchase: this one's by a last purchase.
        {"left as it was", [](const std::string&) {}},
    };
    const std::string path = documents.file(SandboxStore::FILE_NAME);
    std::set<std::string> given;
    PayManager::init();
    for (const Case& c : cases) {
        PayManager::orderPay(1, "1:1");
        harness->runFrames(3);
        ASSERT_EQ(results.size(), 1u) << c.name;
        const std::string id = results[0].getOrderId();
        EXPECT_TRUE(SandboxStore::isTransactionId(id)) << c.name << ": " << id;
        EXPECT_TRUE(given.insert(id).second) << c.name << ": " << id << " was given before";
        PayManager::finishTransaction(results[0]);
        c.change(path);
        restartPayServices(1);
    }
}

// Files of earlier versions numbered their transactions: those ids read as they are, also next to the
// last number such a version could count to, and no line of such a file is taken for damage.
TEST_F(PayTest, NumberedTransactionsOfEarlierFilesStillRead) {
    const std::string path = documents.file(SandboxStore::FILE_NAME);
    testsupport::writeFile(path, "# an earlier version's file\nnext 2000000001\npurchased 2000000000 " +
                                     product("power5") + " 1/3:9\n");
    PayManager::init();
    harness->runFrames(1);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].getOrderId(), "2000000000");
    EXPECT_FALSE(testsupport::fileExists(path + ".bad"));
    PayManager::finishTransaction(results[0]);
    EXPECT_TRUE(SandboxStore::getInstance()->getUnfinishedIds().empty());
    restartPayServices(1);
    EXPECT_TRUE(results.empty());
}

// A store that cannot write its file down cannot record a payment: it does not take it, and the
// purchase fails as it does at a store that cannot complete a payment. (A folder where the file's
// temporary copy is to be written makes every write of it fail, also for the super-user.)
TEST_F(PayTest, APaymentTheStoreCannotRecordIsNotTaken) {
    const std::string path = documents.file(SandboxStore::FILE_NAME);
    ASSERT_EQ(::mkdir((path + ".tmp").c_str(), 0755), 0);
    PayManager::init();
    PayManager::orderPay(1, "1:1");
    harness->runFrames(3);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].getPayResult(), 1);
    EXPECT_EQ(results[0].getReason(), "支付失败");
    EXPECT_TRUE(results[0].getOrderId().empty());
    EXPECT_TRUE(SandboxStore::getInstance()->getUnfinishedIds().empty());
    EXPECT_EQ(overlays(), 0);
    ::rmdir((path + ".tmp").c_str());
    restartPayServices(2);
    EXPECT_TRUE(results.empty());
    // Once the file can be written, purchases go through again.
    PayManager::orderPay(1, "1:2");
    harness->runFrames(3);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].getPayResult(), 0);
}

// A store whose writable folder is no longer the one the game holds (moved, and another put in its
// place, while the game runs: a second game may hold that one) takes no payment: nobody is asked, the
// purchase fails, and the store's file is written in neither folder.
TEST_F(PayTest, AStoreWhoseFolderIsNoLongerTheGamesTakesNoPayment) {
    struct Held {
        explicit Held(const std::string& path) : fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
            cocos2d::HeldFolder::hold(path, fd, nullptr);
        }
        ~Held() {
            cocos2d::HeldFolder::forget();
            ::close(fd);
        }
        int fd;
    } held(documents.path());
    ASSERT_GE(held.fd, 0);
    PayManager::init();
    SandboxStore::getInstance()->setDefaultAnswer(SandboxStore::Answer::Ask);
    testsupport::TempDir moved;
    std::filesystem::rename(documents.path(), moved.file("saves"));
    std::filesystem::create_directory(documents.path());
    PayManager::orderPay(1, "1:1");
    harness->runFrames(3);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].getPayResult(), 1);
    EXPECT_TRUE(kelno::view::ViewHost::findViews("store").empty());
    EXPECT_TRUE(SandboxStore::getInstance()->getUnfinishedIds().empty());
    EXPECT_FALSE(testsupport::fileExists(documents.file(SandboxStore::FILE_NAME)));
    EXPECT_FALSE(testsupport::fileExists(moved.file(std::string("saves/") + SandboxStore::FILE_NAME)));
}

// Lines of the store's file that do not read are skipped with a log line; the others are kept.
TEST_F(PayTest, DamagedLinesOfTheStoresFileAreSkipped) {
    const std::string item = product("power5");
    testsupport::writeFile(documents.file(SandboxStore::FILE_NAME),
                           "next 40\npurchased 12 " + item + " 1/3:9\npurchased x,y " + item +
                               "\npurchased 13\npurchased 14 " + item + " a%zz\nwhatever\n");
    PayManager::init();
    harness->runFrames(1);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].getOrderId(), "12");
    EXPECT_EQ(results[0].getUserData(), "3:9");
    PayManager::orderPay(1, "");
    harness->runFrames(3);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_TRUE(SandboxStore::isTransactionId(results[1].getOrderId())) << results[1].getOrderId();
    EXPECT_NE(results[1].getOrderId(), "12");
}

// The file with damaged lines is kept aside as it was, once: the store's own file then holds what it
// read, so a later start neither copies it again nor loses a purchase it can read.
TEST_F(PayTest, AStoresFileWithDamagedLinesIsKeptAsideOnce) {
    const std::string path = documents.file(SandboxStore::FILE_NAME);
    const std::string text = "next 40\npurchased 12 " + product("power5") + " 1/3:9\nwhatever\n";
    testsupport::writeFile(path, text);
    for (int start = 0; start < 2; ++start) {
        restartPayServices(1);
        ASSERT_EQ(results.size(), 1u) << start;
        EXPECT_EQ(results[0].getOrderId(), "12") << start;
    }
    EXPECT_EQ(testsupport::readFile(path + ".bad"), text);
    EXPECT_FALSE(testsupport::fileExists(path + ".bad.2"));
    EXPECT_EQ(testsupport::readFile(path).find("whatever"), std::string::npos);
}

// A file that is there but cannot be read may hold purchases not yet granted: a run that cannot read
// it writes nothing over it, and so takes no payment (a purchase fails), and the next start that can
// read it delivers them.
TEST_F(PayTest, AStoresFileThatCannotBeReadIsNotWrittenOver) {
    const std::string path = documents.file(SandboxStore::FILE_NAME);
    testsupport::writeFile(path, "next 40\npurchased 12 " + product("power5") + " 1/3:9\n");
    SandboxStore::destroyInstance();
    ::chmod(bundle.path().c_str(), 0755);
    ::chmod(documents.path().c_str(), 0777);
    ::chmod(path.c_str(), 0);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Permissions do not hold for the super-user: the run takes another user's identity.
    EXPECT_EXIT(
        {
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
                std::exit(2);
            }
            struct stat unread {};
            struct stat after {};
            bool ok = ::stat(path.c_str(), &unread) == 0;
            PayManager::init();
            PayManager::orderPay(1, "5:1");
            harness->runFrames(3);
            ok = ok && results.size() == 1 && results[0].getPayResult() == 1;
            // The same file, neither replaced nor changed.
            ok = ok && ::stat(path.c_str(), &after) == 0 && after.st_ino == unread.st_ino &&
                 after.st_size == unread.st_size && after.st_mtim.tv_sec == unread.st_mtim.tv_sec &&
                 after.st_mtim.tv_nsec == unread.st_mtim.tv_nsec;
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    ::chmod(path.c_str(), 0644);
    restartPayServices(1);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].getOrderId(), "12");
}

TEST_F(PayTest, TheSandboxAsksThePlayerInTheWindow) {
    PayManager::init();
    SandboxStore::getInstance()->setDefaultAnswer(SandboxStore::Answer::Ask);
    for (const char* button : {"buy", "cancel", "fail"}) {
        results.clear();
        PayManager::orderPay(1, "");
        harness->runFrames(3);
        EXPECT_TRUE(results.empty());
        const auto panels = kelno::view::ViewHost::findViews("store", "sandbox");
        ASSERT_EQ(panels.size(), 1u);
        EXPECT_EQ(panels[0]->getButtonNames(), (std::vector<std::string>{"buy", "cancel", "fail"}));
        EXPECT_EQ(panels[0]->getTexts()[1], "5 power");
        ASSERT_TRUE(panels[0]->press(button));
        harness->runFrames(1);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].getPayResult(), std::string(button) == "buy"      ? 0
                                             : std::string(button) == "cancel" ? 2
                                                                               : 1);
        EXPECT_TRUE(kelno::view::ViewHost::findViews("store").empty());
    }
}

TEST_F(PayTest, ThePanelTakesTouchesBeforeTheGame) {
    PayManager::init();
    SandboxStore::getInstance()->setDefaultAnswer(SandboxStore::Answer::Ask);
    PayManager::orderPay(1, "");
    harness->runFrames(3);
    const auto panels = kelno::view::ViewHost::findViews("store");
    ASSERT_EQ(panels.size(), 1u);
    // A tap on the drawn "buy" button buys.
    const cocos2d::Rect box = panels[0]->getBoundingBox();
    const cocos2d::Size design = cocos2d::Director::getInstance()->getWinSize();
    const float scale = design.height / kelno::view::ViewHost::getScreenSize().height;
    const cocos2d::Rect frame = panels[0]->getFrame();
    // The buy button: 6 % in, at 68 % to 88 % of the height from the top.
    const cocos2d::Vec2 buy(box.getMinX() + frame.size.width * 0.1f * scale, box.getMinY() + box.size.height * 0.2f);
    harness->tap(buy);
    harness->runFrames(1);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].getPayResult(), 0);
}

class GiftSequenceTest : public PayTest {
protected:
    void useChannel(const std::string& children) {
        bundleFile("MMChnl.xml", "<response><Debug>1</Debug>" + children + "</response>");
        kelno::MMChnlManager::getInstance()->init();
    }
    std::int64_t now = 1773489600LL * 1000000;
};

TEST_F(GiftSequenceTest, TheWindowHoldsGiftsBackForThreeMinutesAfterTheFirstStart) {
    kelno::ServiceClock::setWallMicrosSource([this]() { return now; });
    useChannel("<giftSequence>3,5,7</giftSequence>");
    PayManager::init();
    EXPECT_EQ(kelno::Prefs::getInstance()->getInt64("GiftCtrlStartTimeMills", 0), now / 1000);
    EXPECT_EQ(PayManager::getGiftSequence(1), 0);
    now += 180LL * 1000000;
    EXPECT_EQ(PayManager::getGiftSequence(1), 0);
    now += 1;
    EXPECT_EQ(PayManager::getGiftSequence(1), 3);
    // A later start keeps the stored time.
    PayManagerImplApple::destroyInstance();
    PayManager::init();
    EXPECT_EQ(PayManager::getGiftSequence(2), 5);
    // A clock set back before the first start ends the window too.
    now -= 10LL * 60 * 1000000;
    EXPECT_EQ(PayManager::getGiftSequence(3), 7);
}

TEST_F(GiftSequenceTest, PositionsPickTheirItemOrTheLastOne) {
    kelno::Prefs::getInstance()->setInt64("GiftCtrlStartTimeMills", 1000);
    struct Case {
        std::string sequence;
        int position;
        int gift;
    };
    const Case cases[] = {
        {"3,5,7", 1, 3}, {"3,5,7", 2, 5}, {"3,5,7", 3, 7}, {"3,5,7", 4, 7}, {"3,5,7", 0, 7},   {"3,5,7", -2, 7},
        {"", 6, 6},      {"4", 1, 4},     {"4", 9, 4},     {"1,2,", 3, 0},  {" 12x,b", 1, 12}, {" 12x,b", 2, 0},
    };
    for (const Case& c : cases) {
        kelno::MMChnlManager::destroyInstance();
        PayManagerImplApple::destroyInstance();
        useChannel("<giftSequence>" + c.sequence + "</giftSequence>");
        PayManager::init();
        EXPECT_EQ(PayManager::getGiftSequence(c.position), c.gift) << c.sequence << " @" << c.position;
    }
}

} // namespace
