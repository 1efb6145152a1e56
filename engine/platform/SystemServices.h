#pragma once

namespace Ostrel {

// Pins the calling thread to the first processor. Only that thread is meant: a thread it starts
// afterwards inherits the pin here (unlike on the system the engine was first written for), so
// the engine's own threads release it with ReleaseInheritedPin.
void PinThreadToFirstProcessor();
// Gives the calling thread the processors the pinned thread had before it was pinned; nothing
// when no thread has been pinned.
void ReleaseInheritedPin();
// Asks the system to keep the display on (no screen saver, no power-down) or lets it go again.
void KeepDisplayOn(bool on);

} // namespace Ostrel
