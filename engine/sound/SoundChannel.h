#pragma once
// A playing channel of the sound device. Channels belong to the device: callers obtain them with
// SoundDevice::CreateChannel and give them back with SoundDevice::ReleaseChannel, never deleting
// them themselves.
#include "core/IObject.h"
#include "core/Types.h"

namespace Ostrel {

class SoundChannel : public IObject {
    OSTREL_OBJECT_TYPE(SoundChannel, IObject)

    virtual bool IsPlaying() = 0;
    virtual void Play() = 0;
    virtual void Stop() = 0;
    virtual void SetLooping(u8 looping) = 0;
    // Sends the channel to the device's reverb (when there is one) or to none.
    virtual void SetEffectSend(u8 on) = 0;
    virtual void SetVolume(f32 volume) = 0; // clamped to [0, 1]
    virtual void SetPitch(f32 pitch) = 0;   // clamped to [0.5, 2]
};

// Stands for a channel on a fixed slot number; the device may take the wrapped channel away
// (SoundDevice::ReleaseLockable) while the caller keeps this object, which then does nothing.
class LockableSoundChannel : public SoundChannel {
    OSTREL_OBJECT_TYPE(LockableSoundChannel, SoundChannel)

    // Takes ownership of the wrapped channel (may be null).
    explicit LockableSoundChannel(SoundChannel* channel);
    ~LockableSoundChannel() override;

    bool IsPlaying() override;
    void Play() override;
    void Stop() override;
    void SetLooping(u8 looping) override;
    void SetEffectSend(u8 on) override;
    void SetVolume(f32 volume) override;
    void SetPitch(f32 pitch) override;

    SoundChannel* Wrapped() const { return channel_; }
    // Destroys the wrapped channel; the object then ignores every operation.
    void DropWrapped();

private:
    SoundChannel* channel_;
};

// Limits of the channel values.
f32 ClampVolume(f32 volume);
f32 ClampPitch(f32 pitch);

} // namespace Ostrel
