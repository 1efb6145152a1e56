/*
 * Forwards each channel call to the streaming service under one fixed slot number, so playback
 * state stays in the service and the channel holds just the number and two borrowed pointers.
 */
#include "sound/OggSoundChannel.h"

#include "sound/OggService.h"

namespace Ostrel {

OggSoundChannel::OggSoundChannel(OggSoundFile* sound, u32 number, OggService* service)
    : service_(service), number_(number), sound_(sound)
{
    service_->Prepare(Slot(), sound_);
}

OggSoundChannel::~OggSoundChannel()
{
    // The stop must come first, because the service releases a slot just from the stopped or
    // prepared state.
    service_->StopChannel(Slot());
    service_->Release(Slot());
}

bool OggSoundChannel::IsPlaying()
{
    return service_->IsPlaying(Slot());
}

void OggSoundChannel::Play()
{
    service_->Play(Slot());
}

void OggSoundChannel::Stop()
{
    service_->StopChannel(Slot());
}

void OggSoundChannel::SetLooping(u8 looping)
{
    service_->SetLooping(Slot(), looping);
}

void OggSoundChannel::SetEffectSend(u8 on)
{
    service_->SetEffectSend(Slot(), on);
}

void OggSoundChannel::SetVolume(f32 volume)
{
    service_->SetGain(Slot(), volume);
}

void OggSoundChannel::SetPitch(f32 pitch)
{
    service_->SetPitch(Slot(), pitch);
}

} // namespace Ostrel
