#pragma once
#include "core/Types.h"
#include "input/InputListeners.h"

#include <map>
#include <vector>

namespace Ostrel {

class InputMapping;

// One input device's listeners and pointer state.
struct InputDevice {
    std::map<u8, std::vector<IKeyListener*>> keyListeners;
    std::vector<IPointerListener*> pointerListeners;
    PointerState pointer;
};

// Turns raw key and pointer state into per-frame events for registered listeners (not owned),
// passing every key through the active mapping.
class InputManager {
public:
    InputManager() = default;
    virtual ~InputManager() = default;
    virtual void Update() = 0;

    void AddKeyListener(u8 device, u8 code, IKeyListener* listener);
    void RemoveKeyListener(u8 device, u8 code, IKeyListener* listener);
    void AddPointerListener(u8 device, IPointerListener* listener);
    void RemovePointerListener(u8 device, IPointerListener* listener);

    void DispatchPointerMoved(u8 device, f32 x, f32 y);
    void DispatchPointerLeft(u8 device);
    void DispatchKeyPressed(u8 device, u8 rawKey);
    void DispatchKeyHeld(u8 device, u8 rawKey);
    void DispatchKeyReleased(u8 device, u8 rawKey);

    PointerState& Pointer(u8 device) { return devices_.at(device).pointer; }
    u32 DeviceCount() const { return static_cast<u32>(devices_.size()); }

    // Installed by the game at start-up; swapped by the engine message box while it is open.
    InputMapping* mapping = nullptr;

protected:
    void CreateDevices(u8 count);

    u8 enabled_ = 1;

private:
    enum class Phase { Pressed, Held, Released };
    void DispatchKey(u8 device, u8 rawKey, Phase phase);

    std::vector<InputDevice> devices_;
};

} // namespace Ostrel
