#pragma once
// The dialog cards that ask which city or army of another nation to spy on: a scrolling list of
// the targets the spy cannot see yet, centred on the screen. The chosen target is kept in a slot
// owned by the code that opened the dialog, whose OK callback reads it; the slot always names the
// row the list shows selected, so OK confirms what the player sees.
#include "campaign/CampaignManagers.h"
#include "campaign/GameModeSettings.h"
#include "ui/List.h"
#include "ui/RUSureDialogCard.h"

#include <memory>

// What the city and the army cards share; Target is City or Army.
template <class Target>
class ChooseSpyTargetCard : public RUSureDialogCard, public IListItemCollection {
public:
    void AttachToScene(Ostrel::RefPtr<Ostrel::Graphics2D::Scene2D> scene) override;
    void DetachFromScene(Ostrel::RefPtr<Ostrel::Graphics2D::Scene2D> scene) override;
    bool OnPointer(f32 x, f32 y, bool held) override;
    bool HandleKeys() override;
    void Layout(f32, f32, f32, f32) override {}
    CardSize& GetSize(CardSize& size) override;
    std::vector<ListItem*>& GetItems() override { return items_; }

    List* GetList() const { return list_.get(); }

protected:
    ChooseSpyTargetCard(Target** choice, const std::vector<Target*>& targets, Player* spy);

private:
    void StoreSelection();

    Target** choice_;
    std::unique_ptr<List> list_;
    std::vector<ListItem*> items_;
};

class ChooseCityToSpyCard : public ChooseSpyTargetCard<City> {
public:
    // The owner's nation must have at least one city the spy cannot see.
    ChooseCityToSpyCard(NationId owner, Player* spy, City** choice);
};

class ChooseArmyToSpyCard : public ChooseSpyTargetCard<Army> {
public:
    ChooseArmyToSpyCard(NationId owner, Player* spy, Army** choice);
};
