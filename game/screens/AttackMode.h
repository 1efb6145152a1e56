#pragma once
// The map mode of an attack: a human attacker confirms it on a card; then the attack is declared
// to the diplomacy model and either resolved at once (two computer players) or fought on the
// battle screen. When the map is back the outcome is written to the campaign: a city whose
// garrison fell passes to the attacker, armies left without units go, an action is spent and the
// end of a nation is tested. After a battle between two humans the player whose turn it is takes
// the seat back behind a hand-over card.
#include "campaign/CampaignIds.h"
#include "screens/CampaignMapScreenMode.h"

#include <string>

class Army;
class CampaignMapScreen;
class CampaignMapScreenController;
class CampaignNode;

class AttackMode : public CampaignMapScreenMode {
public:
    explicit AttackMode(CampaignMapScreenController* controller) : controller_(controller) {}

    // Keeps the two armies, the hex and both owners (the armies may be gone before the end of
    // nation test).
    void SetUp(Army* attacker, Army* defender, CampaignNode* target, CampaignMapScreen* screen);
    // A human attacker sees "Attack <nation>?" with OK and Cancel; otherwise the battle starts.
    void Enter() override;
    // The outcome, once the battle is over.
    void Resume() override;
    void Update() override {}
    void PointerAt(f32, f32) override {}
    // Back to the default mode; nothing is declared and nothing changes on the map.
    void Leave() override;
    bool CapturesInput() override { return false; }

    void ConfirmAttack() { StartBattle(); }
    void CancelAttack() { Leave(); }
    // Declares the attack; two computer players' battle is resolved and applied at once, a battle
    // with a human is pushed as the battle screen.
    void StartBattle();

    // The side favoured in a battle between two computer players and its hit chance: the
    // defender at 100 when the attacker claimed the city its owner designated, else the stronger
    // player at the difficulty's chance.
    struct Favour {
        i8 side;
        u8 hitChance;
        bool operator==(const Favour&) const = default;
    };
    Favour ComputerBattleFavour() const;

    // The question a human attacker was last asked.
    const std::u16string& Question() const { return question_; }
    Army* Attacker() const { return attacker_; }
    Army* Defender() const { return defender_; }
    CampaignNode* Target() const { return target_; }

private:
    void Forget();
    void ResolveAtOnce();
    void PushBattleScreen();

    CampaignMapScreenController* controller_;
    CampaignMapScreen* screen_ = nullptr;
    Army* attacker_ = nullptr;
    Army* defender_ = nullptr;
    CampaignNode* target_ = nullptr;
    NationId attackerNation_ = NoNation;
    NationId defenderNation_ = NoNation;
    // The battle pushed was fought by two humans: the seat goes back to the player whose turn it is.
    bool hotSeatBattle_ = false;
    std::u16string question_;
};
