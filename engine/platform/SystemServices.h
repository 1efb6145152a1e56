#pragma once

namespace Ostrel {

// Pins the calling thread to the first processor.
void PinThreadToFirstProcessor();
// Asks the system to keep the display on (no screen saver, no power-down) or lets it go again.
void KeepDisplayOn(bool on);

} // namespace Ostrel
