/*
 * Forwards effects to the sound manager and then to an optional observer, and reads the frame time
 * from the engine.
 */
#include "ui/UiFeedback.h"

#include "core/Engine.h"
#include "core/Timer.h"

namespace UiFeedback {
namespace {
// A function-local static is constructed on first use, whatever the initialisation order.
std::function<void(SoundEffectId)>& Observer()
{
    static std::function<void(SoundEffectId)> observer;
    return observer;
}
} // namespace

void PlayEffect(SoundEffectId id)
{
    GSoundManager::Instance()->PlayEffect(id);
    if (Observer())
        Observer()(id);
}

void SetEffectObserver(std::function<void(SoundEffectId)> observer) { Observer() = std::move(observer); }

f32 FrameDelta()
{
    const Ostrel::Timer* timer = Ostrel::Engine::Instance().timer;
    return timer ? timer->GetDelta() : 0.0f;
}

} // namespace UiFeedback
