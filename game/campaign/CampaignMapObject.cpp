/*
 * Ties a map object's visibility and scene membership to its list row, whose graphics are made
 * from the cut name before the row is added.
 */
#include "campaign/CampaignMapObject.h"

#include <algorithm>

std::u16string CampaignMapObject::WideName(const std::string& name, size_t most)
{
    // Each byte becomes one character, so the limit counts bytes.
    return std::u16string(name.begin(), name.begin() + static_cast<long>(std::min(name.size(), most)));
}

void CampaignMapObject::SetVisible(bool on)
{
    ListItem::SetVisible(on);
    ShowRow(on);
}

void CampaignMapObject::AttachToScene(const Ostrel::RefPtr<Ostrel::Graphics2D::Scene2D>& scene, u32, UiCallback)
{
    MakeRowGraphics(WideName(RowName(), RowNameLength).c_str());
    AddRowTo(scene);
}

void CampaignMapObject::DetachFromScene(const Ostrel::RefPtr<Ostrel::Graphics2D::Scene2D>& scene)
{
    RemoveRowFrom(scene);
}
