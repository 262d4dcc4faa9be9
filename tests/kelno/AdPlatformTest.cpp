// The ad manager of this platform: the dispatch of each load, open, close and check to the adapter
// of the item's agent, the adapters' mapping of their networks' events, and the simulated networks
// that show the ads over the game.
#include "OnlineFixture.h"

#include "kelno/ad/ADManager.h"
#include "kelno/ad/ADManagerImplApple.h"
#include "kelno/ad/AdBridge.h"
#include "kelno/ad/adapters/DisplayAdapters.h"
#include "kelno/ad/adapters/HtmlAdapters.h"
#include "kelno/ad/adapters/VBAdUtils.h"
#include "kelno/ad/adapters/VideoAdapters.h"
#include "kelno/ad/networks/SimulatedAdNetwork.h"
#include "kelno/view/OverlayView.h"
#include "kelno/view/ViewHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using kelno::ad::ADManagerImplApple;
using kelno::ad::ADSourceItem;
using kelno::ad::SimulatedAdNetwork;
using kelno::view::ViewHost;

namespace {

std::string configOf(const std::string& sources, const std::string& positions) {
    return "<root><adsources>" + sources + "</adsources><adpositions>" + positions + "</adpositions></root>";
}

std::string source(const std::string& agent, const std::string& placements) {
    return "<adsource agent=\"" + agent + "\" appid=\"app-" + agent + "\">" + placements + "</adsource>";
}

std::string placement(const std::string& type, const std::string& code) {
    return "<placement type=\"" + type + "\" code=\"" + code + "\"/>";
}

std::string position(const std::string& name, const std::string& type, const std::string& agents) {
    return "<adposition name=\"" + name + "\" type=\"" + type + "\" rate=\"100\" agent=\"" + agents +
           "\" agentpecent=\"100\"/>";
}

class AdPlatformTest : public OnlineFixture {
protected:
    void SetUp() override {
        OnlineFixture::SetUp();
        kelno::ad::NetworkSettings settings;
        settings.delay = 0;
        SimulatedAdNetwork::setDefaultSettings(settings);
    }
    void TearDown() override {
        SimulatedAdNetwork::setDefaultSettings(kelno::ad::NetworkSettings());
        OnlineFixture::TearDown();
    }
    ADManagerImplApple* start(const std::string& config) {
        bundleFile("ConfigAD.xml", config);
        kelno::ad::ADManager::init();
        return ADManagerImplApple::getInstance();
    }
    ADManagerImplApple* manager() { return ADManagerImplApple::getInstance(); }
    std::vector<int> statuses(const std::string& agent, const std::string& type) {
        std::vector<int> found;
        for (const auto& item : manager()->getItems()) {
            if (item->getSource()->agent == agent && item->getPlacement()->type == type) {
                found.push_back(item->getStatus());
            }
        }
        return found;
    }
    ADSourceItem* opened(const std::string& name) {
        for (const auto& entry : manager()->getOpenList()) {
            if (entry->position->name == name) {
                return entry->item.get();
            }
        }
        return nullptr;
    }
    // Opens with a callback that records its results.
    void openVideo(const std::string& name) {
        kelno::ad::ADManager::openAd(name, 0, [this](ADSourceItem* item, int result) {
            results.push_back({item == nullptr ? -1 : item->getStatus(), result});
            resultItems.push_back(item == nullptr ? 0 : item->getId());
        });
    }
    std::vector<std::pair<int, int>> results;
    std::vector<int> resultItems;
};

TEST_F(AdPlatformTest, LoadsAreDispatchedByTypeAndAgentWithoutRegardToCase) {
    start(configOf(source("Baidu", placement("plaque", "bp") + placement("splash", "bs")) +
                       source("gdt", placement("Banner", "gb") + placement("splash", "gs")) +
                       source("test", placement("plaque", "tp")) + source("lorp", placement("banner", "lb")),
                   position("pause", "plaque", "Baidu,test") + position("b", "Banner", "gdt") +
                       position("s", "splash", "Baidu,gdt") + position("banner", "banner", "lorp")));
    // Two interstitial sources: the first loads twice. Baidu's are marked ready at once; "test" and
    // a gdt splash stay loading.
    EXPECT_EQ(statuses("Baidu", "plaque"), (std::vector<int>{3, 3}));
    EXPECT_EQ(statuses("test", "plaque"), (std::vector<int>{1}));
    EXPECT_EQ(statuses("gdt", "splash"), (std::vector<int>{1}));
    EXPECT_EQ(statuses("Baidu", "splash"), (std::vector<int>{3}));
    EXPECT_EQ(statuses("lorp", "banner"), (std::vector<int>{3, 3}));
    harness->runFrames(4);
    // The gdt banner placement, typed "Banner", loaded and was reported ready at once.
    EXPECT_EQ(statuses("gdt", "Banner"), (std::vector<int>{3}));
    EXPECT_EQ(kelno::ad::VBBaiduAdSingleton::shared()->appId, "app-Baidu");

    // Closing an item of "test" still hides it.
    ADSourceItem* test = manager()->getItems()[3].get();
    test->setStatus(ADSourceItem::STATUS_SHOWN);
    manager()->closeSourceItem(test);
    EXPECT_EQ(test->getStatus(), ADSourceItem::STATUS_HIDDEN);
}

TEST_F(AdPlatformTest, TheMakersBannerWithoutAnAddressIsStillShown) {
    start(configOf(source("lorp", placement("banner", "lb")), position("banner", "banner", "lorp")));
    kelno::ad::ADManager::openAd("banner");
    ASSERT_NE(opened("banner"), nullptr);
    EXPECT_EQ(opened("banner")->getStatus(), ADSourceItem::STATUS_SHOWN);
    EXPECT_EQ(kelno::ad::VBBannerSingleton::shared()->code, "lb");
    EXPECT_EQ(kelno::ad::VBBannerSingleton::shared()->appId, "lb");
    EXPECT_NE(kelno::ad::VBBannerSingleton::shared()->getWebView(), nullptr);
    kelno::ad::ADManager::closeAd("banner");
    EXPECT_EQ(kelno::ad::VBBannerSingleton::shared()->getWebView(), nullptr);
}

// The close button of the maker's banner page (its goBack) closes the banner's position in the ad
// manager, as the screen's closeAd would: the banner is gone, the screen's own close later finds
// nothing to close, and its next open shows a banner again.
TEST_F(AdPlatformTest, TheMakersBannerPageClosesItsPosition) {
    start(configOf(source("lorp", placement("banner", "lb")), position("banner", "banner", "lorp")));
    kelno::ad::ADManager::openAd("banner", 400, 50, 84, -1);
    ADSourceItem* shown = opened("banner");
    ASSERT_NE(shown, nullptr);
    auto* banner = kelno::ad::VBBannerSingleton::shared();
    kelno::ad::BannerJsModel page(banner);
    page.onPageCall("goBack", "");
    harness->step();
    EXPECT_EQ(opened("banner"), nullptr);
    EXPECT_EQ(banner->getWebView(), nullptr);
    kelno::ad::ADManager::closeAd("banner");
    kelno::ad::ADManager::openAd("banner", 400, 50, 84, -1);
    ASSERT_NE(opened("banner"), nullptr);
    EXPECT_NE(banner->getWebView(), nullptr);
}

TEST_F(AdPlatformTest, AUnityVideoPlaysAsAPanelAndReportsCompletionOrSkip) {
    start(configOf(source("unity", placement("video", "uv")) + source("chance", placement("video", "cv")),
                   position("shop_mfzs", "video", "unity")));
    // Both video networks' items are watched; the watchdog's pass finds Unity ready and marks every
    // video item ready, the Chance one included.
    EXPECT_EQ(manager()->getWatchedItems().size(), 2u);
    harness->runFrames(4);
    manager()->runWatchdogPass();
    EXPECT_EQ(statuses("unity", "video"), (std::vector<int>{3}));
    EXPECT_EQ(statuses("chance", "video"), (std::vector<int>{3}));
    EXPECT_TRUE(kelno::ad::ADManager::isAdReady("shop_mfzs"));

    for (bool completed : {true, false}) {
        results.clear();
        harness->runFrames(4);
        manager()->runWatchdogPass();
        openVideo("shop_mfzs");
        const auto panels = ViewHost::findViews("video", "unity");
        ASSERT_EQ(panels.size(), 1u);
        EXPECT_TRUE(results.empty());
        if (completed) {
            harness->runFor(SimulatedAdNetwork::get("unity")->getSettings().videoSeconds + 0.1f);
        } else {
            panels[0]->press("close");
        }
        harness->runFrames(4);
        ASSERT_EQ(results.size(), 1u) << completed;
        EXPECT_EQ(results[0].second, completed ? 0 : 1);
        EXPECT_TRUE(ViewHost::findViews("video").empty());
    }
    EXPECT_EQ(manager()->getVideoOpensToday(), 1);
}

// A watchdog pass asks each video network once, however many of its items are watched (Unity's one
// answer marks every video item ready): a pass takes time in proportion to the items, not to their
// square.
TEST_F(AdPlatformTest, AWatchdogPassAsksEachVideoNetworkOnce) {
    std::string unityPlacements;
    for (int i = 0; i < 200; ++i) {
        unityPlacements += placement("video", "u" + std::to_string(i));
    }
    start(configOf(source("unity", unityPlacements) +
                       source("chance", placement("video", "c1") + placement("video", "c2")),
                   position("shop_mfzs", "video", "unity,chance")));
    ASSERT_EQ(manager()->getWatchedItems().size(), 202u);
    harness->runFrames(4);
    SimulatedAdNetwork* unity = SimulatedAdNetwork::get("unity");
    SimulatedAdNetwork* chance = SimulatedAdNetwork::get("chance");
    for (int pass = 0; pass < 2; ++pass) {
        const int unityAsked = unity->getReadinessQueries();
        const int chanceAsked = chance->getReadinessQueries();
        manager()->runWatchdogPass();
        EXPECT_EQ(unity->getReadinessQueries() - unityAsked, 1) << pass;
        EXPECT_EQ(chance->getReadinessQueries() - chanceAsked, 1) << pass;
    }
    EXPECT_EQ(statuses("unity", "video"), std::vector<int>(200, ADSourceItem::STATUS_READY));
    EXPECT_EQ(statuses("chance", "video"), std::vector<int>(2, ADSourceItem::STATUS_READY));
    // Outside a pass every check asks its network.
    const int unityAsked = unity->getReadinessQueries();
    manager()->checkSourceItem(manager()->getItems()[0].get());
    manager()->checkSourceItem(manager()->getItems()[1].get());
    EXPECT_EQ(unity->getReadinessQueries() - unityAsked, 2);
}

TEST_F(AdPlatformTest, UnityReportsOnTheLastRememberedItem) {
    auto* unity = kelno::ad::VBUnitySingleton::shared();
    start(configOf(source("unity", placement("video", "uv")), position("shop_mfzs", "video", "unity")));
    const int first = manager()->getItems()[0]->getId();
    EXPECT_EQ(unity->currentSourceItemId, first);
    harness->runFrames(4);
    manager()->runWatchdogPass();
    openVideo("shop_mfzs");
    // The successor loaded by the open is the remembered item now: the result goes to it.
    const int successor = manager()->getItems().back()->getId();
    EXPECT_EQ(unity->currentSourceItemId, successor);
    EXPECT_NE(successor, first);
    SimulatedAdNetwork::get("unity")->finishVideo(true);
    harness->runFrames(4);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].second, 0);
    EXPECT_TRUE(unity->playComplete);
    EXPECT_EQ(resultItems[0], successor);
}

// Every video network rewards a video watched to its end and nothing for one closed before it: the
// open's callback gets 0 only after the countdown ran out, 1 after the panel's close.
TEST_F(AdPlatformTest, AVideoClosedBeforeItsEndIsRewardedOnNoNetwork) {
    const char* const agents[] = {"unity", "chance", "vungle"};
    std::string sources;
    std::string positions;
    for (const char* agent : agents) {
        sources += source(agent, placement("video", std::string(agent) + "-v"));
        positions += position(std::string("v-") + agent, "video", agent);
    }
    start(configOf(sources, positions));
    for (const char* agent : agents) {
        for (const bool watched : {false, true}) {
            SCOPED_TRACE(std::string(agent) + (watched ? " watched to its end" : " closed early"));
            results.clear();
            harness->runFrames(4);
            manager()->runWatchdogPass();
            openVideo(std::string("v-") + agent);
            const auto panels = ViewHost::findViews("video", agent);
            ASSERT_EQ(panels.size(), 1u);
            harness->runFor(1.0f);
            if (watched) {
                harness->runFor(SimulatedAdNetwork::get(agent)->getSettings().videoSeconds);
            } else {
                panels[0]->press("close");
            }
            harness->runFrames(4);
            EXPECT_TRUE(ViewHost::findViews("video").empty());
            ASSERT_EQ(results.size(), 1u);
            EXPECT_EQ(results[0].second, watched ? 0 : 1);
        }
    }
}

TEST_F(AdPlatformTest, ChanceAsksAgainWithItsFirstPlacement) {
    start(configOf(source("vungle", placement("video", "vv")) +
                       source("chance", placement("video", "c1") + placement("video", "c2")),
                   position("v", "video", "vungle") + position("c", "video", "chance")));
    harness->runFrames(4);
    EXPECT_EQ(statuses("vungle", "video"), (std::vector<int>{3}));
    EXPECT_TRUE(AdBridge::isVungleCanPlay());
    openVideo("v");
    // Playing: shown at once.
    EXPECT_EQ(opened("v")->getStatus(), ADSourceItem::STATUS_SHOWN);
    SimulatedAdNetwork::get("vungle")->finishVideo(true);
    harness->runFrames(4);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].second, 0);

    // The second placement's load made its item the remembered one; the placement stays the first.
    auto* chance = kelno::ad::ChanceSingleton::shared();
    EXPECT_EQ(chance->placeId, "c1");
    EXPECT_EQ(chance->sourceItemId, manager()->getItems()[2]->getId());
    manager()->runWatchdogPass();
    EXPECT_EQ(manager()->getItems()[2]->getStatus(), ADSourceItem::STATUS_READY);
    results.clear();
    openVideo("c");
    SimulatedAdNetwork::get("chance")->finishVideo(true);
    harness->runFrames(4);
    const auto& calls = SimulatedAdNetwork::get("chance")->getCalls();
    // Started once; every request, the one after the close included, for the first placement.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "start app-chance"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "request c1"), 2);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "request c2"), 0);
    EXPECT_EQ(calls.front(), "start app-chance");
    EXPECT_NE(std::find(calls.begin(), calls.end(), "orientation 0"), calls.end());
}

TEST_F(AdPlatformTest, ANetworkThatFillsNothingLeavesItsVideoFailingAtOnce) {
    kelno::ad::NetworkSettings empty;
    empty.fill = 0;
    empty.delay = 0;
    SimulatedAdNetwork::setDefaultSettings(empty);
    start(configOf(source("unity", placement("video", "uv")), position("shop_mfzs", "video", "unity")));
    harness->runFrames(4);
    manager()->runWatchdogPass();
    EXPECT_FALSE(kelno::ad::ADManager::isAdReady("shop_mfzs"));
    openVideo("shop_mfzs");
    EXPECT_EQ(results, (std::vector<std::pair<int, int>>{{-1, 1}}));
}

// Every event of every display network, raised on its own, and what it reports on the remembered
// banner, interstitial and splash items.
TEST_F(AdPlatformTest, EachDisplayNetworkMapsItsEventsOntoItemStatuses) {
    using kelno::ad::DisplayAdapter;
    using kelno::ad::NetworkEvent;
    // Loads that never answer while the test runs: only the raised events report.
    kelno::ad::NetworkSettings settings;
    settings.delay = 1000;
    SimulatedAdNetwork::setDefaultSettings(settings);
    // Items of an agent that loads nothing: they stay loading until an adapter reports on them.
    start(configOf(source("test", placement("banner", "b") + placement("plaque", "p") + placement("splash", "s")),
                   position("b", "banner", "test") + position("p", "plaque", "test") + position("s", "splash", "test")));
    std::map<std::string, ADSourceItem*> items;
    for (const auto& item : manager()->getItems()) {
        items.emplace(item->getPlacement()->type, item.get());
    }
    ASSERT_EQ(items.size(), 3u);
    const std::pair<NetworkEvent, const char*> events[] = {
        {NetworkEvent::BannerReceived, "BannerReceived"},
        {NetworkEvent::BannerFailed, "BannerFailed"},
        {NetworkEvent::InterstitialLoaded, "InterstitialLoaded"},
        {NetworkEvent::InterstitialFailed, "InterstitialFailed"},
        {NetworkEvent::InterstitialPresented, "InterstitialPresented"},
        {NetworkEvent::InterstitialPresentFailed, "InterstitialPresentFailed"},
        {NetworkEvent::InterstitialDismissed, "InterstitialDismissed"},
        {NetworkEvent::SplashPresented, "SplashPresented"},
        {NetworkEvent::SplashFailed, "SplashFailed"},
        {NetworkEvent::SplashDismissed, "SplashDismissed"},
    };
    struct Case {
        DisplayAdapter* adapter;
        const char* agent;
        std::vector<std::string> reports;
    };
    const Case cases[] = {
        {kelno::ad::VBBaiduAdSingleton::shared(), "baidu",
         {"BannerFailed banner 4", "InterstitialLoaded plaque 3", "InterstitialFailed plaque 4",
          "InterstitialPresented plaque 7", "SplashPresented splash 7", "SplashFailed splash 4"}},
        {kelno::ad::VBAdmobSingleton::shared(), "admob",
         {"BannerReceived banner 3", "BannerFailed banner 4", "InterstitialLoaded plaque 3",
          "InterstitialFailed plaque 4", "InterstitialDismissed plaque 7"}},
        {kelno::ad::VBGDTSingleton::shared(), "gdt",
         {"BannerReceived banner 3", "BannerFailed banner 4", "InterstitialLoaded plaque 3",
          "InterstitialFailed plaque 4", "InterstitialPresented plaque 7"}},
        {kelno::ad::VBAdView::shared(), "adview",
         {"BannerReceived plaque 3", "BannerFailed plaque 4", "InterstitialLoaded plaque 3",
          "InterstitialFailed plaque 4"}},
    };
    for (const Case& c : cases) {
        c.adapter->bannerItemId = items["banner"]->getId();
        c.adapter->interstitialItemId = items["plaque"]->getId();
        c.adapter->splashItemId = items["splash"]->getId();
        std::vector<std::string> reports;
        for (const auto& event : events) {
            for (auto& item : items) {
                item.second->setStatus(ADSourceItem::STATUS_LOADING);
            }
            SimulatedAdNetwork::get(c.agent)->raise(event.first, "");
            harness->runFrames(2);
            for (const auto& item : items) {
                if (item.second->getStatus() != ADSourceItem::STATUS_LOADING) {
                    reports.push_back(std::string(event.second) + " " + item.first + " " +
                                      std::to_string(item.second->getStatus()));
                }
            }
        }
        EXPECT_EQ(reports, c.reports) << c.agent;
    }
}

// A banner view stands on the screen from its create on, but draws its strip
// only once its network has delivered an ad: a network that fills nothing shows no banner.
TEST_F(AdPlatformTest, ABannerStripIsDrawnOnlyOnceItsNetworkFillsIt) {
    start(configOf(source("gdt", placement("banner", "gb")), position("banner", "banner", "gdt")));
    // Networks that fill nothing and networks that fill every load, answering after a second.
    const std::map<std::string, int> fills = {{"gdt", 0}, {"baidu", 0}, {"admob", 100}, {"adview", 100}};
    for (const auto& entry : fills) {
        kelno::ad::NetworkSettings settings;
        settings.fill = entry.second;
        settings.delay = 1;
        SimulatedAdNetwork::get(entry.first)->setSettings(settings);
    }
    kelno::ad::ADManager::openAd("banner");
    kelno::ad::VBBaiduAdSingleton::shared()->createBanner(true, "bb", "a", -1, -1, -1, -1);
    auto* admob = kelno::ad::VBAdmobSingleton::shared();
    admob->createBanner(true, "ab", -1, -1, -1, -1);
    kelno::ad::VBAdView::shared()->createBanner("", "vb", -1, -1, -1, -1);
    const auto views = ViewHost::findViews("banner");
    ASSERT_EQ(views.size(), 4u);
    for (kelno::view::OverlayView* view : views) {
        EXPECT_FALSE(view->isVisible()) << view->getOwner() << " before its network answers";
    }
    harness->runFor(1.1f);
    for (kelno::view::OverlayView* view : ViewHost::findViews("banner")) {
        EXPECT_EQ(view->isVisible(), fills.at(view->getOwner()) == 100) << view->getOwner();
    }
    // A view put back on the screen shows the ad it already has, before the next load answers.
    admob->hiddenBanner();
    admob->createBanner(true, "ab", -1, -1, -1, -1);
    const auto again = ViewHost::findViews("banner", "admob");
    ASSERT_EQ(again.size(), 1u);
    EXPECT_TRUE(again[0]->isVisible());
}

TEST(BannerFrame, DefaultsFollowTheScreenAndTheDevice) {
    struct Case {
        cocos2d::Size frame;
        std::string model;
        cocos2d::Rect banner;
    };
    const Case cases[] = {
        {cocos2d::Size(568, 320), "Linux", cocos2d::Rect(0, 231.25f, 568, 88.75f)},
        {cocos2d::Size(1024, 768), "iPad", cocos2d::Rect(148, 678, 728, 90)},
    };
    for (const Case& c : cases) {
        cocos2d::HeadlessHarness::Config config;
        config.frameSize = c.frame;
        cocos2d::HeadlessHarness harness(config);
        kelno::ad::VBAdUtils::setDeviceModel(c.model);
        const cocos2d::Rect frame = kelno::ad::bannerFrame(-1, -1, -1, -1);
        EXPECT_FLOAT_EQ(frame.origin.x, c.banner.origin.x) << c.model;
        EXPECT_FLOAT_EQ(frame.origin.y, c.banner.origin.y) << c.model;
        EXPECT_FLOAT_EQ(frame.size.width, c.banner.size.width) << c.model;
        EXPECT_FLOAT_EQ(frame.size.height, c.banner.size.height) << c.model;
    }
    kelno::ad::VBAdUtils::setDeviceModel("Linux");
    EXPECT_EQ(kelno::ad::urlEncode("a b&~_-.é"), "a+b%26~_-.%C3%A9");
}

TEST_F(AdPlatformTest, BannerViewsOfEachDisplayNetwork) {
    start(configOf(source("baidu", "") + source("Admob", placement("plaque", "ap")), position("p", "plaque", "Admob")));
    // Baidu: a second banner without hiding leaves two on the screen; hiding takes the last.
    auto* baidu = kelno::ad::VBBaiduAdSingleton::shared();
    baidu->createBanner(true, "b1", "a", -1, -1, -1, -1);
    baidu->createBanner(true, "b2", "a", -1, -1, -1, -1);
    EXPECT_EQ(ViewHost::findViews("banner", "baidu").size(), 2u);
    baidu->hiddenBanner();
    EXPECT_EQ(ViewHost::findViews("banner", "baidu").size(), 1u);

    // AdMob: the same unit puts the same view back, another unit makes a new one.
    auto* admob = kelno::ad::VBAdmobSingleton::shared();
    admob->createBanner(true, "unit", -1, -1, -1, -1);
    const auto firstView = admob->bannerView;
    admob->hiddenBanner();
    EXPECT_TRUE(ViewHost::findViews("banner", "admob").empty());
    admob->createBanner(true, "unit", -1, -1, -1, -1);
    EXPECT_EQ(admob->bannerView, firstView);
    EXPECT_EQ(ViewHost::findViews("banner", "admob").size(), 1u);
    admob->createBanner(true, "other", -1, -1, -1, -1);
    EXPECT_NE(admob->bannerView, firstView);

    // GDT: a second create keeps the first frame.
    auto* gdt = kelno::ad::VBGDTSingleton::shared();
    gdt->createBanner("g", "a", 300, 50, 10, 10);
    gdt->createBanner("g", "a", 100, 20, 0, 0);
    EXPECT_EQ(gdt->bannerView->getFrame(), cocos2d::Rect(10, 10, 300, 50));
    EXPECT_EQ(ViewHost::findViews("banner", "gdt").size(), 1u);

    // AdMob spelled "Admob" in the configuration: a loaded interstitial makes every such item ready.
    harness->runFrames(4);
    EXPECT_EQ(statuses("Admob", "plaque"), (std::vector<int>{3, 3, 3}));
}

TEST_F(AdPlatformTest, AnInterstitialOfGdtShowsOverTheGameUntilClosed) {
    start(configOf(source("gdt", placement("plaque", "gp") + placement("banner", "gb")),
                   position("pause", "plaque", "gdt") + position("banner", "banner", "gdt")));
    harness->runFrames(4);
    // Each load replaces the network's interstitial: only the last one's answer comes.
    EXPECT_EQ(statuses("gdt", "plaque"), (std::vector<int>{1, 1, 3}));
    kelno::ad::ADManager::openAd("banner");
    EXPECT_EQ(ViewHost::findViews("banner", "gdt").size(), 1u);
    kelno::ad::ADManager::openAd("pause");
    harness->runFrames(4);
    const auto panels = ViewHost::findViews("plaque", "gdt");
    ASSERT_EQ(panels.size(), 1u);
    // The network's "presented" went to the remembered id, the successor loaded by the open: the
    // opened item is still opening.
    EXPECT_EQ(opened("pause")->getStatus(), ADSourceItem::STATUS_OPENING);
    // Closing a shown interstitial hides the GDT banner too: the close is by agent.
    opened("pause")->setStatus(ADSourceItem::STATUS_SHOWN);
    kelno::ad::ADManager::closeAd("pause");
    EXPECT_TRUE(ViewHost::findViews("banner", "gdt").empty());
    panels[0]->press("close");
    EXPECT_TRUE(ViewHost::findViews("plaque").empty());
}

TEST_F(AdPlatformTest, AdViewReportsBannerAnswersOnItsInterstitialItem) {
    start(configOf(source("adview", placement("plaque", "vp")), position("p", "plaque", "adview")));
    auto* adview = kelno::ad::VBAdView::shared();
    const int interstitial = adview->interstitialItemId;
    harness->runFrames(4);
    manager()->findItemById(interstitial)->setStatus(ADSourceItem::STATUS_LOADING);
    adview->createBanner("", "key", -1, -1, -1, -1);
    harness->runFrames(4);
    EXPECT_EQ(manager()->findItemById(interstitial)->getStatus(), ADSourceItem::STATUS_READY);
}

} // namespace

namespace {
class RecordingListener : public kelno::ad::NetworkListener {
public:
    void onNetworkEvent(kelno::ad::NetworkEvent event, const std::string&) override { events.push_back(event); }
    std::vector<kelno::ad::NetworkEvent> events;
};
} // namespace

// A splash leaves by itself (after its own seconds, else 3), and so does an interstitial when the
// settings give it seconds: the player is never left facing an ad that only the skip button ends.
TEST_F(AdPlatformTest, SplashesAndTimedInterstitialsCloseByThemselves) {
    using kelno::ad::NetworkEvent;
    SimulatedAdNetwork* network = SimulatedAdNetwork::get("baidu");
    RecordingListener listener;
    network->setListener(&listener);
    struct Case {
        const char* what;
        float closeSeconds;
        bool splash;
        float shownFor;
    } cases[] = {
        {"splash, default seconds", 0, true, 3},
        {"splash, its own seconds", 5, true, 5},
        {"interstitial, timed", 2, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kelno::ad::NetworkSettings settings;
        settings.delay = 0;
        settings.closeSeconds = c.closeSeconds;
        network->setSettings(settings);
        listener.events.clear();
        kelno::ad::Splash splash(network, "bs");
        kelno::ad::Interstitial interstitial(network, "bp");
        const char* kind = c.splash ? "splash" : "plaque";
        if (c.splash) {
            splash.loadAndDisplay(SimulatedAdNetwork::fullScreen());
        } else {
            interstitial.load();
            harness->runFrames(3);
            ASSERT_TRUE(interstitial.present());
        }
        harness->runFrames(3);
        EXPECT_EQ(ViewHost::findViews(kind, "baidu").size(), 1u);
        harness->runFor(c.shownFor - 0.5f);
        EXPECT_EQ(ViewHost::findViews(kind, "baidu").size(), 1u) << "closed early";
        harness->runFor(1.0f);
        EXPECT_TRUE(ViewHost::findViews(kind, "baidu").empty()) << "still shown";
        const NetworkEvent dismissed = c.splash ? NetworkEvent::SplashDismissed : NetworkEvent::InterstitialDismissed;
        EXPECT_EQ(std::count(listener.events.begin(), listener.events.end(), dismissed), 1);
    }
    network->setListener(nullptr);
}
