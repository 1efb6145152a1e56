/*
 * Runs the full-screen view of a city: its buildings, the info panels, the current task and the
 * way to its garrison or neighbouring cities. Load creates the objects, Activate gives them
 * graphics, and Deactivate and Unload undo these steps in turn. Input mostly leaves requests
 * behind, either in switchRequest_ or as flags on the city, and Update serves them. What should
 * happen after the screen closes goes to cityAction_, which may be null, before the screen is
 * popped.
 */
#include "screens/CityScreen.h"

#include "campaign/Building.h"
#include "campaign/CampaignManagers.h"
#include "campaign/City.h"
#include "campaign/GameModeSettings.h"
#include "campaign/PlayersManager.h"
#include "screens/ArmiesManagementScreen.h"
#include "screens/ArmiesSpyScreen.h"
#include "screens/CampaignMapScreenMode.h"
#include "screens/CityScreenPanels.h"
#include "screens/CityUnitStats.h"
#include "shell/GAtlasManager.h"
#include "shell/GInputManager.h"
#include "shell/GLayerManager.h"
#include "shell/GSoundManager.h"
#include "shell/GameStateManager.h"
#include "shell/GameTexts.h"
#include "shell/Sprite.h"
#include "shell/SpriteGroup.h"
#include "shell/TutorialHints.h"
#include "ui/BasicTextCard.h"
#include "ui/BottomMenu.h"
#include "ui/ContextMenuManager.h"
#include "ui/HotArea.h"
#include "ui/MenuSprites.h"
#include "ui/RUSureDialog.h"
#include "ui/TexButton.h"
#include "ui/UiFeedback.h"

namespace {

constexpr u8 LayerCount = 6;
// Carries the building under construction, drawn with an alpha of 153 out of 255, or 60 percent.
constexpr u8 TranslucentLayer = 2;
constexpr u8 ScreenLayer = 5;
constexpr AtlasId BuildingsAtlas = 0;
constexpr AtlasId IconsAtlas = 1;
constexpr AtlasId BackgroundAtlas = 2;
constexpr u16 CornerPanelFrame = 2;
constexpr u16 HeaderPanelFrame = 15;
constexpr u16 ConstructionIconFrame = 3;
constexpr u16 RecruitmentIconFrame = 4;
constexpr u16 ArrowFrame = 10;
constexpr u8 TownHallHint = 14;
constexpr u8 DefaultCursor = 10;
// Texts: button texts, formatted messages (group 11) and other texts (group 12).
constexpr u32 GarrisonButton = 14;
constexpr u32 CancelButton = 1;
constexpr u32 BackButton = 110;
constexpr u32 CapturedMessage = 48;
constexpr u32 BuildingTaskMessage = 58;
constexpr u32 RecruitTaskMessage = 59;
constexpr f32 LabelScale = 0.75f;
constexpr u32 LabelLayout = 9;
constexpr f32 RecruitScale = 0.8f;
// The pulse: its speed per millisecond and the reversals that make two swings.
constexpr f32 BlinkSpeed = 0.002f;
// The pulse ends when the count exceeds this, at the fifth reversal. It starts at 1 moving up, so
// the first reversal comes at once; four half swings of 500 milliseconds follow, about two seconds
// in all.
constexpr u8 BlinkReversalLimit = 4;

// Counts the pulse's reversals for every city screen of the process.
u8 blinkReversals = 0;

// Offsets and sizes are in screen pixels. World y grows downwards, so a negative y with
// fromLowerEdge lies above the lower edge.
struct ScreenTooltip {
    u32 text;
    i32 x;
    bool fromLowerEdge;
    i32 y;
    i32 w, h;
};
// Other texts over the screen's own figures: from the left edge and the upper or lower edge.
constexpr ScreenTooltip ScreenTooltips[] = {
    {97, 660, false, 0, 105, 55},
    {100, 550, false, 0, 105, 55},
    {95, 680, true, -75, 100, 50},
    {98, 600, true, -75, 75, 50},
};

// Null while no texts exist. Button and Other turn that, or a missing entry, into an empty text,
// so their callers needn't check.
const GameTexts* Texts() { return GameTexts::Exists() ? GameTexts::Instance() : nullptr; }

const char16_t* Button(u32 id)
{
    const char16_t* text = Texts() ? Texts()->ButtonText(id) : nullptr;
    return text ? text : u"";
}

const char16_t* Other(u32 id)
{
    const char16_t* text = Texts() ? Texts()->OtherText(id) : nullptr;
    return text ? text : u"";
}

f32 Px(i32 pixels) { return GLayerManager::Instance()->PixelsToWorldX(pixels); }
f32 Py(i32 pixels) { return GLayerManager::Instance()->PixelsToWorldY(pixels); }
// The upper edge of a view 600 pixels high: city slots are measured from it.
f32 BaseLine() { return -Py(300); }

// Takes the sprite off the layers before deleting it, since they would otherwise go on referring
// to it. An empty pointer is left alone, so a repeated call does nothing.
void TakeOff(std::unique_ptr<Sprite>& sprite, std::initializer_list<u8> layers)
{
    if (!sprite)
        return;
    for (const u8 layer : layers)
        MenuSprites::RemoveFromLayer(layer, sprite.get());
    sprite.reset();
}

} // namespace

CityScreen::CityScreen(City* city, CityAction* cityAction, u8 viewOnly, CampaignMapScreenController* controller)
    : controller_(controller), city_(city), cityAction_(cityAction), viewOnly_(viewOnly)
{
}

CityScreen::~CityScreen() = default;

u8 CityScreen::BlinkReversals() { return blinkReversals; }

std::u16string CityScreen::TaskText(const City& city)
{
    const GameTexts* texts = Texts();
    if (!texts)
        return {};
    // Both counts are made signed before the subtraction, so progress beyond the duration gives a
    // negative number instead of a huge one.
    const i32 turnsLeft = static_cast<i32>(city.TaskDuration()) - static_cast<i32>(city.TaskProgress());
    switch (city.Task()) {
    case RecruitmentTask: return texts->MessageText(RecruitTaskMessage, turnsLeft, city.TaskName());
    case UpgradeTask: {
        const Building* building = city.BuildingAt(city.TaskSlot());
        // Levels are stored from 0 but shown from 1, and an upgrade leads to the next one: a
        // building at level 0 is announced as level 2.
        const i32 level = building ? building->Level() + 2 : 1;
        return texts->MessageText(BuildingTaskMessage, turnsLeft, city.TaskName(), level);
    }
    case ConstructionTask: return texts->MessageText(BuildingTaskMessage, turnsLeft, city.TaskName(), 1);
    default: return {};
    }
}

// --- Lifecycle -----------------------------------------------------------------------------

void CityScreen::Load()
{
    panels_ = std::make_unique<CityScreenPanels>(city_);
    const GLayerManager* layers = GLayerManager::Instance();
    const f32 left = layers->ViewLeft();
    const f32 upper = layers->ViewTopEdge();
    // The buttons get empty callbacks because RouteButtons tests them itself. Their sprites come
    // later, in MakeCityButtons, once the atlases are loaded.
    previousCityButton_ = std::make_unique<TexButton>(left, upper, u"", UiCallback{});
    nextCityButton_ = std::make_unique<TexButton>(left + MenuSprites::Dx(420), upper, u"", UiCallback{});
    taskLabel_ = new Ostrel::Graphics2D::String2D();
    taskLabel_->SetFont(GLayerManager::Instance()->SecondFont());
    taskLabel_->SetColour({255, 255, 255, 255});
    taskLabel_->SetText(u"");
}

// The order matters: atlases come before the sprites cut from them, layers before anything put on
// them, and the task label before RefreshCityView, which decides whether it is seen. Tooltips come
// last because they are anchored to sprites made by the earlier steps.
void CityScreen::Activate()
{
    SetBottomButtons();
    ContextMenuManager::Instance()->SetUp(GLayerManager::Instance()->MainFont());
    GAtlasManager* atlases = GAtlasManager::Instance();
    atlases->LoadAtlas(IconsAtlas);
    atlases->LoadAtlas(BuildingsAtlas);
    atlases->LoadAtlas(BackgroundAtlas);
    GLayerManager* layers = GLayerManager::Instance();
    layers->AddLayers(LayerCount);
    layers->SetLayerAppearance(TranslucentLayer,
                               atlases->MakeAtlasAppearance(BuildingsAtlas, {255, 255, 255, 153}, true), 0);
    MakeHeaderSprites();
    MakeCityButtons();
    BottomMenu::Instance()->HideMiddleButton();
    MakeTaskLabel();
    previousCityButton_->SetEnabled(viewOnly_ ? 0 : 1);
    nextCityButton_->SetEnabled(viewOnly_ ? 0 : 1);
    // The panels are kept out of this refresh because they are built only on the next line.
    RefreshCityView(true);
    panels_->Build(ScreenLayer);
    PlayMusic();
    if (city_->IsLockedAfterCapture() && Texts())
        RUSureDialog::Instance()->Show(
            new BasicTextCard(Texts()->MessageText(CapturedMessage).c_str(), layers->MainFont()), 0, {}, {});
    AddTooltips();
}

// The upper button leads to the garrison and is shown only when there are units in it; a view-only
// screen opens the spy view instead of the management one. The middle button gets its action here,
// while RefreshCityView and UpdateTaskIndicator decide when it is visible.
void CityScreen::SetBottomButtons()
{
    BottomMenu* menu = BottomMenu::Instance();
    if (!city_->IsGarrisonEmpty()) {
        if (viewOnly_)
            menu->SetUpperButton(Button(GarrisonButton), [this] { OpenGarrisonSpy(); });
        else
            menu->SetUpperButton(Button(GarrisonButton), [this] { OpenArmiesManagement(); });
        menu->ShowUpperButton();
    }
    menu->SetMiddleButton(Button(CancelButton), [this] { AskCancelTask(); });
    if (viewOnly_)
        menu->HideMiddleButton();
    menu->SetCornerButton(Button(BackButton), [this] { Back(); });
    menu->ShowCornerButton();
}

void CityScreen::MakeHeaderSprites()
{
    const GLayerManager* layers = GLayerManager::Instance();
    const GAtlasManager* atlases = GAtlasManager::Instance();
    const f32 left = layers->ViewLeft();
    const f32 lower = layers->ViewBottomEdge();
    cornerPanel_.reset(atlases->MakeSprite(BuildingsAtlas, CornerPanelFrame, 0));
    headerPanel_.reset(atlases->MakeSprite(BuildingsAtlas, HeaderPanelFrame, 0));
    // Subtracting the sprite's own height makes its lower edge rest on the view's lower edge.
    // BuildTaskIndicator later places the task's icon and unit picture from this panel's corner.
    MenuSprites::Move(cornerPanel_.get(), left, lower - MenuSprites::QuadRect(cornerPanel_.get()).h);
    MenuSprites::Move(headerPanel_.get(), left + Px(585), lower - MenuSprites::QuadRect(headerPanel_.get()).h);
    MenuSprites::AddToLayer(ScreenLayer, cornerPanel_.get());
    MenuSprites::AddToLayer(ScreenLayer, headerPanel_.get());
}

void CityScreen::MakeCityButtons()
{
    const Ostrel::RefPtr<Ostrel::Font> font = GLayerManager::Instance()->MainFont();
    previousCityButton_->AttachToLayer(ScreenLayer, MenuSprites::MakeInterfaceSprite(ArrowFrame), font);
    // One arrow frame serves both buttons; the next-city arrow is the same picture flipped.
    Sprite* mirrored = MenuSprites::MakeInterfaceSprite(ArrowFrame);
    MenuSprites::FlipHorizontally(mirrored);
    nextCityButton_->AttachToLayer(ScreenLayer, mirrored, font);
}

void CityScreen::MakeTaskLabel()
{
    const GLayerManager* layers = GLayerManager::Instance();
    // Divided by the scale because the box is set in unscaled units: 370 pixels at 0.75 need a box
    // of about 493.
    taskLabel_->SetBox(Px(370) / LabelScale, Py(70) / LabelScale);
    taskLabel_->SetPosition(layers->ViewLeft() + Px(45), layers->ViewBottomEdge() - Py(95));
    taskLabel_->SetScale(LabelScale, LabelScale);
    taskLabel_->SetLayoutFlags(LabelLayout);
    GLayerManager::Instance()->AddNode(ScreenLayer, taskLabel_.Get());
    taskLabel_->SetVisible(false);
}

// A city without a town hall counts as level 0. Level 0 plays the first track, level 1 the second
// and anything higher the third.
void CityScreen::PlayMusic() const
{
    if (!GSoundManager::Exists())
        return;
    const Building* townHall = city_->FindBuilding(BuildingTypes::TownHall);
    const u8 level = townHall ? townHall->Level() : 0;
    GSoundManager::Instance()->PlayMusic(level == 0 ? MusicTownS : level == 1 ? MusicTownM : MusicTownL);
}

void CityScreen::AddTooltips()
{
    HotAreaSet* tooltips = panels_->Tooltips();
    // Ties a tooltip to a button's sprite with no offset, its area as large as the sprite.
    const auto anchored = [tooltips](TexButton& button, u32 text) {
        const MenuSprites::Rect rect = MenuSprites::QuadRect(button.NormalSprite());
        tooltips->Add(new HotArea(0.0f, 0.0f, rect.w, rect.h, Other(text)), button.NormalSprite(), 0.0f, 0.0f);
    };
    anchored(*previousCityButton_, 53);
    anchored(*nextCityButton_, 52);
    // The cancel button's tooltip, where the bottom menu puts its middle button.
    if (city_->HasTask())
        if (TexButton* button = BottomMenu::Instance()->Button(BottomMenu::Middle); button && button->NormalSprite()) {
            Sprite* cancel = button->NormalSprite();
            const MenuSprites::Rect rect = MenuSprites::QuadRect(cancel);
            tooltips->Add(new HotArea(0.0f, 0.0f, rect.w, rect.h, Other(96)), cancel, 0.0f, 0.0f);
        }
    const GLayerManager* layers = GLayerManager::Instance();
    for (const ScreenTooltip& tip : ScreenTooltips) {
        // The tooltips at -75 from the lower edge start 75 pixels above it, while those at 0 start
        // at the upper edge.
        const f32 y = (tip.fromLowerEdge ? layers->ViewBottomEdge() : layers->ViewTopEdge()) + Py(tip.y);
        tooltips->Add(new HotArea(0.0f, 0.0f, Px(tip.w), Py(tip.h), Other(tip.text)), nullptr,
                      layers->ViewLeft() + Px(tip.x), y);
    }
}

// Takes the graphics down before the things they rest on: sprites and the label leave their
// layers, then the layers go, and the atlases are unloaded last. The city outlives the screen, so
// its texts and sprites for it have to be released here as well.
void CityScreen::Deactivate()
{
    TakeOff(cornerPanel_, {ScreenLayer});
    TakeOff(headerPanel_, {ScreenLayer});
    GLayerManager* layers = GLayerManager::Instance();
    layers->RemoveNode(ScreenLayer, taskLabel_.Get());
    background_.reset();
    ContextMenuManager::Instance()->Reset();
    previousCityButton_->ReleaseGraphics();
    nextCityButton_->ReleaseGraphics();
    panels_->Release();
    RemoveTaskSprites();
    city_->ClearScreenTexts();
    city_->ReleaseScreenSprites();
    layers->RemoveAllLayers();
    layers->ClearBackground();
    GAtlasManager* atlases = GAtlasManager::Instance();
    for (const AtlasId atlas : {BuildingsAtlas, IconsAtlas, BackgroundAtlas})
        atlases->UnloadAtlas(atlas);
}

// Drops what Load created. Deactivate must have run before, because the label, buttons and panels
// are given off their layers there.
void CityScreen::Unload()
{
    taskLabel_ = nullptr;
    previousCityButton_.reset();
    nextCityButton_.reset();
    panels_.reset();
    taskIcon_.reset();
    taskPicture_.reset();
}

void CityScreen::Draw() { DrawLayersAndMenus(); }

// --- City view -----------------------------------------------------------------------------

void CityScreen::RefreshCityView(bool keepPanels)
{
    // Rebuilds what depends on the shown city, both on activation and after a switch. With
    // keepPanels false the panels are pointed at the new city and its selected building too.
    GLayerManager* layers = GLayerManager::Instance();
    background_.reset();
    layers->ClearBackground();
    // The remainder keeps the variant within the four backgrounds: variant 5 uses background 1.
    background_.reset(GAtlasManager::Instance()->LoadBackground(BackgroundIds::City, city_->BackgroundVariant() % 4));
    if (background_)
        layers->SetBackground(background_->SpriteAt(0), background_->SpriteAt(1));
    // Also makes UpdateTaskIndicator build the indicator anew for this city, since it takes a
    // missing icon as the sign that none is built.
    RemoveTaskSprites();
    city_->CreateScreenSprites();
    city_->BuildScreenTexts();
    city_->UpdateInfoTexts();
    city_->ShowSelectedBuildingLabel();
    if (!keepPanels) {
        panels_->SetCity(city_);
        panels_->ShowBuilding(city_->SelectedBuilding(), false, 0);
    }
    if (city_->HasTask() && !viewOnly_)
        BottomMenu::Instance()->ShowMiddleButton();
    else
        BottomMenu::Instance()->HideMiddleButton();
    // The label appears in a view-only city as well. No icon is built there, so
    // UpdateTaskIndicator returns early and leaves the label visible.
    taskLabel_->SetVisible(city_->HasTask());
    if (city_->HasTask())
        taskLabel_->SetText(TaskText(*city_).c_str());
}

void CityScreen::RemoveTaskSprites()
{
    TakeOff(taskIcon_, {ScreenLayer});
    // The picture lies on one of these layers, depending on whether a unit or a building is in
    // work, so both are tried.
    TakeOff(taskPicture_, {ScreenLayer, TranslucentLayer});
}

// --- Task indicator ------------------------------------------------------------------------

void CityScreen::BuildTaskIndicator()
{
    // Expects a city with a task and the corner panel in place. Recruitment shows the unit's
    // picture on the panel, construction shows the building at its future slot, and an upgrade
    // shows just the icon, as its building already stands.
    const GAtlasManager* atlases = GAtlasManager::Instance();
    const MenuSprites::Rect corner = MenuSprites::QuadRect(cornerPanel_.get());
    if (city_->Task() == RecruitmentTask) {
        taskIcon_.reset(atlases->MakeSprite(IconsAtlas, RecruitmentIconFrame, 0));
        // An owner without a player takes the neutral army's pictures (8 - 1 is the cursor atlas).
        taskPictureAtlas_ = CityUnitStats::ArmyAtlasOf(*city_);
        taskPicture_.reset(atlases->MakeSprite(taskPictureAtlas_,
                                               static_cast<u16>(UnitTypeFrame(city_->TaskUnit())), 0));
        if (taskPicture_) {
            const MenuSprites::Rect rect = MenuSprites::QuadRect(taskPicture_.get());
            // The unit's picture is shrunk to 0.8 of its size around the measured rectangle before
            // it is moved into the panel.
            taskPicture_->Shape()->SetSize(rect.w * RecruitScale, rect.h * RecruitScale);
            MenuSprites::Move(taskPicture_.get(), corner.x + Px(415), corner.y + Py(20));
            MenuSprites::AddToLayer(ScreenLayer, taskPicture_.get());
        }
    } else {
        taskIcon_.reset(atlases->MakeSprite(IconsAtlas, ConstructionIconFrame, 0));
        if (city_->Task() == ConstructionTask) {
            taskPictureAtlas_ = BuildingsAtlas;
            taskPicture_.reset(atlases->MakeSprite(BuildingsAtlas, BuildingTypeFrame(city_->TaskBuilding()), 1));
            MenuSprites::SetUpHighlight(taskPicture_.get(), 255, 255, 255, 127);
            const MenuSprites::Rect rect = MenuSprites::QuadRect(taskPicture_.get());
            const Ostrel::Vector2 slot = City::SlotScreenPosition(city_->TaskSlot());
            // The slot names the middle of the building's lower edge. A picture 4 wide and 3 high
            // for a slot at (10, 6) gets its corner at (8, 3), counted from the left edge and the
            // base line.
            MenuSprites::Move(taskPicture_.get(), GLayerManager::Instance()->ViewLeft() + slot.x - rect.w / 2.0f,
                              BaseLine() + slot.y - rect.h);
            MenuSprites::AddToLayer(TranslucentLayer, taskPicture_.get());
        }
    }
    taskLabel_->SetText(TaskText(*city_).c_str());
    taskLabel_->SetVisible(true);
    MenuSprites::Move(taskIcon_.get(), corner.x + MenuSprites::Dx(220), corner.y + MenuSprites::Dy(10));
    MenuSprites::AddToLayer(ScreenLayer, taskIcon_.get());
}

// Runs on every update and uses taskIcon_ as its memory: the indicator is built once when a task
// appears and removed once when it has ended or been cancelled.
void CityScreen::UpdateTaskIndicator()
{
    if (city_->HasTask() && !viewOnly_) {
        if (!taskIcon_)
            BuildTaskIndicator();
        BottomMenu::Instance()->ShowMiddleButton();
        UpdateTaskBlink();
        return;
    }
    if (!taskIcon_)
        return;
    BottomMenu::Instance()->HideMiddleButton();
    taskLabel_->SetVisible(false);
    RemoveTaskSprites();
    // The end of a task may have changed what can be done with the selected building, so its
    // figures are shown again.
    if (Building* selected = city_->SelectedBuilding())
        city_->ShowBuildingStats(selected, 0);
}

// Sets the colour only when it differs, since this is called on every update while a task runs.
void CityScreen::SetLabelColour(u8 r, u8 g, u8 b)
{
    const Ostrel::Colour now = taskLabel_->GetColour();
    if (now.r != r || now.g != g || now.b != b || now.a != 255)
        taskLabel_->SetColour({r, g, b, 255});
}

// Fades the label between white at 1 and red at 0 while the city asks for attention. Without a
// request the label goes back to white and the value to 1, so the next pulse starts from white.
void CityScreen::UpdateTaskBlink()
{
    if (!city_->BlinkRequested()) {
        SetLabelColour(255, 255, 255);
        blinkValue_ = blinkRate_ = 1.0f;
        return;
    }
    // The value is clamped to 0 to 1 below, so the product fits a byte: 0.5 gives 127, a light
    // red.
    const u8 c = static_cast<u8>(static_cast<i32>(blinkValue_ * 255.0f));
    SetLabelColour(255, c, c);
    blinkValue_ += UiFeedback::FrameDelta() * blinkRate_ * BlinkSpeed;
    if (blinkValue_ >= 1.0f) {
        blinkValue_ = 1.0f;
        // Turning the rate's sign together with the clamp keeps the value in range and sends it
        // back the other way, even after a long frame.
        blinkRate_ = -blinkRate_;
        ++blinkReversals;
    } else if (blinkValue_ <= 0.0f) {
        blinkValue_ = 0.0f;
        blinkRate_ = -blinkRate_;
        ++blinkReversals;
    }
    if (blinkReversals > BlinkReversalLimit) {
        blinkReversals = 0;
        // Ends the request in the city itself; the next update then finds it gone and restores the
        // white label.
        city_->SetBlinkRequested(false);
    }
}

// --- Update --------------------------------------------------------------------------------

void CityScreen::Update()
{
    if (PlayersManager::Instance()->IsHumanNation(city_->Owner()))
        TutorialHints::Instance()->ShowOnce(TownHallHint, 0);
    panels_->Update();
    // Compared with the previous update to catch the moment the context menus close. The selected
    // building's figures are then shown again, unless a list is open.
    const u8 menusOpen = ContextMenuManager::Instance()->IsOpen() ? 1 : 0;
    if (menusOpen != menusWereOpen_) {
        menusWereOpen_ = menusOpen;
        if (!menusOpen && !panels_->IsListOpen())
            if (Building* selected = city_->SelectedBuilding())
                city_->ShowBuildingStats(selected, 0);
    }
    UpdateTaskIndicator();
    // City changes asked for by keys or arrows wait until here, so input handling never sees the
    // city replaced halfway through.
    if (switchRequest_ != 0)
        SwitchCity();
    // Once a request has been served, this screen is popped or another one lies on top, so nothing
    // more is done in this update.
    if (ServeCityRequests())
        return;
    CheckForcedLeave();
}

void CityScreen::SwitchCity()
{
    CitiesManager* cities = CitiesManager::Instance();
    City* next = switchRequest_ > 0 ? cities->NextCity(city_) : cities->PreviousCity(city_);
    // The owner's only city: nothing to switch to.
    if (!next || next == city_) {
        switchRequest_ = 0;
        return;
    }
    UiFeedback::PlayEffect(SoundButton3);
    // The old city must give up its sprites and texts before city_ changes, or they would stay on
    // the layers beside the new city's.
    city_->ReleaseScreenSprites();
    city_->ClearScreenTexts();
    city_ = next;
    // Keeps the mode behind the screen on the city now shown, so that its action after closing
    // applies to that one.
    if (cityAction_)
        cityAction_->SetCity(city_);
    RefreshCityView(false);
    switchRequest_ = 0;
}

// Each flag is lowered before its action, so that it isn't served twice. Leaving goes first, then
// the garrison screens, then the sortie; at most one of them happens in an update.
bool CityScreen::ServeCityRequests()
{
    if (city_->LeaveScreenRequested()) {
        city_->SetLeaveScreenRequested(false);
        Leave();
        return true;
    }
    if (city_->ArmyScreenRequested()) {
        city_->SetArmyScreenRequested(false);
        // This flag chooses between the two garrison screens and has no effect unless an army
        // screen has been requested.
        if (city_->SpyScreenRequested()) {
            city_->SetSpyScreenRequested(false);
            OpenGarrisonSpy();
        } else {
            OpenArmiesManagement();
        }
        return true;
    }
    if (city_->MergeArmiesRequested()) {
        city_->SetMergeArmiesRequested(false);
        // The request is recorded before the pop, because the mode reads it when it resumes.
        // RequestClose is not called; the sortie is tested first in any case.
        if (cityAction_)
            cityAction_->RequestGarrisonSortie();
        GameStateManager::Instance()->Pop(1);
        return true;
    }
    return false;
}

// Runs when the turn's time or the allowed actions are used up. It raises the leave flag instead
// of leaving at once, so the screen closes through ServeCityRequests in the next update.
void CityScreen::CheckForcedLeave()
{
    const GameModeSettings* settings = GameModeSettings::Instance();
    const bool timeUp = settings->TurnTimeUp();
    const bool actionsUp = settings->ActionsUp();
    if (!timeUp && !actionsUp)
        return;
    ContextMenuManager::Instance()->CloseAll();
    city_->SetLeaveScreenRequested(true);
}

// --- Input ---------------------------------------------------------------------------------

bool CityScreen::HandleInput()
{
    // Returns true on every path, so the screen takes all input. Keys come first, then the panels
    // and buttons, and the buildings get what is left.
    GInputManager* input = GInputManager::Instance();
    const f32 px = input->pointerPosition.x;
    const f32 py = input->pointerPosition.y;
    // While a context menu is open the panels just follow the pointer; clicks and keys don't reach
    // the screen behind it.
    if (ContextMenuManager::Instance()->IsOpen()) {
        panels_->OnPointerMove(px, py);
        return true;
    }
    // The panels may use a key themselves, and then Escape doesn't leave the screen and the arrow
    // keys don't change the city.
    if (!panels_->HandleKeys()) {
        if (input->KeyPressed(InputCode::Escape)) {
            Leave();
            return true;
        }
        if (!viewOnly_ && input->KeyPressed(InputCode::Left)) {
            switchRequest_ = -1;
            return true;
        }
        if (!viewOnly_ && input->KeyPressed(InputCode::Right)) {
            switchRequest_ = 1;
            return true;
        }
    }
    panels_->OnPointerMove(px, py);
    // Clicks are judged by the press position, hovering by the current pointer position.
    const f32 bx = input->pressPosition.x;
    const f32 by = input->pressPosition.y;
    // Selecting in the panels responds to the press already, while buttons wait for the release.
    if (input->PrimaryPressed() || input->PrimaryHeld()) {
        if (panels_->SelectAt(bx, by))
            return true;
    } else if (input->PrimaryReleased()) {
        bool used = false;
        RouteButtons(bx, by, used);
        if (used || panels_->OnPointerReleased(bx, by))
            return true;
    }
    // An open list shields the buildings behind it from hovering and clicks.
    if (panels_->IsListOpen())
        return true;
    // The default cursor returns as soon as the pointer is over no building.
    if (!city_->HoverBuildings(px, py))
        input->SetCursor(DefaultCursor);
    if (!panels_->IsListOpen() && (input->PrimaryReleased() || input->SecondaryReleased()))
        city_->ClickBuildings(bx, by, viewOnly_ != 0, true);
    return true;
}

// Sets used only on a hit and leaves it alone otherwise, so the caller must start it at false. A
// view-only screen or an open list disables both arrows.
void CityScreen::RouteButtons(f32 x, f32 y, bool& used)
{
    if (viewOnly_ || panels_->IsListOpen())
        return;
    if (previousCityButton_->Contains(x, y)) {
        switchRequest_ = -1;
        used = true;
    } else if (nextCityButton_->Contains(x, y)) {
        switchRequest_ = 1;
        used = true;
    }
}

// --- Leaving and the garrison --------------------------------------------------------------

void CityScreen::Leave()
{
    // Comes before the pop so that the mode finds the request when it resumes.
    if (cityAction_)
        cityAction_->RequestClose();
    GameStateManager::Instance()->Pop(1);
}

void CityScreen::Back() { Leave(); }

void CityScreen::AskCancelTask() { city_->AskCancelTask(); }

void CityScreen::OpenArmiesManagement()
{
    GameStateManager::Instance()->Push(
        new ArmiesManagementScreen(ArmiesManagementScreen::GarrisonSetup(*city_, controller_, false)));
}

void CityScreen::OpenGarrisonSpy() { GameStateManager::Instance()->Push(new ArmiesSpyScreen(city_->Garrison(), 0)); }
