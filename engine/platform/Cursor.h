#pragma once
#include "core/Singleton.h"
#include "core/Types.h"

namespace Ostrel {

// Visibility of the system mouse pointer (the game draws its own).
class Cursor : public Singleton<Cursor> {
public:
    void SetVisible(bool visible);
    bool IsVisible() const { return visible_ != 0; }

private:
    u32 visible_ = 1;
};

} // namespace Ostrel
