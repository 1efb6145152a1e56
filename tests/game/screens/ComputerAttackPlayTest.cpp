// A human who gives no order on the real map screen, reads every card with Enter and ends each
// turn at once: within a bounded number of rounds a computer nation attacks it (a battle against
// it, or one of its cities taken), once the computers' turns without attacks have run out and
// their aggression has grown. Played on normal, where the computers wait fewer rounds than on easy
// and the test spends fewer frames.
#include "CampaignMapScreenFixture.h"
#include "ai/AIPlayer.h"

#include <gtest/gtest.h>

namespace {

class ComputerAttackPlayTest : public mapscreentest::CampaignMapScreenFixture {};

TEST_F(ComputerAttackPlayTest, AComputerAttacksAHumanWhoNeverActs)
{
    constexpr u32 RoundLimit = 40;
    Settings()->SetComputerMovesDisplay(1);
    Settings()->SetDifficulty(1);
    StartCampaign();
    PlayersManager* players = PlayersManager::Instance();
    const Player* human = map_->CurrentPlayer();
    ASSERT_NE(human, nullptr);
    const std::size_t cities = human->Cities().size();
    const auto attacked = [&] {
        for (Player* p : players->ComputerPlayers())
            if (const auto* computer = dynamic_cast<const AIPlayer*>(p); computer && computer->LastBattleWith() == human->Index())
                return true;
        return human->Cities().size() < cities;
    };
    for (u32 frames = 0; !attacked() && map_->RoundsClosed() < RoundLimit && !map_->Ended(); ++frames) {
        ASSERT_LT(frames, 100000u) << "the rounds do not pass";
        const Player* current = map_->CurrentPlayer();
        const bool humanTurn = current == human && !map_->HasQueuedActions() && !map_->EndTurnRequested();
        // Every card is read with Enter; in the human's turn Enter also asks "End Turn?", whose
        // Enter ends it.
        if (Dialog()->IsShown() || humanTurn)
            RealKey(SDL_SCANCODE_RETURN);
        else
            RealFrame();
    }
    EXPECT_TRUE(attacked()) << "no attack in " << map_->RoundsClosed() << " rounds";
}

} // namespace
