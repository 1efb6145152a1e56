/*
 * Hands callers the accessor's ranking, or one shared object that counts nothing when no accessor
 * is set.
 */
#include "campaign/IRankingCounters.h"

namespace {
class NoRanking : public IRankingCounters {
public:
    bool AddToCounter(u32, u32) override { return false; }
};
} // namespace

IRankingCounters* IRankingCounters::Get()
{
    if (accessor_)
        return accessor_();
    static NoRanking none;
    return &none;
}
