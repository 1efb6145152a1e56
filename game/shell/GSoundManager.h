#pragma once
// The game's music and sound effects: one streamed music track at a time (looped), short effects
// on a pool of ten voices, one looping walk effect for moving units, and the music and effect
// volumes with the mute switch. Every screen and widget plays its sounds through it by id.
#include "core/Singleton.h"
#include "core/Types.h"

namespace Ostrel {
class Sound;
class SoundAssetsManager;
class SoundChannel;
class SoundDevice;
} // namespace Ostrel

enum MusicTrackId : u32 {
    MusicCampaign = 0,
    MusicMenu = 1,
    MusicBattle01 = 2,
    MusicBattle02 = 3,
    MusicTownL = 4,
    MusicTownM = 5,
    MusicTownS = 6,
    MusicNone = 7,
};

enum SoundEffectId : u32 {
    SoundButton1 = 0, // the pointer enters a control, a list selection changes
    SoundButton2 = 1, // a click or a choice
    SoundButton3 = 2,
    SoundPage = 3,     // a submenu opens or a menu closes
    SoundCollapse = 4, // a context menu opens
    SoundVictory = 5,
    SoundDefeat = 6,
    SoundGong = 7,
    SoundSwords = 8,
    SoundBow = 9,
    SoundWalkInfantry = 10,
    SoundWalkHorse = 11,
    SoundWalkChariot = 12,
};

// Added to SoundWalkInfantry to name a walk loop.
enum WalkLoopKind : u32 {
    WalkInfantry = 0,
    WalkHorse = 1,
    WalkChariot = 2,
};

class GSoundManager : public Ostrel::Singleton<GSoundManager> {
public:
    static constexpr u32 VoiceCount = 10;
    static constexpr u32 TrackCount = 7;
    static constexpr u32 EffectCount = 13;
    static constexpr f32 DefaultMusicVolume = 0.5f;
    static constexpr f32 DefaultEffectsVolume = 0.3f;

    GSoundManager() = default;
    // Lets go of whatever Shutdown has not.
    ~GSoundManager();
    GSoundManager(const GSoundManager&) = delete;
    GSoundManager& operator=(const GSoundManager&) = delete;

    // Game start-up: loads the thirteen effects and makes the ten empty voices.
    void Load();
    // Every frame.
    void Update();
    // On the highest-numbered voice that is free or has finished; dropped when all ten play.
    void PlayEffect(SoundEffectId id);
    // Streams the track, looped; the current track is not restarted. A track that cannot be
    // loaded or played leaves no track current.
    void PlayMusic(MusicTrackId track);
    void StopMusic();
    void PlayWalkLoop(WalkLoopKind kind);
    void StopWalkLoop();
    void SilenceWalkLoop(u8 silent);
    // While muted the volume becomes 0. Voices already playing keep theirs.
    void SetEffectsVolume(f32 volume);
    // While muted the volume becomes 0 and the music is not touched.
    void SetMusicVolume(f32 volume);
    // Muted: both volumes 0; unmuted: the defaults. Playing channels are not changed.
    void SetMuted(u8 muted);
    // Game shutdown: gives every channel back to the device and destroys every sound.
    void Shutdown();

    static const char* TrackPath(MusicTrackId track);
    static const char* EffectPath(SoundEffectId id);

    bool IsMuted() const { return muted_ != 0; }
    f32 MusicVolume() const { return musicVolume_; }
    f32 EffectsVolume() const { return effectsVolume_; }
    MusicTrackId CurrentTrack() const { return currentTrack_; }
    bool IsWalkLoopSilenced() const { return walkLoopSilenced_ != 0; }
    Ostrel::SoundChannel* Voice(u32 index) const { return index < VoiceCount ? voices_[index] : nullptr; }
    Ostrel::SoundChannel* MusicChannel() const { return musicChannel_; }
    Ostrel::SoundChannel* WalkLoopChannel() const { return walkLoopChannel_; }
    Ostrel::Sound* Effect(SoundEffectId id) const { return id < EffectCount ? effects_[id] : nullptr; }

private:
    // The engine's sound device and sound assets; null on a machine without sound.
    static Ostrel::SoundDevice* Device();
    static Ostrel::SoundAssetsManager* Assets();
    void Release(Ostrel::SoundChannel*& channel);
    // A channel playing effect id at volume, looped or not; null when none could be made.
    Ostrel::SoundChannel* StartEffect(u32 id, f32 volume, u8 looping);

    Ostrel::SoundChannel* voices_[VoiceCount] = {};
    bool voicesMade_ = false;
    const char* trackPaths_[TrackCount] = {}; // set by Load
    Ostrel::Sound* tracks_[TrackCount] = {};
    Ostrel::Sound* effects_[EffectCount] = {};
    Ostrel::SoundChannel* musicChannel_ = nullptr;
    Ostrel::SoundChannel* walkLoopChannel_ = nullptr;
    f32 musicVolume_ = DefaultMusicVolume;
    f32 effectsVolume_ = DefaultEffectsVolume;
    MusicTrackId currentTrack_ = MusicNone;
    u8 walkLoopSilenced_ = 0;
    u8 muted_ = 0;
};
