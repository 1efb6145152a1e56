/*
 * Restores the desktop mode while SDL still runs, then forgets it and stops the video system.
 */
#include "platform/BaseImpl.h"

#include "platform/DisplayMode.h"
#include "platform/SdlVideo.h"

namespace Ostrel {

BaseImpl::~BaseImpl()
{
    RestoreDesktopMode();
    ResetDisplayModeState();
    ShutdownSdlVideo();
}

} // namespace Ostrel
