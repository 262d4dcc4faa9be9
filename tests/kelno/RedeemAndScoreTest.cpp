// The redeem-code client and the score upload against a local server that answers as theirs do.
#include "OnlineFixture.h"

#include "kelno/channel/MMChnlManager.h"
#include "kelno/channel/ServerSettings.h"
#include "kelno/core/SysConfig.h"
#include "kelno/core/TextUtils.h"
#include "kelno/exchange/ExchangeCode.h"
#include "kelno/rank/Rank.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using testsupport::RecordedRequest;
using testsupport::Reply;

namespace {

// Takes everything after the first "value=" in the target, so it relies on that parameter being
// present and last. The tests compare the result with base64Encode of the text they expect.
std::string valueOf(const RecordedRequest& request) {
    return request.target.substr(request.target.find("value=") + 6);
}

class RedeemTest : public OnlineFixture {
protected:
    // Replaces the /dhvm route so each later request gets this status and body with no headers.
    // Status and body are captured by copy because the lambda runs after this call returns.
    void answer(int status, const std::string& body) {
        server.route("/dhvm", [status, body](const RecordedRequest&) { return Reply{status, body, {}}; });
    }
    // Seeds price with 77 before the call so a case can tell a price the reply never touched (77
    // stays) from one the client wrote, such as 0 when the body parses but has no price.
    kelno::ExchangeResult redeem(const std::string& code) {
        kelno::ExchangeResult result;
        result.price = 77;
        kelno::exchangeCode(result, code);
        return result;
    }
};

TEST_F(RedeemTest, TheRequestCarriesTheIdentityAndTheCodeAsTyped) {
    useServer();
    answer(200, "<r><state>1</state><price>600</price><msg>ok</msg></r>");
    redeem("AB#CD 1");
    const auto requests = server.requests("/dhvm");
    ASSERT_EQ(requests.size(), 1u);
    // The expected value is built from the same singleton the client reads, so the check holds
    // whatever identity the fixture set up.
    kelno::SysConfig* config = kelno::SysConfig::getInstance();
    // Six fields joined by "#"; a "#" in the code makes more, as typed.
    EXPECT_EQ(valueOf(requests[0]),
              kelno::base64Encode(config->getLsn() + "#" + config->getImsi() + "#" + config->getAppId() + "#" +
                                  config->getPrjId() + "#" + config->getChannelId() + "#AB#CD 1"));
}

// A worker sends what the thread that starts it made: the identity and the server setting are read
// when the address is made, not when it is sent.
TEST_F(RedeemTest, ARequestMadeBeforeTheServerSettingChangesGoesWhereItWasMadeFor) {
    useServer();
    answer(200, "<r><state>1</state><price>600</price></r>");
    // The address is taken while the server is set. After setServer("") a new address is empty,
    // yet the worker still sends to the stored one and gets state 1 and price 600 back.
    const std::string address = kelno::exchangeAddress("CODE");
    kelno::ServerSettings::setServer("");
    EXPECT_TRUE(kelno::exchangeAddress("CODE").empty());
    kelno::ExchangeResult result;
    std::thread worker([&result, address]() { kelno::exchangeAt(result, address); });
    worker.join();
    EXPECT_EQ(result.state, 1);
    EXPECT_EQ(result.price, 600);
    ASSERT_EQ(server.requests("/dhvm").size(), 1u);
}

// A 200 body that parses as XML overwrites price, with 0 when it is missing or not a number. A
// body that does not parse keeps 77 and gives state -1. HTTP errors give state 4, the same as no
// connection.
TEST_F(RedeemTest, RepliesAndFailures) {
    struct Case {
        const char* name;
        int status;
        std::string body;
        int state;
        int price;
        std::string msg;
    };
    // 50000 unclosed nested elements must come out like an unreadable body (-1, price 77). This
    // shows the reader stops at a depth limit.
    std::string deep = "<r>";
    for (int i = 0; i < 50000; ++i) {
        deep += "<x>";
    }
    const Case cases[] = {
        {"accepted", 200, "<reply><state>1</state><price>600</price><msg>兑换成功</msg><other/></reply>", 1, 600,
         "兑换成功"},
        {"no price", 200, "<reply><state>3</state><msg>used</msg></reply>", 3, 0, "used"},
        {"not integers", 200, "<reply><state>x</state><price>y</price></reply>", -1, 0, ""},
        {"empty body", 200, "", -1, 77, ""},
        {"not XML", 200, "<html><body>", -1, 77, ""},
        {"nested past the limit", 200, deep, -1, 77, ""},
        {"404", 404, "<reply><state>1</state></reply>", 4, 77, ""},
        {"500", 500, "", 4, 77, ""},
    };
    useServer();
    // The one fixture server is reused and its route replaced per case, so each redeem sees only
    // its own case's reply.
    for (const Case& c : cases) {
        answer(c.status, c.body);
        const kelno::ExchangeResult result = redeem("CODE");
        EXPECT_EQ(result.state, c.state) << c.name;
        EXPECT_EQ(result.price, c.price) << c.name;
        EXPECT_EQ(result.msg, c.msg) << c.name;
    }
}

// Before useServer no server is set, and redeem gives 4. A closed port, which refuses the
// connection, gives 4 as well.
TEST_F(RedeemTest, NoServerOrNoConnectionIsState4) {
    EXPECT_EQ(redeem("CODE").state, 4);
    kelno::ServerSettings::setServer("127.0.0.1:" + std::to_string(testsupport::closedPort()));
    EXPECT_EQ(redeem("CODE").state, 4);
}

// A code sent twice is asked twice; the server decides, and each record holds its own answer.
TEST_F(RedeemTest, ACodeSentTwiceIsAnsweredEachTime) {
    // The counter is atomic because the route runs on the server's thread. The first call gets
    // state 1; every later one gets state 2, "used".
    useServer();
    std::atomic<int> seen{0};
    server.route("/dhvm", [&seen](const RecordedRequest&) {
        return ++seen == 1 ? Reply{200, "<r><state>1</state><price>600</price></r>", {}}
                           : Reply{200, "<r><state>2</state><msg>used</msg></r>", {}};
    });
    kelno::ExchangeResult first;
    kelno::ExchangeResult second;
    // From worker threads, as the dialog asks.
    std::thread a([&first]() { kelno::exchangeCode(first, "SAME"); });
    // Joining a before starting b fixes the order, so first is the one that receives the state 1
    // reply.
    a.join();
    std::thread b([&second]() { kelno::exchangeCode(second, "SAME"); });
    b.join();
    EXPECT_EQ(first.state, 1);
    EXPECT_EQ(first.price, 600);
    EXPECT_EQ(second.state, 2);
    EXPECT_EQ(second.msg, "used");
    const auto requests = server.requests("/dhvm");
    ASSERT_EQ(requests.size(), 2u);
    // Identical targets: nothing in the request marks a repeat, so only the server's count tells
    // the two apart.
    EXPECT_EQ(requests[0].target, requests[1].target);
}

// Filled only while the test drains mainQueue on its own thread, because submit hands the outcome
// to the main queue.
class ScoreTest : public OnlineFixture {
protected:
    std::vector<int> outcomes;
    std::function<void(int)> recorder() {
        return [this](int ok) { outcomes.push_back(ok); };
    }
};

TEST_F(ScoreTest, TheUploadCarriesTheProgressAndReportsOnTheMainThread) {
    useServer();
    server.route("/AlonePostServlet", [](const RecordedRequest&) { return Reply{200, "whatever", {}}; });
    // Level 203, score 0, coins 1500, total 80 appear in that order in the encoded query. outcomes
    // is still empty right after the call because the result waits on the main queue.
    kelno::rank::submit(203, 0, 1500, 80, recorder());
    EXPECT_TRUE(outcomes.empty());
    ASSERT_TRUE(mainQueue.drainUntil([this]() { return !outcomes.empty(); }));
    EXPECT_EQ(outcomes, std::vector<int>{1});
    const auto requests = server.requests("/AlonePostServlet");
    ASSERT_EQ(requests.size(), 1u);
    kelno::SysConfig* config = kelno::SysConfig::getInstance();
    EXPECT_EQ(valueOf(requests[0]),
              kelno::base64Encode("pid=" + config->getPrjId() + "&lsn=" + config->getLsn() + "&imsi=" +
                                  config->getImsi() + "&chlid=" + config->getChannelId() + "&appid=" +
                                  config->getAppId() + "&imei=" + config->getImei() +
                                  "&level=203&score=0&coins=1500&total=80"));
}

TEST_F(ScoreTest, FailuresReportZeroAndRedirectsAreFollowed) {
    useServer();
    // The redirect keeps the original query, so /final receives the same value= parameter, and the
    // 200 there counts as success (1).
    server.route("/AlonePostServlet", [](const RecordedRequest& request) {
        return Reply{302, "", {{"Location", "/final" + request.target.substr(request.target.find('?'))}}};
    });
    server.route("/final", [](const RecordedRequest&) { return Reply{200, "", {}}; });
    kelno::rank::submit(101, 0, 0, -5, recorder());
    ASSERT_TRUE(mainQueue.drainUntil([this]() { return outcomes.size() == 1; }));
    EXPECT_EQ(outcomes[0], 1);
    EXPECT_NE(server.requests("/final")[0].target.find("value="), std::string::npos);

    // A 503 reports 0 through the same queue.
    server.route("/AlonePostServlet", [](const RecordedRequest&) { return Reply{503, "", {}}; });
    kelno::rank::submit(101, 0, 0, 0, recorder());
    ASSERT_TRUE(mainQueue.drainUntil([this]() { return outcomes.size() == 2; }));
    EXPECT_EQ(outcomes[1], 0);

    // An empty callback: the request still goes out.
    const std::size_t before = server.requests("/AlonePostServlet").size();
    server.route("/AlonePostServlet", [](const RecordedRequest&) { return Reply{200, "", {}}; });
    // executed() counts tasks the main queue has run. With a null callback nothing reaches
    // outcomes, so the test waits for that count to rise instead.
    const int ran = mainQueue.executed();
    kelno::rank::submit(101, 0, 0, 0, nullptr);
    // The worker's hand-over still comes, with nothing to call.
    ASSERT_TRUE(mainQueue.drainUntil([this, ran]() { return mainQueue.executed() > ran; }));
    EXPECT_EQ(server.requests("/AlonePostServlet").size(), before + 1);
}

TEST_F(ScoreTest, WithoutAServerNothingLeavesAndTheAnswerIsZero) {
    // With no server, a single drain delivers the 0, and no request is recorded on any route.
    kelno::rank::submit(101, 0, 0, 0, recorder());
    mainQueue.drain();
    EXPECT_EQ(outcomes, std::vector<int>{0});
    EXPECT_TRUE(server.requests().empty());
}

// Before the channel file is read the bonus entry is empty. After MMChnl.xml is bundled and init
// runs, it returns the <bonus> text, and openBonusPage still returns 0.
TEST_F(ScoreTest, TheBonusEntryReadsTheChannelAndOpensNothing) {
    EXPECT_EQ(kelno::getBonusUrl(), "");
    bundleFile("MMChnl.xml", "<response><Debug>1</Debug><bonus>http://bonus.example</bonus></response>");
    kelno::MMChnlManager::getInstance()->init();
    EXPECT_EQ(kelno::getBonusUrl(), "http://bonus.example");
    EXPECT_EQ(kelno::openBonusPage(), 0);
}

} // namespace
