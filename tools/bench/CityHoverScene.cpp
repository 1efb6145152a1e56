#include "CityHoverScene.h"

#include "CampaignMapViewScene.h"
#include "GameRun.h"
#include "campaign/CampaignManagers.h"
#include "campaign/CampaignNode.h"
#include "campaign/HexMap.h"
#include "screens/CampaignMapScreen.h"
#include "screens/CampaignNodeInfo.h"
#include "shell/GInputManager.h"
#include "ui/MenuSprites.h"

#include <cstdio>

namespace {
// The middle of a hex picture, from its upper-left corner.
constexpr i32 HexMiddleX = 38;
constexpr i32 HexMiddleY = 44;

// Rests the pointer on the city's hex for a frame; true when the panel then shows that city.
bool PointAt(GameRun& run, const CampaignMapScreen& map, City& city)
{
    const CampaignNode* hex = map.GetHexMap()->HexAtCoord(city.Hex());
    if (!hex)
        return false;
    Ostrel::Vector2 at;
    hex->ScreenPosition(at);
    at = at + Ostrel::Vector2{MenuSprites::PlainX(HexMiddleX), MenuSprites::PlainY(HexMiddleY)};
    if (map.GetHexMap()->HexAtScreenPoint(at.x, at.y) != hex)
        return false;
    GInputManager::Instance()->pointerPosition = at;
    const CampaignNodeInfo* panel = map.NodeInfo();
    return run.Turn() && panel && panel->Shown() == CampaignNodeInfo::CityShown && panel->LastCity() == &city;
}
} // namespace

bool CityHoverScene::Show(GameRun& run)
{
    CampaignMapViewScene view;
    if (!view.Show(run))
        return false;
    CampaignMapScreen* map = view.Map();
    // Of the own cities in that view whose panel shows (the side menu covers part of the view),
    // the one with the largest garrison, the first in the nation's order of those.
    City* chosen = nullptr;
    for (City* city : CitiesManager::Instance()->CitiesOf(map->CurrentPlayer()->NationId()))
        if ((!chosen || city->GarrisonSize() > chosen->GarrisonSize()) && PointAt(run, *map, *city))
            chosen = city;
    if (!chosen || !PointAt(run, *map, *chosen)) {
        std::fprintf(stderr, "No own city can be pointed at in the busiest view\n");
        return false;
    }
    std::printf("hovered_city %u\n", static_cast<unsigned>(chosen->Id()));
    std::printf("hovered_garrison %u\n", static_cast<unsigned>(chosen->GarrisonSize()));
    return true;
}
