/*
 * Keeps one member of a group checked and routes arrow keys through that group. A button hands its
 * key to the group, which answers by raising a request on the button or by storing a neighbour in
 * it. The neighbour getters then pass that answer on once. Without a group the button still checks
 * itself and handles keys as its base class does.
 */
#include "ui/MenuRadioButton.h"

#include "ui/MenuSprites.h"

#include <algorithm>

MenuRadioButton::MenuRadioButton(f32 x, f32 y, UiCallback callback)
    : MenuCheckbox(x, y, std::move(callback))
{
}

MenuRadioButton::~MenuRadioButton()
{
    group_ = nullptr;
    nextNeighbour_ = nullptr;
    previousNeighbour_ = nullptr;
}

void MenuRadioButton::BuildOnScene(const Ostrel::RefPtr<Ostrel::Graphics2D::Scene2D>& scene, const char16_t* text,
                                   Sprite* normal, Sprite* focus, Sprite* tick)
{
    // Kept because ReleaseGraphics needs the same scene to take the graphics off again.
    scene_ = scene;
    PlaceGraphics(text, normal, focus, tick, LabelX(), LabelY());
    MenuSprites::AddToScene(scene_, normalSprite_);
    MenuSprites::AddToScene(scene_, focusSprite_);
    MenuSprites::AddToScene(scene_, tickSprite_);
    if (scene_)
        scene_->Add(label_.Get());
}

void MenuRadioButton::ReleaseGraphics()
{
    // The sprites leave the scene before the base class deletes them. A button built on a layer
    // has no scene and goes straight to the deletion.
    if (scene_) {
        MenuSprites::RemoveFromScene(scene_, normalSprite_);
        MenuSprites::RemoveFromScene(scene_, focusSprite_);
        MenuSprites::RemoveFromScene(scene_, tickSprite_);
        if (label_)
            scene_->Remove(label_.Get());
        scene_ = nullptr;
    }
    MenuCheckbox::ReleaseGraphics();
}

void MenuRadioButton::SetGroup(MenuRadioGroup* group)
{
    group_ = group;
    if (group)
        group->Add(this);
}

void MenuRadioButton::Activate()
{
    // Sets rather than toggles, so activating a checked button leaves it checked. The callback
    // comes last and sees the whole group settled; unchecking the others runs no callbacks.
    SetChecked(1);
    if (group_)
        group_->UncheckOthers(this);
    if (callback_)
        callback_();
}

void MenuRadioButton::OnKey(u32 code)
{
    if (group_)
        group_->OnKey(this, code);
    else
        MenuCheckbox::OnKey(code);
}

IMenuWidget* MenuRadioButton::NextNeighbour()
{
    // Cleared on reading, so one key press moves the focus once.
    IMenuWidget* widget = nextNeighbour_;
    nextNeighbour_ = nullptr;
    return widget;
}

IMenuWidget* MenuRadioButton::PreviousNeighbour()
{
    IMenuWidget* widget = previousNeighbour_;
    previousNeighbour_ = nullptr;
    return widget;
}

MenuRadioGroup::MenuRadioGroup(u8 horizontal)
    : horizontal_(horizontal)
{
}

void MenuRadioGroup::UncheckOthers(MenuRadioButton* keep)
{
    for (MenuRadioButton* member : members_)
        if (member != keep)
            member->SetChecked(0);
}

void MenuRadioGroup::OnKey(MenuRadioButton* button, u32 code)
{
    // Past this test the group has at least one member, which front and back below rely on.
    if (members_.empty() || std::find(members_.begin(), members_.end(), button) == members_.end())
        return;
    // Along the group: right/down in a row/column; across it: the other pair.
    const u32 alongNext = horizontal_ ? 4 : 2;
    const u32 alongPrevious = horizontal_ ? 3 : 1;
    const u32 acrossNext = horizontal_ ? 2 : 4;
    const u32 acrossPrevious = horizontal_ ? 1 : 3;
    // In a column A, B, C, code 2 on A requests the next control, while code 4 gives A the
    // neighbour C, the last member, whichever member had the key.
    if (code == alongNext)
        button->RequestNext();
    else if (code == alongPrevious)
        button->RequestPrevious();
    else if (code == acrossNext)
        button->SetNextNeighbour(members_.back());
    else if (code == acrossPrevious)
        button->SetPreviousNeighbour(members_.front());
}
