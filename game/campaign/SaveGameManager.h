#pragma once
#include "core/Singleton.h"
#include "core/Types.h"

// Writes and reads the save slots. Saving and loading run to completion inside the call that
// starts them, so the busy word stays 0 between calls.
class SaveGameManager : public Ostrel::Singleton<SaveGameManager> {
public:
    virtual ~SaveGameManager() = default;
    bool IsBusy() const { return busy != 0; }

    u32 busy = 0;
};
