#pragma once
#include "core/Singleton.h"

namespace Ostrel {

class OALFunctionTable;
class OALSpecialChannelsProvider;
class InputManagerWin;

// The platform singleton: what the platform services share. Its destructor puts the desktop
// display mode back and stops the video system.
class BaseImpl : public Singleton<BaseImpl> {
public:
    virtual ~BaseImpl();

    OALFunctionTable* openAL = nullptr;
    OALSpecialChannelsProvider* specialChannels = nullptr;
    InputManagerWin* inputManager = nullptr;
};

} // namespace Ostrel
