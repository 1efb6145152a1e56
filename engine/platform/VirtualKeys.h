#pragma once
#include "core/Types.h"

#include <SDL_scancode.h>

namespace Ostrel {

// Windows-style virtual-key numbers, the raw key space of the input manager.
namespace VirtualKey {
constexpr u32 Back = 0x08, Tab = 0x09, Return = 0x0D, Shift = 0x10, Control = 0x11, Menu = 0x12,
              Pause = 0x13, Capital = 0x14, Escape = 0x1B, Space = 0x20, Prior = 0x21, Next = 0x22,
              End = 0x23, Home = 0x24, Left = 0x25, Up = 0x26, Right = 0x27, Down = 0x28,
              Snapshot = 0x2C, Insert = 0x2D, Delete = 0x2E, Numpad0 = 0x60, Multiply = 0x6A,
              Add = 0x6B, Subtract = 0x6D, Decimal = 0x6E, Divide = 0x6F, F1 = 0x70, F10 = 0x79,
              NumLock = 0x90, Scroll = 0x91;
}

// The virtual-key number of a physical key; 0 for keys that have none.
u32 VirtualKeyFromScancode(SDL_Scancode scancode);

} // namespace Ostrel
