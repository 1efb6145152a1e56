#pragma once
#include "core/Types.h"

namespace Ostrel {

// Starts SDL's video and event subsystems once; false when no video driver can be opened.
bool EnsureSdlVideo();
// Stops what EnsureSdlVideo started (the platform singleton's teardown).
void ShutdownSdlVideo();

// SDL user-event numbers for the messages the engine posts to itself.
enum class PostedMessage : i32 { Destroy = 1, Quit = 2 };
u32 EngineEventType();
void PostMessage(PostedMessage message);

} // namespace Ostrel
