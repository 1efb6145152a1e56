/*
 * Lets one player give gold to another and shows beforehand what the gift does to their relation.
 * The constructor builds the widgets once and hides them; Open sets the two players, the limit and
 * the bars, then shows everything. The slider holds the chosen value: arrows, keys and wheel
 * change it through button clicks, and OnSliderChanged copies it to amount_ and calls Refresh. Pay
 * changes the relation and both treasuries, closes the panel and shows a card; it relies on an
 * earlier Open for its two players.
 */
#include "screens/TributePanel.h"

#include "ai/AIManager.h"
#include "campaign/CampaignManagers.h"
#include "core/WideFormat.h"
#include "scene2d/String2D.h"
#include "screens/DiplomacyScreen.h"
#include "screens/ScreenText.h"
#include "shell/GAtlasManager.h"
#include "shell/GInputManager.h"
#include "shell/GLayerManager.h"
#include "shell/GameTexts.h"
#include "shell/Sprite.h"
#include "ui/DesignPixels.h"
#include "ui/MenuSoundSlider.h"
#include "ui/MenuSprites.h"
#include "ui/BasicTextCard.h"
#include "ui/RUSureDialog.h"
#include "ui/TexButton.h"
#include "ui/UiFeedback.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

using Ostrel::RefPtr;
using Ostrel::Graphics2D::String2D;

namespace {
constexpr u16 ButtonFace = 29;
constexpr u16 ArrowFace = 32;
constexpr u16 TrackFrame = 44;
constexpr u16 KnobFrame = 45;
constexpr u32 OkText = 37;
constexpr u32 CancelText = 1;
constexpr u32 CentredInBox = 0x10 | 0x80;
constexpr u32 WrapWords = 0x01;
constexpr u32 GoldWord = 57;
// "Relation with X: now, with the tribute" and "You gave ...": message texts.
constexpr u32 RelationLineText = 120;
constexpr u32 PaidText = 121;
constexpr i32 MostRelationDecimals = 2;
constexpr f32 RelationLineScale = 0.8f;
constexpr i32 BarHeight = 16;
constexpr u32 WheelClicks = 10;
// The largest step the treasury's signed 16-bit change carries.
constexpr u32 LargestGoldStep = 32767;
} // namespace

TributePanel::TributePanel(u8 layer, DiplomacyScreen* owner) : owner_(owner), layer_(layer)
{
    GAtlasManager* atlases = GAtlasManager::Instance();
    // Half the frame lies on each side of zero, which centres it. X and Y add to this corner, so
    // it has to be set before the Make calls.
    originX_ = -Px(FrameWidth) / 2.0f;
    originY_ = -Py(FrameHeight) / 2.0f;
    frame_.reset(atlases->MakeSprite(AtlasIds::Interface, FrameId, 0));
    frame_->Shape()->SetSize(Px(FrameWidth), Py(FrameHeight));
    frame_->Shape()->SetPosition(originX_, originY_);
    GLayerManager::Instance()->AddNode(layer_, frame_->Shape().Get());
    MakeButtons();
    MakeTexts();
    MakeBars();
    // MakeSlider also attaches the two arrow buttons, so MakeButtons must have created them. Hide
    // touches all the widgets and therefore comes last.
    MakeSlider();
    Hide();
}

TributePanel::~TributePanel()
{
    // The graphics leave the layer here, while the members still own them; the unique_ptr members
    // are destroyed only after this body.
    for (TexButton* button : {ok_.get(), cancel_.get(), increment_.get(), decrement_.get()})
        button->ReleaseGraphics();
    slider_->ReleaseGraphics();
    GLayerManager* layers = GLayerManager::Instance();
    for (Sprite* sprite : {frame_.get(), relationBar_.get(), gainBar_.get()})
        layers->RemoveNode(layer_, sprite->Shape().Get());
    RemoveScreenText(layer_, title_);
    RemoveScreenText(layer_, amountText_);
    RemoveScreenText(layer_, amountCaption_);
    RemoveScreenText(layer_, relationLine_);
}

f32 TributePanel::X(i32 pixels) const
{
    return originX_ + Px(pixels);
}

f32 TributePanel::Y(i32 pixels) const
{
    return originY_ + Py(pixels);
}

void TributePanel::MakeButtons()
{
    const GameTexts* texts = GameTexts::Instance();
    const char16_t* okText = texts->ButtonText(OkText);
    const char16_t* cancelText = texts->ButtonText(CancelText);
    ok_ = std::make_unique<TexButton>(X(100), Y(256), okText ? okText : u"", BindCallback(this, &TributePanel::Pay));
    cancel_ = std::make_unique<TexButton>(X(265), Y(256), cancelText ? cancelText : u"", BindCallback(this, &TributePanel::Hide));
    increment_ = std::make_unique<TexButton>(X(420), Y(215), u"", BindCallback(this, &TributePanel::Increment));
    decrement_ = std::make_unique<TexButton>(X(50), Y(215), u"", BindCallback(this, &TributePanel::Decrement));
    const RefPtr<Ostrel::Font> font = GLayerManager::Instance()->MainFont();
    ok_->AttachToLayer(layer_, MakeButtonFace(), font);
    cancel_->AttachToLayer(layer_, MakeButtonFace(), font);
}

Sprite* TributePanel::MakeButtonFace()
{
    // The push-button face, narrowed to the room between OK (100 in), Cancel (265 in) and the
    // frame's lower edge.
    Sprite* face = GAtlasManager::Instance()->MakeSprite(AtlasIds::Interface, ButtonFace, 0);
    // OK spans 100 to 250 and Cancel 265 to 415, which leaves 15 pixels between them. Both end at
    // 256 + 40 = 296, inside the frame's height of 310.
    face->Shape()->SetSize(Px(ButtonWidth), Py(ButtonHeight));
    return face;
}

void TributePanel::MakeTexts()
{
    // One spec serves all four texts and keeps its values from one to the next, so each block sets
    // only what differs. The caption takes its y and height from the amount; the title, made
    // first, has a zero-sized box. Moving a block changes what it inherits.
    ScreenTextSpec spec;
    spec.font = GLayerManager::Instance()->MainFont();
    spec.layoutFlags = CentredInBox;
    spec.x = X(210);
    spec.y = Y(45);
    title_ = AddScreenText(layer_, spec);
    title_->SetText(u"Tribute");
    spec.x = X(160);
    spec.y = Y(160);
    spec.boxWidth = Px(200);
    spec.boxHeight = Py(35);
    amountText_ = AddScreenText(layer_, spec);
    // "Gold" left of the amount's box, and the relation the tribute buys above the bars.
    spec.x = X(30);
    spec.boxWidth = Px(125);
    amountCaption_ = AddScreenText(layer_, spec);
    const char16_t* gold = GameTexts::Instance()->OtherText(GoldWord);
    amountCaption_->SetText(gold ? gold : u"");
    spec.x = X(25);
    spec.y = Y(78);
    spec.boxWidth = Px(420);
    spec.boxHeight = Py(40);
    spec.scale = RelationLineScale;
    spec.layoutFlags = CentredInBox | WrapWords;
    relationLine_ = AddScreenText(layer_, spec);
}

void TributePanel::MakeBars()
{
    // Both bars start without size. Open gives them their height and the red bar its length;
    // Refresh places the green one.
    gainBar_ = std::make_unique<Sprite>(originX_, originY_, 0.0f, 0.0f);
    relationBar_ = std::make_unique<Sprite>(X(117), Y(136), 0.0f, 0.0f);
    gainBar_->GetMaterial()->background = {0, 255, 0, 255};
    relationBar_->GetMaterial()->background = {255, 0, 0, 255};
    GLayerManager::Instance()->AddNode(layer_, gainBar_->Shape().Get());
    GLayerManager::Instance()->AddNode(layer_, relationBar_->Shape().Get());
}

void TributePanel::MakeSlider()
{
    GAtlasManager* atlases = GAtlasManager::Instance();
    Sprite* track = atlases->MakeSprite(AtlasIds::Interface, TrackFrame, 0);
    track->Shape()->SetSize(Px(340), Py(35));
    // The range given here is only a start; Open sets it to 0 up to maximum_ before the panel is
    // shown.
    slider_ = std::make_unique<MenuSoundSlider>(X(90), Y(220), X(85), Y(220), Px(340), Py(20), -100.0f, 100.0f, 1.0f, 0.0f,
                                                BindCallback(this, &TributePanel::OnSliderChanged));
    slider_->AttachToLayer(layer_, track, atlases->MakeSprite(AtlasIds::Interface, KnobFrame, 0),
                           atlases->MakeSprite(AtlasIds::Interface, KnobFrame, 0));
    slider_->SetFocused(1);
    const RefPtr<Ostrel::Font> font = GLayerManager::Instance()->MainFont();
    Sprite* right = atlases->MakeSprite(AtlasIds::Interface, ArrowFace, 0);
    MenuSprites::FlipHorizontally(right);
    increment_->AttachToLayer(layer_, right, font);
    decrement_->AttachToLayer(layer_, atlases->MakeSprite(AtlasIds::Interface, ArrowFace, 0), font);
}

u16 TributePanel::RelationBarPixels(f32 relation)
{
    // Shifts -100..100 to 0..200 and scales that to 137 pixels, dropping the fraction: -100 gives
    // 0, 0 gives 68 (from 68.5) and 100 gives 137. The result is unsigned, so the relation must
    // not fall below -100.
    return static_cast<u16>(static_cast<i32>((relation + 100.0f) * RelationScale / 200.0f));
}

u16 TributePanel::GainBarPixels(f32 gain)
{
    // A gain is a difference, so it needs no shift: 50 points give 29 pixels (from 29.25).
    return static_cast<u16>(static_cast<i32>(gain * GainScale / 200.0f));
}

void TributePanel::Open(Player* payer, Player* receiver)
{
    payer_ = payer;
    receiver_ = receiver;
    amount_ = 0;
    AIManager* ai = AIManager::Instance();
    const u16 treasury = CitiesManager::Instance()->Treasury(payer->NationId());
    // Neither more than the payer has nor more than it takes to reach a relation of 100. With 300
    // gold and 450 needed, the slider ends at 300.
    maximum_ = std::min<u32>(treasury, ai->TributeNeededForRelation(payer->Index(), receiver->Index(), 100.0f));
    slider_->SetRange(0.0f, static_cast<f32>(maximum_), 0.0f);
    relationBar_->Shape()->SetSize(Px(RelationBarPixels(ai->GetRelation(payer->Index(), receiver->Index()))), Py(BarHeight));
    // Refresh hands the green bar's present height back to it, so the height has to be set here.
    gainBar_->Shape()->SetSize(0.0f, Py(BarHeight));
    open_ = 1;
    slider_->SetVisible(1);
    for (Sprite* sprite : {frame_.get(), relationBar_.get(), gainBar_.get()})
        sprite->Shape()->SetVisible(true);
    SetTextsVisible(true);
    for (TexButton* button : {ok_.get(), cancel_.get(), increment_.get(), decrement_.get()})
        button->SetEnabled(1);
    // Comes last, because the green bar is placed from the red bar's new width.
    Refresh();
}

std::u16string TributePanel::AmountText() const
{
    return Ostrel::FormatWide(u"%d/%d", static_cast<i32>(amount_), static_cast<i32>(maximum_));
}

i32 TributePanel::ShownRelation(f32 relation)
{
    // A plain cast would round negative relations up: -0.5 shows as -1 here, where a cast gives 0.
    return static_cast<i32>(std::floor(relation));
}

std::u16string TributePanel::RelationFigure(f32 relation, i32 decimals)
{
    // With one decimal, 12.37 becomes 123.7, then 123, then 12.3, while -12.37 goes down to -12.4.
    const f64 scale = std::pow(10.0, decimals);
    // Rounded down like the whole points; + 0.0 keeps "-0.0" off the screen.
    const f64 shown = std::floor(static_cast<f64>(relation) * scale) / scale + 0.0;
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", static_cast<int>(decimals), shown);
    return std::u16string(text, text + std::strlen(text));
}

TributePanel::RelationChange TributePanel::RelationFigures(f32 before, f32 after)
{
    // A small tribute moves the relation by less than a point (the gain shrinks with the
    // distance from neutral): the decimals it takes to show the move are shown, up to two,
    // which show any gain a single gold piece buys.
    i32 decimals = 0;
    // From 20.25 to 20.5 both read 20 without decimals, so one is added, and 20.2 against 20.5
    // ends the loop. Equal values skip it, so a tribute of nothing shows whole points.
    while (before != after && decimals < MostRelationDecimals &&
           RelationFigure(before, decimals) == RelationFigure(after, decimals))
        ++decimals;
    return {RelationFigure(before, decimals), RelationFigure(after, decimals)};
}

void TributePanel::Refresh()
{
    amountText_->SetText(AmountText().c_str());
    const f32 gain = payer_ && receiver_ ? AIManager::Instance()->TributeRelationGain(payer_->Index(), receiver_->Index(), amount_) : 0.0f;
    if (payer_ && receiver_) {
        const f32 relation = AIManager::Instance()->GetRelation(payer_->Index(), receiver_->Index());
        const char16_t* name = GameTexts::Instance()->NationName(receiver_->NationId());
        const RelationChange figures = RelationFigures(relation, relation + gain);
        relationLine_->SetText(GameTexts::Instance()
                                   ->MessageText(RelationLineText, name ? name : u"", figures.before.c_str(),
                                                 figures.after.c_str())
                                   .c_str());
    }
    const auto& relation = relationBar_->Shape();
    // The green bar starts where the red one ends: at a relation of 0 that is 68 pixels from the
    // red bar's left edge.
    gainBar_->Shape()->SetSize(Px(GainBarPixels(gain)), gainBar_->Shape()->Height());
    gainBar_->Shape()->SetPosition(relation->GetPosition().x + relation->Width(), relation->GetPosition().y);
}

void TributePanel::MoveGold(u8 payerNation, u8 receiverNation, u32 amount)
{
    CitiesManager* cities = CitiesManager::Instance();
    // 40000 gold goes as 32767 and then 7233. An amount of zero skips the loop.
    for (u32 left = amount; left > 0;) {
        const u32 step = std::min(left, LargestGoldStep);
        // Made signed before the minus, as negating the unsigned step would wrap round.
        cities->AddGold(payerNation, static_cast<i16>(-static_cast<i32>(step)), false);
        cities->AddGold(receiverNation, static_cast<i16>(step), false);
        left -= step;
    }
}

void TributePanel::Pay()
{
    AIManager* ai = AIManager::Instance();
    // Has to be read before PayTribute, so that the card can compare the relation on both sides of
    // the payment.
    const f32 before = ai->GetRelation(payer_->Index(), receiver_->Index());
    const u32 amount = amount_;
    ai->PayTribute(payer_->Index(), receiver_->Index(), amount);
    MoveGold(payer_->NationId(), receiver_->NationId(), amount);
    // Called once the tribute is paid and the gold moved, so that the screen behind the panel can
    // pick up the new values.
    owner_->RefreshAll();
    Hide();
    // Paying nothing closes the panel without a card. The relation is read again rather than taken
    // from the forecast in Refresh, so the card tells the actual outcome.
    if (amount > 0)
        ConfirmPayment(amount, before, ai->GetRelation(payer_->Index(), receiver_->Index()));
}

void TributePanel::ConfirmPayment(u32 amount, f32 before, f32 after) const
{
    const char16_t* name = GameTexts::Instance()->NationName(receiver_->NationId());
    const RelationChange figures = RelationFigures(before, after);
    const std::u16string text = GameTexts::Instance()->MessageText(PaidText, static_cast<i32>(amount), name ? name : u"",
                                                                  figures.before.c_str(), figures.after.c_str());
    RUSureDialog::Instance()->Show(new BasicTextCard(text.c_str(), GLayerManager::Instance()->MainFont()), 0, {}, {});
}

void TributePanel::SetTextsVisible(bool on)
{
    for (const RefPtr<String2D>& text : {title_, amountText_, amountCaption_, relationLine_})
        text->SetVisible(on);
}

void TributePanel::Hide()
{
    SetTextsVisible(false);
    open_ = 0;
    slider_->SetVisible(0);
    for (Sprite* sprite : {frame_.get(), relationBar_.get(), gainBar_.get()})
        sprite->Shape()->SetVisible(false);
    for (TexButton* button : {ok_.get(), cancel_.get(), increment_.get(), decrement_.get()})
        button->SetEnabled(0);
    // UpdateHover no longer runs once the panel is closed, so a highlight left on here would stay
    // lit.
    ok_->HideHighlight();
    cancel_->HideHighlight();
}

void TributePanel::Increment()
{
    // Goes through the slider, so that its value and amount_ agree. OnSliderChanged is called by
    // hand to bring the amount and the texts up to date.
    slider_->SetValue(slider_->Value() + 1.0f);
    OnSliderChanged();
}

void TributePanel::Decrement()
{
    slider_->SetValue(slider_->Value() - 1.0f);
    OnSliderChanged();
}

void TributePanel::OnSliderChanged()
{
    // The cast drops any fraction. Whole amounts come through exactly, since maximum_ is at most
    // 65535, well within what a 32-bit float holds exactly.
    amount_ = static_cast<u32>(slider_->Value());
    Refresh();
}

void TributePanel::HoverButton(TexButton* hovered, TexButton* other, f32 pulse)
{
    // Has to be asked before ShowHighlight: the button is still unlit only when the pointer has
    // just reached it, so the sound doesn't repeat while it stays there.
    if (!hovered->IsHighlighted())
        UiFeedback::PlayEffect(SoundButton1);
    hovered->ShowHighlight(pulse);
    other->HideHighlight();
}

void TributePanel::UpdateHover(f32 x, f32 y)
{
    const f32 pulse = pulse_.Advance();
    if (ok_->Contains(x, y)) {
        HoverButton(ok_.get(), cancel_.get(), pulse);
    } else if (cancel_->Contains(x, y)) {
        HoverButton(cancel_.get(), ok_.get(), pulse);
    } else {
        ok_->HideHighlight();
        cancel_->HideHighlight();
    }
}

bool TributePanel::HandleKeys()
{
    const GInputManager* input = GInputManager::Instance();
    struct KeyAction {
        u8 code;
        TexButton* button;
        u32 clicks;
    };
    // The table order is the priority: the first pressed code is handled and the others are passed
    // over in this call. Wheel up lowers the amount and wheel down raises it, ten clicks at a
    // time.
    const KeyAction actions[] = {{InputCode::Enter, ok_.get(), 1},          {InputCode::Escape, cancel_.get(), 1},
                                 {InputCode::Left, decrement_.get(), 1},     {InputCode::Right, increment_.get(), 1},
                                 {InputCode::WheelUp, decrement_.get(), WheelClicks}, {InputCode::WheelDown, increment_.get(), WheelClicks}};
    for (const KeyAction& action : actions) {
        if (!input->KeyPressed(action.code))
            continue;
        UiFeedback::PlayEffect(SoundButton2);
        for (u32 i = 0; i < action.clicks; ++i)
            action.button->Click();
        return true;
    }
    return false;
}

void TributePanel::HandlePointer()
{
    const GInputManager* input = GInputManager::Instance();
    const f32 x = input->pressPosition.x;
    const f32 y = input->pressPosition.y;
    // The press itself only makes a sound. OK and Cancel act on release, the slider while held,
    // and the arrows on both.
    if (input->PrimaryPressed()) {
        if (slider_->Contains(x, y) || increment_->Contains(x, y) || decrement_->Contains(x, y))
            UiFeedback::PlayEffect(SoundButton2);
    } else if (input->PrimaryReleased()) {
        if (ok_->Contains(x, y) || cancel_->Contains(x, y)) {
            UiFeedback::PlayEffect(SoundButton2);
            (ok_->Contains(x, y) ? ok_ : cancel_)->Click();
        } else if (increment_->Contains(x, y)) {
            increment_->Click();
        } else if (decrement_->Contains(x, y)) {
            decrement_->Click();
        }
    } else if (input->PrimaryHeld()) {
        if (slider_->Contains(x, y)) {
            slider_->OnPress(x, y, 1);
            slider_->Activate();
        } else if (increment_->Contains(x, y)) {
            // An arrow clicks on each held call and once more on release: three held calls and the
            // release move the amount by four.
            increment_->Click();
        } else if (decrement_->Contains(x, y)) {
            decrement_->Click();
        }
    }
}

bool TributePanel::HandleInput()
{
    if (!open_)
        return false;
    const GInputManager* input = GInputManager::Instance();
    // Runs before the keys and clicks, because they may hide the panel, and a later UpdateHover
    // could light again the highlights that Hide has cleared.
    UpdateHover(input->pointerPosition.x, input->pointerPosition.y);
    if (!HandleKeys())
        HandlePointer();
    // Also true when this very input closed the panel, so the caller doesn't take the same Escape
    // as unused.
    return true;
}
