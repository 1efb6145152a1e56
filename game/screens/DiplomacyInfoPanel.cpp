/*
 * Copies campaign figures of two players into texts on a GUI layer. AttachToLayer makes the texts,
 * the frame and the tooltips and fills them in; DetachFromLayer takes them away again. In between,
 * SetShownPlayer changes the shown nation's side alone, while Refresh reads both sides again. The
 * refresh methods test the first text of their array, so calling them before AttachToLayer is
 * harmless.
 */
#include "screens/DiplomacyInfoPanel.h"

#include "ai/AIManager.h"
#include "campaign/CampaignManagers.h"
#include "campaign/CampaignObjectives.h"
#include "core/WideFormat.h"
#include "scene2d/String2D.h"
#include "screens/ScreenText.h"
#include "shell/GAtlasManager.h"
#include "shell/GLayerManager.h"
#include "shell/GameTexts.h"
#include "shell/Sprite.h"
#include "ui/DesignPixels.h"
#include "ui/HotArea.h"

using Ostrel::RefPtr;
using Ostrel::Graphics2D::String2D;

namespace {
constexpr u8 Layer = 0;
constexpr f32 TextScale = 0.7f;
constexpr u32 PlaceLabelText = 23;

struct Place {
    i32 x;
    i32 y;
};
// Design pixels, both axes scaled like x.
constexpr Place ShownPlaces[] = {{330, 27}, {185, 20}, {240, 20}, {250, 70},  {250, 120}, {355, 70},
                                 {355, 120}, {418, 52}, {418, 106}, {427, 70}, {427, 122}};
// x in design pixels, y in screen pixels.
constexpr Place ViewerPlaces[] = {{420, 395}, {361, 405}, {375, 450}};
// Screen pixels.
constexpr Place FramePlace = {680, 480};

// The text is a number for GameTexts::OtherText. The rectangle is measured from the view's left
// edge and from TopLine, scaled by Px across and Py down.
struct Tooltip {
    u32 text;
    i32 x, y, width, height;
};
// The areas do not overlap: in the block of four, 410 + 215 = 625 ends before the next column at
// 645, and in the pairs 340 + 110 = 450 is just where the neighbour begins.
constexpr Tooltip Tooltips[] = {{88, 410, 120, 215, 85}, {89, 410, 235, 215, 85}, {90, 645, 120, 215, 85},
                                {91, 645, 235, 215, 85}, {92, 340, 25, 110, 55},  {93, 450, 25, 140, 55},
                                {94, 715, 400, 110, 55}, {95, 825, 400, 140, 55}};

// The line the screen's lengths are measured down from: 300 pixels above the centre line.
f32 TopLine()
{
    return -Py(300);
}

void SetOnce(const RefPtr<String2D>& text, const std::u16string& value)
{
    SetScreenTextOnce(text.Get(), value);
}

RefPtr<String2D> MakeText(f32 x, f32 y)
{
    ScreenTextSpec spec;
    spec.font = GLayerManager::Instance()->MainFont();
    spec.scale = TextScale;
    spec.x = x;
    spec.y = y;
    return AddScreenText(Layer, spec);
}
} // namespace

DiplomacyInfoPanel::DiplomacyInfoPanel(Player* viewer, Player* shown, CampaignObjectives* objectives)
    : viewer_(viewer), shown_(shown), objectives_(objectives)
{
}

DiplomacyInfoPanel::~DiplomacyInfoPanel()
{
    viewer_ = nullptr;
    shown_ = nullptr;
    // The frame stands for the whole attached state, so a panel already detached is not detached
    // twice. Detaching does not read the two players cleared above.
    if (frame_)
        DetachFromLayer();
}

// 500 with a balance of 20 gives "500" and, on the next line, "+ 20". For -20 the sign text is a
// blank, because %d already writes the minus. A balance of zero counts as positive and reads "+
// 0".
std::u16string DiplomacyInfoPanel::TreasuryText(u16 treasury, i16 balance)
{
    return Ostrel::FormatWide(u"%d\n%ls %d", static_cast<i32>(treasury), balance >= 0 ? u"+" : u" ",
                              static_cast<i32>(balance));
}

void DiplomacyInfoPanel::AttachToLayer()
{
    const f32 left = GLayerManager::Instance()->ViewLeft();
    for (u8 i = 0; i < ShownFieldCount; ++i)
        shownTexts_[i] = MakeText(left + DesignX(ShownPlaces[i].x), TopLine() + DesignX(ShownPlaces[i].y));
    for (u8 i = 0; i < ViewerFieldCount; ++i)
        viewerTexts_[i] = MakeText(left + DesignX(ViewerPlaces[i].x), TopLine() + Py(ViewerPlaces[i].y));
    CreateFrame();
    // The refreshes come after the texts are made, since they return at once when there are none.
    RefreshShownPlayer();
    RefreshViewer();
    BuildHotAreas();
}

void DiplomacyInfoPanel::DetachFromLayer()
{
    RemoveFrame();
    ReleaseTexts();
    tooltips_.reset();
}

void DiplomacyInfoPanel::ReleaseTexts()
{
    for (RefPtr<String2D>& text : shownTexts_)
        RemoveScreenText(Layer, text);
    for (RefPtr<String2D>& text : viewerTexts_)
        RemoveScreenText(Layer, text);
}

void DiplomacyInfoPanel::SetShownPlayer(Player* shown)
{
    // Stored even while the panel is off screen, so a later AttachToLayer starts with this player.
    // It also has to come before FrameIdNow, which reads shown_.
    shown_ = shown;
    if (!frame_ && !shownTexts_[0])
        return; // not on screen
    // Called every frame the pointer rests on a row: the frame is made again only when it changes.
    if (!frame_ || FrameIdNow() != frameId_) {
        RemoveFrame();
        CreateFrame();
    }
    RefreshShownPlayer();
}

void DiplomacyInfoPanel::Refresh()
{
    RefreshViewer();
    RefreshShownPlayer();
}

u16 DiplomacyInfoPanel::FrameIdNow() const
{
    // State 1 is the one that counts as war. If either player is null the lookup is skipped and
    // the peace frame is used.
    const bool atWar = shown_ && viewer_ && AIManager::Instance()->GetDiplomaticState(viewer_->Index(), shown_->Index()) == 1;
    return atWar ? WarFrame : PeaceFrame;
}

void DiplomacyInfoPanel::CreateFrame()
{
    // Remembered so that SetShownPlayer can tell whether the picture still fits.
    frameId_ = FrameIdNow();
    frame_.reset(GAtlasManager::Instance()->MakeSprite(AtlasIds::Interface, frameId_, 0));
    frame_->Shape()->SetPosition(GLayerManager::Instance()->ViewLeft() + Px(FramePlace.x), TopLine() + Py(FramePlace.y));
    GLayerManager::Instance()->AddNode(Layer, frame_->Shape().Get());
}

void DiplomacyInfoPanel::RemoveFrame()
{
    // The node leaves the layer while the sprite that holds its shape still exists.
    if (frame_)
        GLayerManager::Instance()->RemoveNode(Layer, frame_->Shape().Get());
    frame_.reset();
}

void DiplomacyInfoPanel::RefreshShownPlayer()
{
    if (!shownTexts_[0])
        return;
    // With nobody to show, the texts stay on the layer but are emptied, so a later player can fill
    // them again.
    if (!shown_) {
        for (const RefPtr<String2D>& text : shownTexts_)
            SetOnce(text, u"");
        return;
    }
    CitiesManager* cities = CitiesManager::Instance();
    ArmiesManager* armies = ArmiesManager::Instance();
    const NationId nation = shown_->NationId();
    const GameTexts* texts = GameTexts::Instance();
    const char16_t* name = texts->NationName(nation);
    const char16_t* place = texts->OtherText(PlaceLabelText);
    // A nation without a record counts as having no cities.
    const PlayerCityRecord* record = cities->NationRecord(nation);
    // The order must match ShownField, because values[i] goes into shownTexts_[i]. The ranks count
    // from 0, so 1 is added and the leader shows as 1.
    const std::u16string values[ShownFieldCount] = {
        name ? name : u"",
        NumberText(static_cast<u16>(cities->TotalPopulation(nation))),
        NumberText(cities->Treasury(nation)),
        NumberText(static_cast<u8>(armies->ArmiesOf(nation).size())),
        NumberText(static_cast<u8>(record ? record->cities.size() : 0)),
        NumberText(static_cast<i32>(shown_->MilitaryStrength())),
        NumberText(cities->Score(nation)),
        place ? place : u"",
        place ? place : u"",
        NumberText(static_cast<i32>(armies->PlayerRank(shown_) + 1)),
        NumberText(cities->PlayerRank(shown_) + 1),
    };
    for (u8 i = 0; i < ShownFieldCount; ++i)
        SetOnce(shownTexts_[i], values[i]);
}

void DiplomacyInfoPanel::RefreshViewer()
{
    if (!viewerTexts_[0] || !viewer_)
        return;
    CitiesManager* cities = CitiesManager::Instance();
    const NationId nation = viewer_->NationId();
    const u16 upkeep = PlayersManager::Instance()->TurnUpkeep(viewer_);
    // Both operands are promoted to int before the subtraction, so an income of 300 and an upkeep
    // of 450 give -150 rather than a large unsigned number.
    const i16 balance = static_cast<i16>(static_cast<u16>(cities->TotalIncome(nation)) - upkeep);
    SetOnce(viewerTexts_[ViewerTreasury], TreasuryText(cities->Treasury(nation), balance));
    SetOnce(viewerTexts_[ViewerPopulation], NumberText(cities->TotalPopulation(nation)));
    // Without objectives the year reads "0 B.C.".
    SetOnce(viewerTexts_[Year], Ostrel::FormatWide(u"%d B.C.", static_cast<i32>(objectives_ ? objectives_->CurrentYear() : 0)));
}

void DiplomacyInfoPanel::BuildHotAreas()
{
    tooltips_ = std::make_unique<HotAreaSet>(1);
    const f32 left = GLayerManager::Instance()->ViewLeft();
    const GameTexts* texts = GameTexts::Instance();
    for (const Tooltip& tip : Tooltips) {
        const char16_t* text = texts->OtherText(tip.text);
        // A missing text becomes a single blank, so the area is still added and never gets a null
        // text.
        tooltips_->Add(new HotArea(left + Px(tip.x), TopLine() + Py(tip.y), Px(tip.width), Py(tip.height), text ? text : u" "),
                       nullptr, 0.0f, 0.0f);
    }
}

void DiplomacyInfoPanel::UpdateTooltip(f32 x, f32 y)
{
    // Before the areas are built there is nothing to hover over, and the call is ignored.
    if (tooltips_)
        tooltips_->UpdateCursorLabel(x, y);
}

// The field must be below ShownFieldCount, as the index is not checked. The result is a copy,
// empty if the text has not been made, so it stays valid when the text later changes.
std::u16string DiplomacyInfoPanel::ShownText(ShownField field) const
{
    return shownTexts_[field] ? std::u16string(shownTexts_[field]->GetText()) : std::u16string();
}

std::u16string DiplomacyInfoPanel::ViewerText(ViewerField field) const
{
    return viewerTexts_[field] ? std::u16string(viewerTexts_[field]->GetText()) : std::u16string();
}
