/*
 * Builds and runs a single menu row. Its bars are sprite groups pieced together from atlas frames,
 * its texts are separate shapes, and the two kinds go to different scenes. BuildGraphics has to
 * come before attaching and positioning, and a row already in the scenes must be detached before
 * it is built again. The flags decide both the look and what a choice does, while virtual calls
 * let the byte variant supply its own callbacks.
 */
#include "ui/ContextMenuOption.h"

#include "shell/Sprite.h"
#include "shell/SpriteGroup.h"
#include "ui/MenuSprites.h"
#include "ui/UiFeedback.h"

#include <functional>

using Ostrel::RefPtr;
using Ostrel::Graphics2D::Scene2D;
using Ostrel::Graphics2D::String2D;
using namespace ContextMenuFlags;

namespace {
constexpr u32 TextFlags = 0x88;  // left-aligned, centred vertically in the box
constexpr u32 ValueFlags = 0xA0; // right-aligned, centred vertically

RefPtr<String2D> MakeText(const RefPtr<Ostrel::Font>& font, const char16_t* text, u32 layoutFlags)
{
    RefPtr<String2D> shape(new String2D());
    shape->SetFont(font);
    shape->SetText(text);
    shape->SetLayoutFlags(layoutFlags);
    return shape;
}

f32 LaidOutWidth(String2D& text)
{
    // The width is only current after layout, so a text changed since then is laid out first.
    if (text.IsLayoutDirty())
        text.UpdateLayout();
    return text.TextWidth();
}

void MirrorHorizontally(Sprite* sprite)
{
    if (!sprite)
        return;
    const auto rect = sprite->Shape()->GetTextureRect();
    // Swapping u0 and u1 flips the picture inside an unchanged quad, so one cap frame serves both
    // ends of a bar.
    sprite->Shape()->SetTextureRect(rect.u1, rect.v0, rect.u0, rect.v1);
}
} // namespace

ContextMenuOption::ContextMenuOption(const RefPtr<Ostrel::Font>& font, const char16_t* text, const char16_t* valueText,
                                     UiCallback action, UiCallback hover, u8 flags)
    : text_(MakeText(font, text, TextFlags))
    , action_(std::move(action))
    , hover_(std::move(hover))
    , flags_(flags)
{
    // Null means no value at all. An empty string still creates a shape, and GetWidth then adds
    // the gap for it.
    if (valueText)
        valueText_ = MakeText(font, valueText, ValueFlags);
}

// Deleting the groups does not take their shapes out of a scene; DetachFromScenes has to do that
// beforehand.
ContextMenuOption::~ContextMenuOption()
{
    delete background_;
    delete highlight_;
}

void ContextMenuOption::RunHoverIfAny()
{
    if (Has(HasHover) && HasHoverFunction())
        RunHover();
}

// The hover callback runs on every call with on, even if the row was selected already. A path row
// keeps its highlight hidden, and before BuildGraphics there is none to show.
void ContextMenuOption::SetSelected(bool on)
{
    SetFlag(Selected, on);
    if (!Has(SubmenuOpen) && highlight_)
        highlight_->SetVisible(on ? 1 : 0);
    if (on)
        RunHoverIfAny();
}

u32 ContextMenuOption::Activate()
{
    // With flags 4 the first call only selects, making them 6, and answers StayOpen; the second
    // runs the action and answers Close. Starting from 5, with KeepOpen, the second answers
    // StayOpen too. A label stops here each time.
    if (!Has(HasAction) || !Has(Selected)) {
        UiFeedback::PlayEffect(SoundButton2);
        SetFlag(Selected, true);
        RunHoverIfAny();
        return StayOpen;
    }
    if (HasActionFunction())
        RunAction();
    return Has(KeepOpen) ? StayOpen : Close;
}

// Unlike Activate this does not ask for the row to be selected, but it runs only actions that keep
// the menus open.
void ContextMenuOption::Execute()
{
    UiFeedback::PlayEffect(SoundPage);
    if (HasActionFunction() && Has(KeepOpen) && Has(HasAction))
        RunAction();
}

f32 ContextMenuOption::GetWidth()
{
    f32 width = LaidOutWidth(*text_);
    // Both texts share one box, so the gap keeps the right-aligned value off the label: 120 and 30
    // with a gap of 10 need 160.
    if (valueText_)
        width += MenuSprites::Dx(10) + LaidOutWidth(*valueText_);
    return width;
}

void ContextMenuOption::SetPosition(f32 x, f32 y)
{
    text_->SetPosition(x, y);
    if (valueText_)
        valueText_->SetPosition(x, y);
    // The bar starts one cap to the left, which puts the text at the start of the middle part.
    // Frame 23 gives the shift for background and highlight alike.
    const f32 barX = x - MenuSprites::InterfaceFrameWidth(23);
    if (background_)
        background_->SetPosition(barX, y);
    if (highlight_)
        highlight_->SetPosition(barX, y);
}

void ContextMenuOption::BuildBar(SpriteGroup& group, u16 cap, u16 middle, f32 middleStep, f32 width)
{
    group.AddRight(MenuSprites::MakeInterfaceSprite(cap));
    f32 sum = 0.0f;
    // For width 100 and step 40 the sum goes 40, 80, 120, and the third piece is cut to 40 - 20 =
    // 20. A step of zero or less adds no middle pieces, where the loop would otherwise never end.
    while (sum < width && middleStep > 0.0f) {
        Sprite* piece = MenuSprites::MakeInterfaceSprite(middle);
        sum += middleStep;
        if (piece && sum > width)
            piece->Shape()->SetSize(middleStep - (sum - width), piece->Shape()->Height());
        group.AddRight(piece);
    }
    Sprite* end = MenuSprites::MakeInterfaceSprite(cap);
    MirrorHorizontally(end);
    group.AddRight(end);
}

void ContextMenuOption::BuildGraphics(f32 width)
{
    width_ = width;
    delete highlight_;
    // The new group starts at the origin, so SetPosition must follow every build.
    highlight_ = new SpriteGroup(0.0f, 0.0f);
    BuildBar(*highlight_, 23, 24, MenuSprites::InterfaceFrameWidth(24), width);
    for (u8 i = 0; i < highlight_->Count(); ++i)
        MenuSprites::SetUpHighlight(highlight_->SpriteAt(i), 0, 255, 0, 51);
    highlight_->SetVisible(Has(Selected) ? 1 : 0);

    Ostrel::Colour colour{255, 255, 255, 255};
    u8 style = 0;
    // An open submenu outranks the other looks: HasAction with Greyed (20) is grey on the label
    // bar, but with SubmenuOpen added (52) it turns green on the active bar.
    if (Has(SubmenuOpen)) {
        colour = {0, 255, 0, 255};
        highlight_->SetVisible(0);
    } else if (!Has(HasAction) || Has(Greyed)) {
        colour = {155, 155, 155, 220};
        style = 2;
    }
    text_->SetColour(colour);
    if (valueText_)
        valueText_->SetColour(colour);
    BuildBackground(style);

    const f32 rowHeight = MenuSprites::InterfaceFrameHeight(24);
    text_->SetBox(width, rowHeight);
    if (valueText_)
        valueText_->SetBox(width, rowHeight);
}

void ContextMenuOption::BuildBackground(u8 style)
{
    if (!background_)
        background_ = new SpriteGroup(0.0f, 0.0f);
    // The group is reused, so old pieces must go or each rebuild would lengthen the bar. The new
    // length is width_, which BuildGraphics sets beforehand.
    background_->Clear();
    // Both styles count by frame 28's width, so BuildBar takes a frame 14 piece to be that wide as
    // well.
    const f32 step = MenuSprites::InterfaceFrameWidth(28);
    if (style <= 1)
        BuildBar(*background_, 27, 28, step, width_);
    else if (style == 2)
        BuildBar(*background_, 13, 14, step, width_);
}

// Attaching and detaching share this walk, so they reach the same shapes as long as the bars are
// not rebuilt in between.
void ContextMenuOption::ForEachShape(const std::function<void(Ostrel::Graphics2D::IComponent2D*, bool text)>& apply)
{
    for (SpriteGroup* group : {background_, highlight_})
        if (group)
            for (u8 i = 0; i < group->Count(); ++i)
                if (Sprite* sprite = group->SpriteAt(i))
                    apply(sprite->Shape().Get(), false);
    apply(text_.Get(), true);
    if (valueText_)
        apply(valueText_.Get(), true);
}

void ContextMenuOption::AttachToScenes(const RefPtr<Scene2D>& textScene, const RefPtr<Scene2D>& spriteScene)
{
    ForEachShape([&](Ostrel::Graphics2D::IComponent2D* shape, bool text) {
        // A missing scene is skipped, so a row can be handled before SetUp or after Reset.
        if (Scene2D* scene = text ? textScene.Get() : spriteScene.Get())
            scene->Add(shape);
    });
}

void ContextMenuOption::DetachFromScenes(const RefPtr<Scene2D>& textScene, const RefPtr<Scene2D>& spriteScene)
{
    ForEachShape([&](Ostrel::Graphics2D::IComponent2D* shape, bool text) {
        if (Scene2D* scene = text ? textScene.Get() : spriteScene.Get())
            scene->Remove(shape);
    });
}

// Changes the colour and not the visibility, so a hidden highlight stays hidden.
void ContextMenuOption::SetHighlightAlpha(f32 a)
{
    if (highlight_)
        highlight_->SetColour(Ostrel::Colour{0, 255, 0, MenuSprites::AlphaOf(a)}.Packed());
}

// The base gets empty callbacks because the overrides ask actionEx_ and hoverEx_ instead. The
// flags must therefore already say whether an action and a hover exist.
ContextMenuOptionEx::ContextMenuOptionEx(const RefPtr<Ostrel::Font>& font, const char16_t* text,
                                         const char16_t* valueText, UiByteCallback action, u8 actionByte,
                                         UiByteCallback hover, u8 hoverByte, u8 flags)
    : ContextMenuOption(font, text, valueText, {}, {}, flags)
    , actionEx_(std::move(action))
    , hoverEx_(std::move(hover))
    , actionByte_(actionByte)
    , hoverByte_(hoverByte)
{
}
