/*
 * Counts gameplay events and lets one worker thread upload them. AddToCounter and Flush run on the
 * caller's thread; Flush fixes the names and releases wake_, and Run answers with a pass through
 * RunPass and Send. lock_ guards the counters, names_ and passRequested_, while web_ belongs to
 * the worker alone once Begin has started it. stop_ both ends Run and serves as the cancel flag of
 * web_.
 */
#include "frontend/GRankingManager.h"

#include "core/WideString.h"
#include "files/SaveFolder.h"
#include "shell/GameTexts.h"

#include <cstdio>

namespace {

// The thread priority the manager asks for.
constexpr i32 WorkerPriority = 2;

std::u16string GameText(u32 id)
{
    const char16_t* text = GameTexts::Instance()->OtherText(id);
    return text ? std::u16string(text) : std::u16string();
}

void Report(const std::string& what)
{
    std::fprintf(stderr, "Ranking upload: %s\n", what.c_str());
}

// The installation's settings; the identifier is made only once an upload is configured.
RankingSettings InstalledSettings(std::string& installationId)
{
    RankingSettings settings;
    std::string error;
    if (!settings.Load(Ostrel::SaveFolder(), &error))
        Report(error + "; uploads are off");
    if (settings.UploadConfigured()) {
        installationId = LoadOrCreateInstallationId(Ostrel::SaveFolder(true), &error);
        if (installationId.empty()) {
            Report(error + "; uploads are off");
            // Nothing is sent without an identifier; with the address cleared, Begin finds no
            // upload configured.
            settings.baseAddress.clear();
        }
    }
    return settings;
}


// A program that holds the ranking hands it to the model, whose cities and battles add to its
// counters through their own interface.
[[maybe_unused]] const bool handedToModel =
    (IRankingCounters::SetAccessor([]() -> IRankingCounters* { return GRankingManager::Instance(); }), true);
} // namespace

GRankingManager::GRankingManager() : texts_(&GameText)
{
    Begin(InstalledSettings(installationId_));
}

GRankingManager::GRankingManager(const RankingSettings& settings, std::string installationId, TextSource texts)
    : installationId_(std::move(installationId)), texts_(std::move(texts))
{
    Begin(settings);
}

void GRankingManager::Begin(const RankingSettings& settings)
{
    uploadConfigured_ = settings.UploadConfigured();
    web_.Configure(settings);
    web_.SetCancelFlag(&stop_);
    // The thread starts last, because the worker reads web_ and uploadConfigured_ as they were set
    // above.
    Start(WorkerPriority);
}

GRankingManager::~GRankingManager()
{
    // Run uses this object's members: stop and join before they go.
    Terminate();
}

void GRankingManager::RequestStop()
{
    // The flag is set before the release, so a worker woken by it sees stop_ and leaves instead of
    // starting a pass.
    stop_ = true;
    wake_.Release(1);
}

bool GRankingManager::AddToCounter(u32 index, u32 amount)
{
    if (index >= CounterCount)
        return false;
    Ostrel::ScopedLock hold(lock_);
    counters_[index] += amount;
    return true;
}

u32 GRankingManager::Counter(u32 index) const
{
    if (index >= CounterCount)
        return 0;
    Ostrel::ScopedLock hold(lock_);
    return counters_[index];
}

std::string GRankingManager::MetricName(const std::u16string& text)
{
    std::string name = Ostrel::WideToUtf8(text);
    if (name.size() <= MaxNameBytes)
        return name;
    // name[end] is the first byte dropped. If a two-byte character fills bytes 29 and 30, end
    // steps from 30 to 29 and the whole character goes.
    std::size_t end = MaxNameBytes;
    // Back off over continuation bytes so that no character is cut in two.
    while (end > 0 && (static_cast<u8>(name[end]) & 0xC0) == 0x80)
        --end;
    name.resize(end);
    return name;
}

void GRankingManager::Flush()
{
    // The names are built before the lock is taken, so the text lookups do not hold up the worker.
    Names names;
    for (u32 i = 0; i < CounterCount; ++i)
        names[i] = MetricName(texts_ ? texts_(FirstNameText + i) : std::u16string());
    Ostrel::ScopedLock hold(lock_);
    // A pass already requested absorbs this call; amounts added since its counts were taken wait
    // for a later Flush.
    if (passRequested_)
        return;
    passRequested_ = true;
    names_ = std::move(names);
    wake_.Release(1);
}

void GRankingManager::Run()
{
    for (;;) {
        wake_.Wait();
        if (stop_)
            return;
        const bool goOn = RunPass();
        ++finishedPasses_;
        if (!goOn)
            return;
    }
}

bool GRankingManager::RunPass()
{
    Counts taken{};
    Names names;
    {
        Ostrel::ScopedLock hold(lock_);
        if (!uploadConfigured_) {
            passRequested_ = false;
            return true;
        }
        taken = counters_;
        counters_.fill(0);
        names = names_;
    }
    const bool sent = Send(taken, names);
    Ostrel::ScopedLock hold(lock_);
    // Adding rather than assigning keeps what arrived during the sending. If 5 were taken and 2
    // added meanwhile, the counter ends at 7 when the request failed and at 2 when it succeeded.
    for (u32 i = 0; i < CounterCount; ++i)
        counters_[i] += taken[i];
    passRequested_ = false;
    return sent;
}

bool GRankingManager::Send(Counts& counts, const Names& names)
{
    bool sent = web_.Open() == WebGetter::Success;
    for (u32 i = 0; sent && i < CounterCount; ++i) {
        sent = web_.SendMetric(names[i], static_cast<i32>(counts[i]), installationId_, AddSet) == WebGetter::Success;
        if (sent)
            counts[i] = 0;
    }
    // A failure while stopping is expected, so it is not reported.
    if (!sent && !stop_)
        Report(web_.LastError() + "; no more uploads in this run");
    web_.Close();
    return sent;
}
