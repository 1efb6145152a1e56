#include "shell/SpriteGroup.h"
#include "ui/ContextMenuManager.h"
#include "ui/MenuSprites.h"
#include "ui/UiFeedback.h"

#include "OverlayFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Menus on the overlay screen with the interface atlas and the main font.
class ContextMenuManagerTest : public OverlayFixture {
protected:
    void SetUp() override
    {
        OverlayFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        menus = ContextMenuManager::Instance();
        menus->Reset(); // the view edges of the fitted camera
        menus->SetUp(GLayerManager::Instance()->MainFont());
        if (!(ContextMenuManager::RowHeight() > 0.0f))
            GTEST_SKIP() << "the built data has no interface atlas";
    }
    void TearDown() override
    {
        ContextMenuManager::DeleteInstance();
        OverlayFixture::TearDown();
    }

    // One frame of input: fill it, let the menus handle it, clear it.
    template <class Fill>
    bool Frame(Fill&& fill)
    {
        GInputManager* input = GInputManager::Instance();
        fill(*input);
        const bool used = menus->HandleInput();
        input->ResetFrame();
        return used;
    }
    // Pointer to (x, y), press there, then release there in the next frame.
    bool ClickAt(f32 x, f32 y, u8 button = InputCode::Primary)
    {
        Ostrel::PointerState s = At(x, y);
        Frame([&](GInputManager& in) {
            in.OnPointerMoved(&s);
            in.OnKeyPressed(button, &s);
        });
        return Frame([&](GInputManager& in) { in.OnKeyReleased(button, &s); });
    }
    bool Escape()
    {
        Ostrel::PointerState s;
        return Frame([&](GInputManager& in) { in.OnKeyPressed(InputCode::Escape, &s); });
    }
    // The middle of row k of the top menu.
    f32 RowY(u8 k) const { return menus->Top()->Y() + (k + 0.5f) * ContextMenuManager::RowHeight(); }
    f32 RowX() const { return menus->Top()->Options().back()->Background()->X() + 0.05f; }

    // A menu of a keep-open option that opens a submenu, a byte option and a label.
    void OpenMainMenu(bool consumeClick = false)
    {
        menus->Open(0.0f, 0.0f, consumeClick);
        ContextMenu* menu = menus->Top();
        menu->AddOption(menus->CreateOption(u"More", [this] { OpenSubmenu(); }, nullptr, 1));
        menu->AddOption(menus->CreateOptionEx(
            u"Recruit", [this](u8 b) { log.push_back("recruit " + std::to_string(b) + (menus->IsOpen() ? " open" : "")); },
            7, u"120", 0));
        menu->AddOption(menus->CreateLabelOption(u"Label", nullptr, 0, [this] { log.push_back("label hover"); }));
        menus->ShowMenu([this] { log.push_back("cancel"); }, [this] { log.push_back("close"); });
    }
    void OpenSubmenu()
    {
        ContextMenu* sub = menus->OpenSubmenu(0);
        sub->AddOption(menus->CreateGreyedOption(u"Greyed", [this] { log.push_back("greyed"); }, nullptr, 0));
        sub->AddOption(menus->CreateOption(u"Other", [this] { log.push_back("other"); }, nullptr, 0));
        menus->ShowMenu({}, {});
    }

    ContextMenuManager* menus = nullptr;
    std::vector<std::string> log;
};

TEST_F(ContextMenuManagerTest, ByteOptionRunsWhileOpenThenClosesAll)
{
    OpenMainMenu();
    EXPECT_EQ(menus->Top()->Selected(), 0);
    // The pointer moving onto the row selects it; the release on the selected row chooses it.
    EXPECT_TRUE(ClickAt(RowX(), RowY(1)));
    EXPECT_EQ(log, (std::vector<std::string>{"recruit 7 open", "close"}));
    EXPECT_FALSE(menus->IsOpen());
    EXPECT_FALSE(Frame([](GInputManager&) {}));
}

TEST_F(ContextMenuManagerTest, SubmenuPathAndBackByPathRowAndEscape)
{
    OpenMainMenu();
    ClickAt(RowX(), RowY(0)); // selected already: the keep-open action opens the submenu
    ASSERT_EQ(menus->MenuCount(), 2u);
    ASSERT_EQ(menus->Path().size(), 1u);
    EXPECT_FLOAT_EQ(menus->Top()->Y(), menus->PlacedY() + ContextMenuManager::RowHeight());
    // The path row above the submenu leads back to the first menu.
    EXPECT_TRUE(ClickAt(RowX(), menus->PlacedY() + 0.5f * ContextMenuManager::RowHeight()));
    EXPECT_EQ(menus->MenuCount(), 1u);
    EXPECT_TRUE(menus->Path().empty());
    EXPECT_EQ(menus->Top()->Selected(), 0);
    EXPECT_TRUE(menus->Top()->Option(0)->Highlight() != nullptr);

    ClickAt(RowX(), RowY(0));
    effects.clear();
    EXPECT_TRUE(Escape());
    EXPECT_EQ(menus->MenuCount(), 1u);
    EXPECT_EQ(effects.front(), SoundPage);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(Escape());
    EXPECT_EQ(log, (std::vector<std::string>{"close", "cancel"}));
}

TEST_F(ContextMenuManagerTest, GreyedOptionStillActsAndLabelOnlySelects)
{
    OpenMainMenu();
    ClickAt(RowX(), RowY(2));
    EXPECT_TRUE(menus->IsOpen());
    EXPECT_EQ(log, (std::vector<std::string>{"label hover", "label hover"}));
    log.clear();
    ClickAt(RowX(), RowY(0));
    ClickAt(RowX(), RowY(0)); // the submenu's first row, greyed
    EXPECT_EQ(log, (std::vector<std::string>{"greyed", "close"}));
}

TEST_F(ContextMenuManagerTest, ClickOutsideCancelsAndIsConsumedOnce)
{
    OpenMainMenu(true);
    EXPECT_FALSE(ClickAt(0.45f, 0.45f));
    EXPECT_FALSE(menus->IsOpen());
    EXPECT_EQ(log, (std::vector<std::string>{"close", "cancel"}));
    EXPECT_TRUE(menus->TakeClickConsumed());
    EXPECT_FALSE(menus->TakeClickConsumed());
}

TEST_F(ContextMenuManagerTest, SecondaryReleaseOnARowCancelsButStaysOpen)
{
    OpenMainMenu();
    EXPECT_TRUE(ClickAt(RowX(), RowY(1), InputCode::Secondary));
    EXPECT_TRUE(menus->IsOpen());
    EXPECT_EQ(log, std::vector<std::string>{"cancel"});
}

TEST_F(ContextMenuManagerTest, OpeningAgainClosesTheOldMenusFirst)
{
    OpenMainMenu();
    menus->Open(0.1f, 0.1f, false);
    EXPECT_EQ(log, std::vector<std::string>{"close"});
    EXPECT_EQ(menus->MenuCount(), 1u);
    EXPECT_TRUE(menus->Top()->Options().empty());
}

TEST_F(ContextMenuManagerTest, MenusStayInsideTheView)
{
    GLayerManager* layers = GLayerManager::Instance();
    menus->Open(layers->ViewRight(), layers->ViewBottomEdge(), false);
    menus->Top()->AddOption(menus->CreateOption(u"Move", {}, nullptr, 0));
    menus->Top()->AddOption(menus->CreateOption(u"Attack", {}, nullptr, 0));
    menus->ShowMenu({}, {});
    const f32 margin = MenuSprites::InterfaceFrameWidth(13);
    const SpriteGroup* bar = menus->Top()->Options().back()->Background();
    EXPECT_NEAR(bar->X() + MenuSprites::InterfaceFrameWidth(23), layers->ViewRight() - menus->MenuWidth() - margin,
                1e-5);
    EXPECT_NEAR(menus->Top()->Y() + 2 * ContextMenuManager::RowHeight(), layers->ViewBottomEdge() - 0.01f, 1e-5);
}

// A menu about something (a hex from x = 0 to x = 0.1) opens on its right; where the right edge or
// a panel kept free at the menu's rows leaves no room, it goes to the thing's left, and a panel
// beside other rows changes nothing.
TEST_F(ContextMenuManagerTest, AMenuStandsBesideWhatItIsAboutAndClearOfAKeptFreePanel)
{
    GLayerManager* layers = GLayerManager::Instance();
    const f32 right = layers->ViewRight();
    struct Case {
        const char* name;
        f32 openX;     // the hex's left end; the menu opens at its right end
        f32 panelTop;  // a panel from 0.2 left of the right edge, 0.3 high, at this y
        bool onLeft;   // expected on the hex's left
    };
    const Case cases[] = {
        {"room on the right", -0.5f, 10.0f, false},
        {"at the right edge", right - 0.15f, 10.0f, true},
        {"at a panel beside the menu's rows", right - 0.3f, -0.2f, true},
        {"a panel above the menu's rows", right - 0.45f, -0.8f, false},
    };
    for (const Case& c : cases) {
        menus->Reset();
        menus->SetUp(layers->MainFont());
        menus->KeepOut(right - 0.2f, c.panelTop, 0.2f, 0.3f);
        // The text starts one bar cap to the right of the hex: the bar begins at the hex's end.
        menus->Open(c.openX + 0.1f + MenuSprites::InterfaceFrameWidth(23), 0.0f, false);
        menus->KeepBeside(c.openX, c.openX + 0.1f);
        menus->Top()->AddOption(menus->CreateOption(u"Move", {}, nullptr, 0));
        menus->Top()->AddOption(menus->CreateOption(u"Spy on owner", {}, u"500", 0));
        menus->ShowMenu({}, {});
        const f32 left = menus->Top()->Options().back()->Background()->X();
        const f32 end = left + menus->MenuWidth();
        if (c.onLeft) {
            EXPECT_LE(end, c.openX) << c.name;
        } else {
            EXPECT_GE(left, c.openX + 0.1f - 1e-5f) << c.name;
        }
        EXPECT_LE(end, right) << c.name;
        if (c.panelTop > -0.5f && c.panelTop < 2.0f * ContextMenuManager::RowHeight()) {
            EXPECT_LE(end, right - 0.2f) << c.name;
        }
    }
}

TEST_F(ContextMenuManagerTest, PulseStartsHighAndIsClampedOnTheFirstFrame)
{
    OpenMainMenu();
    EXPECT_FLOAT_EQ(menus->PulseValue(), 1.0f);
    menus->Animate();
    EXPECT_FLOAT_EQ(menus->PulseValue(), 0.6f);
}

} // namespace
