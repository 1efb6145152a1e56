/*
 * Keeps three kinds of channel apart: an array of voices for short effects, one channel for music
 * and one for the walk loop. Load reads the effects once and they stay in memory, while a track's
 * sound lives only from PlayMusic to StopMusic or Shutdown. currentTrack_, musicChannel_ and the
 * matching tracks_ entry change together, so a current track has both its sound and its channel.
 * Load has to run first: before it, PlayEffect finds no voices and PlayMusic finds no path.
 */
#include "shell/GSoundManager.h"

#include "core/Engine.h"
#include "sound/Sound.h"
#include "sound/SoundAssetsManager.h"
#include "sound/SoundChannel.h"
#include "sound/SoundDevice.h"

namespace {

// Indexed by MusicTrackId, so the order must follow the enum. MusicNone equals TrackCount, which
// lets one range check reject it together with bad ids.
const char* const TrackPaths[GSoundManager::TrackCount] = {
    "snd/mus/campaign", "snd/mus/menu", "snd/mus/battle_01", "snd/mus/battle_02",
    "snd/mus/townL",    "snd/mus/townM", "snd/mus/townS",
};

// Indexed by SoundEffectId. The three walk sounds must stay adjacent and in WalkLoopKind order,
// because PlayWalkLoop adds the kind to the first of them.
const char* const EffectPaths[GSoundManager::EffectCount] = {
    "snd/fx/btn_1", "snd/fx/btn_2",  "snd/fx/btn_3", "snd/fx/page",          "snd/fx/collapse",
    "snd/fx/victory", "snd/fx/defeat", "snd/fx/gong", "snd/fx/swords",       "snd/fx/bow",
    "snd/fx/walk_infantry", "snd/fx/walk_horse", "snd/fx/walk_chariot",
};

} // namespace

GSoundManager::~GSoundManager()
{
    Shutdown();
}

const char* GSoundManager::TrackPath(MusicTrackId track)
{
    return track < TrackCount ? TrackPaths[track] : nullptr;
}

const char* GSoundManager::EffectPath(SoundEffectId id)
{
    return id < EffectCount ? EffectPaths[id] : nullptr;
}

// Asked of the engine on each call rather than cached, so every caller has to test the result for
// null.
Ostrel::SoundDevice* GSoundManager::Device()
{
    return Ostrel::Engine::Instance().soundDevice;
}

Ostrel::SoundAssetsManager* GSoundManager::Assets()
{
    return Ostrel::Engine::Instance().soundAssets;
}

void GSoundManager::Load()
{
    for (u32 track = 0; track < TrackCount; ++track)
        trackPaths_[track] = TrackPaths[track];
    Ostrel::SoundAssetsManager* assets = Assets();
    for (u32 id = 0; id < EffectCount; ++id) {
        delete effects_[id];
        // Without an asset manager the entry is null, and StartEffect then refuses that effect.
        effects_[id] = assets ? assets->LoadSound(EffectPaths[id], 0) : nullptr;
    }
    for (Ostrel::SoundChannel*& voice : voices_)
        Release(voice);
    // Opens PlayEffect. No channel exists yet: a voice gets one when an effect first lands on it.
    voicesMade_ = true;
}

void GSoundManager::Update()
{
    if (Ostrel::SoundDevice* device = Device())
        device->Update();
}

// Takes the pointer by reference so that the member itself is emptied, even when there is no
// device to give the channel back to. Releasing an empty slot does nothing.
void GSoundManager::Release(Ostrel::SoundChannel*& channel)
{
    if (channel && Device())
        Device()->ReleaseChannel(channel);
    channel = nullptr;
}

Ostrel::SoundChannel* GSoundManager::StartEffect(u32 id, f32 volume, u8 looping)
{
    Ostrel::SoundDevice* device = Device();
    if (!device || id >= EffectCount || !effects_[id])
        return nullptr;
    Ostrel::SoundChannel* channel = device->CreateChannel(effects_[id]);
    if (!channel)
        return nullptr;
    // Looping and volume are set before Play, so the channel starts with the right settings.
    if (looping)
        channel->SetLooping(1);
    channel->SetVolume(volume);
    channel->Play();
    return channel;
}

void GSoundManager::PlayEffect(SoundEffectId id)
{
    if (!voicesMade_)
        return;
    // The test runs before the decrement, so the body sees 9 down to 0 and the unsigned index
    // never wraps inside it.
    for (u32 i = VoiceCount; i-- > 0;) {
        Ostrel::SoundChannel*& voice = voices_[i];
        if (voice && voice->IsPlaying())
            continue;
        Release(voice);
        // If no channel can be made the voice is left null, which counts as free next time; no
        // other voice is tried for this effect.
        voice = StartEffect(id, effectsVolume_, 0);
        return;
    }
}

void GSoundManager::PlayMusic(MusicTrackId track)
{
    if (track == currentTrack_)
        return;
    // Runs before the checks below, so asking for MusicNone or an unplayable track still ends the
    // current one.
    StopMusic();
    Ostrel::SoundAssetsManager* assets = Assets();
    Ostrel::SoundDevice* device = Device();
    if (track >= TrackCount || !trackPaths_[track] || !assets || !device)
        return;
    Ostrel::Sound* sound = assets->LoadSound(trackPaths_[track], 0);
    Ostrel::SoundChannel* channel = sound ? device->CreateChannel(sound) : nullptr;
    if (!channel) {
        delete sound; // nothing can play it: no track is current
        return;
    }
    tracks_[track] = sound;
    musicChannel_ = channel;
    musicChannel_->SetLooping(1);
    musicChannel_->SetVolume(musicVolume_);
    musicChannel_->Play();
    currentTrack_ = track;
}

void GSoundManager::StopMusic()
{
    // MusicNone is 7, equal to TrackCount, so this also covers "nothing is playing" and keeps the
    // tracks_ index in range.
    if (currentTrack_ >= TrackCount)
        return;
    if (musicChannel_)
        musicChannel_->Stop();
    // The channel goes first: the streaming thread reads the sound until its slot is released.
    Release(musicChannel_);
    delete tracks_[currentTrack_];
    tracks_[currentTrack_] = nullptr;
    currentTrack_ = MusicNone;
}

void GSoundManager::PlayWalkLoop(WalkLoopKind kind)
{
    // The old loop is given back even if the new one then fails to start. For WalkChariot the id
    // is 10 + 2 = 12.
    Release(walkLoopChannel_);
    walkLoopChannel_ = StartEffect(static_cast<u32>(SoundWalkInfantry) + kind, walkLoopSilenced_ ? 0.0f : effectsVolume_, 1);
}

void GSoundManager::StopWalkLoop()
{
    // Stops the sound but keeps the channel, which is released by the next PlayWalkLoop or by
    // Shutdown.
    if (walkLoopChannel_)
        walkLoopChannel_->Stop();
}

void GSoundManager::SilenceWalkLoop(u8 silent)
{
    if (walkLoopChannel_)
        walkLoopChannel_->SetVolume(silent ? 0.0f : effectsVolume_);
    // Remembered even with no loop running, so that a loop started later begins at volume 0.
    walkLoopSilenced_ = silent;
}

void GSoundManager::SetEffectsVolume(f32 volume)
{
    // The walk loop already playing keeps its volume until SilenceWalkLoop or PlayWalkLoop applies
    // the new one.
    effectsVolume_ = muted_ ? 0.0f : volume;
}

void GSoundManager::SetMusicVolume(f32 volume)
{
    if (muted_) {
        musicVolume_ = 0.0f;
        return;
    }
    musicVolume_ = volume;
    if (musicChannel_)
        musicChannel_->SetVolume(volume);
}

void GSoundManager::SetMuted(u8 muted)
{
    muted_ = muted;
    // Volumes chosen earlier are not kept: music at 0.8, muted and then unmuted, comes back as
    // 0.5.
    musicVolume_ = muted ? 0.0f : DefaultMusicVolume;
    effectsVolume_ = muted ? 0.0f : DefaultEffectsVolume;
}

void GSoundManager::Shutdown()
{
    // Channels go before the sounds they play, as in StopMusic. Each pointer is cleared, so the
    // destructor can run this again after an explicit call.
    Release(musicChannel_);
    Release(walkLoopChannel_);
    for (Ostrel::SoundChannel*& voice : voices_)
        Release(voice);
    voicesMade_ = false;
    for (Ostrel::Sound*& track : tracks_) {
        delete track;
        track = nullptr;
    }
    for (Ostrel::Sound*& effect : effects_) {
        delete effect;
        effect = nullptr;
    }
    currentTrack_ = MusicNone;
}
