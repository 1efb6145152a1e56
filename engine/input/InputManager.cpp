/*
 * Passes pointer and key events on to the listeners registered for a device, and holds that
 * device's pointer state. Raw keys go through the installed mapping before the lookup, so key
 * listeners are filed under mapped codes. CreateDevices has to run before listeners are added or
 * events dispatched, because at() throws for an unknown device number.
 */
#include "input/InputManager.h"

#include "input/InputMapping.h"

#include <algorithm>

namespace Ostrel {

void InputManager::CreateDevices(u8 count)
{
    // Replaces the whole list, so listeners and pointer state from an earlier call are dropped.
    devices_.assign(count, InputDevice{});
}

void InputManager::AddKeyListener(u8 device, u8 code, IKeyListener* listener)
{
    // The code's list is created on first use. A listener added twice is called twice.
    devices_.at(device).keyListeners[code].push_back(listener);
}

void InputManager::RemoveKeyListener(u8 device, u8 code, IKeyListener* listener)
{
    auto& table = devices_.at(device).keyListeners;
    auto list = table.find(code);
    if (list == table.end())
        return;
    // Takes out one registration only; a listener added twice stays registered once.
    auto it = std::find(list->second.begin(), list->second.end(), listener);
    if (it != list->second.end())
        list->second.erase(it);
}

void InputManager::AddPointerListener(u8 device, IPointerListener* listener)
{
    devices_.at(device).pointerListeners.push_back(listener);
}

void InputManager::RemovePointerListener(u8 device, IPointerListener* listener)
{
    auto& list = devices_.at(device).pointerListeners;
    auto it = std::find(list.begin(), list.end(), listener);
    if (it != list.end())
        list.erase(it);
}

void InputManager::DispatchPointerMoved(u8 device, f32 x, f32 y)
{
    InputDevice& target = devices_.at(device);
    target.pointer.x = x;
    target.pointer.y = y;
    target.pointer.present = 1;
    // A listener may register or remove listeners while it is called: walk a copy.
    const std::vector<IPointerListener*> listeners = target.pointerListeners;
    // A listener removed during this round is still called from the copy, so it has to stay alive
    // until the round ends.
    for (IPointerListener* listener : listeners)
        listener->OnPointerMoved(&target.pointer);
}

void InputManager::DispatchPointerLeft(u8 device)
{
    InputDevice& target = devices_.at(device);
    // Only a move sets present to 1, so leaving is reported once even when this is called every
    // frame. The last x and y are kept.
    if (target.pointer.present != 1)
        return;
    target.pointer.present = 0;
    const std::vector<IPointerListener*> listeners = target.pointerListeners;
    for (IPointerListener* listener : listeners)
        listener->OnPointerLeft();
}

void InputManager::DispatchKey(u8 device, u8 rawKey, Phase phase)
{
    if (!mapping)
        return;
    const u8 code = mapping->Translate(rawKey);
    // 0 means the raw key is not mapped, so a listener registered under code 0 is never called
    // from here.
    if (code == 0)
        return;
    InputDevice& target = devices_.at(device);
    auto list = target.keyListeners.find(code);
    if (list == target.keyListeners.end())
        return;
    const std::vector<IKeyListener*> listeners = list->second;
    for (IKeyListener* listener : listeners) {
        switch (phase) {
        case Phase::Pressed: listener->OnKeyPressed(code, &target.pointer); break;
        case Phase::Held: listener->OnKeyHeld(code, &target.pointer); break;
        case Phase::Released: listener->OnKeyReleased(code, &target.pointer); break;
        }
    }
}

void InputManager::DispatchKeyPressed(u8 device, u8 rawKey)
{
    DispatchKey(device, rawKey, Phase::Pressed);
}

void InputManager::DispatchKeyHeld(u8 device, u8 rawKey)
{
    DispatchKey(device, rawKey, Phase::Held);
}

void InputManager::DispatchKeyReleased(u8 device, u8 rawKey)
{
    DispatchKey(device, rawKey, Phase::Released);
}

} // namespace Ostrel
