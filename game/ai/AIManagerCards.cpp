// The diplomacy cards shown to human players: a computer player's war declaration, its tribute and
// its peace offer.
#include "ai/AIManager.h"

#include "campaign/GameModeSettings.h"
#include "campaign/Player.h"
#include "campaign/PlayersManager.h"
#include "shell/GLayerManager.h"
#include "shell/GameTexts.h"
#include "ui/BasicTextCard.h"
#include "ui/RUSureDialog.h"

namespace {
// The Named texts serve games with several humans and take one more nation name. The argument
// order differs too: message 17 takes gold then payer, message 53 takes receiver, gold, payer, so
// an id and its argument list must change together.
constexpr u32 WarMessage = 6;
constexpr u32 TributeMessage = 17;
constexpr u32 PeaceOfferMessage = 24;
constexpr u32 WarMessageNamed = 52;
constexpr u32 TributeMessageNamed = 53;
constexpr u32 PeaceOfferMessageNamed = 70;
constexpr size_t CardTextLimit = 255;

// A missing player or name gives an empty string, so the c_str() handed to MessageText is never
// null; the returned string lives to the end of the full expression, long enough for that call.
std::u16string NameOf(PlayerIndex index)
{
    const Player* player = PlayersManager::Instance()->PlayerAt(index);
    const char16_t* name = player ? GameTexts::Instance()->NationName(player->NationId()) : nullptr;
    return name ? name : u"";
}

// With several humans playing the cards name the human too.
bool SeveralHumans()
{
    return GameModeSettings::Instance()->IsMultiplayer() && PlayersManager::Instance()->CountLivingHumans() > 1;
}

// Queues the card; nothing without the interface (no screen to show it on).
void ShowCard(std::u16string text, bool twoButtons, UiCallback ok)
{
    if (!GLayerManager::Exists() || !GameTexts::Exists())
        return;
    if (text.size() > CardTextLimit)
        text.resize(CardTextLimit);
    RUSureDialog::Instance()->Show(new BasicTextCard(text.c_str(), GLayerManager::Instance()->MainFont()),
                                   twoButtons ? 1 : 0, std::move(ok), {});
}

// The Show methods test this before they build a text, because building it already needs
// GameTexts::Instance(); the test inside ShowCard would come too late for them.
bool CardsShown() { return GLayerManager::Exists() && GameTexts::Exists(); }
} // namespace

void AIManager::ShowWarCard(PlayerIndex a, PlayerIndex b) const
{
    if (!CardsShown())
        return;
    // The pair may come in either order: with human 0 and computer 3, both (0, 3) and (3, 0) give
    // computer 3. One side must be a computer player, which DeclareWar checks before calling.
    const PlayerIndex computer = IsComputer(a) ? a : b;
    const PlayerIndex human = computer == a ? b : a;
    const GameTexts* texts = GameTexts::Instance();
    ShowCard(SeveralHumans() ? texts->MessageText(WarMessageNamed, NameOf(computer).c_str(), NameOf(human).c_str())
                             : texts->MessageText(WarMessage, NameOf(computer).c_str()),
             false, {});
}

void AIManager::ShowTributeCard(u16 gold, PlayerIndex payer, PlayerIndex receiver) const
{
    if (!CardsShown())
        return;
    const GameTexts* texts = GameTexts::Instance();
    const i32 amount = gold;
    ShowCard(SeveralHumans() ? texts->MessageText(TributeMessageNamed, NameOf(receiver).c_str(), amount,
                                                  NameOf(payer).c_str())
                             : texts->MessageText(TributeMessage, amount, NameOf(payer).c_str()),
             false, {});
}

void AIManager::ShowPeaceOfferCard(PlayerIndex from, PlayerIndex to)
{
    // Stored before the interface test, so AcceptPendingPeaceOffer can still accept the offer when
    // no card is shown.
    pendingPeaceOffer_ = {from, to};
    if (!CardsShown())
        return;
    const GameTexts* texts = GameTexts::Instance();
    ShowCard(SeveralHumans() ? texts->MessageText(PeaceOfferMessageNamed, NameOf(from).c_str(), NameOf(to).c_str())
                             : texts->MessageText(PeaceOfferMessage, NameOf(from).c_str()),
             true, [this] { AcceptPendingPeaceOffer(); });
}

void AIManager::AcceptPendingPeaceOffer()
{
    if (pendingPeaceOffer_.from < NoPlayer && pendingPeaceOffer_.to < NoPlayer)
        MakePeace(pendingPeaceOffer_.from, pendingPeaceOffer_.to);
    // Back to NoPlayer on both sides, so a second call makes no peace.
    pendingPeaceOffer_ = {};
}
