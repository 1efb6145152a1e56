#pragma once
// One row of the campaign lists of the set-up screens: the campaign's name centred on a row
// frame. The list lays the rows out and selects them; the row draws itself where the list puts
// it and tells its screen when it is selected. The label lives as long as the row, the frame only
// while the row is attached to a layer.
#include "core/RefPtr.h"
#include "scene2d/String2D.h"
#include "ui/ListItem.h"

#include <memory>

class Sprite;

class CampaignListItem : public ListItem {
public:
    explicit CampaignListItem(u32 campaignId);
    ~CampaignListItem() override;
    CampaignListItem(const CampaignListItem&) = delete;
    CampaignListItem& operator=(const CampaignListItem&) = delete;

    void SetVisible(bool on) override;
    // Calls the select callback given by the last attach; nothing before the first.
    void OnSelected() override;
    // Keeps the callback, makes the frame and puts frame and label on the layer.
    void AttachToLayer(u8 layer, u32, UiCallback callback) override;
    // Takes both off the layer and deletes the frame; label and callback stay.
    void DetachFromLayer(u8 layer) override;
    void UpdatePosition() override;

    u32 CampaignId() const { return campaignId_; }
    Sprite* Frame() const { return frame_.get(); }
    const Ostrel::RefPtr<Ostrel::Graphics2D::String2D>& Label() const { return label_; }

private:
    u32 campaignId_;
    UiCallback onSelected_;
    std::unique_ptr<Sprite> frame_;
    Ostrel::RefPtr<Ostrel::Graphics2D::String2D> label_;
};
