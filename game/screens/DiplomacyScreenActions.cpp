// The diplomacy screen's actions on the selected row's nation: the action menu and its spy
// submenu, the four spy missions, war, peace and the tribute panel. Every result is told in a
// one-button message card.
#include "ai/AIManager.h"
#include "campaign/CampaignManagers.h"
#include "campaign/GameModeSettings.h"
#include "core/WideFormat.h"
#include "screens/DiplomacyInfoPanel.h"
#include "screens/DiplomacyScreen.h"
#include "screens/Relation.h"
#include "screens/TributePanel.h"
#include "shell/GLayerManager.h"
#include "shell/GameTexts.h"
#include "ui/BasicTextCard.h"
#include "screens/ChooseSpyTargetCard.h"
#include "ui/ContextMenuManager.h"
#include "ui/DesignPixels.h"
#include "ui/List.h"
#include "ui/RUSureDialog.h"

namespace {
// Button texts.
constexpr u32 CloseText = 1;
constexpr u32 PeaceText = 27;
constexpr u32 TributeText = 28;
constexpr u32 WarText = 29;
constexpr u32 SpyText = 38;
constexpr u32 SpyCityText = 39;
constexpr u32 SpyAllCitiesText = 40;
constexpr u32 SpyArmyText = 41;
constexpr u32 SpyAllArmiesText = 42;
// Messages.
constexpr u32 WarQuestion = 0;
constexpr u32 SpyCaught = 7;
constexpr u32 SpySucceeded = 16;
constexpr u32 PeaceAccepted = 25;
constexpr u32 PeaceRefused = 26;
constexpr u32 WarDeclared = 30;
constexpr u32 SpyAllCitiesQuestion = 37;
constexpr u32 SpyAllArmiesQuestion = 38;
// Formatted messages are cut to this many characters.
constexpr std::size_t MessageLength = 255;
constexpr i32 MenuOffset = 8;

// A missing text becomes an empty string, so the option factories get a valid pointer even for an
// id without a text.
const char16_t* Button(u32 id)
{
    const char16_t* text = GameTexts::Instance()->ButtonText(id);
    return text ? text : u"";
}

// Works on its own copy of the text: 300 characters come back as the first 255, while 255 or fewer
// come back unchanged.
std::u16string Cut(std::u16string text)
{
    if (text.size() > MessageLength)
        text.resize(MessageLength);
    return text;
}

BasicTextCard* MessageCard(const std::u16string& text)
{
    return new BasicTextCard(text.c_str(), GLayerManager::Instance()->MainFont());
}
} // namespace

u16 DiplomacyScreen::ViewerTreasury() const
{
    return CitiesManager::Instance()->Treasury(viewer_->NationId());
}

// Needs a selected row, because the result of Target() is used without a null check; a nation
// without a name gives an empty string.
std::u16string DiplomacyScreen::TargetNationName() const
{
    const char16_t* name = GameTexts::Instance()->NationName(Target()->NationId());
    return name ? name : u"";
}

// Id and text are appended together, so the same index in both logs belongs to the same card. The
// card is built from the stored copy and therefore shows exactly the cut text that was logged.
void DiplomacyScreen::ShowMessage(u32 id, const std::u16string& text)
{
    shownMessageIds_.push_back(id);
    shownMessages_.push_back(Cut(text));
    RUSureDialog::Instance()->Show(MessageCard(shownMessages_.back()), 0, {}, {});
}

// Logged like a plain message, but the card also gets a callback: onOk runs on confirmation, and
// the empty last callback means that declining does nothing.
void DiplomacyScreen::ShowQuestion(u32 id, const std::u16string& text, void (DiplomacyScreen::*onOk)())
{
    shownMessageIds_.push_back(id);
    shownMessages_.push_back(Cut(text));
    RUSureDialog::Instance()->Show(MessageCard(shownMessages_.back()), 1, BindCallback(this, onOk), {});
}

// Appends to the topmost menu, so the caller must have opened one first. An inactive action
// becomes a plain label that carries no callback.
void DiplomacyScreen::AddActionOption(u32 text, bool active, void (DiplomacyScreen::*action)())
{
    ContextMenuManager* menus = ContextMenuManager::Instance();
    ContextMenu* menu = menus->Top();
    menu->AddOption(active ? menus->CreateOption(Button(text), BindCallback(this, action), u"", 0)
                           : menus->CreateLabelOption(Button(text), u"", 0));
}

// Does nothing without a list or a selected row. The cast relies on the list holding only Relation
// rows; the row's position also anchors the menu.
void DiplomacyScreen::OpenActionMenu()
{
    const auto* row = list_ ? static_cast<const Relation*>(list_->GetSelectedItem()) : nullptr;
    if (!row)
        return;
    Player* target = row->GetPlayer();
    ContextMenuManager* menus = ContextMenuManager::Instance();
    ContextMenu* menu = menus->Open(row->x + DesignX(MenuOffset), row->y + DesignX(MenuOffset), true);
    const bool humanTarget = PlayersManager::Instance()->IsHumanNation(target->NationId());
    // Spying stays open until both halves are known: with the cities revealed but the armies not,
    // the entry is still live, and the submenu sorts out which missions remain.
    const bool allRevealed = target->CitiesRevealedTo(viewer_) && target->ArmiesRevealedTo(viewer_);
    const bool canPay = ViewerTreasury() != 0;
    const auto addSpy = [&] {
        menu->AddOption(allRevealed ? menus->CreateLabelOption(Button(SpyText), u"", 1)
                                    : menus->CreateOption(Button(SpyText), BindCallback(this, &DiplomacyScreen::OpenSpyMenu), u"", 1));
    };
    // In a human alliance a fellow human can only be paid tribute and a computer nation only spied
    // on, with no war or peace on offer. Otherwise spying and tribute are listed for everyone, and
    // a computer nation gets one more entry: at war the menu reads spy, tribute, peace, close.
    if (GameModeSettings::Instance()->HumanAlliance()) {
        if (humanTarget)
            AddActionOption(TributeText, canPay, &DiplomacyScreen::OpenTribute);
        else
            addSpy();
    } else {
        addSpy();
        AddActionOption(TributeText, canPay, &DiplomacyScreen::OpenTribute);
        // Only state 1 counts as war here; any other state offers the declaration of war instead
        // of peace.
        const bool atWar = AIManager::Instance()->GetDiplomaticState(viewer_->Index(), target->Index()) == 1;
        if (!humanTarget && atWar)
            AddActionOption(PeaceText, true, &DiplomacyScreen::ProposePeace);
        if (!humanTarget && !atWar)
            AddActionOption(WarText, true, &DiplomacyScreen::ConfirmDeclareWar);
    }
    menu->AddOption(menus->CreateOption(Button(CloseText), [] {}, u"", 0));
    menus->ShowMenu({}, {});
}

void DiplomacyScreen::AddSpyOption(SpyMission::Kind kind, u32 text, bool allRevealed, void (DiplomacyScreen::*onChoose)())
{
    ContextMenuManager* menus = ContextMenuManager::Instance();
    const std::u16string cost = Ostrel::FormatWide(u"%i", static_cast<i32>(SpyMission::TermsOf(kind).cost));
    // The price is shown either way, but the entry is live only if the treasury covers this
    // mission and there is still something to reveal.
    const bool active = SpyMission::Affordable(ViewerTreasury(), kind) && !allRevealed;
    menus->Top()->AddOption(active ? menus->CreateOption(Button(text), BindCallback(this, onChoose), cost.c_str(), 0)
                                   : menus->CreateLabelOption(Button(text), cost.c_str(), 0));
}

// Fills the submenu that OpenSubmenu puts on top, which is where AddSpyOption appends; if it
// cannot be opened, nothing is added.
void DiplomacyScreen::OpenSpyMenu()
{
    Player* target = Target();
    if (!target || !ContextMenuManager::Instance()->OpenSubmenu(0))
        return;
    // Each flag governs two entries: with all cities known and the armies not, both city missions
    // turn into labels while both army missions still depend on the gold.
    const bool citiesKnown = target->CitiesRevealedTo(viewer_);
    const bool armiesKnown = target->ArmiesRevealedTo(viewer_);
    AddSpyOption(SpyMission::OneCity, SpyCityText, citiesKnown, &DiplomacyScreen::ChooseCityToSpy);
    AddSpyOption(SpyMission::AllCities, SpyAllCitiesText, citiesKnown, &DiplomacyScreen::ConfirmSpyAllCities);
    AddSpyOption(SpyMission::OneArmy, SpyArmyText, armiesKnown, &DiplomacyScreen::ChooseArmyToSpy);
    AddSpyOption(SpyMission::AllArmies, SpyAllArmiesText, armiesKnown, &DiplomacyScreen::ConfirmSpyAllArmies);
    ContextMenuManager::Instance()->ShowMenu({}, {});
}

// The card writes its choice through the pointer to chosenCity_. Clearing it first keeps an
// earlier choice from being spied on again: a confirmation without a choice leaves null, and
// SpyCity then returns before any gold is spent.
void DiplomacyScreen::ChooseCityToSpy()
{
    chosenCity_ = nullptr;
    RUSureDialog::Instance()->Show(new ChooseCityToSpyCard(Target()->NationId(), viewer_, &chosenCity_), 1,
                                   BindCallback(this, &DiplomacyScreen::SpyCity), {});
}

void DiplomacyScreen::ConfirmSpyAllCities()
{
    ShowQuestion(SpyAllCitiesQuestion, GameTexts::Instance()->MessageText(SpyAllCitiesQuestion, TargetNationName().c_str()),
                 &DiplomacyScreen::SpyAllCities);
}

// Same arrangement as for cities: chosenArmy_ starts out null, is filled in by the card and is
// checked by SpyArmy.
void DiplomacyScreen::ChooseArmyToSpy()
{
    chosenArmy_ = nullptr;
    RUSureDialog::Instance()->Show(new ChooseArmyToSpyCard(Target()->NationId(), viewer_, &chosenArmy_), 1,
                                   BindCallback(this, &DiplomacyScreen::SpyArmy), {});
}

void DiplomacyScreen::ConfirmSpyAllArmies()
{
    ShowQuestion(SpyAllArmiesQuestion, GameTexts::Instance()->MessageText(SpyAllArmiesQuestion, TargetNationName().c_str()),
                 &DiplomacyScreen::SpyAllArmies);
}

// Payment and roll come first, and the outcome decides the rest. The single-target missions need
// chosenCity_ or chosenArmy_ to be set, which SpyCity and SpyArmy check; the other two act on the
// selected nation and need a selected row.
void DiplomacyScreen::RunSpyMission(SpyMission::Kind kind, PlayerIndex victim)
{
    const bool success = SpyMission::PayAndRoll(*viewer_, kind);
    const GameTexts* texts = GameTexts::Instance();
    if (success) {
        ShowMessage(SpySucceeded, texts->MessageText(SpySucceeded));
        Player* target = Target();
        switch (kind) {
        case SpyMission::OneCity: chosenCity_->AddSpiedBy(viewer_); break;
        case SpyMission::AllCities: target->RevealCitiesTo(viewer_); break;
        case SpyMission::OneArmy: chosenArmy_->AddKnownBy(viewer_); break;
        // Reached by AllArmies, the one kind without a case of its own.
        default: target->RevealArmiesTo(viewer_); break;
        }
    } else {
        ShowMessage(SpyCaught, texts->MessageText(SpyCaught));
        // The rows are refreshed only when Caught returns true.
        if (SpyMission::Caught(*viewer_, victim, kind))
            RefreshRelations();
    }
    // Runs after success and failure alike, since the gold is gone in both cases.
    infoPanel_->Refresh();
}

// The victim is taken from the city itself rather than from the selected row.
void DiplomacyScreen::SpyCity()
{
    if (chosenCity_)
        RunSpyMission(SpyMission::OneCity, static_cast<PlayerIndex>(chosenCity_->OwnerIndex()));
}

void DiplomacyScreen::SpyAllCities()
{
    RunSpyMission(SpyMission::AllCities, Target()->Index());
}

void DiplomacyScreen::SpyArmy()
{
    if (chosenArmy_)
        RunSpyMission(SpyMission::OneArmy, chosenArmy_->OwnerIndex());
}

void DiplomacyScreen::SpyAllArmies()
{
    RunSpyMission(SpyMission::AllArmies, Target()->Index());
}

void DiplomacyScreen::ConfirmDeclareWar()
{
    Player* target = Target();
    // The rank is raised by one for display, so rank 0 reads as place 1.
    const u32 place = ArmiesManager::Instance()->PlayerRank(target) + 1;
    ShowQuestion(WarQuestion, GameTexts::Instance()->MessageText(WarQuestion, TargetNationName().c_str(), place), &DiplomacyScreen::DeclareWar);
}

// The war is entered with the manager before the panel and rows are refreshed, so both show the
// new state. The message looks the nation's name up through the selection again, so the row must
// still be selected after RefreshRelations.
void DiplomacyScreen::DeclareWar()
{
    Player* target = Target();
    AIManager::Instance()->DeclareWar(viewer_->Index(), target->Index(), false);
    infoPanel_->SetShownPlayer(target);
    RefreshRelations();
    ShowMessage(WarDeclared, GameTexts::Instance()->MessageText(WarDeclared, TargetNationName().c_str()));
}

// Sent without a confirming question. Panel and rows are refreshed whether or not the offer is
// accepted; only the message differs.
void DiplomacyScreen::ProposePeace()
{
    Player* target = Target();
    const bool accepted = AIManager::Instance()->ProposePeace(viewer_->Index(), target->Index());
    infoPanel_->SetShownPlayer(target);
    RefreshRelations();
    const u32 message = accepted ? PeaceAccepted : PeaceRefused;
    ShowMessage(message, GameTexts::Instance()->MessageText(message));
}

void DiplomacyScreen::OpenTribute()
{
    // The menu already shows tribute as a label when the treasury is empty; checking again here
    // covers a call that does not come through that entry.
    if (Target() && ViewerTreasury() != 0)
        tribute_->Open(viewer_, Target());
}
