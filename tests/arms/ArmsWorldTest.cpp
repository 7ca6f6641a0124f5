// The weapons' window before there is a game: an empty world that nothing hits and nothing is drawn in.
#include <gtest/gtest.h>

#include "arms/ArmsWorld.h"

// Checks which world ArmsWorld::Get returns and what it answers when no game has been set. A world
// passed to Install wins over the one passed to SetGameWorld, and with both null Get gives an
// empty world whose queries find nothing. The test first removes both to examine the empty world,
// then puts two local worlds over it in turn. The pointers outlive the test, so the order of the
// resets at the end matters.
TEST(ArmsWorld, WithoutAGameTheWindowIsAnEmptyWorld)
{
    // Install(nullptr) takes away a test's world first, otherwise the next Get would return that
    // one and not the game's.
    ArmsWorld::Install(nullptr);
    ArmsWorld& game = ArmsWorld::Get();  // the body table's, when one was made
    ArmsWorld::SetGameWorld(nullptr);
    ArmsWorld& w = ArmsWorld::Get();
    EXPECT_NE(&w, nullptr);
    ArmsQuery q;
    q.vx = 5;
    q.vy = 3;
    EXPECT_FALSE(w.HitWalls(q));
    EXPECT_TRUE(w.MissesFloor(q));  // nothing to stand on: a weapon falls
    uint16_t edges = 0;
    EXPECT_FALSE(w.LandOnTriangle(q, &edges));
    EXPECT_FALSE(w.HitType10Box(q));
    EXPECT_EQ(q.vx, 5);  // the velocity is left as it was
    EXPECT_EQ(q.vy, 3);
    int attacks = 0;
    w.PostAttack(ArmsAttack{});
    // The callback would count each attack it is shown, so a count of 0 proves that the attack
    // posted just before was dropped.
    w.ForEachAttack([&](ArmsAttackView&) { return ++attacks, true; });
    EXPECT_EQ(attacks, 0);
    EXPECT_FALSE(w.IsAttackActive(0));
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(w.GetBody(i).present) << i;
    EXPECT_EQ(w.CommonSheets(), nullptr);
    ArmsTexture tex;
    EXPECT_FALSE(w.MakeTexture({0x42, 0x4D}, 0, tex));
    ArmsCell cell;
    EXPECT_FALSE(w.SheetCell(nullptr, 0, cell));
    EXPECT_EQ(w.StageVariant(), 0);

    // A test's world goes over it, and the game's comes back.
    struct Other : ArmsWorld {
        bool HitWalls(ArmsQuery&) override { return true; }
        bool MissesFloor(ArmsQuery&) override { return false; }
        bool LandOnTriangle(ArmsQuery&, uint16_t*) override { return false; }
        bool HitType10Box(ArmsQuery&) override { return false; }
        void PostAttack(const ArmsAttack&) override {}
        void ForEachAttack(const std::function<bool(ArmsAttackView&)>&) override {}
        bool IsAttackActive(uint16_t) override { return false; }
        uint16_t NextAttackId() override { return 0; }
        void SetEffect(uint32_t, float, float, float, uint8_t, int32_t, int32_t, int32_t) override {}
        void AddEffect(const ArmsEffect&) override {}
        const EffectSet* CommonSheets() override { return nullptr; }
        void PlaySE(int) override {}
        void LightOwnerTreasure(uint16_t, int) override {}
        ArmsBody GetBody(int) override { return ArmsBody{}; }
        void SetBody(int, const ArmsBody&) override {}
        bool MakeTexture(const std::vector<uint8_t>&, uint32_t, ArmsTexture&) override { return false; }
        bool SheetAnimCell(const EffectSet*, int, int, ArmsCell&) override { return false; }
        bool SheetCell(const EffectSet*, int, ArmsCell&) override { return false; }
        void DrawSprite(const ArmsSprite&) override {}
        void SetBlendMode(uint32_t) override {}
        void SetTexFilter(uint32_t) override {}
        void SetColourOp(uint32_t) override {}
    } other, test;
    ArmsWorld::SetGameWorld(&other);
    EXPECT_EQ(&ArmsWorld::Get(), &other);
    ArmsWorld::Install(&test);
    EXPECT_EQ(&ArmsWorld::Get(), &test);
    // Taking the installed world away uncovers the game world again, because the two are held
    // separately.
    ArmsWorld::Install(nullptr);
    EXPECT_EQ(&ArmsWorld::Get(), &other);
    // other is a local, so its pointer must not stay set after the test. If game and w are the
    // same object, no game world was set at the start and null goes back, otherwise the earlier
    // one does.
    ArmsWorld::SetGameWorld(&game == &w ? nullptr : &game);
}
