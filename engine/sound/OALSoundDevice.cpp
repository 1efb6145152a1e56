/*
 * Opens an OpenAL device and context, hands out numbered channels and runs one shared reverb.
 * AcquireChannel claims the lowest free number for the sound's type, RecordFor ties the channel to
 * that number in channels_, and releasing the record deletes the channel and frees the number. A
 * lockable channel wraps an acquired one and is recorded in its place. EFX is set up before the
 * streaming service starts, because the service is handed the effect slot's id.
 */
#include "sound/OALSoundDevice.h"

#include "sound/OALFunctionTable.h"
#include "sound/OggSoundChannel.h"
#include "sound/OggSoundFile.h"
#include "sound/SoundChannel.h"
#include "sound/WavSoundChannel.h"
#include "sound/WavSoundFile.h"

#include <algorithm>
#include <stdexcept>

namespace Ostrel {

OALSoundDevice::OALSoundDevice(const SoundDeviceInfo& info, OALFunctionTable* table)
    : service_(table), info_(info), table_(table)
{
    device_ = table_->alcOpenDevice(info_.name.c_str());
    if (!device_)
        throw std::runtime_error("Cannot open sound device " + info_.name);
    context_ = table_->alcCreateContext(device_, nullptr);
    // The destructor does not run after a throw from here, so the device opened above is closed by
    // hand.
    if (!context_) {
        table_->alcCloseDevice(device_);
        throw std::runtime_error("Cannot create a context for sound device");
    }
    // The context must be current before SetUpEfx, which generates OpenAL objects in it.
    table_->alcMakeContextCurrent(context_);
    OALFunctionTable::SetCurrent(table_);
    SetUpEfx();
    wavInUse_.assign(static_cast<size_t>(wavCount_), 0);
    streamInUse_.assign(static_cast<size_t>(streamCount_), 0);
    // Comes last: the worker needs a current context and the final effect slot, which is 0 when
    // none could be made.
    service_.Start(streamCount_, effectSlot_);
}

OALSoundDevice::~OALSoundDevice()
{
    // Channels go first, while the service, the effect slot and the context they may use still
    // exist.
    ReleaseAll();
    // The worker frees its sources and buffers, which needs the context: it stops first.
    service_.Stop();
    if (effectSlot_ != 0 && efx_.alAuxiliaryEffectSloti)
        efx_.alAuxiliaryEffectSloti(effectSlot_, AL_EFFECTSLOT_EFFECT, AL_EFFECT_NULL);
    if (reverbEffect_ != 0)
        efx_.alDeleteEffects(1, &reverbEffect_);
    if (effectSlot_ != 0)
        efx_.alDeleteAuxiliaryEffectSlots(1, &effectSlot_);
    effectSlot_ = reverbEffect_ = 0;
    if (OALFunctionTable::Current() == table_)
        OALFunctionTable::SetCurrent(nullptr);
    // OpenAL wants a context to be no longer current when it is destroyed, and a device to have no
    // contexts left when it is closed.
    table_->alcMakeContextCurrent(nullptr);
    table_->alcDestroyContext(context_);
    table_->alcCloseDevice(device_);
}

// Leaves efxUsable_ at 0 on every early return, which turns SetReverb and ClearReverb into no-ops.
// The device works on without reverb, so nothing is thrown.
void OALSoundDevice::SetUpEfx()
{
    if (!table_->alcIsExtensionPresent(device_, "ALC_EXT_EFX") || !efx_.Load(*table_))
        return;
    // Each step counts only when OpenAL reports no error after it.
    auto succeeds = [this](auto&& step) {
        // alGetError returns the stored error and clears it, so an older error is not blamed on
        // this step.
        table_->alGetError();
        step();
        return table_->alGetError() == AL_NO_ERROR;
    };
    if (!succeeds([this] { efx_.alGenAuxiliaryEffectSlots(1, &effectSlot_); })) {
        effectSlot_ = 0;
        return;
    }
    // The effect slot generated above is kept when this fails; the destructor deletes it.
    if (!succeeds([this] { efx_.alGenEffects(1, &reverbEffect_); })) {
        reverbEffect_ = 0;
        return;
    }
    if (!succeeds([this] { efx_.alEffecti(reverbEffect_, AL_EFFECT_TYPE, AL_EFFECT_EAXREVERB); })) {
        efx_.alDeleteEffects(1, &reverbEffect_);
        reverbEffect_ = 0;
        return;
    }
    efxUsable_ = 1;
}

// Returns the index of the first zero flag and sets it, or -1 when every number is taken. Flags
// {1, 0, 1, 0} give 1 and become {1, 1, 1, 0}.
i32 OALSoundDevice::TakeLowest(std::vector<u8>& inUse)
{
    const auto free = std::find(inUse.begin(), inUse.end(), 0);
    if (free == inUse.end())
        return -1;
    *free = 1;
    return static_cast<i32>(free - inUse.begin());
}

// The number claimed here stays in use until a record carrying it goes through FreeNumber or
// ReleaseAll clears the flags. A caller that keeps the channel therefore has to record it.
SoundChannel* OALSoundDevice::AcquireChannel(Sound* sound)
{
    if (!sound)
        return nullptr;
    if (sound->GetType() == WavSoundFile::StaticType()) {
        const i32 number = TakeLowest(wavInUse_);
        if (number < 0)
            return nullptr;
        return new WavSoundChannel(table_, static_cast<WavSoundFile*>(sound), &effectSlot_, static_cast<u32>(number));
    }
    if (sound->GetType() == OggSoundFile::StaticType()) {
        const i32 number = TakeLowest(streamInUse_);
        if (number < 0)
            return nullptr;
        return new OggSoundChannel(static_cast<OggSoundFile*>(sound), static_cast<u32>(number), &service_);
    }
    return nullptr;
}

// channel is the object the record owns and numbered is the one holding the number. They are the
// same for a plain channel; for a lockable one, channel is the wrapper and numbered the wrapped
// channel, which may be null and then gives KindNone.
OALSoundDevice::ChannelRecord OALSoundDevice::RecordFor(SoundChannel* channel, SoundChannel* numbered) const
{
    if (numbered && numbered->GetType() == WavSoundChannel::StaticType())
        return {channel, KindWav, static_cast<WavSoundChannel*>(numbered)->Number()};
    if (numbered && numbered->GetType() == OggSoundChannel::StaticType())
        return {channel, KindStreamed, static_cast<OggSoundChannel*>(numbered)->Number()};
    return {channel, KindNone, 0};
}

void OALSoundDevice::FreeNumber(const ChannelRecord& record)
{
    // KindNone also selects the streamed flags here, but the test below keeps it from changing
    // them.
    std::vector<u8>& inUse = record.kind == KindWav ? wavInUse_ : streamInUse_;
    if (record.kind != KindNone && record.number < inUse.size())
        inUse[record.number] = 0;
}

SoundChannel* OALSoundDevice::CreateChannel(Sound* sound)
{
    SoundChannel* channel = AcquireChannel(sound);
    if (channel)
        channels_.push_back(RecordFor(channel, channel));
    return channel;
}

// Null is ignored. A channel without a record is stopped but neither deleted nor given a number
// back, since the device does not own it.
void OALSoundDevice::ReleaseChannel(SoundChannel* channel)
{
    if (!channel)
        return;
    channel->Stop();
    // A lockable channel also sits in a slot; emptying the slot keeps LockableAt from returning a
    // deleted object.
    const auto slot = std::find(lockables_.begin(), lockables_.end(), channel);
    if (slot != lockables_.end())
        *slot = nullptr;
    const auto found = std::find_if(channels_.begin(), channels_.end(),
                                    [channel](const ChannelRecord& record) { return record.channel == channel; });
    if (found == channels_.end())
        return;
    // Copied because erase invalidates the iterator, while the number is still needed after the
    // delete. It is freed last, so that no new channel can claim it while the old one exists.
    const ChannelRecord record = *found;
    channels_.erase(found);
    delete record.channel;
    FreeNumber(record);
}

// The table grows on demand: slot 5 in an empty table makes it 6 entries long, the new ones null.
// A channel already in the slot is released first, so its number is free again when the new one is
// acquired.
SoundChannel* OALSoundDevice::CreateLockableChannel(u8 slot, Sound* sound)
{
    if (lockables_.size() <= slot)
        lockables_.resize(static_cast<size_t>(slot) + 1, nullptr);
    if (lockables_[slot])
        ReleaseChannel(lockables_[slot]);
    SoundChannel* acquired = ChannelsProvider() ? ChannelsProvider()->Acquire(slot, sound) : nullptr;
    // Made even when nothing could be acquired, so the caller gets a channel object in either
    // case.
    auto* lockable = new LockableSoundChannel(acquired);
    channels_.push_back(RecordFor(lockable, acquired));
    lockables_[slot] = lockable;
    return lockable;
}

void OALSoundDevice::ReleaseLockable(u8 slot)
{
    if (slot >= lockables_.size() || !lockables_[slot])
        return;
    // Only the wrapped channel is dropped and the slot emptied. The wrapper stays recorded in
    // channels_, which deletes it on ReleaseChannel or ReleaseAll.
    lockables_[slot]->DropWrapped();
    lockables_[slot] = nullptr;
}

u32 OALSoundDevice::ChannelCount()
{
    return static_cast<u32>(channels_.size());
}

SoundChannel* OALSoundDevice::ChannelAt(u32 index)
{
    return index < channels_.size() ? channels_[index].channel : nullptr;
}

// Deletes through the records alone, because lockable channels are recorded there too; lockables_
// merely points at them. Clearing the flags wholesale replaces a FreeNumber call per record.
void OALSoundDevice::ReleaseAll()
{
    for (ChannelRecord& record : channels_) {
        record.channel->Stop();
        delete record.channel;
    }
    channels_.clear();
    lockables_.clear();
    std::fill(wavInUse_.begin(), wavInUse_.end(), 0);
    std::fill(streamInUse_.begin(), streamInUse_.end(), 0);
}

void OALSoundDevice::Update()
{
}

// Does nothing without EFX or for an effect of another class.
void OALSoundDevice::SetReverb(SoundFX* fx)
{
    if (!efxUsable_ || !ObjectCast<OALSoundFX>(fx))
        return;
    reverb_ = ConvertEaxReverb(fx->Preset());
    WriteReverb();
    // An EFX slot takes over an effect's parameters when the effect is attached, so this must
    // follow WriteReverb and be repeated for each new preset.
    efx_.alAuxiliaryEffectSloti(effectSlot_, AL_EFFECTSLOT_EFFECT, static_cast<ALint>(reverbEffect_));
}

void OALSoundDevice::ClearReverb()
{
    if (efxUsable_)
        efx_.alAuxiliaryEffectSloti(effectSlot_, AL_EFFECTSLOT_EFFECT, AL_EFFECT_NULL);
}

// Writes reverb_ into the effect object only; nothing is heard until the effect is attached to the
// slot again. The effect already has the EAX reverb type, set in SetUpEfx, without which these
// parameters would be rejected.
void OALSoundDevice::WriteReverb()
{
    const EfxReverbProperties& r = reverb_;
    const u32 e = reverbEffect_;
    const struct {
        ALenum parameter;
        f32 value;
    } floats[] = {{AL_EAXREVERB_DENSITY, r.density},
                  {AL_EAXREVERB_DIFFUSION, r.diffusion},
                  {AL_EAXREVERB_GAIN, r.gain},
                  {AL_EAXREVERB_GAINHF, r.gainHF},
                  {AL_EAXREVERB_GAINLF, r.gainLF},
                  {AL_EAXREVERB_DECAY_TIME, r.decayTime},
                  {AL_EAXREVERB_DECAY_HFRATIO, r.decayHFRatio},
                  {AL_EAXREVERB_DECAY_LFRATIO, r.decayLFRatio},
                  {AL_EAXREVERB_REFLECTIONS_GAIN, r.reflectionsGain},
                  {AL_EAXREVERB_REFLECTIONS_DELAY, r.reflectionsDelay},
                  {AL_EAXREVERB_LATE_REVERB_GAIN, r.lateReverbGain},
                  {AL_EAXREVERB_LATE_REVERB_DELAY, r.lateReverbDelay},
                  {AL_EAXREVERB_ECHO_TIME, r.echoTime},
                  {AL_EAXREVERB_ECHO_DEPTH, r.echoDepth},
                  {AL_EAXREVERB_MODULATION_TIME, r.modulationTime},
                  {AL_EAXREVERB_MODULATION_DEPTH, r.modulationDepth},
                  {AL_EAXREVERB_AIR_ABSORPTION_GAINHF, r.airAbsorptionGainHF},
                  {AL_EAXREVERB_HFREFERENCE, r.hfReference},
                  {AL_EAXREVERB_LFREFERENCE, r.lfReference},
                  {AL_EAXREVERB_ROOM_ROLLOFF_FACTOR, r.roomRolloffFactor}};
    for (const auto& entry : floats)
        efx_.alEffectf(e, entry.parameter, entry.value);
    // The two pans are vectors and the decay limit is an integer, so they cannot go through the
    // float table.
    efx_.alEffectfv(e, AL_EAXREVERB_REFLECTIONS_PAN, r.reflectionsPan);
    efx_.alEffectfv(e, AL_EAXREVERB_LATE_REVERB_PAN, r.lateReverbPan);
    efx_.alEffecti(e, AL_EAXREVERB_DECAY_HFLIMIT, r.decayHFLimit);
}

// The slot number plays no part in the choice. The channel comes back unrecorded, and
// CreateLockableChannel records the wrapper it puts around it.
SoundChannel* OALSpecialChannelsProvider::Acquire(u32, Sound* sound)
{
    return device_->AcquireChannel(sound);
}

} // namespace Ostrel
