#pragma once
// The side menu of the campaign map: a panel in the top-right corner with four arrow buttons that
// step through the current player's cities and armies, six command buttons below them (end turn,
// diplomacy, status, options, save, exit), the current human player's population, treasury with
// net income and the year, two tooltips over those texts, and a pulsing highlight on the button
// under the pointer. The menu never changes screens itself: the command buttons do what the map
// screen gives them, and the arrows ask the map screen to cycle.
#include "campaign/CampaignIds.h"
#include "core/RefPtr.h"
#include "core/Types.h"
#include "scene2d/String2D.h"
#include "ui/HighlightPulse.h"
#include "ui/UiCallback.h"

#include <array>
#include <memory>
#include <string>

class CampaignMapScreen;
class HotAreaSet;
class Sprite;
class TexButton;

class CampaignMenu {
public:
    // The buttons in member order: the arrows, then the six commands.
    enum Button : u8 {
        PreviousCity,
        NextCity,
        PreviousArmy,
        NextArmy,
        EndTurn,
        Diplomacy,
        Status,
        Options,
        Save,
        Exit,
        ButtonCount
    };
    // The longest treasury text: "65535/65535\n + -32768" and the like.
    static constexpr std::size_t TreasuryTextLength = 21;
    static constexpr std::size_t TurnTextLength = 19;

    explicit CampaignMenu(CampaignMapScreen& owner);
    virtual ~CampaignMenu();
    CampaignMenu(const CampaignMenu&) = delete;
    CampaignMenu& operator=(const CampaignMenu&) = delete;

    // Builds panel, buttons, texts and tooltips on the layer; the command buttons stay hidden and
    // inert until their setters run.
    void AttachToLayer(u8 layer);
    void ReleaseGraphics();
    bool IsAttached() const { return panel_ != nullptr; }

    // Label, action, and the button shown.
    void SetEndTurnButton(const char16_t* text, UiCallback callback) { SetCommand(EndTurn, text, std::move(callback)); }
    void SetDiplomacyButton(const char16_t* text, UiCallback callback) { SetCommand(Diplomacy, text, std::move(callback)); }
    void SetStatusButton(const char16_t* text, UiCallback callback) { SetCommand(Status, text, std::move(callback)); }
    void SetOptionsButton(const char16_t* text, UiCallback callback) { SetCommand(Options, text, std::move(callback)); }
    void SetSaveButton(const char16_t* text, UiCallback callback) { SetCommand(Save, text, std::move(callback)); }
    void SetExitButton(const char16_t* text, UiCallback callback) { SetCommand(Exit, text, std::move(callback)); }

    // The year, the nation's population and its treasury, cap and net income.
    void SetTurnInfo(u16 year, NationId nation);
    static std::u16string YearText(u16 year);
    static std::u16string TreasuryText(u16 treasury, u16 cap, i16 netIncome);

    // The pointer of this frame; (x, y) is where the last button event happened. True when the
    // pointer is over the panel: the map does nothing with it this frame.
    bool HandleInput(f32 x, f32 y);
    // The pointer lies on the panel (edges included); the cursor then becomes the plain pointer.
    bool IsPointerOverPanel() const;

    void OnPreviousCity();
    void OnNextCity();
    void OnPreviousArmy();
    void OnNextArmy();

    TexButton* ButtonAt(u8 index) const { return buttons_[index].get(); }
    Sprite* Panel() const { return panel_.get(); }
    const Ostrel::RefPtr<Ostrel::Graphics2D::String2D>& Year() const { return year_; }
    const Ostrel::RefPtr<Ostrel::Graphics2D::String2D>& Treasury() const { return treasury_; }
    const Ostrel::RefPtr<Ostrel::Graphics2D::String2D>& Population() const { return population_; }
    f32 Pulse() const { return pulse_.value; }

    // The tooltip areas; null while the graphics are not built.
    const HotAreaSet* TooltipAreas() const { return hotAreas_.get(); }

private:
    void SetCommand(u8 button, const char16_t* text, UiCallback callback);
    // An arrow: the player's next or previous city or army, and its sound.
    void Step(bool cities, bool forward);
    void UpdateHover(f32 x, f32 y);
    void CreateTexts();
    void ReleaseTexts();
    void BuildHotAreas();
    void Layout();
    Ostrel::RefPtr<Ostrel::Graphics2D::String2D> MakeText(i32 width, i32 height);

    CampaignMapScreen& owner_;
    u8 layer_ = 0;
    std::unique_ptr<Sprite> panel_;
    Ostrel::RefPtr<Ostrel::Graphics2D::String2D> year_;
    Ostrel::RefPtr<Ostrel::Graphics2D::String2D> treasury_;
    Ostrel::RefPtr<Ostrel::Graphics2D::String2D> population_;
    std::array<std::unique_ptr<TexButton>, ButtonCount> buttons_;
    std::unique_ptr<HotAreaSet> hotAreas_;
    f32 originX_ = 0.0f;
    f32 originY_ = 0.0f;
    HighlightPulse pulse_;
};
