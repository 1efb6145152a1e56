#pragma once
// The balance values of the computer players, the city AI, the battle AI and two campaign rules
// (computer players' building costs, fortification bonuses at a battle's start). Every value holds
// its built-in default from construction; a campaign start writes the defaults again and then lets
// params.cfg override the values that have a key there (AIParamsReader). Values named after a key
// of params.cfg carry that key's name; values that vary by difficulty are arrays indexed by
// difficulty 0..2.
#include "core/Types.h"

#include <string>
#include <variant>
#include <vector>

namespace Ostrel {
class FilesystemManager;
}

struct AIParams {
    // diplomacy
    u8 DIP_MAX_GOLD_PERCENTEGE_FOR_TRIBUTE_PER_PLAYER = 40;
    u8 DIP_TRIBUTE_PAYING_MIN_PEACE_OFFER_DELTA = 1;
    u8 DIP_HUMAN_PEACE_STATE_TIME_LIMIT = 10;
    u8 DIP_HUMAN_PEACE_OFFER_OFFSET = 3;
    u32 DIP_TURNS_WITHOUT_ATTACK[3] = {8, 4, 1};
    u32 DIP_DIFFICULTY_RATING[3] = {20, 12, 6};
    // summoning
    u8 AS_MINIMAL_GARRISON_SIZE_LEFT = 2;
    u8 AS_ARMY_SUMMON_PROBABILITY = 25;
    u8 AS_ARMY_EXCEPTIONAL_SUMMON_PROBABILITY = 15;
    u8 AS_ARMY_SUMMON_PROBABILITY_GIVEN_UNPROTECTED_CITY = 70;
    u8 AS_ARMY_FULL_GARRISON_SUMMON_PROBABILITY_BIAS = 12; // read, never used
    u8 AS_SUMMON_TURN_DELAY = 3;
    u8 AS_STRONG_CITY_AI_SUMMONING_APPREHENSION_TOTAL_AI_COUNT = 3;
    u8 AS_MINIMAL_GARRISON_SIZE_LEFT_PARANOIC_MODE = 4;
    u8 AS_WEAK_UNIT_SUMMON_LIMIT = 2;
    u8 AS_SUMMON_STARTUP_DELAY = 3;
    u8 AS_SUMMON_PROHIBIT_THRESH = 65;
    // city: the computer players' building costs ramp from the start turn to the end turn
    f32 CS_CFLOAT_BUILDING_COST_MULTIPLIER[3] = {1.25f, 1.0f, 0.75f};
    f32 CS_CFLOAT_BPCR_END_TURN_MULTIPLIER[3] = {0.75f, 0.5f, 0.25f};
    u8 CS_BPCR_START_TURN = 10;
    u8 CS_BPCR_END_TURN = 130;
    // battle: hit chance in percent of the stronger side of a battle between computer players
    u8 BATTLE_BEST_AI_VS_OTHER_AI_HIT_CHANCE[3] = {70, 85, 100};
    // GameParam battle: strength added to a garrison's units at a battle's start
    u8 NOFORT_HP_BATTLE_START_BONUS = 1;
    u8 FORT_HP_BATTLE_START_BONUS[3] = {2, 3, 4}; // by fortification level

    // Built-in only.
    f32 StanceThreshold = 33.0f;
    f32 PeaceRefusalPenalty = -10.0f;
    f32 TributeEstimateDivisor = 6.0f;
    u8 InitialRelationMin = 10;
    u8 InitialRelationMax = 50; // exclusive
    u8 NeighbourHostilityBase = 15;
    u8 NeighbourHostilityExtra = 10;
    u8 ThreatRadius = 6;
    u8 SupportRadius = 9;
    u8 DefendPointReach = 3;
    u8 ArmyTargetRange = 10;
    f32 TargetCoveredLevel = 0.5f;
    u8 GarrisonTreasuryLimit = 70;
    f32 CityStrengthWeightCentre = 0.35f;
    f32 CityVarietyWeightCentre = 0.65f;
    f32 CityWeightSpread = 0.2f;
    f32 GroupOnePlanShare = 0.35f;
    u16 CitySafetyStartTurn = 6;
    f32 SafeDangerLimit = -40.0f;
    u8 SummonChanceBySpareUnits[4] = {30, 60, 80, 100};
    // Row n holds the cumulative percentages of n + 1 choices.
    u8 SummonTierPercents[4][4] = {{100, 100, 100, 100}, {15, 100, 100, 100}, {15, 85, 100, 100}, {10, 40, 80, 100}};
    u8 SaveGoldChance = 10;
    u8 GrudgeTurnsBase = 8;
    u8 GrudgeTurnsSpread = 5;
    f32 TributeRelationStep = 2.0f;
    f32 PeaceRelationFloor = -40.0f;
    f32 PeaceBlend = 0.2f;
    f32 WarRelationLimit = 70.0f;
    f32 WarRelationFactor = 0.15f;
    u8 WarChanceBonus = 20;
    f32 WarDesireLevel = 0.2f;
    u8 SmoothstepPasses = 1;
    f32 HumanHostilityBonusHard = 0.2f;
    f32 HumanHostilityBonus = 0.1f;
    f32 DifficultyHostilityBonus = 0.1f;
    f32 LeaderWeight = 2.2f;
    f32 ScoreBase = 0.15f;
    f32 EstimateLimit = 5.0f;
    f32 StrengthMargin = 0.95f;
    u8 FullArmyUnits = 4;
    u8 CityTargetRange = 25;
    f32 CityTargetBonus = 2.0f;
    u8 JointAttackRadius = 3;
    u8 CandidateListLimit = 10;
    f32 SupportCoverageMin = 0.1f;
    f32 SupportScoreMin = 0.3f;
    f32 HostilityBlend = 0.3f;
    f32 RestHighDamage = 0.4f;
    f32 RestMidDamage = 0.25f;
    f32 RestLowDamage = 0.1f;
    f32 KillWeight = 2.5f;
    f32 ShooterSupportBonus = 0.6f;
    f32 CloserCellAllowance = 0.6f;

    static constexpr const char* FileName = "params.cfg";

    // Writes every default, then reads params.cfg from the file system when one is given.
    void SetDefaults(Ostrel::FilesystemManager* fileSystem);
    // Reads params.cfg over the present values; a missing or malformed file changes nothing.
    // Every problem is logged as a warning.
    void ReadFile(Ostrel::FilesystemManager& fileSystem);

    // A key of params.cfg: its section element ("diplomacy", "summoning", "city", "battle"), whether
    // it lies under GameParam rather than AIParam, its name, where its value lives and the range
    // its users accept.
    struct Key {
        const char* section;
        bool gameParam;
        std::string name;
        std::variant<u8*, u32*, f32*> value;
        f64 min;
        f64 max;
    };
    // Every key, in the file's order, bound to this block's values.
    std::vector<Key> Keys();
};
