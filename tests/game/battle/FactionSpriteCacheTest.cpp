// The battle graphics over the built atlases: factions and their pictures, the hit marks with
// their damage labels, the target marks and the selection marker.
#include "battle/FactionSpriteCache.h"
#include "battle/BattleSprites.h"
#include "campaign/PlayersManager.h"
#include "core/Clock.h"
#include "core/Engine.h"
#include "core/Timer.h"
#include "game/battle/BattleTestSupport.h"
#include "game/ui/OverlayFixture.h"
#include "shell/FadingImage.h"
#include "shell/Sprite.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using battletest::BattleBoard;
using battletest::UnitValues;

// Gives each test ten layers, the battle atlases, two players and a clock moved by hand, so that
// fading and bobbing depend on the milliseconds passed to Frame and not on real time.
class FactionSpriteCacheTest : public OverlayFixture {
protected:
    void SetUp() override
    {
        OverlayFixture::SetUp();
        // A fatal failure or skip in the base SetUp only returns from that function, so it has to
        // be checked here before anything is built on it.
        if (HasFatalFailure() || IsSkipped())
            return;
        GLayerManager::Instance()->AddLayers(10);
        FactionSpriteCache::LoadBattleAtlases();
        previousTimer_ = Ostrel::Engine::Instance().timer;
        // The engine's timer is a global pointer that now refers to a member of this fixture.
        // TearDown puts the old one back before the fixture is destroyed.
        Ostrel::Engine::Instance().timer = &timer_;
        // The order of adding decides the indexes the tests expect: nation 4 becomes player 0 and
        // nation 9 player 1.
        PlayersManager::Instance()->AddComputerPlayer(4, true);
        PlayersManager::Instance()->AddComputerPlayer(9, true);
    }
    void TearDown() override
    {
        // The cache goes first, while the layers and players it works with still exist.
        cache_.reset();
        PlayersManager::DeleteInstance();
        Ostrel::Engine::Instance().timer = previousTimer_;
        OverlayFixture::TearDown();
    }
    void Frame(u32 ms)
    {
        // The timer reads the clock and the cache reads the timer, so the three must advance in
        // this order for the cache to see the time passed.
        clock_.Advance(ms);
        timer_.Update();
        cache_->Update();
    }
    static bool OnLayer(u8 layer, const Sprite* sprite)
    {
        // A missing sprite counts as being on no layer, which keeps the check from dereferencing
        // null.
        return sprite && GLayerManager::Instance()->Layer(layer)->Contains(sprite->Shape().Get());
    }
    std::u16string Label(u32 slot) const { return cache_->DamageLabel(slot)->GetText(); }

    std::unique_ptr<FactionSpriteCache> cache_ = std::make_unique<FactionSpriteCache>();
    // Declared before timer_, which is initialised with its address; members are built in order of
    // declaration.
    Ostrel::ManualClock clock_;
    Ostrel::Timer timer_{&clock_};
    Ostrel::Timer* previousTimer_ = nullptr;
};

TEST_F(FactionSpriteCacheTest, FactionsAreThePlayersIndexesAndANationWithoutOneIsNeutral)
{
    GAtlasManager* atlases = GAtlasManager::Instance();
    cache_->SetFirstFaction(9);
    EXPECT_EQ(cache_->FirstFaction(), 1);
    EXPECT_TRUE(atlases->IsLoaded(9));
    // No player has nation 30, so the faction falls back to the neutral one and atlas 24 is loaded
    // instead of a nation's own.
    cache_->SetSecondFaction(30);
    EXPECT_EQ(cache_->SecondFaction(), FactionSpriteCache::NeutralFaction) << "a neutral army";
    EXPECT_TRUE(atlases->IsLoaded(24));
    std::unique_ptr<Sprite> neutral(cache_->MakeUnitSprite(3, 0));
    EXPECT_GT(neutral->Shape()->Width(), 0.0f) << "drawn from the neutral atlas";
    // Releasing a faction unloads its own atlas only. The cursor atlas is checked after both
    // releases because either one could take it along.
    cache_->ReleaseSecondFaction();
    EXPECT_FALSE(atlases->IsLoaded(24));
    EXPECT_TRUE(atlases->IsLoaded(AtlasIds::Cursors)) << "the cursors stay loaded";
    cache_->ReleaseFirstFaction();
    EXPECT_TRUE(atlases->IsLoaded(AtlasIds::Cursors));
}

TEST_F(FactionSpriteCacheTest, SecondFactionPicturesAreMirroredIconsAreNotAndCoverTheirBox)
{
    // Both factions are the same nation, so the two pictures share one frame and their texture
    // rectangles can be compared directly.
    cache_->SetFirstFaction(4);
    cache_->SetSecondFaction(4);
    std::unique_ptr<Sprite> first(cache_->MakeUnitSprite(13, 1));
    std::unique_ptr<Sprite> second(cache_->MakeUnitSprite(13, 0));
    std::unique_ptr<Sprite> icon(cache_->MakeUnitIcon(13, 0));
    const auto& a = first->Shape()->GetTextureRect();
    const auto& b = second->Shape()->GetTextureRect();
    EXPECT_LT(a.u0, a.u1);
    // The mirroring is done by exchanging the left and right texture coordinates, so b starts
    // where a ends. The icon is made for the second faction too, yet keeps its coordinates in
    // rising order.
    EXPECT_FLOAT_EQ(b.u0, a.u1);
    EXPECT_FLOAT_EQ(b.u1, a.u0);
    EXPECT_LT(icon->Shape()->GetTextureRect().u0, icon->Shape()->GetTextureRect().u1);
    EXPECT_EQ(second->GetTextureMaterial()->envMode, 1) << "tinted by the material colour";
    // An 80 x 100 picture in a 64 x 75 box: the width decides, the height overflows.
    const GLayerManager* layers = GLayerManager::Instance();
    // The larger of the two scales is taken so that the box is covered: 64 / 80 = 0.8 against 75 /
    // 100 = 0.75. At 0.8 the picture is 64 wide and 80 high, 5 more than the box.
    EXPECT_NEAR(icon->Shape()->Width(), layers->PixelsToWorldX(64), 1e-5f);
    EXPECT_NEAR(icon->Shape()->Height(), layers->PixelsToWorldY(80), 1e-5f);
}

TEST_F(FactionSpriteCacheTest, HitsFillTwoSlotsAThirdReusesTheSecondAndNoDamageShowsNoLabel)
{
    BattleBoard board;
    cache_->CreateHitMarks();
    cache_->ShowHit(board.Cell(0, 0), 3);
    cache_->ShowHit(board.Cell(2, 2), 2);
    EXPECT_TRUE(cache_->HitMark(0)->IsShown());
    EXPECT_TRUE(cache_->HitMark(1)->IsShown());
    EXPECT_EQ(Label(0), u"-3");
    EXPECT_EQ(Label(1), u"-2");
    EXPECT_TRUE(cache_->DamageLabel(1)->IsVisible());
    // Lets both marks run for a while, so that the elapsed time of 0 after the third hit shows a
    // real restart.
    Frame(400);
    const f32 firstX = cache_->HitPicture(1)->Shape()->GetPosition().x;
    // A third hit while both show: the second slot starts again over the new cell, and a hit of
    // nothing leaves its old "-2" hidden.
    cache_->ShowHit(board.Cell(4, 5), 0);
    EXPECT_EQ(cache_->HitMark(1)->Elapsed(), 0.0f);
    EXPECT_NE(cache_->HitPicture(1)->Shape()->GetPosition().x, firstX);
    EXPECT_FALSE(cache_->DamageLabel(1)->IsVisible());
    EXPECT_TRUE(cache_->DamageLabel(0)->IsVisible());
    // The first label fades with its mark and rises; both go when the marks end.
    const f32 y = cache_->DamageLabel(0)->GetPosition().y;
    // The first mark is now 600 ms old. Its label has risen, as y decreases upwards, and has lost
    // some of its opacity.
    Frame(200);
    EXPECT_LT(cache_->DamageLabel(0)->GetPosition().y, y);
    EXPECT_LT(cache_->DamageLabel(0)->GetColour().a, 255);
    Frame(500);
    EXPECT_FALSE(cache_->HitMark(0)->IsShown());
    // The mark has ended by 1100 ms, but its label is looked at only after one more update of the
    // cache, so the short frame is needed before the check.
    Frame(1);
    EXPECT_FALSE(cache_->DamageLabel(0)->IsVisible());
    // The first mark has ended, so its slot is free and takes this hit.
    cache_->ShowHit(board.Cell(1, 1), 0);
    EXPECT_TRUE(cache_->HitMark(0)->IsShown());
    EXPECT_FALSE(cache_->DamageLabel(0)->IsVisible()) << "a hit of nothing shows the mark alone";
}

TEST_F(FactionSpriteCacheTest, ARangedMarkReplacesAMeleeMarkAndNeverTheOtherWayRound)
{
    BattleBoard board;
    BattleUnit& unit = board.Put(1, 1, UnitValues{.side = 1});
    cache_->AddMeleeTargetMark(unit);
    // The pair holds the ranged mark first and the melee mark second; a null pointer means that
    // there is none.
    const Sprite* melee = cache_->TargetMarks(unit).second;
    ASSERT_NE(melee, nullptr);
    EXPECT_TRUE(OnLayer(9, melee));
    cache_->AddRangedTargetMark(unit);
    EXPECT_EQ(cache_->TargetMarks(unit).second, nullptr);
    const Sprite* ranged = cache_->TargetMarks(unit).first;
    ASSERT_NE(ranged, nullptr);
    cache_->AddMeleeTargetMark(unit);
    EXPECT_EQ(cache_->TargetMarks(unit).second, nullptr) << "no melee mark over a ranged one";
    cache_->AddRangedTargetMark(unit);
    // Comparing pointers shows that a repeated call keeps the existing sprite and does not build
    // another in its place.
    EXPECT_EQ(cache_->TargetMarks(unit).first, ranged) << "the mark stays";
    // The marks bob above the unit's picture.
    Frame(100);
    const f32 y0 = ranged->Shape()->GetPosition().y;
    Frame(100);
    // Smaller y is higher on the screen: the mark moves up between the two frames, and it already
    // stood above the unit.
    EXPECT_LT(ranged->Shape()->GetPosition().y, y0);
    EXPECT_LT(y0, unit.PositionY());
    // Removing the marks also drops the unit's entry, so the count returns to 0.
    cache_->RemoveTargetMarks(unit);
    EXPECT_EQ(cache_->MarkedUnitCount(), 0u);
}

TEST_F(FactionSpriteCacheTest, SelectionMarkerStaysWithTheSameCellUnlessForced)
{
    BattleBoard board;
    cache_->CreateCellMarkers();
    const Sprite* marker = cache_->SelectionMarker();
    // The marker is created once, hidden on layer 3, and afterwards only shown, moved or hidden.
    EXPECT_FALSE(SpriteVisible(marker));
    EXPECT_TRUE(OnLayer(3, marker));
    BattleCell& cell = board.Cell(2, 3);
    cache_->UpdateSelectionMarker(nullptr, &cell, 0);
    EXPECT_TRUE(SpriteVisible(marker));
    EXPECT_FLOAT_EQ(marker->Shape()->GetPosition().x, cell.X());
    // The cell's scale changes behind the marker's back, to tell a skipped update from a real one:
    // the plain call leaves the marker at 1, and the call with a last argument of 1 takes over the
    // 2.
    cell.SetScale(2.0f);
    cache_->UpdateSelectionMarker(nullptr, &cell, 0);
    EXPECT_FLOAT_EQ(marker->Shape()->GetScale().x, 1.0f) << "the same cell: nothing changes";
    cache_->UpdateSelectionMarker(nullptr, &cell, 1);
    EXPECT_FLOAT_EQ(marker->Shape()->GetScale().x, 2.0f);
    // Having no selected cell hides the marker, even without forcing.
    cache_->UpdateSelectionMarker(nullptr, nullptr, 0);
    EXPECT_FALSE(SpriteVisible(marker));
}

} // namespace
