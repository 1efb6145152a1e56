/*
 * Drives OALSoundDevice on the "null" back-end, so the channel rules can be checked without sound
 * hardware. WAV and streamed channels have separate numbers, 32 and 4 of them, handed out on
 * creation and given back on release. A lockable channel wraps one of these in a numbered slot and
 * can outlive it. The remaining tests cover the reverb and the conversion of its values.
 */
#include "sound/ByteSource.h"
#include "sound/OALFunctionTable.h"
#include "sound/OALSoundDevice.h"
#include "sound/OggSoundChannel.h"
#include "sound/OggSoundFile.h"
#include "sound/SoundFX.h"
#include "sound/WavSoundChannel.h"
#include "sound/WavSoundFile.h"
#include "support/SoundTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Ostrel;

namespace {

// A sound that is neither WAV nor Ogg, for the cases in which the device has no kind of channel to
// offer.
class OtherSound : public Sound {
    OSTREL_OBJECT_TYPE(OtherSound, Sound)
};

class OALSoundDeviceOnNull : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(sound.Device(), nullptr);
        // The sounds are made here, after the device has been found open, because a WAV sound gets
        // its buffer only while a device is current.
        wav = std::make_unique<WavSoundFile>(std::make_unique<MemoryByteSource>(testsupport::SineWav(0.5f), "a.wav"));
        ogg = std::make_unique<OggSoundFile>(std::make_unique<MemoryByteSource>(testsupport::SineOgg(0.5f), "a.ogg"),
                                             false);
    }
    OALSoundDevice& Device() { return *sound.Device(); }
    f32 SourceGain(WavSoundChannel* channel)
    {
        // OpenAL gains are never negative, so -1 left in place shows that the query wrote nothing.
        f32 gain = -1;
        Device().Table()->alGetSourcef(channel->Source(), AL_GAIN, &gain);
        return gain;
    }

    // Declared before the sounds, so it is destroyed after them and the device is still there
    // while they are deleted.
    testsupport::ScopedSoundSystem sound{"null"};
    std::unique_ptr<WavSoundFile> wav;
    std::unique_ptr<OggSoundFile> ogg;
};

} // namespace

TEST_F(OALSoundDeviceOnNull, WavChannelsAreNumberedFromTheLowestFree)
{
    EXPECT_NE(wav->Buffer(), 0u) << "a WAV sound made while the device is current has a buffer";
    std::vector<SoundChannel*> channels;
    for (int i = 0; i < 32; ++i)
        channels.push_back(Device().CreateChannel(wav.get()));
    for (SoundChannel* channel : channels)
        ASSERT_NE(channel, nullptr);
    EXPECT_EQ(Device().CreateChannel(wav.get()), nullptr) << "the 33rd request";
    EXPECT_EQ(Device().ChannelCount(), 32u);

    // 7 is released before 3, so handing numbers out in order of release would give 7 next. The
    // lowest free number is 3, and 7 follows.
    Device().ReleaseChannel(channels[7]);
    Device().ReleaseChannel(channels[3]);
    EXPECT_FALSE(Device().WavChannelInUse(3));
    SoundChannel* again = Device().CreateChannel(wav.get());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(static_cast<WavSoundChannel*>(again)->Number(), 3u);
    EXPECT_EQ(static_cast<WavSoundChannel*>(Device().CreateChannel(wav.get()))->Number(), 7u);
    // Two of the 32 records were removed, which leaves places 0 to 29. The new channel is added at
    // 30, although its number is 3.
    EXPECT_EQ(Device().ChannelAt(30), again) << "records stay in creation order";
}

TEST_F(OALSoundDeviceOnNull, ChannelKindFollowsTheSoundKind)
{
    SoundChannel* w = Device().CreateChannel(wav.get());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->GetType(), WavSoundChannel::StaticType());
    std::vector<SoundChannel*> streams;
    for (int i = 0; i < 4; ++i) {
        streams.push_back(Device().CreateChannel(ogg.get()));
        ASSERT_NE(streams.back(), nullptr);
        EXPECT_EQ(streams.back()->GetType(), OggSoundChannel::StaticType());
        // Streamed channels count from 0 even though a WAV channel already has number 0, since
        // each kind has its own numbers.
        EXPECT_EQ(static_cast<OggSoundChannel*>(streams.back())->Number(), static_cast<u32>(i));
    }
    EXPECT_EQ(Device().CreateChannel(ogg.get()), nullptr) << "a fifth streamed channel";
    OtherSound other;
    EXPECT_EQ(Device().CreateChannel(&other), nullptr);
    EXPECT_EQ(Device().CreateChannel(nullptr), nullptr);
    Device().ReleaseChannel(streams[2]);
    EXPECT_EQ(static_cast<OggSoundChannel*>(Device().CreateChannel(ogg.get()))->Number(), 2u);
}

TEST_F(OALSoundDeviceOnNull, WavChannelPlaysAndClampsItsValues)
{
    auto* channel = static_cast<WavSoundChannel*>(Device().CreateChannel(wav.get()));
    channel->Play();
    EXPECT_TRUE(channel->IsPlaying());
    channel->Stop();
    EXPECT_FALSE(channel->IsPlaying());
    struct Case {
        f32 in, volume, pitch;
    };
    // One input goes to both setters. Volume is held to 0 to 1 and pitch to 0.5 to 2, so 0.2 stays
    // as a volume but becomes 0.5 as a pitch. The source's gain is read as well, to show that the
    // limited value reaches OpenAL.
    for (const Case& c : {Case{1.5f, 1.0f, 1.5f}, Case{0.2f, 0.2f, 0.5f}, Case{3.0f, 1.0f, 2.0f}, Case{-1.0f, 0.0f, 0.5f}}) {
        channel->SetVolume(c.in);
        channel->SetPitch(c.in);
        EXPECT_FLOAT_EQ(channel->Volume(), c.volume);
        EXPECT_FLOAT_EQ(SourceGain(channel), c.volume);
        EXPECT_FLOAT_EQ(channel->Pitch(), c.pitch);
    }
}

TEST_F(OALSoundDeviceOnNull, ReleasingAChannelTheDeviceDoesNotKnowOnlyStopsIt)
{
    // AcquireChannel makes a channel without recording it, so the device's count stays 0 and the
    // caller has to delete it. ReleaseChannel stops such a channel but leaves it alive.
    SoundChannel* loose = Device().AcquireChannel(wav.get());
    loose->Play();
    Device().ReleaseChannel(loose);
    EXPECT_FALSE(loose->IsPlaying());
    EXPECT_EQ(Device().ChannelCount(), 0u);
    delete loose;
    Device().ReleaseChannel(nullptr);
}

TEST_F(OALSoundDeviceOnNull, LockableChannelsSurviveLosingTheirChannel)
{
    SoundChannel* first = Device().CreateLockableChannel(2, wav.get());
    ASSERT_EQ(first->GetType(), LockableSoundChannel::StaticType());
    // Using slot 2 makes the table grow to slots 0, 1 and 2.
    EXPECT_EQ(Device().LockableSlotCount(), 3u);
    EXPECT_TRUE(Device().WavChannelInUse(0));

    // The slot's old channel is released before the new one is made, so number 0 is free again in
    // time and number 1 is never needed.
    SoundChannel* second = Device().CreateLockableChannel(2, wav.get());
    EXPECT_EQ(Device().ChannelCount(), 1u) << "reusing the slot released the channel it held";
    EXPECT_TRUE(Device().WavChannelInUse(0));
    EXPECT_FALSE(Device().WavChannelInUse(1));

    second->Play();
    EXPECT_TRUE(second->IsPlaying());
    // This empties the slot and parts the lockable channel from its inner one, but the object
    // itself lives on. Its holder may go on calling it and has to release it later.
    Device().ReleaseLockable(2);
    EXPECT_EQ(Device().LockableAt(2), nullptr);
    EXPECT_FALSE(second->IsPlaying());
    second->Play();
    second->SetVolume(0.5f);
    EXPECT_FALSE(second->IsPlaying()) << "a lockable channel without its channel ignores everything";
    EXPECT_TRUE(Device().WavChannelInUse(0)) << "its number stays taken until the owner releases it";
    // Slot 9 lies past the end of the table, and the call is simply ignored.
    Device().ReleaseLockable(9);
    Device().ReleaseChannel(second);
    EXPECT_FALSE(Device().WavChannelInUse(0));
    EXPECT_EQ(Device().ChannelCount(), 0u);

    OtherSound other;
    // Even for a sound of no known kind a lockable channel comes back, with nothing inside, so the
    // caller gets an object to call and not null.
    SoundChannel* empty = Device().CreateLockableChannel(0, &other);
    EXPECT_FALSE(empty->IsPlaying());
    Device().ReleaseChannel(empty);
}

TEST_F(OALSoundDeviceOnNull, ReleaseAllFreesEveryNumber)
{
    Device().CreateChannel(wav.get());
    Device().CreateChannel(ogg.get());
    // Number 0 is taken by the plain WAV channel, so the one inside the lockable channel gets
    // number 1. That is why both are checked after ReleaseAll.
    Device().CreateLockableChannel(1, wav.get());
    Device().ReleaseAll();
    EXPECT_EQ(Device().ChannelCount(), 0u);
    EXPECT_EQ(Device().LockableSlotCount(), 0u);
    EXPECT_FALSE(Device().WavChannelInUse(0));
    EXPECT_FALSE(Device().WavChannelInUse(1));
    EXPECT_FALSE(Device().StreamedChannelInUse(0));
    // The streaming service keeps a state of its own for each slot, which has to be freed together
    // with the device's number.
    EXPECT_EQ(Device().Service().State(0), OggStateFree);
}

TEST_F(OALSoundDeviceOnNull, ReverbIsSetUpAndOnlyOpenALPresetsApply)
{
    ASSERT_TRUE(Device().EfxUsable()) << "OpenAL Soft offers EFX";
    EXPECT_NE(Device().EffectSlot(), 0u);
    EXPECT_NE(Device().ReverbEffect(), 0u);
    EaxReverbPreset preset;
    preset.room = -2000;
    SoundFX plain(preset);
    // Both effects carry the same preset, so only the type decides. The gain is still 0 after the
    // plain one.
    Device().SetReverb(&plain);
    EXPECT_EQ(Device().ReverbProperties().gain, 0.0f) << "a plain SoundFX is ignored";
    OALSoundFX fx(preset);
    Device().SetReverb(&fx);
    // A room value of -2000 millibels is 10 ^ (-2000 / 2000) = 0.1 as a gain.
    EXPECT_NEAR(Device().ReverbProperties().gain, 0.1f, 1e-6f);
    Device().ClearReverb();
}

TEST(EaxReverbConversion, MillibelsAndDensity)
{
    // Exactly -10000 stands for silence and gives 0, where the formula would give 0.00001. One
    // step lower the formula applies again, so this is a single special value and not a lower
    // limit.
    EXPECT_EQ(MillibelsToGain(-10000.0f), 0.0f);
    EXPECT_GT(MillibelsToGain(-10001.0f), 0.0f);
    EXPECT_NEAR(MillibelsToGain(-2000.0f), 0.1f, 1e-7f);
    EXPECT_FLOAT_EQ(MillibelsToGain(0.0f), 1.0f);

    EaxReverbPreset preset;
    preset.room = -10000;
    // The expected densities fit the size cubed over 16, held to at most 1: 2 gives 8 / 16 = 0.5,
    // while 7.5 gives about 26 and is cut to 1.
    preset.environmentSize = 2.0f;
    // 0x1F sets the five bits below 0x20 and the limit stays off. Further down 0x20 alone turns it
    // on, so only that bit counts.
    preset.flags = 0x1F;
    preset.reverbPan[1] = 0.5f;
    EfxReverbProperties e = ConvertEaxReverb(preset);
    EXPECT_EQ(e.gain, 0.0f);
    EXPECT_FLOAT_EQ(e.density, 0.5f);
    EXPECT_EQ(e.decayHFLimit, 0);
    EXPECT_FLOAT_EQ(e.lateReverbPan[1], 0.5f);
    preset.environmentSize = 7.5f;
    preset.flags = 0x20;
    e = ConvertEaxReverb(preset);
    EXPECT_FLOAT_EQ(e.density, 1.0f);
    EXPECT_EQ(e.decayHFLimit, 1);
}
