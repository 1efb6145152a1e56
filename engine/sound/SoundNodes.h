#pragma once
// Scene nodes for positioned sound: the listener and sound sources. The engine's factory makes
// them (SoundAssetsManager); the game itself plays only unpositioned sound.
#include "core/Node.h"

namespace Ostrel {

class SoundChannel;
class SoundDevice;
class WavSoundChannel;

// Where the world transform puts a node for OpenAL: position, "at" and "up" vectors.
struct SoundPlacement {
    f32 position[3];
    f32 at[3];
    f32 up[3];
};
SoundPlacement PlacementOf(const NodeTransform& world);

class SoundListener : public Node {
    OSTREL_OBJECT_TYPE(SoundListener, Node)

    SoundListener() : Node("soundListener") {}
    // Moves the OpenAL listener to the node's world transform.
    void ApplyTransform() override = 0;
};

class OALSoundListener : public SoundListener {
    OSTREL_OBJECT_TYPE(OALSoundListener, SoundListener)

    void ApplyTransform() override;
};

class SoundSource : public Node {
    OSTREL_OBJECT_TYPE(SoundSource, Node)

    SoundSource(u32 value, f32 radius);
    // Releases the channel through the device when a derived class set both.
    ~SoundSource() override;

    void Update(f32 deltaMs) override = 0;
    virtual void Resume() = 0;
    virtual void Pause() = 0;
    virtual bool IsPlaying() = 0;
    virtual void Play(u8 loop) = 0;
    virtual void Stop() = 0;
    virtual void SetEffectSend(u8 on) = 0;
    virtual void SetVolume(f32 volume) = 0;
    virtual void SetPitch(f32 pitch) = 0;
    virtual void AttachChannel(SoundChannel* channel) = 0;
    virtual void DetachChannel() = 0;

    f32 Radius() const { return radius_; }
    u32 Value() const { return value_; }
    f32 Volume() const { return volume_; }
    f32 Pitch() const { return pitch_; }
    u8 EffectSend() const { return effectSend_; }
    u8 Looping() const { return looping_; }
    bool Started() const { return started_ != 0; }

protected:
    f32 radius_;
    SoundChannel* channel_ = nullptr;
    SoundDevice* device_ = nullptr;
    u8 looping_ = 0;
    f32 volume_ = 1.0f;
    u8 effectSend_ = 1;
    f32 pitch_ = 1.0f;
    u8 started_ = 0;
    u8 playing_ = 0;
    u32 value_;
    f32 radiusSquared_;
};

// A source that positions an attached WAV channel in the world.
class OALSoundSource : public SoundSource {
    OSTREL_OBJECT_TYPE(OALSoundSource, SoundSource)

    OALSoundSource(u32 value, f32 radius) : SoundSource(value, radius) {}

    void Update(f32 deltaMs) override;
    void Resume() override;
    void Pause() override;
    bool IsPlaying() override;
    void Play(u8 loop) override;
    void Stop() override;
    void SetEffectSend(u8 on) override;
    void SetVolume(f32 volume) override;
    void SetPitch(f32 pitch) override;
    // Only a WAV channel attaches; anything else leaves the source without channel.
    void AttachChannel(SoundChannel* channel) override;
    void DetachChannel() override;

    WavSoundChannel* Attached() const { return wav_; }

private:
    u32 source_ = 0;
    WavSoundChannel* wav_ = nullptr; // not owned
};

} // namespace Ostrel
