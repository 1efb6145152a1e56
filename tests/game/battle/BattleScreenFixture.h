#pragma once
// The battle screen in the real game loop with two campaign armies of nations 0 and 1, played
// with real pointer and key events: clicks at the cells' positions and on the bottom menu's
// buttons, Enter and Escape for the dialog.
#include "battle/BattleScreen.h"
#include "battle/BattleTurnBanner.h"
#include "battle/FactionSpriteCache.h"
#include "campaign/Army.h"
#include "game/battle/BattlePlayFixture.h"
#include "game/campaign/CampaignFixtures.h"
#include "shell/FadingImage.h"
#include "shell/Sprite.h"
#include "support/Screenshot.h"
#include "ui/BasicTextCard.h"
#include "ui/BottomMenu.h"
#include "ui/RUSureDialog.h"
#include "ui/TexButton.h"

#include <memory>
#include <string>

class BattleScreenFixture : public BattlePlayFixture {
protected:
    // Every unit type walks 4 cells and strikes hard, so that a battle of one unit a side is short.
    static UnitTypeTable FightingUnits()
    {
        UnitTypeTable table;
        for (UnitTypeId type = 0; type < UnitTypes::Count; ++type)
            table[static_cast<u32>(type)] = {UnitTypeClass(type), 4, 12, 12, 1, 0, 0, 0};
        return table;
    }

    void SetUp() override
    {
        BattlePlayFixture::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        ArmiesManager::Instance()->Init(ArmiesManager::EmptyNationEntries(), FightingUnits());
    }
    void TearDown() override
    {
        // The screens go first: a battle still shown writes its results into the armies.
        GameStateManager::DeleteInstance();
        first_.reset();
        second_.reset();
        ArmiesManager::DeleteInstance();
        BattlePlayFixture::TearDown();
    }

    void MakeHuman(NationId nation)
    {
        PlayersManager* players = PlayersManager::Instance();
        players->MakeHuman(players->PlayerByNation(nation));
    }

    // A battle between an army of nation 0 (a) and one of nation 1 (b).
    BattleScreen& PushBattle(u8 hotSeat, std::initializer_list<UnitTypeId> a = {3},
                             std::initializer_list<UnitTypeId> b = {3},
                             std::unique_ptr<BattleGroundCreator> creator = nullptr)
    {
        first_ = campaigntest::MakeArmy(0, a);
        second_ = campaigntest::MakeArmy(1, b);
        screen_ = new BattleScreen(first_.get(), second_.get(), std::move(creator), hotSeat);
        GameStateManager::Instance()->Push(screen_);
        return *screen_;
    }

    // A hot-seat battle shown, its first player handed the seat.
    BattleScreen& PushHotSeatBattle(std::initializer_list<UnitTypeId> a = {3}, std::initializer_list<UnitTypeId> b = {3},
                                    std::unique_ptr<BattleGroundCreator> creator = nullptr)
    {
        BattleScreen& battle = PushBattle(1, a, b, std::move(creator));
        RealFrame();
        TakeSeat(battle.HumanNation());
        return battle;
    }

    BattleGround& Field() const { return *screen_->Ground(); }
    void Click(const BattleCell& cell)
    {
        const Ostrel::Vector2 at = PointOf(cell);
        RealClick(at.x, at.y);
    }
    void ClickButton(BottomMenu::Slot slot)
    {
        const TexButton* button = BottomMenu::Instance()->Button(slot);
        const Ostrel::Vector2 at = button->NormalSprite()->Shape()->GetPosition();
        RealClick(at.x + button->GetWidth() / 2.0f, at.y + button->GetHeight() / 2.0f);
    }
    std::u16string ButtonCaption(BottomMenu::Slot slot) const
    {
        return BottomMenu::Instance()->Button(slot)->Label()->GetText();
    }
    void Enter() { RealKey(SDL_SCANCODE_RETURN); }
    void Escape() { RealKey(SDL_SCANCODE_ESCAPE); }
    static bool DialogOpen() { return RUSureDialog::Instance()->IsShown(); }
    // Frames until nothing plays and a side may give orders.
    void PlayOutOrders(u32 ms = 50)
    {
        for (u32 frame = 0; frame < 400; ++frame) {
            if (!ComputerTurnFlag && !Field().Movement().IsWalking() && !Field().Projectile().IsFlying() &&
                !Field().TurnEnding() && screen_->GetPhase() == BattleScreen::Battle)
                return;
            Tick(ms);
        }
        ADD_FAILURE() << "the orders did not play out";
    }
    // The card that hands a hot-seat deployment to the nation's player is open: OK takes the seat.
    void TakeSeat(NationId nation)
    {
        ASSERT_TRUE(DialogOpen()) << "the hand-over card";
        const GameTexts* texts = GameTexts::Instance();
        ASSERT_EQ(OpenCardText(), texts->MessageText(91, texts->NationName(nation)));
        Enter();
        ASSERT_FALSE(DialogOpen());
    }
    static std::u16string OpenCardText()
    {
        const auto* card = dynamic_cast<const BasicTextCard*>(RUSureDialog::Instance()->OpenCard());
        return card ? std::u16string(card->Text()->GetText()) : std::u16string();
    }
    // Both players of a hot-seat battle whose first player holds the seat confirm their
    // deployment: the first by the top button, the second, once handed the seat, by Enter.
    void DeployBoth()
    {
        ClickButton(BottomMenu::Upper);
        ASSERT_TRUE(DialogOpen());
        Enter();
        TakeSeat(screen_->OtherNation());
        Enter();
        ASSERT_TRUE(DialogOpen());
        Enter();
        RealFrame();
    }
    // Two units fight by clicks until one of them falls: the side to move selects its unit and
    // strikes the enemy beside it, or walks to the reachable cell nearest the enemy and strikes
    // from there when it may; a turn with nothing more to do is ended with Enter and its question.
    // Other units of the sides stand by. The pointer rests where the last click went.
    void FightUntilOneFalls(BattleUnit& first, BattleUnit& second, int turns = 30)
    {
        for (int turn = 0; turn < turns && first.IsAlive() && second.IsAlive(); ++turn) {
            BattleUnit& mover = screen_->SideToMove() == first.Side() ? first : second;
            BattleUnit& enemy = &mover == &first ? second : first;
            const u8 side = screen_->SideToMove();
            Click(*mover.Cell());
            if (Field().IsNeighbour(*mover.Cell(), *enemy.Cell())) {
                Click(*enemy.Cell());
            } else {
                const BattleCell* best = NearestReachableCell(*enemy.Cell());
                ASSERT_NE(best, nullptr) << "turn " << turn;
                Click(*best);
                PlayOutOrders();
                if (Field().Mode() == BattleGround::ChoosingTarget)
                    Click(*enemy.Cell());
            }
            PlayOutOrders();
            if (first.IsAlive() && second.IsAlive() && screen_->SideToMove() == side) {
                Enter();
                Enter();
                PlayOutOrders();
            }
        }
        ASSERT_FALSE(first.IsAlive() && second.IsAlive()) << "neither fell in " << turns << " turns";
    }
    // One unit a side fights until the battle is over.
    void FightByClicks(BattleUnit& first, BattleUnit& second, int turns = 30)
    {
        FightUntilOneFalls(first, second, turns);
        ASSERT_TRUE(Field().BattleOver());
    }
    // The free cell the selected unit can reach that lies fewest steps from the target.
    BattleCell* NearestReachableCell(const BattleCell& target) const
    {
        BattleCell* best = nullptr;
        Field().ForEachCell([&](BattleCell& cell) {
            if (cell.Reachable() && !cell.unit &&
                (!best || Field().StepDistance(&cell, &target) < Field().StepDistance(best, &target)))
                best = &cell;
        });
        return best;
    }
    std::u16string BannerText() const { return screen_->Banner()->Text().Text()->GetText(); }
    static std::u16string TurnOf(NationId nation)
    {
        const GameTexts* texts = GameTexts::Instance();
        return texts->MessageText(49, texts->NationName(nation));
    }
    void Screenshot(const std::string& name)
    {
        EXPECT_FALSE(testsupport::WritePngArtifact(name, 1024, screenHeight, [this](i32 x, i32 y) {
                         return screen->FramePixel(x, y);
                     }).empty());
    }

    std::unique_ptr<Army> first_;
    std::unique_ptr<Army> second_;
    BattleScreen* screen_ = nullptr;
};
