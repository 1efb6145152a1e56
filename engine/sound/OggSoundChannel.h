#pragma once
// A channel that streams an Ogg sound through one slot of the streaming service. It prepares the
// slot when made and stops and releases it when destroyed.
#include "sound/SoundChannel.h"

namespace Ostrel {

class OggService;
class OggSoundFile;

class OggSoundChannel : public SoundChannel {
    OSTREL_OBJECT_TYPE(OggSoundChannel, SoundChannel)

    OggSoundChannel(OggSoundFile* sound, u32 number, OggService* service);
    ~OggSoundChannel() override;

    bool IsPlaying() override;
    void Play() override;
    void Stop() override;
    void SetLooping(u8 looping) override;
    void SetEffectSend(u8 on) override;
    void SetVolume(f32 volume) override;
    void SetPitch(f32 pitch) override;

    // The streamed channel number: the service slot.
    u32 Number() const { return number_; }
    OggSoundFile* PlayedSound() const { return sound_; }

private:
    i32 Slot() const { return static_cast<i32>(number_); }

    OggService* service_;
    u32 number_;
    OggSoundFile* sound_;
};

} // namespace Ostrel
