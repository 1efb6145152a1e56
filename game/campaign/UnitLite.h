#pragma once
// One unit of the campaign, in an army or a city garrison: owner, type, experience and strength,
// and its row in the unit lists: the unit's picture, a red strength bar and the bar's frame.
#include "campaign/CampaignIds.h"
#include "campaign/IUnitPictures.h"
#include "campaign/UnitTypes.h"
#include "ui/ListItem.h"

#include <memory>

class BattleUnit;
class Sprite;

class UnitLite : public ListItem {
public:
    static constexpr u8 MaxExperience = 20;
    static constexpr u8 FullStrength = 10;

    UnitLite(NationId owner, UnitTypeId type, u8 experience, u8 strength);
    // Copies every field but the row graphics, which stay with the original (moving units from a
    // garrison into a new army).
    UnitLite(const UnitLite& other);
    UnitLite& operator=(const UnitLite&) = delete;
    // Row graphics still on a layer leave it.
    ~UnitLite() override;

    bool IsSelectable() override { return true; }
    // Runs the selection callback when one is set.
    void OnSelected() override;
    void SetSelectionCallback(UiCallback callback) { selectionCallback_ = std::move(callback); }

    // 0 below 2 experience, 1 from 2 to 4, 2 from 5 up.
    u8 Level() const;
    // Never above 20.
    void AddExperience(u8 n);
    // The type's rating at the unit's level, scaled by strength / 10.
    f32 Rating() const;
    // The type's record, then the city's bonuses, then the unit's level-ups.
    void EffectiveStats(UnitTypeRecord& out, u8 all, u8 defence, u8 attack) const;
    // The unit as it enters a battle: its effective values with the city's bonuses, its strength,
    // side 0 (the battle screen sets the side) and itself as the source.
    std::unique_ptr<BattleUnit> MakeBattleUnit(u8 all, u8 defence, u8 attack);
    // Turns the unit into an empty slot (type 29, owner 55).
    void MakeEmpty(u8 layer);
    bool IsEmpty() const { return IsEmptyUnitType(type); }

    // Row graphics (UnitLiteRow.cpp). The picture comes from the cache's first faction.
    void AttachToLayer(u8 layer, const IUnitPictures* cache, UiCallback callback);
    // The list widgets' form: the cache given by SetSpriteCache (or the last one used).
    void AttachToLayer(u8 layer, u32 context, UiCallback callback) override;
    void SetSpriteCache(const IUnitPictures* cache) { spriteCache_ = cache; }
    void DetachFromLayer(u8 layer) override;
    void UpdatePosition() override { Layout(x, y); }
    void CenterAt(f32 cx, f32 cy) override { Layout(cx - width / 2.0f, cy - height / 2.0f); }
    void RefreshGraphics() override { UpdatePosition(); }
    // The picture at alpha 180 when faded, 255 otherwise.
    void SetFaded(bool faded);
    Sprite* UnitSprite() const { return unitSprite_.get(); }
    Sprite* StrengthBar() const { return strengthBar_.get(); }
    Sprite* BarFrame() const { return barFrame_.get(); }

    NationId owner;
    UnitTypeId type;
    u8 experience;
    u8 strength; // 0..15 in the records; 10 is full

private:
    // The row at (rx, ry): the picture centred and moved 10 pixels left, the bar below it.
    void Layout(f32 rx, f32 ry);

    UiCallback selectionCallback_;
    std::unique_ptr<Sprite> unitSprite_;
    std::unique_ptr<Sprite> strengthBar_;
    std::unique_ptr<Sprite> barFrame_;
    const IUnitPictures* spriteCache_ = nullptr;
    static constexpr u8 NoLayer = 255;
    u8 rowLayer_ = NoLayer; // the layer the row graphics are on
};
