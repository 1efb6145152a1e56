/*
 * Lets the viewer look through the other living players and act on one of them. Load makes one row
 * per player, the list and the info panel; Activate puts them on the layers with the minimap, the
 * tribute panel and the decoration, and uses the list and the info panel untested, so Load must
 * come first. The selected row is the shared state: OnRowSelected carries its player to the info
 * panel and the minimap, and Target reads it from the list.
 */
#include "screens/DiplomacyScreen.h"

#include "ai/AIManager.h"
#include "campaign/CampaignManagers.h"
#include "campaign/GameModeSettings.h"
#include "screens/CampaignMinimap.h"
#include "screens/DiplomacyInfoPanel.h"
#include "screens/Relation.h"
#include "screens/TributePanel.h"
#include "shell/GAtlasManager.h"
#include "shell/GInputManager.h"
#include "shell/GLayerManager.h"
#include "ui/GameStateManager.h"
#include "shell/Sprite.h"
#include "shell/SpriteGroup.h"
#include "ui/TutorialHints.h"
#include "ui/BottomMenu.h"
#include "ui/ContextMenuManager.h"
#include "ui/DesignPixels.h"
#include "ui/List.h"
#include "ui/MenuSprites.h"
#include "ui/UiFeedback.h"

namespace {
// GUI layers: the list, the facts and the minimap picture; the minimap's marks; the tribute panel.
constexpr u8 ListLayer = 0;
constexpr u8 MarkLayer = 1;
constexpr u8 TributeLayer = 2;
constexpr u8 DiplomacyBackground = BackgroundIds::DiplomacyToo;
constexpr AtlasId DiplomacyAtlas = 36;
constexpr u8 DiplomacyHint = 22;
constexpr i32 DecorationX = 383, DecorationY = 370;

f32 TopLine()
{
    return -Py(300);
}
} // namespace

DiplomacyScreen::DiplomacyScreen(Player* viewer, CampaignObjectives* objectives, CampaignMinimap* minimap)
    : viewer_(viewer), objectives_(objectives), minimap_(minimap)
{
}

DiplomacyScreen::~DiplomacyScreen() = default;

// An index past the last row gives null.
Relation* DiplomacyScreen::Row(std::size_t i) const
{
    return i < ownedRows_.size() ? ownedRows_[i].get() : nullptr;
}

Player* DiplomacyScreen::Target() const
{
    // The cast relies on the list holding nothing but the Relation rows that Load makes. No list
    // or no selection gives null.
    const auto* row = list_ ? static_cast<const Relation*>(list_->GetSelectedItem()) : nullptr;
    return row ? row->GetPlayer() : nullptr;
}

void DiplomacyScreen::Load()
{
    const std::vector<Player*>& players = PlayersManager::Instance()->AllPlayers();
    AIManager* ai = AIManager::Instance();
    // One less than the players, as the viewer gets no row. The test for empty keeps the unsigned
    // 0 - 1 from wrapping to a huge size.
    ownedRows_.reserve(players.empty() ? 0 : players.size() - 1);
    for (Player* player : players) {
        if (player->Index() == viewer_->Index() || !IsPlayerAlive(player))
            continue;
        // The other player's index comes first and the viewer's second; RefreshRelations has to
        // ask in the same order, or a row's value would change its meaning.
        ownedRows_.push_back(std::make_unique<Relation>(player, ai->GetRelation(player->Index(), viewer_->Index())));
        // rows_ holds plain pointers. Each row is a separate heap object, so they stay valid when
        // ownedRows_ moves its elements, and Unload clears both together.
        rows_.push_back(ownedRows_.back().get());
    }
    list_ = std::make_unique<List>(this, GLayerManager::Instance()->ViewLeft() + DesignX(20), TopLine() + DesignY(70), DesignY(160));
    // With no other player alive the panel gets null and shows the viewer's facts alone.
    infoPanel_ = std::make_unique<DiplomacyInfoPanel>(viewer_, ownedRows_.empty() ? nullptr : ownedRows_[0]->GetPlayer(),
                                                      objectives_);
}

void DiplomacyScreen::Unload()
{
    viewer_ = nullptr;
    objectives_ = nullptr;
    // The list goes first, while the rows it selects from still exist.
    list_.reset();
    infoPanel_.reset();
    rows_.clear();
    ownedRows_.clear();
}

void DiplomacyScreen::Activate()
{
    BottomMenu* bar = BottomMenu::Instance();
    bar->SetCornerButton(u"Exit", PopCallback());
    bar->ShowCornerButton();
    GLayerManager* layers = GLayerManager::Instance();
    ContextMenuManager::Instance()->SetUp(layers->MainFont());
    // The three layers are the list, mark and tribute layers, numbered 0 to 2. They have to exist
    // before the parts below are put on them.
    layers->AddLayers(3);
    tribute_ = std::make_unique<TributePanel>(TributeLayer, this);
    background_.reset(GAtlasManager::Instance()->LoadBackground(DiplomacyBackground, 255));
    layers->SetBackground(background_->SpriteAt(0), background_->SpriteAt(1));
    // Forgetting the marked player makes the next selection mark the minimap afresh, even if it is
    // the same player as before the screen was last left.
    markedPlayer_ = nullptr;
    if (minimap_) {
        minimap_->Build(ListLayer, MarkLayer, true);
        minimap_->SetCurrentPlayer(nullptr);
    }
    decoration_.reset(GAtlasManager::Instance()->MakeSprite(AtlasIds::Interface, DecorationFrame, 0));
    decoration_->Shape()->SetPosition(layers->ViewLeft() + Px(DecorationX), TopLine() + Py(DecorationY));
    layers->AddNode(ListLayer, decoration_->Shape().Get());
    infoPanel_->AttachToLayer();
    Sprite* frame = GAtlasManager::Instance()->MakeSprite(AtlasIds::Interface, SelectionFrame, 0);
    MenuSprites::SetModulateBlend(frame);
    MenuSprites::SetColour(frame, 0, 255, 0, 102);
    // The callback is in place before the first row is selected, so that selection can already
    // reach the info panel. It asks the list for the row at the time of the call.
    list_->AttachToLayer(ListLayer, frame, [this] { OnRowSelected(static_cast<Relation*>(list_->GetSelectedItem())); });
    list_->Select(0);
    RefreshRelations();
    GInputManager::Instance()->SetCursor(CursorFrames::Pointer);
    if (TutorialHints::Exists())
        TutorialHints::Instance()->ShowOnce(DiplomacyHint, 0);
}

void DiplomacyScreen::Deactivate()
{
    tribute_.reset();
    GLayerManager* layers = GLayerManager::Instance();
    if (decoration_)
        layers->RemoveNode(ListLayer, decoration_->Shape().Get());
    decoration_.reset();
    // The minimap belongs to the caller and may be null or not built.
    if (minimap_ && minimap_->IsBuilt())
        minimap_->Dismantle();
    ContextMenuManager::Instance()->CloseAll();
    ContextMenuManager::Instance()->Reset();
    list_->ReleaseFromLayer();
    infoPanel_->DetachFromLayer();
    background_.reset();
    layers->ClearBackground();
    // The layers go after the parts have taken their own nodes off them.
    layers->RemoveAllLayers();
    GAtlasManager::Instance()->UnloadAtlas(DiplomacyAtlas);
}

void DiplomacyScreen::RefreshRelations()
{
    AIManager* ai = AIManager::Instance();
    // Values change in place; the set of rows stays as Load made it.
    for (const auto& row : ownedRows_)
        row->SetValue(ai->GetRelation(row->GetPlayer()->Index(), viewer_->Index()));
}

void DiplomacyScreen::RefreshAll()
{
    infoPanel_->Refresh();
    RefreshRelations();
}

void DiplomacyScreen::OnRowSelected(Relation* row)
{
    // With no rows in the list the selection is null, and the facts and marks stay as they are.
    if (!row)
        return;
    infoPanel_->SetShownPlayer(row->GetPlayer());
    // Hovering selects the row again every frame: the marks are made only for a new player.
    if (minimap_ && minimap_->IsBuilt() && markedPlayer_ != row->GetPlayer()) {
        markedPlayer_ = row->GetPlayer();
        minimap_->SetCurrentPlayer(markedPlayer_);
    }
}

bool DiplomacyScreen::HandleInput()
{
    // The tribute panel has first claim: when it takes the input, the list, the tooltips and
    // Escape are not looked at in this frame.
    if (tribute_ && tribute_->HandleInput())
        return true;
    GInputManager* input = GInputManager::Instance();
    const Ostrel::Vector2 at = input->pointerPosition;
    // Hovering comes before the click is handled, so the facts follow the pointer without a press.
    list_->HoverAt(at.x, at.y);
    infoPanel_->UpdateTooltip(at.x, at.y);
    if (list_->HandleWheel())
        return true;
    if (input->KeyPressed(InputCode::Escape)) {
        UiFeedback::PlayEffect(SoundButton2);
        GameStateManager::Instance()->Pop(1);
        return true;
    }
    const Ostrel::Vector2 press = input->pressPosition;
    if (input->PrimaryReleased()) {
        // The menu needs both answers: the list took the release, and it reports a row as
        // activated. A release elsewhere ends the handling without any effect.
        if (list_->HandlePointer(press.x, press.y, false) && list_->WasActivated())
            OpenActionMenu();
        return true;
    }
    // Reached only in a frame without a release, so a drag and a click are not handled together.
    if (input->PrimaryHeld())
        list_->DragScrollBar(press.x, press.y);
    return true;
}

void DiplomacyScreen::Draw()
{
    DrawLayersAndMenus();
}

void DiplomacyScreen::Update()
{
    list_->UpdateHighlightPulse();
    if (minimap_ && minimap_->IsBuilt())
        minimap_->Update();
    // Running out of turn time leaves the same way as Escape, but without the button sound.
    if (GameModeSettings::Instance()->TurnTimeUp())
        GameStateManager::Instance()->Pop(1);
}
