#pragma once
// A channel that plays a WAV sound's buffer on its own OpenAL source.
#include "sound/SoundChannel.h"

namespace Ostrel {

class OALFunctionTable;
class WavSoundFile;

class WavSoundChannel : public SoundChannel {
    OSTREL_OBJECT_TYPE(WavSoundChannel, SoundChannel)

    // effectSlot points at the device's reverb slot id (0 while there is none).
    WavSoundChannel(OALFunctionTable* al, WavSoundFile* sound, const u32* effectSlot, u32 number);
    ~WavSoundChannel() override;

    bool IsPlaying() override;
    void Play() override;
    void Stop() override;
    void SetLooping(u8 looping) override;
    void SetEffectSend(u8 on) override;
    void SetVolume(f32 volume) override;
    void SetPitch(f32 pitch) override;

    u32 Number() const { return number_; }
    u32 Source() const { return source_; }
    WavSoundFile* PlayedSound() const { return sound_; }
    f32 Volume() const { return volume_; }
    f32 Pitch() const { return pitch_; }
    u8 Looping() const { return looping_; }

private:
    OALFunctionTable* al_;
    u32 source_ = 0;
    const u32* effectSlot_;
    WavSoundFile* sound_;
    u8 looping_ = 0;
    f32 volume_ = 1.0f;
    u32 number_;
    f32 pitch_ = 1.0f;
};

} // namespace Ostrel
