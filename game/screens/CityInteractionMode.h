#pragma once
// A selected city, own or foreign. Its menu opens the city screen, manages or shows the garrison,
// lets the garrison leave as a new army, and for a foreign city offers spying on it (above 150
// gold, three chances in four) or on every city of its owner (above 400 gold, three in five). A
// left click on the selected city opens it when the player may see it, else offers the spy.
#include "core/Types.h"
#include "screens/CampaignInteractionMode.h"
#include "screens/SpyMission.h"

class CampaignInteractionsLogicsManager;
class CampaignMapScreen;
class City;
class HexMap;
class Player;

class CityInteractionMode : public CampaignInteractionMode {
public:
    static constexpr u32 CitySpyPrice = SpyMission::TermsOf(SpyMission::OneCity).cost;
    static constexpr u32 NationSpyPrice = SpyMission::TermsOf(SpyMission::AllCities).cost;

    explicit CityInteractionMode(CampaignInteractionsLogicsManager* logics) : logics_(logics) {}
    // revealed: the player may look into this foreign city; canSpy: spying is offered.
    void Begin(CampaignNode* hex, HexMap* map, Player* player, bool revealed, bool canSpy, bool openMenu);
    void Act(CampaignNode* hex, bool primary) override;
    void Cancel() override;
    void Reset();

    // The menu's operations.
    void OpenCity();
    void ViewGarrison();
    void ManageGarrison();
    void Sortie();
    void SpyCity();
    void SpyNation();

    CampaignNode* CityHex() const { return cityHex_; }
    bool Revealed() const { return revealed_; }
    bool CanSpy() const { return canSpy_; }

private:
    City* TheCity() const;
    bool IsOwn(const City* city) const;
    void ShowMenu();
    void AddSpyEntries(class InteractionMenu& menu, City* city);
    // Spying still tells something new: not all of the owner's cities are revealed already.
    bool OwnerWorthSpying(const City* city) const;
    void PrimaryOnCity(City* city);
    void MoveSelection(CampaignNode* hex, bool primary);
    void SelectForeignCity(CampaignNode* hex, City* city, bool primary, Player* player);
    bool PayAndDraw(u32 price, u32 chance);
    void SpyFailed(const City* city, bool severe);
    void End();

    CampaignInteractionsLogicsManager* logics_;
    CampaignNode* cityHex_ = nullptr;
    HexMap* map_ = nullptr;
    Player* player_ = nullptr;
    bool revealed_ = false;
    bool canSpy_ = false;
};
