/*
 * Ties three radio buttons to the difficulty in the game mode settings. A button's index is the
 * difficulty it stands for, in the labels, the stored value and the callbacks alike. Build gives
 * the buttons their graphics and takes the check mark from the settings; after that each press
 * goes through Choose, which writes the setting and moves the mark.
 */
#include "screens/DifficultyChoice.h"

#include "campaign/GameModeSettings.h"
#include "shell/GAtlasManager.h"
#include "shell/GameTexts.h"
#include "ui/DesignPixels.h"
#include "ui/MenuWidgetGroup.h"

namespace {
constexpr u8 InterfaceAtlas = 6;
constexpr u16 RadioFrame = 34;
constexpr u16 RadioTickFrame = 35;
constexpr u16 RadioFocusFrame = 36;
constexpr i32 ButtonX[3] = {200, 430, 660};
constexpr u32 LabelText[3] = {93, 76, 77}; // easy, normal, hard
constexpr u32 Normal = 1;
} // namespace

DifficultyChoice::DifficultyChoice(f32 y)
{
    const f32 left = GLayerManager::Instance()->ViewLeft();
    // d is captured by value, so each button keeps its own number; a reference would refer to a
    // loop variable that is gone by the time of a press.
    for (u8 d = 0; d < 3; ++d)
        buttons_[d] = std::make_unique<MenuRadioButton>(left + Px(ButtonX[d]), y, [this, d] { Choose(d); });
}

DifficultyChoice::~DifficultyChoice() = default;

void DifficultyChoice::Join(MenuWidgetGroup& widgets, u8 horizontal)
{
    group_ = std::make_unique<MenuRadioGroup>(horizontal);
    for (auto& button : buttons_) {
        button->SetGroup(group_.get());
        // The widgets get plain pointers; the buttons stay owned by buttons_.
        widgets.Add(button.get());
    }
}

void DifficultyChoice::Build(const Ostrel::RefPtr<Ostrel::Graphics2D::Scene2D>& scene)
{
    GAtlasManager* atlases = GAtlasManager::Instance();
    for (u8 d = 0; d < 3; ++d) {
        Sprite* normal = atlases->MakeSprite(InterfaceAtlas, RadioFrame, 0);
        Sprite* focus = atlases->MakeSprite(InterfaceAtlas, RadioFocusFrame, 0);
        Sprite* tick = atlases->MakeSprite(InterfaceAtlas, RadioTickFrame, 0);
        buttons_[d]->BuildOnScene(scene, u"", normal, focus, tick);
        // Without the game texts, or without this label, the button is built with an empty text.
        const char16_t* label = GameTexts::Exists() ? GameTexts::Instance()->ButtonText(LabelText[d]) : nullptr;
        buttons_[d]->SetText(label ? label : u"");
    }
    GameModeSettings* settings = GameModeSettings::Instance();
    const u32 stored = settings->Difficulty();
    // A stored 2 just checks button 2. A stored 7 falls through: the setting is overwritten with 1
    // and button 1 is checked.
    if (stored < 3) {
        shown_ = static_cast<u8>(stored);
        buttons_[stored]->SetChecked(1);
        return;
    }
    shown_ = static_cast<u8>(stored);
    settings->SetDifficulty(Normal);
    for (auto& button : buttons_)
        button->SetChecked(0);
    buttons_[Normal]->SetChecked(1);
}

void DifficultyChoice::Release()
{
    for (auto& button : buttons_)
        button->ReleaseGraphics();
}

// The difficulty must be 0 to 2, as it indexes buttons_ unchecked. Clearing all three first means
// the previously checked button need not be known.
void DifficultyChoice::Choose(u8 difficulty)
{
    GameModeSettings::Instance()->SetDifficulty(difficulty);
    for (auto& button : buttons_)
        button->SetChecked(0);
    buttons_[difficulty]->SetChecked(1);
}
