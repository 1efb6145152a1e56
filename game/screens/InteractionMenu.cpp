#include "screens/InteractionMenu.h"

#include "campaign/CampaignManagers.h"
#include "campaign/CampaignNode.h"
#include "screens/ScreenText.h"
#include "shell/GLayerManager.h"
#include "shell/GameTexts.h"
#include "ui/ContextMenuManager.h"

namespace {

constexpr u32 CloseText = 1;
// The width of a hex on screen, and the room between it and a menu beside it.
constexpr i32 HexWidthPixels = 76;
constexpr i32 MenuGapPixels = 14;

const char16_t* Button(u32 text) { return GameTexts::Instance()->ButtonText(text); }

const char16_t* ValueOrNull(const std::u16string& value) { return value.empty() ? nullptr : value.c_str(); }

UiCallback& Chosen()
{
    static UiCallback chosen;
    return chosen;
}

} // namespace

InteractionMenu::InteractionMenu(const CampaignNode& hex)
{
    // Beside the hex, on its right, or on its left where the right has no room: never over the
    // army or city the menu is about.
    Ostrel::Vector2 at;
    hex.ScreenPosition(at);
    const GLayerManager* layers = GLayerManager::Instance();
    const f32 right = at.x + layers->PixelsToWorldX(HexWidthPixels);
    Open(right + layers->PixelsToWorldX(MenuGapPixels), at.y);
    ContextMenuManager::Instance()->KeepBeside(at.x, right);
}

InteractionMenu::InteractionMenu(const CampaignNode& hex, f32 dx, f32 dy)
{
    Ostrel::Vector2 at;
    hex.ScreenPosition(at);
    Open(at.x + dx, at.y + dy);
}

void InteractionMenu::Open(f32 x, f32 y)
{
    ContextMenuManager* menus = ContextMenuManager::Instance();
    menus->CloseAll();
    menu_ = menus->Open(x, y, true);
}

void InteractionMenu::Add(u32 text, UiCallback action, const std::u16string& value)
{
    menu_->AddOption(ContextMenuManager::Instance()->CreateOption(Button(text), Deferred(std::move(action)), ValueOrNull(value), 0));
}

void InteractionMenu::AddGreyed(u32 text, UiCallback action, const std::u16string& value)
{
    menu_->AddOption(
        ContextMenuManager::Instance()->CreateGreyedOption(Button(text), Deferred(std::move(action)), ValueOrNull(value), 0));
}

void InteractionMenu::AddLabel(u32 text, const std::u16string& value)
{
    menu_->AddOption(ContextMenuManager::Instance()->CreateLabelOption(Button(text), ValueOrNull(value), 0));
}

void InteractionMenu::Show(UiCallback onClose)
{
    Add(CloseText, std::move(onClose));
    ContextMenuManager::Instance()->ShowMenu({}, {});
}

UiCallback InteractionMenu::Deferred(UiCallback action)
{
    // An entry without an operation still closes the menu.
    return [action = std::move(action)] { Chosen() = action ? action : [] {}; };
}

void InteractionMenu::RunChosen()
{
    if (!Chosen())
        return;
    const UiCallback action = std::move(Chosen());
    Chosen() = nullptr;
    action();
}

std::u16string PriceText(u32 gold)
{
    return NumberText(static_cast<i32>(gold));
}

City* CityOn(const CampaignNode* hex)
{
    return CitiesManager::Instance()->FindCity(hex->coord, GameModeSettings::NoNation);
}
