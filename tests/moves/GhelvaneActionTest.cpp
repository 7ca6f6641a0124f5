// Character 36's lunge on a flat floor: the command and where it is refused, the whole lunge that
// connects nowhere (light, orb, strike records, dash, end at 93), the connection that fires seven
// rays with the lunge's id and hops back, the power that grows to its cap, and the wall that stops
// the dash.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "MoveSetFixture.h"
#include "chara/CreateCharaAction.h"
#include "arms/GemrayBullet.h"
#include "moves/GhelvaneAction.h"
#include "platform/GameRandom.h"

namespace {

constexpr uint16_t kDown = 2, kA = 0x20;

// The attack power of a rating with nothing raising it (base 0, flag 0).
float Power(int rating)
{
    static const int kTable[8] = {13, 11, 9, 7, 6, 5, 4, 3};
    return static_cast<float>(2 + (rating >= 0 && rating < 8 ? kTable[rating] : 0));
}

class GhelvaneTest : public MoveSetFixture {
protected:
    void SetUp() override { Start(CharaName::Ghelvane); }
    GhelvaneAction& G() { return *As<GhelvaneAction>(0); }
    int Rating() { return R(0).param.ratings[0]; }
    // The down-down command with A, the last word entering the lunge.
    void Command()
    {
        Step(kDown);
        Step(0);
        Step(kDown);
        Step(kDown | kA);
    }
    // Her own records of the last pass.
    std::vector<AttackSnap> Own() const
    {
        std::vector<AttackSnap> out;
        for (const AttackSnap& a : attacks)
            if (a.ownerTeam == 0) out.push_back(a);
        return out;
    }
    int Rays()
    {
        int n = 0;
        for (ArmsDataClass* o = ArmsList::GetInstance()->First(); o; o = o->next)
            if (dynamic_cast<GemrayBullet*>(o)) ++n;
        return n;
    }
};

TEST_F(GhelvaneTest, TheCommandAndWhereItIsRefused)
{
    struct Case {
        int32_t state;
        uint8_t airborne;
        int8_t spriteOwner;
        bool holdsWeapon;
        int requested;
        const uint16_t history[4];  // newest first
        int expected;
    };
    const Case cases[] = {
        {0, 0, -1, false, -1, {0x22, 0, 2, 0}, 64},
        {1, 0, -1, false, -1, {0x22, 0, 2, 0}, 64},
        {3, 0, -1, false, -1, {0x22, 0, 2, 0}, 64},
        {4, 0, -1, false, -1, {0x22, 0, 2, 0}, 64},
        {0, 0, -1, true, -1, {0x22, 0, 2, 0}, 64},   // a weapon in hand does not stop it
        {0, 0, -1, false, 64, {0, 0, 0, 0}, 64},     // the computer player's request
        {0, 0, -1, false, -1, {0x32, 0, 2, 0}, 64},  // B held too
        {0, 0, -1, false, -1, {0x12, 0, 2, 0}, -1},  // B is not the button
        {0, 0, -1, false, -1, {0x22, 0x20, 2, 0}, -1},  // A held, not newly pressed
        {0, 0, -1, false, -1, {0x22, 2, 2, 0}, -1},  // no neutral between the downs
        {0, 0, 2, false, -1, {0x22, 0, 2, 0}, -1},   // a body marked by another
        {0, 0, 2, false, 64, {0, 0, 0, 0}, -1},
        {0, 1, -1, false, -1, {0x22, 0, 2, 0}, -1},  // in the air
        {12, 0, -1, false, -1, {0x22, 0, 2, 0}, -1},
        {8, 0, -1, false, 64, {0, 0, 0, 0}, -1},
    };
    for (const Case& c : cases) {
        CharaStatus s = S(0);
        s.state = c.state;
        s.airborne = c.airborne;
        s.spriteOwner = c.spriteOwner;
        uint16_t history[kInputHistorySize] = {};
        for (int k = 0; k < 4; ++k) history[k] = c.history[k];
        CharaData& rec = R(0);
        EXPECT_EQ(G().CheckSpecialCommand(rec, s, history, c.requested), c.expected)
            << c.state << " " << int(c.airborne) << " " << int(c.spriteOwner) << " " << c.requested;
    }
}

TEST_F(GhelvaneTest, ALungeThatConnectsNowhere)
{
    GameRandom::Seed(99);
    world.added.clear();
    Command();
    ASSERT_EQ(S(0).state, 64);
    EXPECT_EQ(S(0).motion, 44);
    EXPECT_EQ(S(0).attacking, 1);
    const float x0 = S(0).x;
    const int rating = Rating();
    int records = 0;
    uint16_t id = 0;
    for (int f = 1; f < 93; ++f) {
        Step();
        const std::vector<AttackSnap> own = Own();
        ASSERT_EQ(S(0).state, 64) << f;
        ASSERT_EQ(S(0).stateFrame, f);
        if (f < 33) {
            EXPECT_FLOAT_EQ(S(0).x, x0) << f;
        }
        if (f == 33) {
            EXPECT_FLOAT_EQ(S(0).x, x0 + 14.0f);
        }
        if (f == 40) {
            EXPECT_FLOAT_EQ(S(0).x, x0 + 8 * 14.0f);
        }
        if (f == 52) {
            EXPECT_FLOAT_EQ(S(0).x, x0 + 19 * 14.0f + 14.0f * 0.64f);
        }
        if (f >= 33 && f <= 49) {
            ASSERT_EQ(own.size(), 1u) << f;
            const AttackSnap& a = own[0];
            if (id == 0) id = a.id;
            EXPECT_EQ(a.id, id);
            EXPECT_FLOAT_EQ(a.damage, Power(rating));
            EXPECT_FLOAT_EQ(a.stun, 8.0f - static_cast<float>(rating));
            EXPECT_EQ(a.facing, 0);  // pulled towards her
            EXPECT_EQ(a.ignoreDefence, 1);
            EXPECT_EQ(a.launch, 1);
            EXPECT_EQ(a.effectKind, 1);
            EXPECT_FLOAT_EQ(a.x1, S(0).x - 20.0f);
            EXPECT_FLOAT_EQ(a.x2, S(0).x + 50.0f);
            EXPECT_FLOAT_EQ(a.y1, S(0).y - 90.0f);
            EXPECT_FLOAT_EQ(a.y2, S(0).y);
            EXPECT_FLOAT_EQ(a.z1, S(0).z - 18.0f);
            EXPECT_FLOAT_EQ(a.z2, S(0).z + 17.0f);
            EXPECT_FLOAT_EQ(a.knockBackX, -0.1f);
            EXPECT_FLOAT_EQ(a.knockBackY, -1.6f);
            ++records;
        } else {
            EXPECT_TRUE(own.empty()) << f;
        }
    }
    EXPECT_EQ(records, 17);
    Step();
    EXPECT_EQ(S(0).state, 0);  // frame 93
    EXPECT_FLOAT_EQ(G().power, 1.0f);
    EXPECT_EQ(Rays(), 0);

    // The light: two streaks a frame on frames 3 to 19; the orb: seven a frame while its grey is up.
    int streaks = 0, orbs = 0;
    for (const CharaEffectSpec& e : world.added) {
        EXPECT_EQ(e.sheets, R(0).effectSets[0].get());
        if (e.animIndex == 1) ++streaks;
        if (e.animIndex == 0) ++orbs;
    }
    EXPECT_EQ(streaks, 34);
    EXPECT_EQ(orbs, 7 * 20);  // frames 31 to 50: grey 22 .. 18
}

TEST_F(GhelvaneTest, TheGatheringLightAndTheOrbLookAsTold)
{
    Command();
    for (int f = 1; f < 3; ++f) Step();
    world.added.clear();
    GameRandom::Seed(1234);
    const int a1 = GameRandom::Next() % 360;
    const int a2 = GameRandom::Next() % 360;
    GameRandom::Seed(1234);
    Step();  // frame 3
    ASSERT_EQ(S(0).stateFrame, 3);
    ASSERT_EQ(world.added.size(), 2u);
    const int angles[2] = {a1, a2};
    for (int k = 0; k < 2; ++k) {
        const CharaEffectSpec& e = world.added[static_cast<size_t>(k)];
        const float a = static_cast<float>(angles[k]) * 0.01745328f;
        EXPECT_EQ(e.setIndex, 0);
        EXPECT_EQ(e.animIndex, 1);
        EXPECT_EQ(e.mirror, 1);
        EXPECT_NEAR(e.x, S(0).x + 79.0f * std::sin(a), 1e-3f);
        EXPECT_NEAR(e.y, S(0).y - 43.0f - 79.0f * std::cos(a), 1e-3f);
        EXPECT_NEAR(e.z, S(0).z + 0.1f, 1e-4f);
        EXPECT_NEAR(e.vx, -6.0f * std::sin(a), 1e-4f);
        EXPECT_NEAR(e.vy, 6.0f * std::cos(a), 1e-4f);
        EXPECT_NEAR(e.angle, a, 1e-5f);
        EXPECT_FLOAT_EQ(e.pivotX, 4.0f);
        EXPECT_FLOAT_EQ(e.pivotY, 38.0f);
        EXPECT_FLOAT_EQ(e.scaleX, 1.0f);
        EXPECT_FLOAT_EQ(e.scaleStepY, -1.0f / 13.0f);
        EXPECT_EQ(e.life, 13);
        EXPECT_EQ(e.fadeIn, 7);
        EXPECT_EQ(e.fadeInPeak, 255u);
        EXPECT_EQ(e.fadeStart, 13);
        EXPECT_EQ(e.seFrame, -1);
    }
    while (S(0).stateFrame < 35) Step();
    world.added.clear();
    Step();  // frame 36: grey 132 held at 128
    ASSERT_EQ(world.added.size(), 7u);
    EXPECT_EQ(world.added[0].colour, 0xFF808080u);
    EXPECT_FLOAT_EQ(world.added[0].x, S(0).x);
    EXPECT_FLOAT_EQ(world.added[0].y, S(0).y - 43.0f);
    EXPECT_NEAR(world.added[1].x, S(0).x + 30.0f * std::cos(30.0f * 0.01745328f), 1e-3f);
    EXPECT_NEAR(world.added[1].y, S(0).y - 43.0f + 15.0f, 1e-3f);
    EXPECT_NEAR(world.added[2].x, S(0).x, 1e-3f);  // 90 degrees: straight below
    EXPECT_NEAR(world.added[2].y, S(0).y - 13.0f, 1e-3f);
    for (const CharaEffectSpec& e : world.added) {
        EXPECT_EQ(e.animIndex, 0);
        EXPECT_EQ(e.life, 1);
        EXPECT_EQ(e.fadeStart, 1);
        EXPECT_FLOAT_EQ(e.pivotX, 44.0f);
        EXPECT_FLOAT_EQ(e.scaleX, 0.75f);
        EXPECT_FLOAT_EQ(e.scaleY, 0.75f);
    }
    while (S(0).stateFrame < 46) Step();
    world.added.clear();
    Step();  // frame 47: 1118 - 1034
    ASSERT_EQ(world.added.size(), 7u);
    EXPECT_EQ(world.added[0].colour, 0xFF545454u);
}

TEST_F(GhelvaneTest, AConnectedLungeFiresSevenRaysAndHopsBack)
{
    Start(CharaName::Ghelvane, CharaName::Qel);  // Qel 60 ahead: in reach once the dash starts
    Command();
    uint16_t id = 0;
    int guard = 0;
    while (G().scratch[0] == 0 && guard++ < 60) {
        Step();
        if (!Own().empty()) id = Own()[0].id;
    }
    ASSERT_EQ(G().scratch[0], 1);
    ASSERT_NE(id, 0);
    EXPECT_FLOAT_EQ(G().power, 1.32f);
    EXPECT_EQ(S(0).state, 64);
    EXPECT_EQ(S(0).motion, 45);
    EXPECT_EQ(S(0).stateFrame, 0);
    EXPECT_EQ(S(0).attacking, 0);
    const float x = S(0).x, y = S(0).y, z = S(0).z;
    const uint16_t serial = ArmsList::GetInstance()->Counter();
    Step();
    ASSERT_EQ(Own().size(), 7u);  // no more strikes of her own: the seven rays' records
    for (const AttackSnap& a : Own()) {
        EXPECT_EQ(a.id, id);
        EXPECT_FLOAT_EQ(a.damage, 2.0f * Power(Rating()) * 1.32f);
    }
    ASSERT_EQ(Rays(), 7);
    int k = 0;
    for (ArmsDataClass* o = ArmsList::GetInstance()->First(); o; o = o->next) {
        auto* r = dynamic_cast<GemrayBullet*>(o);
        if (!r) continue;
        EXPECT_EQ(r->attackId, id);
        EXPECT_FLOAT_EQ(r->damage, 2.0f * Power(Rating()) * 1.32f);
        EXPECT_EQ(r->facing, 1);
        EXPECT_EQ(r->owner, 0);
        EXPECT_EQ(r->owner2, 0xFFFF);
        EXPECT_EQ(r->serial, serial + k);
        EXPECT_EQ(r->effectSet, R(0).effectSets[0].get());
        // Made at the ring, then moved once by the list's pass of the same frame.
        const float c = static_cast<float>(-30 + 60 * k) * 0.01745328f;
        const float ex = k == 0 ? x : x + 30.0f * std::cos(c);
        const float ey = k == 0 ? y - 43.0f : y - 43.0f + 30.0f * std::sin(c);
        EXPECT_NEAR(r->x, ex + 14.0f * 0.91f, 1e-3f) << k;
        EXPECT_NEAR(r->y, ey, 1e-3f) << k;
        EXPECT_NEAR(r->z, z + 0.1f, 1e-4f);
        ++k;
    }
    for (int f = 2; f <= 5; ++f) Step();
    EXPECT_EQ(S(0).airborne, 1);  // the hop on frame 5
    EXPECT_FLOAT_EQ(G().Vx(), -4.0f);
    EXPECT_FLOAT_EQ(G().Vy(), -3.0f);
    Step();
    EXPECT_LT(S(0).x, x);
    EXPECT_LT(S(0).y, y);
    // Down again long before frame 40, she still ends the move there.
    while (S(0).state == 64 && S(0).stateFrame < 39) Step();
    EXPECT_EQ(S(0).state, 64);
    EXPECT_EQ(S(0).airborne, 0);
    Step();
    EXPECT_EQ(S(0).state, 0);
}

TEST_F(GhelvaneTest, PowerGrowsWithEachConnectionUpToItsCap)
{
    CharaData& rec = R(0);
    float expected = 1.0f;
    for (int hit = 1; hit <= 14; ++hit) {
        Place(0, 400.0f, kFloor, kZ, 1);  // each hop back takes her a way to the left
        Command();
        ASSERT_EQ(S(0).state, 64) << hit;
        auto* a = new AttackData;
        a->attackId = static_cast<uint16_t>(G().scratch[1]);
        a->bodiesHit[2] = 3;  // any of the three entries counts
        AttackList::GetInstance()->Add(a);
        G().CheckOwnHit(rec);
        AttackList::GetInstance()->Clear();
        expected = std::min(expected + 0.32f, 5.0f);
        EXPECT_NEAR(G().power, expected, 1e-5f) << hit;
        if (hit == 12) {
            EXPECT_NEAR(G().power, 4.84f, 1e-4f);
        }
        if (hit >= 13) {
            EXPECT_FLOAT_EQ(G().power, 5.0f);
        }
        ASSERT_TRUE(StepUntil(0, 0, 120));
        for (int f = 0; f < 25; ++f) Step();
    }
    // A record with the id that hit nobody changes nothing.
    Command();
    auto* a = new AttackData;
    a->attackId = static_cast<uint16_t>(G().scratch[1]);
    AttackList::GetInstance()->Add(a);
    G().CheckOwnHit(rec);
    AttackList::GetInstance()->Clear();
    EXPECT_EQ(G().scratch[0], 0);
}

TEST_F(GhelvaneTest, AWallStopsTheDashAndKnocksHerBack)
{
    Place(0, 852.0f - 50.0f, kFloor, kZ, 1);  // the right wall 50 ahead
    const int16_t points = S(0).points;
    const float vitality = S(0).vitality;
    Command();
    while (S(0).state == 64 && S(0).stateFrame < 40) Step();
    EXPECT_EQ(S(0).state, 31);
    EXPECT_EQ(S(0).points, points - 5);
    EXPECT_FLOAT_EQ(S(0).vitality, vitality - 5.0f);
    EXPECT_LT(S(0).x, 852.0f);
}

}  // namespace

namespace {

TEST(GhelvaneFactory, OnlyTheMeleeMakesHerMoveSet)
{
    std::unique_ptr<CharaActionClass> slot;
    CreateCharaAction(slot, CharaName::Ghelvane, kEventMelee);
    EXPECT_NE(dynamic_cast<GhelvaneAction*>(slot.get()), nullptr);
    CreateCharaAction(slot, CharaName::Ghelvane, kEventRace);
    EXPECT_EQ(dynamic_cast<GhelvaneAction*>(slot.get()), nullptr);
    CreateCharaAction(slot, CharaName::Ghelvane, kEventTinkon);
    EXPECT_EQ(dynamic_cast<GhelvaneAction*>(slot.get()), nullptr);
}

}  // namespace
