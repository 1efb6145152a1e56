#pragma once
// What a click on a campaign map hex means: the idle map, a selected army, a selected city, or a
// follow-up order waiting for its second hex. The left button's release acts with primary true
// (the obvious order at once), the right button's with primary false (a menu of the orders there).
class CampaignNode;

class CampaignInteractionMode {
public:
    virtual ~CampaignInteractionMode() = default;
    virtual void Act(CampaignNode* hex, bool primary) = 0;
    virtual void Cancel() = 0;
};
