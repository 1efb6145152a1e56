#pragma once
// The campaign map's hover panel: while the pointer rests on a hex holding an army or a city, a
// small panel beside the pointer names it and shows its units. The viewer's own armies and
// cities, armies it knows and cities it has spied on show in full (unit pictures with strength
// and level; a city's net income, population and built slots, and a recruit in progress half
// transparent after the garrison); others show the owner's name, one question mark per unit and,
// for a city, the owner's treasury, the population and "?". The panel opens left of the pointer
// right of the screen's centre, and above the hex unless that would leave the screen; it stays
// whole on the screen and keeps clear of the hovered hex, of the panels drawn over the map and
// of the selected hex, moving beside, above or below them when its usual place would cover them.
#include "battle/IStats.h"
#include "core/RefPtr.h"
#include "core/Types.h"
#include "core/Vector2.h"
#include "ui/MenuSprites.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Ostrel::Graphics2D {
class String2D;
}
class Army;
class CampaignNode;
class City;
class FactionSpriteCache;
class HexMap;
class Player;
class Sprite;
class UnitLite;

// One unit's place on the panel: its picture (or a question mark), its strength bar with the
// bar's frame and two level marks.
class NodeInfoUnitSlot {
public:
    void Attach(FactionSpriteCache* cache, u8 layer)
    {
        cache_ = cache;
        layer_ = layer;
    }
    // hidden: a question mark in place of the unit.
    void Show(const UnitLite& unit, bool hidden);
    void SetPosition(f32 x, f32 y);
    void RemoveFromLayer();
    void DeleteSprites();

    const Sprite* Icon() const { return icon_.get(); }
    const Sprite* Bar() const { return bar_.get(); }
    bool IsQuestionMark() const { return questionMark_; }
    bool OnLayer() const { return onLayer_; }
    bool IsHalfTransparent() const { return halfTransparent_; }

private:
    std::unique_ptr<Sprite> icon_;
    std::unique_ptr<Sprite> bar_;
    std::unique_ptr<Sprite> barFrame_;
    std::array<std::unique_ptr<Sprite>, 2> markers_;
    FactionSpriteCache* cache_ = nullptr;
    u8 layer_ = 0;
    bool onLayer_ = false;
    bool questionMark_ = false;
    bool halfTransparent_ = false;
};

class CampaignNodeInfo final : public IStats {
public:
    enum Kind : u32 { Nothing = 0, CityShown = 1, ArmyShown = 2 };
    static constexpr u32 SlotCount = 6;

    CampaignNodeInfo();
    ~CampaignNodeInfo();
    CampaignNodeInfo(const CampaignNodeInfo&) = delete;
    CampaignNodeInfo& operator=(const CampaignNodeInfo&) = delete;

    void Build(u8 layer) override;
    void Release() override;
    void Show() override {}
    void Hide() override;
    void SetHexMap(HexMap* map) { map_ = map; }
    // The panels drawn over the map (side menu, minimap), in world units: the hover panel keeps
    // clear of them wherever the screen leaves it room.
    void KeepClearOf(std::vector<MenuSprites::Rect> areas) { covered_ = std::move(areas); }

    // Every frame of the map screen: the panel follows the pointer and what lies under it.
    void UpdateFromPointer(Player* viewer);
    // The hex just selected, shown at once.
    void Refresh(Player* viewer, CampaignNode* hex);

    // Written by the map screen every frame.
    bool mayShow = true;

    Kind Shown() const { return kind_; }
    bool DetailsShown() const { return detailsShown_; }
    const Army* LastArmy() const { return lastArmy_; }
    const City* LastCity() const { return lastCity_; }
    std::u16string Title() const;
    std::u16string Value(u32 i) const;
    const NodeInfoUnitSlot& Slot(u32 i) const { return slots_[i]; }
    const Sprite* TitlePiece() const { return titlePiece_.get(); }
    bool IsBuilt() const { return titlePiece_ != nullptr; }

private:
    void ShowArmy(Army& army, f32 x, f32 y, bool unitsOnly, bool known);
    void ShowKnownCity(City& city, f32 x, f32 y);
    void ShowForeignCity(City& city, f32 x, f32 y);
    void ShowCityPieces(const std::u16string& title);
    void PlaceAt(f32 x, f32 y);
    // The panel's top-left corner for the pointer at (x, y).
    Ostrel::Vector2 Corner(f32 x, f32 y, f32 width, f32 height) const;
    // The last selected hex's box while it is still selected.
    bool SelectedHexBox(MenuSprites::Rect& out) const;
    void PlaceSlots(f32 x, f32 y);
    void SetPiecesVisible(bool title, bool values, bool units);
    bool IsOwn(const Army& army, Player* viewer) const;
    bool IsOwn(const City& city, Player* viewer) const;

    std::unique_ptr<FactionSpriteCache> cache_;
    u8 layer_ = 0;
    Kind kind_ = Nothing;
    bool detailsShown_ = false;
    std::unique_ptr<Sprite> titlePiece_;
    std::unique_ptr<Sprite> valuesPiece_;
    std::unique_ptr<Sprite> unitsPiece_;
    Ostrel::Vector2 hexPosition_{0.0f, 0.0f};
    Ostrel::RefPtr<Ostrel::Graphics2D::String2D> title_;
    std::array<Ostrel::RefPtr<Ostrel::Graphics2D::String2D>, 3> values_;
    std::array<NodeInfoUnitSlot, SlotCount> slots_;
    HexMap* map_ = nullptr;
    Army* lastArmy_ = nullptr;
    City* lastCity_ = nullptr;
    // The hex last selected on the map (the map owns it); kept clear while it stays selected.
    const CampaignNode* selectedHex_ = nullptr;
    std::vector<MenuSprites::Rect> covered_;
};
