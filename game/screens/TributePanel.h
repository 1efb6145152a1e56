#pragma once
// The diplomacy screen's modal tribute panel: the relation with the receiver as a red bar, the
// gain the chosen amount buys as a green bar after it, the amount as "chosen/largest", a slider
// with arrows on either side, and OK (pay) and Cancel. While open it takes every input.
#include "core/RefPtr.h"
#include "core/Types.h"
#include "ui/HighlightPulse.h"

#include <memory>
#include <string>

namespace Ostrel::Graphics2D {
class String2D;
}
class DiplomacyScreen;
class MenuSoundSlider;
class Player;
class Sprite;
class TexButton;

class TributePanel {
public:
    static constexpr u16 FrameId = 51;
    // The frame's size on screen (pixels): room for the buttons 256 down and the right arrow 420
    // across.
    static constexpr i32 FrameWidth = 470;
    static constexpr i32 FrameHeight = 310;
    // OK and Cancel stand 165 pixels apart, 256 pixels down the frame: their faces are shown
    // narrower and lower than the push-button picture, so that they stand apart and inside the
    // frame's border.
    static constexpr i32 ButtonWidth = 150;
    static constexpr i32 ButtonHeight = 40;
    // Pixel lengths of the whole relation scale on each bar.
    static constexpr u32 RelationScale = 137;
    static constexpr u32 GainScale = 117;

    TributePanel(u8 layer, DiplomacyScreen* owner);
    ~TributePanel();
    TributePanel(const TributePanel&) = delete;
    TributePanel& operator=(const TributePanel&) = delete;

    void Open(Player* payer, Player* receiver);
    // False while closed; true (the input is used) whenever open.
    bool HandleInput();
    void Hide();
    void Pay();
    void Increment();
    void Decrement();
    void OnSliderChanged();
    void Refresh();
    void UpdateHover(f32 x, f32 y);

    // Moves gold from one nation's treasury to another's in steps the treasury's signed 16-bit
    // changes can carry; the payer is charged the whole amount, the receiver keeps what its cap
    // allows.
    static void MoveGold(u8 payerNation, u8 receiverNation, u32 amount);
    // Bar lengths in pixels.
    static u16 RelationBarPixels(f32 relation);
    static u16 GainBarPixels(f32 gain);

    bool IsOpen() const { return open_ != 0; }
    u32 Amount() const { return amount_; }
    u32 Maximum() const { return maximum_; }
    std::u16string AmountText() const;
    MenuSoundSlider* Slider() const { return slider_.get(); }
    TexButton* OkButton() const { return ok_.get(); }
    TexButton* CancelButton() const { return cancel_.get(); }
    TexButton* IncrementButton() const { return increment_.get(); }
    TexButton* DecrementButton() const { return decrement_.get(); }
    Sprite* FrameSprite() const { return frame_.get(); }
    const Ostrel::RefPtr<Ostrel::Graphics2D::String2D>& Title() const { return title_; }
    const Ostrel::RefPtr<Ostrel::Graphics2D::String2D>& AmountLabel() const { return amountText_; }
    // What the amount is and what it buys: the word beside the amount and the relation line
    // above the bars (now, and with the chosen tribute).
    const Ostrel::RefPtr<Ostrel::Graphics2D::String2D>& AmountCaption() const { return amountCaption_; }
    const Ostrel::RefPtr<Ostrel::Graphics2D::String2D>& RelationLine() const { return relationLine_; }
    // The relation as the diplomacy screen prints it (whole points, rounded down).
    static i32 ShownRelation(f32 relation);
    // The relation before and after a tribute as the panel and the payment's card print them:
    // whole points when they differ there, else with the decimals (up to two) that show the move.
    struct RelationChange {
        std::u16string before;
        std::u16string after;
    };
    static RelationChange RelationFigures(f32 before, f32 after);
    // The relation rounded down to that many decimals.
    static std::u16string RelationFigure(f32 relation, i32 decimals);
    Sprite* RelationBar() const { return relationBar_.get(); }
    Sprite* GainBar() const { return gainBar_.get(); }

private:
    f32 X(i32 pixels) const;
    f32 Y(i32 pixels) const;
    void MakeButtons();
    static Sprite* MakeButtonFace();
    void MakeTexts();
    void MakeBars();
    void MakeSlider();
    bool HandleKeys();
    void HandlePointer();
    void HoverButton(TexButton* hovered, TexButton* other, f32 pulse);
    void SetTextsVisible(bool on);
    // A card telling what the paid tribute did to the relation.
    void ConfirmPayment(u32 amount, f32 before, f32 after) const;

    Player* payer_ = nullptr;
    Player* receiver_ = nullptr;
    DiplomacyScreen* owner_;
    u32 maximum_ = 0;
    u32 amount_ = 0;
    std::unique_ptr<MenuSoundSlider> slider_;
    std::unique_ptr<TexButton> increment_;
    std::unique_ptr<TexButton> decrement_;
    std::unique_ptr<TexButton> ok_;
    std::unique_ptr<TexButton> cancel_;
    std::unique_ptr<Sprite> frame_;
    Ostrel::RefPtr<Ostrel::Graphics2D::String2D> title_;
    Ostrel::RefPtr<Ostrel::Graphics2D::String2D> amountText_;
    Ostrel::RefPtr<Ostrel::Graphics2D::String2D> amountCaption_;
    Ostrel::RefPtr<Ostrel::Graphics2D::String2D> relationLine_;
    f32 originX_ = 0.0f;
    f32 originY_ = 0.0f;
    u8 open_ = 0;
    u8 layer_;
    std::unique_ptr<Sprite> relationBar_;
    std::unique_ptr<Sprite> gainBar_;
    HighlightPulse pulse_;
};
