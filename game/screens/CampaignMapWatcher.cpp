/*
 * Keeps one static onlooker pointer, which Install overwrites and never deletes.
 */
#include "screens/CampaignMapWatcher.h"

CampaignMapWatcher* CampaignMapWatcher::installed_ = nullptr;

void CampaignMapWatcher::Install(CampaignMapWatcher* watcher) { installed_ = watcher; }
