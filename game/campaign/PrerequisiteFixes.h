#pragma once
// The fixed corrections of the rules schema's prerequisite lists, by building type and level:
// remove the first prerequisite of a type, or set its level. Applied by the cities manager when
// it installs the rules, and by the data builder when it checks the rules it writes.
#include "core/Types.h"

#include <array>

struct PrerequisiteFix {
    u8 type;
    u8 level;
    bool remove;       // else: set the level of the prerequisite
    u8 prerequisite;   // its building type
    u8 newLevel = 0;   // for a set
};

namespace PrerequisiteFixesDetail {
constexpr u8 TownHall = 0, Houses = 1, Mine = 6, Barracks = 8, Blacksmith = 10;
constexpr PrerequisiteFix Remove(u8 type, u8 level, u8 prerequisite) { return {type, level, true, prerequisite}; }
constexpr PrerequisiteFix Set(u8 type, u8 level, u8 prerequisite, u8 to) { return {type, level, false, prerequisite, to}; }
} // namespace PrerequisiteFixesDetail

// In ascending order of building type.
inline constexpr auto PrerequisiteFixes = [] {
    using PrerequisiteFixesDetail::Barracks, PrerequisiteFixesDetail::Blacksmith, PrerequisiteFixesDetail::Houses,
        PrerequisiteFixesDetail::Mine, PrerequisiteFixesDetail::Remove, PrerequisiteFixesDetail::Set,
        PrerequisiteFixesDetail::TownHall;
    return std::array<PrerequisiteFix, 30>{
        Remove(0, 1, Houses),      Set(0, 2, Houses, 0),                                // TownHall
        Remove(3, 0, Houses),      Remove(3, 1, Houses),      Remove(3, 2, Houses),     // Inn
        Remove(4, 0, Houses),      Remove(4, 1, Houses),      Remove(4, 2, Houses),     // Market
        Remove(6, 0, Houses),      Set(6, 1, TownHall, 1),                              // Mine
        Remove(8, 1, Blacksmith),  Set(8, 2, Blacksmith, 0),                            // Barracks
        Remove(9, 1, Blacksmith),  Set(9, 2, Blacksmith, 1),                            // IronMine
        Set(10, 2, Barracks, 1),                                                        // Blacksmith
        Remove(11, 0, Blacksmith), Remove(11, 1, Blacksmith),                           // Armoury
        Remove(12, 0, Blacksmith), Remove(12, 1, Blacksmith),                           // Stables
        Remove(13, 0, Blacksmith), Remove(13, 1, Blacksmith),                           // PractiseRange
        Remove(14, 1, TownHall),   Remove(14, 2, TownHall),                             // Fortification
        Remove(17, 0, Mine),       Remove(18, 0, Mine),       Remove(19, 0, Mine),      // the unique
        Remove(20, 0, Mine),       Remove(21, 0, Mine),       Remove(22, 0, Mine),      // buildings
        Remove(23, 0, Mine)};
}();
