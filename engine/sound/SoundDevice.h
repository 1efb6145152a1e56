#pragma once
// The sound device: owns the playing channels and hands them out by sound. Lockable channels are
// proxies on fixed slot numbers whose channel the device can take away (through the channels
// provider it observes) while the caller keeps a valid object.
#include "core/Types.h"

#include <vector>

namespace Ostrel {

class Sound;
class SoundChannel;
class SoundFX;

class SpecialChannelsObserver {
public:
    virtual ~SpecialChannelsObserver() = default;
    // Takes the channel of a lockable slot away.
    virtual void ReleaseLockable(u8 slot) = 0;
};

// Supplies the channels wrapped by lockable channels, and tells its observers when it takes one
// back.
class SpecialChannelsProvider {
public:
    virtual ~SpecialChannelsProvider() = default;
    virtual bool IsSlotAvailable(u32 slot) = 0;
    virtual SoundChannel* Acquire(u32 slot, Sound* sound) = 0;

    void AddObserver(SpecialChannelsObserver* observer);
    // Removes the first match.
    void RemoveObserver(SpecialChannelsObserver* observer);
    const std::vector<SpecialChannelsObserver*>& Observers() const { return observers_; }

private:
    std::vector<SpecialChannelsObserver*> observers_; // not owned
};

class SoundDevice : public SpecialChannelsObserver {
public:
    ~SoundDevice() override;

    virtual u32 ChannelCount() = 0;
    virtual SoundChannel* ChannelAt(u32 index) = 0;
    // A channel of the sound's kind, or null when none is free (callers must check).
    virtual SoundChannel* CreateChannel(Sound* sound) = 0;
    // Stops the channel and, when the device knows it, destroys it and frees its number.
    virtual void ReleaseChannel(SoundChannel* channel) = 0;
    virtual SoundChannel* CreateLockableChannel(u8 slot, Sound* sound) = 0;
    virtual void ReleaseAll() = 0;
    // Once per frame.
    virtual void Update() = 0;
    virtual void SetReverb(SoundFX* fx) = 0;
    virtual void ClearReverb() = 0;

    // Leaves the old provider's observers and joins the new one's.
    void SetChannelsProvider(SpecialChannelsProvider* provider);
    SpecialChannelsProvider* ChannelsProvider() const { return provider_; }

private:
    SpecialChannelsProvider* provider_ = nullptr; // not owned
};

} // namespace Ostrel
