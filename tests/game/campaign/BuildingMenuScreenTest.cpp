/*
 * Opens the menu of a city's Houses on a real screen, checks the rows as they are shown, then runs
 * the upgrade row and checks the city's task and the nation's treasury. The fixture has the rules,
 * a human nation and the menu manager ready before a test opens a menu.
 */
#include "CampaignSingletons.h"
#include "../ui/OverlayFixture.h"
#include "CityFixtures.h"
#include "shell/GameTexts.h"
#include "ui/ContextMenuManager.h"

#include <gtest/gtest.h>

namespace {
namespace B = BuildingTypes;

// A building's menu opened through the game's context menus on a real screen.
class BuildingMenuScreenTest : public OverlayFixture {
protected:
    void SetUp() override
    {
        OverlayFixture::SetUp();
        // A skip or fatal failure in the base set-up does not leave this function, so without the
        // check the lines below would run on a half-made fixture.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_EQ(citytest::LoadEconomyRules(files), "");
        GameModeSettings::Instance()->SetDifficulty(1);
        PlayersManager::Instance()->AddComputerPlayer(4, true);
        PlayersManager::Instance()->MakeHuman(PlayersManager::Instance()->PlayerByNation(4));
        menus = ContextMenuManager::Instance();
        menus->Reset();
        menus->SetUp(GLayerManager::Instance()->MainFont());
        GameTexts::Instance()->LoadGroups();
    }
    void TearDown() override
    {
        // The menus go before the campaign objects whose buildings opened them; the base fixture
        // goes last.
        ContextMenuManager::DeleteInstance();
        testsupport::DeleteCampaignSingletons();
        GameModeSettings::DeleteInstance();
        GameTexts::DeleteInstance();
        OverlayFixture::TearDown();
    }

    testsupport::MemoryFilesystem files;
    ContextMenuManager* menus = nullptr;
};

TEST_F(BuildingMenuScreenTest, TheMenuShowsItsOptionsAndTheirActionsRun)
{
    // Raising Houses from level 1 costs 100, so 120 gold leaves the upgrade row enabled and 20 in
    // the treasury after Activate.
    City* city = citytest::AddCity(4, {0, 0}, {{B::TownHall, 0}, {B::Houses, 1}});
    CitiesManager::Instance()->RecomputeTreasuryCap(4);
    CitiesManager::Instance()->AddGold(4, 120, false);
    Building* houses = city->FindBuilding(B::Houses);
    houses->OpenMenu();
    ASSERT_TRUE(menus->IsOpen());
    const std::vector<ContextMenuOption*>& options = menus->Top()->Options();
    ASSERT_EQ(options.size(), 2u);
    EXPECT_FALSE(options[0]->Has(ContextMenuFlags::Greyed));
    ASSERT_TRUE(options[1]->ValueText());
    EXPECT_EQ(std::u16string(options[1]->ValueText()->GetText()), u"69");
    ASSERT_NE(GameTexts::Instance()->ButtonText(8), nullptr);
    EXPECT_EQ(std::u16string(options[0]->Text()->GetText()), GameTexts::Instance()->ButtonText(8));
    EXPECT_TRUE(menus->TakeClickConsumed()) << "the click that ends the menu stays with it";

    ASSERT_TRUE(options[0]->Has(ContextMenuFlags::Selected)) << "the first row is selected when shown";
    options[0]->Activate();
    EXPECT_EQ(city->Task(), UpgradeTask);
    EXPECT_EQ(CitiesManager::Instance()->Treasury(4), 20);
    menus->CloseAll();
}

} // namespace
