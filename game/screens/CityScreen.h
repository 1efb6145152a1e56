#pragma once
// One city close up: the city picture with its eight building slots, the running task with the
// turns it still needs (and a red pulse when a busy city's building is clicked), the building and
// unit panels with the choice lists, the owner's other cities one key or arrow away, cancel task,
// the garrison and the way back. A view-only screen shows a city that is only being looked at: no
// switching, no task icons, no cancel, and its garrison opens the spy screen. The map mode that
// pushed it hears of the player's choices through its CityAction.
#include "core/RefPtr.h"
#include "scene2d/String2D.h"
#include "shell/GAtlasManager.h"
#include "ui/IGameState.h"

#include <memory>

class CampaignMapScreenController;
class City;
class CityAction;
class CityScreenPanels;
class Sprite;
class SpriteGroup;
class TexButton;

class CityScreen : public IGameState {
public:
    CityScreen(City* city, CityAction* cityAction, u8 viewOnly, CampaignMapScreenController* controller);
    ~CityScreen() override;
    CityScreen(const CityScreen&) = delete;
    CityScreen& operator=(const CityScreen&) = delete;

    void Load() override;
    void Unload() override;
    void Activate() override;
    void Deactivate() override;
    bool HandleInput() override;
    void Draw() override;
    void Update() override;

    // The bottom menu's buttons.
    void OpenArmiesManagement();
    void OpenGarrisonSpy();
    void AskCancelTask();
    void Back();

    City* GetCity() const { return city_; }
    bool ViewOnly() const { return viewOnly_ != 0; }
    CityScreenPanels* Panels() const { return panels_.get(); }
    const Ostrel::RefPtr<Ostrel::Graphics2D::String2D>& TaskLabel() const { return taskLabel_; }
    Sprite* CornerPanel() const { return cornerPanel_.get(); }
    Sprite* HeaderPanel() const { return headerPanel_.get(); }
    Sprite* TaskIcon() const { return taskIcon_.get(); }
    Sprite* TaskPicture() const { return taskPicture_.get(); }
    // The atlas the task picture came from.
    AtlasId TaskPictureAtlas() const { return taskPictureAtlas_; }
    TexButton* PreviousCityButton() const { return previousCityButton_.get(); }
    TexButton* NextCityButton() const { return nextCityButton_.get(); }
    f32 BlinkValue() const { return blinkValue_; }
    // The pulse's reversals, shared by every city screen of the process.
    static u8 BlinkReversals();
    // The task text of the city: turns left, and the unit, or the building and the level reached.
    static std::u16string TaskText(const City& city);

private:
    void SetBottomButtons();
    void MakeHeaderSprites();
    void MakeCityButtons();
    void MakeTaskLabel();
    void PlayMusic() const;
    void AddTooltips();
    void RefreshCityView(bool keepPanels);
    void RemoveTaskSprites();
    void BuildTaskIndicator();
    void UpdateTaskIndicator();
    void UpdateTaskBlink();
    void SetLabelColour(u8 r, u8 g, u8 b);
    void SwitchCity();
    // The city's screen requests; true when one was acted on.
    bool ServeCityRequests();
    void CheckForcedLeave();
    void Leave();
    void RouteButtons(f32 x, f32 y, bool& used);

    Ostrel::RefPtr<Ostrel::Graphics2D::String2D> taskLabel_;
    CampaignMapScreenController* controller_;
    City* city_;
    std::unique_ptr<CityScreenPanels> panels_;
    std::unique_ptr<SpriteGroup> background_;
    std::unique_ptr<Sprite> cornerPanel_;
    std::unique_ptr<Sprite> headerPanel_;
    std::unique_ptr<Sprite> taskIcon_;
    std::unique_ptr<Sprite> taskPicture_;
    CityAction* cityAction_;
    std::unique_ptr<TexButton> previousCityButton_;
    std::unique_ptr<TexButton> nextCityButton_;
    i8 switchRequest_ = 0;
    u8 viewOnly_;
    f32 blinkValue_ = 0.8f;
    f32 blinkRate_ = 0.8f;
    u8 menusWereOpen_ = 0;
    AtlasId taskPictureAtlas_ = 0;
};
