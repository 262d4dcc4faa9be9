// The channel configuration: the record's reading of replies, the local load from the resource
// file and the stored reply, the listeners, and the fetch from the channel server.
#include "OnlineFixture.h"

#include "kelno/channel/MMChnl.h"
#include "kelno/channel/MMChnlLocal.h"
#include "kelno/channel/MMChnlManager.h"
#include "kelno/channel/MMChnlNet.h"
#include "kelno/channel/ReplyLimits.h"
#include "kelno/channel/ServerSettings.h"
#include "kelno/core/FileUtils.h"
#include "kelno/core/Prefs.h"
#include "kelno/core/StopSignal.h"
#include "kelno/core/SysConfig.h"
#include "kelno/core/TextUtils.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

using testsupport::Reply;

namespace {

// Wraps the children in an XML declaration and a response element, the form a channel reply takes
// in these tests; reply("") gives an empty response.
std::string reply(const std::string& children) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<response>" + children + "</response>";
}

// The Base64 text of a request's "value" parameter, decoded.
std::string decodeValue(const std::string& target) {
    // The 6 skips the characters of "value=" itself, and everything from there to the end of the
    // target is decoded.
    return testsupport::decodeBase64(target.substr(target.find("value=") + 6));
}

// A channel reply with elements nested depth levels below `response`.
std::string nested(int depth) {
    // Only opening tags are written, so the text never closes; nested(3) gives
    // "<response><a><a><a></response>". Since nested(MAX_REPLY_DEPTH - 1) is accepted below, the
    // depth check counts open elements without needing the text to be well formed.
    std::string text = "<response>";
    for (int i = 0; i < depth; ++i) {
        text += "<a>";
    }
    return text + "</response>";
}

TEST(ChannelRecord, ReadsEachChildIntoTheMapAndTheTypedFields) {
    kelno::MMChnl record;
    // Each child tests one reading rule: " 1 " is trimmed in both the map and the int field, "-3x"
    // gives its leading -3, "zz" gives 0, and the 13-digit timestamp needs a 64-bit field.
    ASSERT_TRUE(record.parse(reply("<resultCode>0</resultCode><lottery> 1 </lottery><freeBtn>1</freeBtn>"
                                   "<freeBtn>0</freeBtn><activity>http://a.example/x</activity>"
                                   "<timestamp>1234567890123</timestamp><mm>-3x</mm><audit>zz</audit>"
                                   "<apiGet>http://ads.example/get</apiGet>")));
    EXPECT_EQ(record.lottery, 1);
    EXPECT_EQ(*record.getValue("lottery"), "1");
    // A later duplicate wins.
    EXPECT_EQ(record.freeBtn, 0);
    EXPECT_EQ(record.activity, "http://a.example/x");
    EXPECT_EQ(record.timestamp, 1234567890123LL);
    EXPECT_EQ(record.mm, -3);
    EXPECT_EQ(record.audit, 0);
    EXPECT_EQ(*record.getValue("apiGet"), "http://ads.example/get");
    // The map is keyed by whole element names, so "apiGet" does not answer a lookup of "api".
    EXPECT_EQ(record.getValue("api"), nullptr);
    // Fields the reply lacks keep their defaults.
    EXPECT_EQ(record.ad, 1);
    EXPECT_EQ(record.giftCtrlSeconds, -1);
}

TEST(ChannelRecord, RepliesThatDoNotLoad) {
    struct Case {
        const char* name;
        std::string text;
        bool mapHasResultCode;
    };
    // Only the non-zero resultCode case gets far enough to fill the map. The others fail before
    // any child is read, yet lottery stays 0 in every case, so a refused reply sets no typed
    // field.
    const Case cases[] = {
        {"empty", "", false},
        {"not XML", "<html><body>502", false},
        {"no response element", "<other><lottery>1</lottery></other>", false},
        {"non-zero resultCode", reply("<resultCode>2</resultCode><lottery>1</lottery>"), true},
        {"nested past the limit", std::string(200, '<') + "a>", false},
    };
    for (const Case& c : cases) {
        kelno::MMChnl record;
        // Stdout is captured separately for each case, so the resultCode message is checked
        // against that case's own log.
        testing::internal::CaptureStdout();
        EXPECT_FALSE(record.parse(c.text)) << c.name;
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_EQ(record.lottery, 0) << c.name;
        EXPECT_EQ(record.getValue("resultCode") != nullptr, c.mapHasResultCode) << c.name;
        if (c.mapHasResultCode) {
            EXPECT_NE(log.find("init MMChnlNet Fail, resultCode = 2"), std::string::npos);
        }
    }
}

TEST(ReplyLimits, DeepOrHugeTextsAreTurnedAwayBeforeTheyAreRead) {
    std::string deep;
    for (int i = 0; i < 100000; ++i) {
        deep += "<a>";
    }
    // The first text puts a '>' inside a quoted attribute and has a self-closing element, and
    // neither may count as depth. One level more than nested(MAX_REPLY_DEPTH - 1) is refused, and
    // a text of blanks longer than MAX_REPLY_BYTES is refused by size alone.
    const struct {
        std::string text;
        bool accepted;
    } cases[] = {
        {"<a><b/><c x='>'>text</c></a>", true},
        {nested(kelno::MAX_REPLY_DEPTH - 1), true},
        {nested(kelno::MAX_REPLY_DEPTH), false},
        {deep, false},
        {std::string(kelno::MAX_REPLY_BYTES + 1, ' '), false},
    };
    for (const auto& c : cases) {
        // The first 40 characters label a failing case, because the deep and huge texts are too
        // long to print.
        EXPECT_EQ(kelno::isReplyWithinLimits(c.text, "T", "a reply"), c.accepted) << c.text.substr(0, 40);
    }
    kelno::MMChnl record;
    // MMChnl::parse applies the same limit, so a reply this deep is refused instead of read.
    EXPECT_FALSE(record.parse("<response>" + deep + "</response>"));
}

TEST(ServerSettings, HostsAndPortsMakeTheServiceAddresses) {
    struct Case {
        std::string setting;
        bool accepted;
        std::string channel; // serviceBase(6502)
        std::string redeem;  // serviceBase(0)
    };
    // serviceBase(port) adds the port only when the setting has none: a bare host gets :6502 for
    // the channel and nothing for port 0, while a host with its own port keeps that port for both.
    // Settings with a path or query, a user part, a port above 65535 or an empty port are refused
    // and leave the base empty.
    const Case cases[] = {
        {"", true, "", ""},
        {"kelno.example", true, "http://kelno.example:6502", "http://kelno.example"},
        {"127.0.0.1:8080", true, "http://127.0.0.1:8080", "http://127.0.0.1:8080"},
        {"[::1]:9000", true, "http://[::1]:9000", "http://[::1]:9000"},
        {"evil.example/path?x=", false, "", ""},
        {"user@host", false, "", ""},
        {"host:99999", false, "", ""},
        {"host:", false, "", ""},
    };
    for (const Case& c : cases) {
        // The setting is cleared first, so a refused case cannot show the previous case's host.
        kelno::ServerSettings::setServer("");
        EXPECT_EQ(kelno::ServerSettings::setServer(c.setting), c.accepted) << c.setting;
        EXPECT_EQ(kelno::ServerSettings::serviceBase(6502), c.channel) << c.setting;
        EXPECT_EQ(kelno::ServerSettings::serviceBase(0), c.redeem) << c.setting;
    }
    // Cleared again so the tests that follow start with no server set.
    kelno::ServerSettings::setServer("");
}

TEST(ChannelFetch, ThePauseAfterAFailedTryIsWhatIsLeftOf120Seconds) {
    using std::chrono::seconds;
    // The argument is the elapsed time in nanoseconds, and the pause is 120 s less it: 30 s gives
    // 90 s, none gives 120 s, and 121 s gives 0 rather than a negative pause.
    EXPECT_EQ(kelno::MMChnlNet::retryPause(30LL * 1000000000), seconds(90));
    EXPECT_EQ(kelno::MMChnlNet::retryPause(0), seconds(120));
    EXPECT_EQ(kelno::MMChnlNet::retryPause(121LL * 1000000000).count(), 0);
}

class ChannelTest : public OnlineFixture {
protected:
    kelno::MMChnlManager* manager() { return kelno::MMChnlManager::getInstance(); }
    // Records every report a listener hears: the record and whether it is the network one.
    std::vector<kelno::MMChnl*> heard;
    void listen() {
        // A listener added after records exist is called at once with each of them, as the later
        // tests check, so clearing heard before calling listen isolates that replay.
        manager()->addMMChnlChangedListener([this](kelno::MMChnl* record) { heard.push_back(record); });
    }
};

TEST_F(ChannelTest, TheLocalLoadByResourceFileAndStoredReply) {
    struct Case {
        const char* name;
        std::string resource;
        std::string stored;
        bool loadResult;
        bool loaded;
        int debug;
        int lottery;
    };
    // Debug 1 in the resource makes the resource win over the stored reply. Debug 1 only in the
    // stored reply still sets debug, but the stored lottery 0 wins. An empty stored value makes
    // load() return false even though the file filled the record, which is why loadResult and
    // loaded differ.
    const Case cases[] = {
        {"Debug 1 in the resource: the stored reply is ignored", reply("<Debug>1</Debug><lottery>1</lottery>"),
         reply("<lottery>0</lottery>"), true, true, 1, 1},
        {"Debug 1 only in the stored reply", reply("<lottery>1</lottery>"),
         reply("<Debug>1</Debug><lottery>0</lottery>"), true, true, 1, 0},
        {"first start: loaded from the file, the load still fails", reply("<lottery>1</lottery>"), "", false, true, 0,
         1},
        {"no file: the stored reply alone", "", reply("<lottery>1</lottery>"), true, true, 0, 1},
        {"neither", "", "", false, false, 0, 0},
    };
    for (const Case& c : cases) {
        // The manager, Prefs and FileUtils singletons are rebuilt for each case, so no file,
        // stored reply or record carries over from the case before.
        kelno::MMChnlManager::destroyInstance();
        kelno::Prefs::destroyInstance();
        bundleFile("MMChnl.xml", c.resource);
        kelno::FileUtils::destroyInstance();
        kelno::Prefs::getInstance()->setString("MMChnl", c.stored);
        kelno::MMChnlLocal local;
        EXPECT_EQ(local.load(), c.loadResult) << c.name;
        EXPECT_EQ(local.isLoaded(), c.loaded) << c.name;
        // initLocal builds the manager's record by the same rules, so its debug and lottery match
        // what this local load read.
        manager()->initLocal();
        EXPECT_EQ(manager()->getDebug(), c.debug) << c.name;
        EXPECT_EQ(manager()->getMMChnl()->lottery, c.lottery) << c.name;
    }
}

TEST_F(ChannelTest, ListenersHearEachLoadedRecordOnTheMainThread) {
    bundleFile("MMChnl.xml", reply("<lottery>1</lottery>"));
    // Registered before any load: one call per report, even for a local record that did not load.
    listen();
    manager()->initLocal();
    ASSERT_EQ(heard.size(), 1u);
    // Registered after: at once (on the main thread), with the local record, loaded from the file
    // although its load reported no stored reply.
    heard.clear();
    listen();
    ASSERT_EQ(heard.size(), 1u);
    // The replayed record is the one getMMChnl returns, because without a server no fetch has
    // replaced it.
    EXPECT_EQ(heard[0], manager()->getMMChnl());
}

TEST_F(ChannelTest, WithoutAServerNothingIsFetched) {
    bundleFile("MMChnl.xml", reply("<lottery>1</lottery>"));
    testing::internal::CaptureStdout();
    manager()->init();
    // The refusal can only be seen in the log, so stdout is captured around init().
    EXPECT_NE(testing::internal::GetCapturedStdout().find("no channel server is set"), std::string::npos);
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(manager()->getMMChnl()->lottery, 1);
}

TEST_F(ChannelTest, AFetchedReplyIsReportedStoredAndBecomesCurrent) {
    bundleFile("MMChnl.xml", reply("<lottery>1</lottery><freeBtn>1</freeBtn>"));
    const std::string answer = reply("<resultCode>0</resultCode><lottery>0</lottery><bonus>yes</bonus>");
    server.route("/MmChnl", [answer](const testsupport::RecordedRequest&) { return Reply{200, answer, {}}; });
    useServer();
    listen();
    testing::internal::CaptureStdout();
    manager()->init();
    // The local record is reported inside init() itself. The network record arrives through the
    // main-thread queue, so the queue is drained until a second report comes.
    ASSERT_EQ(heard.size(), 1u);
    ASSERT_TRUE(mainQueue.drainUntil([this]() { return heard.size() == 2; }));
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(heard[1], manager()->getMMChnl());
    EXPECT_EQ(manager()->getMMChnl()->bonus, "yes");
    // Keys the reply lacks take the record's defaults: the network record stands alone.
    EXPECT_EQ(manager()->getMMChnl()->freeBtn, 0);
    kelno::Prefs::destroyInstance();
    // Reading through a new Prefs instance shows that the raw reply text was stored, not only kept
    // in memory.
    EXPECT_EQ(kelno::Prefs::getInstance()->getString("MMChnl", ""), answer);

    // The request: the identity values, unescaped, Base64-encoded after "value=".
    const auto requests = server.requests("/MmChnl");
    ASSERT_EQ(requests.size(), 1u);
    kelno::SysConfig* config = kelno::SysConfig::getInstance();
    // The plain text fixes the order of the parameters and ends with two constant values,
    // cyclepays=0 and wx=1.
    EXPECT_EQ(decodeValue(requests[0].target),
              "pid=" + config->getPrjId() + "&lsn=" + config->getLsn() + "&imsi=" + config->getImsi() +
                  "&chlid=" + config->getChannelId() + "&imei=" + config->getImei() + "&appid=" +
                  config->getAppId() + "&mmappid=" + config->getMmAppId() + "&cyclepays=0&wx=1");
    // rfind at position 0 is a prefix test: the path is /MmChnl and value is the first parameter.
    EXPECT_EQ(requests[0].target.rfind("/MmChnl?value=", 0), 0u);
    // No identity value reaches the log.
    EXPECT_EQ(log.find(config->getLsn()), std::string::npos);
    EXPECT_EQ(log.find(config->getImei()), std::string::npos);
    EXPECT_EQ(log.find(kelno::base64Encode("pid=")), std::string::npos);

    // A listener added now hears the local record, then the network one.
    heard.clear();
    listen();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1], manager()->getMMChnl());
    // The two replayed records are different objects, because the network record replaces the
    // local one instead of updating it.
    EXPECT_NE(heard[0], heard[1]);
}

// The fetch thread marks the record loaded, then hands its report to the main thread; a listener
// added in between (the ad manager's, at start-up) hears the network record once, from the report.
TEST_F(ChannelTest, AListenerAddedBeforeTheReportOfALoadedRecordHearsItOnce) {
    bundleFile("MMChnl.xml", reply("<lottery>1</lottery>"));
    const std::string answer = reply("<bonus>yes</bonus>");
    server.route("/MmChnl", [answer](const testsupport::RecordedRequest&) { return Reply{200, answer, {}}; });
    useServer();
    manager()->init();
    kelno::MMChnl* local = manager()->getMMChnl();
    // Loaded on the fetch thread; the report waits in the main thread's queue.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Busy-waits, for at most 30 s, until the fetch thread swaps the current record. The main
    // queue is not drained, so the report is still pending.
    while (manager()->getMMChnl() == local && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
    }
    kelno::MMChnl* net = manager()->getMMChnl();
    ASSERT_NE(net, local);
    listen();
    // The new listener hears only the local record at once, although getMMChnl already returns the
    // network one. It gets the network record only from the pending report.
    EXPECT_EQ(heard, std::vector<kelno::MMChnl*>{local});
    // The report stores the reply, then tells the listeners.
    ASSERT_TRUE(mainQueue.drainUntil([&]() { return kelno::Prefs::getInstance()->getString("MMChnl", "") == answer; }));
    // Once the report has stored the reply, one more drain lets it reach the listeners, which the
    // check below needs.
    mainQueue.drain();
    EXPECT_EQ(heard, (std::vector<kelno::MMChnl*>{local, net}));
}

TEST_F(ChannelTest, RepliesThatDoNotLoadEndTheFetchAndKeepTheLocalConfiguration) {
    // Each body fails a different way: empty, not a response, a non-zero resultCode, nested far
    // too deep, and a 2 MiB body.
    const std::string bodies[] = {"", "<html>oops</html>", reply("<resultCode>3</resultCode><lottery>0</lottery>"),
                                  nested(100000),
                                  std::string(2 * 1024 * 1024, 'x')};
    for (const std::string& body : bodies) {
        kelno::MMChnlManager::destroyInstance();
        // The stored reply is emptied so the check below shows that the failed fetch stored
        // nothing.
        kelno::Prefs::getInstance()->setString("MMChnl", "");
        bundleFile("MMChnl.xml", reply("<lottery>1</lottery>"));
        std::atomic<int> tries{0};
        server.route("/MmChnl", [&tries, body](const testsupport::RecordedRequest&) {
            ++tries;
            return Reply{200, body, {}};
        });
        useServer();
        manager()->init();
        // The fetch ends without a report: wait for its one try to be answered.
        while (tries.load() == 0) {
            std::this_thread::yield();
        }
        mainQueue.drain();
        EXPECT_EQ(manager()->getMMChnl()->lottery, 1) << body.substr(0, 30);
        EXPECT_EQ(kelno::Prefs::getInstance()->getString("MMChnl", ""), "") << body.substr(0, 30);
    }
}

TEST_F(ChannelTest, FailedTriesArePausedAndRepeatedUntilAStatus200) {
    std::vector<std::chrono::nanoseconds> pauses;
    std::mutex pausesMutex;
    // The pause is replaced so each wait is recorded and returns at once instead of sleeping.
    // Returning true lets the fetch go on to its next try.
    kelno::StopSignal::setPauseFunction([&](kelno::StopSignal&, std::chrono::nanoseconds duration) {
        std::lock_guard<std::mutex> lock(pausesMutex);
        pauses.push_back(duration);
        return true;
    });
    std::atomic<int> tries{0};
    server.route("/MmChnl", [&tries](const testsupport::RecordedRequest&) {
        // The first two tries answer 503 and the third 200, so two pauses are expected.
        return ++tries < 3 ? Reply{503, "busy", {}} : Reply{200, reply("<lottery>1</lottery>"), {}};
    });
    useServer();
    listen();
    manager()->init();
    // A second report means the network record was loaded from the third try.
    ASSERT_TRUE(mainQueue.drainUntil([this]() { return heard.size() == 2; }));
    EXPECT_EQ(tries.load(), 3);
    std::lock_guard<std::mutex> lock(pausesMutex);
    ASSERT_EQ(pauses.size(), 2u);
    for (const auto& pause : pauses) {
        // 120 s less the (short) time of the failed try.
        EXPECT_GT(pause, std::chrono::seconds(100));
        EXPECT_LE(pause, std::chrono::seconds(120));
    }
}

TEST_F(ChannelTest, AStoppedManagerEndsTheFetchInItsPause) {
    std::atomic<bool> paused{false};
    kelno::StopSignal::setPauseFunction([&](kelno::StopSignal& signal, std::chrono::nanoseconds duration) {
        paused = true;
        // waitFor is the real pause, which destroying the manager interrupts; paused tells the
        // test that the worker has reached it.
        return signal.waitFor(duration);
    });
    server.route("/MmChnl", [](const testsupport::RecordedRequest&) { return Reply{500, "", {}}; });
    useServer();
    manager()->init();
    while (!paused.load()) {
        std::this_thread::yield();
    }
    // The worker waits 120 s; destroying the manager wakes it and it ends without a report.
    kelno::MMChnlManager::destroyInstance();
    // A single request shows that the woken worker made no second try.
    EXPECT_EQ(server.requests("/MmChnl").size(), 1u);
}

TEST_F(ChannelTest, DebugOneInTheResourceFileAsksNoServer) {
    bundleFile("MMChnl.xml", reply("<Debug>1</Debug><lottery>1</lottery>"));
    server.route("/MmChnl", [](const testsupport::RecordedRequest&) { return Reply{200, reply(""), {}}; });
    useServer();
    manager()->init();
    // Draining lets any queued work run before the check that the server saw no request.
    mainQueue.drain();
    EXPECT_TRUE(server.requests().empty());
}

} // namespace
