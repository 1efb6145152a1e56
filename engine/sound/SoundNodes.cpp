/*
 * Carries node transforms and playback settings to OpenAL. The listener sends position and
 * orientation when its transform is applied, and a source sends its position on Update.
 * OALSoundSource remembers volume, pitch, effect send and loop state itself, so they can be set
 * with no channel attached and reach one later. The nodes' direct OpenAL calls are skipped while
 * no function table is current.
 */
#include "sound/SoundNodes.h"

#include "render/Matrix4.h"
#include "sound/OALFunctionTable.h"
#include "sound/SoundChannel.h"
#include "sound/SoundDevice.h"
#include "sound/WavSoundChannel.h"

namespace Ostrel {

SoundPlacement PlacementOf(const NodeTransform& world)
{
    // Row-major world matrix: translation in elements 3, 7, 11; "up" is column 1, "at" column 2.
    const Matrix16 m = Matrix4::FromPositionScaleRotation(world.position, world.scale, world.rotation);
    SoundPlacement placement{};
    for (int row = 0; row < 3; ++row) {
        // Row 1 reads elements 7, 5 and 6, the y parts of position, up and at.
        placement.position[row] = m[4 * row + 3];
        placement.up[row] = m[4 * row + 1];
        placement.at[row] = m[4 * row + 2];
    }
    return placement;
}

void OALSoundListener::ApplyTransform()
{
    OALFunctionTable* al = OALFunctionTable::Current();
    if (!al)
        return;
    const SoundPlacement placement = PlacementOf(World());
    // AL_ORIENTATION takes six floats, the at vector first and then up.
    const f32 orientation[6] = {placement.at[0], placement.at[1], placement.at[2],
                                placement.up[0], placement.up[1], placement.up[2]};
    al->alListenerfv(AL_POSITION, placement.position);
    al->alListenerfv(AL_ORIENTATION, orientation);
}

SoundSource::SoundSource(u32 value, f32 radius)
    : Node("soundSource"), radius_(radius), value_(value), radiusSquared_(radius * radius)
{
}

SoundSource::~SoundSource()
{
    // OALSoundSource sets neither pointer, so its attached channel is not released here.
    if (channel_ && device_)
        device_->ReleaseChannel(channel_);
}

void OALSoundSource::AttachChannel(SoundChannel* channel)
{
    // The type match is what makes the static_cast below valid.
    if (!channel || channel->GetType() != WavSoundChannel::StaticType()) {
        DetachChannel();
        return;
    }
    wav_ = static_cast<WavSoundChannel*>(channel);
    source_ = wav_->Source();
    if (OALFunctionTable* al = OALFunctionTable::Current()) {
        // A channel starts out listener-relative; turning that off makes the position sent by
        // Update a world position. A radius of 50 gives a reference distance of 5.
        al->alSourcei(source_, AL_SOURCE_RELATIVE, AL_FALSE);
        al->alSourcef(source_, AL_MAX_DISTANCE, radius_);
        al->alSourcef(source_, AL_ROLLOFF_FACTOR, 2.0f);
        al->alSourcef(source_, AL_REFERENCE_DISTANCE, radius_ * 0.1f);
    }
    // Hands over settings made before the channel was attached.
    SetEffectSend(effectSend_);
    SetVolume(volume_);
    SetPitch(pitch_);
}

void OALSoundSource::DetachChannel()
{
    // Only forgets the channel, which is neither stopped nor deleted.
    wav_ = nullptr;
    source_ = 0;
}

void OALSoundSource::Update(f32)
{
    OALFunctionTable* al = OALFunctionTable::Current();
    if (!wav_ || !al)
        return;
    const SoundPlacement placement = PlacementOf(World());
    al->alSourcefv(source_, AL_POSITION, placement.position);
}

void OALSoundSource::Play(u8 loop)
{
    looping_ = loop;
    if (wav_) {
        wav_->SetLooping(loop);
        wav_->Play();
        playing_ = 1;
    } else {
        playing_ = 0;
    }
    // Set even without a channel, so Resume can start the sound once one is attached.
    started_ = 1;
}

void OALSoundSource::Stop()
{
    if (!started_)
        return;
    if (wav_)
        wav_->Stop();
    started_ = 0;
}

void OALSoundSource::Pause()
{
    // started_ stays set, which lets Resume tell a pause from a Stop.
    if (started_ && wav_)
        wav_->Stop();
}

void OALSoundSource::Resume()
{
    // A one-shot that already began is left alone; a loop starts again from its beginning.
    if (!started_ || (playing_ && !looping_) || !wav_)
        return;
    wav_->SetLooping(looping_);
    wav_->Play();
    playing_ = 1;
}

bool OALSoundSource::IsPlaying()
{
    return wav_ && wav_->IsPlaying();
}

void OALSoundSource::SetEffectSend(u8 on)
{
    effectSend_ = on;
    if (wav_)
        wav_->SetEffectSend(on);
}

void OALSoundSource::SetVolume(f32 volume)
{
    volume_ = ClampVolume(volume);
    if (wav_)
        wav_->SetVolume(volume_);
}

void OALSoundSource::SetPitch(f32 pitch)
{
    pitch_ = ClampPitch(pitch);
    if (wav_)
        wav_->SetPitch(pitch_);
}

} // namespace Ostrel
