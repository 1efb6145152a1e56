#pragma once
// The list-row part of the campaign objects (players, cities, armies): a row the size of interface
// frame 17, the list row face, when the atlases are loaded.
#include "ui/ListItem.h"

class CampaignRow : public ListItem {
public:
    CampaignRow();
};
