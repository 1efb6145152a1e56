#pragma once
// The interface widgets' sound effects and frame time, in one place so that tests can listen to
// the effects without a sound device.
#include "core/Types.h"
#include "shell/GSoundManager.h"

#include <functional>

namespace UiFeedback {

// Plays the effect through GSoundManager and tells the observer, when one is set.
void PlayEffect(SoundEffectId id);
// Tests watch the effects; an empty function removes the observer.
void SetEffectObserver(std::function<void(SoundEffectId)> observer);
// The last frame's duration in milliseconds from the engine's timer; 0 without one.
f32 FrameDelta();

} // namespace UiFeedback
