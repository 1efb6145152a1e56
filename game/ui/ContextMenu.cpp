/*
 * Keeps a list of owned options as rows of equal height with one of them selected, and maps
 * pointer positions to rows. Options are added first, then Build gives them a shared width and
 * selects the first, and SetPosition lays them out. RowAt relies on that layout, so callers must
 * pass the same row height to both. HoverAt and Click move the selection, and Click also returns
 * the outcome.
 */
#include "ui/ContextMenu.h"

#include "shell/SpriteGroup.h"
#include "ui/UiFeedback.h"

using Ostrel::RefPtr;
using Ostrel::Graphics2D::Scene2D;

ContextMenu::~ContextMenu()
{
    for (ContextMenuOption* option : options_)
        delete option;
}

void ContextMenu::AddOption(ContextMenuOption* option)
{
    // The count stops at None so that a row index stays distinct from that marker.
    if (!option || options_.size() >= None)
        return;
    options_.push_back(option);
    const f32 width = option->GetWidth();
    if (width > width_)
        width_ = width;
    built_ = 0;
}

void ContextMenu::Build(const RefPtr<Scene2D>& textScene, const RefPtr<Scene2D>& spriteScene)
{
    for (ContextMenuOption* option : options_) {
        // The widest option is known once all are added, so the width is applied here and not in
        // AddOption.
        option->BuildGraphics(width_);
        option->AttachToScenes(textScene, spriteScene);
    }
    if (selected_ != None && selected_ < options_.size())
        options_[selected_]->SetSelected(false);
    selected_ = None;
    if (!options_.empty()) {
        selected_ = 0;
        options_[0]->SetSelected(true);
    }
}

void ContextMenu::AttachAll(const RefPtr<Scene2D>& textScene, const RefPtr<Scene2D>& spriteScene)
{
    for (ContextMenuOption* option : options_)
        option->AttachToScenes(textScene, spriteScene);
}

void ContextMenu::DetachAll(const RefPtr<Scene2D>& textScene, const RefPtr<Scene2D>& spriteScene)
{
    for (ContextMenuOption* option : options_)
        option->DetachFromScenes(textScene, spriteScene);
}

void ContextMenu::ReselectSelected()
{
    if (selected_ < options_.size())
        options_[selected_]->SetSelected(true);
}

void ContextMenu::SetPosition(f32 x, f32 y, f32 rowHeight)
{
    y_ = y;
    for (u32 j = 0; j < options_.size(); ++j)
        options_[j]->SetPosition(x, y + static_cast<f32>(j) * rowHeight);
}

u8 ContextMenu::RowAt(f32 px, f32 py, f32 rowHeight) const
{
    // An empty menu or rows without height have no rows to hit.
    if (options_.empty() || !(rowHeight > 0.0f))
        return None;
    const SpriteGroup* bar = options_.back()->Background();
    if (!bar || px < bar->X() || px > bar->X() + bar->Width() || py < y_)
        return None;
    const f32 k = (py - y_) / rowHeight;
    // With y_ 0.2, a row height of 0.05 and py 0.31 the quotient is about 2.2, which is row 2; in
    // a menu of two rows that is past the end.
    return k < static_cast<f32>(options_.size()) ? static_cast<u8>(k) : None;
}

// The row must be a valid index; callers filter out None first.
void ContextMenu::Select(u8 row)
{
    if (selected_ < options_.size())
        options_[selected_]->SetSelected(false);
    selected_ = row;
    options_[row]->SetSelected(true);
    UiFeedback::PlayEffect(SoundButton2);
}

void ContextMenu::HoverAt(f32 px, f32 py, f32 rowHeight)
{
    const u8 row = RowAt(px, py, rowHeight);
    if (row != None && row != selected_)
        Select(row);
}

u32 ContextMenu::Click(f32 px, f32 py, bool pressed, bool secondaryReleased, f32 rowHeight)
{
    const u8 row = RowAt(px, py, rowHeight);
    if (row == None)
        return Missed;
    if (secondaryReleased)
        return SecondaryOnRow;
    // A click on another row just selects it; activation needs a further call, with pressed false,
    // on the row already selected.
    if (row != selected_) {
        Select(row);
        return ContextMenuOption::StayOpen;
    }
    if (pressed)
        return Missed;
    return options_[row]->Activate();
}
