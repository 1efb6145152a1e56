/*
 * Lets one or two people pick whom they play from lists of playable players, writing each pick
 * through a pointer from the caller, which must stay valid while the card is in use. Attaching
 * writes a first pick and the row callbacks overwrite it later. The single card lists the
 * manager's own players by rank, while the two-player card gives each list separate row objects.
 * Input goes through one widget group holding the lists and the difficulty control. While
 * SamePlayer() holds, the two-player card shows a warning.
 */
#include "screens/ChooseHumanPlayerCard.h"

#include "core/WideFormat.h"
#include "shell/GAtlasManager.h"
#include "shell/GInputManager.h"
#include "shell/GameTexts.h"
#include "ui/DesignPixels.h"
#include "ui/MenuSprites.h"

using Ostrel::RefPtr;
using Ostrel::Graphics2D::Scene2D;
using Ostrel::Graphics2D::String2D;

namespace {
constexpr u8 InterfaceAtlas = 6;
constexpr u16 PlayerRowFrame = 17;
constexpr u16 FocusFrame = 18;
constexpr u32 SamePlayerMessage = 39;
constexpr u32 PlayerWord = 22;
constexpr u32 TextCapacity = 256;
constexpr u32 CentredBoth = 144;
constexpr u32 LabelFlags = 8;

// Attaches the list with a focus frame, selects the row and activates it (marker and callback).
void AttachList(MenuList& list, const RefPtr<Scene2D>& scene, UiRowCallback callback, u8 row)
{
    Sprite* frame = GAtlasManager::Instance()->MakeSprite(InterfaceAtlas, FocusFrame, 0);
    MenuSprites::SetUpFocusFrame(frame);
    list.AttachToScene(scene, frame, {}, std::move(callback));
    list.Select(row);
}

// The players manager's player on the list's selected row.
Player* ChosenPlayer(const MenuList& list)
{
    // Rows are Player objects seen as ListItem pointers, so the cast holds for the lists of both
    // cards. The two-player card's rows are separate objects, hence the way back through Index().
    // With no row selected the result is null, and the callers store that null as the choice.
    const ListItem* row = list.GetSelectedItem();
    return row ? PlayersManager::Instance()->PlayerAt(static_cast<const Player*>(row)->Index()) : nullptr;
}

// The pointer hovers, then Escape and the wheel.
bool GroupKeys(MenuWidgetGroup& widgets)
{
    const Ostrel::Vector2 at = GInputManager::Instance()->pointerPosition;
    widgets.UpdateHover(at.x, at.y);
    return widgets.HandleKeys();
}

u32 RankSum(Player* player)
{
    return static_cast<u32>(CitiesManager::Instance()->PlayerRank(player)) +
           ArmiesManager::Instance()->PlayerRank(player);
}

RefPtr<String2D> MakeText(const RefPtr<Scene2D>& scene)
{
    RefPtr<String2D> text = new String2D();
    text->SetFont(GLayerManager::Instance()->MainFont());
    text->SetColour({255, 255, 255, 255});
    text->SetBox(Px(150) * 2.1333334f, Py(20) * 1.875f);
    text->SetLayoutFlags(LabelFlags);
    scene->Add(text.Get());
    return text;
}

const char16_t* OrEmpty(const char16_t* text) { return text ? text : u""; }
} // namespace

HumanPlayerCollection::HumanPlayerCollection()
{
    std::vector<Player*> playable;
    PlayersManager::Instance()->PlayablePlayers(playable);
    // Each collection makes its own rows, so the two lists of one card never share a ListItem.
    // items_ holds bare pointers to them; owning each row by unique_ptr keeps its address fixed
    // while rows_ grows.
    for (Player* player : playable) {
        rows_.push_back(std::make_unique<Player>(player->Index(), player->NationId()));
        items_.push_back(rows_.back().get());
    }
}

ChooseHumanPlayerCard::ChooseHumanPlayerCard(Player** choice)
    : list_(), difficulty_(Py(330) - Py(300)), choice_(choice)
{
    std::vector<Player*> playable;
    PlayersManager::Instance()->PlayablePlayers(playable);
    // Insertion sort, larger rank sums (the weakest nations) first, ties in index order.
    std::vector<Player*> sorted;
    for (Player* player : playable) {
        const u32 sum = RankSum(player);
        auto at = sorted.begin();
        // Stepping past equal sums with >= keeps ties in the order they came: sums 5, 9, 5 give
        // {5}, then {9, 5}, and the last 5 lands behind the first.
        while (at != sorted.end() && RankSum(*at) >= sum)
            ++at;
        sorted.insert(at, player);
    }
    items_.assign(sorted.begin(), sorted.end());
    // Starting at minus half the row picture's width centres the list on x = 0: a row 200 wide
    // starts at -100.
    const f32 rowWidth = GAtlasManager::Instance()->FrameSize(InterfaceAtlas, PlayerRowFrame).x;
    list_ = std::make_unique<MenuList>(this, -rowWidth / 2.0f, Py(140) - Py(300), Py(100) * 1.875f);
    widgets_.Add(list_.get());
    difficulty_.Join(widgets_, 0);
}

ChooseHumanPlayerCard::~ChooseHumanPlayerCard() = default;

void ChooseHumanPlayerCard::AttachToScene(RefPtr<Scene2D> scene)
{
    AttachList(*list_, scene, BindRowCallback(this, &ChooseHumanPlayerCard::OnChosen), 0);
    list_->Activate();
    *choice_ = static_cast<Player*>(list_->GetSelectedItem());
    difficulty_.Build(scene);
}

void ChooseHumanPlayerCard::DetachFromScene(RefPtr<Scene2D>)
{
    list_->ReleaseGraphics();
    difficulty_.Release();
}

bool ChooseHumanPlayerCard::OnPointer(f32, f32, bool) { return widgets_.HandleMouse(); }

bool ChooseHumanPlayerCard::HandleKeys() { return GroupKeys(widgets_); }

void ChooseHumanPlayerCard::OnChosen(ListItem*)
{
    *choice_ = ChosenPlayer(*list_);
    list_->SetMarkerVisible(1);
}

ChooseMultiHumanPlayerCard::ChooseMultiHumanPlayerCard(Player** firstChoice, Player** secondChoice)
    : firstRows_(std::make_unique<HumanPlayerCollection>()),
      secondRows_(std::make_unique<HumanPlayerCollection>()),
      difficulty_(Py(360) - Py(300)),
      firstChoice_(firstChoice),
      secondChoice_(secondChoice)
{
    const f32 left = GLayerManager::Instance()->ViewLeft();
    const f32 y = Py(140) - Py(300);
    firstList_ = std::make_unique<MenuList>(firstRows_.get(), left + Px(155), y, Py(160));
    secondList_ = std::make_unique<MenuList>(secondRows_.get(), left + Px(510), y, Py(160));
    widgets_.Add(firstList_.get());
    widgets_.Add(secondList_.get());
    difficulty_.Join(widgets_, 1);
}

ChooseMultiHumanPlayerCard::~ChooseMultiHumanPlayerCard() = default;

void ChooseMultiHumanPlayerCard::AttachToScene(RefPtr<Scene2D> scene)
{
    AttachList(*firstList_, scene, BindRowCallback(this, &ChooseMultiHumanPlayerCard::OnFirstChosen), 0);
    *firstChoice_ = ChosenPlayer(*firstList_);
    firstList_->Activate();
    // Both collections are filled in the same order, so row 1 here against row 0 in the first list
    // opens the card on two different players when at least two are playable.
    AttachList(*secondList_, scene, BindRowCallback(this, &ChooseMultiHumanPlayerCard::OnSecondChosen), 1);
    *secondChoice_ = ChosenPlayer(*secondList_);
    secondList_->Activate();
    MakeTexts(scene);
    difficulty_.Build(scene);
}

void ChooseMultiHumanPlayerCard::MakeTexts(const RefPtr<Scene2D>& scene)
{
    firstLabel_ = MakeText(scene);
    secondLabel_ = MakeText(scene);
    warning_ = MakeText(scene);

    char16_t buffer[TextCapacity];
    GameTexts* texts = GameTexts::Instance();
    texts->FormatMessage(buffer, TextCapacity, SamePlayerMessage);
    warning_->SetText(buffer);
    warning_->SetVisible(false);
    warning_->SetScale(0.8f, 0.8f);
    // Dividing by the 0.8 scale keeps the intended size once the text is scaled: 340 / 0.8 = 425,
    // and 425 * 0.8 = 340. This box and the flags below replace the label settings from MakeText.
    warning_->SetBox(Px(340) * 2.1333334f / 0.8f, Py(20) * 1.875f / 0.8f);
    warning_->SetLayoutFlags(CentredBoth);

    // A null word becomes an empty string before it reaches %ls; the labels then read " 1:" and "
    // 2:".
    const char16_t* word = OrEmpty(texts->OtherText(PlayerWord));
    Ostrel::FormatWideString(buffer, TextCapacity, u"%ls 1:", word);
    firstLabel_->SetText(buffer);
    Ostrel::FormatWideString(buffer, TextCapacity, u"%ls 2:", word);
    secondLabel_->SetText(buffer);

    const f32 left = GLayerManager::Instance()->ViewLeft();
    warning_->SetPosition(-Px(170) * 2.1333334f, Py(310) - Py(300));
    firstLabel_->SetPosition(left + Px(130) * 2.1333334f, Py(110) - Py(300));
    secondLabel_->SetPosition(left + Px(295) * 2.1333334f, Py(110) - Py(300));
}

void ChooseMultiHumanPlayerCard::DetachFromScene(RefPtr<Scene2D> scene)
{
    // Looping over addresses lets the members themselves be set to null. Update() tests warning_,
    // so it does nothing after detaching, and a second detach finds no texts to remove.
    for (RefPtr<String2D>* text : {&firstLabel_, &secondLabel_, &warning_}) {
        if (*text)
            scene->Remove(text->Get());
        *text = nullptr;
    }
    difficulty_.Release();
    firstList_->ReleaseGraphics();
    secondList_->ReleaseGraphics();
}

bool ChooseMultiHumanPlayerCard::OnPointer(f32, f32, bool)
{
    // The widgets get the input first, so a list can still change one of two equal picks. Input
    // they leave is reported as handled for as long as SamePlayer() holds.
    if (widgets_.HandleMouse())
        return true;
    return SamePlayer();
}

bool ChooseMultiHumanPlayerCard::HandleKeys()
{
    if (GroupKeys(widgets_))
        return true;
    // Only Enter is claimed here while the picks are equal; other keys the widgets leave are
    // reported as unhandled.
    return SamePlayer() && GInputManager::Instance()->KeyPressed(InputCode::Enter);
}

void ChooseMultiHumanPlayerCard::Update()
{
    if (warning_)
        warning_->SetVisible(SamePlayer());
}

void ChooseMultiHumanPlayerCard::OnFirstChosen(ListItem*)
{
    *firstChoice_ = ChosenPlayer(*firstList_);
    firstList_->SetMarkerVisible(1);
}

void ChooseMultiHumanPlayerCard::OnSecondChosen(ListItem*)
{
    *secondChoice_ = ChosenPlayer(*secondList_);
    secondList_->SetMarkerVisible(1);
}
