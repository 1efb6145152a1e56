#pragma once
// The tutorials page, opened from the main menu: the 25 tutorial hints by title with a tick on
// those already seen. Choosing a row opens that hint's pages (and marks it seen), the reset
// button marks every hint unseen again, and the box switches the automatic hints on or off.
// Leaving the page rewrites settings.sav, which keeps the seen marks and the switch; a failed
// write is reported on a card over the menu and the page still closes.
#include "ui/IGameState.h"
#include "ui/ListItem.h"

#include <memory>

class MenuButton;
class MenuCheckbox;
class MenuList;
class MenuWidgetGroup;
class SpriteGroup;
class TutorialListItem;

class TutorialsScreen : public IGameState, public IListItemCollection {
public:
    // The rows are made by Load and deleted by Unload; the screen itself never deletes them.
    TutorialsScreen();
    ~TutorialsScreen() override;
    TutorialsScreen(const TutorialsScreen&) = delete;
    TutorialsScreen& operator=(const TutorialsScreen&) = delete;

    void Load() override;
    void Unload() override;
    void Activate() override;
    void Deactivate() override;
    bool HandleInput() override;
    void Draw() override { DrawLayers(); }
    void Update() override {}
    std::vector<ListItem*>& GetItems() override { return rows_; }

    // The list's activation: opens the row's hint and shows its tick.
    void Choose(ListItem* row);
    // Every hint unseen, every shown tick hidden.
    void ResetHints();
    // The box's toggle: the hints' switch follows the tick.
    void SwitchHints();

    TutorialListItem* Row(u32 i) const;
    MenuList* List() const { return list_.get(); }
    MenuButton* ResetButton() const { return resetButton_.get(); }
    MenuCheckbox* HintsBox() const { return hintsBox_.get(); }
    MenuWidgetGroup* Widgets() const { return widgets_.get(); }
    SpriteGroup* Background() const { return background_.get(); }

private:
    // settings.sav rewritten; a failure is logged and shown on a card.
    static void WriteSettings();

    std::unique_ptr<SpriteGroup> background_;
    std::vector<ListItem*> rows_; // the TutorialListItem rows, owned from Load to Unload
    std::unique_ptr<MenuButton> resetButton_;
    std::unique_ptr<MenuCheckbox> hintsBox_;
    std::unique_ptr<MenuList> list_;
    std::unique_ptr<MenuWidgetGroup> widgets_;
};
