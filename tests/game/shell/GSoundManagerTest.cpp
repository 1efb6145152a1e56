/*
 * Tests the game's sound manager by filling the engine's sound device and sound assets, then
 * looking at voices, tracks, volumes and the device's channel count. The fixture writes a package
 * of generated sounds to a temporary folder, and Start has to run before a test uses the manager,
 * since it sets the engine's pointers and then loads. The channel count shows whether finished or
 * replaced sounds gave their channels back. Sound lengths are chosen against the waits, so that a
 * sound is surely still playing, or has surely passed its end.
 */
#include "core/Engine.h"
#include "engine/files/PackageBytes.h"
#include "files/CompressedFilesystemManager.h"
#include "shell/GSoundManager.h"
#include "sound/OALSoundDevice.h"
#include "sound/SoundAssetsManager.h"
#include "sound/WavSoundChannel.h"
#include "sound/WavSoundFile.h"
#include "support/SoundTestSupport.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace Ostrel;
using namespace std::chrono_literals;
using testsupport::ScopedCurrentFolder;
using testsupport::TempFolder;

namespace {

std::string AsString(const std::vector<u8>& bytes)
{
    // Building from iterators keeps zero bytes in the audio data, which would end a plain C
    // string.
    return std::string(bytes.begin(), bytes.end());
}

// Package keys: the path without its separators.
std::string KeyOf(const char* path)
{
    std::string key;
    // For example, "a/b/c" becomes "abc".
    for (const char* p = path; *p; ++p)
        if (*p != '/')
            key += *p;
    return key;
}

// A "snd" package with every effect (WAV, effectSeconds long) and every track (Ogg), unless
// left out.
std::vector<u8> SoundPackage(f32 effectSeconds, bool withTracks = true)
{
    std::vector<PackageEntrySpec> entries;
    // All effects share the same sound data, so tests tell them apart by the pointer Effect
    // returns, not by content.
    const std::string effect = AsString(testsupport::SineWav(effectSeconds, 660.0f));
    for (u32 id = 0; id < GSoundManager::EffectCount; ++id)
        entries.push_back({KeyOf(GSoundManager::EffectPath(static_cast<SoundEffectId>(id))), effect});
    const std::string track = AsString(testsupport::SineOgg(1.0f, 220.0f));
    // Without tracks the condition is false at once and the package holds effects only.
    for (u32 t = 0; withTracks && t < GSoundManager::TrackCount; ++t)
        entries.push_back({KeyOf(GSoundManager::TrackPath(static_cast<MusicTrackId>(t))), track});
    return MakePackage(entries);
}

// The game's sound manager over the engine's sound words, filled with a device on OpenAL Soft's
// null back-end (or none) and sound assets reading the packages of a temporary folder.
class GSoundManagerTest : public ::testing::Test {
protected:
    void Start(const std::vector<u8>& package, bool withDevice = true)
    {
        // The package has to be on disk before Load reads the effects further down.
        testsupport::WriteFileBytes(folder / "snd", package);
        if (withDevice) {
            sound = std::make_unique<testsupport::ScopedSoundSystem>("null");
            ASSERT_NE(sound->Device(), nullptr);
            Engine::Instance().soundDevice = sound->Device();
        }
        Engine::Instance().soundAssets = &assets;
        manager = GSoundManager::Instance();
        manager->Load();
    }
    // Runs before the fixture's members are destroyed, so the manager is deleted while its device
    // and assets still exist. Clearing the engine's pointers afterwards keeps the next test from
    // seeing objects of this one.
    void TearDown() override
    {
        GSoundManager::DeleteInstance();
        Engine::Instance().soundDevice = nullptr;
        Engine::Instance().soundAssets = nullptr;
    }
    // The cast is unchecked: the channel must be non-null and really a WavSoundChannel.
    f32 VoiceVolume(SoundChannel* channel) { return static_cast<WavSoundChannel*>(channel)->Volume(); }

    // Order matters: inFolder needs the folder's path and assets the file system. Destruction runs
    // in reverse, so the sound system closes first and the folder goes last.
    TempFolder folder;
    ScopedCurrentFolder inFolder{folder.Path()};
    CompressedFilesystemManager fileSystem;
    PCSoundAssetsManager assets{&fileSystem};
    // Stays null when Start is called without a device, so such tests must not reach for
    // sound->Device().
    std::unique_ptr<testsupport::ScopedSoundSystem> sound;
    GSoundManager* manager = nullptr;
};

} // namespace

TEST_F(GSoundManagerTest, LoadsEveryEffectAndStartsWithDefaults)
{
    Start(SoundPackage(0.2f));
    for (u32 id = 0; id < GSoundManager::EffectCount; ++id)
        EXPECT_NE(manager->Effect(static_cast<SoundEffectId>(id)), nullptr) << id;
    EXPECT_EQ(manager->CurrentTrack(), MusicNone);
    EXPECT_FLOAT_EQ(manager->MusicVolume(), 0.5f);
    EXPECT_FLOAT_EQ(manager->EffectsVolume(), 0.3f);
    manager->Update();
}

TEST_F(GSoundManagerTest, EffectsTakeTheHighestFreeVoiceAndTheEleventhIsDropped)
{
    // At 1.5 s the effects are still playing while all ten voices are filled and checked.
    Start(SoundPackage(1.5f));
    manager->PlayEffect(SoundButton2);
    ASSERT_NE(manager->Voice(9), nullptr);
    // Voice 8 is still null because a voice gets its channel only when an effect needs it.
    EXPECT_EQ(manager->Voice(8), nullptr);
    EXPECT_FLOAT_EQ(VoiceVolume(manager->Voice(9)), 0.3f);
    // Nine more effects fill voices 8 down to 0, ten in all.
    for (int i = 0; i < 9; ++i)
        manager->PlayEffect(SoundButton1);
    for (u32 v = 0; v < GSoundManager::VoiceCount; ++v)
        ASSERT_TRUE(manager->Voice(v) && manager->Voice(v)->IsPlaying()) << v;
    SoundChannel* before[GSoundManager::VoiceCount];
    for (u32 v = 0; v < GSoundManager::VoiceCount; ++v)
        before[v] = manager->Voice(v);
    manager->PlayEffect(SoundGong);
    for (u32 v = 0; v < GSoundManager::VoiceCount; ++v)
        EXPECT_EQ(manager->Voice(v), before[v]) << "the eleventh effect is dropped";
    // A dropped effect must not leave an eleventh channel behind on the device.
    EXPECT_EQ(sound->Device()->ChannelCount(), 10u);

    // Both 4 and 6 are now finished, so the next effect shows which one is preferred. The count
    // stays at 10 only if the old channel of voice 6 is released when the new one replaces it.
    manager->Voice(4)->Stop();
    manager->Voice(6)->Stop();
    manager->PlayEffect(SoundGong);
    EXPECT_TRUE(manager->Voice(6)->IsPlaying()) << "the highest finished voice is reused";
    EXPECT_FALSE(manager->Voice(4)->IsPlaying());
    EXPECT_EQ(sound->Device()->ChannelCount(), 10u) << "the finished channel was given back";
}

TEST_F(GSoundManagerTest, MusicPlaysOneTrackAtATime)
{
    Start(SoundPackage(0.2f));
    manager->PlayMusic(MusicMenu);
    ASSERT_EQ(manager->CurrentTrack(), MusicMenu);
    SoundChannel* channel = manager->MusicChannel();
    ASSERT_NE(channel, nullptr);
    EXPECT_TRUE(channel->IsPlaying());
    manager->PlayMusic(MusicMenu);
    EXPECT_EQ(manager->MusicChannel(), channel) << "the current track is not restarted";

    manager->PlayMusic(MusicBattle01);
    EXPECT_EQ(manager->CurrentTrack(), MusicBattle01);
    EXPECT_EQ(sound->Device()->ChannelCount(), 1u) << "the old track's channel was released";
    // The track lasts 1 s, so after 1.3 s it can only be playing if it has looped.
    std::this_thread::sleep_for(1300ms);
    EXPECT_TRUE(manager->MusicChannel()->IsPlaying()) << "tracks loop";

    manager->StopMusic();
    EXPECT_EQ(manager->CurrentTrack(), MusicNone);
    EXPECT_EQ(manager->MusicChannel(), nullptr);
    EXPECT_EQ(sound->Device()->ChannelCount(), 0u);
    manager->PlayMusic(MusicNone);
    EXPECT_EQ(manager->CurrentTrack(), MusicNone);
}

TEST_F(GSoundManagerTest, MutingZeroesVolumesAndUnmutingRestoresTheDefaults)
{
    Start(SoundPackage(0.2f));
    manager->SetMusicVolume(0.8f);
    manager->SetEffectsVolume(0.9f);
    EXPECT_FLOAT_EQ(manager->MusicVolume(), 0.8f);
    manager->PlayMusic(MusicCampaign);
    SoundChannel* playing = manager->MusicChannel();

    manager->SetMuted(1);
    EXPECT_FLOAT_EQ(manager->MusicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(manager->EffectsVolume(), 0.0f);
    EXPECT_EQ(manager->MusicChannel(), playing) << "the playing track is left alone";
    // Volumes set while muted must read back as 0.
    manager->SetMusicVolume(0.7f);
    manager->SetEffectsVolume(0.7f);
    EXPECT_FLOAT_EQ(manager->MusicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(manager->EffectsVolume(), 0.0f);
    // A muted effect still takes a voice, only at volume 0.
    manager->PlayEffect(SoundPage);
    EXPECT_FLOAT_EQ(VoiceVolume(manager->Voice(9)), 0.0f);

    manager->SetMuted(0);
    // Unmuting gives 0.5 and 0.3, neither the 0.8 and 0.9 set before muting nor the 0.7 set during
    // it.
    EXPECT_FLOAT_EQ(manager->MusicVolume(), 0.5f);
    EXPECT_FLOAT_EQ(manager->EffectsVolume(), 0.3f);
}

TEST_F(GSoundManagerTest, WalkLoopLoopsAndCanBeSilenced)
{
    Start(SoundPackage(0.2f));
    // Silencing comes before any walk loop exists, so the manager has to remember it for the loop
    // started next.
    manager->SilenceWalkLoop(1);
    manager->PlayWalkLoop(WalkHorse);
    SoundChannel* walk = manager->WalkLoopChannel();
    ASSERT_NE(walk, nullptr);
    EXPECT_FLOAT_EQ(VoiceVolume(walk), 0.0f) << "a silenced walk loop starts at volume 0";
    EXPECT_EQ(static_cast<WavSoundChannel*>(walk)->Looping(), 1u);
    EXPECT_EQ(static_cast<Sound*>(static_cast<WavSoundChannel*>(walk)->PlayedSound()), manager->Effect(SoundWalkHorse));
    manager->SilenceWalkLoop(0);
    // The loop already playing changes volume in place, to the default effects volume.
    EXPECT_FLOAT_EQ(VoiceVolume(walk), 0.3f);
    // Twice the 0.2 s length of the effect, so only a looping channel is still playing.
    std::this_thread::sleep_for(400ms);
    EXPECT_TRUE(walk->IsPlaying());
    manager->StopWalkLoop();
    EXPECT_FALSE(walk->IsPlaying());
    EXPECT_EQ(manager->WalkLoopChannel(), walk) << "the channel stays until the next walk loop";
    manager->PlayWalkLoop(WalkChariot);
    // Still one channel: the stopped loop's channel was released when the chariot loop replaced
    // it.
    EXPECT_EQ(sound->Device()->ChannelCount(), 1u);
}

TEST_F(GSoundManagerTest, MissingFilesPlayNothing)
{
    // The package holds one damaged effect and nothing else, which separates two cases: a damaged
    // file gives a sound object, an absent one gives null.
    Start(MakePackage({{"sndfxbtn_1", "RIFF but truncated"}}));
    ASSERT_NE(manager->Effect(SoundButton1), nullptr);
    EXPECT_EQ(static_cast<WavSoundFile*>(manager->Effect(SoundButton1))->FormatName(), "AL_FORMAT_UNKNOWN")
        << "a damaged file loads as a sound that plays silence";
    EXPECT_EQ(manager->Effect(SoundButton2), nullptr);
    manager->PlayEffect(SoundButton2);
    manager->PlayWalkLoop(WalkInfantry);
    manager->PlayMusic(MusicMenu);
    // A null effect must not take up a voice or a device channel.
    EXPECT_EQ(manager->Voice(9), nullptr);
    EXPECT_EQ(manager->WalkLoopChannel(), nullptr);
    EXPECT_EQ(manager->CurrentTrack(), MusicNone) << "a track that cannot be loaded is not current";
    EXPECT_EQ(sound->Device()->ChannelCount(), 0u);
    manager->Shutdown();
}

TEST_F(GSoundManagerTest, WithoutASoundDeviceEverythingIsSilent)
{
    Start(SoundPackage(0.2f), false);
    // These calls only have to return without a device; the checks below confirm that no track or
    // voice was set.
    manager->Update();
    manager->PlayEffect(SoundVictory);
    manager->PlayMusic(MusicTownS);
    manager->PlayWalkLoop(WalkInfantry);
    manager->SilenceWalkLoop(1);
    manager->StopWalkLoop();
    manager->SetMusicVolume(0.2f);
    EXPECT_EQ(manager->CurrentTrack(), MusicNone);
    EXPECT_EQ(manager->Voice(9), nullptr);
    manager->Shutdown();
}

TEST_F(GSoundManagerTest, ShutdownGivesEverythingBack)
{
    Start(SoundPackage(0.5f));
    manager->PlayMusic(MusicTownL);
    manager->PlayWalkLoop(WalkInfantry);
    manager->PlayEffect(SoundSwords);
    manager->PlayEffect(SoundBow);
    // One music channel, one walk loop and two effect voices make four.
    EXPECT_EQ(sound->Device()->ChannelCount(), 4u);
    manager->Shutdown();
    EXPECT_EQ(sound->Device()->ChannelCount(), 0u);
    EXPECT_EQ(manager->CurrentTrack(), MusicNone);
    // Shutdown also drops the loaded effects, so the later PlayEffect finds nothing to play.
    // TearDown still deletes the manager afterwards.
    EXPECT_EQ(manager->Effect(SoundSwords), nullptr);
    manager->PlayEffect(SoundSwords); // after shutdown: nothing
    EXPECT_EQ(sound->Device()->ChannelCount(), 0u);
}
