#pragma once
// The facts area of the diplomacy screen: the shown nation's name, population, treasury, field
// armies, cities, military strength and score with its places in the two rankings, on a frame
// whose picture tells war from peace; the viewer's own treasury with the turn's balance,
// population and the year; and tooltips over the fields. It reads the campaign and changes
// nothing. Texts are set only when told (a new shown player, a refresh), and a text that would not
// change is left as it is, so that telling it the same player every frame stays cheap.
#include "core/RefPtr.h"
#include "core/Types.h"

#include <array>
#include <memory>
#include <string>

namespace Ostrel::Graphics2D {
class String2D;
}
class CampaignObjectives;
class HotAreaSet;
class Player;
class Sprite;

class DiplomacyInfoPanel {
public:
    enum ShownField : u8 {
        NationName,
        Population,
        Treasury,
        FieldArmies,
        Cities,
        Strength,
        Score,
        StrengthPlaceLabel,
        ScorePlaceLabel,
        StrengthPlace,
        ScorePlace,
        ShownFieldCount
    };
    enum ViewerField : u8 { ViewerTreasury, ViewerPopulation, Year, ViewerFieldCount };
    static constexpr u16 PeaceFrame = 31;
    static constexpr u16 WarFrame = 60;

    // shown may be null (nobody else alive): only the viewer's facts are shown.
    DiplomacyInfoPanel(Player* viewer, Player* shown, CampaignObjectives* objectives);
    ~DiplomacyInfoPanel();
    DiplomacyInfoPanel(const DiplomacyInfoPanel&) = delete;
    DiplomacyInfoPanel& operator=(const DiplomacyInfoPanel&) = delete;

    void AttachToLayer();
    void DetachFromLayer();
    void SetShownPlayer(Player* shown);
    void Refresh();
    void UpdateTooltip(f32 x, f32 y);

    // The treasury line: "%d\n%ls %d" of the treasury, the sign text and the balance.
    static std::u16string TreasuryText(u16 treasury, i16 balance);

    Player* Shown() const { return shown_; }
    Sprite* Frame() const { return frame_.get(); }
    u16 FrameId() const { return frameId_; }
    std::u16string ShownText(ShownField field) const;
    std::u16string ViewerText(ViewerField field) const;

    // The tooltip areas; null while the graphics are not built.
    const HotAreaSet* TooltipAreas() const { return tooltips_.get(); }

private:
    // The war frame while the viewer and the shown player are at war, else the peace frame.
    u16 FrameIdNow() const;
    void CreateFrame();
    void RemoveFrame();
    void RefreshShownPlayer();
    void RefreshViewer();
    void BuildHotAreas();
    void ReleaseTexts();

    Player* viewer_;
    Player* shown_;
    CampaignObjectives* objectives_;
    std::unique_ptr<Sprite> frame_;
    u16 frameId_ = 0;
    std::array<Ostrel::RefPtr<Ostrel::Graphics2D::String2D>, ShownFieldCount> shownTexts_;
    std::array<Ostrel::RefPtr<Ostrel::Graphics2D::String2D>, ViewerFieldCount> viewerTexts_;
    std::unique_ptr<HotAreaSet> tooltips_;
};
