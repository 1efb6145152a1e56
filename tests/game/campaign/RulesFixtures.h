#pragma once
// Hand-made rules files for the tests of the rules load: a little-endian byte writer for
// "test.sch" images, and the managers the rules go to, filled from a memory file system and
// deleted after the test.
#include "ai/AIManager.h"
#include "battle/BattleGroundTemplates.h"
#include "campaign/CampaignManagers.h"
#include "battle/RulesSchema.h"
#include "support/MemoryFilesystem.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace rulestest {

struct Bytes {
    std::vector<u8> data;

    Bytes& U8(std::initializer_list<u8> values)
    {
        data.insert(data.end(), values);
        return *this;
    }
    Bytes& U16(u16 value)
    {
        data.push_back(static_cast<u8>(value & 0xFF));
        data.push_back(static_cast<u8>(value >> 8));
        return *this;
    }
    // One level block: population, cost, time and prerequisite pairs.
    Bytes& Level(u16 population, u16 cost, u8 time, std::initializer_list<std::pair<u8, u8>> prerequisites = {})
    {
        U16(population).U16(cost).U8({time, static_cast<u8>(prerequisites.size())});
        for (const auto& [type, level] : prerequisites)
            U8({type, level});
        return *this;
    }
    // A 13-byte unit record.
    Bytes& Unit(u8 type, std::initializer_list<u8> battleValues, u16 cost, u16 population, u8 time)
    {
        U8({type}).U8(battleValues).U16(cost).U16(population).U8({time});
        return *this;
    }
};

// "test.sch" with no building types, no unit types and no templates.
inline std::vector<u8> EmptySchema()
{
    return Bytes().U16(0).U16(0).U8({0}).data;
}

inline const char* const EmptyCostsFile = "<schema><units/><buildings/></schema>";

class RulesTest : public testing::Test {
protected:
    void TearDown() override
    {
        BattleGroundTemplates::DeleteInstance();
        CitiesManager::DeleteInstance();
        ArmiesManager::DeleteInstance();
        PlayersManager::DeleteInstance();
        GameModeSettings::DeleteInstance();
        AIManager::DeleteInstance();
    }
    // Loads the two files; the error is kept for the test.
    bool Load(const std::vector<u8>& schema, const std::string& costs)
    {
        files.AddFile("test.sch", schema);
        files.AddFile("schema.cfg", costs);
        error.clear();
        // At normal difficulty a computer player pays the rules' prices.
        GameModeSettings::Instance()->SetDifficulty(1);
        return LoadRulesSchema(files, error);
    }
    CitiesManager& Cities() { return *CitiesManager::Instance(); }

    testsupport::MemoryFilesystem files;
    std::string error;
};

} // namespace rulestest
