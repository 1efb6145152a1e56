/*
 * Sends the counters to a small HTTP server inside the test and compares what arrives with what is
 * left in the counters. Make builds a manager holding known amounts, Flush asks its worker thread
 * for a pass, and WaitForPasses waits until that pass is counted; the requests and counters are
 * compared after that. Since the worker runs beside the test, the server's behaviour has to be set
 * before Flush. Replies held back are later let go, left to time out, or cut off by destroying the
 * manager. The last two tests cover the shortening of names and the game's shared instance with
 * settings read from disk.
 */
#include "files/SaveFolder.h"
#include "frontend/GRankingManager.h"
#include "shell/GameTexts.h"
#include "support/TempFolder.h"
#include "support/TinyHttpServer.h"

#include <gtest/gtest.h>

#include <memory>

using namespace std::chrono_literals;
using testsupport::TinyHttpServer;
using testsupport::WaitUntil;

namespace {

// The longest a test waits for the worker or the server before it fails.
constexpr auto Patience = 5s;
const std::string Path = "/games_exchange/qalmora_pc";

// Given to the manager as its source of names, with ids 101 to 107 for counters 0 to 6. The names
// hold spaces, an ampersand, an equals sign, a percent sign and an accented letter, all of which
// must be escaped, and the last is too long to be sent whole.
std::u16string CounterText(u32 id)
{
    switch (id) {
    case 101: return u"Battles won";
    case 102: return u"Battles lost & fled";
    case 103: return u"Units destroyed";
    case 104: return u"Unit\u00e9s perdues";
    case 105: return u"Strength dealt=100%";
    case 106: return u"Strength taken";
    case 107: return u"City income of every city held by the player";
    default: return u"";
    }
}

// The targets one pass sends for counters holding 1..6 and 3000000000.
const std::vector<std::string> ExpectedTargets = [] {
    // The identifier "id 7&x=1" holds a space, an ampersand and an equals sign; unescaped, they
    // would break the query into other parameters.
    const std::string query = Path + "/metrics.php?serial_num=id%207%26x%3D1&password=vormi_plunkets&stringName=";
    return std::vector<std::string>{
        query + "Battles%20won&stringValue=1&set=ADD",
        query + "Battles%20lost%20%26%20fled&stringValue=2&set=ADD",
        query + "Units%20destroyed&stringValue=3&set=ADD",
        query + "Unit%C3%A9s%20perdues&stringValue=4&set=ADD",
        query + "Strength%20dealt%3D100%25&stringValue=5&set=ADD",
        query + "Strength%20taken&stringValue=6&set=ADD",
        query + "City%20income%20of%20every%20city%20held&stringValue=-1294967296&set=ADD",
    };
}();

// The last amount does not fit a signed 32-bit number: 3000000000 - 4294967296 = -1294967296, the
// value expected in the last target.
const u32 Amounts[GRankingManager::CounterCount] = {1, 2, 3, 4, 5, 6, 3000000000u};

class GRankingManagerTest : public testing::Test {
protected:
    // An empty address leaves the base address empty as well, without the path, which is how a
    // manager with no server is made. Each counter is filled before the manager is returned, so
    // the first pass has an amount for all seven.
    std::unique_ptr<GRankingManager> Make(const std::string& address, u32 totalTimeoutMs = 1000)
    {
        RankingSettings settings;
        settings.baseAddress = address.empty() ? "" : address + Path;
        settings.connectTimeoutMs = 1000;
        settings.totalTimeoutMs = totalTimeoutMs;
        auto manager = std::make_unique<GRankingManager>(settings, "id 7&x=1", &CounterText);
        for (u32 i = 0; i < GRankingManager::CounterCount; ++i)
            EXPECT_TRUE(manager->AddToCounter(i, Amounts[i]));
        return manager;
    }

    // Passes are counted from the manager's creation and failed ones count too, so a test waiting
    // for its second pass asks for 2.
    static bool WaitForPasses(const GRankingManager& manager, u32 passes)
    {
        return WaitUntil([&] { return manager.FinishedPasses() >= passes; }, Patience);
    }

    // The counters are read one after another, so the list is one consistent state only while no
    // pass is running.
    static std::vector<u32> Counters(const GRankingManager& manager)
    {
        std::vector<u32> values;
        for (u32 i = 0; i < GRankingManager::CounterCount; ++i)
            values.push_back(manager.Counter(i));
        return values;
    }

    // As a member of the fixture it outlives the managers that tests hold in local variables, so a
    // worker is stopped before its server goes away.
    TinyHttpServer server_;
};

} // namespace

TEST_F(GRankingManagerTest, SendsSevenEscapedMetricsInOrderThenZeroesTheCounters)
{
    auto manager = Make(server_.Address());
    // Valid indexes are 0 to 6; 7 is refused and must not add an eighth request.
    EXPECT_FALSE(manager->AddToCounter(7, 1));
    manager->Flush();
    ASSERT_TRUE(WaitForPasses(*manager, 1));
    const auto requests = server_.Requests();
    ASSERT_EQ(requests.size(), 7u);
    for (std::size_t i = 0; i < requests.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(requests[i].method, "GET");
        EXPECT_EQ(requests[i].agent, "WebGetter");
        EXPECT_EQ(requests[i].target, ExpectedTargets[i]);
    }
    EXPECT_EQ(Counters(*manager), std::vector<u32>(7, 0));
    EXPECT_TRUE(manager->IsRunning()); // waits for the next turn
}

// What was not sent stays in the counters, and the worker ends: later Flushes send nothing.
TEST_F(GRankingManagerTest, FailedPassKeepsWhatWasNotSent)
{
    // failFrom is the index of the first request that fails, and so also the number of counters
    // already sent. requests counts what reaches the server, the failed one included: failing from
    // index 3 means three successes and four requests.
    struct FailureCase {
        const char* name;
        int refusedOrStatus; // 0: connection refused; -1: the server never answers
        std::size_t failFrom;
        std::size_t requests;
    };
    const FailureCase cases[] = {
        {"refused", 0, 0, 0},
        {"500 at once", 500, 0, 1},
        {"500 at the fourth", 500, 3, 4},
        {"stalled", -1, 0, 1},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own server, so its request count starts at zero.
        TinyHttpServer server;
        if (c.refusedOrStatus > 0)
            server.AnswerFrom(c.failFrom, c.refusedOrStatus);
        if (c.refusedOrStatus < 0)
            server.HoldReplies();
        const std::string address = c.refusedOrStatus == 0
                                        ? "http://127.0.0.1:" + std::to_string(testsupport::RefusedPort())
                                        : server.Address();
        // The 500 ms limit lets the stalled case give up well inside the two seconds allowed
        // below.
        auto manager = Make(address, 500);
        const auto start = std::chrono::steady_clock::now();
        manager->Flush();
        ASSERT_TRUE(WaitForPasses(*manager, 1));
        EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
        EXPECT_EQ(server.Requests().size(), c.requests);

        // With failFrom 3 this gives 0, 0, 0, 4, 5, 6, 3000000000: amounts already accepted are
        // not kept for sending again, and the rest are not lost.
        std::vector<u32> expected(Amounts, Amounts + GRankingManager::CounterCount);
        for (std::size_t i = 0; i < c.failFrom; ++i)
            expected[i] = 0;
        EXPECT_EQ(Counters(*manager), expected);
        // The pass is counted even though it failed; the end of the worker is a separate event and
        // is waited for separately.
        ASSERT_TRUE(WaitUntil([&] { return manager->IsFinished(); }, Patience));

        // The server answers normally again, so in the cases that use it, a missing request is due
        // to the ended worker and not to the server.
        server.ReleaseReplies();
        server.AnswerFrom(0, 200);
        manager->Flush();
        // There is no event to wait for when nothing should happen, so a fixed pause gives a wrong
        // request time to arrive.
        std::this_thread::sleep_for(100ms);
        EXPECT_EQ(server.Requests().size(), c.requests);
        EXPECT_TRUE(manager->AddToCounter(0, 1)); // counting goes on
        EXPECT_EQ(manager->Counter(0), expected[0] + 1);
    }
}

// Having no address is not a failure: the pass is counted, the amounts stay, and the worker lives
// on to finish a second pass.
TEST_F(GRankingManagerTest, NothingIsSentWithoutAServerAddress)
{
    auto manager = Make("");
    manager->Flush();
    ASSERT_TRUE(WaitForPasses(*manager, 1));
    manager->Flush();
    ASSERT_TRUE(WaitForPasses(*manager, 2));
    EXPECT_TRUE(server_.Requests().empty());
    EXPECT_EQ(Counters(*manager), std::vector<u32>(Amounts, Amounts + GRankingManager::CounterCount));
}

// The counters are not locked while a pass talks to the server: amounts added meanwhile are kept
// for the next pass, and a Flush meanwhile does not start another pass.
TEST_F(GRankingManagerTest, AmountsAddedDuringAPassGoToTheNextOne)
{
    auto manager = Make(server_.Address());
    server_.HoldReplies();
    manager->Flush();
    // Once the first request has arrived the pass is surely under way; without this wait the
    // amounts below could be added before it began.
    ASSERT_TRUE(server_.WaitForRequests(1, Patience));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(manager->AddToCounter(0, 10));
    // Counter 6 has not been sent yet at this point, but its 20 still stays behind, so a pass
    // sends the amounts it found at its start.
    EXPECT_TRUE(manager->AddToCounter(6, 20));
    manager->Flush();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 500ms); // the held reply does not block the game
    server_.ReleaseReplies();
    ASSERT_TRUE(WaitForPasses(*manager, 1));
    // Gives a second pass, had the Flush above queued one, time to show itself.
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(manager->FinishedPasses(), 1u);
    EXPECT_EQ(server_.Requests().size(), 7u);
    EXPECT_EQ(Counters(*manager), (std::vector<u32>{10, 0, 0, 0, 0, 0, 20}));

    manager->Flush();
    ASSERT_TRUE(WaitForPasses(*manager, 2));
    const auto requests = server_.Requests();
    ASSERT_EQ(requests.size(), 14u);
    // Requests 0 to 6 belong to the first pass, so 7 is counter 0 of the second and 13 is its
    // counter 6. Counters at zero are sent as well, which makes 14 in all.
    EXPECT_NE(requests[7].target.find("&stringValue=10&"), std::string::npos);
    EXPECT_NE(requests[13].target.find("&stringValue=20&"), std::string::npos);
    EXPECT_EQ(Counters(*manager), std::vector<u32>(7, 0));
}

TEST_F(GRankingManagerTest, ShutdownStopsAnIdleOrBusyWorkerPromptly)
{
    auto idle = Make(server_.Address());
    EXPECT_TRUE(idle->IsRunning());
    auto start = std::chrono::steady_clock::now();
    // Destroying the manager has to wake and end a worker that is waiting for its next turn.
    idle.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 500ms);

    // A request to a server that never answers, with a long timeout, is cut short.
    server_.HoldReplies();
    auto busy = Make(server_.Address(), 30000);
    busy->Flush();
    // Makes sure the worker is inside a request, and not still idle, when the manager is
    // destroyed.
    ASSERT_TRUE(server_.WaitForRequests(1, Patience));
    start = std::chrono::steady_clock::now();
    busy.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
}

// The limit counts UTF-8 bytes, not characters, so an accented letter uses two of the thirty.
TEST_F(GRankingManagerTest, MetricNamesAreCutToThirtyBytesOnACharacterBoundary)
{
    EXPECT_EQ(GRankingManager::MetricName(u"Battles won"), "Battles won");
    EXPECT_EQ(GRankingManager::MetricName(std::u16string(30, u'a')), std::string(30, 'a'));
    EXPECT_EQ(GRankingManager::MetricName(std::u16string(31, u'a')), std::string(30, 'a'));
    // 29 bytes and a two-byte character: the character is left out whole.
    EXPECT_EQ(GRankingManager::MetricName(std::u16string(29, u'a') + u"\u00e9"), std::string(29, 'a'));
    // 28 + 2 bytes fill the limit exactly, so the accented letter is kept.
    EXPECT_EQ(GRankingManager::MetricName(std::u16string(28, u'a') + u"\u00e9"), std::string(28, 'a') + "\xC3\xA9");
}

// The game's own manager reads the installation's settings from the save folder; the identifier
// is made only once an upload is configured.
TEST_F(GRankingManagerTest, InstanceTakesTheInstallationSettingsFromTheSaveFolder)
{
    testsupport::TempFolder documents;
    // The folder must be redirected before Instance is first called, or the settings would come
    // from the user's real save folder. Being declared after the folder, the variable is restored
    // before the folder is removed.
    testsupport::ScopedEnvironment environment("XDG_DOCUMENTS_DIR", documents.Path());
    const std::string saveFolder = documents / "My Games/VELTRUM Orvantis";

    GRankingManager::Instance()->Flush();
    ASSERT_TRUE(WaitForPasses(*GRankingManager::Instance(), 1));
    // The next Instance call then builds a new manager, which reads the ranking.ini written in
    // between.
    GRankingManager::DeleteInstance();
    EXPECT_FALSE(testsupport::FileExists(saveFolder + "/installation.id"));

    ASSERT_TRUE(Ostrel::CreateFolders(saveFolder));
    testsupport::WriteFileText(saveFolder + "/ranking.ini", "BaseAddress = " + server_.Address() + Path + "\n");
    GRankingManager* manager = GRankingManager::Instance();
    manager->AddToCounter(2, 9);
    manager->Flush();
    ASSERT_TRUE(WaitForPasses(*manager, 1));
    GRankingManager::DeleteInstance();
    GameTexts::DeleteInstance();

    const auto id = testsupport::ReadFileBytes(saveFolder + "/installation.id");
    ASSERT_TRUE(id);
    // The file's last byte is not part of the identifier that is sent.
    const std::string serial = std::string(id->begin(), id->end() - 1);
    const auto requests = server_.Requests();
    ASSERT_EQ(requests.size(), 7u);
    // Searching backwards from position 0 can match only at the start, so this is a test for a
    // prefix.
    EXPECT_EQ(requests[2].target.rfind(Path + "/metrics.php?serial_num=" + serial + "&password=vormi_plunkets&", 0), 0u)
        << requests[2].target;
    EXPECT_NE(requests[2].target.find("&stringValue=9&"), std::string::npos);
}
