#pragma once
// The counters of a player's play that the ranking sends: the cities' income and the battles'
// hits, kills and results add to them. The ranking upload implements it and hands itself in
// through SetAccessor when it is part of the program; without it the counts go nowhere.
#include "core/HandedIn.h"
#include "core/Types.h"

class IRankingCounters : public HandedIn<IRankingCounters> {
public:
    virtual ~IRankingCounters() = default;

    // Adds amount to counter index; false for an index past the last (always, without a ranking).
    virtual bool AddToCounter(u32 /*index*/, u32 /*amount*/) { return false; }

    // Get() gives the ranking handed in (created on first use, as it is); without it an instance
    // of this class itself, which counts nothing.
};
