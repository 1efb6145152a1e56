// The computer players' diplomacy cards as a human meets them over the campaign map: a war
// declaration, a tribute and a peace offer, each drawn on the map in a real window and answered
// with real keys and clicks; the relations and war states are checked after each answer.
#include "CampaignMapScreenFixture.h"
#include "ai/AIManager.h"
#include "ui/BasicTextCard.h"

namespace {

class DiplomacyCardsScreenTest : public mapscreentest::CampaignMapScreenFixture {
protected:
    static AIManager& AI() { return *AIManager::Instance(); }
    static std::u16string OpenCardText()
    {
        const auto* card = dynamic_cast<const BasicTextCard*>(Dialog()->OpenCard());
        return card ? std::u16string(card->Text()->GetText()) : std::u16string();
    }
    static std::u16string NameOf(const Player* player)
    {
        return GameTexts::Instance()->NationName(player->NationId());
    }
    // The first computer player still alive.
    static Player* LivingComputer()
    {
        PlayersManager* players = PlayersManager::Instance();
        for (Player* player : players->ComputerPlayers())
            if (players->IsAliveAt(player->Index()))
                return player;
        return nullptr;
    }
};

TEST_F(DiplomacyCardsScreenTest, WarTributeAndPeaceCardsAreAnsweredOnTheMap)
{
    StartCampaign();
    const PlayerIndex human = map_->CurrentPlayer()->Index();
    Player* computer = LivingComputer();
    ASSERT_NE(computer, nullptr);
    const PlayerIndex other = computer->Index();
    const GameTexts* texts = GameTexts::Instance();
    AI().SetRelation(other, human, 0.0f);
    ASSERT_EQ(AI().GetDiplomaticState(other, human), 0);

    // War: the card names the computer; Enter closes it and reaches nothing under it.
    AI().DeclareWar(other, human, true);
    RealFrame();
    ASSERT_TRUE(Dialog()->IsShown());
    EXPECT_EQ(OpenCardText(), texts->MessageText(6, NameOf(computer).c_str()));
    Screenshot("campaign_map_war_card.png");
    RealKey(SDL_SCANCODE_RETURN);
    EXPECT_FALSE(Dialog()->IsShown());
    EXPECT_FALSE(map_->EndTurnRequested()) << "the card took the key, not the map";
    EXPECT_EQ(AI().GetDiplomaticState(other, human), 1);
    EXPECT_NEAR(AI().GetRelation(other, human), -52.44f, 0.01f);
    EXPECT_EQ(AI().GetStance(other, human), AIManager::Hostile);

    // Tribute: a computer pays 100 gold; the card's OK is clicked.
    const f32 atWar = AI().GetRelation(other, human);
    const f32 gain = AI().TributeRelationGain(other, human, 100);
    ASSERT_GT(gain, 0.0f);
    AI().PayTribute(other, human, 100);
    AI().ShowTributeCard(100, other, human);
    RealFrame();
    ASSERT_TRUE(Dialog()->IsShown());
    EXPECT_EQ(OpenCardText(), texts->MessageText(17, i32{100}, NameOf(computer).c_str()));
    Screenshot("campaign_map_tribute_card.png");
    ClickButton(Dialog()->OkButton());
    EXPECT_FALSE(Dialog()->IsShown());
    EXPECT_FLOAT_EQ(AI().GetRelation(other, human), atWar + gain);
    EXPECT_EQ(AI().GetDiplomaticState(other, human), 1) << "a tribute makes no peace";

    // Peace offered: Escape refuses it and the war goes on; offered again, a click on OK makes peace.
    AI().ShowPeaceOfferCard(other, human);
    RealFrame();
    ASSERT_TRUE(Dialog()->IsShown());
    EXPECT_EQ(OpenCardText(), texts->MessageText(24, NameOf(computer).c_str()));
    ASSERT_TRUE(Dialog()->CancelButton()->IsEnabled()) << "two buttons";
    Screenshot("campaign_map_peace_card.png");
    RealKey(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(AI().GetDiplomaticState(other, human), 1);
    EXPECT_FALSE(Dialog()->IsShown()) << "Escape answered the card, it did not ask to leave";
    const f32 beforePeace = AI().GetRelation(other, human);
    AI().ShowPeaceOfferCard(other, human);
    RealFrame();
    ClickButton(Dialog()->OkButton());
    EXPECT_FALSE(Dialog()->IsShown());
    EXPECT_EQ(AI().GetDiplomaticState(other, human), 0);
    EXPECT_NEAR(AI().GetRelation(other, human), (100.0f + beforePeace) * 133.0f / 200.0f - 33.0f, 0.01f);
    EXPECT_EQ(AI().PendingPeaceOffer().from, AIManager::NoPlayer);
    EXPECT_NE(AI().GetStance(other, human), AIManager::Hostile);
}

} // namespace
