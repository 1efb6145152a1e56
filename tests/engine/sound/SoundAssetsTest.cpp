/*
 * Takes WAV and Ogg data through loading and playing: bytes or a package path become a typed
 * Sound, and a device turns a Sound into a channel that a positioned source controls. The loading
 * tests look at parsed data only, while the tests with a ScopedSoundSystem run on the null
 * back-end and read positions and settings back from OpenAL. OALFunctionTable::Current() is the
 * state they share.
 */
#include "engine/files/PackageBytes.h"
#include "files/CompressedFilesystemManager.h"
#include "sound/ByteSource.h"
#include "sound/OALFunctionTable.h"
#include "sound/OALSoundDevice.h"
#include "sound/OggSoundChannel.h"
#include "sound/OggSoundFile.h"
#include "sound/SoundAssetsManager.h"
#include "sound/SoundNodes.h"
#include "sound/WavSoundChannel.h"
#include "sound/WavSoundFile.h"
#include "support/SoundTestSupport.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Ostrel;
using testsupport::ScopedCurrentFolder;
using testsupport::TempFolder;

namespace {

// LoadSoundFrom returns a raw pointer that the caller owns, and null for input it refuses. The
// vector is taken by value so that it can be moved into the byte source.
std::unique_ptr<Sound> FromBytes(std::vector<u8> bytes, const char* name = "sound")
{
    return std::unique_ptr<Sound>(LoadSoundFrom(std::make_unique<MemoryByteSource>(std::move(bytes), name), 0));
}

std::string AsString(const std::vector<u8>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

TEST(SoundAssets, KindComesFromTheFirstBytesNotTheName)
{
    std::vector<u8> lower = testsupport::SineWav(0.1f);
    std::copy_n("riff", 4, lower.begin());
    std::vector<u8> mixed = testsupport::SineOgg(0.1f);
    std::copy_n("oggs", 4, mixed.begin());
    struct Case {
        const char* name;
        std::vector<u8> bytes;
        const TypeObject* type;
    };
    // The first and third names claim the other format, so a loader that went by the extension
    // would give the wrong type. The other two show that the case of the tag does not matter.
    const Case cases[] = {
        {"music.ogg", testsupport::SineWav(0.1f), WavSoundFile::StaticType()},
        {"lower.wav", lower, WavSoundFile::StaticType()},
        {"effect.wav", testsupport::SineOgg(0.1f), OggSoundFile::StaticType()},
        {"mixed.ogg", mixed, OggSoundFile::StaticType()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto sound = FromBytes(c.bytes, c.name);
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(sound->GetType(), c.type);
    }
    // A foreign tag, input shorter than a tag and no input at all give null, not an exception.
    EXPECT_EQ(FromBytes({'M', 'T', 'h', 'd', 0, 0, 0, 6}), nullptr);
    EXPECT_EQ(FromBytes({'R', 'I'}), nullptr);
    EXPECT_EQ(FromBytes({}), nullptr);
}

TEST(SoundAssets, WavSoundWithoutDeviceKeepsItsLayoutAndNoBuffer)
{
    // Precondition for the buffer check below: with a table current, loading could have made a
    // buffer.
    ASSERT_EQ(OALFunctionTable::Current(), nullptr);
    auto sound = FromBytes(testsupport::SineWav(0.25f));
    auto* wav = static_cast<WavSoundFile*>(sound.get());
    EXPECT_EQ(wav->Kind(), 1u);
    EXPECT_EQ(wav->FormatName(), "AL_FORMAT_MONO16");
    // A quarter second is 22050 / 4 = 5512 frames in integer division, and 2 bytes each make
    // 11024.
    EXPECT_EQ(wav->DataSize(), 22050u / 4 * 2);
    EXPECT_EQ(wav->DataOffset(), 44u);
    EXPECT_EQ(wav->Buffer(), 0u);

    std::vector<u8> cut = testsupport::SineWav(0.25f);
    // The data chunk's header still states the full size. The first bytes are intact, so the
    // result is still a WavSoundFile, and the damage shows only in its layout error and unknown
    // format.
    cut.resize(cut.size() / 2);
    auto broken = FromBytes(cut, "cut.wav");
    EXPECT_EQ(static_cast<WavSoundFile*>(broken.get())->FormatName(), "AL_FORMAT_UNKNOWN");
    EXPECT_FALSE(static_cast<WavSoundFile*>(broken.get())->Layout().error.empty());
}

TEST(SoundAssets, LoadsByPathFromThePackages)
{
    TempFolder folder;
    ScopedCurrentFolder inFolder(folder.Path());
    // The first part of a sound path names the package file in the current folder. The entry's key
    // is the whole path without slashes, so snd/fx/click is found as sndfxclick in snd.
    testsupport::WriteFileBytes(folder / "snd", MakePackage({{"sndfxclick", AsString(testsupport::SineWav(0.1f))},
                                                             {"sndmustheme", AsString(testsupport::SineOgg(0.5f))},
                                                             {"sndfxnoise", "not a sound at all"}}));
    CompressedFilesystemManager fileSystem;
    PCSoundAssetsManager assets(&fileSystem);
    std::unique_ptr<Sound> click(assets.LoadSound("snd/fx/click", 0));
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(click->GetType(), WavSoundFile::StaticType());
    std::unique_ptr<Sound> theme(assets.LoadSound("snd/mus/theme", 0));
    ASSERT_NE(theme, nullptr);
    auto* ogg = static_cast<OggSoundFile*>(theme.get());
    // Nothing was decoded in full at loading, yet the length is known: 11025 frames of 2 bytes are
    // 22050.
    EXPECT_FALSE(ogg->DecodedWhole());
    EXPECT_EQ(ogg->TotalBytes(), 22050u);
    std::vector<u8> tail(100);
    EXPECT_EQ(ogg->ReadAt(ogg->TotalBytes() - 100, tail.data(), 100), 100u) << "streams through its handle";

    EXPECT_EQ(assets.LoadSound("snd/fx/missing", 0), nullptr);
    EXPECT_EQ(assets.LoadSound("nopackage/fx/click", 0), nullptr);
    // This entry exists, unlike the two before it, but starts with neither sound tag.
    EXPECT_EQ(assets.LoadSound("snd/fx/noise", 0), nullptr);
    EXPECT_EQ(assets.LoadSound(std::unique_ptr<FileHandle>(), 0), nullptr);
}

TEST(SoundAssets, NodesAreNamedAndPlaceTheListener)
{
    testsupport::ScopedSoundSystem sound("null");
    ASSERT_NE(sound.Device(), nullptr);
    PCSoundAssetsManager assets;
    std::unique_ptr<SoundListener> listener(assets.CreateListener());
    EXPECT_EQ(listener->Name(), "soundListener");
    EXPECT_TRUE(listener->IsKindOf<Node>());
    listener->World().position[0] = 3.0f;
    listener->World().position[2] = -2.0f;
    // A quarter turn about y: "at" (column 2) points along +x.
    listener->World().rotation[1] = 0.70710678f;
    // With rotation[1] these are the y and w of a quaternion: sine and cosine of 45 degrees, half
    // the turn.
    listener->World().rotation[3] = 0.70710678f;
    listener->ApplyTransform();
    f32 position[3] = {};
    // AL_ORIENTATION fills six values, the forward vector in 0 to 2 and the up vector in 3 to 5,
    // so index 4 below is the y of up.
    f32 orientation[6] = {};
    OALFunctionTable* al = OALFunctionTable::Current();
    al->alGetListenerfv(AL_POSITION, position);
    al->alGetListenerfv(AL_ORIENTATION, orientation);
    EXPECT_FLOAT_EQ(position[0], 3.0f);
    EXPECT_FLOAT_EQ(position[2], -2.0f);
    EXPECT_NEAR(orientation[0], 1.0f, 1e-5f);
    EXPECT_NEAR(orientation[2], 0.0f, 1e-5f);
    EXPECT_NEAR(orientation[4], 1.0f, 1e-5f) << "up stays +y";

    std::unique_ptr<SoundSource> source(assets.CreateSource(7, 20.0f));
    EXPECT_EQ(source->Name(), "soundSource");
    EXPECT_EQ(source->Value(), 7u);
    EXPECT_EQ(source->Radius(), 20.0f);
}

TEST(SoundAssets, SourceDrivesOnlyAnAttachedWavChannel)
{
    testsupport::ScopedSoundSystem sound("null");
    ASSERT_NE(sound.Device(), nullptr);
    OALSoundDevice& device = *sound.Device();
    auto wav = FromBytes(testsupport::SineWav(0.5f));
    auto ogg = FromBytes(testsupport::SineOgg(0.5f));
    OALSoundSource source(0, 10.0f);

    // Play is remembered without a channel: Started turns true, while IsPlaying also needs a
    // channel that plays.
    source.Play(0);
    EXPECT_TRUE(source.Started());
    EXPECT_FALSE(source.IsPlaying()) << "no channel";
    // Values above 1 are clamped. The 0.25 that follows is kept in the source until a channel is
    // attached.
    source.SetVolume(1.7f);
    EXPECT_EQ(source.Volume(), 1.0f);
    source.SetVolume(0.25f);

    source.AttachChannel(device.CreateChannel(ogg.get()));
    EXPECT_EQ(source.Attached(), nullptr) << "an Ogg channel does not attach";

    auto* channel = static_cast<WavSoundChannel*>(device.CreateChannel(wav.get()));
    source.AttachChannel(channel);
    ASSERT_EQ(source.Attached(), channel);
    EXPECT_FLOAT_EQ(channel->Volume(), 0.25f) << "stored values are applied on attaching";
    // Starts at -1 because AL_FALSE is 0, and a query that wrote nothing would otherwise pass.
    ALint relative = -1;
    f32 maxDistance = 0, reference = 0;
    device.Table()->alGetSourcei(channel->Source(), AL_SOURCE_RELATIVE, &relative);
    device.Table()->alGetSourcef(channel->Source(), AL_MAX_DISTANCE, &maxDistance);
    device.Table()->alGetSourcef(channel->Source(), AL_REFERENCE_DISTANCE, &reference);
    EXPECT_EQ(relative, AL_FALSE);
    EXPECT_FLOAT_EQ(maxDistance, 10.0f);
    EXPECT_FLOAT_EQ(reference, 1.0f);

    source.World().position[1] = 4.0f;
    source.Update(16.0f);
    f32 position[3] = {};
    device.Table()->alGetSourcefv(channel->Source(), AL_POSITION, position);
    EXPECT_FLOAT_EQ(position[1], 4.0f);

    // Tells pausing from stopping: Pause keeps Started true and Resume goes on, while after Stop a
    // Resume has nothing to go on with.
    source.Play(1);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(channel->Looping(), 1u);
    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(source.Started());
    source.Resume();
    EXPECT_TRUE(source.IsPlaying()) << "a looping source resumes";
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    source.Resume();
    EXPECT_FALSE(source.IsPlaying()) << "a stopped source does not resume";
    source.DetachChannel();
    EXPECT_FALSE(source.IsPlaying());
}
