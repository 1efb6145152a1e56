#pragma once
// A newly formed army (split from an army or a garrison, or a garrison's sortie) is placed on a
// free hex next to where it came from. The free neighbours light up; a click on one places the
// army there, any other click (or the turn running out) puts its units back where they came from.
// While this mode is current the pointer reaches nothing else on the map.
#include "campaign/HexCoord.h"
#include "screens/CampaignMapScreenMode.h"

#include <memory>
#include <optional>
#include <vector>

class Army;
class CampaignMapScreen;
class CampaignNode;
class HexMap;

class ArmyPositioningMode : public CampaignMapScreenMode {
public:
    explicit ArmyPositioningMode(CampaignMapScreen* screen);
    ~ArmyPositioningMode() override;

    // Takes the pending army (one still held is deleted). receiverMovement: the movement points
    // the receiving army gets back when the units return; none gives it a fresh turn.
    void SetUp(HexMap* map, HexCoord source, std::unique_ptr<Army> pending, std::optional<u8> receiverMovement);

    // Offers the free neighbours of the source hex; with none the units go back at once.
    void Enter() override;
    void Update() override {}
    // Acts on a primary press: the hex under the pointer places the army, or cancels (sound
    // effect 2 when it is an empty hex that was not offered).
    void PointerAt(f32 x, f32 y) override;
    // The placing cursor over an offered hex, the blocked one elsewhere.
    void HoverHex(CampaignNode* hex) override;
    void Leave() override { ReturnUnits(); }
    bool CapturesInput() override { return true; }

    Army* PendingArmy() const { return pending_.get(); }
    HexCoord SourceHex() const { return source_; }
    const std::vector<CampaignNode*>& Candidates() const { return candidates_; }
    // The six neighbours of the hex that lie on the map, in the order they are offered: left,
    // upper left, upper right, right, lower right, lower left.
    static std::vector<HexCoord> NeighboursInOrder(const HexMap& map, HexCoord hex);

private:
    // The pending army taken and given up; while it is held its units count in its owner's upkeep.
    void Hold(std::unique_ptr<Army> pending);
    std::unique_ptr<Army> Release();
    void CollectFreeNeighbours();
    bool IsTarget(const CampaignNode* hex) const;
    void Place(CampaignNode* hex);
    // The pending army's units join the army on the source hex, or the garrison there; the
    // pending army is deleted and the map returns to normal play.
    void ReturnUnits();
    // Highlights off, candidates and the map forgotten, a pending army still held deleted.
    void Clear();

    CampaignMapScreen* screen_;
    HexMap* map_ = nullptr;
    std::unique_ptr<Army> pending_;
    HexCoord source_{};
    std::vector<CampaignNode*> candidates_;
    std::optional<u8> receiverMovement_;
};
