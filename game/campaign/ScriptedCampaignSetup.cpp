/*
 * Holds the scripted armies and garrisons as constant tables and picks one by campaign id. The two
 * lookups are independent: campaigns 10 and 15 have both kinds of table, campaign 28 has only a
 * garrison. The returned spans view static data, so they stay valid for the whole run and the
 * caller owns nothing.
 */
#include "campaign/ScriptedCampaignSetup.h"

namespace {

// Each row is nation, column, row, minimum difficulty: {8, 15, 11, 0} is an army of nation 8 at
// column 15, row 11, with minimum difficulty 0. The order of rows is the order of creation, so
// keep it when editing.
constexpr ScriptedArmy Campaign0[] = {{8, 15, 11, 0}, {8, 6, 11, 1}, {10, 9, 2, 2}, {10, 16, 5, 2}};
constexpr ScriptedArmy Campaign1[] = {{10, 15, 4, 0}, {15, 1, 6, 0}, {12, 3, 7, 1}, {12, 6, 8, 2}};
constexpr ScriptedArmy Campaign2[] = {{8, 15, 4, 0}, {10, 12, 17, 0}, {10, 13, 4, 1},
                                      {0, 6, 2, 2},  {0, 11, 2, 0},   {0, 12, 5, 2}};
constexpr ScriptedArmy Campaign3[] = {{1, 11, 2, 1},   {1, 14, 6, 2},  {10, 18, 3, 2}, {10, 18, 6, 1},
                                      {10, 18, 11, 2}, {15, 6, 23, 0}, {15, 13, 22, 0}};
constexpr ScriptedArmy Campaign6[] = {{8, 4, 10, 2},  {8, 10, 13, 1}, {8, 9, 5, 2}, {5, 1, 11, 0}, {7, 19, 12, 1},
                                      {7, 14, 11, 0}, {7, 14, 8, 2},  {4, 6, 4, 0}, {6, 12, 3, 2}};
constexpr ScriptedArmy Campaign7[] = {{12, 21, 16, 1}, {12, 24, 15, 0}, {12, 24, 12, 1}, {12, 24, 18, 2}, {11, 28, 11, 0},
                                      {17, 18, 24, 0}, {15, 12, 21, 0}, {7, 33, 4, 0},   {2, 7, 5, 0}};
constexpr ScriptedArmy Campaign10[] = {{5, 7, 11, 1}, {5, 9, 7, 2}, {3, 6, 2, 1}, {3, 3, 4, 2}};
// In campaigns 10 to 15, an army found in both lists has a minimum difficulty one lower in the
// allied list: the one at column 7, row 11 goes from 1 to 0 here. Only the allied lists of these
// campaigns contain armies with minimum 0. Some armies appear in just one list, so the two must be
// edited separately.
constexpr ScriptedArmy Campaign10Allied[] = {{5, 7, 11, 0}, {5, 9, 7, 1}, {3, 3, 4, 1}, {3, 9, 0, 2}, {16, 15, 7, 2}};
constexpr ScriptedArmy Campaign11[] = {{10, 13, 5, 1}, {10, 15, 3, 2}, {5, 1, 6, 1}, {5, 7, 10, 2}};
constexpr ScriptedArmy Campaign11Allied[] = {{10, 13, 5, 0}, {10, 15, 3, 1}, {5, 10, 7, 2},
                                             {5, 1, 6, 0},   {5, 7, 10, 1},  {5, 8, 8, 2}};
constexpr ScriptedArmy Campaign12[] = {{10, 13, 14, 1}, {10, 13, 17, 1}, {10, 16, 15, 2}, {8, 15, 2, 1}, {12, 13, 10, 2}};
constexpr ScriptedArmy Campaign12Allied[] = {{10, 13, 14, 0}, {10, 16, 15, 1}, {10, 12, 12, 2}, {8, 15, 2, 0},
                                             {12, 14, 6, 1},  {12, 13, 10, 1}, {12, 12, 7, 2}};
constexpr ScriptedArmy Campaign13[] = {{11, 12, 14, 1}, {5, 0, 9, 2},  {5, 0, 11, 1},
                                       {8, 5, 11, 1},   {7, 17, 9, 1}, {6, 12, 3, 1}};
constexpr ScriptedArmy Campaign13Allied[] = {{11, 12, 14, 0}, {11, 14, 11, 1}, {5, 0, 9, 1}, {8, 5, 11, 0},
                                             {18, 3, 5, 2},   {18, 7, 5, 2},   {6, 12, 3, 0}, {6, 16, 1, 2}};
constexpr ScriptedArmy Campaign14[] = {{1, 13, 6, 1}, {1, 11, 7, 2}, {10, 17, 17, 1}, {10, 18, 14, 1}, {10, 18, 22, 2}};
constexpr ScriptedArmy Campaign14Allied[] = {{1, 13, 6, 0},   {1, 11, 7, 1},  {10, 17, 17, 0}, {10, 18, 19, 1},
                                             {10, 18, 22, 1}, {10, 16, 6, 2}, {10, 18, 3, 2}};
constexpr ScriptedArmy Campaign15[] = {{40, 6, 10, 1}, {38, 2, 6, 1}, {40, 7, 7, 2}, {38, 4, 4, 2}};
constexpr ScriptedArmy Campaign15Allied[] = {{40, 6, 10, 0}, {40, 7, 7, 1}, {38, 4, 4, 1}, {40, 4, 11, 2}, {12, 8, 13, 2}};

// After the hex come the fortify, vault and clear flags, then two pairs of count and type. The
// first row fortifies and adds 3 units of type 3 and 1 of type 1; the last clears the garrison and
// adds 6 of type 3, its second count being 0.
constexpr ScriptedGarrison Campaign10Cities[] = {{{14, 3}, true, false, false, 3, 3, 1, 1},
                                                 {{1, 7}, false, false, true, 3, 3, 2, 1},
                                                 {{4, 8}, false, false, true, 6, 3, 0, 1}};
constexpr ScriptedGarrison Campaign15Cities[] = {{{9, 4}, true, false, false, 0, 3, 0, 1}};
constexpr ScriptedGarrison Campaign28Cities[] = {{{10, 3}, false, true, false, 0, 3, 0, 1}};

} // namespace

std::span<const ScriptedArmy> ScriptedArmies(u32 campaignId, bool humanAlliance)
{
    switch (campaignId) {
    case 0: return Campaign0;
    case 1: return Campaign1;
    case 2: return Campaign2;
    case 3: return Campaign3;
    case 6: return Campaign6;
    case 7: return Campaign7;
    // One side must be made a span explicitly: the two arrays differ in length (4 and 5 rows), so
    // without it both would decay to pointers and lose their size.
    case 10: return humanAlliance ? std::span<const ScriptedArmy>(Campaign10Allied) : Campaign10;
    case 11: return humanAlliance ? std::span<const ScriptedArmy>(Campaign11Allied) : Campaign11;
    case 12: return humanAlliance ? std::span<const ScriptedArmy>(Campaign12Allied) : Campaign12;
    case 13: return humanAlliance ? std::span<const ScriptedArmy>(Campaign13Allied) : Campaign13;
    case 14: return humanAlliance ? std::span<const ScriptedArmy>(Campaign14Allied) : Campaign14;
    case 15: return humanAlliance ? std::span<const ScriptedArmy>(Campaign15Allied) : Campaign15;
    // An unlisted campaign gets an empty span, so a loop over the result does nothing.
    default: return {};
    }
}

std::span<const ScriptedGarrison> ScriptedGarrisons(u32 campaignId)
{
    switch (campaignId) {
    case 10: return Campaign10Cities;
    case 15: return Campaign15Cities;
    case 28: return Campaign28Cities;
    default: return {};
    }
}
