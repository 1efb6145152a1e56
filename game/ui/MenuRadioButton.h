#pragma once
// Radio buttons of the menu screens and their groups. Activating a member checks it and unchecks
// the others; the group decides how the arrow keys move along the row or column and out of it.
#include "scene2d/Scene2D.h"
#include "ui/MenuCheckbox.h"

#include <vector>

class MenuRadioGroup;

class MenuRadioButton : public MenuCheckbox {
public:
    MenuRadioButton(f32 x, f32 y, UiCallback callback);
    ~MenuRadioButton() override;

    // Joins the group (appended to its members).
    void SetGroup(MenuRadioGroup* group);
    MenuRadioGroup* Group() const { return group_; }

    // As Build, on a scene (the human-player cards), the label 3 design pixels lower.
    void BuildOnScene(const Ostrel::RefPtr<Ostrel::Graphics2D::Scene2D>& scene, const char16_t* text, Sprite* normal,
                      Sprite* focus, Sprite* tick);
    // Takes the graphics off the scene (when built on one), then deletes them.
    void ReleaseGraphics() override;

    // Checks itself, unchecks the rest of its group, then the callback.
    void Activate() override;
    // With a group the group decides; without one, as a push button.
    void OnKey(u32 code) override;
    IMenuWidget* NextNeighbour() override;
    IMenuWidget* PreviousNeighbour() override;

    void RequestNext() { RequestNextControl(); }
    void RequestPrevious() { RequestPreviousControl(); }
    void SetNextNeighbour(IMenuWidget* widget) { nextNeighbour_ = widget; }
    void SetPreviousNeighbour(IMenuWidget* widget) { previousNeighbour_ = widget; }

private:
    Ostrel::RefPtr<Ostrel::Graphics2D::Scene2D> scene_;
    MenuRadioGroup* group_ = nullptr;
    IMenuWidget* nextNeighbour_ = nullptr;
    IMenuWidget* previousNeighbour_ = nullptr;
};

class MenuRadioGroup {
public:
    // horizontal non-zero: the members form a row; 0: a column.
    explicit MenuRadioGroup(u8 horizontal);

    void Add(MenuRadioButton* button) { members_.push_back(button); }
    void UncheckOthers(MenuRadioButton* keep);
    // Arrow keys of a member: along the group they request the next or previous control; at
    // right angles they send the focus past the last member or before the first one. Buttons that
    // are not members get nothing.
    void OnKey(MenuRadioButton* button, u32 code);

    const std::vector<MenuRadioButton*>& Members() const { return members_; }

private:
    u8 horizontal_;
    std::vector<MenuRadioButton*> members_;
};
