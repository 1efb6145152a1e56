/*
 * Resolves attacks between two units, from dice to lost strength. An attack settles its hit
 * chance, turns unit values and terrain into a number of dice, counts the hits, caps them and
 * passes them to ApplyDamage; a surviving target may then answer in the same way. The forecast in
 * ExpectedMeleeHits shares the dice formula with the real melee, so a change there affects both.
 * Random numbers are drawn for the attack first and the answer second, and another order would
 * change the outcome for a given seed.
 */
#include "battle/BattleCombat.h"

#include "battle/BattleCell.h"
#include "battle/BattleGround.h"
#include "battle/BattleUnit.h"
#include "campaign/GameModeSettings.h"
#include "campaign/IRankingCounters.h"
#include "core/GameRandom.h"
#include "ui/UiFeedback.h"

#include <algorithm>

namespace {
// Dice rolled when attack and defence are equal.
constexpr i32 DiceBase = 3;
// Even a hopeless attack rolls one die.
constexpr i32 MinDice = 1;
constexpr i32 MaxDice = 15;
constexpr u32 Percent = 100;

u8 ClampDice(i32 dice)
{
    return static_cast<u8>(std::clamp(dice, MinDice, MaxDice));
}

// Hits are never more than the strength they are taken from.
u8 CapHits(u8 hits, const BattleUnit& unit)
{
    // Strength is signed, so a value below zero counts as 0. Six hits on a unit of strength 4
    // become 4, which keeps the ranking counters to the strength really lost.
    return static_cast<u8>(std::min<i32>(hits, std::max<i32>(unit.Strength(), 0)));
}

// Ranking counters, seen from the human player: only for units on a battleground, outside
// multi-player games, and never between two units of the computer side. The amounts are given
// as the target's loss and the attacker's.
struct ExchangeOutcome {
    // The names follow the opening attack: in return fire the original shooter's loss is still
    // attackerHits.
    u8 targetHits = 0;
    u8 attackerHits = 0;
    bool targetDied = false;
    bool attackerDied = false;
};

void CountExchange(const BattleUnit& target, const BattleUnit& attacker, const ExchangeOutcome& outcome)
{
    // Units made from armies for an automatic battle have no battleground, so nothing is counted
    // for them.
    const BattleGround* ground = target.GetBattleGround();
    if (!ground || GameModeSettings::Instance()->IsMultiplayer())
        return;
    const u8 computer = ground->ComputerSide();
    const bool targetIsComputer = target.Side() == computer;
    if (targetIsComputer && attacker.Side() == computer)
        return;
    IRankingCounters* ranking = IRankingCounters::Get();
    // The computer's unit and the human's unit of the exchange.
    const u8 computerHits = targetIsComputer ? outcome.targetHits : outcome.attackerHits;
    // Only one side of the pair is the computer's at this point, so the other is taken as the
    // human's.
    const u8 humanHits = targetIsComputer ? outcome.attackerHits : outcome.targetHits;
    const bool computerDied = targetIsComputer ? outcome.targetDied : outcome.attackerDied;
    const bool humanDied = targetIsComputer ? outcome.attackerDied : outcome.targetDied;
    ranking->AddToCounter(RankingCounters::StrengthTaken, computerHits);
    ranking->AddToCounter(RankingCounters::StrengthLost, humanHits);
    if (computerDied)
        ranking->AddToCounter(RankingCounters::ComputerUnitsDestroyed, 1);
    if (humanDied)
        ranking->AddToCounter(RankingCounters::HumanUnitsDestroyed, 1);
}

// The attack methods pass markDeath as 0 to ApplyDamage and announce deaths through here instead.
void RaiseUnitDied(const BattleUnit& unit, u8 quiet)
{
    if (!quiet && unit.GetBattleGround())
        unit.GetBattleGround()->RaiseUnitDied();
}
} // namespace

// Draws exactly one random number per die. With a chance of 33 a roll of 32 hits and 33 misses; a
// chance of 0 never hits and 100 or more always does.
u8 CountHits(i32 dice, u32 chance)
{
    u8 hits = 0;
    for (i32 i = 0; i < dice; ++i) {
        if (GameRandom::Next() % Percent < chance)
            ++hits;
    }
    return hits;
}

u16 RandomBelow(u16 n)
{
    return static_cast<u16>(GameRandom::NextBelow(n));
}

u8 DifficultyHitBonus()
{
    // A difficulty past hard (only a damaged settings file has one) counts as hard.
    const u32 difficulty = std::min<u32>(GameModeSettings::Instance()->Difficulty(), 2);
    return HitChances::ComputerBonus[difficulty];
}

// A given chance wins outright and gets no difficulty bonus. Otherwise the bonus applies only when
// the attacker belongs to the computer side of the target's battleground; without a battleground
// the default holds.
u8 ExchangeHitChance(const BattleUnit& attacker, const BattleUnit& target, u8 chance)
{
    if (chance != 0)
        return chance;
    const BattleGround* ground = target.GetBattleGround();
    if (ground && attacker.Side() == ground->ComputerSide())
        return static_cast<u8>(HitChances::Default + DifficultyHitBonus());
    return HitChances::Default;
}

// The defender's class picks which of the attacker's melee values counts. Attack 5 against defence
// 3 with a terrain defence of 1 gives 5 - 1 - 3 + 3 = 4 dice; attack 1 against defence 6 without
// terrain effects gives -2, raised to 1.
u8 MeleeDice(u32 attackerClass, u8 meleeVsFoot, u8 meleeVsMounted, u32 defenderClass, u8 defence,
             BattleTerrainCode attackerTerrain, BattleTerrainCode defenderTerrain)
{
    const TerrainEffects a = GetTerrainEffects(attackerClass, attackerTerrain);
    const TerrainEffects d = GetTerrainEffects(defenderClass, defenderTerrain);
    const i32 attack = IsMountedClass(defenderClass) ? meleeVsMounted + a.meleeVsMounted : meleeVsFoot + a.meleeVsFoot;
    return ClampDice(attack - d.defence - defence + DiceBase);
}

// Unlike melee, one attack value serves against foot and mounted alike; the defence side is the
// same.
u8 RangedDice(u32 attackerClass, u8 rangedAttack, u32 defenderClass, u8 defence, BattleTerrainCode attackerTerrain,
              BattleTerrainCode defenderTerrain)
{
    const TerrainEffects a = GetTerrainEffects(attackerClass, attackerTerrain);
    const TerrainEffects d = GetTerrainEffects(defenderClass, defenderTerrain);
    return ClampDice(rangedAttack + a.ranged - d.defence - defence + DiceBase);
}

u8 MeleeDiceFor(const BattleUnit& attacker, const BattleUnit& defender, BattleTerrainCode attackerTerrain,
                BattleTerrainCode defenderTerrain)
{
    return MeleeDice(attacker.UnitClass(), attacker.MeleeVsFoot(), attacker.MeleeVsMounted(), defender.UnitClass(),
                     defender.Defence(), attackerTerrain, defenderTerrain);
}

u8 RangedDiceFor(const BattleUnit& attacker, const BattleUnit& defender, BattleTerrainCode attackerTerrain,
                 BattleTerrainCode defenderTerrain)
{
    return RangedDice(attacker.UnitClass(), attacker.RangedAttack(), defender.UnitClass(), defender.Defence(),
                      attackerTerrain, defenderTerrain);
}

namespace {
BattleTerrainCode CellTerrain(const BattleUnit& unit)
{
    // A unit without a cell, such as one made for an automatic battle between armies, has no
    // terrain to read.
    return unit.Cell() ? unit.Cell()->EffectiveTerrain() : BattleTerrain::Unassigned;
}
} // namespace

u8 MeleeDiceOnCells(const BattleUnit& attacker, const BattleUnit& defender)
{
    return MeleeDiceFor(attacker, defender, CellTerrain(attacker), CellTerrain(defender));
}

// The average number of hits, rounded down: 5 dice at a chance of 50 give 2. It is not capped by
// the defender's strength and leaves out the blow struck back.
i32 ExpectedMeleeHits(const BattleUnit& attacker, const BattleUnit& defender)
{
    const BattleGround* ground = attacker.GetBattleGround();
    u32 chance = HitChances::Default;
    if (ground && attacker.Side() == ground->ComputerSide())
        chance += DifficultyHitBonus();
    return static_cast<i32>(MeleeDiceOnCells(attacker, defender) * chance / Percent);
}

// The attacker strikes first and its damage is applied before the answer, so a target that dies
// does not strike back. Dice do not depend on strength, so a weakened survivor answers with its
// full number.
void BattleUnit::ReceiveMeleeAttack(BattleUnit& attacker, BattleTerrainCode targetTerrain,
                                    BattleTerrainCode attackerTerrain, u8 quiet, u8 chance, u8 show)
{
    UiFeedback::PlayEffect(SoundSwords);
    const u8 hitChance = ExchangeHitChance(attacker, *this, chance);
    ExchangeOutcome outcome;
    outcome.targetHits =
        CapHits(CountHits(MeleeDiceFor(attacker, *this, attackerTerrain, targetTerrain), hitChance), *this);
    ApplyDamage(outcome.targetHits, 0, quiet, show);
    if (IsAlive()) {
        // The survivor strikes back at once.
        outcome.attackerHits =
            CapHits(CountHits(MeleeDiceFor(*this, attacker, targetTerrain, attackerTerrain), hitChance), attacker);
        // The answer uses the attacker's hit chance, not one worked out for the defender.
        attacker.ApplyDamage(outcome.attackerHits, 0, quiet, show);
        if (!attacker.IsAlive()) {
            outcome.attackerDied = true;
            AddKill();
            RaiseUnitDied(*this, quiet);
        }
    } else {
        outcome.targetDied = true;
        attacker.AddKill();
        RaiseUnitDied(*this, quiet);
    }
    // Called once, after both blows, so that one outcome holds the losses of both sides.
    CountExchange(*this, attacker, outcome);
}

// Returns true when the target fired back, whether or not that shot killed the shooter.
bool BattleUnit::ReceiveRangedAttack(BattleUnit& attacker, i32 distance, BattleTerrainCode targetTerrain,
                                     BattleTerrainCode attackerTerrain, u8 quiet, u8 chance, u8 show)
{
    const u8 hitChance = ExchangeHitChance(attacker, *this, chance);
    ExchangeOutcome shot;
    shot.targetHits =
        CapHits(CountHits(RangedDiceFor(attacker, *this, attackerTerrain, targetTerrain), hitChance), *this);
    ApplyDamage(shot.targetHits, 0, quiet, show);
    attacker.UseAmmunition();
    shot.targetDied = !IsAlive();
    if (shot.targetDied)
        attacker.AddKill();
    // The shot is counted now and the answer separately below, each with only its own losses, so
    // nothing is counted twice.
    CountExchange(*this, attacker, shot);

    // Return fire: only a living target with ammunition that reaches the shooter (never one with
    // an enemy next to it on the grid).
    if (!IsAlive() || Ammunition() == 0 || EffectiveRange(targetTerrain) < distance) {
        RaiseUnitDied(*this, quiet);
        return false;
    }
    // A fresh outcome, because the hits in shot have already been counted.
    ExchangeOutcome answer;
    answer.attackerHits =
        CapHits(CountHits(RangedDiceFor(*this, attacker, targetTerrain, attackerTerrain), hitChance), attacker);
    attacker.ApplyDamage(answer.attackerHits, 0, quiet, show);
    answer.attackerDied = !attacker.IsAlive();
    CountExchange(*this, attacker, answer);
    UseAmmunition();
    if (answer.attackerDied) {
        AddKill();
        RaiseUnitDied(*this, quiet);
    }
    return true;
}

// Hits equal to the strength kill, and a unit already at 0 takes the death branch even with no
// hits. With show at 0 only the numbers change and the drawables stay as they are.
void BattleUnit::ApplyDamage(u8 hits, u8 markDeath, u8 quiet, u8 show)
{
    if (hits >= strength_) {
        strength_ = 0;
        if (show) {
            DetachDrawables();
            if (battleGround_)
                battleGround_->HudDropMarks(*this);
        }
        // markDeath works independently of quiet, which only holds back the damage display below.
        if (markDeath && battleGround_)
            battleGround_->RaiseUnitDied();
        return;
    }
    // Hits are below the strength here, so the result stays at 1 or more.
    strength_ = static_cast<i8>(strength_ - hits);
    if (show) {
        RefreshLabel();
        if (!quiet && battleGround_)
            battleGround_->HudShowDamage(*this, hits);
    }
}
