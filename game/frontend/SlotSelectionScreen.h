#pragma once
// The gate to every campaign: the six save slots of the game-mode settings as six buttons. An
// empty slot opens the set-up of a new game in it at the first press; a filled slot of the
// screen's game mode is marked by the first press and continued by the second, after the
// "Loading..." notice has been drawn once. The bottom menu describes the marked slot, deletes it
// or goes back. The slot data is read from the settings on every use, never copied.
#include "core/RefPtr.h"
#include "scene2d/String2D.h"
#include "ui/IGameState.h"

#include <array>
#include <string>

class MenuButton;
class MenuWidgetGroup;
class SpriteGroup;

class SlotSelectionScreen : public IGameState {
public:
    static constexpr u8 SlotCount = 6;
    // Where the start is: nothing asked, the notice asked (drawn this frame), the map to push.
    enum StartState : u8 { Idle = 0, NoticeRequested = 1, PushMap = 2 };
    static constexpr u8 NoSlot = 255;

    // mode: 1 campaign, 2 quick campaign, 3 hot-seat campaign; stored in the settings at once.
    explicit SlotSelectionScreen(u32 mode);
    ~SlotSelectionScreen() override;
    SlotSelectionScreen(const SlotSelectionScreen&) = delete;
    SlotSelectionScreen& operator=(const SlotSelectionScreen&) = delete;

    void Load() override;
    void Unload() override;
    void Activate() override;
    void Deactivate() override;
    bool HandleInput() override;
    void Draw() override { DrawLayersAndMenus(); }
    void Update() override;

    // The callback of slot button n.
    void PressSlot(u8 slot);
    // Acts on the selected slot: a new game's set-up, or the continued game.
    void ChooseSlot();
    // Bottom menu: the marked slot's details on a card; the question whether to delete it.
    void ShowSlotInfo();
    void AskDeleteSlot();
    // OK of that question: the slot's description emptied and settings.sav rewritten. When the
    // file cannot be written the slot stays as it was (label too) and a card says so.
    void DeleteMarkedSlot();
    // The busy notice "Loading..." with its hourglass, shown by every screen that starts a campaign.
    static void ShowLoadingNotice();

    u32 Mode() const { return mode_; }
    u8 SelectedSlot() const { return selected_; }
    // The first marked slot, NoSlot when none.
    u8 MarkedSlot() const;
    u8 GetStartState() const { return startState_; }
    MenuButton* SlotButton(u8 slot) const { return buttons_[slot]; }
    const Ostrel::RefPtr<Ostrel::Graphics2D::String2D>& Title() const { return title_; }
    // The label slot n shows, from the current settings.
    static std::u16string SlotLabel(u8 slot);
    // The text of the details card of a filled slot.
    static std::u16string SlotInfoText(u8 slot);

private:
    static bool IsEmpty(u8 slot);
    // A settings.sav that could not be read was kept aside and the slots listed from their files,
    // or slot files could not be listed: the player is told once, on cards over the slots.
    static void TellSettingsKeptAside();
    void PushSetUpScreen();

    u32 mode_;
    SpriteGroup* background_ = nullptr;
    u8 startState_ = Idle;
    u8 selected_ = 0;
    Ostrel::RefPtr<Ostrel::Graphics2D::String2D> title_;
    std::array<MenuButton*, SlotCount> buttons_{};
    std::array<std::u16string, SlotCount> slotTexts_;
    MenuWidgetGroup* widgets_ = nullptr;
};
