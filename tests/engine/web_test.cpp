/*
 * Exercises WebService against a small HTTP server on this machine: which addresses it accepts,
 * how answers and failures come back, and how a transfer is cancelled. get() hands back a request
 * at once and the transfer moves on while the Runtime steps frames, so the tests drive it with
 * stepUntilDone() before they read the result. A refused address is done straight away, without a
 * frame.
 */
#include "engine/web/web.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/runtime.h"
#include "support/loopback_http_server.h"

using namespace engine;
using sunny_test::CannedAnswer;
using sunny_test::LoopbackHttpServer;

namespace {

// Steps frames until the request ends; answers only ever arrive inside a frame.
template <class Request>
void stepUntilDone(Runtime& runtime, const Request& request, int maxMs = 10'000) {
    // Running out of time is not reported, so the caller has to check the request itself. The
    // steady clock is not affected by changes to the system time.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
    while (!request.isDone() && std::chrono::steady_clock::now() < until) {
        runtime.stepFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

TEST(WebUrl, OnlyHttpsOrPlainHttpToThisMachine) {
    struct Case {
        const char* url;
        bool fetchable;
    };
    // The scheme may be in capitals. Plain http passes for localhost, [::1] and 127.x.x.x, but
    // 127.0.0.1.example.org is a host name that merely starts like one.
    const Case cases[] = {
        {"https://promo.example.org/info.json", true},
        {"HTTPS://promo.example.org/", true},
        {"http://127.0.0.1:8080/info.json", true},
        {"http://127.10.0.3/", true},
        {"http://localhost:9000/b.zip", true},
        {"http://[::1]:9000/b.zip", true},
        {"http://promo.example.org/info.json", false},
        {"http://10.0.0.1/", false},
        {"http://127.0.0.1.example.org/", false},
        {"ftp://127.0.0.1/b.zip", false},
        {"file:///etc/passwd", false},
        {"market://details?id=x", false},
        {"", false},
        {"no address at all", false},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(isFetchableUrl(c.url, why), c.fetchable) << c.url << ": " << why;
        EXPECT_EQ(why.empty(), c.fetchable) << c.url;
    }
}

TEST(WebRequest, AnAnswerArrivesAtAFrameBoundary) {
    LoopbackHttpServer server;
    server.answer("/info.json", {200, R"({"bundleversion": 3})"});
    Runtime runtime;
    auto request = runtime.service<WebService>().get(server.url("/info.json"));
    EXPECT_FALSE(request->isDone());  // nothing happens between frames
    stepUntilDone(runtime, *request);
    ASSERT_TRUE(request->succeeded()) << request->error();
    EXPECT_EQ(request->httpStatus(), 200);
    EXPECT_EQ(request->body(), R"({"bundleversion": 3})");
    EXPECT_EQ(runtime.service<WebService>().pendingCount(), 0);
}

TEST(WebRequest, BadAnswersFailWithTheirReason) {
    LoopbackHttpServer server;
    server.answer("/missing", {404, "no"});
    server.answer("/huge", {200, std::string(5000, 'x')});
    server.answer("/cut", {200, "half of it", 0, true});
    server.answer("/slow", {200, "late", 3000});
    struct Case {
        std::string url;
        const char* reason;
    };
    // An empty reason is found in any string, so for those rows the check that error() is not
    // empty is the one that counts.
    const Case cases[] = {
        {server.url("/missing"), "HTTP 404"},
        {server.url("/huge"), "larger than 1000 bytes"},
        {server.url("/cut"), ""},  // whatever curl calls a short body
        {server.url("/slow"), "timed out"},
        {"http://127.0.0.1:" + std::to_string(sunny_test::unusedLoopbackPort()) + "/", ""},
    };
    Runtime runtime;
    // Set so that the 5000 byte body and the 3000 ms delay break them.
    WebLimits limits;
    limits.maxBytes = 1000;
    limits.totalTimeoutMs = 300;
    for (const Case& c : cases) {
        auto request = runtime.service<WebService>().get(c.url, limits);
        stepUntilDone(runtime, *request);
        ASSERT_TRUE(request->isDone()) << c.url;
        EXPECT_FALSE(request->succeeded()) << c.url;
        EXPECT_TRUE(request->body().empty()) << c.url;
        EXPECT_NE(request->error().find(c.reason), std::string::npos) << c.url << ": " << request->error();
        EXPECT_FALSE(request->error().empty()) << c.url;
    }
}

TEST(WebRequest, ARefusedAddressIsNeverAsked) {
    Runtime runtime;
    auto request = runtime.service<WebService>().get("http://promo.example.org/info.json");
    EXPECT_TRUE(request->isDone());
    EXPECT_NE(request->error().find("plain http only to this machine"), std::string::npos);
    EXPECT_EQ(runtime.service<WebService>().pendingCount(), 0);
}

TEST(WebRequest, DroppingTheLastHandleCancelsTheTransfer) {
    LoopbackHttpServer server;
    server.answer("/slow", {200, "late", 2000});
    // Declared after the server and so destroyed before it: no transfer outlives the server it
    // talks to.
    Runtime runtime;
    auto& web = runtime.service<WebService>();
    auto request = web.get(server.url("/slow"));
    runtime.stepFrames(2);
    EXPECT_EQ(web.pendingCount(), 1);
    // The server holds its answer for 2000 ms, so the transfer is still open here and only the
    // lost handle can end it within the next frame.
    request.reset();
    runtime.stepFrames(1);
    EXPECT_EQ(web.pendingCount(), 0);
}

}  // namespace
