// What the player hears: OpenAL Soft's "wave" back-end records the mix to a file in real time,
// and the recording shows the effect and the music at their volumes, and silence when muted.
#include "core/Engine.h"
#include "engine/files/PackageBytes.h"
#include "files/CompressedFilesystemManager.h"
#include "shell/GSoundManager.h"
#include "sound/OALSoundDevice.h"
#include "sound/SoundAssetsManager.h"
#include "sound/SoundChannel.h"
#include "support/SoundTestSupport.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

using namespace Ostrel;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

std::string AsString(const std::vector<u8>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// Sample span of the recording between two moments after it started.
struct Span {
    size_t begin;
    size_t end;
};

} // namespace

TEST(GSoundManagerCapture, EffectAndMusicSoundAtTheirVolumesAndMuteIsSilent)
{
    testsupport::TempFolder folder;
    testsupport::ScopedCurrentFolder inFolder(folder.Path());
    // A 440 Hz effect of 0.6 s and a looping 220 Hz track, both at half of full scale.
    testsupport::WriteFileBytes(folder / "snd", MakePackage({{"sndfxbtn_2", AsString(testsupport::SineWav(0.6f, 440.0f))},
                                                             {"sndmusmenu", AsString(testsupport::SineOgg(1.0f, 220.0f))},
                                                             {"sndmuscampaign", AsString(testsupport::SineOgg(1.0f, 330.0f))}}));
    testsupport::WaveCapture capture(folder.Path());
    testsupport::ScopedSoundSystem sound("wave");
    ASSERT_NE(sound.Device(), nullptr) << "OpenAL Soft's wave back-end did not open";
    const auto start = Clock::now();
    CompressedFilesystemManager fileSystem;
    PCSoundAssetsManager assets(&fileSystem);
    Engine::Instance().soundDevice = sound.Device();
    Engine::Instance().soundAssets = &assets;
    GSoundManager* manager = GSoundManager::Instance();
    manager->Load();

    u32 rate = 0;
    std::vector<std::pair<std::chrono::duration<f64>, std::chrono::duration<f64>>> marks;
    // Each part is timed from when its sound has started (starting music waits for the
    // streaming thread).
    auto mark = [&](auto&& play, std::chrono::milliseconds length) {
        play();
        const auto from = Clock::now() - start;
        std::this_thread::sleep_for(length);
        marks.emplace_back(from, Clock::now() - start);
    };
    // 0: the effect at full volume, straight on the device, as the reference.
    mark([&] {
        SoundChannel* reference = sound.Device()->CreateChannel(manager->Effect(SoundButton2));
        reference->Play();
    }, 800ms);
    // 1: the effect through the manager, at the effect volume 0.3.
    mark([&] { manager->PlayEffect(SoundButton2); }, 800ms);
    // 2: the menu music at the music volume 0.5, looping past its 1 s length.
    mark([&] { manager->PlayMusic(MusicMenu); }, 2000ms);
    manager->StopMusic();
    // 3: muted: a new track and an effect make no sound.
    manager->SetMuted(1);
    mark([&] {
        manager->PlayMusic(MusicCampaign);
        manager->PlayEffect(SoundButton2);
    }, 1000ms);
    manager->Shutdown();
    GSoundManager::DeleteInstance();
    Engine::Instance().soundDevice = nullptr;
    Engine::Instance().soundAssets = nullptr;
    sound.Close();

    const std::vector<f32> mix = capture.Read(&rate);
    ASSERT_GT(rate, 0u);
    ASSERT_FALSE(mix.empty());
    // The recording starts when the device opens, a moment before `start` that grows on a busy
    // machine: the parts are placed by where the reference effect begins in the recording.
    size_t onset = 0;
    while (onset < mix.size() && std::fabs(mix[onset]) < 0.05f)
        ++onset;
    ASSERT_LT(onset, mix.size()) << "the reference effect is not in the recording";
    const f64 shift = static_cast<f64>(onset) / rate - marks[0].first.count();
    // Sample spans inside each part, leaving room for the mixer's latency at both ends.
    auto inner = [&](size_t part) {
        const f64 from = std::max(0.0, marks[part].first.count() + shift + 0.15);
        const f64 to = std::max(from, marks[part].second.count() + shift - 0.1);
        return Span{static_cast<size_t>(from * rate), static_cast<size_t>(to * rate)};
    };
    const Span ref = inner(0), effect = inner(1), music = inner(2), muted = inner(3);
    ASSERT_LT(muted.end, mix.size()) << "the recording is shorter than the test";

    const f32 referencePeak = testsupport::PeakOf(mix, ref.begin, ref.end);
    ASSERT_GT(referencePeak, 0.1f) << "the reference effect is not in the recording";
    EXPECT_NEAR(testsupport::PeakOf(mix, effect.begin, effect.end) / referencePeak, 0.3f, 0.03f);
    // A sine's RMS is its peak over the square root of two.
    EXPECT_NEAR(testsupport::RmsOf(mix, music.begin, music.end) * std::sqrt(2.0f) / referencePeak, 0.5f, 0.06f);
    EXPECT_GT(testsupport::PeakOf(mix, music.end - rate / 10, music.end), 0.1f * referencePeak)
        << "the music still plays after its first second";
    EXPECT_LT(testsupport::PeakOf(mix, muted.begin, muted.end), 1e-4f);
}
