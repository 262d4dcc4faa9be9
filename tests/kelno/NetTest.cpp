// The blocking HTTP helpers against a real server on 127.0.0.1.
#include "HttpTestServer.h"

#include "kelno/core/Net.h"

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// Builds options in which only the timeout, in seconds, and client-side redirect following are
// set; every other field keeps what a default-constructed Options holds.
kelno::net::Options withTimeout(int seconds, bool followRedirects = false) {
    kelno::net::Options options;
    options.timeout = seconds;
    options.followRedirects = followRedirects;
    return options;
}

} // namespace

// By default, resolved addresses are cached, redirects are not followed by the client, and the
// timeout is 60 seconds.
TEST(Net, DefaultOptions) {
    EXPECT_TRUE(kelno::net::DEFAULT_OPTIONS.cacheResolved);
    EXPECT_FALSE(kelno::net::DEFAULT_OPTIONS.followRedirects);
    EXPECT_EQ(kelno::net::DEFAULT_OPTIONS.timeout, 60);
}

TEST(Net, GetFillsTheResultFromTheReply) {
    HttpTestServer server;
    const kelno::net::Response reply = kelno::net::get(server.base() + "/hello");
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.statusMessage, "OK");
    EXPECT_EQ(reply.version, "HTTP/1.1");
    EXPECT_EQ(reply.body, "hello");
    EXPECT_EQ(reply.destination, server.base() + "/hello");
    EXPECT_EQ(reply.source.rfind("127.0.0.1:", 0), 0u);
    EXPECT_GT(reply.elapsed, 0);
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].method, "GET");
    // A GET carries no body, so it sends no content-length header at all.
    EXPECT_EQ(server.requests()[0].headers.count("content-length"), 0u);
}

// A 404 comes back as the result, body included, and the server records one request, so an error
// status is never retried.
TEST(Net, ErrorStatusesComeBackAsTheyAreWithoutRetry) {
    HttpTestServer server;
    const kelno::net::Response reply = kelno::net::get(server.base() + "/status/404");
    EXPECT_EQ(reply.status, 404);
    EXPECT_EQ(reply.body, "status 404");
    EXPECT_EQ(server.requests().size(), 1u);
}

// "twelve bytes" is 12 bytes, hence content-length "12". The empty POST still sends the default
// content-type but no length. Neither request sets a user-agent, which is checked on the first.
TEST(Net, PostCarriesLengthAndDefaultTypeAndNoLengthWhenEmpty) {
    HttpTestServer server;
    const kelno::net::Response reply = kelno::net::post(server.base() + "/echo", "twelve bytes", withTimeout(10));
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, "twelve bytes");
    const kelno::net::Response empty = kelno::net::post(server.base() + "/echo", "", withTimeout(10));
    EXPECT_EQ(empty.status, 200);
    EXPECT_EQ(empty.body, "");
    const std::vector<RecordedRequest> requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].headers.at("content-length"), "12");
    EXPECT_EQ(requests[0].headers.at("content-type"), "x-application/octet-stream");
    EXPECT_EQ(requests[0].body, "twelve bytes");
    EXPECT_EQ(requests[1].headers.count("content-length"), 0u);
    EXPECT_EQ(requests[1].headers.at("content-type"), "x-application/octet-stream");
    EXPECT_EQ(requests[0].headers.count("user-agent"), 0u);
}

// With default options, only a 302 is followed, whether its Location is relative or absolute. A
// 301, 303 or 307 comes back as is, with the server's "moved" body.
TEST(Net, GetFollowsA302ButNoOtherRedirect) {
    struct Case {
        int status;
        const char* location; // relative or absolute ("ABS" is replaced by the server's address)
        int expectedStatus;
        const char* expectedBody;
    };
    const Case cases[] = {
        {302, "/hello", 200, "hello"}, {302, "ABS/hello", 200, "hello"}, {301, "/hello", 301, "moved"},
        {303, "/hello", 303, "moved"}, {307, "/hello", 307, "moved"},
    };
    for (const Case& c : cases) {
        // Each case gets its own server, so that its port, and so an absolute Location, belongs to
        // that case: "ABS/hello" becomes base() + "/hello".
        HttpTestServer server;
        std::string location = c.location;
        if (location.rfind("ABS", 0) == 0) {
            location = server.base() + location.substr(3);
        }
        const std::string url = server.base() + "/redirect/" + std::to_string(c.status) + "?to=" + location;
        const kelno::net::Response reply = kelno::net::get(url, withTimeout(10));
        EXPECT_EQ(reply.status, c.expectedStatus) << c.status << " " << c.location;
        EXPECT_EQ(reply.body, c.expectedBody) << c.status << " " << c.location;
    }
}

// With followRedirects set to true, a 307 that the default options return as is gets followed to
// /hello.
TEST(Net, ClientRedirectFollowingTakesTheOtherRedirectsWhenAsked) {
    HttpTestServer server;
    const kelno::net::Response reply =
        kelno::net::get(server.base() + "/redirect/307?to=/hello", withTimeout(10, true));
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, "hello");
}

// Only a GET follows a 302: the POST returns the 302 itself after a single request.
TEST(Net, PostDoesNotFollowA302) {
    HttpTestServer server;
    const kelno::net::Response reply =
        kelno::net::post(server.base() + "/redirect/302?to=/hello", "x", withTimeout(10));
    EXPECT_EQ(reply.status, 302);
    EXPECT_EQ(server.requests().size(), 1u);
}

// /chain/0 to /chain/5 is six requests, the first plus five followed hops. The sixth reply, a 302
// to /chain/6, is returned unfollowed.
TEST(Net, A302ChainEndsAfterFiveHopsWithTheLast302) {
    HttpTestServer server;
    const kelno::net::Response reply = kelno::net::get(server.base() + "/chain/0", withTimeout(10));
    EXPECT_EQ(reply.status, 302);
    const std::vector<RecordedRequest> requests = server.requests();
    ASSERT_EQ(requests.size(), 6u);
    EXPECT_EQ(requests.back().target, "/chain/5");
}

// A refused port, an https address, an address that does not parse and a port that is not a number
// all give status 500 with empty texts. The elapsed bound of 2'000'000'000 (two seconds, in the
// nanoseconds the timeout test uses) means each fails well inside the 5 s timeout.
TEST(Net, EveryFailureIsStatus500WithEmptyTexts) {
    const std::string refused = "http://127.0.0.1:" + std::to_string(closedPort()) + "/hello";
    for (const std::string& url : {refused, std::string("https://127.0.0.1/"), std::string("not a url"),
                                   std::string("http://127.0.0.1:notaport/")}) {
        const kelno::net::Response get = kelno::net::get(url, withTimeout(5));
        EXPECT_EQ(get.status, 500) << url;
        EXPECT_EQ(get.body, "") << url;
        EXPECT_EQ(get.statusMessage, "") << url;
        EXPECT_EQ(get.version, "") << url;
        EXPECT_LT(get.elapsed, 2'000'000'000) << url;
        EXPECT_EQ(kelno::net::post(url, "body", withTimeout(5)).status, 500) << url;
    }
}

// /slow answers after 3 s, so a 1 s timeout ends the call first. Elapsed falls between 0.9 s and
// 2.5 s, in nanoseconds.
TEST(Net, TimeOutEndsTheCallWithStatus500) {
    HttpTestServer server;
    const kelno::net::Response reply = kelno::net::get(server.base() + "/slow", withTimeout(1));
    EXPECT_EQ(reply.status, 500);
    EXPECT_EQ(reply.body, "");
    EXPECT_GE(reply.elapsed, 900'000'000);
    EXPECT_LT(reply.elapsed, 2'500'000'000);
}

// Eight threads call the one server at once. Each must get its own complete "hello", counted
// atomically.
TEST(Net, SeveralCallsRunAtOnce) {
    HttpTestServer server;
    std::vector<std::thread> threads;
    std::atomic<int> good{0};
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([&] {
            if (kelno::net::get(server.base() + "/hello", withTimeout(10)).body == "hello") {
                ++good;
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(good, 8);
}
