#pragma once
// A built campaign on the game's screen stack, pushed by a test (never by the game): the campaign
// map screen's model and its hex map view on the map layers, with the least of the default map
// mode a player needs to move an army: a click on an own army selects its hex and lights up the
// hexes it can reach, a click on a lit hex walks the army there, a click elsewhere selects that
// hex. The camera follows the scroller; the arrow keys and the pointer at the screen's edges
// scroll the map, within the world picture's window, standing in for the map scroller. The world
// picture, borders and cities lie on their layers; the selected army's rows of the game's lists
// (its own, its nation's first city's and its units') lie on a layer above them.
#include "CampaignListRows.h"
#include "core/Types.h"
#include "ui/IGameState.h"

#include <memory>
#include <string>

namespace Ostrel {
class FilesystemManager;
}
class Army;
class CampaignMapScreen;
class CampaignNode;

namespace campaigntest {

class CampaignTestScreen : public IGameState {
public:
    // The campaign's map and distances from the file system; the human plays the campaign's
    // nation choice.
    CampaignTestScreen(Ostrel::FilesystemManager& files, u32 campaign, u8 nationChoice);
    ~CampaignTestScreen() override;

    void Load() override;
    void Unload() override;
    void Activate() override;
    void Deactivate() override;
    bool HandleInput() override;
    void Draw() override;
    void Update() override;

    // Empty when the campaign loaded.
    const std::string& Error() const { return error_; }
    CampaignMapScreen& Campaign() const { return *campaign_; }
    Army* SelectedArmy() const { return army_; }
    // Centres the camera on the hex.
    void LookAt(CampaignNode* hex);
    // Moves the camera by designed pixels, kept inside the world picture's window.
    void ScrollBy(i32 dx, i32 dy);
    // Designed pixels a frame of scrolling moves; the pointer scrolls within EdgeZone pixels of
    // the screen's edge.
    static constexpr i32 ScrollStep = 16;
    static constexpr i32 EdgeZone = 8;
    // The layer of the list rows, above the map's layers.
    static u8 ListLayer();
    const CampaignListRows& Rows() const { return rows_; }

private:
    // Takes the view's glide to its end at once.
    void SettleView();
    void ClickAt(CampaignNode* hex);
    void ScrollByInput();
    void SelectArmy(CampaignNode* hex);

    Ostrel::FilesystemManager& files_;
    u32 campaignId_;
    u8 nationChoice_;
    std::unique_ptr<CampaignMapScreen> campaign_;
    std::string error_;
    Army* army_ = nullptr;
    CampaignListRows rows_;
};

} // namespace campaigntest
