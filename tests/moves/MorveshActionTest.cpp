// Character 38 on a flat floor: the fist's whole visit to an opponent she knocked flying (where it
// starts, its swing, its one id over frames 10 to 39, the impact's ring and fragments, the cooldown),
// the stock it spends and the pose that adds to it, the pose commands, and the stock icons.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "MoveSetFixture.h"
#include "chara/CreateCharaAction.h"
#include "moves/MorveshAction.h"

namespace {

// Bits of the input word. The command table below writes them together as 0x22, down and A.
constexpr uint16_t kDown = 2, kA = 0x20;
constexpr float kDeg = 0.01745328f;

class MorveshTest : public MoveSetFixture {
protected:
    void SetUp() override { Start(CharaName::Morvesh, CharaName::Qel); }
    MorveshAction& M() { return *As<MorveshAction>(0); }
    // Body 1 knocked high into the air by her team.
    void Launch(int i = 1)
    {
        // Enters the blown-away state directly, without a real hit, so no attack of hers has to
        // connect first. A negative knockBackY throws upward. The attacker's team is written
        // afterwards because the search for a victim reads it from the body's status.
        AttackData hit;
        hit.knockBackX = 0.2f;
        hit.knockBackY = -12.0f;
        hit.attackFacing = 1;
        hit.ownerTeam = 0;
        A(i)->StateBlownAway(R(i), cm->MainRecords(), kStateBlownAway, &hit);
        S(i).lastAttackerTeam = 0;
    }
    // Keeps the attacks of her team, so nothing the opponent does can upset the counts.
    std::vector<AttackSnap> Own() const
    {
        std::vector<AttackSnap> out;
        for (const AttackSnap& a : attacks)
            if (a.ownerTeam == 0) out.push_back(a);
        return out;
    }
    int Count(int anim) const
    {
        int n = 0;
        for (const CharaEffectSpec& e : world.added)
            if (e.animIndex == anim) ++n;
        return n;
    }
};

TEST_F(MorveshTest, TheFistComesDownOnHerFlyingVictim)
{
    EXPECT_EQ(M().stock, 2);
    Launch();
    // Read before the step, because the victim flies on. The fist takes its place from this
    // position and then follows its own path, not the victim.
    const float tx = S(1).x, tz = S(1).z;
    world.added.clear();
    Step();
    ASSERT_EQ(M().fistActive, 1);
    EXPECT_EQ(M().stock, 1);
    EXPECT_EQ(M().fistTarget, 1);
    EXPECT_EQ(M().fistFacing, 1);
    EXPECT_FLOAT_EQ(M().fistPos[0], tx - 20.0f);
    EXPECT_FLOAT_EQ(M().fistPos[1], -210.0f);
    EXPECT_FLOAT_EQ(M().fistPos[2], tz);
    EXPECT_EQ(M().fistAge, 1);  // its frame 0 is drawn at once
    ASSERT_EQ(Count(2), 1);
    EXPECT_EQ(Count(3), 1);
    const CharaEffectSpec& first = world.added[0];
    EXPECT_EQ(first.mirror, 1);
    EXPECT_FLOAT_EQ(first.pivotX, 127.0f + 53.0f);
    EXPECT_FLOAT_EQ(first.pivotY, 74.0f);
    EXPECT_NEAR(first.angle, -34.0f * kDeg, 1e-6f);
    EXPECT_EQ(first.colour, 0x00FFFFFFu);  // opacity 25 x 0
    EXPECT_EQ(first.life, 2);
    EXPECT_EQ(first.fadeStart, 2);

    // Read once at the start; all the strikes below must still carry it.
    const uint16_t id = M().fistAttackId;
    float x = tx - 20.0f;
    int strikes = 0;
    // n is the age of the fist in the frame being stepped. Frame 0 was drawn by the step above, so
    // the loop covers 1 to 39.
    for (int n = 1; n < 40; ++n) {
        world.added.clear();
        ResetDraws();
        Step();
        // The swing starts at frame 10 and opens 5 degrees a frame: -34 at 10, -4 at 16, then held
        // at 0 from 17, where the sum would be 1. The sideways move follows the angle, about 3.32
        // on frame 10 and the full 4 on frames 17 to 19.
        float degrees = -34.0f;
        if (n >= 10) degrees = std::min(5.0f * static_cast<float>(n - 10) - 34.0f, 0.0f);
        if (n >= 10 && n <= 19) x += 4.0f * std::cos(degrees * kDeg);
        // Ten drops of 15 from frame 10 on: -195 at 10, -60 at 19, and no further after that.
        const float y = -210.0f + 15.0f * static_cast<float>(std::clamp(n - 9, 0, 10));
        EXPECT_NEAR(M().fistPos[0], x, 1e-3f) << n;
        EXPECT_FLOAT_EQ(M().fistPos[1], y) << n;
        ASSERT_EQ(Count(2), 1) << n;
        const CharaEffectSpec& fist = world.added[0];
        // Opacity grows by 25 a frame and is capped at 255: 250 on frame 10, and 255 from 11 on,
        // where 275 wouldn't fit the top byte of the colour.
        const uint32_t g = static_cast<uint32_t>(std::min(25 * n, 255));
        EXPECT_EQ(fist.colour, g << 24 | 0xFFFFFFu) << n;
        EXPECT_EQ(fist.fadeFromGrey, g) << n;
        EXPECT_NEAR(fist.angle, degrees * kDeg, 1e-6f) << n;
        EXPECT_EQ(Count(3), n < 20 ? 1 : 0) << n;
        if (n < 20) {
            // The trail is added after the fist, so it is the second entry. Its opacity is half
            // the fist's in whole numbers: 255 gives 127.
            const CharaEffectSpec& trail = world.added[1];
            EXPECT_NEAR(trail.x, M().fistPos[0] + 53.0f, 1e-3f);
            EXPECT_FLOAT_EQ(trail.pivotX, 74.0f);
            EXPECT_EQ(trail.life, 22);
            EXPECT_EQ(trail.fadeStart, 1);
            EXPECT_EQ(trail.colour, (g / 2) << 24 | 0xFFFFFFu);
        }
        // The impact belongs to frame 21 alone. Its sixteen draws match the 8 + 8 fragments, and
        // the other frames must make none.
        if (n == 21) {
            ASSERT_EQ(Count(4), 1);
            EXPECT_EQ(Count(5), 8);
            EXPECT_EQ(Count(6), 8);
            EXPECT_EQ(Draws(), 16u);
            for (const CharaEffectSpec& e : world.added) {
                if (e.animIndex != 4) continue;
                EXPECT_NEAR(e.x, M().fistPos[0] + 53.0f, 1e-3f);
                EXPECT_FLOAT_EQ(e.y, 0.0f);
                EXPECT_EQ(e.latePass, 1);
                EXPECT_EQ(e.life, 10);
                EXPECT_EQ(e.fadeStart, 6);
                // The ring starts with no size and widens faster than it heightens: ten frames of
                // growth bring it to 3.45 by 0.715, a flat ellipse on the floor.
                EXPECT_FLOAT_EQ(e.scaleX, 0.0f);
                EXPECT_FLOAT_EQ(e.scaleStepX, 0.345f);
                EXPECT_FLOAT_EQ(e.scaleStepY, 0.0715f);
            }
        } else {
            EXPECT_EQ(Count(4), 0) << n;
            EXPECT_EQ(Draws(), 0u) << n;
        }
        const std::vector<AttackSnap> own = Own();
        // One strike a frame from 10 to 39 makes the 30 counted at the end. The box moves with the
        // fist, 56 wide and 16 high, and the positive knockBackY drives the victim down before the
        // bounce sends it up at -5.
        if (n >= 10) {
            ASSERT_EQ(own.size(), 1u) << n;
            const AttackSnap& a = own[0];
            ++strikes;
            EXPECT_EQ(a.id, id);
            EXPECT_FLOAT_EQ(a.damage, 12.0f);
            EXPECT_FLOAT_EQ(a.stun, 6.0f);
            EXPECT_EQ(a.launch, 1);
            EXPECT_EQ(a.flyingKind, 1u);
            EXPECT_EQ(a.hitRule, 3u);
            EXPECT_EQ(a.facing, 1);
            EXPECT_EQ(a.effectKind, 1);
            EXPECT_NEAR(a.x1, M().fistPos[0] + 16.0f, 1e-3f);
            EXPECT_NEAR(a.x2, M().fistPos[0] + 72.0f, 1e-3f);
            EXPECT_FLOAT_EQ(a.y1, y + 40.0f);
            EXPECT_FLOAT_EQ(a.y2, y + 56.0f);
            EXPECT_FLOAT_EQ(a.z1, tz - 18.0f);
            EXPECT_FLOAT_EQ(a.knockBackX, 0.2f);
            EXPECT_FLOAT_EQ(a.knockBackY, 15.0f);
            EXPECT_FLOAT_EQ(a.bounceSpeed, -5.0f);
        } else {
            EXPECT_TRUE(own.empty()) << n;
        }
    }
    EXPECT_EQ(strikes, 30);
    EXPECT_EQ(M().fistActive, 0);
    // A negative age is the cooldown: it climbs by one a frame, and the fist can't return before
    // it is back at 0.
    EXPECT_EQ(M().fistAge, -60);
    EXPECT_FLOAT_EQ(M().fistPos[1], -60.0f);  // 150 down from where it started
}

TEST_F(MorveshTest, ItWaitsOutItsCooldownAndNeedsAStock)
{
    struct Case {
        uint16_t stock;
        int16_t age;
        bool comes;
    };
    // The first two cases have a stock and no wait left, so the fist comes; the others lack one or
    // the other. When it stays away the age still rises, -60 to -59, and the stock isn't touched.
    const Case cases[] = {{2, 0, true}, {1, 0, true}, {0, 0, false}, {2, -1, false}, {2, -60, false}};
    for (const Case& c : cases) {
        Start(CharaName::Morvesh, CharaName::Qel);
        M().stock = c.stock;
        M().fistAge = c.age;
        Launch();
        Step();
        EXPECT_EQ(M().fistActive, c.comes ? 1 : 0) << c.stock << " " << c.age;
        if (!c.comes) {
            EXPECT_EQ(M().fistAge, c.age + 1);
        }
        EXPECT_EQ(M().stock, c.comes ? c.stock - 1 : c.stock);
    }
    // The minus-one wait ends: the next frame it comes.
    Start(CharaName::Morvesh, CharaName::Qel);
    // The first step brings the age to 0 without the fist, and the second lets it come. The victim
    // is still flying then, so one launch is enough.
    M().fistAge = -1;
    Launch();
    Step();
    Step();
    EXPECT_EQ(M().fistActive, 1);
}

TEST_F(MorveshTest, OnlyABodySheKnockedFlyingIsATarget)
{
    CharaData& rec = R(0);
    // The search gives a body number, or -1 for none. The second argument adds a condition: her
    // own hit flag for that body must be set too.
    EXPECT_EQ(MorveshAction::FindFlyingVictim(rec, false), -1);
    Launch();
    EXPECT_EQ(MorveshAction::FindFlyingVictim(rec, false), 1);
    EXPECT_EQ(MorveshAction::FindFlyingVictim(rec, true), -1);  // her own hit flag is not set
    S(0).hitTeamFlags[1] = 1;
    EXPECT_EQ(MorveshAction::FindFlyingVictim(rec, true), 1);
    S(1).lastAttackerTeam = 3;
    EXPECT_EQ(MorveshAction::FindFlyingVictim(rec, false), -1);
    S(1).lastAttackerTeam = 0;
    // With two, the highest body number.
    S(2).active = 1;
    Launch(2);
    EXPECT_EQ(MorveshAction::FindFlyingVictim(rec, false), 2);
    S(2).state = kStateDown;
    EXPECT_EQ(MorveshAction::FindFlyingVictim(rec, false), 1);
}

TEST_F(MorveshTest, ThePoseAddsACharge)
{
    // From a starting stock of 2 the three poses give 3, 4 and 4, so the last one shows the cap.
    for (int k = 0; k < 3; ++k) {
        Step(kDown);
        Step(0);
        Step(kDown);
        Step(kDown | kA);
        ASSERT_EQ(S(0).state, 64) << k;
        EXPECT_EQ(S(0).motion, 44);
        EXPECT_EQ(S(0).attacking, 1);
        const float y = S(0).y;
        // The charge is added on the pose's first frame, well before the hop on frame 5, so it
        // doesn't depend on finishing the pose.
        Step();
        EXPECT_EQ(M().stock, std::min(3 + k, 4)) << k;
        Steps(3);
        EXPECT_EQ(S(0).airborne, 0);
        Step();  // frame 5: the hop
        EXPECT_EQ(S(0).airborne, 1);
        EXPECT_LT(S(0).y, y);
        while (S(0).state == 64 && S(0).stateFrame < 41) Step();
        EXPECT_EQ(S(0).state, 64);
        EXPECT_EQ(S(0).airborne, 0);
        Step();
        EXPECT_EQ(S(0).state, 0);
        // An idle stretch separates this command from the next, which starts again with a fresh
        // press of down.
        Steps(25);
    }
    EXPECT_EQ(M().stock, 4);
}

TEST_F(MorveshTest, ThePoseCommandFromAnAttack)
{
    struct Case {
        int8_t spriteOwner;
        uint8_t airborne;
        bool weapon;
        int16_t carried;
        int16_t lock;
        uint16_t h0, h1, h2, h3;  // newest first
        uint8_t hitFlag;
        uint16_t victimAttacker;
        int expected;
    };
    // The first row meets all the conditions and gives state 64; the next two move the press of A
    // further back. The rejected rows spoil a condition of that first row, and -1 means no
    // command. In the held row A is down in all four words, so no change from up to down can be
    // found.
    const Case cases[] = {
        {-1, 0, false, -1, 0, 0x22, 0, 0, 0, 1, 0, 64},
        {-1, 0, false, -1, 0, 0x02, 0x22, 0, 0, 1, 0, 64},    // A pressed two words back
        {-1, 0, false, -1, 0, 0x02, 0x22, 0x02, 0, 1, 0, 64},  // ... or three
        {-1, 0, false, -1, 0, 0x22, 0x22, 0x22, 0x22, 1, 0, -1},  // held, not pressed
        {-1, 0, false, -1, 0, 0x20, 0, 0, 0, 1, 0, -1},       // no down
        {-1, 0, false, -1, 0, 0x22, 0, 0, 0, 0, 0, -1},       // she did not hit it
        {-1, 0, false, -1, 0, 0x22, 0, 0, 0, 1, 2, -1},       // another team knocked it flying
        {2, 0, false, -1, 0, 0x22, 0, 0, 0, 1, 0, -1},
        {-1, 1, false, -1, 0, 0x22, 0, 0, 0, 1, 0, -1},
        {-1, 0, true, -1, 0, 0x22, 0, 0, 0, 1, 0, -1},
        {-1, 0, false, 1, 0, 0x22, 0, 0, 0, 1, 0, -1},
        {-1, 0, false, -1, 1, 0x22, 0, 0, 0, 1, 0, -1},
    };
    // Created once and owned here. The record gets a plain pointer to it, which is cleared after
    // each case so that it never outlives the sword.
    std::unique_ptr<ArmsDataClass> sword = ArmsList::GetInstance()->Create(0, 1, 0);
    for (const Case& c : cases) {
        Start(CharaName::Morvesh, CharaName::Qel);
        Launch();
        S(1).lastAttackerTeam = c.victimAttacker;
        // The conditions on the attacking body are set in a copy, leaving the real one as it is.
        // The hit flag goes on the real status, since the victim search works from the record.
        CharaStatus s = S(0);
        s.state = kStateAttackA;
        s.spriteOwner = c.spriteOwner;
        s.airborne = c.airborne;
        s.carried = c.carried;
        s.attackLock = c.lock;
        S(0).hitTeamFlags[1] = c.hitFlag;
        R(0).heldArms = c.weapon ? sword.get() : nullptr;
        // Newest word first; the words after the fourth are zero.
        const uint16_t history[kInputHistorySize] = {c.h0, c.h1, c.h2, c.h3};
        EXPECT_EQ(M().CheckTargetCommand(R(0), s, history), c.expected)
            << int(c.spriteOwner) << " " << int(c.airborne) << " " << c.h0 << " " << c.h1;
        R(0).heldArms = nullptr;
    }
}

TEST_F(MorveshTest, StockIconsAndAMissingSheet)
{
    // Icon i is lit when the stock is greater than i: a stock of 2 gives 1, 1, 0, 0.
    for (uint16_t stock = 0; stock <= 4; ++stock)
        for (int i = 0; i < 4; ++i) EXPECT_EQ(MorveshAction::StockIconCell(stock, i), stock > i ? 1 : 0);
    // Takes her sheet away and empties the error list, so the single text counted below can only
    // come from the two gauge calls.
    R(0).effectSets[0].reset();
    errors.texts.clear();
    const float camera[2] = {0.0f, 0.0f};
    M().DrawGauge(R(0), camera, 0);
    M().DrawGauge(R(0), camera, 0);
    EXPECT_EQ(errors.texts.size(), 1u);  // reported once, not every frame
}

TEST(MorveshFactory, OnlyTheMeleeMakesHerMoveSet)
{
    std::unique_ptr<CharaActionClass> slot;
    CreateCharaAction(slot, CharaName::Morvesh, kEventMelee);
    EXPECT_NE(dynamic_cast<MorveshAction*>(slot.get()), nullptr);
    // The same slot is filled again, so the melee's move set must be replaced. The cast gives
    // nullptr for another class as well as for an empty slot, and either one passes.
    CreateCharaAction(slot, CharaName::Morvesh, kEventRace);
    EXPECT_EQ(dynamic_cast<MorveshAction*>(slot.get()), nullptr);
}

}  // namespace
