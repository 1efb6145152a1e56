#include "CampaignMapViewScene.h"

#include "GameRun.h"
#include "campaign/CampaignManagers.h"
#include "campaign/GameModeSettings.h"
#include "campaign/HexMap.h"
#include "screens/CampaignMapScreen.h"
#include "screens/MapScroller.h"
#include "shell/GLayerManager.h"
#include "ui/GameStateManager.h"
#include "ui/TutorialHints.h"
#include "ui/RUSureDialog.h"

#include <cstdio>
#include <vector>

namespace {
// Campaign 4 has the largest map (30 x 40 hexes).
constexpr u32 LargestCampaign = 4;
constexpr int SettleTurns = 300;

// Where the cities and armies stand, in world units.
std::vector<Ostrel::Vector2> ObjectPositions()
{
    std::vector<Ostrel::Vector2> points;
    const auto add = [&points](const HexCoord& hex) {
        Ostrel::Vector2 at;
        HexMap::HexPosition(at, hex);
        points.push_back(at);
    };
    for (const City* city : CitiesManager::Instance()->AllCities())
        add(city->Hex());
    for (const Army* army : ArmiesManager::Instance()->AllArmies())
        add(army->Position());
    return points;
}

// The object whose view-sized neighbourhood holds the most objects.
Ostrel::Vector2 BusiestPoint()
{
    const GLayerManager* layers = GLayerManager::Instance();
    const f32 halfWidth = layers->ViewWidth() / 2;
    const f32 halfHeight = layers->ViewHeight() / 2;
    const std::vector<Ostrel::Vector2> points = ObjectPositions();
    Ostrel::Vector2 best{0.0f, 0.0f};
    std::size_t most = 0;
    for (const Ostrel::Vector2& centre : points) {
        std::size_t count = 0;
        for (const Ostrel::Vector2& p : points)
            count += (p.x - centre.x <= halfWidth && centre.x - p.x <= halfWidth && p.y - centre.y <= halfHeight &&
                      centre.y - p.y <= halfHeight)
                         ? 1
                         : 0;
        if (count > most) {
            most = count;
            best = centre;
        }
    }
    return best;
}
} // namespace

bool CampaignMapViewScene::Show(GameRun& run)
{
    run.ShowMainMenu();
    if (!run.Turn())
        return false;
    // After the menu has read the settings (a first start switches the hints on): no hint may
    // stand over the map while it is measured.
    TutorialHints::Instance()->SetEnabled(0);
    GameModeSettings* settings = GameModeSettings::Instance();
    settings->SetCampaignId(LargestCampaign);
    settings->SetGameMode(1);
    settings->SetLoadingSavedGame(false);
    settings->SetAutosave(false);
    auto* map = new CampaignMapScreen(GameModeSettings::CampaignDataName(LargestCampaign));
    GameStateManager::Instance()->Push(map);
    if (!map->Error().empty()) {
        std::fprintf(stderr, "The campaign did not load: %s\n", map->Error().c_str());
        return false;
    }
    // The nation card and the briefing are dropped unanswered; the first nation is taken here.
    RUSureDialog::DeleteInstance();
    if (!map->CurrentPlayer()) {
        std::vector<Player*> playable;
        PlayersManager::Instance()->PlayablePlayers(playable);
        if (playable.empty()) {
            std::fprintf(stderr, "The campaign has no nation to play\n");
            return false;
        }
        map->SetHumanPlayers(playable.front(), nullptr, false, true);
        RUSureDialog::DeleteInstance();
    }
    map->Scroller()->ScrollTo(BusiestPoint(), nullptr, true);
    for (int turn = 0; turn < SettleTurns && map->Scroller()->IsMoving(); ++turn)
        if (!run.Turn())
            return false;
    if (RUSureDialog::Instance()->IsShown()) {
        std::fprintf(stderr, "A card stands over the map\n");
        return false;
    }
    map_ = map;
    return true;
}
