/*
 * Resets the balance values to their built-in defaults, lets params.cfg override some of them, and
 * lists the keys that file may set. SetDefaults starts from a fresh block and, given a file
 * system, goes on to ReadFile, which loads the bytes and passes them to AIParamsReader. The reader
 * calls Keys on its own working copy to learn where each value lives and what range it accepts.
 * Problems come back as text and end as log warnings, so a bad file does not stop a campaign
 * start.
 */
#include "campaign/AIParams.h"

#include "campaign/AIParamsReader.h"
#include "core/Logger.h"
#include "files/FilesystemManager.h"

#include <limits>

namespace {
// Upper limits for the one-byte and four-byte fields. The reader clamps to them before it narrows
// the number, so the result fits its field; an f64 holds both exactly.
constexpr f64 AnyU8 = 255.0;
constexpr f64 AnyU32 = std::numeric_limits<u32>::max();
constexpr f64 Percent = 100.0;
// Multipliers and weights: any finite amount that is not negative.
constexpr f64 AnyFactor = 1.0e6;
constexpr const char* DifficultySuffix[3] = {"_EASY", "_NORMAL", "_HARD"};

// Adds three keys for one array, one per difficulty. DIP_TURNS_WITHOUT_ATTACK becomes the names
// ending in _EASY, _NORMAL and _HARD, bound to elements 0, 1 and 2 (built in as 8, 4 and 1). T
// must be a type that Key::value can point to.
template <class T>
void AddByDifficulty(std::vector<AIParams::Key>& keys, const char* section, const char* name, T (&values)[3], f64 min,
                     f64 max)
{
    for (u8 d = 0; d < 3; ++d)
        keys.push_back({section, false, std::string(name) + DifficultySuffix[d], &values[d], min, max});
}
} // namespace

// The assignment must come first: keys absent from the file keep whatever the block holds, so
// values of an earlier campaign would otherwise survive.
void AIParams::SetDefaults(Ostrel::FilesystemManager* fileSystem)
{
    *this = AIParams{};
    if (fileSystem)
        ReadFile(*fileSystem);
}

void AIParams::ReadFile(Ostrel::FilesystemManager& fileSystem)
{
    std::vector<u8> bytes;
    std::unique_ptr<Ostrel::FileHandle> file =
        fileSystem.Open(FileName, Ostrel::FileMode::Read, Ostrel::FileKind::Package);
    std::vector<std::string> warnings;
    // The tests run left to right: the handle is checked before it is used, and bytes is looked at
    // only after a successful read.
    if (!file || file->ReadAll(bytes) != Ostrel::FileResult::Ok || bytes.empty())
        warnings.push_back("the file is missing, empty or cannot be read; the built-in values hold");
    else
        warnings = AIParamsReader::Apply(bytes, *this);
    for (const std::string& warning : warnings)
        Ostrel::Log(Ostrel::Logger::Warning, "AI", std::string(FileName) + ": " + warning);
}

// The keys point into this object, so they are valid only while it lives and do not follow a copy
// of it. A caller that wants to fill a copy must call Keys on that copy.
std::vector<AIParams::Key> AIParams::Keys()
{
    std::vector<Key> keys = {
        {"diplomacy", false, "DIP_MAX_GOLD_PERCENTEGE_FOR_TRIBUTE_PER_PLAYER", &DIP_MAX_GOLD_PERCENTEGE_FOR_TRIBUTE_PER_PLAYER,
         0, Percent},
        {"diplomacy", false, "DIP_TRIBUTE_PAYING_MIN_PEACE_OFFER_DELTA", &DIP_TRIBUTE_PAYING_MIN_PEACE_OFFER_DELTA, 0, AnyU8},
        {"diplomacy", false, "DIP_HUMAN_PEACE_STATE_TIME_LIMIT", &DIP_HUMAN_PEACE_STATE_TIME_LIMIT, 0, AnyU8},
        {"diplomacy", false, "DIP_HUMAN_PEACE_OFFER_OFFSET", &DIP_HUMAN_PEACE_OFFER_OFFSET, 0, AnyU8},
    };
    AddByDifficulty(keys, "diplomacy", "DIP_TURNS_WITHOUT_ATTACK", DIP_TURNS_WITHOUT_ATTACK, 0, AnyU32);
    // A rating divides; 0 has no meaning.
    AddByDifficulty(keys, "diplomacy", "DIP_DIFFICULTY_RATING", DIP_DIFFICULTY_RATING, 1, AnyU32);
    const std::vector<Key> summoning = {
        {"summoning", false, "AS_MINIMAL_GARRISON_SIZE_LEFT", &AS_MINIMAL_GARRISON_SIZE_LEFT, 0, AnyU8},
        {"summoning", false, "AS_ARMY_SUMMON_PROBABILITY", &AS_ARMY_SUMMON_PROBABILITY, 0, Percent},
        {"summoning", false, "AS_ARMY_EXCEPTIONAL_SUMMON_PROBABILITY", &AS_ARMY_EXCEPTIONAL_SUMMON_PROBABILITY, 0, Percent},
        {"summoning", false, "AS_ARMY_SUMMON_PROBABILITY_GIVEN_UNPROTECTED_CITY",
         &AS_ARMY_SUMMON_PROBABILITY_GIVEN_UNPROTECTED_CITY, 0, Percent},
        {"summoning", false, "AS_ARMY_FULL_GARRISON_SUMMON_PROBABILITY_BIAS", &AS_ARMY_FULL_GARRISON_SUMMON_PROBABILITY_BIAS,
         0, Percent},
        {"summoning", false, "AS_SUMMON_TURN_DELAY", &AS_SUMMON_TURN_DELAY, 0, AnyU8},
        {"summoning", false, "AS_STRONG_CITY_AI_SUMMONING_APPREHENSION_TOTAL_AI_COUNT",
         &AS_STRONG_CITY_AI_SUMMONING_APPREHENSION_TOTAL_AI_COUNT, 0, AnyU8},
        {"summoning", false, "AS_MINIMAL_GARRISON_SIZE_LEFT_PARANOIC_MODE", &AS_MINIMAL_GARRISON_SIZE_LEFT_PARANOIC_MODE, 0,
         AnyU8},
        {"summoning", false, "AS_WEAK_UNIT_SUMMON_LIMIT", &AS_WEAK_UNIT_SUMMON_LIMIT, 0, AnyU8},
        {"summoning", false, "AS_SUMMON_STARTUP_DELAY", &AS_SUMMON_STARTUP_DELAY, 0, AnyU8},
        {"summoning", false, "AS_SUMMON_PROHIBIT_THRESH", &AS_SUMMON_PROHIBIT_THRESH, 0, Percent},
    };
    keys.insert(keys.end(), summoning.begin(), summoning.end());
    AddByDifficulty(keys, "city", "CS_CFLOAT_BUILDING_COST_MULTIPLIER", CS_CFLOAT_BUILDING_COST_MULTIPLIER, 0, AnyFactor);
    AddByDifficulty(keys, "city", "CS_CFLOAT_BPCR_END_TURN_MULTIPLIER", CS_CFLOAT_BPCR_END_TURN_MULTIPLIER, 0, AnyFactor);
    keys.push_back({"city", false, "CS_BPCR_START_TURN", &CS_BPCR_START_TURN, 0, AnyU8});
    keys.push_back({"city", false, "CS_BPCR_END_TURN", &CS_BPCR_END_TURN, 0, AnyU8});
    AddByDifficulty(keys, "battle", "BATTLE_BEST_AI_VS_OTHER_AI_HIT_CHANCE", BATTLE_BEST_AI_VS_OTHER_AI_HIT_CHANCE, 0,
                    Percent);
    // "battle" occurs under both AIParam and GameParam; the true flag is what keeps these keys
    // apart from the hit chances above.
    keys.push_back({"battle", true, "NOFORT_HP_BATTLE_START_BONUS", &NOFORT_HP_BATTLE_START_BONUS, 0, AnyU8});
    // The number in the name is the array index: FORT0_HP_BATTLE_START_BONUS sets element 0, which
    // is 2 by default.
    for (u8 level = 0; level < 3; ++level)
        keys.push_back({"battle", true, "FORT" + std::to_string(level) + "_HP_BATTLE_START_BONUS",
                        &FORT_HP_BATTLE_START_BONUS[level], 0, AnyU8});
    return keys;
}
