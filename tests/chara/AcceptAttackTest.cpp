// Hit rules against defence modes, owners, object guards and follow-up keys.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "chara/AcceptAttack.h"
#include "chara/AttackData.h"
#include "chara/CharaData.h"

namespace {

// Checks which attacks a body accepts, given the attack's rule number, the body's defence mode and
// pose, and who owns the attack. Victim and MakeAttack build a matching pair that is acceptable by
// ownership under the ordinary rules, and each test then changes the one field it is about. The
// matrix test turns five calls into a string of marks and compares it with a table row.
// AcceptAttack also changes the body's status when it accepts certain hits, so reusing a victim
// carries state from one call to the next.
enum Pose { Ground, Air, JumpStart };

struct Victim {
    CharaData record;
    CharaStatus status;
    CharaParam param;
    Victim(unsigned mode, Pose pose)
    {
        // Fills status from the fresh record, so the test's own values have to be set after it.
        record.GetStatus(status);
        status.defenceMode = static_cast<uint16_t>(mode);
        status.airborne = pose == Air ? 1 : 0;
        // The jump start is a state of its own with airborne still 0, which is how rules 4 and 5
        // can refuse it while accepting a standing body.
        status.state = pose == JumpStart ? 5 : 0;
        param.team = 1;
        param.subBody = -1;
    }
};

std::unique_ptr<AttackData> MakeAttack(uint32_t rule, uint16_t owner = 0)
{
    auto a = std::make_unique<AttackData>();
    a->hitRule = rule;
    a->ownerTeam = owner;
    // With this value an attack from team 1 counts as the victim's own, since the victim's subBody
    // is -1; a sub body of 0 on the same team does not.
    a->ownerSubBody = 0xFFFF;
    a->attackId = 40;
    return a;
}

// One row per rule: accepted ('x') or not ('.') for modes 0..4 on the ground, in the air and
// in the jump start, with no follow-up key matching.
struct RuleRow {
    uint32_t rule;
    const char* ground;
    const char* air;
    const char* jumpStart;
};

// A row reads by position: "xx.x." for rule 3 accepts modes 0, 1 and 3 and refuses 2 and 4. No row
// accepts mode 4, and 200 shows that a number above 12 can act like 12.
const RuleRow kStandard[] = {
    {0, "x....", "x....", "x...."},   {1, "x....", "x....", "x...."},
    {2, "x....", "x....", "x...."},   {3, "xx.x.", "xx.x.", "xx.x."},
    {4, "x....", ".....", "....."},   {5, "x....", ".....", "....."},
    {6, ".....", "x....", "....."},   {7, "..x..", "..x..", "..x.."},
    {8, "..x..", "..x..", "..x.."},   {9, ".....", ".....", "....."},  // 9 and 10: see below
    {10, ".....", ".....", "....."},  {11, ".....", ".....", "....."},
    {12, "xxxx.", "xxxx.", "xxxx."},  {200, "xxxx.", "xxxx.", "xxxx."},
};

// The race form widens rules 4, 6 and 8 to modes 0 to 3 in every pose, while rules 0 and 3 keep
// their standard rows.
const RuleRow kRace[] = {
    {4, "xxxx.", "xxxx.", "xxxx."}, {6, "xxxx.", "xxxx.", "xxxx."},
    {8, "xxxx.", "xxxx.", "xxxx."}, {3, "xx.x.", "xx.x.", "xx.x."},
    {0, "x....", "x....", "x...."},
};

std::string Row(uint32_t rule, Pose pose, AttackRuleForm form)
{
    std::string s;
    for (unsigned m = 0; m < 5; ++m) {
        // A new body and attack for every mode, because an accepted hit can alter the status and
        // would colour the next mark.
        Victim v(m, pose);
        auto a = MakeAttack(rule);
        s += AcceptAttack(v.status, v.param, v.record, *a, form) ? 'x' : '.';
    }
    return s;
}

}  // namespace

TEST(AcceptAttack, RuleByDefenceModeMatrix)
{
    for (const RuleRow& r : kStandard) {
        // These two rules depend on who made the attack, so their dots are not expectations;
        // OwnerRules covers them.
        if (r.rule == 9 || r.rule == 10) continue;
        SCOPED_TRACE(r.rule);
        EXPECT_EQ(Row(r.rule, Ground, AttackRuleForm::Standard), r.ground);
        EXPECT_EQ(Row(r.rule, Air, AttackRuleForm::Standard), r.air);
        EXPECT_EQ(Row(r.rule, JumpStart, AttackRuleForm::Standard), r.jumpStart);
    }
    for (const RuleRow& r : kRace) {
        SCOPED_TRACE(r.rule);
        EXPECT_EQ(Row(r.rule, Ground, AttackRuleForm::Race), r.ground);
        EXPECT_EQ(Row(r.rule, Air, AttackRuleForm::Race), r.air);
        EXPECT_EQ(Row(r.rule, JumpStart, AttackRuleForm::Race), r.jumpStart);
    }
}

TEST(AcceptAttack, OwnerRules)
{
    struct Case {
        uint32_t rule;
        uint16_t ownerTeam, ownerSub;
        bool accepted;
    } cases[] = {
        {0, 1, 0xFFFF, false},  // own body
        {0, 1, 0, true},        // same team, a trio member body made it
        {0, 2, 0xFFFF, true},
        {0, 0xFFFF, 0xFFFF, true},  // no owner
        {9, 1, 0xFFFF, true},   // may hit its maker
        {9, 2, 0xFFFF, true},
        {10, 1, 0xFFFF, true},  // only its maker
        {10, 2, 0xFFFF, false},
        {12, 1, 0xFFFF, false},
    };
    for (const Case& c : cases) {
        // Puts rule and owner into one number for the failure message: rule 10 with team 2 shows
        // as 1000002. Owners stay below 100000, so the two parts cannot mix.
        SCOPED_TRACE(c.rule * 100000 + c.ownerTeam);
        Victim v(0, Ground);
        auto a = MakeAttack(c.rule);
        a->ownerTeam = c.ownerTeam;
        a->ownerSubBody = c.ownerSub;
        EXPECT_EQ(AcceptAttack(v.status, v.param, v.record, *a), c.accepted);
    }
}

TEST(AcceptAttack, LockedBodiesTakeOnlyFollowUps)
{
    // Rules 2, 9 and 10 reach mode 3 through the lock keys.
    for (uint32_t rule : {2u, 9u, 10u}) {
        Victim v(3, Ground);
        v.status.lockKey = 17;
        // Rule 10 accepts only the victim's own attacks, so it needs team 1 here; otherwise the
        // owner would refuse it before the key could matter.
        auto a = MakeAttack(rule, rule == 10 ? 1 : 0);
        EXPECT_FALSE(AcceptAttack(v.status, v.param, v.record, *a)) << rule;
        // A late slot shows that the search goes past the first keys.
        a->lockKeys[6] = 17;
        EXPECT_TRUE(AcceptAttack(v.status, v.param, v.record, *a)) << rule;
    }
    // Empty slots do not match a body that has no lock key.
    Victim none(3, Ground);
    // The refusal below means something only if the body really carries the empty marker.
    ASSERT_EQ(none.status.lockKey, 0xFFFF);
    auto open = MakeAttack(2);
    EXPECT_FALSE(AcceptAttack(none.status, none.param, none.record, *open));
    // Rule 1 reaches mode 3 when its id is the last one the body took.
    Victim v(3, Ground);
    auto a = MakeAttack(1);
    EXPECT_FALSE(AcceptAttack(v.status, v.param, v.record, *a));
    v.record.AddHitId(40);
    EXPECT_TRUE(AcceptAttack(v.status, v.param, v.record, *a));
    // MakeAttack gives id 40, so once 41 is the latest id the earlier 40 no longer opens the body.
    v.record.AddHitId(41);
    EXPECT_FALSE(AcceptAttack(v.status, v.param, v.record, *a));
}

TEST(AcceptAttack, GuardsAndImmunity)
{
    Victim v(0, Ground);
    v.status.shotGuard = 1;
    // Rule 12 accepts mode 0 in every pose, so a refusal here can come only from the guard. It
    // takes both shotGuard and shotFlag; either one alone lets the hit through.
    auto a = MakeAttack(12);
    EXPECT_TRUE(AcceptAttack(v.status, v.param, v.record, *a));
    a->shotFlag = 1;
    EXPECT_FALSE(AcceptAttack(v.status, v.param, v.record, *a));
    v.status.shotGuard = 0;
    EXPECT_TRUE(AcceptAttack(v.status, v.param, v.record, *a));
}

TEST(AcceptAttack, DownHitsCountOnlyWhenAccepted)
{
    Victim v(2, Ground);
    v.status.recoveryLock = 1;
    auto a = MakeAttack(7);
    // Asserted, since the counter and the released lock checked next are effects of this
    // acceptance.
    ASSERT_TRUE(AcceptAttack(v.status, v.param, v.record, *a));
    EXPECT_EQ(v.status.downHits, 1);
    EXPECT_EQ(v.status.recoveryLock, 0);
    // Refused by mode or by owner: nothing changes.
    Victim w(0, Ground);
    w.status.recoveryLock = 1;
    EXPECT_FALSE(AcceptAttack(w.status, w.param, w.record, *a));
    Victim own(2, Ground);
    // Rule 8 would accept mode 2, so only the shared team 1 refuses this one, and downHits must
    // stay 0.
    auto mine = MakeAttack(8, 1);
    EXPECT_FALSE(AcceptAttack(own.status, own.param, own.record, *mine));
    EXPECT_EQ(own.status.downHits, 0);
    EXPECT_EQ(w.status.recoveryLock, 1);
}
