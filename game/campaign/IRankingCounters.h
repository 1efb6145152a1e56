#pragma once
// The counters of a player's play that the ranking sends: the cities' income and the battles'
// hits, kills and results add to them. The ranking upload implements it and hands itself in
// through SetAccessor when it is part of the program; without it the counts go nowhere.
#include "core/Types.h"

class IRankingCounters {
public:
    virtual ~IRankingCounters() = default;

    // Adds amount to counter index; false for an index past the last (always, without a ranking).
    virtual bool AddToCounter(u32 index, u32 amount) = 0;

    // The ranking handed in (created on first use, as it is); without it one that counts nothing.
    static IRankingCounters* Get();
    static void SetAccessor(IRankingCounters* (*accessor)()) { accessor_ = accessor; }

private:
    static inline IRankingCounters* (*accessor_)() = nullptr;
};
