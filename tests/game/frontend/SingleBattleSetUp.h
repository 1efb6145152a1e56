#pragma once
// The single-battle set-up reached from the main menu as a player reaches it: the Multiplayer
// button, then the chooser's single-battle button, each pressed by click(button).
#include "frontend/MainMenuScreen.h"
#include "frontend/MultiCampaignSelectionScreen.h"
#include "frontend/SingleBattleScreen.h"
#include "app/Game.h"
#include "ui/GameStateManager.h"
#include "ui/MenuButton.h"

#include <gtest/gtest.h>

namespace frontendtest {

template <class ClickButton>
SingleBattleScreen* OpenSingleBattleSetUp(Game& game, ClickButton click)
{
    auto* menu = new MainMenuScreen();
    menu->game = &game;
    GameStateManager* screens = GameStateManager::Instance();
    screens->Push(menu);
    click(*menu->Button(1));
    auto* chooser = dynamic_cast<MultiCampaignSelectionScreen*>(screens->Top());
    EXPECT_NE(chooser, nullptr) << "Multiplayer opens the chooser";
    if (!chooser)
        return nullptr;
    click(*chooser->SingleBattleButton());
    return dynamic_cast<SingleBattleScreen*>(screens->Top());
}

} // namespace frontendtest
