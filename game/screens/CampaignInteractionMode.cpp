/*
 * Wraps each hex in a reach step, keeping order and duplicates; only the hex is set.
 */
#include "screens/CampaignInteractionMode.h"

ReachSet StepsAt(const std::vector<HexCoord>& hexes)
{
    ReachSet steps;
    for (const HexCoord& hex : hexes) {
        auto step = std::make_unique<ReachStep>();
        step->hex = hex;
        steps.push_back(std::move(step));
    }
    return steps;
}
