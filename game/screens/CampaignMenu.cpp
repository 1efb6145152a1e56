/*
 * Builds and runs the side panel of the campaign map: four arrow buttons, a column of command
 * buttons, and texts for year, treasury and population. AttachToLayer creates the graphics, then
 * places them and sets up the tooltip areas; ReleaseGraphics undoes this using the remembered
 * layer. After attaching, SetCommand fills the command buttons and SetTurnInfo refreshes the
 * texts. HandleInput updates hover effects, tells the caller whether the pointer is over the
 * panel, and passes presses to the buttons. Arrow presses end in Step, which asks the owning
 * screen to cycle cities or armies.
 */
#include "screens/CampaignMenu.h"

#include "campaign/CampaignManagers.h"
#include "core/WideFormat.h"
#include "screens/CampaignMapScreen.h"
#include "screens/ScreenText.h"
#include "shell/GAtlasManager.h"
#include "shell/GInputManager.h"
#include "shell/GLayerManager.h"
#include "shell/GSoundManager.h"
#include "shell/GameTexts.h"
#include "shell/Sprite.h"
#include "ui/HotArea.h"
#include "ui/MenuSprites.h"
#include "ui/TexButton.h"
#include "ui/UiFeedback.h"

using Ostrel::RefPtr;
using Ostrel::Graphics2D::String2D;

namespace {
constexpr u16 PanelFrame = 39;
constexpr u16 ArrowFace = 1;
constexpr u16 ArrowHighlight = 2;
constexpr u16 CommandFace = 29;
constexpr u8 PointerCursor = 10;
constexpr f32 TextScale = 0.7f;
constexpr u32 TextFlags = 145; // word wrap, centred both ways
// How far the panel reaches past the right and the top edge (pixels).
constexpr i32 RightOverhang = 19;
constexpr i32 TopOverhang = 4;
constexpr u32 PopulationTooltip = 56;
constexpr u32 TreasuryTooltip = 99;

struct Offset {
    i32 x;
    i32 y;
};
// Pixels from the panel's corner.
constexpr Offset ArrowPlaces[] = {{130, 30}, {36, 30}, {130, 87}, {36, 87}}; // in button order
// Place of the first command button; Layout stacks the others below it.
constexpr Offset CommandPlace = {30, 320};
constexpr Offset PopulationPlace = {55, 180};
constexpr Offset TreasuryPlace = {55, 245};
constexpr Offset YearPlace = {55, 295};

// Drops the tail beyond length char16_t units and adds no ellipsis; a text of exactly that length
// stays whole.
std::u16string CutTo(std::u16string text, std::size_t length)
{
    if (text.size() > length)
        text.resize(length);
    return text;
}

void SetTextOnce(const RefPtr<String2D>& text, const std::u16string& value)
{
    SetScreenTextOnce(text.Get(), value);
}
} // namespace

// The arrow callbacks are bound to this object, so it must stay at the same address while the
// buttons live. Buttons from index 4 on start with an empty callback until SetCommand gives them
// one.
CampaignMenu::CampaignMenu(CampaignMapScreen& owner) : owner_(owner)
{
    const UiCallback arrows[] = {BindCallback(this, &CampaignMenu::OnPreviousCity), BindCallback(this, &CampaignMenu::OnNextCity),
                                 BindCallback(this, &CampaignMenu::OnPreviousArmy), BindCallback(this, &CampaignMenu::OnNextArmy)};
    for (u8 i = 0; i < ButtonCount; ++i)
        buttons_[i] = std::make_unique<TexButton>(0.0f, 0.0f, u" ", i < 4 ? arrows[i] : UiCallback{});
}

CampaignMenu::~CampaignMenu()
{
    if (IsAttached())
        ReleaseGraphics();
}

// Needs a released menu: attaching twice would replace panel_ while the old node was still on the
// layer.
void CampaignMenu::AttachToLayer(u8 layer)
{
    layer_ = layer;
    GAtlasManager* atlases = GAtlasManager::Instance();
    GLayerManager* layers = GLayerManager::Instance();
    panel_.reset(atlases->MakeSprite(AtlasIds::Interface, PanelFrame, 0));
    layers->AddNode(layer, panel_->Shape().Get());
    // Each arrow gets its own face and highlight, so mirroring the two "previous" arrows leaves
    // the "next" ones as drawn.
    for (u8 i : {PreviousArmy, NextArmy, PreviousCity, NextCity}) {
        Sprite* face = atlases->MakeSprite(AtlasIds::Interface, ArrowFace, 0);
        Sprite* highlight = atlases->MakeSprite(AtlasIds::Interface, ArrowHighlight, 0);
        if (i == PreviousArmy || i == PreviousCity) {
            MenuSprites::FlipHorizontally(face);
            MenuSprites::FlipHorizontally(highlight);
        }
        buttons_[i]->AttachToLayer(layer, face, layers->MainFont());
        buttons_[i]->SetHighlightSprite(highlight);
    }
    for (u8 i = EndTurn; i < ButtonCount; ++i) {
        buttons_[i]->AttachToLayer(layer, atlases->MakeSprite(AtlasIds::Interface, CommandFace, 0), layers->MainFont());
        // Command buttons stay disabled until SetCommand gives them a text and an action.
        buttons_[i]->SetEnabled(0);
    }
    CreateTexts();
    // Layout dereferences the panel and the three texts, so it has to follow their creation.
    Layout();
    BuildHotAreas();
}

void CampaignMenu::ReleaseGraphics()
{
    ReleaseTexts();
    for (const auto& button : buttons_)
        button->ReleaseGraphics();
    // The node is removed while panel_ still owns the sprite, because the shape is reached through
    // it.
    if (panel_)
        GLayerManager::Instance()->RemoveNode(layer_, panel_->Shape().Get());
    panel_.reset();
    hotAreas_.reset();
}

// Call this after AttachToLayer, which disables the command buttons again. A null text becomes an
// empty label, and button is used as an index without a range check.
void CampaignMenu::SetCommand(u8 button, const char16_t* text, UiCallback callback)
{
    buttons_[button]->SetText(text ? text : u"");
    buttons_[button]->SetCallback(std::move(callback));
    buttons_[button]->SetEnabled(1);
}

RefPtr<String2D> CampaignMenu::MakeText(i32 width, i32 height)
{
    GLayerManager* layers = GLayerManager::Instance();
    RefPtr<String2D> text = new String2D();
    text->SetFont(layers->MainFont());
    text->SetColour({255, 255, 255, 255});
    text->SetText(u"");
    text->SetScale(TextScale, TextScale);
    // The box is divided by the scale so that it measures the wanted size once scaled: 120 pixels
    // become about 171, and 171 times 0.7 is 120 again.
    text->SetBox(layers->PixelsToWorldX(width) / TextScale, layers->PixelsToWorldY(height) / TextScale);
    text->SetLayoutFlags(TextFlags);
    layers->AddNode(layer_, text.Get());
    return text;
}

void CampaignMenu::CreateTexts()
{
    year_ = MakeText(120, 28);
    treasury_ = MakeText(100, 56);
    population_ = MakeText(100, 28);
}

void CampaignMenu::ReleaseTexts()
{
    GLayerManager* layers = GLayerManager::Instance();
    for (RefPtr<String2D>* text : {&year_, &treasury_, &population_}) {
        // Skipping null texts lets this run again after a release; each node leaves the layer
        // before its reference is dropped.
        if (*text)
            layers->RemoveNode(layer_, text->Get());
        *text = nullptr;
    }
}

void CampaignMenu::Layout()
{
    const GLayerManager* layers = GLayerManager::Instance();
    const auto px = [layers](i32 n) { return layers->PixelsToWorldX(n); };
    const auto py = [layers](i32 n) { return layers->PixelsToWorldY(n); };
    const f32 panelWidth = GAtlasManager::Instance()->FrameSize(AtlasIds::Interface, PanelFrame).x;
    // The panel's right edge lands 19 pixels beyond the view, and its top edge 4 pixels above it.
    // Everything placed below is measured from this corner.
    originX_ = layers->ViewRight() - panelWidth + px(RightOverhang);
    originY_ = layers->ViewTopEdge() - py(TopOverhang);
    panel_->Shape()->SetPosition(originX_, originY_);
    for (u8 i = 0; i < 4; ++i)
        buttons_[i]->SetPosition(originX_ + px(ArrowPlaces[i].x), originY_ + py(ArrowPlaces[i].y));
    const f32 pitch = GAtlasManager::Instance()->FrameSize(AtlasIds::Interface, CommandFace).y;
    // Rows are one button frame high, so the command at EndTurn + 2 sits two frame heights below
    // CommandPlace.
    for (u8 i = EndTurn; i < ButtonCount; ++i)
        buttons_[i]->SetPosition(originX_ + px(CommandPlace.x), originY_ + py(CommandPlace.y) + (i - EndTurn) * pitch);
    population_->SetPosition(originX_ + px(PopulationPlace.x), originY_ + py(PopulationPlace.y));
    treasury_->SetPosition(originX_ + px(TreasuryPlace.x), originY_ + py(TreasuryPlace.y));
    year_->SetPosition(originX_ + px(YearPlace.x), originY_ + py(YearPlace.y));
}

// Areas are measured from the view's corner, not the panel's, so moving the panel means adjusting
// them too. They run from 140 to 5 pixels short of the right edge. The population text starts at
// 180 - 4 = 176, inside 135 to 203; the treasury text starts at 241, inside 204 to 292.
void CampaignMenu::BuildHotAreas()
{
    const GLayerManager* layers = GLayerManager::Instance();
    const GameTexts* texts = GameTexts::Instance();
    const f32 x = layers->ViewRight() - layers->PixelsToWorldX(140);
    const f32 top = layers->ViewTopEdge();
    hotAreas_ = std::make_unique<HotAreaSet>(1);
    const auto add = [&](i32 y, i32 height, u32 tooltip) {
        const char16_t* text = texts->OtherText(tooltip);
        hotAreas_->Add(new HotArea(x, top + layers->PixelsToWorldY(y), layers->PixelsToWorldX(135),
                                   layers->PixelsToWorldY(height), text ? text : u" "),
                       nullptr, 0.0f, 0.0f);
    };
    add(135, 68, PopulationTooltip);
    add(204, 88, TreasuryTooltip);
}

std::u16string CampaignMenu::YearText(u16 year)
{
    return CutTo(Ostrel::FormatWide(u"%d B.C.", static_cast<i32>(year)), TurnTextLength);
}

// Zero counts as income and gets a plus. A treasury of 500, cap 1000 and net 25 give "500/1000"
// above "+ 25"; a net of -25 brings its own minus from %d, so the sign slot holds a space.
std::u16string CampaignMenu::TreasuryText(u16 treasury, u16 cap, i16 netIncome)
{
    const char16_t* sign = netIncome >= 0 ? u"+" : u" ";
    return CutTo(Ostrel::FormatWide(u"%d/%d\n %ls %d", static_cast<i32>(treasury), static_cast<i32>(cap), sign,
                                    static_cast<i32>(netIncome)),
                 TreasuryTextLength);
}

void CampaignMenu::SetTurnInfo(u16 year, NationId nation)
{
    CitiesManager* cities = CitiesManager::Instance();
    PlayersManager* players = PlayersManager::Instance();
    SetTextOnce(year_, YearText(year));
    const u16 population = static_cast<u16>(cities->TotalPopulation(nation));
    SetTextOnce(population_, CutTo(Ostrel::FormatWide(u"%d", static_cast<i32>(population)), TurnTextLength));
    Player* player = players->PlayerByNation(nation);
    // A nation without a player has no upkeep to subtract.
    const u16 upkeep = player ? players->TurnUpkeep(player) : 0;
    // The subtraction is done in int, so upkeep above income comes out negative: 100 - 130 gives
    // -30. The shown value is right for nets from -32768 to 32767.
    const i16 net = static_cast<i16>(static_cast<u16>(cities->TotalIncome(nation)) - upkeep);
    SetTextOnce(treasury_, TreasuryText(cities->Treasury(nation), cities->TreasuryCapOf(nation), net));
}

void CampaignMenu::UpdateHover(f32 x, f32 y)
{
    // Advanced once per call and shared, so the highlight pulse does not depend on the number of
    // buttons.
    const f32 pulse = pulse_.Advance();
    for (const auto& button : buttons_) {
        if (button->Contains(x, y)) {
            // Tested before ShowHighlight, so the sound plays on entering a button and not on
            // every update while the pointer rests there.
            if (!button->IsHighlighted())
                UiFeedback::PlayEffect(SoundButton1);
            button->ShowHighlight(pulse);
        } else {
            button->HideHighlight();
        }
    }
    if (hotAreas_)
        hotAreas_->UpdateCursorLabel(x, y);
}

// Returns true whenever the pointer is over the panel, pressed or not, so the caller can keep that
// input from the map. Hover and the panel test use the input manager's pointer position, while
// clicks are matched against x and y.
bool CampaignMenu::HandleInput(f32 x, f32 y)
{
    if (!IsAttached())
        return false;
    const GInputManager* input = GInputManager::Instance();
    // Runs before the panel test so that highlights also go out when the pointer leaves the panel.
    UpdateHover(input->pointerPosition.x, input->pointerPosition.y);
    if (!IsPointerOverPanel())
        return false;
    if (!input->PrimaryPressed())
        return true;
    // The loop does not stop at a hit, so buttons overlapping at this point would each be clicked.
    for (const auto& button : buttons_) {
        if (button->Contains(x, y)) {
            UiFeedback::PlayEffect(SoundButton2);
            button->Click();
        }
    }
    return true;
}

// Besides answering, this sets the pointer cursor while over the panel. Edges count as inside, and
// without a panel the answer is false.
bool CampaignMenu::IsPointerOverPanel() const
{
    if (!panel_)
        return false;
    GInputManager* input = GInputManager::Instance();
    const Ostrel::Vector2 at = input->pointerPosition;
    const auto& shape = panel_->Shape();
    const Ostrel::Vector2 corner = shape->GetPosition();
    const bool over = corner.x <= at.x && at.x <= corner.x + shape->Width() && corner.y <= at.y &&
                      at.y <= corner.y + shape->Height();
    if (over)
        input->SetCursor(PointerCursor);
    return over;
}

// Shared end of the four arrow callbacks; the sound plays whether or not the owner found anything
// to cycle to.
void CampaignMenu::Step(bool cities, bool forward)
{
    if (cities)
        owner_.CycleCity(forward);
    else
        owner_.CycleArmy(forward);
    UiFeedback::PlayEffect(SoundButton3);
}

void CampaignMenu::OnPreviousCity() { Step(true, false); }
void CampaignMenu::OnNextCity() { Step(true, true); }
void CampaignMenu::OnPreviousArmy() { Step(false, false); }
void CampaignMenu::OnNextArmy() { Step(false, true); }
