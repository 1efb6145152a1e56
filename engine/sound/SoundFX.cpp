/*
 * Converts an EAX reverb preset to EFX properties: millibel levels become linear gains, the
 * environment size becomes a density, and most other values are copied unchanged.
 */
#include "sound/SoundFX.h"

#include <algorithm>
#include <cmath>

namespace Ostrel {

f32 MillibelsToGain(f32 millibels)
{
    // This level is treated as full silence, where the formula alone would leave 0.00001.
    if (millibels == -10000.0f)
        return 0.0f;
    // For example, -1000 mB gives 10^-0.5, about 0.316.
    return std::pow(10.0f, millibels / 2000.0f);
}

EfxReverbProperties ConvertEaxReverb(const EaxReverbPreset& p)
{
    EfxReverbProperties e;
    const f32 size = p.environmentSize;
    // A size of 2 gives 8 / 16 = 0.5; the default 7.5 gives about 26.4 and is capped at 1.
    e.density = std::min(size * size * size / 16.0f, 1.0f);
    e.diffusion = p.environmentDiffusion;
    e.gain = MillibelsToGain(static_cast<f32>(p.room));
    e.gainHF = MillibelsToGain(static_cast<f32>(p.roomHF));
    e.gainLF = MillibelsToGain(static_cast<f32>(p.roomLF));
    e.decayTime = p.decayTime;
    e.decayHFRatio = p.decayHFRatio;
    e.decayLFRatio = p.decayLFRatio;
    e.reflectionsGain = MillibelsToGain(static_cast<f32>(p.reflections));
    e.reflectionsDelay = p.reflectionsDelay;
    std::copy(p.reflectionsPan, p.reflectionsPan + 3, e.reflectionsPan);
    e.lateReverbGain = MillibelsToGain(static_cast<f32>(p.reverb));
    e.lateReverbDelay = p.reverbDelay;
    std::copy(p.reverbPan, p.reverbPan + 3, e.lateReverbPan);
    e.echoTime = p.echoTime;
    e.echoDepth = p.echoDepth;
    e.modulationTime = p.modulationTime;
    e.modulationDepth = p.modulationDepth;
    e.airAbsorptionGainHF = MillibelsToGain(p.airAbsorptionHF);
    e.hfReference = p.hfReference;
    e.lfReference = p.lfReference;
    e.roomRolloffFactor = p.roomRolloffFactor;
    // Bit 5 alone decides: the default 0x3F gives 1, 0x1F gives 0.
    e.decayHFLimit = (p.flags >> 5) & 1;
    return e;
}

} // namespace Ostrel
