// The campaign map screen's input: hover cursor, edge, drag and key scrolling, clicks on hexes
// and the shortcut keys.
#include "screens/CampaignMapScreen.h"

#include "campaign/CampaignManagers.h"
#include "campaign/HexMap.h"
#include "screens/ActionPositionInteractionMode.h"
#include "screens/ArmyInteractionMode.h"
#include "screens/CampaignInteractionMode.h"
#include "screens/CampaignInteractionsLogicsManager.h"
#include "screens/CampaignMapModes.h"
#include "core/Engine.h"
#include "core/Timer.h"
#include "screens/CampaignMinimap.h"
#include "screens/MapHoverCursor.h"
#include "screens/MapScroller.h"
#include "shell/GInputManager.h"
#include "shell/GLayerManager.h"
#include "shell/GSoundManager.h"
#include "ui/ContextMenuManager.h"

#include <cmath>

namespace {

// Edge-scrolling bands, in pixels from the view's sides and from its top and bottom.
constexpr i32 SideBand = 20;
constexpr i32 TopBottomBand = 15;
// How far (world units) the held pointer must move from the press before the map is dragged.
constexpr f32 DragThreshold = 0.07f;

// The shortcut keys, in the order they are looked at; only the first pressed is handled.
constexpr u8 ShortcutOrder[] = {InputCode::Home, InputCode::End, InputCode::PageUp, InputCode::PageDown,
                                InputCode::Escape, InputCode::Enter};

// Scroll steps are this value times a direction of -1, 0 or 1, so without a timer edge and key
// scrolling stand still.
i16 FrameMs()
{
    const Ostrel::Timer* timer = Ostrel::Engine::Instance().timer;
    return static_cast<i16>(timer ? static_cast<i32>(timer->GetDelta()) : 0);
}

bool MenusOpen()
{
    return ContextMenuManager::Exists() && ContextMenuManager::Instance()->IsOpen();
}

} // namespace

// Returns false only while the map, the scroller or the modes are missing. The order matters:
// hovering is served even under an open menu or a capturing mode, while clicks and keys come after
// both have had the chance to end the frame.
bool CampaignMapScreen::HandleInput()
{
    GInputManager* input = GInputManager::Instance();
    if (!hexMap_ || !scroller_ || !modes_)
        return false;
    CampaignMapScreenMode& mode = modes_->Current();
    if (CampaignNode* hovered = hexMap_->HexDrawnAt(input->pointerPosition.x, input->pointerPosition.y)) {
        if (modes_->IsDefault())
            UpdateHoverCursor(hovered);
        else
            mode.HoverHex(hovered);
    }
    // A mode that captures the pointer (placing a new army) is the frame's only input.
    if (mode.CapturesInput()) {
        mode.PointerAt(-1.0f, -1.0f);
        return true;
    }
    if (MenusOpen())
        return true;
    // The side menu and the minimap claim the pointer over them; the keys reach the map wherever
    // the pointer rests, so that Escape and Enter never depend on where the mouse lies.
    if (!HandlePanelInput())
        HandlePointer();
    // Asked again because the click just handled may have opened a menu; the keys of the same
    // frame must not act behind it.
    if (MenusOpen())
        return true;
    KeyScroll();
    HandleShortcuts();
    return true;
}

void CampaignMapScreen::HandlePointer()
{
    EdgeScroll();
    // The right button is looked at unless a left click was released off the map's hexes, the one
    // case that returns true.
    if (!HandlePrimaryButton())
        HandleSecondaryButton();
}

void CampaignMapScreen::UpdateHoverCursor(CampaignNode* hex) const
{
    const bool ownSelection = MapHoverCursor::HoldsOwnSelection(selected_, current_);
    // Without a selection of the player's own the minimap shows its own pointer.
    if (!ownSelection && minimap_ && minimap_->IsBuilt() &&
        minimap_->Contains(GInputManager::Instance()->pointerPosition.x, GInputManager::Instance()->pointerPosition.y))
        return;
    MapHoverCursor::Interaction interaction = MapHoverCursor::Interaction::Other;
    // The interactions are told apart by address: each accessor returns a reference to the
    // manager's own object.
    if (interactions_ && &interactions_->Current() == &interactions_->ArmyMode())
        interaction = MapHoverCursor::Interaction::Army;
    else if (interactions_ && &interactions_->Current() == &interactions_->ActionPosition())
        interaction = MapHoverCursor::Interaction::ActionPosition;
    GInputManager::Instance()->SetCursor(MapHoverCursor::FrameFor(*hex, current_, interaction, selected_));
}

void CampaignMapScreen::EdgeScroll()
{
    const GInputManager* input = GInputManager::Instance();
    const Ostrel::Vector2 at = input->pointerPosition;
    // Only a frame in which the pointer rests can scroll. The new position is stored first, so a
    // pointer that stops at the edge scrolls from the next frame on.
    if (at.x != lastPointer_.x || at.y != lastPointer_.y) {
        // A moving pointer is no request to scroll.
        lastPointer_ = at;
        return;
    }
    const GLayerManager* layers = GLayerManager::Instance();
    const f32 side = layers->PixelsToWorldX(SideBand);
    const f32 band = layers->PixelsToWorldY(TopBottomBand);
    i16 dx = 0;
    i16 dy = 0;
    if (at.x <= layers->ViewLeft() + side)
        dx = -1;
    else if (at.x >= layers->ViewRight() - side)
        dx = 1;
    // World y grows downwards here. The bottom band ends at the view's edge, so a pointer below it
    // does not scroll, whereas the other three sides have no outer limit.
    if (at.y <= layers->ViewTopEdge() + band)
        dy = -1;
    else if (at.y >= layers->ViewBottomEdge() - band && at.y <= layers->ViewBottomEdge())
        dy = 1;
    const i16 dt = FrameMs();
    scroller_->ScrollBy(static_cast<i16>(dt * dx), static_cast<i16>(dt * dy), true);
}

// Follows one left press over several frames: the press stores its position, holding may turn it
// into a drag, and a release without a drag is a click.
bool CampaignMapScreen::HandlePrimaryButton()
{
    const GInputManager* input = GInputManager::Instance();
    const Ostrel::Vector2 at = input->pressPosition;
    if (input->PrimaryPressed()) {
        dragStart_ = lastDrag_ = at;
        dragged_ = false;
        return false;
    }
    // NoPoint means that no press is being followed: a finished click or a right-button release
    // has cleared it.
    if (dragStart_.x == NoPoint)
        return false;
    if (input->PrimaryHeld()) {
        const Ostrel::Vector2 now = input->pointerPosition;
        // An offset of (0.03, 0.04) has length 0.05 and stays a click; (0.06, 0.08) has length
        // 0.10 and drags. Once set, the flag holds until the next press, even if the pointer comes
        // back.
        if (std::hypot(now.x - dragStart_.x, now.y - dragStart_.y) > DragThreshold)
            dragged_ = true;
        if (dragged_) {
            const GLayerManager* layers = GLayerManager::Instance();
            // Last minus current position moves the view against the pointer, so the map follows
            // the hand: from x 0.50 to 0.40 scrolls by a positive amount. The first step reaches
            // back to the press, where lastDrag_ began.
            scroller_->ScrollBy(static_cast<i16>(layers->WorldToPixelsX(lastDrag_.x - now.x)),
                                static_cast<i16>(layers->WorldToPixelsY(lastDrag_.y - now.y)), true);
            lastDrag_ = now;
        }
        return false;
    }
    if (!input->PrimaryReleased() || dragged_)
        return false;
    dragStart_ = lastDrag_ = {NoPoint, NoPoint};
    // The hex is the one under the press, not under the release; the two lie at most about
    // DragThreshold apart as far as the held frames showed.
    CampaignNode* hex = hexMap_->HexDrawnAt(at.x, at.y);
    if (!hex)
        return true;
    ClickHex(hex, true);
    dragged_ = false;
    return false;
}

bool CampaignMapScreen::HandleSecondaryButton()
{
    const GInputManager* input = GInputManager::Instance();
    if (input->SecondaryPressed() || !input->SecondaryReleased())
        return false;
    // Also drops a left press still being followed, so its later release is no click.
    dragStart_ = {NoPoint, NoPoint};
    CampaignNode* hex = hexMap_->HexDrawnAt(input->pressPosition.x, input->pressPosition.y);
    if (!hex)
        return true;
    ClickHex(hex, false);
    return false;
}

void CampaignMapScreen::ClickHex(CampaignNode* hex, bool primary)
{
    // Read before the interaction acts, so the sound and the mark go by what the hex held when
    // clicked, even if Act moves an army away.
    const bool holdsSomething = hex->army || hex->city;
    if (primary && holdsSomething)
        GSoundManager::Instance()->PlayEffect(SoundButton3);
    if (interactions_)
        interactions_->Current().Act(hex, primary);
    if (selected_)
        selected_->SetSelected(false, false);
    // An empty hex becomes the selection too, but is not marked. The old mark is removed first, so
    // clicking the same hex again leaves it marked.
    selected_ = hex;
    if (holdsSomething)
        hex->SetSelected(true, false);
}

void CampaignMapScreen::KeyScroll()
{
    const GInputManager* input = GInputManager::Instance();
    i16 x = 0;
    i16 y = 0;
    if (input->KeyHeld(InputCode::Right))
        x = 1;
    // Checked after Right, so Left wins when both are held; likewise Up wins over Down. The axes
    // are independent: 16 ms with Left and Down gives (-16, 16).
    if (input->KeyHeld(InputCode::Left))
        x = -1;
    if (input->KeyHeld(InputCode::Down))
        y = 1;
    if (input->KeyHeld(InputCode::Up))
        y = -1;
    const i16 dt = FrameMs();
    scroller_->ScrollBy(static_cast<i16>(dt * x), static_cast<i16>(dt * y), true);
}

void CampaignMapScreen::HandleShortcuts()
{
    const GInputManager* input = GInputManager::Instance();
    for (const u8 code : ShortcutOrder) {
        if (!input->KeyPressed(code))
            continue;
        switch (code) {
        case InputCode::Home: CycleCity(true); break;
        case InputCode::End: CycleCity(false); break;
        case InputCode::PageUp: CycleArmy(true); break;
        case InputCode::PageDown: CycleArmy(false); break;
        case InputCode::Escape: AskLeaveCampaign(); break;
        // Only Enter gets here, as the codes come from ShortcutOrder; a code added there without a
        // case of its own would ask to end the turn.
        default: AskEndTurn(); break;
        }
        return;
    }
}

void CampaignMapScreen::CycleArmy(bool forward)
{
    if (MenusOpen())
        ContextMenuManager::Instance()->CloseAll();
    ArmiesManager* armies = ArmiesManager::Instance();
    if (!current_ || armies->ArmiesOf(current_->NationId()).empty())
        return;
    Army* army = armies->CycleArmy(current_, forward);
    if (!army)
        return;
    // Selecting comes before the interaction below, which is handed selected_ and not the army's
    // hex.
    SelectHex(hexMap_->HexAtCoord(army->Position()));
    ScrollToHex(army->Position());
    interactions_->InteractWithArmyAt(selected_, false, 0);
    hexMap_->ClearPath();
}

void CampaignMapScreen::CycleCity(bool forward)
{
    if (MenusOpen())
        ContextMenuManager::Instance()->CloseAll();
    if (!current_)
        return;
    City* city = CitiesManager::Instance()->CycleCity(current_, forward);
    if (!city)
        return;
    SelectHex(hexMap_->HexAtCoord(city->Hex()));
    ScrollToHex(city->Hex());
    // The running interaction is cancelled and its path cleared before the city's begins;
    // cancelling afterwards would hit the new one.
    interactions_->Current().Cancel();
    hexMap_->ClearPath();
    interactions_->InteractWithCityAt(hexMap_->HexAtCoord(city->Hex()), false, false, false, false);
}
