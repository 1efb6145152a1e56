/*
 * Plays one sound's buffer through an OpenAL source that lives as long as the channel object.
 * Looping, volume and pitch are kept in members as well as sent to the source. The destructor
 * still calls through the function table, so the table must outlive the channel.
 */
#include "sound/WavSoundChannel.h"

#include "sound/EffectSend.h"
#include "sound/OALFunctionTable.h"
#include "sound/WavSoundFile.h"

namespace Ostrel {

WavSoundChannel::WavSoundChannel(OALFunctionTable* al, WavSoundFile* sound, const u32* effectSlot, u32 number)
    : al_(al), effectSlot_(effectSlot), sound_(sound), number_(number)
{
    al_->alGenSources(1, &source_);
    // Relative to the listener and with no position set, the sound plays unpositioned until
    // OALSoundSource::AttachChannel turns this off.
    al_->alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
    al_->alSourcei(source_, AL_BUFFER, static_cast<ALint>(sound_->Buffer()));
    al_->alSourcef(source_, AL_PITCH, 1.0f);
    al_->alSource3f(source_, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
    al_->alSourcei(source_, AL_LOOPING, AL_FALSE);
    al_->alSourcef(source_, AL_GAIN, 1.0f);
    SetEffectSend(1);
}

WavSoundChannel::~WavSoundChannel()
{
    al_->alDeleteSources(1, &source_);
}

bool WavSoundChannel::IsPlaying()
{
    // If the query fails, this start value makes the answer false.
    ALint state = AL_STOPPED;
    al_->alGetSourcei(source_, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

void WavSoundChannel::Play()
{
    // On a source that is already playing, this starts the sound over.
    al_->alSourcePlay(source_);
}

void WavSoundChannel::Stop()
{
    al_->alSourceStop(source_);
}

void WavSoundChannel::SetLooping(u8 looping)
{
    looping_ = looping;
    al_->alSourcei(source_, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
}

void WavSoundChannel::SetEffectSend(u8 on)
{
    // The slot is read through the pointer at each call, so a changed slot reaches the source only
    // on the next one.
    SendToEffectSlot(*al_, source_, on && *effectSlot_ != 0 ? *effectSlot_ : 0);
}

void WavSoundChannel::SetVolume(f32 volume)
{
    volume_ = ClampVolume(volume);
    al_->alSourcef(source_, AL_GAIN, volume_);
}

void WavSoundChannel::SetPitch(f32 pitch)
{
    pitch_ = ClampPitch(pitch);
    al_->alSourcef(source_, AL_PITCH, pitch_);
}

} // namespace Ostrel
