#pragma once
// An environmental reverb, held as an EAX reverb preset and converted to EFX properties when the
// device applies it.
#include "core/IObject.h"
#include "core/Types.h"

namespace Ostrel {

// EAX reverb preset; integers are millibels where marked.
struct EaxReverbPreset {
    u32 environment = 0;
    f32 environmentSize = 7.5f;
    f32 environmentDiffusion = 1.0f;
    i32 room = -1000;  // mB
    i32 roomHF = -100; // mB
    i32 roomLF = 0;    // mB
    f32 decayTime = 1.49f;
    f32 decayHFRatio = 0.83f;
    f32 decayLFRatio = 1.0f;
    i32 reflections = -2602; // mB
    f32 reflectionsDelay = 0.007f;
    f32 reflectionsPan[3] = {0.0f, 0.0f, 0.0f};
    i32 reverb = 200; // mB
    f32 reverbDelay = 0.011f;
    f32 reverbPan[3] = {0.0f, 0.0f, 0.0f};
    f32 echoTime = 0.25f;
    f32 echoDepth = 0.0f;
    f32 modulationTime = 0.25f;
    f32 modulationDepth = 0.0f;
    f32 airAbsorptionHF = -5.0f; // mB
    f32 hfReference = 5000.0f;
    f32 lfReference = 250.0f;
    f32 roomRolloffFactor = 0.0f;
    u32 flags = 0x3F;
};

// The EFX EAX-reverb property block, in the parameters' standard order.
struct EfxReverbProperties {
    f32 density = 0.0f;
    f32 diffusion = 0.0f;
    f32 gain = 0.0f;
    f32 gainHF = 0.0f;
    f32 gainLF = 0.0f;
    f32 decayTime = 0.0f;
    f32 decayHFRatio = 0.0f;
    f32 decayLFRatio = 0.0f;
    f32 reflectionsGain = 0.0f;
    f32 reflectionsDelay = 0.0f;
    f32 reflectionsPan[3] = {0.0f, 0.0f, 0.0f};
    f32 lateReverbGain = 0.0f;
    f32 lateReverbDelay = 0.0f;
    f32 lateReverbPan[3] = {0.0f, 0.0f, 0.0f};
    f32 echoTime = 0.0f;
    f32 echoDepth = 0.0f;
    f32 modulationTime = 0.0f;
    f32 modulationDepth = 0.0f;
    f32 airAbsorptionGainHF = 0.0f;
    f32 hfReference = 0.0f;
    f32 lfReference = 0.0f;
    f32 roomRolloffFactor = 0.0f;
    i32 decayHFLimit = 0;
};

// 10^(mB / 2000), and exactly 0 for -10000 mB.
f32 MillibelsToGain(f32 millibels);
EfxReverbProperties ConvertEaxReverb(const EaxReverbPreset& preset);

class SoundFX : public IObject {
    OSTREL_OBJECT_TYPE(SoundFX, IObject)

    explicit SoundFX(const EaxReverbPreset& preset) : preset_(preset) {}
    const EaxReverbPreset& Preset() const { return preset_; }

private:
    EaxReverbPreset preset_;
};

// The only reverb kind the OpenAL device accepts.
class OALSoundFX : public SoundFX {
    OSTREL_OBJECT_TYPE(OALSoundFX, SoundFX)

    explicit OALSoundFX(const EaxReverbPreset& preset) : SoundFX(preset) {}
};

} // namespace Ostrel
