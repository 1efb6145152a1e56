/*
 * Holds a campaign unit's values and derives its rating and fighting values from the type records
 * of ArmiesManager. The level is worked out from the experience on each call and not stored, so
 * changing the experience is enough to change both.
 */
#include "campaign/UnitLite.h"

#include "campaign/ArmiesManager.h"
#include "shell/GLayerManager.h"
#include "shell/Sprite.h"

#include <algorithm>

namespace {
constexpr i32 RowPixels = 60;
// 60 x 2.1333334 is 128 and 60 x 1.875 is 112.5: the row's size in pixels.
constexpr f32 RowWidthFactor = 2.1333334f;
constexpr f32 RowHeightFactor = 1.875f;
} // namespace

UnitLite::UnitLite(NationId owner, UnitTypeId type, u8 experience, u8 strength)
    : owner(owner), type(type), experience(experience), strength(strength)
{
    const GLayerManager* layers = GLayerManager::Instance();
    width = layers->PixelsToWorldX(RowPixels) * RowWidthFactor;
    height = layers->PixelsToWorldY(RowPixels) * RowHeightFactor;
}

UnitLite::UnitLite(const UnitLite& other)
    : ListItem(other), owner(other.owner), type(other.type), experience(other.experience), strength(other.strength),
      selectionCallback_(other.selectionCallback_), spriteCache_(other.spriteCache_)
{
}

void UnitLite::OnSelected()
{
    if (selectionCallback_)
        selectionCallback_();
}

u8 UnitLite::Level() const
{
    return experience < 2 ? 0 : experience < 5 ? 1 : 2;
}

void UnitLite::AddExperience(u8 n)
{
    // Summed in a wider type before the cap, so it cannot wrap: 18 + 5 gives 23, stored as 20.
    experience = static_cast<u8>(std::min<u32>(experience + n, MaxExperience));
}

f32 UnitLite::Rating() const
{
    return ArmiesManager::Instance()->UnitTypeRating(type, Level()) * (static_cast<f32>(strength) / 10.0f);
}

void UnitLite::EffectiveStats(UnitTypeRecord& out, u8 all, u8 defence, u8 attack) const
{
    out = ArmiesManager::Instance()->UnitTypeRecordOf(type);
    ApplyCityUnitBonus(out, all, defence, attack);
    ApplyLevelUps(out, Level());
}

void UnitLite::MakeEmpty(u8 layer)
{
    // Done before the type changes, because DetachFromLayer returns at once for an empty unit
    // without a picture. 255 means no layer.
    if (layer < 255)
        DetachFromLayer(layer);
    type = UnitTypes::Empty;
    owner = NoNation;
}
