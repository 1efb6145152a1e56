/*
 * Tests how a stream buffer is filled and how the streaming service moves its slots from state to
 * state. FillOggStream is called directly with a made-up source whose bytes can be predicted. The
 * service runs its worker on the "null" back-end: Prepare, Play, StopChannel and Release take a
 * slot from free through prepared, playing and stopped back to free. Several tests measure time,
 * to tell calls that wait for the worker from calls that return at once.
 */
#include "sound/ByteSource.h"
#include "sound/OALSoundDevice.h"
#include "sound/OggService.h"
#include "sound/OggSoundFile.h"
#include "support/SoundTestSupport.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

using namespace Ostrel;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// Reads from a buffer of n bytes holding 0, 1, 2, ... (mod 256) by byte position.
struct CountingSound {
    u32 size;
    // The default sets no limit of its own, so a read is bounded by the request and by what is
    // left of the sound.
    u32 maxPerRead = 0xFFFFFFFF;
    u32 calls = 0;
    u32 operator()(u32 position, u8* destination, u32 count)
    {
        ++calls;
        // Limiting position to size first keeps the unsigned subtraction from wrapping. With size
        // 500 and position 500 nothing is left and the read returns 0.
        const u32 n = std::min({count, size - std::min(position, size), maxPerRead});
        for (u32 i = 0; i < n; ++i)
            destination[i] = static_cast<u8>(position + i);
        return n;
    }
};

std::unique_ptr<OggSoundFile> Ogg(f32 seconds)
{
    return std::make_unique<OggSoundFile>(
        std::make_unique<MemoryByteSource>(testsupport::SineOgg(seconds), "tone.ogg"), false);
}

// Waits up to limit for the slot to reach a state.
bool ReachesState(OggService& service, i32 slot, u32 state, std::chrono::milliseconds limit)
{
    const auto end = Clock::now() + limit;
    while (Clock::now() < end) {
        if (service.State(slot) == state)
            return true;
        std::this_thread::sleep_for(5ms);
    }
    // One last look after the deadline, so that a state reached during the final sleep still
    // counts.
    return service.State(slot) == state;
}

// Processor time of the whole process, user and system together. It covers all threads, so the
// service's worker is included.
f64 CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

class OggServiceOnNullDevice : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(sound.Device(), nullptr) << "the null back-end must open"; }
    OggService& Service() { return sound.Device()->Service(); }

    // Each test opens a sound system of its own, so no slot state passes from one test to the
    // next.
    testsupport::ScopedSoundSystem sound{"null"};
};

} // namespace

TEST(FillOggStream, ShortSoundEndsInTheFirstBuffer)
{
    CountingSound source{1000};
    OggStreamCursor cursor;
    cursor.total = 1000;
    std::vector<u8> buffer(OggService::StagingBytes);
    // The source goes in through std::ref, so the stream reads from this very object. A copy would
    // keep its count of calls to itself.
    EXPECT_EQ(FillOggStream(cursor, buffer.data(), OggService::StagingBytes, std::ref(source)), 1000u);
    EXPECT_TRUE(cursor.ended);
    EXPECT_EQ(cursor.position, 1000u);
    EXPECT_EQ(FillOggStream(cursor, buffer.data(), OggService::StagingBytes, std::ref(source)), 0u)
        << "the second buffer gets no bytes";
}

TEST(FillOggStream, LoopingSoundWrapsInsideOneBuffer)
{
    CountingSound source{100000};
    OggStreamCursor cursor;
    cursor.total = 100000;
    cursor.looping = true;
    std::vector<u8> buffer(OggService::StagingBytes);
    ASSERT_EQ(FillOggStream(cursor, buffer.data(), OggService::StagingBytes, std::ref(source)), OggService::StagingBytes);
    EXPECT_FALSE(cursor.ended);
    // The position is kept within the sound, not counted on across repeats.
    EXPECT_EQ(cursor.position, OggService::StagingBytes % 100000);
    // The places lie around the first wrap and near the end of the buffer. Byte 99999 holds 99999
    // mod 256 = 159, and byte 100000 holds 0 because the sound starts again there.
    for (u32 i : {0u, 99999u, 100000u, 100001u, 250000u, OggService::StagingBytes - 1})
        EXPECT_EQ(buffer[i], static_cast<u8>(i % 100000)) << "byte " << i;
}

TEST(FillOggStream, ARefillWithoutProgressEnds)
{
    struct Case {
        const char* what;
        u32 soundBytes; // what the sound really delivers
        bool looping;
    };
    const Case cases[] = {{"looping sound that delivers nothing", 0, true},
                          {"sound shorter than it claims", 500, false},
                          {"looping sound shorter than it claims", 500, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CountingSound source{c.soundBytes};
        OggStreamCursor cursor;
        // The cursor claims 4000 bytes and the buffer has room for 8000, but the source delivers 0
        // or 500. A loop that trusted the claim would ask again and again at the same position.
        cursor.total = 4000;
        cursor.looping = c.looping;
        std::vector<u8> buffer(8000);
        EXPECT_EQ(FillOggStream(cursor, buffer.data(), 8000, std::ref(source)), c.soundBytes);
        EXPECT_TRUE(cursor.ended);
        // The limit on calls shows that filling gives up after a read without progress and does
        // not merely end in time.
        EXPECT_LT(source.calls, 4u);
    }
    OggStreamCursor empty;
    CountingSound nothing{0};
    // No destination is needed, because a stream of length 0 ends before a byte is written.
    EXPECT_EQ(FillOggStream(empty, nullptr, 8000, std::ref(nothing)), 0u);
    EXPECT_TRUE(empty.ended) << "a sound of length 0 ends at once";
}

TEST_F(OggServiceOnNullDevice, PlayStopAndReleaseRepeatedly)
{
    auto first = Ogg(0.5f);
    auto second = Ogg(0.3f);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // Rounds 0 and 2 use the first sound and round 1 the second, so the slot has to let go of
        // one sound before it takes another.
        OggSoundFile* sound = round % 2 ? second.get() : first.get();
        Service().Prepare(0, sound);
        ASSERT_EQ(Service().State(0), OggStatePrepared);
        Service().SetLooping(0, 1);
        ASSERT_TRUE(Service().Play(0));
        EXPECT_EQ(Service().State(0), OggStatePlaying);
        // 600 ms is longer than either sound, so without looping the slot would have stopped by
        // now.
        std::this_thread::sleep_for(600ms);
        EXPECT_EQ(Service().State(0), OggStatePlaying) << "a looping sound plays on past its end";
        Service().StopChannel(0);
        EXPECT_EQ(Service().State(0), OggStateStopped);
        // Stopping keeps the sound in the slot, so Play works again without Prepare. Only Release
        // gives the slot up.
        ASSERT_TRUE(Service().Play(0)) << "a stopped slot plays again";
        EXPECT_EQ(Service().State(0), OggStatePlaying);
        Service().StopChannel(0);
        Service().Release(0);
        EXPECT_EQ(Service().State(0), OggStateFree);
        EXPECT_EQ(Service().Command(0), OggCommandNone);
    }
}

TEST_F(OggServiceOnNullDevice, ShortSoundPlaysOnceInRealTime)
{
    // This local hides the fixture's member of the same name, while Service() still goes through
    // the member. The sound is destroyed at the end of the test, so its slot is released before
    // that.
    auto sound = Ogg(0.25f);
    Service().Prepare(1, sound.get());
    const auto start = Clock::now();
    ASSERT_TRUE(Service().Play(1));
    ASSERT_TRUE(ReachesState(Service(), 1, OggStateStopped, 3000ms));
    // The sound lasts 250 ms, and 200 ms leaves room for inexact timing. Stopping as soon as the
    // data had been decoded would be far quicker.
    EXPECT_GE(Clock::now() - start, 200ms) << "it stops only when its samples have been played";
    Service().Release(1);
    EXPECT_EQ(Service().State(1), OggStateFree);
}

TEST_F(OggServiceOnNullDevice, CallsOnTheWrongStateReturnAtOnce)
{
    const auto start = Clock::now();
    EXPECT_FALSE(Service().Play(2)) << "free slot";
    Service().StopChannel(2);
    Service().Release(2);
    // The slots are 0 to 3, so -1 and 4 are the nearest numbers outside on either side.
    EXPECT_FALSE(Service().Play(-1));
    EXPECT_FALSE(Service().Play(4));
    EXPECT_LT(Clock::now() - start, 50ms);
    EXPECT_EQ(Service().Command(2), OggCommandNone) << "nothing was posted";

    auto sound = Ogg(0.5f);
    Service().Prepare(2, sound.get());
    Service().Prepare(2, sound.get()); // not free any more: ignored
    const auto again = Clock::now();
    Service().StopChannel(2);
    EXPECT_LT(Clock::now() - again, 50ms) << "stopping a slot that does not play posts nothing";
    Service().Release(2);
}

TEST_F(OggServiceOnNullDevice, GainWaitsOnlyWhileNotPlaying)
{
    auto sound = Ogg(1.0f);
    Service().Prepare(0, sound.get());
    Service().SetGain(0, 0.4f);
    // An empty command right after the call means that the worker has already taken it, so SetGain
    // came back only after that.
    EXPECT_EQ(Service().Command(0), OggCommandNone) << "a prepared slot waits for the worker";
    Service().SetPitch(0, 0.1f);
    EXPECT_EQ(Service().Command(0), OggCommandNone);
    Service().SetLooping(0, 1);
    ASSERT_TRUE(Service().Play(0));
    const auto start = Clock::now();
    Service().SetGain(0, 0.7f);
    EXPECT_LT(Clock::now() - start, 50ms) << "a playing slot does not wait";
    Service().StopChannel(0);
    Service().Release(0);
}

TEST_F(OggServiceOnNullDevice, UndecodableSoundEndsInsteadOfSpinning)
{
    std::vector<u8> garbage(2000, 0x33);
    // The data begins with the mark of an Ogg page, but what follows cannot be decoded. Since the
    // slot loops, a worker that kept trying would never come to an end.
    std::copy_n("OggS", 4, garbage.begin());
    OggSoundFile broken(std::make_unique<MemoryByteSource>(garbage, "broken.ogg"), false);
    Service().Prepare(3, &broken);
    Service().SetLooping(3, 1);
    ASSERT_TRUE(Service().Play(3));
    EXPECT_TRUE(ReachesState(Service(), 3, OggStateStopped, 1000ms));
    Service().Release(3);
}

TEST_F(OggServiceOnNullDevice, WorkerSleepsBetweenPasses)
{
    auto sound = Ogg(0.5f);
    Service().Prepare(0, sound.get());
    Service().SetLooping(0, 1);
    Service().Play(0);
    const f64 before = CpuSeconds();
    std::this_thread::sleep_for(1000ms);
    // A worker that ran without pause would use about one second of processor time in this second.
    // 0.4 leaves room for decoding and for slow machines.
    EXPECT_LT(CpuSeconds() - before, 0.4) << "the process used most of a processor while a stream played";
    Service().StopChannel(0);
    Service().Release(0);
}

TEST_F(OggServiceOnNullDevice, StopJoinsTheWorkerAndLaterCallsDoNothing)
{
    auto sound = Ogg(0.5f);
    Service().Prepare(0, sound.get());
    Service().SetLooping(0, 1);
    Service().Play(0);
    // The service is stopped while a looping stream is still playing, so the worker has to leave
    // although the sound would never end by itself.
    Service().Stop();
    EXPECT_FALSE(Service().IsServiceRunning());
    EXPECT_FALSE(Service().IsRunning());
    const auto start = Clock::now();
    // With the worker gone nobody would answer a command, so a call that posted one and waited
    // would hang. The time limit below shows that these calls return without waiting.
    Service().StopChannel(0);
    Service().Release(0);
    EXPECT_FALSE(Service().Play(0));
    EXPECT_LT(Clock::now() - start, 50ms);
}
