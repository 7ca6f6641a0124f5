// The Tinkon behaviour's numbers, each row's expected value taken from the rules: what a hit takes
// and stuns (the fixed stun of 20, the blast's damage, the counter's 20 more, the thresholds), the
// run, fall and recovery tables, the walk and the jump speeds.
#include <gtest/gtest.h>

#include <memory>
#include <new>

#include "chara/AttackList.h"
#include "chara/CharaData.h"
#include "chara/CharaId.h"
#include "chara/CharaMotion.h"
#include "chara/CharaTinkonAction.h"
#include "chara/FakeCharaWorld.h"
#include "platform/GameRandom.h"

namespace {

// Checks the Tinkon behaviour by calling it directly and by running it frame by frame, then
// comparing damage, stun, states, speeds and frame counts with fixed numbers. SetUp rebuilds the
// record and the behaviour and stands the body on the floor; the table tests call it again for
// each row, so no row inherits the state of the one before. Step is one frame: the input goes in,
// a command is read from it, and the action runs. Hits need no second body, because the tests fill
// an AttackData and hand it straight to ReceiveAttack.
class TinkonNumbers : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both objects are rebuilt in place, so they keep their addresses while timers, stun and
        // scratch values return to their defaults. The world is not rebuilt; it is only loaded
        // again.
        std::destroy_at(&rec);
        std::construct_at(&rec);
        std::destroy_at(&action);
        std::construct_at(&action);
        world.Load({{375.0f, -200.0f, 1200.0f, -50.0f, 50.0f}}, {});
        ASSERT_TRUE(world.loaded);
        // The hit test searches this list for a counter mark, so a mark left by an earlier row
        // would give a false match.
        world.effects.clear();
        SetCharaParam(rec.param, CharaName::Tavra, -1, 0);
        InitCommonMotion(rec, CharaName::Tavra, -1);
        rec.param.team = 0;
        rec.param.subBody = -1;
        // This must follow SetCharaParam, which works on the same param. With the ratings at 0 the
        // A attack has power 13 + 2 = 15, the figure the air attack test counts on.
        for (int32_t& r : rec.param.ratings) r = 0;
        rec.status.active = 1;
        rec.status.vitality = 100.0f;
        rec.status.facing = 1;
        rec.status.recoverCount = -1;
        rec.status.x = 400.0f;
        rec.status.y = 375.0f;
        rec.status.z = 1.0f;
        AttackList::GetInstance()->Reset();
        // A fixed seed makes the random draws the same on each run and for each row.
        GameRandom::Seed(1);
    }
    void TearDown() override { AttackList::GetInstance()->Reset(); }
    // The input has to be pushed before ReadCommand, which works from the record. An inactive body
    // reads no command and passes -1 on to Action.
    void Step(uint16_t input)
    {
        rec.PushInput(input, -1);
        const int next = rec.status.active != 0 ? action.ReadCommand(rec) : -1;
        action.Action(rec, nullptr, next, nullptr);
    }
    const CharaStatus& S() const { return rec.status; }

    FakeCharaWorld world;
    CharaData rec;
    CharaTinkonAction action;
};

// The fields from rule to stunBefore set up the attack and the body; those from loss on are what
// must come out. loss is counted down from a vitality of 100.
struct TinkonHitRow {
    const char* name;
    uint32_t rule;
    float damage;
    uint8_t attacking, raw, heavy, launch, airborne;
    int16_t stunBefore;
    float loss;
    int16_t stun;
    int32_t state;
    bool counterMark;
};

// Worked row: a second punch finds stun 20, which is 18 or more and so becomes 36; the fixed 20
// makes 56, and 36 or more gives state 31. The counter row starts at 0 and gets 20 + 20 = 40, also
// state 31. With the heavy flag the same 56 gives state 29 instead. Under rule 12 the stun added
// is the damage itself, so 17, 18 and 36 fall on either side of the two thresholds.
const TinkonHitRow kTinkonHits[] = {
    {"a punch takes nothing and stuns 20", 0, 8, 0, 0, 0, 0, 0, 0, 0.0f, 20, 29, false},
    {"a second punch: 36 + 20 flies", 0, 8, 0, 0, 0, 0, 0, 20, 0.0f, 56, 31, false},
    {"a punch on an attacking body: 40 and flies", 0, 8, 1, 0, 0, 0, 0, 0, 0.0f, 40, 31, true},
    {"a blast of 10 takes 10 and reels", 12, 10, 0, 0, 0, 0, 0, 0, 10.0f, 10, 28, false},
    {"a blast of 17 still reels", 12, 17, 0, 0, 0, 0, 0, 0, 17.0f, 17, 28, false},
    {"a blast of 18 staggers", 12, 18, 0, 0, 0, 0, 0, 0, 18.0f, 18, 29, false},
    {"a blast of 35 staggers", 12, 35, 0, 0, 0, 0, 0, 0, 35.0f, 35, 29, false},
    {"a blast of 36 flies", 12, 36, 0, 0, 0, 0, 0, 0, 36.0f, 36, 31, false},
    {"raw damage takes its damage", 0, 8, 0, 1, 0, 0, 0, 0, 8.0f, 20, 29, false},
    {"heavy flag staggers a stunned body", 0, 8, 0, 0, 1, 0, 0, 20, 0.0f, 56, 29, false},
    {"launch flies at once", 0, 8, 0, 0, 0, 1, 0, 0, 0.0f, 20, 31, false},
    {"rule 14 is no blast: fixed stun", 14, 10, 0, 0, 0, 0, 0, 0, 0.0f, 20, 29, false},
    {"stun 18 first becomes 36", 0, 8, 0, 0, 0, 0, 0, 18, 0.0f, 56, 31, false},
    {"stun 17 stays and staggers", 12, 0, 0, 0, 0, 0, 0, 17, 0.0f, 17, 28, false},
    {"in the air flies", 0, 8, 0, 0, 0, 0, 1, 0, 0.0f, 20, 31, false},
};

TEST_F(TinkonNumbers, HitsTakeStunAndReact)
{
    for (const TinkonHitRow& r : kTinkonHits) {
        SCOPED_TRACE(r.name);
        TearDown();
        SetUp();
        rec.status.attacking = r.attacking;
        rec.status.stun = r.stunBefore;
        rec.status.airborne = r.airborne;
        // The floor is at y 375, so this lifts the body 75 above it and its place agrees with the
        // airborne flag.
        if (r.airborne != 0) rec.status.y = 300.0f;
        AttackData a;
        a.hitRule = r.rule;
        a.damage = r.damage;
        a.rawDamage = r.raw;
        a.heavyStun = r.heavy;
        a.launch = r.launch;
        a.ownerTeam = 2;
        a.ownerSubBody = 0xFFFF;
        a.attackId = 7;
        a.attackFacing = 0;
        a.effectKind = 0;
        a.knockBackX = 2.0f;
        a.knockBackY = -4.0f;
        // The attack box lies within the hurt box below: the same x range of 390 to 410, and y 330
        // to 345 inside 303 to 375.
        a.x1 = 390.0f, a.x2 = 410.0f, a.y1 = 330.0f, a.y2 = 345.0f, a.z2 = 18.0f;
        HitRect hurt{390, 303, 410, 375};
        action.ReceiveAttack(rec, nullptr, a, hurt);
        EXPECT_FLOAT_EQ(100.0f - S().vitality, r.loss);
        EXPECT_EQ(S().stun, r.stun);
        EXPECT_EQ(S().state, r.state);
        bool mark = false;
        // One effect of type 100 anywhere in the list is enough; other effects the hit may leave
        // are ignored.
        for (const auto& e : world.effects) mark = mark || e.type == 100;
        EXPECT_EQ(mark, r.counterMark);
        // ReceiveAttack also writes to the attack record: a counter puts 0 in the first entry,
        // which otherwise reads 0xFFFF.
        EXPECT_EQ(a.counterHits[0], r.counterMark ? 0 : 0xFFFF);
    }
}

TEST(TinkonTables, RunFallAndRecovery)
{
    CharaTinkonAction a;
    CharaData rec;
    CharaStatus s;
    // i = L - k + 1; 0..8 gives 6.0, 5.6, 5.2, 4.8, 4.4, 4.2, 3.9, 3.6, 3.0.
    const float run[9] = {6.0f, 5.6f, 5.2f, 4.8f, 4.4f, 4.2f, 3.9f, 3.6f, 3.0f};
    // With k = 0 the index is L + 1, so rating 0 reads 5.6 and rating 7 the last entry, 3.0. The
    // first entry, 6.0, is reached only with k = 1, as in the next check.
    for (int l = 0; l <= 7; ++l) EXPECT_FLOAT_EQ(a.GetRunSpeed(rec, l, s, 0), run[l + 1]) << l;
    EXPECT_FLOAT_EQ(a.GetRunSpeed(rec, 0, s, 1), 6.0f);
    EXPECT_FLOAT_EQ(a.GetRunSpeed(rec, 8, s, 0), 0.0f) << "index 8 and more: 0";
    EXPECT_FLOAT_EQ(a.GetRunSpeed(rec, 0, s, 2), 0.0f);
    // The stat is taken off the rating: 3 - 1 = 2, index 3, speed 4.8. It goes back to 0
    // afterwards because s is shared by the later checks.
    s.stats[2] = 1;
    EXPECT_FLOAT_EQ(a.GetRunSpeed(rec, 3, s, 0), run[3]);
    s.stats[2] = 0;
    // Fall: the smaller of vy + 0.4 and 7.5599995.
    EXPECT_FLOAT_EQ(a.GetFallSpeed(0, -4.0f, 0), -3.6f);
    // 7.0 + 0.4 stays under the limit. In the next check 7.3 + 0.4 = 7.7 passes it, so the limit
    // itself comes back, exact to the bit.
    EXPECT_FLOAT_EQ(a.GetFallSpeed(3, 7.0f, 2), 7.4f);
    EXPECT_EQ(a.GetFallSpeed(0, 7.3f, 0), 7.5599995f);
    // Recovery: L x 30 + 24 on stat 3.
    for (int l = 0; l < 8; ++l) EXPECT_EQ(a.GetRecoverFrames(l, s, 0), l * 30 + 24) << l;
    s.stats[3] = 2;
    // 5 - 2 = 3, so 3 x 30 + 24 = 114 frames.
    EXPECT_EQ(a.GetRecoverFrames(5, s, 0), 3 * 30 + 24);
}

TEST_F(TinkonNumbers, WalkAndJumpSpeeds)
{
    struct Row {
        const char* name;
        uint16_t hold;
        float dx;     // x moved in the 4 frames after entering
    };
    // The walk moves 1.5 a frame along x only.
    for (const Row& r : {Row{"walk right", kInputRight, 6.0f}, Row{"walk left", kInputLeft, -6.0f},
                         Row{"up alone stands", kInputUp, 0.0f}}) {
        SCOPED_TRACE(r.name);
        TearDown();
        SetUp();
        // This frame only enters the walk. x0 is read after it, so the four frames that follow
        // give 4 x 1.5 = 6.
        Step(r.hold);
        const float x0 = S().x;
        for (int i = 0; i < 4; ++i) Step(r.hold);
        EXPECT_FLOAT_EQ(S().x - x0, r.dx);
        EXPECT_FLOAT_EQ(S().z, 1.0f);
    }
    // A standing jump held rises at 5.4599996 a frame; a walking one at 4.8299994 with 2.7 across.
    struct JumpRow {
        const char* name;
        uint16_t hold;
        float vy, vx;
    };
    for (const JumpRow& r : {JumpRow{"standing", 0, -5.4599996f, 0.0f}, JumpRow{"walking", kInputRight, -4.8299994f, 2.7f}}) {
        SCOPED_TRACE(r.name);
        TearDown();
        SetUp();
        // The direction is held for a frame before the jump button, so the walking row jumps out
        // of a walk.
        Step(r.hold);
        // The jump state may come some frames after the press; the bound of 6 turns a jump that
        // never starts into a failed assert, not an endless loop.
        for (int i = 0; i < 6 && S().state != kStateJump; ++i) Step(static_cast<uint16_t>(r.hold | kInputJump));
        ASSERT_EQ(S().state, kStateJump);
        // Scratch slot 11 holds the vertical speed during the jump, negative because y grows
        // downwards.
        EXPECT_EQ(action.ScratchFloat(11), r.vy) << "the exact float";
        const float y0 = S().y;
        const float x0 = S().x;
        Step(static_cast<uint16_t>(r.hold | kInputJump));
        EXPECT_NEAR(S().y - y0, r.vy, 1e-4f);
        EXPECT_NEAR(S().x - x0, r.vx, 0.14f) << "air control may add 0.13";
    }
}

TEST_F(TinkonNumbers, LightStunLastsFortyFrames)
{
    AttackData a;
    a.hitRule = 12;
    // Damage 10 under rule 12 gives stun 10, below 18, so the body enters the lighter of the two
    // stun states.
    a.damage = 10.0f;
    a.ownerTeam = 2;
    a.ownerSubBody = 0xFFFF;
    a.attackId = 7;
    HitRect hurt{390, 303, 410, 375};
    action.ReceiveAttack(rec, nullptr, a, hurt);
    ASSERT_EQ(S().state, kStateHitStun);
    int frames = 0;
    while (S().state == kStateHitStun && frames < 80) {
        Step(0);
        ++frames;
    }
    // The count includes the frame on which the body leaves the state.
    EXPECT_EQ(frames, 40);
    // The clear timer starts from 20 as the stun ends, and that same frame already takes one off.
    EXPECT_EQ(S().stunClearTimer, 20 - 1);
}

TEST_F(TinkonNumbers, AirAttackMultipliers)
{
    // Power 15 (rating 0 index 0: 13 + 2) x 1.5 from a standing jump.
    for (int i = 0; i < 6 && S().state != kStateJump; ++i) Step(kInputJump);
    ASSERT_EQ(S().state, kStateJump);
    // Records posted before the button press must not be taken for the air attack.
    AttackList::GetInstance()->Clear();
    Step(kInputA);
    ASSERT_EQ(S().state, kStateAirAttackA);
    float damage = 0.0f;
    // The search ends at the first record with damage, or when the attack state is over.
    for (int f = 0; f < 30 && S().state == kStateAirAttackA && damage == 0.0f; ++f) {
        Step(0);
        for (const AttackData* p = AttackList::GetInstance()->Head(); p != nullptr; p = p->next)
            if (p->ownerTeam == 0) damage = p->damage;
        AttackList::GetInstance()->Clear();
    }
    EXPECT_EQ(damage, 15.0f * 1.5f);
}

TEST_F(TinkonNumbers, PickUpLastsSixFramesThenStandsOrRuns)
{
    struct Row {
        uint8_t fromRun;
        int32_t after;
    };
    for (const Row& r : {Row{0, kStateStand}, Row{1, kStateRun}}) {
        SCOPED_TRACE(r.fromRun);
        TearDown();
        SetUp();
        // The flag and the state are set by hand, so no weapon has to lie on the floor. fromRun
        // decides whether the body runs or stands afterwards.
        action.fromRun = r.fromRun;
        action.StatePickUp(rec, kStatePickUp);
        ASSERT_EQ(S().state, kStatePickUp);
        int frames = 0;
        while (S().state == kStatePickUp && frames < 20) {
            Step(0);
            ++frames;
        }
        EXPECT_EQ(frames, 6);
        EXPECT_EQ(S().state, r.after);
    }
}

}  // namespace
