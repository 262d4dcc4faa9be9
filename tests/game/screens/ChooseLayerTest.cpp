// The level choice screen: entry by argument, the content half a second later, the power bar with
// its refill, the buttons that stay dead until the chapter pages are ready, the locked hero and
// research buttons, the gift boxes, the hand hint and the way back to the main menu.
#include "ScreenFixture.h"

#include "BaseDialogLayer.h"
#include "BuyPowerLayer.h"
#include "ChooseLayer.h"
#include "ChooseLayerBgManager.h"
#include "ChooseLayerLevelNode.h"
#include "ChooseLayerMenuItem.h"
#include "GameLevelLayer.h"
#include "HeroDetailLayer.h"
#include "LayerManager.h"
#include "LoadingLayer.h"
#include "MainLayer.h"
#include "MessageCenter.h"
#include "PigCoinWidget.h"
#include "ShadeLayer.h"
#include "ShopLayer.h"
#include "TimeLimitGiftLayer.h"
#include "ZyButton.h"
#include "Zy_Utils.h"

#include "KelnoServer.h"

#include "kelno/channel/MMChnlManager.h"
#include "kelno/core/Prefs.h"
#include "kelno/pay/PayManager.h"
#include "kelno/pay/PayManagerImplApple.h"

#include "cocostudio/CocoStudio.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

USING_NS_CC;

namespace {

using screentest::ScreenTest;

class ChooseLayerTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        standInFrames({"choose_but1.png", "choose_but2.png", "choose_but3.png", "choose_back.png",
                       "choose_navigation.png", "choose_lottery.png", "choose_level_reward.png", "choose_video_btn.png",
                       "choose_presentbox0.png", "choose_presentbox2.png", "choose_presentbox3.png"},
                      60, 60);
        standInFrame("hole_power.png", 180, 50);
        standInFrame("choose_cirrus.png", 300, 90);
        // Back from a battle: no entry zoom, no tutorial, no gift offer.
        utils()->setIntegerForKey("k13", 1);
        runEmptyScene();
    }
    Zy_Utils* utils() { return Zy_Utils::getInstance(); }
    ChooseLayer* enterChoice(int arg, float seconds = 0.7f) {
        enterScreen(LayerManager::SCREEN_CHOOSE, arg);
        runFor(seconds);
        return currentScreen<ChooseLayer>();
    }
    void setPrices(const std::vector<int>& payIds) {
        std::string fees = "<data><appid>a</appid>";
        for (int id : payIds) {
            fees += "<feeinfo><ID>" + std::to_string(id) + "</ID><price>600</price><code>c</code><desc>d</desc></feeinfo>";
        }
        bundleFile("feedata_apple.xml", fees + "</data>");
        kelno::pay::PayManagerImplApple::destroyInstance();
        kelno::pay::PayManager::init();
    }
    static std::string sourceFile(const std::string& relative) {
        std::ifstream in(std::string(TDGAME_SOURCE_DIR) + "/" + relative, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The channel record of the text, read as the game reads its own file at start; the pay manager
    // started with the fee file in place, long after the first start (the minutes without gifts over).
    void startWithChannel(const std::string& channel) {
        bundleGameConfig(); // the packs' items
        bundleFile("MMChnl.xml", channel);
        kelno::MMChnlManager::destroyInstance();
        kelno::MMChnlManager::getInstance()->init();
        kelno::Prefs::getInstance()->setInt64("GiftCtrlStartTimeMills", 1000);
        kelno::pay::PayManagerImplApple::destroyInstance();
        kelno::pay::PayManager::init();
        // The tutorial is behind the player; the day's videos as the new-day reset leaves them.
        utils()->setIntegerForKey("k5", 1);
        for (const auto& [key, count] :
             {std::make_pair("k364", 2), std::make_pair("k365", 2), std::make_pair("k370", 25)}) {
            utils()->setIntegerForKey(key, count);
        }
    }
    // Whether a gift pack holds a claim the player can still make today.
    bool hasClaimLeft(const TimeLimitGiftLayer* gift) {
        const int kind = gift->getKind();
        const char* counter = kind == 0 || kind == 5 ? "k364" : kind == 2 || kind == 7 ? "k365" : nullptr;
        return counter != nullptr && utils()->getVideoCount(counter) >= 1;
    }
};

TEST_F(ChooseLayerTest, AWinningEntryShadesTheScreenUntilTheAfterWinAnimation) {
    for (int arg : {-1, 0, 1}) {
        utils()->setCurLevel(103);
        ASSERT_EQ(LayerManager::getInstance()->changeLayer(LayerManager::SCREEN_CHOOSE, arg), 1);
        ChooseLayer* screen = currentScreen<ChooseLayer>();
        Node* shade = screen->getChildByTag(ChooseLayer::TAG_SHADE);
        EXPECT_EQ(shade != nullptr, arg >= 0) << arg;
        if (shade != nullptr) {
            EXPECT_NE(dynamic_cast<ShadeLayer*>(shade), nullptr);
            EXPECT_EQ(shade->getLocalZOrder(), ChooseLayer::SHADE_Z);
        }
        runFrames(1);
    }
}

TEST_F(ChooseLayerTest, TheContentReplacesTheLoadingCoverHalfASecondAfterEntry) {
    ChooseLayer* screen = enterChoice(-1, 0.45f);
    EXPECT_NE(fwtest::findChild<LoadingLayer>(screen), nullptr);
    EXPECT_EQ(screen->getLevelLayer(), nullptr);
    runFor(0.1f);
    EXPECT_EQ(fwtest::findChild<LoadingLayer>(screen), nullptr);
    ASSERT_NE(screen->getLevelLayer(), nullptr);
    for (int tag : {ChooseLayer::TAG_HERO, ChooseLayer::TAG_RESEARCH, ChooseLayer::TAG_SHOP, ChooseLayer::TAG_BACK,
                    ChooseLayer::TAG_POWER_BAR, ChooseLayer::TAG_LEFT_ARROW, ChooseLayer::TAG_RIGHT_ARROW,
                    ChooseLayer::TAG_LEVEL_REWARD}) {
        EXPECT_NE(screen->getChildByTag(tag), nullptr) << tag;
    }
    EXPECT_EQ(screen->getChildByTag(ChooseLayer::TAG_BACK)->getPosition(), Vec2(38, 600));
    EXPECT_EQ(screen->getChildByTag(ChooseLayer::TAG_RIGHT_ARROW)->getPosition(), Vec2(1136 - 40, 301));
    EXPECT_EQ(screen->getChildByTag(ChooseLayer::TAG_LEFT_ARROW)->getScaleX(), -1);
}

TEST_F(ChooseLayerTest, PowerRefillsOnEntryByWholePeriodsOfUptime) {
    struct Case {
        int power;
        int secondsAgo;
        int expectedPower;
        int expectedStartShift; // -1: the clock stopped (0)
    };
    const Case cases[] = {{2, 1000, 3, 900}, {2, 2000, 4, 1800}, {3, 2000, 5, -1}, {2, 500, 2, 0}};
    for (const Case& c : cases) {
        const int now = 100000;
        const int start = now - c.secondsAgo;
        utils()->setIntegerForKey("k18", c.power);
        utils()->setIntegerForKey("k28", start);
        setBootSeconds(now);
        ASSERT_EQ(LayerManager::getInstance()->changeLayer(LayerManager::SCREEN_CHOOSE, -1), 1);
        EXPECT_EQ(utils()->getPower(), c.expectedPower) << c.power << " " << c.secondsAgo;
        EXPECT_EQ(utils()->getIntegerForKey("k28", -1), c.expectedStartShift < 0 ? 0 : start + c.expectedStartShift)
            << c.power << " " << c.secondsAgo;
        runFrames(1);
    }
}

TEST_F(ChooseLayerTest, TheCountdownShowsTheTimeToTheNextPointAndStopsAtFive) {
    setBootSeconds(50000);
    utils()->setIntegerForKey("k18", 3);
    utils()->setIntegerForKey("k28", 50000);
    ChooseLayer* screen = enterChoice(-1, 0.55f);
    ASSERT_TRUE(screen->isPowerCountdownShown());
    EXPECT_EQ(screen->getPowerCountdownText(), "00:15:00");
    setBootSeconds(50000 + 899);
    runFor(1.05f);
    EXPECT_EQ(screen->getPowerCountdownText(), "00:00:01");
    setBootSeconds(50000 + 1800);
    runFor(1.05f);
    EXPECT_EQ(utils()->getPower(), 5);
    EXPECT_FALSE(screen->isPowerCountdownShown());
    EXPECT_EQ(utils()->getIntegerForKey("k28", -1), 0);
}

TEST_F(ChooseLayerTest, ThePowerBarFollowsThePowerMessageAfterThePosterReturns) {
    utils()->setIntegerForKey("k18", 6);
    ChooseLayer* screen = enterChoice(-1);
    Node* bar = screen->getChildByTag(ChooseLayer::TAG_POWER_BAR);
    auto* count = dynamic_cast<Label*>(bar->getChildByTag(ChooseLayer::TAG_POWER_COUNT));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->getString(), "6");
    EXPECT_FALSE(screen->isPowerCountdownShown());
    utils()->addPower(-3);
    EXPECT_EQ(count->getString(), "6");
    runFrames(1);
    EXPECT_EQ(count->getString(), "3");
    EXPECT_TRUE(screen->isPowerCountdownShown());

    // Unlimited power: no "+", a dead bar and the infinity sign in place of the count.
    utils()->setIntegerForKey("k20", 1);
    MessageCenter::getInstance()->postMessage(MSG_POWER);
    runFrames(1);
    EXPECT_EQ(bar->getChildByTag(ChooseLayer::TAG_POWER_COUNT), nullptr);
    EXPECT_EQ(bar->getChildByTag(ChooseLayer::TAG_POWER_PLUS), nullptr);
    EXPECT_FALSE(static_cast<ZyButton*>(bar)->isTouchEnabled());
    EXPECT_FALSE(screen->isPowerCountdownShown());
}

TEST_F(ChooseLayerTest, EnteringWithUnlimitedPowerShowsItsSignAndNoCountdown) {
    // Power 3 with a refill period running when the power became unlimited.
    setBootSeconds(50000);
    utils()->setIntegerForKey("k18", 3);
    utils()->setIntegerForKey("k28", 49900);
    utils()->setIntegerForKey("k20", 1);
    ChooseLayer* screen = enterChoice(-1);
    Node* bar = screen->getChildByTag(ChooseLayer::TAG_POWER_BAR);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getChildByTag(ChooseLayer::TAG_POWER_COUNT), nullptr);
    EXPECT_EQ(bar->getChildByTag(ChooseLayer::TAG_POWER_PLUS), nullptr);
    EXPECT_FALSE(static_cast<ZyButton*>(bar)->isTouchEnabled());
    EXPECT_FALSE(screen->isPowerCountdownShown());
    EXPECT_EQ(utils()->getIntegerForKey("k28", -1), 0);
    setBootSeconds(50000 + 1800);
    runFor(1.05f);
    EXPECT_EQ(utils()->getPower(), 3);
    EXPECT_FALSE(screen->isPowerCountdownShown());
}

TEST_F(ChooseLayerTest, ButtonsAreDeadUntilTheChapterPagesAreReady) {
    ChooseLayer* screen = enterChoice(-1, 0.55f);
    ASSERT_FALSE(screen->isTouchReady());
    const std::size_t sounds = effectsPlayed().size();
    tapNode(screen->getChildByTag(ChooseLayer::TAG_SHOP));
    EXPECT_EQ(fwtest::findChild<ShopLayer>(screen), nullptr);
    EXPECT_EQ(effectsPlayed().size(), sounds);
    runFor(0.15f);
    ASSERT_TRUE(screen->isTouchReady());
    tapNode(screen->getChildByTag(ChooseLayer::TAG_SHOP));
    int z = 0;
    ShopLayer* shop = fwtest::findChild<ShopLayer>(screen, &z);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(z, ChooseLayer::DIALOG_Z);
    EXPECT_EQ(shop->getTag(), ChooseLayer::TAG_DIALOG);
    EXPECT_EQ(effectsPlayed().size(), sounds + 1);
}

TEST_F(ChooseLayerTest, TheHeroAndResearchButtonsOpenWithProgress) {
    struct Case {
        int highest;
        bool heroOpen;
        bool researchOpen;
    };
    const Case cases[] = {{101, false, false}, {102, true, false}, {104, true, true}};
    for (const Case& c : cases) {
        utils()->setIntegerForKey("k17", c.highest);
        ChooseLayer* screen = enterChoice(-1);
        auto* hero = static_cast<ZyButton*>(screen->getChildByTag(ChooseLayer::TAG_HERO));
        auto* research = static_cast<ZyButton*>(screen->getChildByTag(ChooseLayer::TAG_RESEARCH));
        EXPECT_EQ(hero->isTouchEnabled(), c.heroOpen) << c.highest;
        EXPECT_EQ(research->isTouchEnabled(), c.researchOpen) << c.highest;
        EXPECT_EQ(hero->getChildrenCount() == 0, c.heroOpen) << c.highest; // the lock picture
        tapNode(hero);
        EXPECT_EQ(fwtest::findChild<HeroDetailLayer>(screen) != nullptr, c.heroOpen) << c.highest;
    }
}

TEST_F(ChooseLayerTest, GiftBoxesStandInARowForThePricedOffers) {
    struct Case {
        std::vector<int> payIds;
        std::vector<std::pair<int, float>> boxes; // tag, x
    };
    const Case cases[] = {
        {{14, 12, 35}, {{20, 70}, {22, 180}, {23, 290}}},
        {{12, 35}, {{22, 70}, {23, 180}}},
        {{}, {}},
    };
    bundleGameConfig();
    for (const Case& c : cases) {
        setPrices(c.payIds);
        ChooseLayer* screen = enterChoice(-1);
        for (int tag : {20, 21, 22, 23}) {
            Node* box = screen->getChildByTag(tag);
            auto wanted = std::find_if(c.boxes.begin(), c.boxes.end(), [tag](auto& b) { return b.first == tag; });
            ASSERT_EQ(box != nullptr, wanted != c.boxes.end()) << tag;
            if (box != nullptr) {
                EXPECT_EQ(box->getPosition(), Vec2(wanted->second, 60)) << tag;
            }
        }
    }
    // A box opens the time-limited gift of its number.
    setPrices({35});
    ChooseLayer* screen = enterChoice(-1);
    tapNode(screen->getChildByTag(23));
    TimeLimitGiftLayer* gift = fwtest::findChild<TimeLimitGiftLayer>(screen);
    ASSERT_NE(gift, nullptr);
    EXPECT_EQ(gift->getKind(), 3);
}

TEST_F(ChooseLayerTest, TheHandPointsAtTheHighestLevelWhileNoDialogIsOpen) {
    utils()->setIntegerForKey("k17", 109);
    utils()->setCurLevel(109);
    ChooseLayer* screen = enterChoice(-1);
    ASSERT_TRUE(screen->isTouchReady());
    // No hand armature is loaded here; the hint's clock is what is checked.
    runFor(6.1f);
    EXPECT_EQ(screen->getHintInterval(), ChooseLayer::LATER_HINT_SECONDS);

    // A dialog keeps the count at zero.
    ChooseLayer* again = enterChoice(-1);
    again->addChild(Layer::create(), ChooseLayer::DIALOG_Z, ChooseLayer::TAG_DIALOG);
    runFor(8);
    EXPECT_EQ(again->getHintInterval(), ChooseLayer::FIRST_HINT_SECONDS);
}

TEST_F(ChooseLayerTest, AnArrowWithNoChapterBeyondItIsFaded) {
    struct Case {
        int level;
        GLubyte left;
        GLubyte right;
    };
    const GLubyte faded = ChooseLayer::END_ARROW_OPACITY;
    const Case cases[] = {{101, faded, 255}, {305, 255, 255}, {601, 255, faded}};
    for (const Case& c : cases) {
        utils()->setCurLevel(c.level);
        ChooseLayer* screen = enterChoice(-1);
        EXPECT_EQ(screen->getChildByTag(ChooseLayer::TAG_LEFT_ARROW)->getOpacity(), c.left) << c.level;
        EXPECT_EQ(screen->getChildByTag(ChooseLayer::TAG_RIGHT_ARROW)->getOpacity(), c.right) << c.level;
    }
    // On the last chapter the faded arrow turns no page; the other arrow turns one and both light up.
    ChooseLayer* screen = currentScreen<ChooseLayer>();
    Node* right = screen->getChildByTag(ChooseLayer::TAG_RIGHT_ARROW);
    tapNode(right);
    runFor(1.3f);
    EXPECT_EQ(screen->getLevelLayer()->getCurrentPage(), 6);
    EXPECT_EQ(right->getOpacity(), faded);
    tapNode(screen->getChildByTag(ChooseLayer::TAG_LEFT_ARROW));
    runFor(1.3f);
    EXPECT_EQ(screen->getLevelLayer()->getCurrentPage(), 5);
    EXPECT_EQ(right->getOpacity(), 255);
}

TEST_F(ChooseLayerTest, BackLeadsToTheMainMenuAndThePowerBarToThePowerShop) {
    ChooseLayer* screen = enterChoice(-1);
    tapNode(screen->getChildByTag(ChooseLayer::TAG_POWER_BAR));
    EXPECT_NE(fwtest::findChild<BuyPowerLayer>(screen), nullptr);
    screen->removeChildByTag(ChooseLayer::TAG_DIALOG);
    tapNode(screen->getChildByTag(ChooseLayer::TAG_BACK));
    EXPECT_EQ(LayerManager::getInstance()->getLayerType(), LayerManager::SCREEN_MAIN);
}

TEST_F(ChooseLayerTest, TheFreeGemsButtonNeedsTodaysVideosAndAReadyAd) {
    utils()->setIntegerForKey("k36", 0);
    EXPECT_EQ(enterChoice(-1)->getChildByTag(ChooseLayer::TAG_FREE_GEMS), nullptr);
    utils()->setIntegerForKey("k36", 1);
    ChooseLayer* screen = enterChoice(-1, 1.6f);
    Node* button = screen->getChildByTag(ChooseLayer::TAG_FREE_GEMS);
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isVisible()); // no ad network is ready here
}

// The channel records the game comes with (its own file and the local server's reply), with the
// shipped fee file: once the first minutes without gifts are over, what the level choice opens by
// itself on the entries from the main menu is a pack with a claim left, never one whose free button
// is used up (the starter pack, the pig-coin pack).
TEST_F(ChooseLayerTest, TheShippedChannelsOpenNoPackWithNothingToClaimByItself) {
    bundleFile("feedata_apple.xml", sourceFile("assets/bundle/feedata_apple.xml"));
    const std::pair<const char*, std::string> channels[] = {
        {"the game's channel file", sourceFile("assets/bundle/MMChnl.xml")},
        {"the local server's reply", kelnoserver::channelReply("http://127.0.0.1:8080", 0)}};
    for (const auto& [name, channel] : channels) {
        SCOPED_TRACE(name);
        ASSERT_NE(channel.find("<giftSequence>"), std::string::npos);
        startWithChannel(channel);
        utils()->setIntegerForKey("k_n", 0);
        int offers = 0;
        for (int entry = 0; entry < 3; ++entry) {
            utils()->setIntegerForKey("k13", 0); // from the main menu: the entry zoom, then the offer
            ChooseLayer* screen = enterChoice(-1, 4.0f);
            ASSERT_NE(screen, nullptr);
            if (const TimeLimitGiftLayer* gift = fwtest::findChild<TimeLimitGiftLayer>(screen)) {
                ++offers;
                EXPECT_TRUE(hasClaimLeft(gift)) << "entry " << entry << " opened kind " << gift->getKind();
            }
        }
        EXPECT_GE(offers, 1) << "the offers still come";
    }
}

// The king's pack the game's channel offers on the entries from the main menu opens by itself only
// while it has something to give: not once the day's two claims are used, nor once the day's
// videos are. Its box still opens it, showing no claim left.
TEST_F(ChooseLayerTest, APackWithNothingToGiveTodayOpensOnlyFromItsBox) {
    bundleFile("feedata_apple.xml", sourceFile("assets/bundle/feedata_apple.xml"));
    const struct {
        const char* name;
        int claims;
        int videos;
        bool opens;
    } cases[] = {
        {"two claims left", 2, 25, true},
        {"the day's claims used", 0, 23, false},
        {"the day's videos used", 2, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startWithChannel(sourceFile("assets/bundle/MMChnl.xml"));
        utils()->setIntegerForKey("k_n", 1);
        utils()->setIntegerForKey("k364", c.claims);
        utils()->setIntegerForKey("k370", c.videos);
        utils()->setIntegerForKey("k13", 0); // from the main menu: the entry zoom, then the offer
        ChooseLayer* screen = enterChoice(-1, 4.0f);
        ASSERT_NE(screen, nullptr);
        const TimeLimitGiftLayer* offered = fwtest::findChild<TimeLimitGiftLayer>(screen);
        ASSERT_EQ(offered != nullptr, c.opens);
        if (offered != nullptr) {
            EXPECT_EQ(offered->getKind(), 0);
            continue;
        }
        tapNode(screen->getChildByTag(ChooseLayer::TAG_GIFT_BOX));
        const TimeLimitGiftLayer* asked = fwtest::findChild<TimeLimitGiftLayer>(screen);
        ASSERT_NE(asked, nullptr) << "the king's box opens its pack";
        EXPECT_EQ(asked->getKind(), 0);
        EXPECT_EQ(asked->getRemainingCount(), 0);
    }
}

// The offer that opens by itself stays away once the player is busy: a dialog open over the screen,
// or a touch anywhere (whatever took it), since the screen was entered. Untouched, it opens.
TEST_F(ChooseLayerTest, TheGiftOfferStaysAwayOnceThePlayerIsBusy) {
    setPrices({12, 14});
    startWithChannel("<response><giftSequence>0,2,10</giftSequence></response>");
    utils()->setIntegerForKey("k_n", 1);
    auto level = [](ChooseLayer* screen, int id) -> Node* {
        return screen->getLevelLayer()->getManager()->getLevelNode()->getItem(id);
    };
    bool held = false;
    struct Case {
        const char* name;
        std::function<void(ChooseLayer*)> act;
        bool offered;
    };
    const Case cases[] = {
        {"untouched", [](ChooseLayer*) {}, true},
        {"a level's start dialog open", [&](ChooseLayer* screen) { tapNode(level(screen, 101)); }, false},
        {"a finger held on a level",
         [&](ChooseLayer* screen) {
             Node* button = level(screen, 101);
             const Size size = button->getContentSize();
             harness->touchBegan(button->convertToWorldSpace(Vec2(size.width / 2, size.height / 2)));
             held = true;
         },
         false},
        {"a tap on a locked level", [&](ChooseLayer* screen) { tapNode(level(screen, 105)); }, false},
    };
    for (const Case& c : cases) {
        ChooseLayer* screen = enterChoice(-1, 1.0f); // back from a battle: no offer of its own
        ASSERT_NE(screen, nullptr) << c.name;
        ASSERT_EQ(fwtest::findChild<TimeLimitGiftLayer>(screen), nullptr) << c.name;
        c.act(screen);
        runFrames(1);
        screen->showGiftOffer();
        runFrames(1);
        EXPECT_EQ(fwtest::findChild<TimeLimitGiftLayer>(screen) != nullptr, c.offered) << c.name;
        if (held) {
            harness->touchCancelled(Vec2::ZERO);
            held = false;
        }
        runFrames(1);
    }
}

// Every node of the scene in the order the renderer draws it: children below zero, the node, the
// other children, each in z order and then in the order they were added.
void collectInDrawOrder(Node* node, std::vector<Node*>& drawn) {
    if (!node->isVisible()) {
        return;
    }
    std::vector<Node*> children(node->getChildren().begin(), node->getChildren().end());
    std::stable_sort(children.begin(), children.end(), [](Node* a, Node* b) {
        return a->getLocalZOrder() < b->getLocalZOrder() ||
               (a->getLocalZOrder() == b->getLocalZOrder() && a->getOrderOfArrival() < b->getOrderOfArrival());
    });
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        collectInDrawOrder(children[i], drawn);
    }
    drawn.push_back(node);
    for (; i < children.size(); ++i) {
        collectInDrawOrder(children[i], drawn);
    }
}

bool isWithin(const Node* node, const Node* ancestor) {
    for (; node != nullptr; node = node->getParent()) {
        if (node == ancestor) {
            return true;
        }
    }
    return false;
}

// The ways a dialog comes over the level choice: a level's start dialog from its button (on the
// screen, z 156), the shop from its button (on the screen, z 165), the start dialog the level rewards'
// way to a chapter opens (on the running scene, z 222) and a shop a currency counter opens (on the
// running scene, z 165).
enum class DialogWay { LEVEL_BUTTON, SHOP_BUTTON, CHAPTER_SCROLL, COUNTER_SHOP };

class ChooseLayerDialogTest : public ChooseLayerTest, public ::testing::WithParamInterface<DialogWay> {
protected:
    void SetUp() override {
        ChooseLayerTest::SetUp();
        m_haveHand = loadFromBuiltBundle([]() {
            cocostudio::ArmatureDataManager::getInstance()->addArmatureFileInfo(
                "animation/UI_animation3/UI_animation3.ExportJson");
        });
        standInFrames({"choose_item_nomal.png", "choose_item_no_play.png"}, 100, 100);
        utils()->setIntegerForKey("k17", 109);
        utils()->setCurLevel(109);
    }
    // Opens the dialog the way the test names and runs until it has dropped in.
    BaseDialogLayer* openDialog(ChooseLayer* screen) {
        Scene* scene = Director::getInstance()->getRunningScene();
        switch (GetParam()) {
        case DialogWay::LEVEL_BUTTON:
            tapNode(screen->getLevelLayer()->getManager()->getLevelNode()->getItem(105));
            break;
        case DialogWay::SHOP_BUTTON:
            tapNode(screen->getChildByTag(ChooseLayer::TAG_SHOP));
            break;
        case DialogWay::CHAPTER_SCROLL:
            screen->getLevelLayer()->scrollToPage(1);
            break;
        case DialogWay::COUNTER_SHOP:
            scene->addChild(BuyPowerLayer::create(), ChooseLayer::DIALOG_Z);
            break;
        }
        for (int frame = 0; frame < 90; ++frame) {
            for (Node* node : {static_cast<Node*>(screen), static_cast<Node*>(scene)}) {
                for (Node* child : node->getChildren()) {
                    if (auto* dialog = dynamic_cast<BaseDialogLayer*>(child)) {
                        return dialog;
                    }
                }
            }
            runFrames(1);
        }
        return nullptr;
    }
    bool m_haveHand = false;
};

// The dialog's dim is drawn over every node of the level choice (its buttons, the chapter pages, the
// counters, the hand hint): only the dialog itself and what stands on it come after it.
TEST_P(ChooseLayerDialogTest, TheDialogsDimIsDrawnOverEveryNodeOfTheScreen) {
    ChooseLayer* screen = enterChoice(-1);
    BaseDialogLayer* dialog = openDialog(screen);
    ASSERT_NE(dialog, nullptr);
    runFor(0.7f);
    Node* dim = dialog->getChildByTag(BaseDialogLayer::SHADE_TAG);
    ASSERT_NE(dim, nullptr);
    EXPECT_GT(dim->getOpacity(), 150);
    std::vector<Node*> drawn;
    collectInDrawOrder(Director::getInstance()->getRunningScene(), drawn);
    const auto at = std::find(drawn.begin(), drawn.end(), dim);
    ASSERT_NE(at, drawn.end());
    for (auto it = at + 1; it != drawn.end(); ++it) {
        EXPECT_TRUE(isWithin(*it, dialog)) << "drawn over the dim: tag " << (*it)->getTag() << " of parent tag "
                                           << ((*it)->getParent() != nullptr ? (*it)->getParent()->getTag() : -1);
    }
    // The screen's own buttons stand below it (the free-gems button shows only with a video ready).
    screen->getChildByTag(ChooseLayer::TAG_FREE_GEMS)->setVisible(true);
    drawn.clear();
    collectInDrawOrder(Director::getInstance()->getRunningScene(), drawn);
    for (int tag : {ChooseLayer::TAG_SHOP, ChooseLayer::TAG_LEVEL_REWARD, ChooseLayer::TAG_FREE_GEMS}) {
        Node* button = screen->getChildByTag(tag);
        ASSERT_NE(button, nullptr) << tag;
        EXPECT_LT(std::find(drawn.begin(), drawn.end(), button), std::find(drawn.begin(), drawn.end(), dim)) << tag;
    }
}

// The hand hint points at a level on the screen: a dialog that comes over the screen takes it away
// at once, and it stays away (its count held) while the dialog stands; it comes back afterwards.
TEST_P(ChooseLayerDialogTest, TheHandHintGoesWhenADialogComesAndStaysAwayWhileItStands) {
    if (!m_haveHand) {
        GTEST_SKIP() << "the hand's armature is in the built resource set";
    }
    ChooseLayer* screen = enterChoice(-1);
    runFor(6.1f);
    ASSERT_NE(screen->getChildByTag(ChooseLayer::TAG_HAND_HINT), nullptr);
    BaseDialogLayer* dialog = openDialog(screen);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(screen->getChildByTag(ChooseLayer::TAG_HAND_HINT), nullptr) << "behind the dialog as it came";
    EXPECT_TRUE(screen->isDialogOpen());
    for (int second = 0; second < 20; ++second) {
        runFor(1);
        EXPECT_EQ(screen->getChildByTag(ChooseLayer::TAG_HAND_HINT), nullptr) << "behind the dialog after " << second;
    }
    dialog->removeFromParent();
    EXPECT_FALSE(screen->isDialogOpen());
    runFor(11.5f);
    EXPECT_NE(screen->getChildByTag(ChooseLayer::TAG_HAND_HINT), nullptr);
}

std::string dialogWayName(const ::testing::TestParamInfo<DialogWay>& info) {
    switch (info.param) {
    case DialogWay::LEVEL_BUTTON:
        return "LevelButton";
    case DialogWay::SHOP_BUTTON:
        return "ShopButton";
    case DialogWay::CHAPTER_SCROLL:
        return "ChapterScroll";
    case DialogWay::COUNTER_SHOP:
        return "CounterShop";
    }
    return "";
}

INSTANTIATE_TEST_SUITE_P(EveryWay, ChooseLayerDialogTest,
                         ::testing::Values(DialogWay::LEVEL_BUTTON, DialogWay::SHOP_BUTTON, DialogWay::CHAPTER_SCROLL,
                                           DialogWay::COUNTER_SHOP),
                         dialogWayName);

// The top right's row of buttons with the art's sizes, on a phone (1136 points wide) and on a tablet
// (960): the lottery, level-reward and free-gems buttons cover neither each other, nor the pig-coin
// counter, nor a level button of the page shown.
class ChooseLayerTopRowTest : public ChooseLayerTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        ChooseLayerTest::SetUp();
        if (GetParam()) {
            useTabletScreen();
            runEmptyScene();
        }
        standInFrame("choose_lottery.png", 74, 90);
        standInFrames({"choose_level_reward.png", "choose_video_btn.png"}, 90, 90);
        standInFrame("hole_pig.png", 210, 46);
        standInFrame("choose_item_nomal.png", 100, 100);
        standInFrame("choose_item_no_play.png", 100, 100);
        standInFrame("choose_star3.png", 84, 30);
        bundleFile("MMChnl.xml", "<response><lottery>1</lottery></response>");
        kelno::MMChnlManager::getInstance()->init();
    }
};

TEST_P(ChooseLayerTopRowTest, TheTopRightButtonsCoverNothingAtBothWidths) {
    const float width = GetParam() ? 960 : 1136;
    ASSERT_EQ(Director::getInstance()->getVisibleSize().width, width);
    utils()->setIntegerForKey("k17", 114);
    for (int level = 101; level <= 114; ++level) {
        utils()->setIntegerForKey(("s" + std::to_string(level)).c_str(), 3);
    }
    ChooseLayer* screen = enterChoice(-1);
    const std::pair<int, const char*> row[] = {{ChooseLayer::TAG_LOTTERY, "lottery"},
                                               {ChooseLayer::TAG_LEVEL_REWARD, "level reward"},
                                               {ChooseLayer::TAG_FREE_GEMS, "free gems"}};
    std::vector<std::pair<Rect, std::string>> others;
    others.emplace_back(worldRect(fwtest::findChild<PigCoinWidget>(screen)->getChildByTag(CurrencyWidget::FRAME_TAG)),
                        "pig coins");
    for (int level = 101; level <= 107; ++level) {
        Node* image = screen->getLevelLayer()->getManager()->getLevelNode()->getItem(level)->getNormalImage();
        others.emplace_back(worldRect(image), "level " + std::to_string(level));
        for (Node* child : image->getChildren()) {
            if (child->getContentSize().width == 84) {
                others.emplace_back(worldRect(child), "stars of " + std::to_string(level));
            }
        }
    }
    for (const auto& [tag, name] : row) {
        Node* button = screen->getChildByTag(tag);
        ASSERT_NE(button, nullptr) << name;
        // At rest: the free-gems button wobbles about its centre now and then.
        const Size size = button->getContentSize();
        const Rect box(button->getPosition() - Vec2(size.width / 2, size.height / 2), size);
        // On the screen (the free-gems picture's frame may leave its empty margin past the edge).
        EXPECT_GE(box.getMinX(), 0) << name;
        EXPECT_LE(box.getMidX() + 37, width) << name;
        EXPECT_LE(box.getMaxY(), 640) << name;
        for (const auto& [other, otherName] : others) {
            EXPECT_FALSE(overlap(box, other)) << name << " over " << otherName;
        }
        others.emplace_back(box, name);
    }
}

INSTANTIATE_TEST_SUITE_P(BothWidths, ChooseLayerTopRowTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Tablet" : "Phone"; });

} // namespace
