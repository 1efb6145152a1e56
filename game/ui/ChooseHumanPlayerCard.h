#pragma once
// The dialog cards that ask who plays which nation when a new campaign opens: one list of the
// playable nations (one human) or two side by side (hot seat), and the difficulty buttons. The
// slots handed over always hold the player on the row last chosen in each list. The two-player
// card refuses to be confirmed, by click or by Enter, while both lists name the same nation.
#include "campaign/CampaignManagers.h"
#include "scene2d/String2D.h"
#include "ui/DifficultyChoice.h"
#include "ui/MenuList.h"
#include "ui/MenuWidgetGroup.h"
#include "ui/RUSureDialogCard.h"

#include <memory>

// The rows of one list of the two-player card: its own Player rows, so that one nation can show
// in both lists at once.
class HumanPlayerCollection : public IListItemCollection {
public:
    // One new row per playable player, in index order.
    HumanPlayerCollection();
    std::vector<ListItem*>& GetItems() override { return items_; }

private:
    std::vector<ListItem*> items_;
    std::vector<std::unique_ptr<Player>> rows_;
};

class ChooseHumanPlayerCard : public RUSureDialogCard, public IListItemCollection {
public:
    // Needs at least one playable player.
    explicit ChooseHumanPlayerCard(Player** choice);
    ~ChooseHumanPlayerCard() override;

    void AttachToScene(Ostrel::RefPtr<Ostrel::Graphics2D::Scene2D> scene) override;
    void DetachFromScene(Ostrel::RefPtr<Ostrel::Graphics2D::Scene2D> scene) override;
    bool OnPointer(f32 x, f32 y, bool held) override;
    bool HandleKeys() override;
    void Layout(f32, f32, f32, f32) override {}
    std::vector<ListItem*>& GetItems() override { return items_; }

    MenuList* GetList() const { return list_.get(); }
    DifficultyChoice& Difficulty() { return difficulty_; }

private:
    void OnChosen(ListItem* row);

    std::unique_ptr<MenuList> list_;
    DifficultyChoice difficulty_;
    MenuWidgetGroup widgets_;
    std::vector<ListItem*> items_;
    Player** choice_;
};

class ChooseMultiHumanPlayerCard : public RUSureDialogCard {
public:
    // Needs at least two playable players (the second list starts on its second row).
    ChooseMultiHumanPlayerCard(Player** firstChoice, Player** secondChoice);
    ~ChooseMultiHumanPlayerCard() override;

    void AttachToScene(Ostrel::RefPtr<Ostrel::Graphics2D::Scene2D> scene) override;
    void DetachFromScene(Ostrel::RefPtr<Ostrel::Graphics2D::Scene2D> scene) override;
    // A click while both lists name the same nation is taken, so OK does nothing.
    bool OnPointer(f32 x, f32 y, bool held) override;
    // Enter is taken too while both lists name the same nation.
    bool HandleKeys() override;
    // The warning shows exactly while both lists name the same nation.
    void Update() override;
    void Layout(f32, f32, f32, f32) override {}

    MenuList* FirstList() const { return firstList_.get(); }
    HumanPlayerCollection* FirstRows() const { return firstRows_.get(); }
    HumanPlayerCollection* SecondRows() const { return secondRows_.get(); }
    MenuList* SecondList() const { return secondList_.get(); }
    DifficultyChoice& Difficulty() { return difficulty_; }
    const Ostrel::RefPtr<Ostrel::Graphics2D::String2D>& Warning() const { return warning_; }
    const Ostrel::RefPtr<Ostrel::Graphics2D::String2D>& FirstLabel() const { return firstLabel_; }
    const Ostrel::RefPtr<Ostrel::Graphics2D::String2D>& SecondLabel() const { return secondLabel_; }
    bool SamePlayer() const { return *firstChoice_ == *secondChoice_; }

private:
    void OnFirstChosen(ListItem* row);
    void OnSecondChosen(ListItem* row);
    void MakeTexts(const Ostrel::RefPtr<Ostrel::Graphics2D::Scene2D>& scene);

    std::unique_ptr<HumanPlayerCollection> firstRows_;
    std::unique_ptr<HumanPlayerCollection> secondRows_;
    std::unique_ptr<MenuList> firstList_;
    std::unique_ptr<MenuList> secondList_;
    DifficultyChoice difficulty_;
    MenuWidgetGroup widgets_;
    Player** firstChoice_;
    Player** secondChoice_;
    Ostrel::RefPtr<Ostrel::Graphics2D::String2D> firstLabel_;
    Ostrel::RefPtr<Ostrel::Graphics2D::String2D> secondLabel_;
    Ostrel::RefPtr<Ostrel::Graphics2D::String2D> warning_;
};
