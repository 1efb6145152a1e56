/*
 * Holds an army's roster in three containers that must agree: the owning pointers, the plain
 * pointers used for calculation and the list rows shown to the interface. Changes in the roster
 * feed the movement allowance, which the start of a turn copies into the points left to spend, and
 * computer players may then be told. The map icon is rebuilt from the roster on request and goes
 * back to the layer and corner the army remembers. Saving packs owner, turn state, position, spies
 * and units into a fixed record; loading checks that record before it touches the army's fields.
 */
#include "campaign/Army.h"

#include "campaign/ArmiesManager.h"
#include "campaign/ArmyRecord.h"
#include "campaign/CampaignManagers.h"
#include "campaign/GameModeSettings.h"
#include "campaign/ICampaignAI.h"
#include "campaign/PlayersManager.h"
#include "shell/GAtlasManager.h"
#include "shell/GLayerManager.h"
#include "shell/Sprite.h"
#include "ui/MenuSprites.h"

#include <algorithm>
#include <array>

using Ostrel::RefPtr;
using Ostrel::Graphics2D::Scene2D;

namespace {
constexpr u8 ArmyIconAtlas = 34;
constexpr i32 IconBoxWidth = 75;
constexpr i32 IconBoxHeight = 65;
constexpr u32 SingleBattle = 2;
// Map icon frames: the owner's index plus this offset by unit class 0..4.
constexpr std::array<u16, 5> IconFrameOffset = {68, 52, 0, 16, 85};

// In this game type AddUnit and RemoveUnit tell the computer players nothing, even when asked to.
bool IsSingleBattle()
{
    return GameModeSettings::Instance()->GameType() == SingleBattle;
}

} // namespace

Army::Army(NationId owner, bool garrison, u8 appearanceLimit) : owner(owner), appearanceLimit(appearanceLimit)
{
    // Deserialize leaves this bit alone, so an army must be constructed as a garrison before its
    // record is loaded into it.
    if (garrison)
        flags |= ArmyFlag::Garrison;
}

// Defined here because the header only forward-declares Sprite, and deleting the icon needs the
// complete type.
Army::~Army() = default;

// --- Units ---------------------------------------------------------------------------------

void Army::SyncItems()
{
    // GetItems hands out this list itself, so it has to be rebuilt after each change to units_.
    items_.assign(units_.begin(), units_.end());
}

void Army::TellComputerPlayers()
{
    if (IsGarrison())
        ICampaignAI::Get()->OnGarrisonChanged(this);
    else
        ICampaignAI::Get()->OnArmyChanged(this);
}

void Army::AddUnit(std::unique_ptr<UnitLite> unit, bool quiet)
{
    if (units_.size() >= MaxUnits)
        return; // the unit is deleted with its pointer
    // The plain pointer is taken first, because the move on the next line leaves unit null.
    units_.push_back(unit.get());
    owned_.push_back(std::move(unit));
    SyncItems();
    // Only the allowance per turn changes; movementLeft keeps its value until the next StartTurn.
    RecomputeMovement();
    if (!quiet && !IsSingleBattle())
        TellComputerPlayers();
}

std::unique_ptr<UnitLite> Army::RemoveUnit(UnitLite* unit, bool destroy, bool notify)
{
    const auto at = std::find(units_.begin(), units_.end(), unit);
    if (at == units_.end())
        return nullptr;
    units_.erase(at);
    SyncItems();
    // Relies on every pointer in units_ having its owner in owned_; the result is used without a
    // test.
    const auto held = std::find_if(owned_.begin(), owned_.end(), [unit](const auto& p) { return p.get() == unit; });
    std::unique_ptr<UnitLite> kept = std::move(*held);
    owned_.erase(held);
    RecomputeMovement();
    if (notify && !IsSingleBattle())
        TellComputerPlayers();
    // Destroyed only after the computer players were told, so the unit outlives that call.
    if (destroy)
        kept.reset();
    return kept;
}

void Army::DeleteAllUnits(bool notify)
{
    // The plain pointers go before their owners, so neither list ever points to a deleted unit.
    units_.clear();
    items_.clear();
    owned_.clear();
    RecomputeMovement();
    if (notify)
        TellComputerPlayers();
}

bool Army::ExchangeUnits(Army& a, u8 i, Army& b, u8 j)
{
    if (i >= a.units_.size() || j >= b.units_.size())
        return false;
    // The owned units stay in row order, so that ClearUnits hands them over in that order.
    std::swap(a.owned_[i], b.owned_[j]);
    // Row i must mean the same unit in owned_ and units_. After the swap of owners, both plain
    // pointers are read again from their new places.
    a.units_[i] = a.owned_[i].get();
    b.units_[j] = b.owned_[j].get();
    a.SyncItems();
    b.SyncItems();
    return true;
}

std::vector<std::unique_ptr<UnitLite>> Army::ClearUnits()
{
    units_.clear();
    items_.clear();
    // Moving the vector into the result leaves owned_ empty, in agreement with the two lists
    // cleared above.
    return std::move(owned_);
}

UnitClass Army::SlowestUnitClass() const
{
    UnitClass slowest = UnitTypes::NoClass;
    i32 slowestPoints = 0;
    for (const UnitLite* unit : units_) {
        const UnitClass unitClass = UnitTypeClass(unit->type);
        const i32 points = UnitClassMovement(static_cast<i32>(unitClass));
        // NoClass marks that no unit was seen yet, so the first one is taken whatever its points.
        // On a tie the earlier unit's class stays.
        if (slowest == UnitTypes::NoClass || points < slowestPoints) {
            slowest = unitClass;
            slowestPoints = points;
        }
    }
    return slowest;
}

UnitClass Army::StrongestUnitClass() const
{
    UnitClass strongest = UnitTypes::NoClass;
    f32 best = 0.0f;
    ArmiesManager* armies = ArmiesManager::Instance();
    for (const UnitLite* unit : units_) {
        const UnitClass unitClass = UnitTypeClass(unit->type);
        if (unitClass == strongest)
            continue;
        // The rating comes from the unit type and level, so losses in battle do not change which
        // class the icon shows.
        const f32 rating = armies->UnitTypeRating(unit->type, unit->Level());
        if (strongest == UnitTypes::NoClass || rating > best) {
            strongest = unitClass;
            best = rating;
        }
    }
    return strongest;
}

void Army::RecomputeMovement()
{
    movementPerTurn = static_cast<u8>(UnitClassMovement(static_cast<i32>(SlowestUnitClass())));
}

// --- Turn state ----------------------------------------------------------------------------

void Army::StartTurn()
{
    // Uses the allowance as last computed, so RecomputeMovement must have run since the units last
    // changed.
    movementLeft = movementPerTurn;
    flags &= ~(ArmyFlag::Reinforced | ArmyFlag::MovesFinished);
    if (!GameModeSettings::Instance()->SpecialRules())
        return;
    // The counter stops at its limit. With a limit of 2 the first turn raises it to 1 and the army
    // still waits; the second raises it to 2 and sets Appeared. With a limit of 0 the first turn
    // sets it.
    if (appearanceCounter < appearanceLimit)
        ++appearanceCounter;
    if (appearanceCounter >= appearanceLimit)
        flags |= ArmyFlag::Appeared;
}

void Army::FinishMoves()
{
    flags |= ArmyFlag::MovesFinished;
    movementLeft = 0;
    // Armies of computer nations are not recorded as last moved from here.
    if (PlayersManager::Instance()->IsHumanNation(owner))
        ArmiesManager::Instance()->SetLastMovedArmy(owner, this);
}

void Army::RestoreFullStrength(bool startTurn)
{
    for (UnitLite* unit : units_)
        unit->strength = UnitLite::FullStrength;
    // StartTurn clears Reinforced and refills the movement points, so the marking below must be
    // skipped in this case.
    if (startTurn) {
        StartTurn();
        return;
    }
    movementLeft = 0;
    flags |= ArmyFlag::Reinforced;
}

bool Army::IsWaitingToAppear() const
{
    return GameModeSettings::Instance()->SpecialRules() && appearanceCounter < appearanceLimit;
}

PlayerIndex Army::OwnerIndex() const
{
    return static_cast<PlayerIndex>(PlayersManager::Instance()->IndexOfNation(owner));
}

// --- Values --------------------------------------------------------------------------------

bool Army::IsEmpty() const
{
    // Also true for an army with no units at all, since all_of accepts an empty range.
    return std::all_of(units_.begin(), units_.end(), [](const UnitLite* unit) { return unit->IsEmpty(); });
}

u32 Army::MissingStrength() const
{
    // Starts from full strength and subtracts: units at 10, 7 and 4 give 30 - 21 = 9.
    i32 missing = static_cast<i32>(units_.size()) * UnitLite::FullStrength;
    for (const UnitLite* unit : units_)
        missing -= unit->strength;
    return static_cast<u32>(missing);
}

u16 Army::UpkeepBase() const
{
    u16 sum = 0;
    for (const UnitLite* unit : units_)
        sum = static_cast<u16>(sum + CitiesManager::Instance()->UnitValue(unit->type));
    return sum;
}

void Army::ApplyUnpaidAttrition()
{
    // Strength 1 is the floor, so unpaid upkeep weakens a unit but does not remove it.
    for (UnitLite* unit : units_)
        if (unit->strength > 1)
            --unit->strength;
}

void Army::ComputeStrengthRatings()
{
    ArmiesManager* armies = ArmiesManager::Instance();
    // Both sums restart at zero, so repeated calls do not add up. The stored ratings stay as they
    // are until the next call.
    currentRating = 0.0f;
    fullRating = 0.0f;
    for (const UnitLite* unit : units_) {
        currentRating += unit->Rating();
        fullRating += armies->UnitTypeRating(unit->type, unit->Level());
    }
}

// --- Spying and targets --------------------------------------------------------------------

void Army::AddKnownBy(Player* player)
{
    // A player is listed once, which keeps duplicates from using up the few known-by slots of the
    // save record.
    if (std::find(knownBy.begin(), knownBy.end(), player) == knownBy.end())
        knownBy.push_back(player);
}

bool Army::IsKnownBy(Player* player) const
{
    // Players on the owner's reveal list know the army without being in knownBy. If the nation has
    // no player, only knownBy counts.
    const Player* ownerPlayer = PlayersManager::Instance()->PlayerByNation(owner);
    if (ownerPlayer && ownerPlayer->InArmyRevealList(player))
        return true;
    return std::find(knownBy.begin(), knownBy.end(), player) != knownBy.end();
}

void Army::SetTargetArmy(Army* enemy)
{
    flags |= ArmyFlag::HasTarget;
    targetArmy = enemy;
}

void Army::SetNonArmyTarget()
{
    flags |= ArmyFlag::HasTarget;
    // HasTarget with a null targetArmy means a target that is not an army, so test the flag and
    // not the pointer.
    targetArmy = nullptr;
}

void Army::ClearTarget()
{
    flags &= ~ArmyFlag::HasTarget;
    targetArmy = nullptr;
}

// --- Map icon ------------------------------------------------------------------------------

Sprite* Army::MakeMapIcon(UnitClass unitClass) const
{
    // An army without units has class 100 and therefore gets no icon.
    if (unitClass >= IconFrameOffset.size())
        return nullptr;
    // For the owner with index 3, class 0 gives frame 3 + 68 = 71 and class 2 gives frame 3.
    const u16 frame = static_cast<u16>(OwnerIndex() + IconFrameOffset[unitClass]);
    return GAtlasManager::Instance()->MakeSprite(ArmyIconAtlas, frame, 0);
}

void Army::RefreshMapIcon()
{
    // Copied first because DetachMapIcon resets mapLayer_ to NoLayer. The old icon has to leave
    // its layer before it is replaced.
    const u8 layer = mapLayer_;
    if (layer != NoLayer)
        DetachMapIcon(layer);
    mapIcon_.reset(MakeMapIcon(StrongestUnitClass()));
    if (layer != NoLayer) {
        AttachToLayer(layer);
        SetPosition(mapX_, mapY_);
    }
}

void Army::ReleaseMapIcon()
{
    // The army stays on its layer: an icon made again goes back onto it.
    if (mapIcon_ && mapLayer_ != NoLayer && GLayerManager::Exists())
        GLayerManager::Instance()->RemoveNode(mapLayer_, mapIcon_->Shape().Get());
    mapIcon_.reset();
}

void Army::SetMapIconSelected(bool selected)
{
    if (selected)
        MenuSprites::SetColour(mapIcon_.get(), 155, 0, 0, 255);
    else
        MenuSprites::SetColour(mapIcon_.get(), 255, 255, 255, 255);
}

void Army::AttachToLayer(u8 layer)
{
    mapLayer_ = layer;
    if (mapIcon_)
        GLayerManager::Instance()->AddNode(layer, mapIcon_->Shape().Get());
}

void Army::DetachMapIcon(u8 layer)
{
    if (mapIcon_)
        GLayerManager::Instance()->RemoveNode(layer, mapIcon_->Shape().Get());
    // Detaching from some other layer does not make the army forget the one it stands on.
    if (layer == mapLayer_)
        mapLayer_ = NoLayer;
}

void Army::SetPosition(f32 x, f32 y)
{
    // Stored even without an icon, so that RefreshMapIcon can place one made later.
    mapX_ = x;
    mapY_ = y;
    if (!mapIcon_)
        return;
    // Half of the spare room goes on each side: in a box 8 world units wide, a shape 6 wide starts
    // 1 unit from the corner.
    const GLayerManager* layers = GLayerManager::Instance();
    const auto& shape = mapIcon_->Shape();
    shape->SetPosition(x + 0.5f * (layers->PixelsToWorldX(IconBoxWidth) - shape->Width()),
                       y + 0.5f * (layers->PixelsToWorldY(IconBoxHeight) - shape->Height()));
}

// --- Record --------------------------------------------------------------------------------

const u8* Army::Serialize(u16& size)
{
    size = RecordSize;
    Allocate(RecordSize);
    PlayersManager* players = PlayersManager::Instance();
    ArmyRecord record;
    record.owner = static_cast<u32>(players->IndexOfNation(owner));
    record.reinforced = (flags & ArmyFlag::Reinforced) != 0;
    // Having no points left counts as finished, except for a reinforced army, which also has none.
    // The record thus never carries both marks.
    record.finished = ((flags & ArmyFlag::MovesFinished) != 0 || movementLeft == 0) && !record.reinforced;
    record.position = position;
    // Players beyond the record's slots are not saved.
    for (u8 i = 0; i < ArmyRecord::KnownBySlots && i < knownBy.size(); ++i)
        record.knownBy[i] = static_cast<u32>(players->HumanSlotOf(knownBy[i]));
    // The record has a fixed number of rows; those past the last unit are written as Empty.
    for (u8 i = 0; i < ArmyRecord::Units; ++i) {
        const UnitLite* unit = i < units_.size() ? units_[i] : nullptr;
        record.units[i] = unit ? ArmyRecord::Unit{static_cast<u32>(unit->type), unit->experience, unit->strength}
                               : ArmyRecord::Unit{static_cast<u32>(UnitTypes::Empty), 0, 0};
    }
    record.Write(*this);
    return Buffer().data();
}

bool Army::Deserialize(std::vector<u8> image)
{
    if (image.size() < RecordSize)
        return false;
    Attach(std::move(image));
    PlayersManager* players = PlayersManager::Instance();
    ArmyRecord record;
    // Read into a local record and checked as a whole, so a refused image leaves owner, flags and
    // units as they were. The index lookups below depend on this check.
    record.Read(*this);
    if (StreamFailed() ||
        !record.Check(players->PlayerCount(), static_cast<u8>(players->HumanPlayers().size())).empty())
        return false;

    owner = players->PlayerAt(static_cast<u8>(record.owner))->NationId();
    const bool reinforced = record.reinforced;
    const bool finished = record.finished;
    flags = reinforced ? flags | ArmyFlag::Reinforced : flags & ~ArmyFlag::Reinforced;
    flags = finished ? flags | ArmyFlag::MovesFinished : flags & ~ArmyFlag::MovesFinished;
    position = record.position;
    for (u32 slot : record.knownBy)
        if (slot != ArmyRecord::NoHumanSlot)
            AddKnownBy(players->HumanAt(static_cast<u8>(slot)));
    // Empty rows are skipped, so later units close up the gaps. Loaded units join those already
    // held, up to MaxUnits.
    for (const ArmyRecord::Unit& unit : record.units) {
        if (unit.type == static_cast<u32>(UnitTypes::Empty) || units_.size() >= MaxUnits)
            continue;
        AddUnit(std::make_unique<UnitLite>(owner, static_cast<UnitTypeId>(unit.type), static_cast<u8>(unit.experience),
                                           static_cast<u8>(unit.strength)),
                true);
    }
    // AddUnit did this for each unit, but a record without units never reaches it, and StartTurn
    // reads the result.
    RecomputeMovement();
    // Points spent in part are not restored: an army saved in mid-move starts with its full
    // allowance.
    if (!reinforced && !finished)
        StartTurn();
    else
        movementLeft = 0;
    return true;
}
