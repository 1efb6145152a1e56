/*
 * Checks how a WebGetter turns a metric into a request address, when it refuses to send, and how
 * it judges the server's answer. A getter is first configured, then opened, and only then sends; a
 * send before Open or after Close is refused. The sending tests run against a small local HTTP
 * server that records each request, so they can tell a refusal (nothing arrives) from a failed
 * exchange (one request arrives).
 */
#include "frontend/RankingSettings.h"
#include "frontend/WebGetter.h"
#include "support/TinyHttpServer.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using testsupport::TinyHttpServer;

namespace {

// The default total timeout is also the upper bound the stalled-server test measures against.
RankingSettings SettingsFor(const std::string& address, u32 totalTimeoutMs = 1500)
{
    RankingSettings settings;
    settings.baseAddress = address;
    settings.connectTimeoutMs = 1000;
    settings.totalTimeoutMs = totalTimeoutMs;
    return settings;
}

} // namespace

TEST(WebGetterTest, MetricUrlKeepsTheKeyOrderAndEscapesEveryValue)
{
    // Nothing is opened here, so building the address needs no server.
    RankingSettings settings = SettingsFor("http://ranks.example/games_exchange/qalmora_pc");
    settings.password = "pa ss&word=1";
    WebGetter web;
    web.Configure(settings);
    // Both the metric's name and the settings' values are escaped: the space becomes %20 rather
    // than a plus, and the & inside the password becomes %26, so it cannot start a new key. Index
    // 1 gives ADD.
    EXPECT_EQ(web.MetricUrl("Battles won & lost", -5, "id/7?", 1),
              "http://ranks.example/games_exchange/qalmora_pc/metrics.php?serial_num=id%2F7%3F"
              "&password=pa%20ss%26word%3D1&stringName=Battles%20won%20%26%20lost&stringValue=-5&set=ADD");
    const char* sets[] = {"REP", "ADD", "REG", "REL"};
    for (u32 i = 0; i < 4; ++i)
        EXPECT_NE(web.MetricUrl("n", 0, "i", i).find(std::string("&set=") + sets[i]), std::string::npos);
    // Four is one past the last set name; the address is then empty rather than carrying a wrong
    // set.
    EXPECT_EQ(web.MetricUrl("n", 0, "i", 4), "");
}

TEST(WebGetterTest, RefusesWhatCannotBeSent)
{
    TinyHttpServer server;
    WebGetter web;
    EXPECT_EQ(web.SendMetric("n", 1, "i", 1), WebGetter::NotOpen);
    EXPECT_EQ(web.Open(), WebGetter::NotOpen); // no address configured
    EXPECT_FALSE(web.IsOpen());

    web.Configure(SettingsFor(server.Address()));
    ASSERT_EQ(web.Open(), WebGetter::Success);
    // The getter is open here, so the index alone causes the refusal.
    EXPECT_EQ(web.SendMetric("n", 1, "i", 4), WebGetter::BadSetIndex);
    EXPECT_EQ(web.Close(), WebGetter::Success);
    EXPECT_EQ(web.SendMetric("n", 1, "i", 1), WebGetter::NotOpen);
    // The list covers the whole test: neither the refused sends nor Open and Close reached the
    // server.
    EXPECT_TRUE(server.Requests().empty());
}

// Only a 2xx answer counts as sent; a refused connection, an error status and a server that never
// answers (within the total timeout) are failures.
TEST(WebGetterTest, OnlyA2xxReplyIsSuccess)
{
    struct StatusCase {
        int status;
        i32 result;
    };
    TinyHttpServer server;
    WebGetter web;
    web.Configure(SettingsFor(server.Address()));
    ASSERT_EQ(web.Open(), WebGetter::Success);
    std::size_t sent = 0;
    // Before each case, sent is both the number of requests so far and the index of the next one,
    // so the new status applies from that request on. The count then rises by exactly one, which
    // also shows that a failure is not retried.
    for (const StatusCase c : {StatusCase{200, WebGetter::Success}, StatusCase{204, WebGetter::Success},
                               StatusCase{404, WebGetter::RequestFailed}, StatusCase{500, WebGetter::RequestFailed},
                               StatusCase{302, WebGetter::RequestFailed}}) {
        SCOPED_TRACE(c.status);
        server.AnswerFrom(sent, c.status);
        EXPECT_EQ(web.SendMetric("n", 1, "i", 1), c.result);
        EXPECT_EQ(server.Requests().size(), ++sent);
    }
    // 302 is the last case, so its error is the one still held.
    EXPECT_NE(web.LastError().find("status 302"), std::string::npos) << web.LastError();

    WebGetter refused;
    refused.Configure(SettingsFor("http://127.0.0.1:" + std::to_string(testsupport::RefusedPort())));
    // Open succeeds although the port refuses connections; the failure shows only when a metric is
    // sent.
    ASSERT_EQ(refused.Open(), WebGetter::Success);
    EXPECT_EQ(refused.SendMetric("n", 1, "i", 1), WebGetter::RequestFailed);
}

TEST(WebGetterTest, StalledServerFailsWithinTheTotalTimeout)
{
    TinyHttpServer server;
    server.HoldReplies();
    WebGetter web;
    web.Configure(SettingsFor(server.Address(), 400));
    ASSERT_EQ(web.Open(), WebGetter::Success);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(web.SendMetric("n", 1, "i", 1), WebGetter::RequestFailed);
    const auto took = std::chrono::steady_clock::now() - start;
    // The wait must come from the configured 400 ms: 350 leaves a little room for timer slack, and
    // an immediate failure would fall below it.
    EXPECT_GE(took, 350ms);
    EXPECT_LT(took, 1500ms);
    EXPECT_EQ(server.Requests().size(), 1u);
}
