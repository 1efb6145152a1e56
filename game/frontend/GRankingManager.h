#pragma once
// The seven gameplay counters and their upload to the ranking server. The battle code and the
// city turn step add to the counters and the turn hand-over asks for an upload, all on the main
// thread; a worker thread sleeps on a semaphore and, when woken, sends each counter as one
// metric (set "ADD") through WebGetter.
//
// The worker takes the counts under the lock and sends them without it, then gives back under
// the lock whatever was not sent, so the main thread waits only for a few instructions and no
// amount is lost. A failed request ends the worker for the rest of the run (the counters go on
// counting). With no server address configured, nothing is sent. The destructor wakes, stops and
// joins the worker; a request under way is cut short.
#include "campaign/IRankingCounters.h"
#include "core/Mutex.h"
#include "core/Semaphore.h"
#include "core/Singleton.h"
#include "core/Thread.h"
#include "core/Types.h"
#include "frontend/RankingSettings.h"
#include "frontend/WebGetter.h"

#include <array>
#include <atomic>
#include <functional>
#include <string>

class GRankingManager : public Ostrel::Singleton<GRankingManager>, public Ostrel::Thread, public IRankingCounters {
public:
    static constexpr u32 CounterCount = 7;
    // The counters' names are the texts OtherText 101..107.
    static constexpr u32 FirstNameText = 101;
    // Set index sent with every metric ("ADD").
    static constexpr u32 AddSet = 1;
    // Longest counter name sent, in bytes.
    static constexpr std::size_t MaxNameBytes = 30;

    // The 16-bit text of a text id (null or empty when missing).
    using TextSource = std::function<std::u16string(u32 textId)>;

    // The installation's settings and identifier from the save folder, names from GameTexts.
    GRankingManager();
    GRankingManager(const RankingSettings& settings, std::string installationId, TextSource texts);
    ~GRankingManager() override;

    // Adds amount to counter index (32-bit wrap); false for an index past the last.
    bool AddToCounter(u32 index, u32 amount) override;
    // Asks the worker for an upload pass; nothing while a pass is under way. Never blocks for
    // longer than the counters' lock is held.
    void Flush();

    u32 Counter(u32 index) const;
    // Passes ended so far (sent, skipped for want of an address, or failed).
    u32 FinishedPasses() const { return finishedPasses_.load(); }
    // The name sent for a counter: the text as UTF-8, cut to at most 30 bytes on a character
    // boundary.
    static std::string MetricName(const std::u16string& text);

protected:
    void Run() override;
    void RequestStop() override;

private:
    using Counts = std::array<u32, CounterCount>;
    using Names = std::array<std::string, CounterCount>;

    // One upload pass; false when a request failed and the worker is to end.
    bool RunPass();
    // Sends the counts, setting each sent one to 0; false at the first failure.
    bool Send(Counts& counts, const Names& names);
    void Begin(const RankingSettings& settings);

    mutable Ostrel::Mutex lock_;
    Ostrel::Semaphore wake_{0};
    Counts counters_{};
    Names names_;               // taken on the main thread at Flush
    bool passRequested_ = false; // from Flush until the pass ends
    std::string installationId_;
    bool uploadConfigured_ = false;
    WebGetter web_;
    TextSource texts_;
    std::atomic<bool> stop_{false};
    std::atomic<u32> finishedPasses_{0};
};
