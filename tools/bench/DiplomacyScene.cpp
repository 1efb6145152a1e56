/*
 * Shows the campaign map scene first, has its map open the diplomacy screen, and runs one more
 * turn once the pointer is placed.
 */
#include "DiplomacyScene.h"

#include "CampaignMapViewScene.h"
#include "GameRun.h"
#include "screens/CampaignMapScreen.h"
#include "screens/DiplomacyScreen.h"
#include "screens/Relation.h"
#include "shell/GInputManager.h"
#include "ui/GameStateManager.h"

#include <cstdio>

bool DiplomacyScene::Show(GameRun& run)
{
    CampaignMapViewScene view;
    if (!view.Show(run))
        return false;
    CampaignMapScreen* map = view.Map();
    map->OpenDiplomacyScreen();
    auto* screen = dynamic_cast<DiplomacyScreen*>(GameStateManager::Instance()->Top());
    // The cast gives null when another screen is on top, and Row(0) needs at least one row.
    if (!screen || screen->RowCount() == 0) {
        std::fprintf(stderr, "The diplomacy screen shows no row\n");
        return false;
    }
    const Relation* row = screen->Row(0);
    GInputManager::Instance()->pointerPosition = {row->x + row->width / 2.0f, row->y + row->height / 2.0f};
    return run.Turn();
}
