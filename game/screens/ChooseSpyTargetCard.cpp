/*
 * Offers the cities or armies of one owner that the spying player does not yet see into, and keeps
 * the caller's slot equal to the list's selection. The constructor filters the targets, attaching
 * selects the first row, and pointer, hover and wheel input each end in StoreSelection(). The slot
 * is therefore written without any confirming step and must stay valid while the card is in use.
 */
#include "screens/ChooseSpyTargetCard.h"

#include "shell/GAtlasManager.h"
#include "shell/GInputManager.h"
#include "ui/DesignPixels.h"
#include "ui/MenuSprites.h"

using Ostrel::RefPtr;
using Ostrel::Graphics2D::Scene2D;

namespace {
constexpr u8 InterfaceAtlas = 6;
constexpr u16 SelectionFrame = 18;

bool Hidden(City* city, Player* spy) { return !city->IsSpiedBy(spy); }
bool Hidden(Army* army, Player* spy) { return !army->IsKnownBy(spy); }
} // namespace

template <class Target>
ChooseSpyTargetCard<Target>::ChooseSpyTargetCard(Target** choice, const std::vector<Target*>& targets, Player* spy)
    : choice_(choice)
{
    for (Target* target : targets)
        if (Hidden(target, spy))
            items_.push_back(target);
    const f32 height = Py(130) * 1.875f;
    // The first item's width stands for all rows, and an empty list counts as 0 wide. Halving both
    // sizes centres the list: a width of 300 starts at -150.
    const f32 width = items_.empty() ? 0.0f : items_[0]->width;
    list_ = std::make_unique<List>(this, -width / 2.0f, -height / 2.0f, height);
}

template <class Target>
void ChooseSpyTargetCard<Target>::AttachToScene(RefPtr<Scene2D> scene)
{
    Sprite* frame = GAtlasManager::Instance()->MakeSprite(InterfaceAtlas, SelectionFrame, 0);
    MenuSprites::SetUpFocusFrame(frame);
    list_->AttachToScene(scene, frame, {});
    list_->Select(0);
    StoreSelection();
}

template <class Target>
void ChooseSpyTargetCard<Target>::DetachFromScene(RefPtr<Scene2D> scene)
{
    list_->ReleaseFromScene(scene);
}

template <class Target>
void ChooseSpyTargetCard<Target>::StoreSelection()
{
    *choice_ = static_cast<Target*>(list_->GetSelectedItem());
}

template <class Target>
bool ChooseSpyTargetCard<Target>::OnPointer(f32 x, f32 y, bool held)
{
    if (!list_->HandlePointer(x, y, held))
        return false;
    StoreSelection();
    return true;
}

template <class Target>
bool ChooseSpyTargetCard<Target>::HandleKeys()
{
    const Ostrel::Vector2 at = GInputManager::Instance()->pointerPosition;
    list_->HoverAt(at.x, at.y);
    // Hovering moves the list's selection frame: the slot follows it, so that OK (or Enter)
    // confirms the target the player sees selected.
    StoreSelection();
    // The slot is already current when this returns false. A handled wheel step may move the
    // selection, so it is stored again.
    if (!list_->HandleWheel())
        return false;
    StoreSelection();
    return true;
}

template <class Target>
CardSize& ChooseSpyTargetCard<Target>::GetSize(CardSize& size)
{
    const f32 width = items_.empty() ? 0.0f : items_[0]->width;
    size = {width + Px(50), Py(140) * 1.875f};
    return size;
}

// The template's bodies are in this .cpp, so other sources can link only the types instantiated
// here. A further target type needs its own Hidden() overload as well.
template class ChooseSpyTargetCard<City>;
template class ChooseSpyTargetCard<Army>;

ChooseCityToSpyCard::ChooseCityToSpyCard(NationId owner, Player* spy, City** choice)
    : ChooseSpyTargetCard<City>(choice, CitiesManager::Instance()->CitiesOf(owner), spy)
{
}

ChooseArmyToSpyCard::ChooseArmyToSpyCard(NationId owner, Player* spy, Army** choice)
    : ChooseSpyTargetCard<Army>(choice, ArmiesManager::Instance()->ArmiesOf(owner), spy)
{
}
