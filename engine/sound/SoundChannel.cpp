/*
 * Limits volume and pitch values, and implements a proxy that owns one channel and passes calls on
 * to it until that channel is dropped. Each call tests the pointer first, so an empty proxy does
 * nothing and reports that it is not playing.
 */
#include "sound/SoundChannel.h"

#include <algorithm>

namespace Ostrel {

f32 ClampVolume(f32 volume)
{
    return std::clamp(volume, 0.0f, 1.0f);
}

f32 ClampPitch(f32 pitch)
{
    // A pitch of 3.0 becomes 2.0, and 0.1 becomes 0.5.
    return std::clamp(pitch, 0.5f, 2.0f);
}

LockableSoundChannel::LockableSoundChannel(SoundChannel* channel) : channel_(channel)
{
}

LockableSoundChannel::~LockableSoundChannel()
{
    DropWrapped();
}

void LockableSoundChannel::DropWrapped()
{
    delete channel_;
    // Clearing the pointer makes a second drop, such as the destructor's, harmless.
    channel_ = nullptr;
}

bool LockableSoundChannel::IsPlaying()
{
    return channel_ && channel_->IsPlaying();
}

void LockableSoundChannel::Play()
{
    if (channel_)
        channel_->Play();
}

void LockableSoundChannel::Stop()
{
    if (channel_)
        channel_->Stop();
}

void LockableSoundChannel::SetLooping(u8 looping)
{
    if (channel_)
        channel_->SetLooping(looping);
}

void LockableSoundChannel::SetEffectSend(u8 on)
{
    if (channel_)
        channel_->SetEffectSend(on);
}

void LockableSoundChannel::SetVolume(f32 volume)
{
    if (channel_)
        channel_->SetVolume(volume);
}

void LockableSoundChannel::SetPitch(f32 pitch)
{
    if (channel_)
        channel_->SetPitch(pitch);
}

} // namespace Ostrel
