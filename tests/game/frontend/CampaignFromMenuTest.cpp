// The way into a campaign as a player takes it, in a real window with real pointer and key
// events: the main menu's Campaign button, the six save slots, an empty slot opening the campaign
// list, the "Loading..." notice drawn once before the map, the side menu saving and leaving, and
// the filled slot continuing the same game. The slot page's cards and its delete.
#include "SetUpPageFixture.h"
#include "../ui/LayoutRects.h"
#include "ai/AIManager.h"
#include "campaign/CampaignManagers.h"
#include "campaign/HexMap.h"
#include "campaign/SettingsFile.h"
#include "campaign/SaveSlotImage.h"
#include "campaign/SlotStamp.h"
#include "core/Engine.h"
#include "frontend/CampaignListItem.h"
#include "frontend/MultiCampaignScreen.h"
#include "frontend/LargeCampaignScreen.h"
#include "frontend/MainMenuScreen.h"
#include "frontend/MultiCampaignSelectionScreen.h"
#include "frontend/SlotSelectionScreen.h"
#include "screens/CampaignMapScreen.h"
#include "screens/CampaignMenu.h"
#include "shell/Sprite.h"
#include "support/Screenshot.h"
#include "ui/BasicTextCard.h"
#include "ui/BusyStateNotifier.h"
#include "screens/ChooseHumanPlayerCard.h"
#include "ui/MenuButton.h"
#include "ui/MenuList.h"
#include "ui/RUSureDialog.h"
#include "ui/TexButton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <tuple>

namespace {

class CampaignFromMenuTest : public SetUpPageFixture {
protected:
    static RUSureDialog* Dialog() { return RUSureDialog::Instance(); }
    template <class Screen>
    static Screen* Top()
    {
        return dynamic_cast<Screen*>(Stack()->Top());
    }
    MainMenuScreen* PushMenu()
    {
        auto* menu = new MainMenuScreen();
        menu->game = &game;
        Stack()->Push(menu);
        Settings()->SetAutosave(false);
        RealFrame();
        return menu;
    }
    // A click in the middle of a sprite's quad.
    void ClickSprite(const Sprite* sprite)
    {
        const auto& shape = sprite->Shape();
        const Ostrel::Vector2 at = shape->GetPosition();
        RealClick(at.x + 0.5f * shape->Width() * shape->GetScale().x, at.y + 0.5f * shape->Height() * shape->GetScale().y);
    }
    void Click(const MenuButton* button) { ClickSprite(button->NormalSprite()); }
    void Click(const TexButton* button) { ClickSprite(button->NormalSprite()); }
    SlotSelectionScreen* OpenSlots()
    {
        MainMenuScreen* menu = Top<MainMenuScreen>();
        EXPECT_NE(menu, nullptr);
        if (!menu)
            return nullptr;
        Click(menu->Button(0));
        return Top<SlotSelectionScreen>();
    }
    void Screenshot(const std::string& name)
    {
        EXPECT_FALSE(testsupport::WritePngArtifact(name, 1024, screenHeight, [this](i32 x, i32 y) {
                         return screen->FramePixel(x, y);
                     }).empty());
    }
    std::u16string CardText() const
    {
        const auto* card = dynamic_cast<BasicTextCard*>(Dialog()->OpenCard());
        return card ? std::u16string(card->Text()->GetText()) : std::u16string();
    }
    // A filled slot of the mode, described in the settings and in settings.sav.
    void FillSlot(u8 slot, u32 campaign, u32 mode, u8 first, u8 second)
    {
        GameModeSettings::SlotDescription description;
        description.campaignId = campaign;
        description.gameMode = mode;
        description.firstNationChoice = first;
        description.secondNationChoice = second;
        description.difficulty = 2;
        Settings()->SetSlot(slot, description);
        ASSERT_TRUE(SettingsFile::Write(SaveFolder(), *Settings()));
    }

    // A new campaign in slot 2 started from the menu, its cards closed, then left by clicks on the
    // side menu's Exit and the card's OK: the first click on the main menu's Campaign button after
    // that opens the slots.
    void LeaveACampaignByClicksThenOpenTheSlotsWithOneClick()
    {
        PushMenu();
        SlotSelectionScreen* slots = OpenSlots();
        ASSERT_NE(slots, nullptr);
        Click(slots->SlotButton(2));
        auto* setUp = Top<LargeCampaignScreen>();
        ASSERT_NE(setUp, nullptr);
        const ListItem* row0 = setUp->GetItems()[0];
        ClickRowTwice(*row0);
        RealFrame();
        auto* map = Top<CampaignMapScreen>();
        ASSERT_NE(map, nullptr);
        while (Dialog()->IsShown())
            RealKey(SDL_SCANCODE_RETURN);
        Click(map->Menu()->ButtonAt(CampaignMenu::Exit));
        ASSERT_TRUE(Dialog()->IsShown());
        Click(Dialog()->OkButton());
        RealFrame();
        ASSERT_EQ(Stack()->Size(), 1u) << "leaving lands on the main menu";
        EXPECT_NE(OpenSlots(), nullptr) << "the first click on Campaign opens the slots";
    }

    // The campaign list's title at least six pixels clear of the list's scroll arrow and of its
    // rows.
    // Before a nation is chosen nothing is selected: the corner hex, where a selection made in
    // advance would stand, is drawn as it is once every highlight is put out.
    void ExpectNoHexLitUnderTheOpeningCard(CampaignMapScreen& map)
    {
        EXPECT_EQ(map.SelectedHex(), nullptr);
        CampaignNode* corner = map.GetHexMap()->HexAt(0, 0);
        ASSERT_NE(corner, nullptr);
        ASSERT_TRUE(corner->HasFlag(CampaignNodeFlag::Shown)) << "the corner hex is in view";
        const auto& shape = corner->HighlightSprite()->Shape();
        const Ostrel::Vector2 at = shape->GetPosition();
        i32 px = 0, py = 0;
        screen->WorldToPixel(at.x + 0.5f * shape->Width() * shape->GetScale().x,
                             at.y + 0.5f * shape->Height() * shape->GetScale().y, px, py);
        RealFrame();
        const Ostrel::Colour shown = screen->FramePixel(px, py);
        corner->SetSelected(false, false);
        RealFrame();
        const Ostrel::Colour unlit = screen->FramePixel(px, py);
        EXPECT_TRUE(shown.r == unlit.r && shown.g == unlit.g && shown.b == unlit.b)
            << "a highlight stands in the corner at (" << px << ", " << py << "): " << int{shown.r} << ","
            << int{shown.g} << "," << int{shown.b} << " against " << int{unlit.r} << "," << int{unlit.g} << ","
            << int{unlit.b};
    }
    static void ExpectTheListTitleStandsClear(LargeCampaignScreen& setUp)
    {
        using namespace layouttest;
        const MenuList& list = *setUp.List();
        const ListItem& first = *setUp.GetItems()[0];
        EXPECT_EQ(Overlapping({InkOf("title", setUp.Title().Get()), Of("up arrow", list.ScrollBar().UpButton()->NormalSprite()),
                               Rect{"first row", first.x, first.y, first.width, first.height}},
                              -Pixels(6)),
                  std::vector<std::string>{});
    }

    // What a saved game must bring back: the cities' owners, the armies and the relations.
    using CityState = std::map<std::string, NationId>;
    using ArmyState = std::vector<std::tuple<NationId, u16, u8>>;
    static CityState Cities()
    {
        CityState state;
        for (const City* city : CitiesManager::Instance()->AllCities())
            state[city->Name()] = city->Owner();
        return state;
    }
    static ArmyState Armies()
    {
        ArmyState state;
        for (const Army* army : ArmiesManager::Instance()->AllArmies())
            state.emplace_back(army->Owner(), army->Position().Packed(), army->UnitCount());
        std::sort(state.begin(), state.end());
        return state;
    }
    static std::vector<f32> Relations()
    {
        std::vector<f32> relations;
        const auto count = static_cast<PlayerIndex>(PlayersManager::Instance()->AllPlayers().size());
        for (PlayerIndex a = 0; a < count; ++a)
            for (PlayerIndex b = 0; b < count; ++b)
                relations.push_back(AIManager::Instance()->GetRelation(a, b));
        return relations;
    }

};

// At both heights, under the frame checks.
class CampaignFromMenuHeightsTest : public CampaignFromMenuTest, public ::testing::WithParamInterface<i32> {
protected:
    CampaignFromMenuHeightsTest() { screenHeight = GetParam(); }
    std::string Height() const { return std::to_string(screenHeight); }
};

TEST_P(CampaignFromMenuHeightsTest, ANewCampaignIsSavedLeftAndContinuedFromItsSlot)
{
    SwitchOnFrameChecks();
    PushMenu();
    SlotSelectionScreen* slots = OpenSlots();
    ASSERT_NE(slots, nullptr) << "Campaign opens the slots";
    EXPECT_EQ(slots->Mode(), 1u);
    EXPECT_EQ(Settings()->GameMode(), 1u);
    EXPECT_EQ(slots->SelectedSlot(), 0);
    EXPECT_EQ(slots->MarkedSlot(), SlotSelectionScreen::NoSlot) << "slot 0 is selected, not marked";
    Screenshot("slot_selection_" + Height() + ".png");

    // An empty slot opens the campaign list at the first press, campaign 28 described at once.
    Click(slots->SlotButton(2));
    auto* setUp = Top<LargeCampaignScreen>();
    ASSERT_NE(setUp, nullptr);
    EXPECT_EQ(Settings()->CurrentSlot(), 2);
    EXPECT_FALSE(Settings()->LoadingSavedGame());
    const GameTexts* texts = GameTexts::Instance();
    EXPECT_EQ(std::u16string(setUp->Description()->GetText()), texts->CampaignDescription(28));
    ASSERT_EQ(setUp->GetItems().size(), 11u);
    ExpectTheListTitleStandsClear(*setUp);
    Screenshot("campaign_setup_" + Height() + ".png");

    // Pointing at another row describes its campaign, and a click on it only chooses it: the
    // descriptions can be browsed with the pointer and the mouse button alike.
    const ListItem* row5 = setUp->GetItems()[5];
    Injector().MouseMove(0, 0);
    i32 px = 0, py = 0;
    screen->WorldToPixel(row5->x + row5->width / 2, row5->y + row5->height / 2, px, py);
    Injector().MouseMove(px, py);
    RealFrame();
    EXPECT_EQ(std::u16string(setUp->Description()->GetText()), texts->CampaignDescription(4));
    EXPECT_EQ(setUp->GetStartState(), 0);
    RealClick(row5->x + row5->width / 2, row5->y + row5->height / 2);
    EXPECT_EQ(std::u16string(setUp->Description()->GetText()), texts->CampaignDescription(4));
    EXPECT_EQ(setUp->GetStartState(), 0) << "one click on a row starts nothing";
    const ListItem* row0 = setUp->GetItems()[0];
    RealClick(row0->x + row0->width / 2, row0->y + row0->height / 2);
    EXPECT_EQ(std::u16string(setUp->Description()->GetText()), texts->CampaignDescription(28));
    EXPECT_EQ(setUp->GetStartState(), 0) << "nor on the row entered with";
    Screenshot("campaign_setup_chosen_" + Height() + ".png");

    // A second click on the chosen row starts it: the notice is drawn in that frame, the map
    // comes in the next one.
    RealClick(row0->x + row0->width / 2, row0->y + row0->height / 2);
    EXPECT_EQ(Top<LargeCampaignScreen>(), setUp) << "no map in the frame that drew the notice";
    EXPECT_EQ(setUp->GetStartState(), 2);
    EXPECT_NE(BusyStateNotifier::Instance()->GetState(), BusyHidden);
    EXPECT_EQ(Settings()->CampaignId(), 28u);
    Screenshot("campaign_loading_" + Height() + ".png");
    RealFrame();
    auto* map = Top<CampaignMapScreen>();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->DataName(), "QBabylon");
    EXPECT_FALSE(map->Continued());
    EXPECT_EQ(Settings()->GameMode(), 1u);
    EXPECT_EQ(BusyStateNotifier::Instance()->GetState(), BusyHidden) << "the map hides the notice";

    // The nation, the briefing, then the side menu saves and leaves.
    ASSERT_NE(dynamic_cast<ChooseHumanPlayerCard*>(Dialog()->OpenCard()), nullptr);
    ExpectNoHexLitUnderTheOpeningCard(*map);
    RealKey(SDL_SCANCODE_RETURN);
    while (Dialog()->IsShown())
        RealKey(SDL_SCANCODE_RETURN);
    CampaignMenu* menu = map->Menu();
    ASSERT_NE(menu, nullptr);
    Screenshot("campaign_side_menu_" + Height() + ".png");
    const NationId nation = map->CurrentPlayer()->NationId();
    Click(menu->ButtonAt(CampaignMenu::Save));
    ASSERT_TRUE(Dialog()->IsShown());
    EXPECT_EQ(CardText(), texts->MessageText(50));
    RealKey(SDL_SCANCODE_RETURN);
    EXPECT_TRUE(std::filesystem::exists(SaveFolder() + "slot2.sav"));
    EXPECT_EQ(Settings()->SlotCampaignId(2), 28u);
    EXPECT_EQ(Settings()->SlotGameMode(2), 1u);
    const CityState cities = Cities();
    const ArmyState armies = Armies();
    const std::vector<f32> relations = Relations();
    ASSERT_FALSE(cities.empty());
    Click(menu->ButtonAt(CampaignMenu::Exit));
    ASSERT_TRUE(Dialog()->IsShown());
    RealKey(SDL_SCANCODE_RETURN);
    RealFrame();
    ASSERT_EQ(Stack()->Size(), 1u) << "leaving lands on the main menu";
    EXPECT_TRUE(CitiesManager::Instance()->AllCities().empty());

    // The slot is described; a first press marks it, the second continues it.
    slots = OpenSlots();
    ASSERT_NE(slots, nullptr);
    EXPECT_EQ(std::u16string(slots->SlotButton(2)->Label()->GetText()),
              std::u16string(texts->OtherText(41)) + u": " + texts->CampaignName(28));
    Click(slots->SlotButton(2));
    EXPECT_EQ(slots->MarkedSlot(), 2);
    EXPECT_EQ(Top<SlotSelectionScreen>(), slots);
    Click(slots->SlotButton(2));
    EXPECT_EQ(slots->GetStartState(), 2);
    EXPECT_TRUE(Settings()->LoadingSavedGame());
    RealFrame();
    map = Top<CampaignMapScreen>();
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->Continued());
    ASSERT_TRUE(map->Error().empty()) << map->Error();
    EXPECT_EQ(map->CurrentPlayer()->NationId(), nation);
    EXPECT_EQ(Cities(), cities);
    EXPECT_EQ(Armies(), armies);
    EXPECT_EQ(Relations(), relations);
    while (Dialog()->IsShown())
        RealKey(SDL_SCANCODE_RETURN);
    RealKey(SDL_SCANCODE_ESCAPE);
    RealKey(SDL_SCANCODE_RETURN);
    RealFrame();
    EXPECT_EQ(Stack()->Size(), 1u) << "a continued game leaves to the main menu too";
    EXPECT_GT(frameChecks_->KeptFramesCompared(), 0u) << "frames were shown from the kept picture and compared";
}

INSTANTIATE_TEST_SUITE_P(Heights, CampaignFromMenuHeightsTest, ::testing::Values(768, 600));

TEST_F(CampaignFromMenuTest, SlotsOfAnotherModeAreMarkedNeverContinuedAndTheirCardsNameTheirNations)
{
    FillSlot(0, 2, 1, 0, 0);
    FillSlot(1, 28, 1, 0, 0);
    FillSlot(3, 11, 3, 0, 1);
    PushMenu();
    SlotSelectionScreen* slots = OpenSlots();
    ASSERT_NE(slots, nullptr);
    const GameTexts* texts = GameTexts::Instance();
    EXPECT_EQ(std::u16string(slots->SlotButton(3)->Label()->GetText()),
              std::u16string(texts->OtherText(40)) + u": " + texts->CampaignName(11));

    // Details and delete do nothing while no slot is marked.
    BottomMenu* bar = BottomMenu::Instance();
    ASSERT_TRUE(bar->InUse(BottomMenu::Upper));
    slots->ShowSlotInfo();
    slots->AskDeleteSlot();
    EXPECT_FALSE(Dialog()->IsShown());

    // Slot 0 is selected but not marked: its first press marks it, nothing starts.
    Click(slots->SlotButton(0));
    EXPECT_EQ(slots->MarkedSlot(), 0);
    EXPECT_EQ(slots->GetStartState(), 0);

    // The hot-seat slot: marked, and a second press does nothing on the campaign page.
    Click(slots->SlotButton(3));
    Click(slots->SlotButton(3));
    EXPECT_EQ(slots->MarkedSlot(), 3);
    EXPECT_EQ(slots->GetStartState(), 0);
    EXPECT_EQ(Top<SlotSelectionScreen>(), slots);
    slots->ShowSlotInfo();
    ASSERT_TRUE(Dialog()->IsShown());
    const std::u16string hotSeat = CardText();
    const NationId first = Settings()->SlotFirstHumanNation(3);
    const NationId second = Settings()->SlotSecondHumanNation(3);
    ASSERT_NE(first, second);
    const std::u16string both = std::u16string(texts->NationName(first)) + u", " + texts->NationName(second);
    EXPECT_NE(hotSeat.find(both), std::u16string::npos) << "both nations on one line";
    EXPECT_NE(hotSeat.find(texts->SlotOptionLabel(3)), std::u16string::npos);
    Screenshot("slot_info_hot_seat_768.png");
    RealKey(SDL_SCANCODE_RETURN);

    // The campaign slot names its one nation after "Nation: ".
    Click(slots->SlotButton(1));
    slots->ShowSlotInfo();
    const std::u16string single = CardText();
    EXPECT_EQ(single.find(texts->CampaignName(28)), 0u);
    EXPECT_NE(single.find(std::u16string(texts->OtherText(42)) + u": " + texts->NationName(Settings()->SlotFirstHumanNation(1))),
              std::u16string::npos);
    RealKey(SDL_SCANCODE_RETURN);
}

TEST_F(CampaignFromMenuTest, TheHotSeatButtonOpensTheSlotsInHotSeatModeWhoseEmptySlotOpensTheHotSeatSetUp)
{
    FillSlot(0, 28, 1, 0, 0);
    MainMenuScreen* menu = PushMenu();
    Click(menu->Button(1));
    auto* chooser = Top<MultiCampaignSelectionScreen>();
    ASSERT_NE(chooser, nullptr);
    Click(chooser->HotSeatButton());
    auto* slots = Top<SlotSelectionScreen>();
    ASSERT_NE(slots, nullptr);
    EXPECT_EQ(slots->Mode(), 3u);
    EXPECT_TRUE(Settings()->IsMultiplayer()) << "the hot-seat slots keep the chooser's flag";
    // A campaign slot is marked and not continued; an empty slot opens the hot-seat set-up.
    Click(slots->SlotButton(0));
    Click(slots->SlotButton(0));
    EXPECT_EQ(slots->MarkedSlot(), 0);
    EXPECT_EQ(slots->GetStartState(), 0);
    Click(slots->SlotButton(4));
    EXPECT_NE(Top<MultiCampaignScreen>(), nullptr);
    EXPECT_EQ(Settings()->CurrentSlot(), 4);
}

TEST_F(CampaignFromMenuTest, DeletingRewritesTheSettingsFileAndRelabelsTheSlotButLeavesItsFile)
{
    FillSlot(1, 28, 1, 0, 0);
    FillSlot(4, 2, 1, 1, 0);
    const std::string slotFile = SaveFolder() + "slot1.sav";
    std::ofstream(slotFile, std::ios::binary) << "kept";
    PushMenu();
    SlotSelectionScreen* slots = OpenSlots();
    ASSERT_NE(slots, nullptr);
    Click(slots->SlotButton(1));
    ASSERT_EQ(slots->MarkedSlot(), 1);
    slots->AskDeleteSlot();
    ASSERT_TRUE(Dialog()->IsShown());
    EXPECT_EQ(CardText(), GameTexts::Instance()->MessageText(15));
    RealKey(SDL_SCANCODE_RETURN);
    EXPECT_FALSE(Dialog()->IsShown());
    const std::u16string empty = GameTexts::Instance()->ButtonText(62);
    EXPECT_EQ(std::u16string(slots->SlotButton(1)->Label()->GetText()), empty);
    EXPECT_TRUE(std::filesystem::exists(slotFile)) << "the slot file stays";

    // settings.sav, read back bit for bit: slot 1 empty, slot 4 as it was.
    GameModeSettings onDisk;
    ASSERT_EQ(SettingsFile::Read(SaveFolder(), onDisk), SettingsFile::ReadResult::Loaded);
    EXPECT_EQ(onDisk.Slot(1), GameModeSettings::SlotDescription{});
    EXPECT_EQ(onDisk.Slot(4), Settings()->Slot(4));
    EXPECT_EQ(onDisk.SlotCampaignId(4), 2u);
    u16 size = 0;
    const u8* memory = Settings()->Serialize(size);
    const std::vector<u8> expected(memory, memory + size);
    std::ifstream in(SettingsPath(), std::ios::binary);
    const std::vector<u8> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(file, expected);

    // The slot stays marked: deleting the empty slot again is refused; a press starts a new game.
    slots->AskDeleteSlot();
    EXPECT_FALSE(Dialog()->IsShown());
    Click(slots->SlotButton(1));
    EXPECT_NE(Top<LargeCampaignScreen>(), nullptr);
    RealKey(SDL_SCANCODE_ESCAPE);
    ASSERT_EQ(Top<SlotSelectionScreen>(), slots);
    EXPECT_EQ(std::u16string(slots->SlotButton(1)->Label()->GetText()), empty) << "the next Activate agrees";
    EXPECT_EQ(slots->MarkedSlot(), SlotSelectionScreen::NoSlot);
    EXPECT_EQ(slots->SelectedSlot(), 1);

    // A settings file that cannot be written: a card, and the slot keeps its game and its label.
    const std::u16string label = slots->SlotButton(4)->Label()->GetText();
    Click(slots->SlotButton(4));
    testsupport::TempFolder blocked;
    const std::string plainFile = blocked.Path() + "/plain-file";
    std::ofstream(plainFile) << "x";
    SaveGameManager::Instance()->SetSaveFolder(plainFile + "/");
    slots->AskDeleteSlot();
    RealKey(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(Dialog()->IsShown());
    EXPECT_EQ(CardText(), GameTexts::Instance()->MessageText(72));
    EXPECT_EQ(Settings()->SlotCampaignId(4), 2u);
    EXPECT_EQ(std::u16string(slots->SlotButton(4)->Label()->GetText()), label);
    RealKey(SDL_SCANCODE_RETURN);
}

TEST_F(CampaignFromMenuTest, ARefusedSlotFileBringsThePlayerBackToTheSlotsWithACard)
{
    FillSlot(5, 11, 1, 0, 0);
    std::ofstream(SaveFolder() + "slot5.sav", std::ios::binary) << std::string(100, 'x');
    PushMenu();
    SlotSelectionScreen* slots = OpenSlots();
    ASSERT_NE(slots, nullptr);
    Click(slots->SlotButton(5));
    Click(slots->SlotButton(5));
    RealFrame();
    ASSERT_NE(Top<CampaignMapScreen>(), nullptr);
    ASSERT_TRUE(Dialog()->IsShown());
    EXPECT_NE(CardText().find(u"slot5.sav"), std::u16string::npos);
    EXPECT_EQ(BusyStateNotifier::Instance()->GetState(), BusyHidden) << "no \"Loading...\" behind the card";
    Screenshot("slot_refused_card_768.png");
    RealKey(SDL_SCANCODE_RETURN);
    RealFrame();
    EXPECT_EQ(Top<SlotSelectionScreen>(), slots);
    EXPECT_EQ(Stack()->Size(), 2u);
    EXPECT_EQ(slots->GetStartState(), 0);
}

// settings.sav damaged on the disk, at the start of a game whose slots 0 and 4 hold saved games:
// a card over the slots names the file it was kept as, both games are still offered, and no file
// is written until the player changes something.
TEST_F(CampaignFromMenuTest, ADamagedSettingsFileIsToldOnACardAndEverySavedGameStaysOffered)
{
    const auto stampedSlot = [](u32 campaign) {
        GameModeSettings::SlotDescription description;
        description.campaignId = campaign;
        description.gameMode = 1;
        description.difficulty = 2;
        description.saveSerial = 1;
        std::vector<u8> file(SaveSlotLayout::Size, 0);
        SlotStamp::Write(file, description);
        return file;
    };
    const std::vector<u8> slot0 = stampedSlot(28), slot4 = stampedSlot(2);
    // Slot 2's own description is damaged too: without a list it cannot be offered, and says so.
    std::vector<u8> slot2 = stampedSlot(11);
    slot2[5] ^= 0x04;
    Settings()->SetSlot(0, SlotStamp::Read(slot0).slot);
    Settings()->SetSlot(4, SlotStamp::Read(slot4).slot);
    const std::vector<u8> good = Settings()->SerializeToBytes();
    struct Case {
        const char* what;
        std::function<void(std::vector<u8>&)> damage;
    };
    const Case cases[] = {
        {"a bit of slot 0's description flipped", [](auto& f) { f[10] ^= 0x01; }},
        {"a bit of the check value flipped", [](auto& f) { f[59] ^= 0x80; }},
        {"cut short", [](auto& f) { f.resize(30); }},
        {"a foreign file", [](auto& f) { f.assign(60, 0xFF); }},
    };
    const GameTexts* texts = GameTexts::Instance();
    const auto label = [&texts](u32 campaign) {
        return std::u16string(texts->OtherText(41)) + u": " + texts->CampaignName(campaign);
    };
    const std::string slotPath0 = SaveFolder() + "slot0.sav", slotPath4 = SaveFolder() + "slot4.sav";
    const std::string slotPath2 = SaveFolder() + "slot2.sav";
    for (const Case& c : cases) {
        // A new start of the game over the damaged file.
        GameStateManager::DeleteInstance();
        SaveGameManager::DeleteInstance();
        GameModeSettings::DeleteInstance();
        std::filesystem::remove(SaveFolder() + "settings.sav.damaged");
        std::vector<u8> damaged = good;
        c.damage(damaged);
        testsupport::WriteFileBytes(SettingsPath(), damaged);
        testsupport::WriteFileBytes(slotPath0, slot0);
        testsupport::WriteFileBytes(slotPath4, slot4);
        testsupport::WriteFileBytes(slotPath2, slot2);
        PushMenu();
        // (The tutorial hints start again with the damaged file: the welcome hint is closed.)
        CloseDialogs();
        SlotSelectionScreen* slots = OpenSlots();
        ASSERT_NE(slots, nullptr) << c.what;
        ASSERT_TRUE(Dialog()->IsShown()) << c.what;
        EXPECT_EQ(CardText(), texts->MessageText(74, u"settings.sav.damaged")) << c.what;
        if (&c == &cases[0])
            Screenshot("slot_selection_settings_damaged_768.png");
        RealKey(SDL_SCANCODE_RETURN);
        ASSERT_TRUE(Dialog()->IsShown()) << c.what;
        EXPECT_EQ(CardText(), texts->MessageText(78, u"slot2.sav")) << c.what;
        if (&c == &cases[0])
            Screenshot("slot_selection_unlisted_slot_768.png");
        RealKey(SDL_SCANCODE_RETURN);
        EXPECT_FALSE(Dialog()->IsShown()) << c.what << ": the cards are shown once";
        EXPECT_EQ(std::u16string(slots->SlotButton(0)->Label()->GetText()), label(28)) << c.what;
        EXPECT_EQ(std::u16string(slots->SlotButton(4)->Label()->GetText()), label(2)) << c.what;
        EXPECT_EQ(std::u16string(slots->SlotButton(1)->Label()->GetText()), texts->ButtonText(62)) << c.what;
        // Back on the main menu: the damaged file kept, the games untouched, nothing rewritten.
        RealKey(SDL_SCANCODE_ESCAPE);
        EXPECT_EQ(Stack()->Size(), 1u) << c.what;
        EXPECT_EQ(testsupport::ReadFileBytes(SaveFolder() + "settings.sav.damaged"), damaged) << c.what;
        EXPECT_EQ(testsupport::ReadFileBytes(SettingsPath()), std::vector<u8>{}) << c.what;
        EXPECT_EQ(testsupport::ReadFileBytes(slotPath0), slot0) << c.what;
        EXPECT_EQ(testsupport::ReadFileBytes(slotPath4), slot4) << c.what;
        EXPECT_EQ(testsupport::ReadFileBytes(slotPath2), slot2) << c.what;
    }
    // Leaving the options is the player's change: settings.sav lists both games again.
    Click(Top<MainMenuScreen>()->Button(3));
    CloseDialogs();
    RealKey(SDL_SCANCODE_ESCAPE);
    ASSERT_EQ(Stack()->Size(), 1u);
    GameModeSettings onDisk;
    ASSERT_EQ(SettingsFile::Read(SaveFolder(), onDisk), SettingsFile::ReadResult::Loaded);
    EXPECT_EQ(onDisk.Slot(0), SlotStamp::Read(slot0).slot);
    EXPECT_EQ(onDisk.Slot(4), SlotStamp::Read(slot4).slot);
}

TEST_F(CampaignFromMenuTest, TheFirstClickOnTheMainMenuAfterLeavingACampaignCounts)
{
    LeaveACampaignByClicksThenOpenTheSlotsWithOneClick();
}

class CampaignFromMenuShortTest : public CampaignFromMenuTest {
protected:
    CampaignFromMenuShortTest() { screenHeight = 600; }
};

TEST_F(CampaignFromMenuShortTest, TheSlotsAndTheCampaignListFitA600PixelScreen)
{
    PushMenu();
    SlotSelectionScreen* slots = OpenSlots();
    ASSERT_NE(slots, nullptr);
    const GLayerManager* layers = GLayerManager::Instance();
    const Sprite* last = slots->SlotButton(5)->NormalSprite();
    EXPECT_LE(last->Shape()->GetPosition().y + last->Shape()->Height(), layers->ViewBottomEdge());
    Screenshot("slot_selection_600.png");
    Click(slots->SlotButton(0));
    auto* setUp = Top<LargeCampaignScreen>();
    ASSERT_NE(setUp, nullptr);
    RealFrame();
    ExpectTheListTitleStandsClear(*setUp);
    Screenshot("campaign_setup_600.png");
}

TEST_F(CampaignFromMenuShortTest, TheFirstClickOnTheMainMenuAfterLeavingACampaignCounts)
{
    LeaveACampaignByClicksThenOpenTheSlotsWithOneClick();
}

} // namespace
