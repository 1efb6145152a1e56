#include "shell/Sprite.h"
#include "support/InputInjection.h"
#include "ui/MenuButton.h"
#include "ui/MenuList.h"
#include "ui/MenuWidgetGroup.h"

#include "OverlayFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class Row : public ListItem {
public:
    Row()
    {
        width = 0.5f;
        height = 0.1f;
    }
};

class Rows : public IListItemCollection {
public:
    Rows()
    {
        for (Row& row : rows)
            items.push_back(&row);
    }
    std::vector<ListItem*>& GetItems() override { return items; }
    Row rows[10];
    std::vector<ListItem*> items;
};

// A menu screen's controls driven by real SDL events through the platform queue and the engine's
// input update, frame by frame, as a screen drives its widget group.
class MenuPlatformInputTest : public OverlayFixture {
protected:
    void SetUp() override
    {
        OverlayFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        injector = std::make_unique<testsupport::InputInjector>();
        ASSERT_TRUE(injector->Ready());
        // The game input manager listens to the input manager the injector installed.
        GInputManager::Instance()->Shutdown();
        GInputManager::DeleteInstance();
        GInputManager::Instance()->Init();
        GLayerManager::Instance()->AddLayers(1);
        button.Build(0, new Sprite(0, 0, 0.3f, 0.08f), new Sprite(0, 0, 0.3f, 0.08f), u"Back", 1.0f);
        list.AttachToLayer(0, new Sprite(0, 0, 0.5f, 0.1f), {}, {});
        group.Add(&button);
        group.Add(&list);
        group.SetBackCallback([this] { log.push_back("back"); });
    }
    void TearDown() override
    {
        if (injector) {
            button.ReleaseGraphics();
            list.ReleaseGraphics();
        }
        GInputManager::Instance()->Shutdown();
        GInputManager::DeleteInstance();
        injector.reset();
        OverlayFixture::TearDown();
    }
    std::pair<i32, i32> Pixel(f32 x, f32 y) const
    {
        i32 px = 0;
        i32 py = 0;
        screen->WorldToPixel(x, y, px, py);
        return {px, py};
    }
    // One frame: the queued events reach the game input manager, the group handles them.
    bool Frame()
    {
        EXPECT_TRUE(injector->InputFrame());
        const bool used = group.HandleKeys() || group.HandleMouse();
        GInputManager::Instance()->ResetFrame();
        return used;
    }

    std::unique_ptr<testsupport::InputInjector> injector;
    std::vector<std::string> log;
    Rows rows;
    MenuButton button{-0.6f, -0.4f, [this] { log.push_back("button"); }};
    MenuList list{&rows, -0.5f, -0.2f, 0.4f};
    MenuWidgetGroup group;
};

TEST_F(MenuPlatformInputTest, WheelScrollsTheHoveredListAndClicksAndEscapeAct)
{
    const auto overList = Pixel(-0.4f, -0.15f);
    injector->MouseMove(overList.first, overList.second);
    Frame();
    EXPECT_EQ(group.Focus(), 1);
    EXPECT_EQ(list.Selected(), 0);
    // The platform passes on a notch once more than one has come, so a few extra turns.
    for (int i = 0; i < 12; ++i) {
        injector->Wheel(-1);
        Frame();
    }
    EXPECT_EQ(list.Offset(), 6) << "the wheel stops at the last window";
    EXPECT_EQ(list.Selected(), 0) << "no row is picked up while the pointer rests";
    for (int i = 0; i < 4; ++i) {
        injector->Wheel(1);
        Frame();
    }
    EXPECT_LT(list.Offset(), 6);

    const auto overButton = Pixel(-0.5f, -0.37f);
    injector->MouseMove(overButton.first, overButton.second);
    injector->ButtonDown(SDL_BUTTON_LEFT, overButton.first, overButton.second);
    EXPECT_TRUE(Frame());
    injector->ButtonUp(SDL_BUTTON_LEFT, overButton.first, overButton.second);
    EXPECT_TRUE(Frame());
    EXPECT_EQ(log, std::vector<std::string>{"button"});

    injector->KeyDown(SDL_SCANCODE_ESCAPE);
    EXPECT_TRUE(Frame());
    injector->KeyUp(SDL_SCANCODE_ESCAPE);
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"button", "back"}));
}

} // namespace
