/*
 * Runs one attack from the campaign map, from the question to the outcome. SetUp must come before
 * Enter, since Enter, StartBattle and Resume all work on the armies it stores. Enter asks a human
 * or goes straight to StartBattle, which picks one of two roads: resolving on the spot or pushing
 * a battle screen. Both roads end in Resume, which reads the surviving unit counts from the same
 * two armies and changes the map. Resume and Leave both finish in Forget, and null armies then
 * mean that no attack is pending.
 */
#include "screens/AttackMode.h"

#include "ai/AIManager.h"
#include "ai/AIPlayer.h"
#include "battle/AutoResolve.h"
#include "battle/BattleGroundCreator.h"
#include "battle/BattleGroundTemplates.h"
#include "battle/BattleScreen.h"
#include "campaign/CampaignManagers.h"
#include "campaign/CampaignNode.h"
#include "campaign/CampaignObjectives.h"
#include "campaign/GameModeSettings.h"
#include "screens/CampaignMapScreen.h"
#include "screens/CampaignMapScreenController.h"
#include "shell/GLayerManager.h"
#include "ui/GameStateManager.h"
#include "shell/GameTexts.h"
#include "ui/BasicTextCard.h"
#include "ui/BusyStateNotifier.h"
#include "ui/RUSureDialog.h"

#include <utility>

namespace {

constexpr u32 AttackQuestion = 61;
// Counts the terminator, so at most 255 characters of the question are kept.
constexpr std::size_t QuestionLength = 256;
constexpr u8 ClaimedCityHitChance = 100;
constexpr u8 OtherDifficultyHitChance = 85;
// Asks the resolver to take the battleground from the terrain.
constexpr i32 BattlegroundFromTerrain = 666;

bool IsHuman(NationId nation)
{
    return PlayersManager::Instance()->IsHumanNation(nation);
}

// Null when the player at the index is not an AIPlayer, so callers use the result as a test as
// well as a pointer.
AIPlayer* ComputerAt(PlayerIndex index)
{
    return dynamic_cast<AIPlayer*>(PlayersManager::Instance()->ComputerPlayerAt(index));
}

} // namespace

void AttackMode::SetUp(Army* attacker, Army* defender, CampaignNode* target, CampaignMapScreen* screen)
{
    attacker_ = attacker;
    defender_ = defender;
    target_ = target;
    screen_ = screen;
    attackerNation_ = attacker ? attacker->Owner() : NoNation;
    defenderNation_ = defender ? defender->Owner() : NoNation;
}

void AttackMode::Enter()
{
    // Without both armies there is nothing to ask or fight, and the map must not stay in this
    // mode.
    if (!attacker_ || !defender_) {
        Leave();
        return;
    }
    if (!IsHuman(attacker_->Owner())) {
        StartBattle();
        return;
    }
    const char16_t* name = GameTexts::Instance()->NationName(defenderNation_);
    question_ = GameTexts::Instance()->MessageText(AttackQuestion, name ? name : u"");
    if (question_.size() >= QuestionLength)
        question_.resize(QuestionLength - 1);
    // The card's text comes from a member, not a local, so it outlives this call; both callbacks
    // hold this mode, which must outlive the dialog.
    RUSureDialog::Instance()->Show(new BasicTextCard(question_.c_str(), GLayerManager::Instance()->MainFont()), 1,
                                   [this] { ConfirmAttack(); }, [this] { CancelAttack(); }, 0);
}

void AttackMode::StartBattle()
{
    const PlayerIndex attackerIndex = attacker_->OwnerIndex();
    const PlayerIndex defenderIndex = defender_->OwnerIndex();
    // The attack is declared before the roads split, so it counts however the battle is fought.
    AIManager::Instance()->OnAttack(attackerIndex, defenderIndex);
    if (ComputerAt(attackerIndex) && ComputerAt(defenderIndex))
        ResolveAtOnce();
    else
        PushBattleScreen();
}

// Side 0 is the attacker and 1 the defender. Both armies must be set, and both owners are expected
// to be computer players.
AttackMode::Favour AttackMode::ComputerBattleFavour() const
{
    PlayersManager* players = PlayersManager::Instance();
    AIPlayer* attacking = ComputerAt(attacker_->OwnerIndex());
    const City* city = target_ ? CitiesManager::Instance()->FindCity(target_->coord, defenderNation_) : nullptr;
    const AIPlayer* owner = city ? ComputerAt(static_cast<PlayerIndex>(city->OwnerIndex())) : nullptr;
    if (owner) {
        CityAIManager* records = const_cast<AIPlayer*>(owner)->GetCityAIManager();
        if (records->GetDesignatedCity() == city && records->GetDesignatedCityClaimant() == attacking)
            return {1, ClaimedCityHitChance};
    }
    Player* attackerPlayer = players->PlayerAt(attacker_->OwnerIndex());
    Player* defenderPlayer = players->PlayerAt(defender_->OwnerIndex());
    // Any answer other than the attacking player favours the defender.
    const i8 side = AIManager::StrongerPlayer(attackerPlayer, defenderPlayer) == attackerPlayer ? 0 : 1;
    const u32 difficulty = GameModeSettings::Instance()->Difficulty();
    // The table is read for difficulties 0 to 2 only; 3 and above take 85.
    const u8 chance = difficulty < 3 ? AIManager::Instance()->Params().BATTLE_BEST_AI_VS_OTHER_AI_HIT_CHANCE[difficulty]
                                     : OtherDifficultyHitChance;
    return {side, chance};
}

void AttackMode::ResolveAtOnce()
{
    const Favour favour = ComputerBattleFavour();
    AutoResolveBattle(attacker_, defender_, nullptr, nullptr, favour.side, favour.hitChance, BattlegroundFromTerrain,
                      target_ ? target_->terrain : 0, 1);
    // No screen was pushed that could return to the map, so the outcome is applied here.
    Resume();
}

void AttackMode::PushBattleScreen()
{
    const HexCoord* coord = target_ ? &target_->coord : nullptr;
    std::unique_ptr<BattleGroundCreator> creator = BattleGroundTemplates::Instance()->MakeCreator(coord);
    const bool bothHuman = IsHuman(attacker_->Owner()) && IsHuman(defender_->Owner());
    hotSeatBattle_ = bothHuman;
    // A human attacker's army goes second, otherwise the defender's does: a computer attacking a
    // human gives (attacker, defender), a human attacking gives (defender, attacker).
    BattleScreen* battle = IsHuman(attacker_->Owner())
                               ? new BattleScreen(defender_, attacker_, std::move(creator), bothHuman ? 1 : 0)
                               : new BattleScreen(attacker_, defender_, std::move(creator), bothHuman ? 1 : 0);
    const Player* current = screen_ ? screen_->CurrentPlayer() : nullptr;
    if (current && PlayersManager::Instance()->IsComputerIndex(current->Index()))
        BusyStateNotifier::Instance()->Suspend();
    GameStateManager::Instance()->Push(battle);
}

void AttackMode::Resume()
{
    // After Forget a further call ends here, so one battle is not applied twice.
    if (!attacker_ || !defender_)
        return;
    ArmiesManager* armies = ArmiesManager::Instance();
    armies->MarkRankingUnsorted();
    if (defender_->IsGarrison() && defender_->UnitCount() == 0) {
        City* city = target_ ? CitiesManager::Instance()->FindCity(target_->coord, defenderNation_) : nullptr;
        if (city) {
            CitiesManager::Instance()->CaptureCity(attacker_, city);
            // Dropping the pointer skips the empty-army test below for an attacker that took the
            // city.
            attacker_ = nullptr;
            controller_->RedrawMinimap();
        }
    }
    if (attacker_ && attacker_->UnitCount() == 0) {
        armies->RemoveArmy(attacker_);
        controller_->RedrawMinimap();
    }
    // A garrison is left alone even when empty; only field armies are removed. Both field armies
    // can go after the same battle.
    if (defender_->UnitCount() == 0 && !defender_->IsGarrison()) {
        armies->RemoveArmy(defender_);
        controller_->RedrawMinimap();
    }
    GameModeSettings::Instance()->UseActionIfLimited();
    controller_->ToDefaultMode();
    Forget();
    // Runs after the removals and the capture, so it sees the new map, and uses the stored nations
    // because Forget has cleared the armies.
    CheckEliminationAfterBattle(attackerNation_, defenderNation_, screen_);
    // The flag is cleared as it is read, even without a screen. Left set, it would make a later
    // battle resolved at once hand over the turn too.
    if (std::exchange(hotSeatBattle_, false) && screen_)
        screen_->HandOverTurn();
}

void AttackMode::Leave()
{
    controller_->ToDefaultMode();
    Forget();
}

// Leaves the nations and the screen in place, because Resume still needs them after this call.
void AttackMode::Forget()
{
    attacker_ = nullptr;
    defender_ = nullptr;
    target_ = nullptr;
}
