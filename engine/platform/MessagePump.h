#pragma once

namespace Ostrel {

// Hands at most one pending window message to the window procedure. Returns false on the quit
// message; otherwise the window's running flag. While the window is inactive (minimised) and no
// message is pending, it waits until one arrives without taking it.
bool PumpMessage();

} // namespace Ostrel
