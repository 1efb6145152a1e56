// Whole played sequences with the frame checks on (FrameChecks.h), at both window heights: every
// frame the map shows has each army and city in view on its layer, visible, and, at each
// checkpoint, in the pixels at its hex; every frame shown from the renderer's kept picture equals a
// fresh drawing. A new campaign of "The River Kingdom" from its nation card and briefing (its
// scripted start-up armies stand beside the human capital), a garrison sortie, a city and a
// diplomacy visit, turns with the computers' moves shown (in the first, a computer nation sends
// armies out of the garrison of a city in view), and a city taken by the human, its flag and name
// following the new owner, all by real keys and clicks from one seed.
#include "CampaignMapScreenFixture.h"
#include "ai/AIManager.h"
#include "campaign/ArmiesManager.h"
#include "core/GameRandom.h"
#include "screens/CampaignMenu.h"
#include "screens/CampaignNodeInfo.h"
#include "screens/CityScreen.h"
#include "screens/DiplomacyScreen.h"
#include "ui/ContextMenu.h"
#include "ui/ContextMenuManager.h"

namespace {

constexpr u32 RiverKingdom = 2;

class PlayedSequencesTest : public mapscreentest::CampaignMapScreenFixture, public ::testing::WithParamInterface<i32> {
protected:
    PlayedSequencesTest() { screenHeight = GetParam(); }

    FrameChecks& Checks() { return *frameChecks_; }
    HexMap& Hexes() const { return *map_->GetHexMap(); }
    NationId Human() const { return map_->CurrentPlayer()->NationId(); }
    City& Capital() const { return *CitiesManager::Instance()->CitiesOf(Human()).front(); }
    bool HumansTurn() const
    {
        const Player* current = map_->CurrentPlayer();
        return current && PlayersManager::Instance()->IsHumanIndex(current->Index());
    }
    void Checkpoint(const std::string& when)
    {
        Checks().Step(when);
        EXPECT_GT(Checks().CheckPicturesShow(when), 0u) << when;
    }
    void ClickHex(HexCoord hex)
    {
        map_->CentreOnHex(hex);
        Rest();
        const Ostrel::Vector2 at = MiddleOf(*Hexes().HexAtCoord(hex));
        RealClick(at.x, at.y);
    }
    void RightClickHex(HexCoord hex)
    {
        map_->CentreOnHex(hex);
        Rest();
        i32 px = 0, py = 0;
        PixelOf(MiddleOf(*Hexes().HexAtCoord(hex)), px, py);
        Injector().MouseMove(px, py);
        RealFrame();
        Injector().ButtonDown(SDL_BUTTON_RIGHT, px, py);
        RealFrame();
        Injector().ButtonUp(SDL_BUTTON_RIGHT, px, py);
        RealFrame();
    }
    // The city of another nation nearest the human capital, of a nation that keeps a city after
    // losing it: with a garrison that can spare units when asked to, otherwise empty.
    City* ForeignCityNearCapital(bool withSpareUnits) const
    {
        Ostrel::Vector2 home;
        HexMap::HexPosition(home, Capital().Hex());
        City* nearest = nullptr;
        f32 best = 0.0f;
        CitiesManager* cities = CitiesManager::Instance();
        for (City* city : cities->AllCities()) {
            if (city->Owner() == Human() || cities->CitiesOf(city->Owner()).size() < 2 ||
                (withSpareUnits && city->GarrisonSize() <= AIManager::Instance()->Params().AS_MINIMAL_GARRISON_SIZE_LEFT))
                continue;
            Ostrel::Vector2 at;
            HexMap::HexPosition(at, city->Hex());
            const Ostrel::Vector2 apart = at - home;
            const f32 d = apart.x * apart.x + apart.y * apart.y;
            if (!nearest || d < best) {
                nearest = city;
                best = d;
            }
        }
        return nearest;
    }
    // Every computer city with spare units that has a free hex beside it sends an army out in its
    // nation's next turn (the balance values that leave it to chance set to certainty).
    static void MakeSummoningCertain(AIParams& params)
    {
        params.AS_SUMMON_STARTUP_DELAY = 0;
        params.AS_SUMMON_PROHIBIT_THRESH = 0;
        params.AS_ARMY_SUMMON_PROBABILITY = 100;
        params.AS_ARMY_EXCEPTIONAL_SUMMON_PROBABILITY = 100;
        params.AS_ARMY_SUMMON_PROBABILITY_GIVEN_UNPROTECTED_CITY = 100;
        std::fill(std::begin(params.SummonChanceBySpareUnits), std::end(params.SummonChanceBySpareUnits), u8{100});
    }
    // The side menu's End turn button, then OK on "End Turn?"; frames and cards until the human's
    // next turn.
    void PlayATurn()
    {
        ClickButton(map_->Menu()->ButtonAt(CampaignMenu::EndTurn));
        ASSERT_TRUE(Dialog()->IsShown()) << "End Turn?";
        RealKey(SDL_SCANCODE_RETURN);
        for (int frame = 0; frame < 1500; ++frame) {
            if (Dialog()->IsShown())
                RealKey(SDL_SCANCODE_RETURN);
            else if (HumansTurn() && !map_->HasQueuedActions() && !map_->EndTurnRequested())
                break;
            else
                RealFrame();
        }
        ASSERT_TRUE(HumansTurn());
        ASSERT_FALSE(Dialog()->IsShown());
        Rest();
    }
};

TEST_P(PlayedSequencesTest, ANewRiverKingdomCampaignShowsEveryArmyInViewFromItsFirstFrameOn)
{
    GameRandom::Seed(58);
    Settings()->SetDifficulty(1);
    Settings()->SetComputerMovesDisplay(1);
    SwitchOnFrameChecks();
    Checks().Step("nation card and briefing");
    Settings()->SetCampaignId(RiverKingdom);
    PushMap(0, GameModeSettings::CampaignDataName(RiverKingdom));
    ASSERT_TRUE(map_->Error().empty()) << map_->Error();
    ASSERT_TRUE(Dialog()->IsShown()) << "the nation card";
    RealKey(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(Dialog()->IsShown()) << "the briefing";
    RealKey(SDL_SCANCODE_RETURN);
    ASSERT_FALSE(Dialog()->IsShown());
    // The scripted start-up armies of the neighbours stand by the capital, in the first view.
    EXPECT_GE(FrameChecks::ForeignArmiesInView(Human()), 3u);
    Checkpoint("first frame");
    Screenshot("played_river_kingdom_first_frame_" + std::to_string(screenHeight) + ".png");
    Rest();
    Checkpoint("view at rest");

    // A sortie: the capital's context menu, its third entry, and the new army placed beside it.
    Checks().Step("garrison sortie");
    const std::size_t before = ArmiesManager::Instance()->ArmiesOf(Human()).size();
    RightClickHex(Capital().Hex());
    ASSERT_TRUE(ContextMenuManager::Instance()->IsOpen()) << "the city's menu";
    ChooseMenuOption(2);
    std::vector<HexCoord> around;
    Hexes().NeighbourCoords(around, Capital().Hex());
    const auto lit = std::find_if(around.begin(), around.end(), [this](HexCoord hex) {
        return Hexes().HexAtCoord(hex)->HasFlag(CampaignNodeFlag::Highlighted);
    });
    ASSERT_NE(lit, around.end()) << "the hexes the new army can go to are lit";
    ClickHex(*lit);
    EXPECT_EQ(ArmiesManager::Instance()->ArmiesOf(Human()).size(), before + 1) << "the sortie placed an army";
    for (int frame = 0; frame < 3; ++frame)
        RealFrame();
    Checkpoint("after the sortie");

    Checks().Step("city visit");
    for (int click = 0; click < 2 && !dynamic_cast<CityScreen*>(Stack()->Top()); ++click)
        ClickHex(Capital().Hex());
    ASSERT_NE(dynamic_cast<CityScreen*>(Stack()->Top()), nullptr);
    RealFrame();
    RealKey(SDL_SCANCODE_ESCAPE);
    RealFrame();
    ASSERT_EQ(Stack()->Top(), map_);
    Checkpoint("back from the city");

    Checks().Step("diplomacy visit");
    ClickButton(map_->Menu()->ButtonAt(CampaignMenu::Diplomacy));
    ASSERT_NE(dynamic_cast<DiplomacyScreen*>(Stack()->Top()), nullptr);
    CloseDialogs();
    RealFrame();
    RealKey(SDL_SCANCODE_ESCAPE);
    RealFrame();
    ASSERT_EQ(Stack()->Top(), map_);
    Checkpoint("back from diplomacy");

    // The nearest foreign city able to spare units stands in view as the turn ends; the computer
    // nations send armies out of their cities before they move anything.
    Checks().Step("turn 1: a computer sends an army out of a city in view");
    const City* summoner = ForeignCityNearCapital(true);
    ASSERT_NE(summoner, nullptr);
    AIParams& params = AIManager::Instance()->MutableParams();
    const AIParams balance = params;
    MakeSummoningCertain(params);
    map_->CentreOnHex(summoner->Hex());
    Rest();
    ASSERT_NO_FATAL_FAILURE(PlayATurn());
    params = balance;
    const auto& made = Checks().ArmiesMadeInView();
    const auto summoned = std::find_if(made.begin(), made.end(), [this](const auto& a) { return a.owner != Human(); });
    EXPECT_NE(summoned, made.end()) << "no computer army was sent out on a hex in view";
    Checkpoint("turn 1 back to the human");

    // A field army of the player's stands beside the nearest foreign city, whose garrison is away;
    // the player selects the army and clicks the city.
    Checks().Step("a city taken by the human");
    City* taken = ForeignCityNearCapital(false);
    ASSERT_NE(taken, nullptr);
    const std::vector<Army*>& own = ArmiesManager::Instance()->ArmiesOf(Human());
    const auto field = std::find_if(own.begin(), own.end(), [](const Army* a) { return !a->IsGarrison(); });
    ASSERT_NE(field, own.end());
    Army& attacker = **field;
    std::vector<HexCoord> beside;
    Hexes().NeighbourCoords(beside, taken->Hex());
    const auto free = std::find_if(beside.begin(), beside.end(), [this](HexCoord hex) { return Hexes().IsFreeHex(hex); });
    ASSERT_NE(free, beside.end());
    ArmiesManager::Instance()->MoveArmy(&attacker, *free);
    attacker.StartTurn();
    taken->Garrison()->DeleteAllUnits(true);
    taken->RefreshMapSprites();
    ClickHex(attacker.Position());
    ClickHex(taken->Hex());
    for (int frame = 0; frame < 200 && (Dialog()->IsShown() || map_->HasQueuedActions()); ++frame) {
        if (Dialog()->IsShown())
            RealKey(SDL_SCANCODE_RETURN);
        else
            RealFrame();
    }
    ASSERT_EQ(taken->Owner(), Human()) << taken->Name() << " is taken";
    ASSERT_EQ(Stack()->Top(), map_);
    Rest();
    // The panel of the city under the pointer tells it as the player's own now.
    const CampaignNodeInfo& panel = *map_->NodeInfo();
    ASSERT_EQ(panel.LastCity(), taken) << "the pointer rests on the taken city";
    EXPECT_TRUE(panel.DetailsShown()) << "the panel still tells " << taken->Name() << " as a foreign city";
    Checkpoint("the taken city");
    Screenshot("played_river_kingdom_city_taken_" + std::to_string(screenHeight) + ".png");

    for (int turn = 2; turn <= 3; ++turn) {
        Checks().Step("turn " + std::to_string(turn) + " with the computers' moves");
        ASSERT_NO_FATAL_FAILURE(PlayATurn());
        Checkpoint("turn " + std::to_string(turn) + " back to the human");
    }
    EXPECT_GT(Checks().KeptFramesCompared(), 0u) << "frames were shown from the kept picture and compared";
    Screenshot("played_river_kingdom_turn_3_" + std::to_string(screenHeight) + ".png");
}

INSTANTIATE_TEST_SUITE_P(Heights, PlayedSequencesTest, ::testing::Values(768, 600));

} // namespace
