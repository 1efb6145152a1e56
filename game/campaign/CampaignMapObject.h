#pragma once
// A campaign object that is drawn on the map and listed by name (a city, an army): its map half
// (Renderable, through MapPicture) and its list row (the row face and its name, cut to 20
// characters, in list scenes).
#include "campaign/CampaignRow.h"
#include "campaign/Renderable.h"

#include <string>

class CampaignMapObject : public MapPicture, public SceneListRow {
public:
    // The longest name a list row shows.
    static constexpr size_t RowNameLength = 20;

    using ListItem::AttachToLayer;
    void SetVisible(bool on) override;
    void AttachToScene(const Ostrel::RefPtr<Ostrel::Graphics2D::Scene2D>& scene, u32, UiCallback) override;
    void DetachFromScene(const Ostrel::RefPtr<Ostrel::Graphics2D::Scene2D>& scene) override;
    void UpdatePosition() override { PlaceRow(); }

    // The first `most` characters of a name as a text.
    static std::u16string WideName(const std::string& name, size_t most);

protected:
    // The name the row shows.
    virtual const std::string& RowName() const = 0;
};
