#pragma once
// Base of the two sound kinds (WAV and Ogg Vorbis). The device tells them apart by exact type.
#include "core/IObject.h"

namespace Ostrel {

class Sound : public IObject {
    OSTREL_OBJECT_TYPE(Sound, IObject)
};

} // namespace Ostrel
