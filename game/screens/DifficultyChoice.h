#pragma once
// The three difficulty radio buttons of the human-player cards (easy, normal, hard), built on the
// card's scene. Activating one sets the game difficulty at once and leaves only it checked.
#include "core/RefPtr.h"
#include "core/Types.h"
#include "ui/MenuRadioButton.h"

#include <array>
#include <memory>

class MenuWidgetGroup;

namespace Ostrel::Graphics2D {
class Scene2D;
}

class DifficultyChoice {
public:
    // Buttons at view left + 200, 430 and 660 screen pixels, at y.
    explicit DifficultyChoice(f32 y);
    ~DifficultyChoice();
    DifficultyChoice(const DifficultyChoice&) = delete;
    DifficultyChoice& operator=(const DifficultyChoice&) = delete;

    // Joins every button to a new radio group and appends it to the widgets, in order.
    void Join(MenuWidgetGroup& widgets, u8 horizontal);
    // Builds the buttons with their labels and checks the stored difficulty (a difficulty outside
    // 0 to 2 becomes normal).
    void Build(const Ostrel::RefPtr<Ostrel::Graphics2D::Scene2D>& scene);
    void Release();
    // The button callback: difficulty d now, only button d checked.
    void Choose(u8 difficulty);

    MenuRadioButton* Button(u8 difficulty) const { return buttons_[difficulty].get(); }
    u8 ShownDifficulty() const { return shown_; }

private:
    std::array<std::unique_ptr<MenuRadioButton>, 3> buttons_;
    std::unique_ptr<MenuRadioGroup> group_;
    u8 shown_ = 1;
};
