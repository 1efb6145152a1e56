#pragma once
// Keeps what the campaign map screens told while it is installed (from its construction to its
// destruction): every card raised, attack message, mode switch, follow-up choice and scroll
// request, oldest first.
#include "screens/CampaignMapWatcher.h"

#include <string>
#include <vector>

class MapRecorder : public CampaignMapWatcher {
public:
    MapRecorder() { Install(this); }
    ~MapRecorder() override { Install(nullptr); }
    MapRecorder(const MapRecorder&) = delete;
    MapRecorder& operator=(const MapRecorder&) = delete;

    void CardShown(const std::u16string& text) override { cards.push_back(text); }
    void AttackMessageShown(const MapAttackMessage& message) override { attackMessages.push_back(message); }
    void ModeSwitched(const MapModeSwitch& change) override { switches.push_back(change); }
    void PositionOffered(const MapPositionChoice& choice) override { choices.push_back(choice); }
    void ScrollRequested(const MapScrollRequest& request) override { scrolls.push_back(request); }

    // The cards whose text holds the given text.
    u32 CardsSaying(const std::u16string& text) const
    {
        u32 count = 0;
        for (const std::u16string& card : cards)
            count += card.find(text) != std::u16string::npos ? 1 : 0;
        return count;
    }

    std::vector<std::u16string> cards;
    std::vector<MapAttackMessage> attackMessages;
    std::vector<MapModeSwitch> switches;
    std::vector<MapPositionChoice> choices;
    std::vector<MapScrollRequest> scrolls;
};
