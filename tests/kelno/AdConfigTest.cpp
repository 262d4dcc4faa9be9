// The ad configuration: the ConfigAD format, the choice among the stored reply and the resource
// files, and the request to the ad-configuration server named by the network channel record.
#include "OnlineFixture.h"

#include "kelno/ad/ADManagerImpl.h"
#include "kelno/ad/SplitString.h"
#include "kelno/channel/MMChnlManager.h"
#include "kelno/core/FileUtils.h"
#include "kelno/core/Prefs.h"
#include "kelno/core/SysConfig.h"
#include "kelno/core/TextUtils.h"

#include <gtest/gtest.h>

#include <functional>

using kelno::ad::ADPositionList;
using kelno::ad::ADSourceList;
using testsupport::RecordedRequest;
using testsupport::Reply;

namespace {

// A platform part that loads nothing: the configuration alone is under test.
class QuietAdManager : public kelno::ad::ADManagerImpl {
public:
    // The platform hooks do nothing, so parsing and loading reach no ad network and only the
    // configuration's own results can be checked.
    void onPlatformReady() override {}
    void loadAdSource(const std::shared_ptr<kelno::ad::ADSource>&) override {}
    void loadSourceItem(kelno::ad::ADSourceItem*) override {}
    void openSourceItem(kelno::ad::ADSourceItem*, int, int, int, int, int) override {}
    void closeSourceItem(kelno::ad::ADSourceItem*) override {}
    // This fixed list is what the request body carries as "adagents" in
    // TheReplyIsStoredAndUsedWhenNothingWasLoaded.
    std::string getAgents() override { return "baidu,admob,gdt,lorp,adview,chance"; }
};

// Two sources: "gdt" with a banner placement (a limitname ending in a comma, two extraparam
// children) and a plaque placement, then one with no attributes whose video placement is skipped
// along with it.
const char* const SOURCES = "<adsources><adsource agent=\"gdt\" appid=\"g1\" appkey=\"k\">"
                            "<placement type=\"banner\" code=\"b1\" limitname=\"pause,\"><extraparam a=\"1\" b=\"2\"/>"
                            "<extraparam c=\"3\"/></placement><placement type=\"plaque\" code=\"p1\"/></adsource>"
                            "<adsource><placement type=\"video\" code=\"lost\"/></adsource></adsources>";
// The first position has a delaytime that is not a number, an empty agent between two commas and a
// share that is not a number; the empty second adposition yields no entry.
const char* const POSITIONS = "<adpositions><adposition name=\"pause\" type=\"plaque\" rate=\"50\" delaytime=\"x\" "
                              "agent=\"gdt,,baidu\" agentpecent=\"50,x,30\"/><adposition/></adpositions>";

// Wraps the children in a "root" element under an XML declaration; the "no root" case shows that
// another root element is not taken.
std::string config(const std::string& children) {
    return "<?xml version=\"1.0\"?><root>" + children + "</root>";
}

// Empty pieces between and after separators are kept, yet an empty input gives no pieces at all,
// not one empty piece.
TEST(SplitString, PiecesIncludingEmptyOnes) {
    using V = std::vector<std::string>;
    EXPECT_EQ(kelno::splitString("", ","), V{});
    EXPECT_EQ(kelno::splitString("abc", ","), V{"abc"});
    EXPECT_EQ(kelno::splitString("a,,b", ","), (V{"a", "", "b"}));
    EXPECT_EQ(kelno::splitString("a,b,", ","), (V{"a", "b", ""}));
}

class AdConfigTest : public OnlineFixture {
protected:
    // Resets all three outputs before each call, so a case never sees what an earlier parse left
    // behind.
    bool parse(const std::string& text) {
        sources.clear();
        positions.clear();
        videoLimit = 0;
        return manager.parseConfig(text, sources, positions, videoLimit);
    }
    QuietAdManager manager;
    ADSourceList sources;
    ADPositionList positions;
    int videoLimit = 0;
};

TEST_F(AdConfigTest, ReadsSourcesPlacementsAndPositions) {
    // The spaces around 25 do not stop the number from being read.
    ASSERT_TRUE(parse(config(std::string(SOURCES) + POSITIONS + "<VideoLimitNum> 25 </VideoLimitNum>")));
    // The source without attributes is skipped with its placements.
    ASSERT_EQ(sources.size(), 1u);
    EXPECT_EQ(sources[0]->agent, "gdt");
    EXPECT_EQ(sources[0]->appid, "g1");
    ASSERT_EQ(sources[0]->placements.size(), 2u);
    EXPECT_EQ(sources[0]->placements[0]->limitname, "pause,");
    // The first extraparam child only.
    EXPECT_EQ(sources[0]->placements[0]->extraparam, (std::map<std::string, std::string>{{"a", "1"}, {"b", "2"}}));
    ASSERT_EQ(positions.size(), 1u);
    EXPECT_EQ(positions[0]->rate, 50);
    // The delaytime "x" is read as 0.
    EXPECT_EQ(positions[0]->delaytime, 0);
    EXPECT_EQ(positions[0]->agents, (std::vector<std::string>{"gdt", "", "baidu"}));
    // The share "x" is read as 0 but keeps its place, so shares stay aligned with agents by index.
    EXPECT_EQ(positions[0]->percents, (std::vector<int>{50, 0, 30}));
    EXPECT_EQ(videoLimit, 25);
    EXPECT_TRUE(sources[0]->hasPlacementType("plaque"));
    EXPECT_FALSE(sources[0]->hasPlacementType("video"));
}

// A configuration holds a few hundred sources, placements (all sources together), positions and
// agents or shares of a position at most: the rest is logged and dropped, whatever a stored reply
// carries. Shares past the range of an int are held at its ends.
TEST_F(AdConfigTest, WhatAConfigurationHoldsIsBounded) {
    using Manager = kelno::ad::ADManagerImpl;
    // Joins piece(0) to piece(count - 1) into one text.
    const auto repeat = [](int count, const std::function<std::string(int)>& piece) {
        std::string text;
        for (int i = 0; i < count; ++i) {
            text += piece(i);
        }
        return text;
    };
    const auto placements = [&](int count) {
        return repeat(count, [](int i) { return "<placement type=\"video\" code=\"v" + std::to_string(i) + "\"/>"; });
    };
    const auto sourceList = [](const std::string& sourcesText) { return "<adsources>" + sourcesText + "</adsources>"; };
    const std::string onePosition = "<adpositions><adposition name=\"v\" type=\"video\"/></adpositions>";
    // MAX_POSITION_AGENTS copies of "a,", so appending "b" or "1" below makes one piece more than
    // the bound.
    const std::string fullList = repeat(Manager::MAX_POSITION_AGENTS, [](int) { return std::string("a,"); });
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::size_t> placementsPerSource;
        std::size_t positions;
    };
    // The placement bound counts across both adsources lists, so the second source keeps only
    // MAX_PLACEMENTS minus the first's 200. MAX_SOURCES + 1 empty sources leave MAX_SOURCES with
    // no placements, and MAX_POSITIONS + 5 positions leave MAX_POSITIONS.
    const Case cases[] = {
        {"25,000 placements of one source",
         config(sourceList("<adsource agent=\"unity\">" + placements(25000) + "</adsource>") + onePosition),
         {Manager::MAX_PLACEMENTS},
         1},
        {"placements of all sources together",
         config(sourceList("<adsource agent=\"unity\">" + placements(200) + "</adsource>") +
                sourceList("<adsource agent=\"chance\">" + placements(200) + "</adsource>") + onePosition),
         {200, Manager::MAX_PLACEMENTS - 200},
         1},
        {"sources",
         config(sourceList(
                    repeat(Manager::MAX_SOURCES + 1, [](int) { return std::string("<adsource agent=\"gdt\"/>"); })) +
                onePosition),
         std::vector<std::size_t>(Manager::MAX_SOURCES, 0), 1},
        {"positions",
         config(sourceList("<adsource agent=\"gdt\"/>") + "<adpositions>" +
                repeat(Manager::MAX_POSITIONS + 5,
                       [](int i) { return "<adposition name=\"p" + std::to_string(i) + "\"/>"; }) +
                "</adpositions>"),
         {0},
         Manager::MAX_POSITIONS},
    };
    for (const Case& c : cases) {
        // The log is captured so that each clipping can be checked for the word "dropped".
        testing::internal::CaptureStdout();
        ASSERT_TRUE(parse(c.text)) << c.name;
        const std::string log = testing::internal::GetCapturedStdout();
        std::vector<std::size_t> counts;
        for (const auto& source : sources) {
            counts.push_back(source->placements.size());
        }
        EXPECT_EQ(counts, c.placementsPerSource) << c.name;
        EXPECT_EQ(positions.size(), c.positions) << c.name;
        EXPECT_NE(log.find("dropped"), std::string::npos) << c.name;
    }

    // A position's agents and shares, one past the bound; shares past the range of an int.
    ASSERT_TRUE(parse(config(sourceList("<adsource agent=\"gdt\"/>") + "<adpositions><adposition name=\"p\" agent=\"" +
                             fullList + "b\" agentpecent=\"" + fullList + "1\"/><adposition name=\"q\" " +
                             "agentpecent=\"2147483648,-99999999999, 7x,2147483647\"/></adpositions>")));
    ASSERT_EQ(positions.size(), 2u);
    EXPECT_EQ(positions[0]->agents.size(), static_cast<std::size_t>(Manager::MAX_POSITION_AGENTS));
    EXPECT_EQ(positions[0]->percents.size(), static_cast<std::size_t>(Manager::MAX_POSITION_AGENTS));
    // 2147483648 is held at INT_MAX and -99999999999 at INT_MIN, " 7x" reads as 7 despite the
    // space and letters, and INT_MAX is kept. INT_MIN is written as -2147483647 - 1 because
    // 2147483648 does not fit in an int literal.
    EXPECT_EQ(positions[1]->percents, (std::vector<int>{2147483647, -2147483647 - 1, 7, 2147483647}));
}

TEST_F(AdConfigTest, TextsThatAreNotTaken) {
    // 100000 opening tags with none closed; the parse must refuse this depth instead of reading
    // it.
    std::string deep;
    for (int i = 0; i < 100000; ++i) {
        deep += "<adsources>";
    }
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"not XML", "<root><adsources>"},
        {"no root", "<config>" + std::string(SOURCES) + POSITIONS + "</config>"},
        {"no positions", config(SOURCES)},
        {"a bad VideoLimitNum before the positions", config(std::string(SOURCES) + "<VideoLimitNum>abc</VideoLimitNum>" +
                                                             POSITIONS)},
        {"nested past the limit", config(deep)},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(parse(c.text)) << c.name;
    }
    // A bad value after both lists ends the reading, which still succeeds.
    EXPECT_TRUE(parse(config(std::string(SOURCES) + POSITIONS + "<VideoLimitNum>abc</VideoLimitNum><Debug>1</Debug>")));
    // Reading stopped at the bad VideoLimitNum, so the Debug element after it was never taken.
    EXPECT_EQ(manager.getDebug(), 0);
    EXPECT_TRUE(parse(config(std::string(SOURCES) + POSITIONS + "<Debug>1</Debug>")));
    EXPECT_EQ(manager.getDebug(), 1);
}

TEST_F(AdConfigTest, TheStoredReplyThenThePackagesFileThenTheCommonOne) {
    const std::string common = config(std::string(SOURCES) + POSITIONS);
    const std::string own = config(std::string(SOURCES) + POSITIONS + "<VideoLimitNum>7</VideoLimitNum>");
    const std::string stored = config(std::string(SOURCES) + POSITIONS + "<VideoLimitNum>9</VideoLimitNum>");
    // The package's own file name carries the package name from SysConfig.
    const std::string packageFile = "ConfigAD." + kelno::SysConfig::getInstance()->getPackageName() + ".xml";
    struct Case {
        const char* name;
        std::string stored;
        std::string own;
        std::string common;
        bool loaded;
        int videoLimit;
    };
    // The stored reply wins when it reads, and one that does not falls back to the package's file.
    // A package's file that does not read ends the load without trying the common file. With
    // nothing loaded, the video limit stays 0.
    const Case cases[] = {
        {"stored", stored, own, common, true, 9},
        {"the package's file", "", own, common, true, 7},
        {"a stored text that does not read", "<root/>", own, common, true, 7},
        {"the common file", "", "", common, true, 0},
        {"a package's file that does not read", "", "<root/>", common, false, 0},
        {"nothing", "", "", "", false, 0},
    };
    for (const Case& c : cases) {
        bundleFile(packageFile, c.own);
        bundleFile("ConfigAD.xml", c.common);
        kelno::FileUtils::destroyInstance();
        kelno::Prefs::getInstance()->setString("ConfigAD", c.stored);
        // A new manager per case, since a manager keeps a configuration it has already loaded, as
        // ALoadedConfigurationStaysAndTheReplyWaitsForTheNextStart shows.
        QuietAdManager fresh;
        fresh.loadConfig();
        EXPECT_EQ(fresh.isConfigLoaded(), c.loaded) << c.name;
        EXPECT_EQ(fresh.getVideoLimitNum(), c.videoLimit) << c.name;
    }
}

class AdConfigRequestTest : public AdConfigTest {
protected:
    void SetUp() override {
        AdConfigTest::SetUp();
        // The supported positions "banner,pause" are what the request body carries as "adnames".
        bundleFile("ConfigKelno.xml", "<ConfigKelno><SupportAdPositions>banner,pause</SupportAdPositions></ConfigKelno>");
        useServer();
    }
    // A network channel record whose "apiGet" is the local server, fetched the way the game does.
    void fetchChannelWithApiGet() {
        // The channel request to /MmChnl answers with this address, and the manager then posts its
        // ad-configuration request there.
        const std::string apiGet = "http://" + server.hostAndPort() + "/adconfig";
        server.route("/MmChnl", [apiGet](const RecordedRequest&) {
            return Reply{200, "<response><apiGet>" + apiGet + "</apiGet></response>", {}};
        });
        kelno::MMChnlManager::getInstance()->init();
    }
};

// No bundle file exists, so loadConfig loads nothing. The reply that later arrives is stored under
// "ConfigAD" and also parsed, since nothing was loaded before it.
TEST_F(AdConfigRequestTest, TheReplyIsStoredAndUsedWhenNothingWasLoaded) {
    const std::string reply = config(std::string(SOURCES) + POSITIONS);
    server.route("/adconfig", [reply](const RecordedRequest&) { return Reply{200, reply, {}}; });
    manager.loadConfig();
    EXPECT_FALSE(manager.isConfigLoaded());
    fetchChannelWithApiGet();
    // The reply is handed to the main queue, so the queue is run until the configuration counts as
    // loaded.
    ASSERT_TRUE(mainQueue.drainUntil([this]() { return manager.isConfigLoaded(); }));
    EXPECT_EQ(kelno::Prefs::getInstance()->getString("ConfigAD", ""), reply);
    EXPECT_EQ(manager.getPositions().size(), 1u);

    const auto requests = server.requests("/adconfig");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    kelno::SysConfig* id = kelno::SysConfig::getInstance();
    // The body is the base64 of form fields drawn from SysConfig, getAgents and the ConfigKelno
    // positions, in this order.
    EXPECT_EQ(requests[0].body,
              kelno::base64Encode("appid=" + id->getAppId() + "&pid=" + id->getPrjId() + "&lsn=" + id->getLsn() +
                                  "&imei=" + id->getImei() + "&imsi=" + id->getImsi() + "&child=" +
                                  id->getChannelId() + "&mmappid=" + id->getMmAppId() +
                                  "&adagents=baidu,admob,gdt,lorp,adview,chance&adnames=banner,pause"));
}

// The bundle's configuration loads first, so the reply is only stored: the video limit stays 0
// here, and a later loadConfig takes the stored reply first and reads 3.
TEST_F(AdConfigRequestTest, ALoadedConfigurationStaysAndTheReplyWaitsForTheNextStart) {
    bundleFile("ConfigAD.xml", config(std::string(SOURCES) + POSITIONS));
    const std::string reply = config(std::string(SOURCES) + POSITIONS + "<VideoLimitNum>3</VideoLimitNum>");
    server.route("/adconfig", [reply](const RecordedRequest&) { return Reply{200, reply, {}}; });
    manager.loadConfig();
    ASSERT_TRUE(manager.isConfigLoaded());
    fetchChannelWithApiGet();
    ASSERT_TRUE(mainQueue.drainUntil(
        [] { return !kelno::Prefs::getInstance()->getString("ConfigAD", "").empty(); }));
    EXPECT_EQ(manager.getVideoLimitNum(), 0);
    QuietAdManager nextStart;
    nextStart.loadConfig();
    EXPECT_EQ(nextStart.getVideoLimitNum(), 3);
}

// With Debug 1 in the loaded configuration, the server is still asked once, but its answer is
// dropped and nothing is stored.
TEST_F(AdConfigRequestTest, WithDebugOneOrAFailedRequestNothingChanges) {
    bundleFile("ConfigAD.xml", config(std::string(SOURCES) + POSITIONS + "<Debug>1</Debug>"));
    std::atomic<int> answered{0};
    server.route("/adconfig", [&answered](const RecordedRequest&) {
        ++answered;
        return Reply{200, config(std::string(SOURCES) + POSITIONS), {}};
    });
    manager.loadConfig();
    // The count of main-queue tasks run so far, so the wait below can look for exactly two more.
    const int ran = mainQueue.executed();
    fetchChannelWithApiGet();
    // Two hand-overs: the channel's report, then the request's answer, which is dropped.
    ASSERT_TRUE(mainQueue.drainUntil([this, ran]() { return mainQueue.executed() >= ran + 2; }));
    EXPECT_EQ(answered.load(), 1);
    EXPECT_EQ(kelno::Prefs::getInstance()->getString("ConfigAD", ""), "");

    // A failed request is not repeated and stores nothing.
    QuietAdManager other;
    server.route("/adconfig", [&answered](const RecordedRequest&) {
        ++answered;
        return Reply{500, "", {}};
    });
    // setApiGet alone starts a request, without the channel. The wait is on the server's count,
    // since a failed reply hands nothing to the main queue, as the drain of 0 confirms.
    other.setApiGet("http://" + server.hostAndPort() + "/adconfig");
    while (answered.load() < 2) {
        std::this_thread::yield();
    }
    EXPECT_EQ(mainQueue.drain(), 0);
    // Two requests in all: one per route, with no repeat after the 500.
    EXPECT_EQ(server.requests("/adconfig").size(), 2u);
}

TEST_F(AdConfigRequestTest, TheLocalChannelAndAMissingApiGetAskNothing) {
    bundleFile("MMChnl.xml", "<response><apiGet>http://" + server.hostAndPort() + "/adconfig</apiGet></response>");
    manager.loadConfig();
    // The channel record read from the bundle names the server, yet no request follows from it.
    kelno::MMChnlManager::getInstance()->initLocal();
    mainQueue.drain();
    // An empty address sends nothing and leaves the address empty.
    manager.setApiGet("");
    EXPECT_TRUE(server.requests("/adconfig").empty());
    EXPECT_EQ(manager.getApiGet(), "");
}

} // namespace
