/*
 * Carries one pending army from SetUp to one of two ends: Place hands it to ArmiesManager, or
 * ReturnUnits empties it into the army or garrison at the source. Hold and Release keep the
 * pointer registered with PlayersManager in step with pending_. SetUp must come before Enter,
 * which reads the map and source to build the candidates that IsTarget later checks. Both ends
 * release the army before switching to the default mode, so a Leave during that switch finds
 * nothing to return.
 */
#include "screens/ArmyPositioningMode.h"

#include "campaign/CampaignManagers.h"
#include "campaign/GameModeSettings.h"
#include "campaign/HexMap.h"
#include "screens/CampaignMapScreen.h"
#include "screens/CampaignMapScreenController.h"
#include "shell/GInputManager.h"
#include "ui/UiFeedback.h"

#include <algorithm>

ArmyPositioningMode::ArmyPositioningMode(CampaignMapScreen* screen) : screen_(screen) {}

ArmyPositioningMode::~ArmyPositioningMode()
{
    // PlayersManager was given a raw pointer to the army, so it is cleared before pending_ deletes
    // it; at shutdown the manager may already be gone.
    if (pending_ && PlayersManager::Exists())
        PlayersManager::Instance()->SetArmyAwaitingHex(nullptr);
}

void ArmyPositioningMode::Hold(std::unique_ptr<Army> pending)
{
    pending_ = std::move(pending);
    PlayersManager::Instance()->SetArmyAwaitingHex(pending_.get());
}

std::unique_ptr<Army> ArmyPositioningMode::Release()
{
    if (pending_)
        PlayersManager::Instance()->SetArmyAwaitingHex(nullptr);
    // Moving out leaves pending_ null, so a second Release returns null and does not touch the
    // manager.
    return std::move(pending_);
}

void ArmyPositioningMode::SetUp(HexMap* map, HexCoord source, std::unique_ptr<Army> pending,
                                std::optional<u8> receiverMovement)
{
    map_ = map;
    source_ = source;
    Hold(std::move(pending));
    receiverMovement_ = receiverMovement;
    candidates_.clear();
}

std::vector<HexCoord> ArmyPositioningMode::NeighboursInOrder(const HexMap& map, HexCoord hex)
{
    // The diagonal neighbours are columns c - 1 and c on an even row, c and c + 1 on an odd one.
    const i32 c = hex.column;
    const i32 r = hex.row;
    // Example: for column 4, row 3, d is 0 and the upper pair is columns 4 and 5 of row 2; on row
    // 2, d is 1 and the upper pair is columns 3 and 4 of row 1.
    const i32 d = r % 2 == 0 ? 1 : 0;
    const i32 around[6][2] = {{c - 1, r},         {c - d, r - 1}, {c + 1 - d, r - 1},
                              {c + 1, r},         {c + 1 - d, r + 1}, {c - d, r + 1}};
    std::vector<HexCoord> out;
    // The sign is tested before the cast, because -1 as a u8 would become column or row 255.
    for (const auto& [column, row] : around)
        if (column >= 0 && row >= 0 && map.IsOnMap(static_cast<u8>(column), static_cast<u8>(row)))
            out.push_back({static_cast<u8>(column), static_cast<u8>(row)});
    return out;
}

void ArmyPositioningMode::Enter()
{
    CollectFreeNeighbours();
    if (candidates_.empty())
        ReturnUnits();
    else
        screen_->Controller()->CentreOnHex(source_);
}

void ArmyPositioningMode::CollectFreeNeighbours()
{
    candidates_.clear();
    if (!map_)
        return;
    for (const HexCoord& hex : NeighboursInOrder(*map_, source_)) {
        if (!map_->IsFreeHex(hex))
            continue;
        CampaignNode* node = map_->HexAtCoord(hex);
        node->SetHighlighted(true);
        candidates_.push_back(node);
    }
}

bool ArmyPositioningMode::IsTarget(const CampaignNode* hex) const
{
    // Occupancy is read again at the time of the call, as the candidates were gathered once in
    // Enter.
    return hex && !hex->army && !hex->city &&
           std::find(candidates_.begin(), candidates_.end(), hex) != candidates_.end();
}

void ArmyPositioningMode::HoverHex(CampaignNode* hex)
{
    GInputManager::Instance()->SetCursor(IsTarget(hex) ? CursorFrames::Pointer : CursorFrames::Blocked);
}

void ArmyPositioningMode::PointerAt(f32, f32)
{
    const GInputManager* input = GInputManager::Instance();
    if (!pending_ || !map_ || !input->PrimaryPressed())
        return;
    CampaignNode* hex = map_->HexDrawnAt(input->pointerPosition.x, input->pointerPosition.y);
    // Outside the map there is no hex to judge: the placement goes on.
    if (!hex)
        return;
    if (IsTarget(hex)) {
        Place(hex);
        return;
    }
    // Read before ReturnUnits, so the sound depends on the hex as it was when clicked.
    const bool empty = !hex->army && !hex->city;
    ReturnUnits();
    if (empty)
        UiFeedback::PlayEffect(SoundButton3);
}

void ArmyPositioningMode::Place(CampaignNode* hex)
{
    CampaignMapScreenController* controller = screen_->Controller();
    Army* army = pending_.get();
    // Taken now because Release gives the army away below, while the owner is still needed for the
    // last call.
    const NationId owner = army->Owner();
    army->RefreshMapIcon();
    ArmiesManager::Instance()->AddArmy(Release(), hex->coord, true);
    map_->RefreshVisibleHexes(true);
    controller->RedrawMinimap();
    GameModeSettings::Instance()->UseActionIfLimited();
    // The army has already left pending_, so this drops the highlights and the map without
    // deleting it.
    Clear();
    controller->ToDefaultMode();
    controller->CheckAllMovesDone(owner);
}

void ArmyPositioningMode::ReturnUnits()
{
    if (!pending_) {
        Clear();
        return;
    }
    CampaignMapScreenController* controller = screen_->Controller();
    Army* receiver = ArmiesManager::Instance()->ArmyAt(source_);
    // An army on the source hex comes first; a city of the same owner is looked up when there is
    // none. With neither, the units are deleted along with the emptied holder.
    City* city = receiver ? nullptr : CitiesManager::Instance()->FindCity(source_, pending_->Owner());
    if (city)
        receiver = city->Garrison();
    const std::unique_ptr<Army> returning = Release();
    if (receiver) {
        for (std::unique_ptr<UnitLite>& unit : returning->ClearUnits())
            receiver->AddUnit(std::move(unit), false);
        // The cap is read after the units have joined: with 5 points saved and a movementPerTurn
        // of 3, the receiver gets 3.
        if (receiverMovement_)
            receiver->movementLeft = std::min(*receiverMovement_, receiver->movementPerTurn);
        else
            receiver->StartTurn();
    }
    controller->ToDefaultMode();
    if (map_)
        map_->RefreshMarker(source_);
    Clear();
    if (city)
        city->RefreshMapSprites();
}

void ArmyPositioningMode::Clear()
{
    for (CampaignNode* node : candidates_)
        node->SetHighlighted(false);
    candidates_.clear();
    map_ = nullptr;
    // The discarded result deletes an army still held, after PlayersManager has let go of it.
    Release();
    receiverMovement_.reset();
}
