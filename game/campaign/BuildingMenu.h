#pragma once
// One option of a building's context menu as data: its label, whether it is drawn grey (its
// action still runs), the value shown beside the label, and what choosing and hovering it do.
// The building menus are built as lists of these and then shown through the context menus.
#include "campaign/BuildingRules.h"

#include <string>

class Building;

enum class MenuAction : u8 {
    Nothing,
    StartUpgrade,      // the building's upgrade
    AskUpgrade,        // explains what the upgrade lacks
    AskDemolish,       // the demolish question, then the economy texts
    Card,              // an information card with message arg (46 names the building)
    ArmyScreen,        // the garrison on the armies screen
    SpyArmyScreen,     // the garrison on the spy screen
    MergeArmies,       // a new army from the garrison
    RecruitMenu,       // the recruit submenu
    EconomyList,       // building types 0..7
    MilitaryList,      // building types 8..14
    UnitList,          // arg 0 Barracks, 1 Armoury, 2 Stables, 3 PractiseRange
    OrderConstruction, // of building type arg in the building's slot
    ShowRequirements,  // what building type arg lacks
};

enum class MenuHover : u8 {
    Nothing,
    UpgradeHint,
    BuildingStats,     // with extra = arg
    BuildingAtLevel,
    HelpHint,          // help text arg
    EconomyListHint,   // then the building's stats
    MilitaryListHint,  // then the building's stats
    PreviewType,       // building type arg
};

struct BuildingMenuOption {
    // A button text id; with labelIsBuildingName the name of building type label.
    u32 label = 0;
    bool labelIsBuildingName = false;
    bool greyed = false;
    std::u16string value;
    u8 keepOpen = 0;
    MenuAction action = MenuAction::Nothing;
    u32 actionArg = 0;
    MenuHover hover = MenuHover::Nothing;
    u32 hoverArg = 0;
};

// Runs what choosing (hovering) the option of the building's menu does.
void RunMenuAction(Building& building, const BuildingMenuOption& option);
void RunMenuHover(Building& building, const BuildingMenuOption& option);
