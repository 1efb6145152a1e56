#pragma once
// What the campaign map does between two screens: normal play, a stay on the city screen, the
// split or merge of armies, a look into an army, the placement of a new army, an attack. The map
// screen is always in exactly one mode; the screen's controller switches between them
// (CampaignMapScreenController::To...Mode: the mode's SetUp, then it becomes current, then Enter).
//
// How the map screen drives the current mode: Enter right after a switch; Resume each time the
// map screen is active again (a sub-screen the mode pushed has been popped); Update every frame;
// HoverHex every input frame with the hex under the pointer, unless the mode is the default one;
// while CapturesInput holds, PointerAt(-1, -1) is the frame's only input handling; Leave when the
// turn time runs out.
#include "core/Types.h"

class CampaignNode;

class CampaignMapScreenMode {
public:
    virtual ~CampaignMapScreenMode() = default;
    virtual void Enter() = 0;
    virtual void Resume() {}
    virtual void Update() = 0;
    // A screen point in world units; (-1, -1) when the mode captures input.
    virtual void PointerAt(f32 x, f32 y) = 0;
    virtual void HoverHex(CampaignNode* hex) { (void)hex; }
    virtual void Leave() = 0;
    virtual bool CapturesInput() = 0;
};

// The modes that exist to push one sub-screen: nothing to do per frame and no pointer of their own.
class SubScreenMapMode : public CampaignMapScreenMode {
public:
    void Update() override {}
    void PointerAt(f32, f32) override {}
    bool CapturesInput() override { return false; }
};

// How the city screen reports to the map mode that pushed it.
class CityAction {
public:
    virtual ~CityAction() = default;
    // The garrison is to be split into a new army on the armies management screen.
    virtual void RequestSplitGarrison() = 0;
    // The garrison is to be looked into on the army spy screen.
    virtual void RequestPeekGarrison() = 0;
    // The screen was left normally.
    virtual void RequestClose() = 0;
    // The screen switched to another city.
    virtual void SetCity(class City* city) = 0;
    // The whole garrison leaves the city as a new army.
    virtual void RequestGarrisonSortie() = 0;
};
