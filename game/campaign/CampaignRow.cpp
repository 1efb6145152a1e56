#include "campaign/CampaignRow.h"

#include "shell/GAtlasManager.h"

namespace {
constexpr u8 InterfaceAtlas = 6;
constexpr u16 ListRowFrame = 17;
} // namespace

CampaignRow::CampaignRow()
{
    if (!GAtlasManager::Exists())
        return;
    const Ostrel::Vector2 size = GAtlasManager::Instance()->FrameSize(InterfaceAtlas, ListRowFrame);
    width = size.x;
    height = size.y;
}
