// The context menus of the buildings: which options each offers in the city's state, whether they
// are enabled or grey (a grey option explains why), their values, and what choosing them does.
#include "campaign/Building.h"
#include "campaign/CampaignManagers.h"
#include "campaign/City.h"
#include "core/WideFormat.h"
#include "shell/GameTexts.h"
#include "shell/Sprite.h"
#include "ui/TutorialHints.h"
#include "ui/ContextMenuManager.h"

namespace {
// Label ids go to GameTexts::ButtonText and card ids to GameTexts::MessageText. The two are
// numbered separately, which is why 46 can stand for both a label and a card.
constexpr u32 LabelUpgrade = 8;
constexpr u32 LabelDemolish = 10;
constexpr u32 LabelEconomy = 11;
constexpr u32 LabelMilitary = 12;
constexpr u32 LabelRecruit = 13;
constexpr u32 LabelGarrison = 14;
constexpr u32 LabelNewArmy = 46;
// Information cards.
constexpr u32 CardArmyCap = 5;
constexpr u32 CardNoGarrison = 33;
constexpr u32 CardGarrisonFull = 35;
constexpr u32 CardCannotDemolish = 46;
constexpr u32 CardCaptured = 48;
constexpr u8 RecruitHint = 18;
constexpr u8 EmptySlotHint = 16;

std::u16string Number(u32 n) { return Ostrel::FormatWide(u"%d", n); }

// A disabled option still runs its action when chosen, so callers pass one that explains the
// refusal, or Nothing. Value, hover and keepOpen stay at their defaults until set.
BuildingMenuOption Option(u32 label, bool enabled, MenuAction action, u32 actionArg = 0)
{
    BuildingMenuOption option;
    option.label = label;
    option.greyed = !enabled;
    option.action = action;
    option.actionArg = actionArg;
    return option;
}

// Works on a copy and returns it; the option passed in is unchanged, so the result must be used.
BuildingMenuOption Hover(BuildingMenuOption option, MenuHover hover, u32 arg = 0)
{
    option.hover = hover;
    option.hoverArg = arg;
    return option;
}

CitiesManager* Cities() { return CitiesManager::Instance(); }

// A std::u16string must not be built from a null pointer, so a missing text becomes an empty one.
const char16_t* TextOr(const char16_t* text) { return text ? text : u""; }

std::u16string Label(const BuildingMenuOption& option)
{
    if (!GameTexts::Exists())
        return u"";
    const GameTexts* texts = GameTexts::Instance();
    return TextOr(option.labelIsBuildingName ? texts->BuildingName(static_cast<u8>(option.label))
                                             : texts->ButtonText(option.label));
}

// The building's name is passed along with every message, whether or not the message has a place
// for it.
void ShowCard(City& city, u32 message, const Building& building)
{
    if (!GameTexts::Exists())
        return;
    const char16_t* name = GameTexts::Instance()->BuildingName(static_cast<u8>(building.Type()));
    city.ShowInfoCard(GameTexts::Instance()->MessageText(message, TextOr(name)));
}

// The garrison option of the town hall's menus.
BuildingMenuOption GarrisonOption(const City& city, MenuAction action)
{
    // The given action is used only while there is a garrison; an empty one leads to a card
    // instead. The town hall's full menu passes ArmyScreen, the restricted menu SpyArmyScreen.
    BuildingMenuOption option = city.IsGarrisonEmpty() ? Option(LabelGarrison, false, MenuAction::Card, CardNoGarrison)
                                                       : Option(LabelGarrison, true, action);
    option.value = Number(city.GarrisonSize());
    return option;
}
} // namespace

void Building::AddUpgradeOption(std::vector<BuildingMenuOption>& options)
{
    // Levels count from 0, so a type with 3 levels ends at level 2: at level 1 the option offers
    // level 2, at level 2 it is left out. The sum is an int and does not wrap at 255.
    if (level_ + 1 >= Cities()->LevelCount(type_))
        return;
    const u8 next = static_cast<u8>(level_ + 1);
    BuildingLevelCost cost;
    Cities()->GetBuildingCost(cost, type_, next, false);
    const bool enabled = Cities()->CanBuild(city_, type_, next, true);
    // When the upgrade is refused the option stays in the menu, grey and with the next level's
    // price, and choosing it asks the city to explain what is lacking.
    BuildingMenuOption option =
        Option(LabelUpgrade, enabled, enabled ? MenuAction::StartUpgrade : MenuAction::AskUpgrade);
    option.value = Number(cost.cost);
    options.push_back(Hover(option, MenuHover::UpgradeHint));
}

void Building::AddDemolishOption(std::vector<BuildingMenuOption>& options)
{
    const bool enabled = city_->CanRemoveBuildingLevel(type_, level_, true);
    BuildingMenuOption option = enabled ? Option(LabelDemolish, true, MenuAction::AskDemolish)
                                        : Option(LabelDemolish, false, MenuAction::Card, CardCannotDemolish);
    // The refund is shown even when demolition is refused.
    option.value = Number(DemolishValue());
    options.push_back(Hover(option, MenuHover::BuildingStats, 1));
}

std::vector<BuildingMenuOption> Building::MenuOptions()
{
    std::vector<BuildingMenuOption> options;
    AddUpgradeOption(options);
    // Keeps the demolish option from a town hall even if its object is a plain Building; the
    // TownHall class builds its own list and leaves the option out as well.
    if (type_ != BuildingTypes::TownHall)
        AddDemolishOption(options);
    return options;
}

std::vector<BuildingMenuOption> TownHall::MenuOptions()
{
    std::vector<BuildingMenuOption> options;
    City& city = *GetCity();
    // While the city has a task the upgrade option is missing rather than grey, and the garrison
    // option moves up to first place.
    if (!city.HasTask())
        AddUpgradeOption(options);
    BuildingMenuOption garrison = GarrisonOption(city, MenuAction::ArmyScreen);
    options.push_back(Hover(garrison, MenuHover::BuildingStats, 0));
    const bool canForm = !city.IsGarrisonEmpty() && ArmiesManager::Instance()->CanCreateArmy(city.Owner());
    // An empty garrison is named before the army limit, so a city with both problems shows
    // CardNoGarrison.
    BuildingMenuOption army = canForm ? Option(LabelNewArmy, true, MenuAction::MergeArmies)
                                      : Option(LabelNewArmy, false, MenuAction::Card,
                                               city.IsGarrisonEmpty() ? CardNoGarrison : CardArmyCap);
    army.keepOpen = 1;
    options.push_back(Hover(army, MenuHover::BuildingStats, 0));
    return options;
}

std::vector<BuildingMenuOption> Building::GarrisonMenuOptions()
{
    return {GarrisonOption(*city_, MenuAction::SpyArmyScreen)};
}

std::vector<BuildingMenuOption> Barracks::MenuOptions()
{
    std::vector<BuildingMenuOption> options;
    const City& city = *GetCity();
    BuildingMenuOption recruit;
    // The lock after a capture is tested before the garrison's size, so a locked city with a full
    // garrison gets the option that does nothing. Only the full garrison of an unlocked city leads
    // to a card.
    if (city.IsLockedAfterCapture())
        recruit = Hover(Option(LabelRecruit, false, MenuAction::Nothing), MenuHover::BuildingStats, 0);
    else if (!city.IsGarrisonFull())
        recruit = Hover(Option(LabelRecruit, true, MenuAction::RecruitMenu), MenuHover::BuildingAtLevel);
    else
        recruit = Hover(Option(LabelRecruit, false, MenuAction::Card, CardGarrisonFull), MenuHover::BuildingStats, 0);
    recruit.keepOpen = 1;
    options.push_back(recruit);
    AddUpgradeOption(options);
    AddDemolishOption(options);
    return options;
}

std::vector<BuildingMenuOption> Barracks::RecruitMenuOptions()
{
    struct UnitListEntry {
        u32 label;
        BuildingType needs;
    };
    // An entry's place in this table is also the number given to OpenUnitList and ShowHelpHint, so
    // entries cannot be reordered on their own.
    static constexpr UnitListEntry Lists[] = {{16, BuildingTypes::Barracks},
                                              {17, BuildingTypes::Armoury},
                                              {18, BuildingTypes::Stables},
                                              {22, BuildingTypes::PractiseRange}};
    std::vector<BuildingMenuOption> options;
    for (u32 list = 0; list < 4; ++list) {
        // List 0 needs no search, because this building is itself the Barracks. A city that also
        // has Stables but no Armoury gets lists 0 and 2, and the numbers do not close up.
        if (list > 0 && !GetCity()->FindBuilding(Lists[list].needs))
            continue;
        BuildingMenuOption option = Option(Lists[list].label, true, MenuAction::UnitList, list);
        options.push_back(Hover(option, MenuHover::HelpHint, list));
    }
    return options;
}

std::vector<BuildingMenuOption> EmptyBuildingSlot::MenuOptions()
{
    std::vector<BuildingMenuOption> options;
    City& city = *GetCity();
    const bool locked = city.IsLockedAfterCapture();
    BuildingMenuOption economy = locked ? Option(LabelEconomy, false, MenuAction::Card, CardCaptured)
                                        : Option(LabelEconomy, true, MenuAction::EconomyList);
    options.push_back(Hover(economy, MenuHover::EconomyListHint));
    BuildingMenuOption military = locked ? Option(LabelMilitary, false, MenuAction::Card, CardCaptured)
                                         : Option(LabelMilitary, true, MenuAction::MilitaryList);
    options.push_back(Hover(military, MenuHover::MilitaryListHint));

    const BuildingType unique = NationUniqueBuilding(city.Owner());
    const bool allowed = Cities()->CanBuild(&city, unique, 0, true) && !Cities()->UniqueBuilt(city.Owner());
    // Missing requirements, or a unique building already raised, come before the lock after a
    // capture: a locked city that also lacks something shows the requirements, not the captured
    // card.
    BuildingMenuOption option = !allowed  ? Option(unique, false, MenuAction::ShowRequirements, unique)
                                : locked ? Option(unique, false, MenuAction::Card, CardCaptured)
                                         : Option(unique, true, MenuAction::OrderConstruction, unique);
    // Without this flag Label would look up the building type as a button text id.
    option.labelIsBuildingName = true;
    BuildingLevelCost cost;
    Cities()->GetBuildingCost(cost, unique, 0, false);
    option.value = Number(cost.cost);
    options.push_back(Hover(option, MenuHover::PreviewType, unique));
    return options;
}

void Building::ShowMenu(const std::vector<BuildingMenuOption>& options)
{
    ContextMenuManager* menus = ContextMenuManager::Instance();
    // A building can open its menu without having a picture; the menu then opens at a default
    // position.
    const Ostrel::Vector2 at = sprite_ ? sprite_->Shape()->GetPosition() : Ostrel::Vector2{};
    ContextMenu* menu = menus->Open(at.x, at.y, true);
    for (const BuildingMenuOption& option : options) {
        const std::u16string label = Label(option);
        // The option is captured by copy because the list is gone by the time the player chooses.
        // The building is captured by pointer and must outlive the menu.
        UiCallback action = [this, option] { RunMenuAction(*this, option); };
        UiCallback hover;
        if (option.hover != MenuHover::Nothing)
            hover = [this, option] { RunMenuHover(*this, option); };
        // An option without a value passes null, not an empty text.
        const char16_t* value = option.value.empty() ? nullptr : option.value.c_str();
        menu->AddOption(option.greyed
                            ? menus->CreateGreyedOption(label.c_str(), action, value, option.keepOpen, hover)
                            : menus->CreateOption(label.c_str(), action, value, option.keepOpen, hover));
    }
    // The callback holds the city, not the building, so it does not depend on the building still
    // being there when it runs.
    City* city = city_;
    menus->ShowMenu({}, [city] { city->HideInfoPanel(); });
}

void Building::OpenMenu() { ShowMenu(MenuOptions()); }

void Building::OpenGarrisonMenu() { ShowMenu(GarrisonMenuOptions()); }

void EmptyBuildingSlot::OpenMenu()
{
    if (TutorialHints::Exists())
        TutorialHints::Instance()->ShowOnce(EmptySlotHint, 0);
    // The base version calls the virtual MenuOptions, so it shows this class's list.
    Building::OpenMenu();
}

void Barracks::OpenRecruitMenu()
{
    if (TutorialHints::Exists())
        TutorialHints::Instance()->ShowOnce(RecruitHint, 0);
    ContextMenuManager* menus = ContextMenuManager::Instance();
    ContextMenu* submenu = menus->OpenSubmenu(0);
    // Without a submenu nothing is built, though the hint above has already been requested.
    if (!submenu)
        return;
    for (const BuildingMenuOption& option : RecruitMenuOptions()) {
        const std::u16string label = Label(option);
        // Recruit options are enabled, carry no value and have a hover, so the grey, value and
        // empty-hover cases of ShowMenu do not arise here.
        submenu->AddOption(menus->CreateOption(
            label.c_str(), [this, option] { RunMenuAction(*this, option); }, nullptr, option.keepOpen,
            [this, option] { RunMenuHover(*this, option); }));
    }
    City* city = GetCity();
    menus->ShowMenu({}, [city] { city->HideInfoPanel(); });
}

// Serves grey and enabled options alike; what a grey one does was settled when its list was built.
void RunMenuAction(Building& building, const BuildingMenuOption& option)
{
    City& city = *building.GetCity();
    switch (option.action) {
    case MenuAction::Nothing: break;
    case MenuAction::StartUpgrade: building.StartUpgrade(); break;
    case MenuAction::AskUpgrade: city.AskUpgrade(&building); break;
    case MenuAction::AskDemolish:
        city.AskDemolish(&building);
        city.UpdateInfoTexts();
        break;
    case MenuAction::Card: ShowCard(city, option.actionArg, building); break;
    case MenuAction::ArmyScreen: city.SetArmyScreenRequested(true); break;
    case MenuAction::SpyArmyScreen:
        // The spy view needs both requests, while the owner's view sets the first alone. They are
        // only flags on the city; no screen is opened here.
        city.SetArmyScreenRequested(true);
        city.SetSpyScreenRequested(true);
        break;
    case MenuAction::MergeArmies: city.SetMergeArmiesRequested(true); break;
    case MenuAction::RecruitMenu:
        // The type check guards the cast below, since OpenRecruitMenu exists only in Barracks.
        if (building.Type() == BuildingTypes::Barracks)
            static_cast<Barracks&>(building).OpenRecruitMenu();
        break;
    case MenuAction::EconomyList: city.OpenEconomyBuildingList(); break;
    case MenuAction::MilitaryList: city.OpenMilitaryBuildingList(); break;
    case MenuAction::UnitList: city.OpenUnitList(static_cast<u8>(option.actionArg)); break;
    // The argument is the type to build, and the place comes from the building whose menu this is,
    // here the empty slot.
    case MenuAction::OrderConstruction: city.OrderConstruction(option.actionArg, building.Slot()); break;
    case MenuAction::ShowRequirements: city.ShowBuildingRequirements(option.actionArg); break;
    }
}

void RunMenuHover(Building& building, const BuildingMenuOption& option)
{
    City& city = *building.GetCity();
    switch (option.hover) {
    case MenuHover::Nothing: break;
    case MenuHover::UpgradeHint: city.ShowUpgradeHint(&building); break;
    // The argument is 1 for the demolish option and 0 for the others that show stats.
    case MenuHover::BuildingStats: city.ShowBuildingStats(&building, option.hoverArg); break;
    case MenuHover::BuildingAtLevel: city.ShowBuildingAtLevel(&building); break;
    case MenuHover::HelpHint: city.ShowHelpHint(option.hoverArg); break;
    case MenuHover::EconomyListHint:
        city.ShowEconomyListHint();
        city.ShowBuildingStats(&building, 0);
        break;
    case MenuHover::MilitaryListHint:
        city.ShowMilitaryListHint();
        city.ShowBuildingStats(&building, 0);
        break;
    case MenuHover::PreviewType: city.PreviewBuildingType(option.hoverArg); break;
    }
}
