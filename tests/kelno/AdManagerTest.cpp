// The ad source items and the ad manager's core: loading, opening by chance, delay and shares,
// closing, pending banners, results and the day's video count, the watchdog.
#include "OnlineFixture.h"

#include "kelno/ad/ADManager.h"
#include "kelno/ad/ADManagerImpl.h"
#include "kelno/ad/ADManagerImplApple.h"
#include "kelno/core/Prefs.h"
#include "kelno/core/ServiceClock.h"
#include "kelno/core/StopSignal.h"
#include "kelno/core/TextUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <functional>

using kelno::ad::ADSourceItem;

namespace {

// A platform part that records what the core asks of it.
class RecordingAdManager : public kelno::ad::ADManagerImpl {
public:
    void onPlatformReady() override {}
    void loadAdSource(const std::shared_ptr<kelno::ad::ADSource>& source) override {
        calls.push_back("source " + source->agent);
    }
    void loadSourceItem(ADSourceItem* item) override {
        calls.push_back("load " + item->getSource()->agent + " " + item->getPlacement()->type);
    }
    void openSourceItem(ADSourceItem* item, int, int width, int height, int x, int y) override {
        calls.push_back("open " + std::to_string(item->getId()) + " w" + std::to_string(width) + " h" +
                        std::to_string(height) + " x" + std::to_string(x) + " y" + std::to_string(y));
    }
    void closeSourceItem(ADSourceItem* item) override {
        calls.push_back("close " + std::to_string(item->getId()));
        item->setHidden();
    }
    void checkSourceItem(ADSourceItem* item) override { calls.push_back("check " + std::to_string(item->getId())); }
    std::string getAgents() override { return ""; }

    // Makes the items of an agent and type ready, as a network would.
    void ready(const std::string& agent, const std::string& type) {
        for (const auto& item : ADSourceItemList(getItems())) {
            if (item->getSource()->agent == agent && item->getPlacement()->type == type &&
                item->getStatus() == ADSourceItem::STATUS_LOADING) {
                item->setStatus(ADSourceItem::STATUS_READY);
            }
        }
    }
    using ADSourceItemList = kelno::ad::ADSourceItemList;
    std::vector<std::string> calls;
};

const char* const CONFIG = R"(<root><adsources>
<adsource agent="gdt" appid="g"><placement type="banner" code="gb"/><placement type="plaque" code="gp"/>
  <placement type="video" code="gv"/></adsource>
<adsource agent="baidu" appid="b"><placement type="plaque" code="bp"/><placement type="banner" code="bb"/></adsource>
</adsources><adpositions>
<adposition name="pause" type="plaque" rate="100" agent="gdt,baidu" agentpecent="70,30"/>
<adposition name="half" type="plaque" rate="50" agent="gdt" agentpecent="100"/>
<adposition name="late" type="plaque" rate="100" delaytime="60" agent="gdt" agentpecent="100"/>
<adposition name="never" type="plaque" rate="0" agent="gdt" agentpecent="100"/>
<adposition name="short" type="plaque" rate="100" agent="gdt,baidu" agentpecent="30"/>
<adposition name="banner" type="banner" rate="100" agent="gdt" agentpecent="100"/>
<adposition name="menu_banner" type="banner" rate="100" agent="baidu" agentpecent="100"/>
<adposition name="shop_mfzs" type="video" rate="100" agent="gdt" agentpecent="100"/>
<adposition name="overflow" type="plaque" rate="100" agent="gdt,baidu" agentpecent="-2147483648,-1,150"/>
</adpositions></root>)";

class AdManagerTest : public OnlineFixture {
protected:
    void SetUp() override {
        OnlineFixture::SetUp();
        kelno::ServiceClock::setSteadyNanosSource([this]() { return steady; });
        kelno::ad::ADManagerImpl::setRandomSource([this]() {
            if (draws.empty()) {
                return 0;
            }
            const int next = draws.front();
            draws.pop_front();
            return next;
        });
        bundleFile("ConfigAD.xml", CONFIG);
        manager = std::make_unique<RecordingAdManager>();
        manager->init();
        manager->loadConfig();
    }
    void TearDown() override {
        manager.reset();
        kelno::ad::ADManagerImpl::setRandomSource(nullptr);
        OnlineFixture::TearDown();
    }
    // Opens with a callback that records its results.
    void open(const std::string& name, std::deque<int> nextDraws = {0, 0}) {
        draws = std::move(nextDraws);
        manager->openAd(name, 0, [this](ADSourceItem* item, int result) {
            results.push_back({item == nullptr ? 0 : item->getId(), result});
        });
    }
    ADSourceItem* opened(const std::string& name) {
        for (const auto& entry : manager->getOpenList()) {
            if (entry->position->name == name) {
                return entry->item.get();
            }
        }
        return nullptr;
    }
    std::int64_t steady = 0;
    std::deque<int> draws;
    std::unique_ptr<RecordingAdManager> manager;
    std::vector<std::pair<int, int>> results;
};

TEST_F(AdManagerTest, TheInitialLoadingPerTypeAndSourceCount) {
    // Types in byte order: banner (two sources: one each), plaque (two: the first twice), video (one: once).
    EXPECT_EQ(manager->calls,
              (std::vector<std::string>{"source gdt", "source baidu", "load gdt banner", "load baidu banner",
                                        "load gdt plaque", "load gdt plaque", "load baidu plaque", "load gdt video"}));
    for (const auto& item : manager->getItems()) {
        EXPECT_EQ(item->getStatus(), ADSourceItem::STATUS_LOADING);
    }
    // Ids follow each other, never reused.
    for (std::size_t i = 1; i < manager->getItems().size(); ++i) {
        EXPECT_EQ(manager->getItems()[i]->getId(), manager->getItems()[i - 1]->getId() + 1);
    }
    // The loading runs once per process, whichever path reaches it.
    manager->loadConfig();
    EXPECT_EQ(manager->getItems().size(), 6u);
}

TEST_F(AdManagerTest, RateDelayAndTheRollPickTheNetwork) {
    manager->ready("gdt", "plaque");
    manager->ready("baidu", "plaque");
    struct Case {
        std::string position;
        std::deque<int> draws;
        std::string agent; // "" : nothing opened
    };
    const Case cases[] = {
        {"never", {0, 0}, ""},
        {"half", {49, 0}, "gdt"},
        {"half", {50, 0}, ""},
        {"pause", {0, 69}, "gdt"},
        {"pause", {0, 70}, "baidu"},
        {"pause", {0, 99}, "baidu"},
        // Shares adding up to 30: higher rolls go straight to the walk in agent order.
        {"short", {0, 30}, "gdt"},
        // Shares whose running sum leaves the range of an int never reach a roll: the walk.
        {"overflow", {0, 0}, "gdt"},
    };
    for (const Case& c : cases) {
        manager->ready("gdt", "plaque");
        manager->ready("baidu", "plaque");
        manager->closeAd(c.position);
        const std::size_t before = manager->getOpenList().size();
        open(c.position, c.draws);
        if (c.agent.empty()) {
            EXPECT_EQ(manager->getOpenList().size(), before) << c.position << " " << c.draws.front();
        } else {
            ASSERT_EQ(manager->getOpenList().size(), before + 1) << c.position;
            EXPECT_EQ(manager->getOpenList().back()->item->getSource()->agent, c.agent)
                << c.position << " roll " << c.draws.back();
        }
    }
    // No callback for a lacking position, a delay not passed or a failed draw.
    EXPECT_TRUE(results.empty());
}

TEST_F(AdManagerTest, ThePositionsDelayCountsFromTheStart) {
    manager->ready("gdt", "plaque");
    steady = 59LL * 1000000000;
    testing::internal::CaptureStdout();
    open("late");
    EXPECT_NE(testing::internal::GetCapturedStdout().find("time not allow, delaytime = 60"), std::string::npos);
    EXPECT_EQ(opened("late"), nullptr);
    // Readiness does not wait for the delay.
    EXPECT_TRUE(manager->isAdReady("late"));
    steady = 60LL * 1000000000;
    open("late");
    EXPECT_NE(opened("late"), nullptr);
}

TEST_F(AdManagerTest, AnOpenMarksTheItemUsedAndLoadsASuccessor) {
    manager->ready("gdt", "plaque");
    const std::size_t items = manager->getItems().size();
    open("pause");
    ADSourceItem* item = opened("pause");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isUsed());
    EXPECT_EQ(item->getStatus(), ADSourceItem::STATUS_OPENING);
    EXPECT_EQ(manager->getItems().size(), items + 1);
    EXPECT_EQ(manager->calls.back(), "load gdt plaque");
}

TEST_F(AdManagerTest, ClosingTakesAShownAdOrAnOpeningBanner) {
    manager->ready("gdt", "plaque");
    manager->ready("gdt", "banner");
    open("pause");
    ADSourceItem* plaque = opened("pause");
    // Still opening: a position other than "banner" keeps it.
    manager->closeAd("pause");
    EXPECT_EQ(opened("pause"), plaque);
    plaque->setStatus(ADSourceItem::STATUS_SHOWN);
    const int plaqueId = plaque->getId();
    manager->closeAd("pause");
    EXPECT_EQ(opened("pause"), nullptr);
    EXPECT_EQ(manager->findItemById(plaqueId), nullptr);
    // "banner" is closed while it opens.
    manager->openAd("banner");
    ASSERT_NE(opened("banner"), nullptr);
    EXPECT_EQ(opened("banner")->getStatus(), ADSourceItem::STATUS_OPENING);
    manager->closeAd("banner");
    EXPECT_EQ(opened("banner"), nullptr);
}

TEST_F(AdManagerTest, ABannerWithoutAReadyItemWaitsForTheNextChangeOfItsType) {
    manager->openAd("banner");
    manager->openAd("banner");
    // Queued once.
    ASSERT_EQ(manager->getPendingPositions().size(), 1u);
    // Any status change of a banner item re-opens it, here a load failure.
    ADSourceItem* bannerItem = nullptr;
    for (const auto& item : manager->getItems()) {
        if (item->getPlacement()->type == "banner" && item->getSource()->agent == "baidu") {
            bannerItem = item.get();
        }
    }
    bannerItem->setStatus(ADSourceItem::STATUS_LOAD_FAILED);
    // Still nothing ready: it waits again.
    EXPECT_EQ(manager->getPendingPositions().size(), 1u);
    manager->ready("gdt", "banner");
    EXPECT_TRUE(manager->getPendingPositions().empty());
    EXPECT_NE(opened("banner"), nullptr);
    // Closing a pending banner's name drops it from the queue.
    manager->openAd("menu_banner");
    EXPECT_EQ(manager->getPendingPositions().size(), 1u);
    manager->closeAd("menu_banner");
    EXPECT_TRUE(manager->getPendingPositions().empty());
}

// A banner that waits for a ready item opens, once one is ready, in the frame its screen asked for
// (the last request while it waited), not at the network's default place over the screen's buttons;
// a close forgets the frame with the wait.
TEST_F(AdManagerTest, AWaitingBannerOpensInTheFrameItsScreenAskedFor) {
    struct Case {
        const char* name;
        std::function<void()> requests;
        const char* frame;
    };
    const Case cases[] = {
        {"one request", [this]() { manager->openAd("banner", 454, 96, 238, -1); }, "w454 h96 x238 y-1"},
        {"the last of two",
         [this]() {
             manager->openAd("banner", 454, 96, 238, -1);
             manager->openAd("banner", 288, 64, 218, 564);
         },
         "w288 h64 x218 y564"},
        {"closed, then asked for without a frame",
         [this]() {
             manager->openAd("banner", 454, 96, 238, -1);
             manager->closeAd("banner");
             manager->openAd("banner");
         },
         "w-1 h-1 x-1 y-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every banner item ready is used up: the requests find none.
        while (manager->isAdReady("banner")) {
            manager->openAd("banner");
            manager->closeAd("banner");
        }
        c.requests();
        ASSERT_EQ(manager->getPendingPositions().size(), 1u);
        manager->calls.clear();
        manager->ready("gdt", "banner");
        ASSERT_NE(opened("banner"), nullptr);
        const std::string expected = "open " + std::to_string(opened("banner")->getId()) + " " + c.frame;
        EXPECT_NE(std::find(manager->calls.begin(), manager->calls.end(), expected), manager->calls.end()) << expected;
        manager->closeAd("banner");
    }
}

TEST_F(AdManagerTest, AVideoWithNothingReadyFailsAtOnceAndOnlyTheLastCallbackHears) {
    open("shop_mfzs");
    EXPECT_EQ(results, (std::vector<std::pair<int, int>>{{0, 1}}));
    manager->ready("gdt", "video");
    open("shop_mfzs");
    ADSourceItem* first = opened("shop_mfzs");
    // A second open replaces the first one's callback.
    results.clear();
    manager->ready("gdt", "video");
    draws = {0, 0};
    int replaced = 0;
    manager->openAd("shop_mfzs", 0, [&replaced](ADSourceItem*, int) { ++replaced; });
    first->onOpenSuccess();
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(replaced, 1);
}

TEST_F(AdManagerTest, ResultsReachTheCallbackOnceAndSuccessfulVideosAreCounted) {
    const int today = std::atoi(kelno::getTodayString().c_str());
    kelno::Prefs::getInstance()->setInt("VideoDay", today - 1);
    kelno::Prefs::getInstance()->setInt("VideoDayOpenNum", 4);
    manager->ready("gdt", "video");
    open("shop_mfzs");
    ADSourceItem* item = opened("shop_mfzs");
    item->onOpenFail();
    EXPECT_EQ(results, (std::vector<std::pair<int, int>>{{item->getId(), 1}}));
    EXPECT_EQ(kelno::Prefs::getInstance()->getInt("VideoDayOpenNum", -1), 4);
    manager->ready("gdt", "video");
    open("shop_mfzs");
    item = opened("shop_mfzs");
    item->onOpenSuccess();
    item->onOpenSuccess();
    item->onOpenFail();
    EXPECT_EQ(results.size(), 2u);
    EXPECT_EQ(results[1], (std::pair<int, int>{item->getId(), 0}));
    // A new day: the count starts again at 1.
    EXPECT_EQ(manager->getVideoOpensToday(), 1);
    EXPECT_EQ(kelno::Prefs::getInstance()->getInt("VideoDay", 0), today);
    EXPECT_EQ(kelno::Prefs::getInstance()->getInt("VideoDayOpenNum", -1), 1);
}

TEST_F(AdManagerTest, ItemStatusRules) {
    auto source = std::make_shared<kelno::ad::ADSource>("gdt", "g", "");
    auto placement = std::make_shared<kelno::ad::ADSource::placement>();
    placement->type = "banner";
    placement->limitname = "pause,level_win";
    auto item = std::make_shared<ADSourceItem>(source, placement);
    auto next = std::make_shared<ADSourceItem>(source, placement);
    EXPECT_EQ(next->getId(), item->getId() + 1);
    item->setStatus(ADSourceItem::STATUS_OPENING);
    item->setClosed();
    EXPECT_EQ(item->getStatus(), ADSourceItem::STATUS_OPENING);
    item->setStatus(ADSourceItem::STATUS_READY);
    kelno::ad::ADSourceItemList list{item, next, item};
    EXPECT_EQ(kelno::ad::findReadyItem(list, "gdt", "banner", "banner"), nullptr);
    EXPECT_EQ(kelno::ad::findReadyItem(list, "gdt", "banner", "level_win"), item);
    EXPECT_EQ(kelno::ad::findReadyItem(list, "baidu", "banner", "level_win"), nullptr);
    kelno::ad::ADCache cache(item, std::make_shared<kelno::ad::ADPosition>());
    EXPECT_EQ(kelno::ad::findReadyItem(list, "gdt", "banner", "level_win"), nullptr);
    kelno::ad::removeItem(list, item.get());
    EXPECT_EQ(list, kelno::ad::ADSourceItemList{next});
}

// The watchdog: a detached thread that hands one pass to the main thread every 3 s. Each pause of
// the thread waits here for the test to let it go.
TEST_F(AdManagerTest, TheWatchdogPassesEveryThreeSecondsOnTheMainThread) {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::chrono::nanoseconds> pauses;
    int released = 0;
    int returned = 0;
    kelno::StopSignal::setPauseFunction([&](kelno::StopSignal& signal, std::chrono::nanoseconds duration) {
        std::unique_lock<std::mutex> lock(mutex);
        pauses.push_back(duration);
        const std::size_t mine = pauses.size();
        changed.notify_all();
        changed.wait(lock, [&]() { return released >= static_cast<int>(mine) || signal.isStopped(); });
        ++returned;
        changed.notify_all();
        return !signal.isStopped();
    });
    manager->ready("gdt", "plaque");
    ADSourceItem* watched = manager->getItems().back().get();
    ADSourceItem* done = manager->getItems().front().get();
    watched->watch();
    done->watch();
    done->setStatus(ADSourceItem::STATUS_SHOWN);
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&]() { return !pauses.empty(); });
        EXPECT_EQ(pauses[0], std::chrono::seconds(3));
        released = 1;
        changed.notify_all();
    }
    const int ran = mainQueue.executed();
    ASSERT_TRUE(mainQueue.drainUntil([&]() { return mainQueue.executed() > ran; }));
    // The item out of statuses 1 to 5 left the list; the other was checked.
    ASSERT_EQ(manager->getWatchedItems().size(), 1u);
    EXPECT_EQ(manager->getWatchedItems()[0].get(), watched);
    EXPECT_EQ(manager->calls.back(), "check " + std::to_string(watched->getId()));
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&]() { return pauses.size() == 2; });
    }
    // The manager going away ends the watchdog in its pause.
    manager.reset();
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.notify_all();
        changed.wait(lock, [&]() { return returned == 2; });
    }
    kelno::StopSignal::setPauseFunction(nullptr);
}

} // namespace

namespace {

// The ad manager's start: the day's count of opened videos in the preferences store.
class AdManagerStart : public ServicesFixture {
protected:
    std::string prefsPath() const { return documents.file("KelnoPrefs.xml"); }
    void storeVideoDay(const std::string& day, int opened) {
        testsupport::writeFile(prefsPath(), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root><VideoDay>" + day +
                                   "</VideoDay><VideoDayOpenNum>" + std::to_string(opened) +
                                   "</VideoDayOpenNum></root>");
    }
    kelno::Prefs* restart() {
        kelno::Prefs::destroyInstance();
        return kelno::Prefs::getInstance();
    }
    const int today = std::atoi(kelno::getTodayString().c_str());
};

} // namespace

TEST_F(AdManagerStart, TheVideoCountStartsAgainOnlyWhenTheDayNumberChanged) {
    struct Case {
        std::string storedDay;
        int expectedOpened;
    };
    const Case cases[] = {
        {std::to_string(today), 3},
        // The day is a number: the same day written with a leading zero is still today.
        {"0" + std::to_string(today), 3},
        {std::to_string(today - 1), 0},
        {"not a day", 0},
    };
    for (const Case& c : cases) {
        kelno::Prefs::destroyInstance();
        storeVideoDay(c.storedDay, 3);
        kelno::ad::ADManager::init();
        kelno::ad::ADManagerImplApple::destroyInstance();
        kelno::Prefs* prefs = restart();
        EXPECT_EQ(prefs->getInt("VideoDayOpenNum", -1), c.expectedOpened) << c.storedDay;
        EXPECT_EQ(prefs->getInt("VideoDay", 0), today) << c.storedDay;
    }
}

TEST_F(AdManagerStart, FirstStartWritesTodayWithNoVideosOpened) {
    kelno::ad::ADManager::init();
    kelno::ad::ADManagerImplApple::destroyInstance();
    kelno::Prefs* prefs = restart();
    EXPECT_EQ(prefs->getInt("VideoDay", 0), today);
    EXPECT_EQ(prefs->getInt("VideoDayOpenNum", -1), 0);
}
