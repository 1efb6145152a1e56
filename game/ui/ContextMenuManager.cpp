/*
 * Keeps a stack of open menus in which the top one shows all its rows, while a menu below it shows
 * just the option that led onward, held in path_. An owner calls Open, adds options from the
 * Create methods to the returned menu and calls ShowMenu, which builds and places it; OpenSubmenu
 * starts the same steps one level deeper. HandleInput then turns keys and pointer into hovering,
 * picking or closing. Menus own their options and path_ borrows them, so path_ is one shorter than
 * menus_ while a menu is open. SetUp has to supply font and scenes first.
 */
#include "ui/ContextMenuManager.h"

#include "core/Engine.h"
#include "render/Appearance.h"
#include "render/Renderer.h"
#include "render/TextureMaterial.h"
#include "shell/GAtlasManager.h"
#include "shell/GInputManager.h"
#include "shell/GLayerManager.h"
#include "shell/SpriteGroup.h"
#include "ui/MenuSprites.h"
#include "ui/UiFeedback.h"

#include <algorithm>

using Ostrel::RefPtr;
using Ostrel::Graphics2D::Scene2D;
using namespace ContextMenuFlags;

namespace {
// Any nonzero keepOpen becomes the single KeepOpen bit. An action option (4) with keepOpen 1 and a
// hover callback gets 4 + 1 + 8 = 13.
u8 OptionFlags(u8 base, u8 keepOpen, bool hover)
{
    u8 flags = base;
    if (keepOpen)
        flags |= KeepOpen;
    if (hover)
        flags |= HasHover;
    return flags;
}
} // namespace

ContextMenuManager::ContextMenuManager() { ReadViewEdges(); }

// Reset reads the view edges again, so the layer manager must still exist when this runs.
ContextMenuManager::~ContextMenuManager() { Reset(); }

// Layout works from these copies, so a changed view counts only after the next Reset.
void ContextMenuManager::ReadViewEdges()
{
    const GLayerManager* layers = GLayerManager::Instance();
    viewLeft_ = layers->ViewLeft();
    viewTop_ = layers->ViewTopEdge();
    viewRight_ = layers->ViewRight();
    viewBottom_ = layers->ViewBottomEdge();
}

f32 ContextMenuManager::RowHeight() { return MenuSprites::InterfaceFrameHeight(24); }

ContextMenuOption* ContextMenuManager::CreateOption(const char16_t* text, UiCallback action,
                                                    const char16_t* valueText, u8 keepOpen, UiCallback hover)
{
    // The flags are worked out before hover is moved away; afterwards its emptiness would say
    // nothing about what the caller passed.
    const u8 flags = OptionFlags(HasAction, keepOpen, static_cast<bool>(hover));
    return new ContextMenuOption(font_, text, valueText, std::move(action), std::move(hover), flags);
}

ContextMenuOption* ContextMenuManager::CreateLabelOption(const char16_t* text, const char16_t* valueText, u8 keepOpen,
                                                         UiCallback hover)
{
    // Without HasAction the row is drawn grey and Activate never gets as far as an action.
    const u8 flags = OptionFlags(0, keepOpen, static_cast<bool>(hover));
    return new ContextMenuOption(font_, text, valueText, {}, std::move(hover), flags);
}

ContextMenuOption* ContextMenuManager::CreateGreyedOption(const char16_t* text, UiCallback action,
                                                          const char16_t* valueText, u8 keepOpen, UiCallback hover)
{
    ContextMenuOption* option = CreateOption(text, std::move(action), valueText, keepOpen, std::move(hover));
    // Greyed changes the look alone: HasAction stays set, so a selected greyed row still runs its
    // action.
    option->SetFlag(Greyed, true);
    return option;
}

ContextMenuOption* ContextMenuManager::CreateOptionEx(const char16_t* text, UiByteCallback action, u8 actionByte,
                                                      const char16_t* valueText, u8 keepOpen, UiByteCallback hover,
                                                      u8 hoverByte)
{
    // The base option's own hover callback stays empty in this variant, so the flag has to come
    // from the byte callback here.
    const u8 flags = OptionFlags(HasAction, keepOpen, static_cast<bool>(hover));
    return new ContextMenuOptionEx(font_, text, valueText, std::move(action), actionByte, std::move(hover), hoverByte,
                                   flags);
}

ContextMenuOption* ContextMenuManager::CreateLabelOptionEx(const char16_t* text, const char16_t* valueText,
                                                           u8 keepOpen, UiByteCallback hover, u8 hoverByte)
{
    const u8 flags = OptionFlags(0, keepOpen, static_cast<bool>(hover));
    return new ContextMenuOptionEx(font_, text, valueText, {}, 0, std::move(hover), hoverByte, flags);
}

ContextMenuOption* ContextMenuManager::CreateGreyedOptionEx(const char16_t* text, UiByteCallback action,
                                                            u8 actionByte, const char16_t* valueText, u8 keepOpen,
                                                            UiByteCallback hover, u8 hoverByte)
{
    ContextMenuOption* option =
        CreateOptionEx(text, std::move(action), actionByte, valueText, keepOpen, std::move(hover), hoverByte);
    option->SetFlag(Greyed, true);
    return option;
}

ContextMenu* ContextMenuManager::Open(f32 x, f32 y, bool consumeClick)
{
    // Closing comes first because it lays out the remaining menus from openX_, openY_ and beside_
    // and ends in the earlier owner's close callback. Only then may these fields describe the new
    // menu.
    CloseAll();
    GInputManager::Instance()->SetCursorLabel(u" ");
    openY_ = placedY_ = y;
    openX_ = x;
    beside_.reset();
    clickConsumed = consumeClick ? 1 : 0;
    UiFeedback::PlayEffect(SoundCollapse);
    menus_.push_back(new ContextMenu());
    return menus_.back();
}

ContextMenu* ContextMenuManager::OpenSubmenu(u8 index)
{
    ContextMenu* top = Top();
    ContextMenuOption* option = top ? top->Option(index) : nullptr;
    if (!option)
        return nullptr;
    // All rows of the parent leave the scenes, then the chosen one is attached again alone as a
    // path row. It still belongs to the parent menu, which stays in menus_ beneath the new one.
    top->DetachAll(textScene_, spriteScene_);
    path_.push_back(option);
    option->SetFlag(SubmenuOpen, true);
    option->AttachToScenes(textScene_, spriteScene_);
    menus_.push_back(new ContextMenu());
    UiFeedback::PlayEffect(SoundPage);
    return menus_.back();
}

void ContextMenuManager::RebuildPath()
{
    const f32 width = Top() ? Top()->Width() : 0.0f;
    for (ContextMenuOption* option : path_) {
        // Detaching must precede BuildGraphics, which replaces the bar sprites: DetachFromScenes
        // walks the current sprites and could no longer find the old ones in the scene.
        option->DetachFromScenes(textScene_, spriteScene_);
        option->BuildGraphics(width);
        option->AttachToScenes(textScene_, spriteScene_);
    }
}

void ContextMenuManager::ShowMenu(UiCallback cancel, UiCallback close)
{
    // Callbacks are taken only while none is held, so a submenu's ShowMenu cannot replace those of
    // the menu that started the chain.
    if (!cancel_)
        cancel_ = std::move(cancel);
    if (!close_)
        close_ = std::move(close);
    ContextMenu* top = Top();
    // Layout marks the menu as built, which makes a second call for the same menu leave its rows
    // alone.
    if (!top || top->IsBuilt())
        return;
    RebuildPath();
    top->Build(textScene_, spriteScene_);
    Layout();
}

void ContextMenuManager::Layout()
{
    ContextMenu* top = Top();
    if (!top)
        return;
    const f32 rowHeight = RowHeight();
    const SpriteGroup* bar = top->Options().empty() ? nullptr : top->Options().back()->Background();
    menuWidth_ = bar ? bar->Width() : 0.0f;
    // Starts from openY_, not placedY_, so a menu pushed up by a long submenu returns to its own
    // place when that closes. With 2 path rows, 3 options, rows 20 high and the view ending at
    // 600, the total is 100 and an openY_ of 550 becomes 499.99.
    f32 y = openY_;
    const f32 total = static_cast<f32>(path_.size() + top->Options().size()) * rowHeight;
    if (y + total > viewBottom_ - 0.01f)
        y = viewBottom_ - total - 0.01f;
    // Tested after the bottom edge so that it wins: a menu taller than the view starts at the top
    // and runs over the bottom.
    if (y < viewTop_)
        y = viewTop_;
    placedY_ = y;
    const f32 x = PlaceAcross(y, y + total);
    for (u32 i = 0; i < path_.size(); ++i)
        path_[i]->SetPosition(x, y + static_cast<f32>(i) * rowHeight);
    top->SetPosition(x, y + static_cast<f32>(path_.size()) * rowHeight, rowHeight);
    top->SetBuilt(true);
}

// Open forgets the span, so this belongs between Open and ShowMenu. Submenus of the same chain
// keep using it.
void ContextMenuManager::KeepBeside(f32 left, f32 right)
{
    beside_ = std::make_pair(left, right);
}

void ContextMenuManager::KeepOut(f32 x, f32 y, f32 width, f32 height)
{
    keepOut_ = Area{x, y, width, height};
}

f32 ContextMenuManager::RightLimit(f32 top, f32 bottom) const
{
    // The rectangle counts only when the rows overlap it in height; touching is not enough. For
    // one from 100 to 150, a menu starting at exactly 150 may use the full view width.
    if (keepOut_ && top < keepOut_->y + keepOut_->height && bottom > keepOut_->y)
        return std::min(viewRight_, keepOut_->x);
    return viewRight_;
}

f32 ContextMenuManager::PlaceAcross(f32 top, f32 bottom) const
{
    const f32 margin = MenuSprites::InterfaceFrameWidth(13);
    const f32 limit = RightLimit(top, bottom) - margin;
    f32 x = openX_;
    // With a limit of 790 and a menu 200 wide, opening at 700 would end at 900, so x becomes 590.
    // If beside_ starts at 650, x becomes 450 instead.
    if (x + menuWidth_ > limit)
        x = beside_ ? beside_->first - menuWidth_ : limit - menuWidth_;
    // The left edge is tested last and wins when there is too little room on both sides.
    if (x < viewLeft_ + margin)
        x = viewLeft_ + margin;
    return x;
}

void ContextMenuManager::CloseTop()
{
    ContextMenu* top = Top();
    if (!top)
        return;
    UiFeedback::PlayEffect(SoundPage);
    top->DetachAll(textScene_, spriteScene_);
    delete top;
    menus_.pop_back();
    // The last path option belongs to the parent menu, so it outlives the menu just deleted. Its
    // SubmenuOpen flag must be cleared before the parent is built again, or the row would stay
    // green and without its highlight.
    if (!path_.empty()) {
        ContextMenuOption* last = path_.back();
        last->DetachFromScenes(textScene_, spriteScene_);
        last->SetFlag(SubmenuOpen, false);
        path_.pop_back();
        RebuildPath();
    }
    // A remaining parent ends the call here, so the close callback waits for the last menu.
    if (ContextMenu* parent = Top()) {
        parent->Build(textScene_, spriteScene_);
        parent->AttachAll(textScene_, spriteScene_);
        Layout();
        return;
    }
    if (close_) {
        // The callback is moved out and the member cleared before the call, so it runs once and
        // may itself open a menu whose new close callback is kept.
        UiCallback close = std::move(close_);
        close_ = nullptr;
        close();
    }
}

void ContextMenuManager::CloseAll()
{
    while (IsOpen())
        CloseTop();
}

void ContextMenuManager::RunCancel()
{
    if (cancel_) {
        UiCallback cancel = std::move(cancel_);
        cancel_ = nullptr;
        cancel();
    }
}

bool ContextMenuManager::HandleKeys()
{
    if (!IsOpen() || !GInputManager::Instance()->KeyPressed(InputCode::Escape))
        return false;
    // Leaving a submenu runs neither callback. On the last menu the close callback runs first,
    // then cancel.
    if (menus_.size() > 1) {
        CloseTop();
        Top()->ReselectSelected();
    } else {
        CloseAll();
        RunCancel();
    }
    return true;
}

bool ContextMenuManager::Click(f32 px, f32 py)
{
    ContextMenu* top = Top();
    if (!top)
        return false;
    const f32 rowHeight = RowHeight();
    if (!path_.empty() && rowHeight > 0.0f) {
        // Path rows share one x and one width, so the last row's bar serves for the horizontal
        // test of all of them.
        const SpriteGroup* bar = path_.back()->Background();
        const f32 rows = static_cast<f32>(path_.size());
        if (bar && bar->X() <= px && px <= bar->X() + bar->Width() && placedY_ <= py &&
            py <= placedY_ + rows * rowHeight) {
            // Row k goes back to the menu in which option k was chosen.
            const u32 k = static_cast<u32>((py - placedY_) / rowHeight);
            // With 3 path rows from 100, each 20 high, a click at 125 gives k = 1 and closes two
            // menus, leaving the one that owns option 1 on top. The count is fixed beforehand
            // because CloseTop shortens path_. A click exactly on the lower border gives k = 3: it
            // is used but closes nothing.
            for (u32 n = k < path_.size() ? static_cast<u32>(path_.size()) - k : 0; n > 0; --n)
                CloseTop();
            return true;
        }
    }
    const bool secondary = GInputManager::Instance()->SecondaryReleased();
    switch (top->Click(px, py, false, secondary, rowHeight)) {
    case ContextMenuOption::StayOpen:
        return true;
    case ContextMenuOption::Close:
        CloseAll();
        return true;
    // Only the cancel callback runs; the menus stay open unless that callback closes them.
    case ContextMenu::SecondaryOnRow:
        RunCancel();
        return false;
    // A click off the rows closes everything and cancels, yet answers false, so HandleInput goes
    // on to report whether a menu is open.
    default:
        CloseAll();
        RunCancel();
        return false;
    }
}

bool ContextMenuManager::HandleInput()
{
    if (HandleKeys())
        return true;
    const GInputManager* input = GInputManager::Instance();
    if (ContextMenu* top = Top())
        top->HoverAt(input->pointerPosition.x, input->pointerPosition.y, RowHeight());
    const Ostrel::Vector2 p = input->pressPosition;
    // A secondary release is looked at first and hides any primary button event in the same call.
    // Clicks use pressPosition, whereas hovering above follows pointerPosition.
    if (input->SecondaryReleased()) {
        if (Click(p.x, p.y))
            return true;
    } else if (input->PrimaryPressed() || input->PrimaryHeld()) {
        if (ContextMenu* top = Top()) {
            top->Click(p.x, p.y, true, false, RowHeight());
            return true;
        }
    } else if (input->PrimaryReleased()) {
        if (Click(p.x, p.y))
            return true;
    }
    return IsOpen();
}

void ContextMenuManager::Animate()
{
    ContextMenu* top = Top();
    if (!top)
        return;
    pulse_.Advance();
    // With nothing selected the index is None (255), for which Option gives null in a menu of up
    // to 255 rows, and no row pulses.
    if (ContextMenuOption* option = top->Option(top->Selected()))
        option->SetHighlightAlpha(pulse_.value);
}

void ContextMenuManager::Draw()
{
    Ostrel::Renderer* renderer = Ostrel::Engine::Instance().renderer;
    if (!IsOpen() || !renderer)
        return;
    if (spriteScene_)
        renderer->Queue2D(spriteScene_.Get());
    if (textScene_)
        renderer->Queue2D(textScene_.Get());
}

// Options take font_ when they are created and rows are detached from the current scenes, so call
// this before creating options and while no menu is open.
void ContextMenuManager::SetUp(const RefPtr<Ostrel::Font>& font)
{
    font_ = font;
    textScene_ = new Scene2D();
    spriteScene_ = new Scene2D();
    RefPtr<Ostrel::Appearance> appearance(new Ostrel::Appearance());
    RefPtr<Ostrel::Material> material(new Ostrel::Material());
    material->blend = 1;
    material->blendMode = 2;
    material->background = {255, 255, 255, 255};
    appearance->material = material;
    if (RefPtr<Ostrel::ITexture> texture = GAtlasManager::Instance()->AtlasTexture(AtlasIds::Interface)) {
        const u32 layerKey = texture->LayerKey();
        // The bars keep their own material colours: the texture is multiplied by them. The white
        // highlight frames become the translucent green row highlight this way; drawn unmodulated
        // they covered the selected row's text with opaque white.
        RefPtr<Ostrel::TextureMaterial> layer(new Ostrel::TextureMaterial(texture));
        layer->envMode = 1;
        appearance->textureMaterials[layerKey] = layer;
    }
    spriteScene_->SetAppearance(appearance);
    spriteScene_->SetUseSceneAppearance(true);
    spriteScene_->SetNoComponentMaterials(false);
}

void ContextMenuManager::Reset()
{
    // Must come before the scenes are dropped, since closing detaches the rows from them. It may
    // run the close callback; the cancel callback is then discarded without being run.
    CloseAll();
    ReadViewEdges();
    keepOut_.reset();
    cancel_ = nullptr;
    close_ = nullptr;
    font_ = nullptr;
    textScene_ = nullptr;
    spriteScene_ = nullptr;
}
