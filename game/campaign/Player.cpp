#include "campaign/Player.h"

#include "campaign/CampaignManagers.h"
#include "scene2d/String2D.h"
#include "shell/GLayerManager.h"
#include "shell/GameTexts.h"

#include <algorithm>

using Ostrel::RefPtr;
using Ostrel::Graphics2D::Scene2D;
using Ostrel::Graphics2D::String2D;

namespace {
constexpr u32 CentredInBox = 16 + 128;
} // namespace

Player::Player(u8 index, i32 nationId) : Index(index), NationId(nationId) {}

Player::~Player() = default;

void Player::MakeLabel()
{
    label_ = new String2D();
    label_->SetColour({255, 255, 255, 255});
    if (GLayerManager::Exists())
        label_->SetFont(GLayerManager::Instance()->MainFont());
    const char16_t* name = GameTexts::Exists() ? GameTexts::Instance()->NationName(static_cast<u8>(NationId)) : nullptr;
    label_->SetText(name ? name : u"");
    label_->SetBox(width, height);
    label_->SetLayoutFlags(CentredInBox);
    UpdatePosition();
}

void Player::AttachToScene(const RefPtr<Scene2D>& scene, u32, UiCallback callback)
{
    callback_ = std::move(callback);
    MakeLabel();
    scene->Add(label_.Get());
}

void Player::AttachToLayer(u8 layer, u32, UiCallback callback)
{
    callback_ = std::move(callback);
    MakeLabel();
    GLayerManager::Instance()->AddNode(layer, label_.Get());
}

void Player::DetachFromScene(const RefPtr<Scene2D>& scene)
{
    if (label_)
        scene->Remove(label_.Get());
    label_ = nullptr;
}

void Player::DetachFromLayer(u8 layer)
{
    if (label_)
        GLayerManager::Instance()->RemoveNode(layer, label_.Get());
    label_ = nullptr;
}

void Player::UpdatePosition()
{
    if (label_)
        label_->SetPosition(x, y);
}

void Player::SetVisible(bool on)
{
    ListItem::SetVisible(on);
    if (label_)
        label_->SetVisible(on);
}

void Player::OnSelected()
{
    if (callback_)
        callback_();
}

bool Player::CitiesRevealedTo(Player* other) const
{
    if (std::find(cityRevealList.begin(), cityRevealList.end(), other) != cityRevealList.end())
        return true;
    const std::vector<City*>& cities = CitiesManager::Instance()->CitiesOf(NationId);
    return std::all_of(cities.begin(), cities.end(), [other](City* city) { return city->IsSpiedBy(other); });
}

bool Player::ArmiesRevealedTo(Player* other) const
{
    const std::vector<Army*>& armies = ArmiesManager::Instance()->ArmiesOf(NationId);
    return std::all_of(armies.begin(), armies.end(), [other](Army* army) { return army->IsKnownBy(other); });
}

namespace {
bool Holds(const std::vector<Player*>& players, const Player* player)
{
    return std::find(players.begin(), players.end(), player) != players.end();
}
} // namespace

bool Player::InCityRevealList(const Player* other) const { return Holds(cityRevealList, other); }

bool Player::InArmyRevealList(const Player* other) const { return Holds(armyRevealList, other); }

u16 Player::Score() const { return CitiesManager::Instance()->Score(static_cast<u8>(NationId)); }
