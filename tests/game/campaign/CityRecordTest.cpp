// A city's 23-byte save record: the bits it writes, field by field against a packer of the
// record's table, and what reading one back restores and derives.
#include "CityFixtures.h"
#include "campaign/CityRecord.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {
namespace B = BuildingTypes;
using citytest::EconomyTest;

// Packs (value, width) fields most significant bit first into a record of Size bytes.
std::vector<u8> Pack(const std::vector<std::pair<u32, u8>>& fields)
{
    std::vector<u8> bytes(CityRecord::Size, 0);
    std::size_t bit = 0;
    for (const auto& [value, width] : fields)
        for (u8 i = width; i-- > 0; ++bit)
            if ((value >> i) & 1)
                bytes[bit / 8] |= static_cast<u8>(0x80 >> (bit % 8));
    return bytes;
}

// The fields of a record, in the table's order.
struct Expected {
    u32 owner = 0;
    u32 population = 20;
    u32 locked = 0;
    u32 task = 0, progress = 0, taskSlot = 0, taskBuilding = 16, taskUnit = 29;
    u32 computer = 0, repeat = 0;
    u32 spied[2] = {3, 3};
    std::vector<std::pair<u32, u32>> slots;  // up to eight (type, level); the rest (16, 0)
    std::vector<std::array<u32, 3>> units;   // up to six; the rest (29, 0, 0)
    u32 visitable = 1;

    std::vector<u8> Bytes() const
    {
        std::vector<std::pair<u32, u8>> f = {{owner, 4},   {population, 8}, {locked, 1},       {task, 3},
                                             {progress, 2}, {taskSlot, 3},  {taskBuilding, 5}, {taskUnit, 5},
                                             {computer, 1}, {repeat, 1},    {spied[0], 2},     {spied[1], 2}};
        for (std::size_t i = 0; i < 8; ++i) {
            const auto slot = i < slots.size() ? slots[i] : std::pair<u32, u32>{16, 0};
            f.push_back({slot.first, 5});
            f.push_back({slot.second, 2});
        }
        for (std::size_t i = 0; i < 6; ++i) {
            const auto unit = i < units.size() ? units[i] : std::array<u32, 3>{29, 0, 0};
            f.push_back({unit[0], 5});
            f.push_back({unit[1], 5});
            f.push_back({unit[2], 4});
        }
        f.push_back({visitable, 1});
        return Pack(f);
    }
};

class CityRecordTest : public EconomyTest {
protected:
    // The city's record read into a second city of the same map position.
    City* ReadInto(City* city, const std::vector<u8>& record)
    {
        EXPECT_TRUE(city->DeserializeFrom(record));
        return city;
    }
    static void GiveGarrison(City& city, std::initializer_list<std::array<u8, 3>> units)
    {
        for (const auto& u : units)
            city.Garrison()->AddUnit(std::make_unique<UnitLite>(city.Owner(), u[0], u[1], u[2]), true);
    }
};

TEST_F(CityRecordTest, TheRecordHoldsEachFieldOfTheTableInItsBits)
{
    // Six-slot city: town hall, Houses and four empty slots; slots 6 and 7 do not exist.
    City* plain = AddCity(Human, {{B::TownHall, 0}, {B::Houses, 1}});
    Expected e;
    e.slots = {{B::TownHall, 0}, {B::Houses, 1}, {15, 0}, {15, 0}, {15, 0}, {15, 0}};
    EXPECT_EQ(plain->SerializeToBytes(), e.Bytes()) << "no spies: 3, 3; slots 6 and 7: 16, 0";

    // Spied by the second human (place 1 in the human list), a garrison of two, a running
    // recruitment that repeats, locked, not visitable.
    PlayersManager* players = PlayersManager::Instance();
    players->MakeHuman(players->PlayerByNation(OtherComputer));
    City* busy = AddCity(Computer, {{B::TownHall, 0}, {B::Barracks, 0}}, 1);
    Cities().AddGold(Computer, 500, true);
    busy->StartRecruitment(3, true, false);
    busy->AddSpiedBy(players->PlayerByNation(OtherComputer));
    GiveGarrison(*busy, {{{1, 4, 7}}, {{8, 20, 10}}});
    busy->SetLockedAfterCapture(true);
    busy->SetVisitable(false);
    Expected b;
    b.owner = 1;
    b.population = 15;
    b.locked = 1;
    b.task = RecruitmentTask;
    b.taskUnit = 3;
    b.repeat = 1;
    b.spied[0] = 1;
    b.slots = {{B::TownHall, 0}, {B::Barracks, 0}, {15, 0}, {15, 0}, {15, 0}, {15, 0}};
    b.units = {{1, 4, 7}, {8, 20, 10}};
    b.visitable = 0;
    EXPECT_EQ(busy->SerializeToBytes(), b.Bytes()) << "spied by 1, 3; two units and four (29, 0, 0)";
}

TEST_F(CityRecordTest, ANullSlotIsWrittenAs16AndReadBackNull)
{
    auto layout = citytest::Spec({{B::TownHall, 0}, {B::Houses, 0}});
    layout[2] = {B::NoSlot, 0};
    City* city = new City("C", Human, layout, {}, nullptr);
    Cities().AddCity(Human, city, {0, 0});
    const std::vector<u8> record = city->SerializeToBytes();
    City* other = AddCity(Human, {{B::TownHall, 0}, {B::Well, 2}}, 3);
    ReadInto(other, record);
    EXPECT_EQ(other->BuildingAt(2), nullptr);
    EXPECT_EQ(other->SlotCountValue(), 5);
    ASSERT_NE(other->BuildingAt(1), nullptr);
    EXPECT_EQ(other->BuildingAt(1)->Type(), B::Houses);
    EXPECT_EQ(other->SerializeToBytes(), record);
}

TEST_F(CityRecordTest, AnUpgradeReadsBackWithItsDurationLessTheQuarry)
{
    // The level-1 town hall's next level takes 3 turns; the level-0 Quarry takes one off.
    City* city = AddCity(Human, {{B::TownHall, 1}, {B::Quarry, 0}});
    Cities().AddGold(Human, 1000, true);
    city->StartUpgrade(city->BuildingAt(0), false);
    ASSERT_EQ(city->Task(), UpgradeTask);
    city->OnTurn();
    const std::vector<u8> record = city->SerializeToBytes();
    City* other = ReadInto(AddCity(Human, {}, 2), record);
    EXPECT_EQ(other->Task(), UpgradeTask);
    EXPECT_EQ(other->TaskDuration(), 2);
    EXPECT_EQ(other->TaskProgress(), 1);
    EXPECT_EQ(other->TaskSlot(), 0);
}

TEST_F(CityRecordTest, ARecruitmentBesideAWellReadsBackWithTheDurationItStartedWith)
{
    // Unit 8 (tier 3) takes 3 turns; the level-2 Well's shortening is inside its price.
    City* city = AddCity(Human, {{B::TownHall, 1}, {B::Barracks, 0}, {B::Well, 2}});
    city->SetPopulation(60);
    Cities().AddGold(Human, 100, true);
    city->StartRecruitment(8, false, false);
    ASSERT_EQ(city->Task(), RecruitmentTask);
    const u8 started = city->TaskDuration();
    City* other = ReadInto(AddCity(Human, {}, 2), city->SerializeToBytes());
    EXPECT_EQ(other->TaskDuration(), started);
    EXPECT_EQ(other->TaskUnit(), 8);
}

TEST_F(CityRecordTest, ProgressIsKeptModuloFour)
{
    City* city = AddCity(Human, {{B::TownHall, 0}});
    CityRecord record = CityRecord::Of(*city);
    record.task = ConstructionTask;
    record.taskSlot = 2;
    record.taskBuilding = B::Inn;
    record.taskProgress = 5;
    RecordStream stream;
    stream.Allocate(CityRecord::Size);
    record.Write(stream);
    ReadInto(city, std::vector<u8>(stream.Buffer().begin(), stream.Buffer().end()));
    EXPECT_EQ(city->Task(), ConstructionTask);
    EXPECT_EQ(city->TaskProgress(), 1);
}

TEST_F(CityRecordTest, AFullGarrisonWithATaskMarksTheRecruitmentAsWaiting)
{
    City* city = AddCity(Human, {{B::TownHall, 0}, {B::Barracks, 0}});
    Cities().AddGold(Human, 500, true);
    Recruit(*city, 1, 6);
    city->StartRecruitment(3, true, false);
    ASSERT_EQ(city->Task(), RecruitmentTask);
    const std::vector<u8> record = city->SerializeToBytes();
    City* other = ReadInto(AddCity(Human, {}, 2), record);
    EXPECT_TRUE(other->RecruitWaits());
    EXPECT_EQ(other->GarrisonSize(), 6);
    EXPECT_EQ(other->TaskDuration(), 1) << "unit 3 takes one turn";
    // Without a task the mark stays off.
    city->CancelTask();
    EXPECT_FALSE(ReadInto(other, city->SerializeToBytes())->RecruitWaits());
}

TEST_F(CityRecordTest, AChangeOfOwnerCancelsTheOldTaskBeforeTheRecordsTaskIsStored)
{
    // The map's city is the computer's and builds an Inn; the record gives it to the human with a
    // Well under construction. The Inn is cancelled first, refunded in full (it was ordered this
    // turn) to the city's new owner, as any change of owner does.
    City* city = AddCity(Computer, {{B::TownHall, 0}});
    AddCity(Human, {{B::TownHall, 0}, {B::Vault, 0}}, 5);
    Cities().AddGold(Computer, 200, true);
    city->StartConstruction(B::Inn, 1, false);
    ASSERT_EQ(city->TaskBuilding(), B::Inn);
    Expected e;
    e.task = ConstructionTask;
    e.taskSlot = 2;
    e.taskBuilding = B::Well;
    e.progress = 1;
    e.slots = {{B::TownHall, 0}, {15, 0}, {15, 0}, {15, 0}, {15, 0}, {15, 0}};
    ReadInto(city, e.Bytes());
    EXPECT_EQ(city->Owner(), Human);
    EXPECT_EQ(city->Task(), ConstructionTask);
    EXPECT_EQ(city->TaskBuilding(), B::Well);
    EXPECT_EQ(city->TaskProgress(), 1);
    EXPECT_EQ(city->TaskDuration(), 2);
    EXPECT_EQ(Cities().CitiesOf(Human).size(), 2u);
    EXPECT_TRUE(Cities().CitiesOf(Computer).empty());
    EXPECT_EQ(Treasury(Human), 50) << "the Inn's refund";
    EXPECT_EQ(city->SerializeToBytes(), e.Bytes());
}

TEST_F(CityRecordTest, RecordsTheCampaignCannotTakeAreRefusedAndChangeNothing)
{
    struct Case {
        const char* what;
        Expected record;
        const char* field;
    };
    const std::vector<std::pair<u32, u32>> slots = {{B::TownHall, 0}, {15, 0}, {15, 0}, {15, 0}, {15, 0}, {15, 0}};
    std::vector<Case> cases = {
        {"owner without a player", {.owner = 3, .slots = slots}, "owner 3"},
        {"spy without a human", {.spied = {1, 3}, .slots = slots}, "spied-by 1"},
        {"building type 25", {.slots = {{25, 0}}}, "slot 0 building 25"},
        {"level 3", {.slots = {{B::TownHall, 3}}}, "slot 0 level 3"},
        {"task kind 4", {.task = 4, .slots = slots}, "task kind 4"},
        {"upgrade of an empty slot", {.task = UpgradeTask, .taskSlot = 1, .slots = slots}, "task slot 1"},
        {"construction of an empty slot", {.task = ConstructionTask, .taskBuilding = 15, .slots = slots},
         "task building 15"},
        {"recruitment of no unit", {.task = RecruitmentTask, .taskUnit = 29, .slots = slots}, "task unit 29"},
        {"unit type 28", {.slots = slots, .units = {{28, 0, 10}}}, "garrison unit 0 type 28"},
    };
    City* city = AddCity(Human, {{B::TownHall, 1}, {B::Houses, 0}});
    const std::vector<u8> before = city->SerializeToBytes();
    for (const Case& c : cases) {
        RecordStream stream(c.record.Bytes());
        CityRecord record;
        record.Read(stream);
        EXPECT_NE(record.Check(3, 1).find(c.field), std::string::npos) << c.what << ": " << record.Check(3, 1);
        EXPECT_FALSE(city->DeserializeFrom(c.record.Bytes())) << c.what;
        EXPECT_EQ(city->SerializeToBytes(), before) << c.what;
    }
    EXPECT_FALSE(city->DeserializeFrom(std::vector<u8>(22, 0))) << "a short record";
}

} // namespace
