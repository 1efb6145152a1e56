#pragma once
// The OpenAL sound device: owns the OpenAL device and context, 32 WAV channels on sources of
// their own, 4 streamed channels on the Ogg streaming service, the lockable slots and, when EFX
// works, one reverb that channels can send to.
#include "sound/EfxFunctions.h"
#include "sound/OggService.h"
#include "sound/SoundDevice.h"
#include "sound/SoundDeviceInfo.h"
#include "sound/SoundFX.h"

#include <AL/alc.h>

#include <thread>
#include <vector>

namespace Ostrel {

class LockableSoundChannel;
class OALFunctionTable;

class OALSoundDevice : public SoundDevice {
public:
    static constexpr i32 WavChannelCount = 32;
    static constexpr i32 StreamedChannelCount = 4;

    // Opens the chosen device and makes its context current. Throws std::runtime_error when the
    // device cannot be opened or gives no context.
    OALSoundDevice(const SoundDeviceInfo& info, OALFunctionTable* table);
    ~OALSoundDevice() override;
    OALSoundDevice(const OALSoundDevice&) = delete;
    OALSoundDevice& operator=(const OALSoundDevice&) = delete;

    void ReleaseLockable(u8 slot) override;
    u32 ChannelCount() override;
    SoundChannel* ChannelAt(u32 index) override;
    SoundChannel* CreateChannel(Sound* sound) override;
    void ReleaseChannel(SoundChannel* channel) override;
    SoundChannel* CreateLockableChannel(u8 slot, Sound* sound) override;
    void ReleaseAll() override;
    void Update() override;
    void SetReverb(SoundFX* fx) override;
    void ClearReverb() override;

    // A new channel of the sound's exact kind on the lowest free number, or null. Not recorded:
    // CreateChannel and the lockable channels record what they acquire.
    SoundChannel* AcquireChannel(Sound* sound);

    const SoundDeviceInfo& Info() const { return info_; }
    // The thread that opened the device: start-up opens it on a worker while the window is made.
    std::thread::id OpenedOn() const { return openedOn_; }
    OALFunctionTable* Table() const { return table_; }
    OggService& Service() { return service_; }
    bool EfxUsable() const { return efxUsable_ != 0; }
    u32 EffectSlot() const { return effectSlot_; }
    u32 ReverbEffect() const { return reverbEffect_; }
    const EfxReverbProperties& ReverbProperties() const { return reverb_; }
    bool WavChannelInUse(u32 number) const { return number < wavInUse_.size() && wavInUse_[number]; }
    bool StreamedChannelInUse(u32 number) const { return number < streamInUse_.size() && streamInUse_[number]; }
    size_t LockableSlotCount() const { return lockables_.size(); }
    LockableSoundChannel* LockableAt(size_t slot) const { return slot < lockables_.size() ? lockables_[slot] : nullptr; }

private:
    enum ChannelKind : u32 { KindWav = 0, KindStreamed = 1, KindNone = 2 };
    struct ChannelRecord {
        SoundChannel* channel; // owned
        u32 kind;
        u32 number;
    };

    void SetUpEfx();
    void WriteReverb();
    ChannelRecord RecordFor(SoundChannel* channel, SoundChannel* numbered) const;
    void FreeNumber(const ChannelRecord& record);
    static i32 TakeLowest(std::vector<u8>& inUse);

    std::thread::id openedOn_ = std::this_thread::get_id();
    i32 wavCount_ = WavChannelCount;
    i32 streamCount_ = StreamedChannelCount;
    std::vector<u8> wavInUse_;
    std::vector<u8> streamInUse_;
    OggService service_;
    std::vector<ChannelRecord> channels_;
    std::vector<LockableSoundChannel*> lockables_; // by slot number; null where empty
    SoundDeviceInfo info_;
    OALFunctionTable* table_; // not owned
    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    u8 efxUsable_ = 0;
    u32 effectSlot_ = 0;
    u32 reverbEffect_ = 0;
    EfxFunctions efx_;
    EfxReverbProperties reverb_;
};

// Lends the device's own channels to its lockable channels.
class OALSpecialChannelsProvider : public SpecialChannelsProvider {
public:
    explicit OALSpecialChannelsProvider(OALSoundDevice* device) : device_(device) {}
    bool IsSlotAvailable(u32) override { return true; }
    SoundChannel* Acquire(u32 slot, Sound* sound) override;

private:
    OALSoundDevice* device_;
};

} // namespace Ostrel
