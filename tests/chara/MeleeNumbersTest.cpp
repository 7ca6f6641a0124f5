// The melee's numbers, each row's expected value taken from the rules: the damage and stun of a
// received hit (hit count cut, defence table, counter bonus, stun thresholds, heavy stun, launch
// and flying kinds), conditions, the hit effect's kind and place, the stun and recovery timers,
// the burst, mashing, landing damage, the knock-out and the recovery leap.
#include <gtest/gtest.h>

#include <cmath>

#include "arms/ItemList.h"
#include "chara/AttackData.h"
#include "chara/CharaGrappleAction.h"
#include "chara/MeleeCombatFixture.h"

namespace {

// Checks one body's side of the fight: body 1 is the victim in the tests, and expected numbers are
// compared with what the game code leaves in its status and scratch values. A row presets ratings
// or status after SetUp, fills an AttackData, hands it over through Hit and then steps frames with
// Pass. Table tests call TearDown and SetUp themselves at the head of each row, so no stun, item
// or effect of one row leaks into the next. Anything preset has to be written after that rebuild
// and before the hit.
class MeleeNumbers : public MeleeCombatFixture {
protected:
    void SetUp() override
    {
        MeleeCombatFixture::SetUp();
        // Body 1 stands alone, far from body 0, with ratings the rows set.
        Place(0, 100.0f, 200.0f, 1);
        // Bodies 2 and 3 are parked at the far right, so that body 1 at x 400 meets nobody by
        // chance while frames are stepped.
        Place(2, 700.0f, 120.0f, 0);
        Place(3, 760.0f, 300.0f, 0);
        Place(1, 400.0f, 200.0f, 0);
        // Losses are measured as 200 less the vitality left, so this start value and the 200 in
        // the expectations must change together.
        S(1).vitality = 200.0f;
        // Emptying the list here lets a test take the front effect as the one its own hit made.
        world.effects.clear();
    }
    // The cast is unchecked: it holds as long as the fixture's actions are CharaGrappleAction
    // objects. It opens the poison and fumble timers and the scratch values to the tests.
    CharaGrappleAction& Action(int i) { return *static_cast<CharaGrappleAction*>(cm->GetAction(i)); }
    void SetRatings(int defence, int recovery)
    {
        // These are indices into the game's tables, not factors. Defence 0 divides damage by 3 and
        // defence 7 by 1.8; recovery index n gives a lying time of 18 + 24 x n frames. Just body 1
        // is changed.
        cm->GetData(1)->param.ratings[kRatingDefence] = defence;
        cm->GetData(1)->param.ratings[kRatingRecovery] = recovery;
    }
    // An attack from team `owner` over the whole of body 1 (box x 380..420, y 140..200, z 182..217),
    // handed to its reaction with the hurt rectangle x 390..410, y 140..200.
    void Hit(AttackData& a, uint16_t owner = 0)
    {
        a.ownerTeam = owner;
        a.ownerSubBody = 0xFFFF;
        // An attack without an id gets a fresh one; one that has an id keeps it. The attack is
        // taken by reference, so the id and whatever the reaction writes into it, such as
        // counterHits, can be read by the caller afterwards.
        if (a.attackId == 0) a.attackId = AttackList::GetInstance()->NextId();
        const CharaStatus& s = S(1);
        // The default box is used when both x sides are 0. A test that sets its own x sides must
        // therefore fill the y and z sides as well, because this whole block is then skipped.
        if (a.x1 == 0.0f && a.x2 == 0.0f) {
            a.x1 = s.x - 20.0f, a.x2 = s.x + 20.0f, a.y1 = s.y - 60.0f, a.y2 = s.y;
            a.z1 = s.z - 18.0f, a.z2 = s.z + 17.0f;
        }
        // The status place is cut to whole numbers before the offsets are applied, giving a
        // rectangle 20 wide and 60 high that ends at the body's y.
        HitRect hurt{static_cast<int32_t>(s.x) - 10, static_cast<int32_t>(s.y) - 60, static_cast<int32_t>(s.x) + 10,
                     static_cast<int32_t>(s.y)};
        // The reaction is called directly, without putting the attack into the AttackList or
        // searching for an overlap. The hit thus arrives wherever the owner stands, and the boxes
        // matter for push direction and effect place.
        cm->GetAction(1)->ReceiveAttack(*cm->GetData(1), cm->MainRecords(), a, hurt);
    }
    // Passes until body 1 leaves `state`; the number of passes it stayed (n + 1 when it never left).
    int Stay(int state, int n)
    {
        // The state is looked at before each pass, so the result is the number of passes already
        // run: a body that stands up during the 40th pass gives 40. Callers choose n well above
        // the value they expect, 100 for 40 or 60 and 400 for up to 137.
        for (int f = 0; f < n; ++f) {
            if (S(1).state != state) return f;
            Pass();
        }
        return n + 1;
    }
    // Knocks body 1 down from standing: a launch with a small lift; returns when it lies.
    void KnockDown(float landing = 0.0f, uint16_t burst = 0, uint16_t mode = 0)
    {
        AttackData a;
        // The mode carried by the attack ends up as the victim's defenceMode. The press tests pass
        // 2, since a rule-7 hit is tried there on a body lying in that mode.
        a.victimDefenceMode = mode;
        a.damage = 1.0f;
        // With the defence table out of play the launch costs exactly 1 vitality, which later
        // expectations add as a fixed 1.
        a.ignoreDefence = 1;
        a.launch = 1;
        // No sideways speed: the body comes down where it stood, so a test can place another body
        // next to it by a fixed x.
        a.knockBackX = 0.0f;
        a.knockBackY = -3.0f;
        a.landingDamage = landing;
        a.burstPoints = burst;
        Hit(a);
        // A failed ASSERT_ returns from the function without a value, which is why this helper
        // must stay void. It ends the helper, not the calling test.
        ASSERT_EQ(S(1).state, kStateBlownAway);
        // The limit of 60 passes keeps a body that stays in the air from hanging the test; the
        // check below then reports it.
        for (int f = 0; f < 60 && S(1).state == kStateBlownAway; ++f) Pass();
        ASSERT_EQ(S(1).state, kStateDown);
    }
};

// ---- Reception: damage, stun and the reaction entered ----

struct ReceptionRow {
    const char* name;
    float damage;
    int16_t hitsBefore;    // hitsTaken before the hit (the hit adds one)
    int defence;           // defence rating index; -1 ignore-defence flag
    uint8_t raw;
    uint8_t attacking;     // the victim is attacking: a counter hit
    int16_t stunBefore;
    // Added to the damage on a counter hit but not to the stun: 10 with a bonus of 4 takes 14
    // vitality, while the stun is 10 + 5 = 15.
    float counterBonus;
    uint8_t heavy, launch, shot, noImmediate;
    // Picks the flight when launch is set: 0 gives state 31, 2 gives 32, 5 gives 35, 6 gives 36,
    // and 7 leaves the body in state 0.
    uint32_t flyingKind;
    float loss;            // vitality taken
    int16_t stun;          // stun after
    int32_t state;         // reaction state
};

// Stun is taken after the hit count cut but before the defence table: 12 at index 0 costs 12 / 3 =
// 4 vitality and still adds 12 stun. The cut is the new hit count less 2, so hitsBefore 3 makes a
// fourth hit and 10 becomes 8. A sum of 18 staggers and 36 flies. Two rows do not follow the plain
// sum: a body already at 18 that takes 2 is expected at 38 and flying, and a heavy hit at 40
// leaves the stun at 40.
const ReceptionRow kReception[] = {
    // name                          dmg  hits def raw att stun bonus hv  ln  sh  ni kind loss         stun st
    {"fourth hit takes two off",     10,  3,  -1, 0,  0,  0,   0,    0,  0,  0,  0, 0,   8.0f,        8,  28},
    {"third hit takes one off",      10,  2,  -1, 0,  0,  0,   0,    0,  0,  0,  0, 0,   9.0f,        9,  28},
    {"second hit whole",             10,  1,  -1, 0,  0,  0,   0,    0,  0,  0,  0, 0,   10.0f,       10, 28},
    {"no damage still takes one",    0,   0,  -1, 0,  0,  0,   0,    0,  0,  0,  0, 0,   1.0f,        1,  28},
    {"cut never below one",          2,   3,  -1, 0,  0,  0,   0,    0,  0,  0,  0, 0,   1.0f,        1,  28},
    {"defence index 0 divides by 3", 12,  0,  0,  0,  0,  0,   0,    0,  0,  0,  0, 0,   4.0f,        12, 28},
    {"defence index 2 by 2.5",       12,  0,  2,  0,  0,  0,   0,    0,  0,  0,  0, 0,   4.8f,        12, 28},
    {"defence index 5 by 2",         12,  0,  5,  0,  0,  0,   0,    0,  0,  0,  0, 0,   6.0f,        12, 28},
    {"defence index 7 by 1.8",       12,  0,  7,  0,  0,  0,   0,    0,  0,  0,  0, 0,   12.0f / 1.8f, 12, 28},
    {"defence never below one",      2,   0,  0,  0,  0,  0,   0,    0,  0,  0,  0, 0,   1.0f,        2,  28},
    {"raw damage skips defence",     12,  0,  0,  1,  0,  0,   0,    0,  0,  0,  0, 0,   12.0f,       12, 28},
    {"counter adds bonus and 5 stun", 10, 0,  -1, 0,  1,  0,   4,    0,  0,  0,  0, 0,   14.0f,       15, 28},
    {"counter stun makes a stagger", 14,  0,  -1, 0,  1,  0,   0,    0,  0,  0,  0, 0,   14.0f,       19, 29},
    {"no counter on a stunned body", 10,  0,  -1, 0,  1,  5,   4,    0,  0,  0,  0, 0,   10.0f,       15, 28},
    {"no counter from an object",    10,  0,  -1, 0,  1,  0,   4,    0,  0,  1,  0, 0,   10.0f,       10, 28},
    {"stun 17 and 3 staggers",       3,   0,  -1, 0,  0,  17,  0,    0,  0,  0,  0, 0,   3.0f,        20, 29},
    {"reaching 18 staggers",         18,  0,  -1, 0,  0,  0,   0,    0,  0,  0,  0, 0,   18.0f,       18, 29},
    {"stun 16 and 1 still reels",    1,   0,  -1, 0,  0,  16,  0,    0,  0,  0,  0, 0,   1.0f,        17, 28},
    {"stun reaching exactly 36 flies", 19, 0,  -1, 0,  0,  17,  0,    0,  0,  0,  0, 0,   19.0f,       36, 31},
    {"staggered body is sent flying", 2,  0,  -1, 0,  0,  18,  0,    0,  0,  0,  0, 0,   2.0f,        38, 31},
    {"heavy stun at 36 and more",    4,   0,  -1, 0,  0,  40,  0,    1,  0,  0,  0, 0,   4.0f,        40, 29},
    {"heavy stun from fresh",        4,   0,  -1, 0,  0,  0,   0,    1,  0,  0,  0, 0,   4.0f,        4,  29},
    {"launch always flies",          5,   0,  -1, 0,  0,  0,   0,    0,  1,  0,  0, 0,   5.0f,        5,  31},
    {"launch and kind 2 is thrown",  5,   0,  -1, 0,  0,  0,   0,    0,  1,  0,  0, 2,   5.0f,        5,  32},
    {"launch and kind 5 freezes",    5,   0,  -1, 0,  0,  0,   0,    0,  1,  0,  0, 5,   5.0f,        5,  35},
    {"launch and kind 6 is a block", 5,   0,  -1, 0,  0,  0,   0,    0,  1,  0,  0, 6,   5.0f,        5,  36},
    {"launch and kind 7 no reaction", 5,  0,  -1, 0,  0,  0,   0,    0,  1,  0,  0, 7,   5.0f,        5,  0},
    {"no immediate damage",          10,  0,  -1, 0,  0,  0,   0,    0,  0,  0,  1, 0,   0.0f,        10, 28},
};

// Walks the table with one hit per row and checks the vitality, stun, state and hit count, then
// the side effects of a counter hit, which are derived from the row instead of being listed in it.
TEST_F(MeleeNumbers, ReceptionDamageStunAndReaction)
{
    for (const ReceptionRow& r : kReception) {
        SCOPED_TRACE(r.name);
        // gtest runs SetUp and TearDown once per test, not per row. Tearing down first keeps the
        // calls paired: the first row closes gtest's SetUp, and gtest's final TearDown closes the
        // last row's.
        TearDown();
        SetUp();
        // A defence of -1 is no valid index. It means the ignore-defence flag, so the rating is
        // set to 0 and the flag does the work.
        SetRatings(r.defence < 0 ? 0 : r.defence, 0);
        CharaStatus& s = S(1);
        s.hitsTaken = r.hitsBefore;
        s.attacking = r.attacking;
        s.stun = r.stunBefore;
        AttackData a;
        a.damage = r.damage;
        a.ignoreDefence = r.defence < 0 ? 1 : 0;
        a.rawDamage = r.raw;
        a.counterBonus = r.counterBonus;
        a.heavyStun = r.heavy;
        a.launch = r.launch;
        a.shotFlag = r.shot;
        a.noImmediateDamage = r.noImmediate;
        a.flyingKind = r.flyingKind;
        a.knockBackX = 2.0f;
        a.knockBackY = -4.0f;
        Hit(a);
        EXPECT_NEAR(200.0f - S(1).vitality, r.loss, 1e-4f);
        EXPECT_EQ(S(1).stun, r.stun);
        EXPECT_EQ(S(1).state, r.state);
        // The row with damage 0 still loses 1 vitality through the minimum, yet its hit count must
        // stay at 0.
        EXPECT_EQ(S(1).hitsTaken, r.hitsBefore + (r.damage > 0.0f ? 1 : 0)) << "only a hit with damage counts";
        // With noImmediateDamage the loss is 0 while stun and reaction still come, so lastDamage
        // and damaged are compared in the other rows.
        if (r.noImmediate == 0) {
            EXPECT_NEAR(S(1).lastDamage, r.loss, 1e-4f);
            EXPECT_EQ(S(1).damaged, 1);
        }
        // A counter needs all three: the victim attacking, no stun on it before the hit, and an
        // attack that is no shot. The rows with stunBefore 5 and with the shot flag each break one
        // condition and expect plain damage.
        const bool counter = r.attacking != 0 && r.stunBefore == 0 && r.shot == 0;
        EXPECT_EQ(S(1).burstPoints, counter ? 8 : 0) << "a counter hit gives 8 burst points";
        EXPECT_EQ(ItemList::GetInstance()->Count(), counter ? 1 : 0) << "a counter hit drops an item";
        // The first slot holds 1 after a counter hit and 0xFFFF when it was left empty.
        EXPECT_EQ(a.counterHits[0], counter ? 1 : 0xFFFF);
    }
}

// ---- Conditions, items and burst points ----

struct ConditionRow {
    const char* name;
    CharaId victim;
    // The times the attack brings; 0 means that it does not carry the condition.
    uint16_t poisonTime, fumbleTime;
    int16_t poisonBefore, fumbleBefore;
    int16_t poisonAfter, fumbleAfter;
};

// The new time replaces the running one; it is neither added nor kept at the larger value. Poison
// 500 hit by 200 ends at 200, and 100 hit by 720 ends at 720. For the characters named in the rows
// the timer stays at 0.
const ConditionRow kConditions[] = {
    {"poison restarts at its time", CharaName::Qel, 720, 0, 100, 0, 720, 0},
    {"a shorter poison cuts a longer one", CharaName::Qel, 200, 0, 500, 0, 200, 0},
    {"poison from nothing", CharaName::Qel, 300, 0, 0, 0, 300, 0},
    {"character 19 is never poisoned", 19, 720, 0, 0, 0, 0, 0},
    {"character 16 is never poisoned", 16, 720, 0, 0, 0, 0, 0},
    {"fumble restarts at its time", CharaName::Qel, 0, 120, 0, 50, 0, 120},
    {"a shorter fumble cuts a longer one", CharaName::Qel, 0, 60, 0, 400, 0, 60},
    {"character 24 never fumbles", 24, 0, 120, 0, 0, 0, 0},
};

TEST_F(MeleeNumbers, PoisonAndFumbleRestartAtTheirTime)
{
    for (const ConditionRow& r : kConditions) {
        SCOPED_TRACE(r.name);
        TearDown();
        SetUp();
        // The character is swapped in the data after the body was set up, which is enough because
        // the immunity is looked up when the hit arrives.
        cm->GetData(1)->param.charaId = r.victim;
        Action(1).poisonTime = r.poisonBefore;
        Action(1).fumbleTime = r.fumbleBefore;
        AttackData a;
        a.damage = 1.0f;
        a.poisonTime = r.poisonTime;
        a.fumbleTime = r.fumbleTime;
        // Some rows start with a body that is already fumbling, and the next test shows that this
        // alone makes a hit a counter. The flag is set so that the rows deal with the timers
        // alone.
        a.counterProof = 1;
        Hit(a);
        EXPECT_EQ(Action(1).poisonTime, r.poisonAfter);
        EXPECT_EQ(Action(1).fumbleTime, r.fumbleAfter);
    }
}

// The attacking flag is left unset here: the running fumble timer is enough for a counter. The
// loss is 10 + 3 = 13, and the stun is 10 + 5 = 15, without the bonus.
TEST_F(MeleeNumbers, FumblingBodyTakesCounterHits)
{
    Action(1).fumbleTime = 50;
    AttackData a;
    a.damage = 10.0f;
    a.ignoreDefence = 1;
    a.counterBonus = 3.0f;
    Hit(a);
    EXPECT_NEAR(200.0f - S(1).vitality, 13.0f, 1e-4f);
    EXPECT_EQ(S(1).stun, 15);
}

TEST_F(MeleeNumbers, ItemsKnockedOutFlyForTheAttacker)
{
    struct Row {
        const char* name;
        uint8_t attacking, dropsItem, facing;
        uint16_t owner;
        int items;
        float vx, vy, dy, dz;  // the first item's speed and place relative to the body
        uint16_t burst;
    };
    // The item's speed comes from the attack's knock-back of (3, -4). A counter scales it by 1.2
    // and 1.5 to (3.6, -6), the drop flag by 1.4 both ways to (4.2, -5.6), and an attack facing
    // left turns the x speed round. The drop flag also starts the item 20 higher and 1 deeper. An
    // owner of 0xFFFF gets no item, but the 8 burst points are still counted.
    const Row rows[] = {
        {"counter item, attack facing right", 1, 0, 1, 2, 1, 3.0f * 1.2f, -4.0f * 1.5f, 0.0f, 0.0f, 8},
        {"counter item, attack facing left", 1, 0, 0, 2, 1, -3.0f * 1.2f, -4.0f * 1.5f, 0.0f, 0.0f, 8},
        {"counter without an owner drops none", 1, 0, 1, 0xFFFF, 0, 0, 0, 0, 0, 8},
        {"drop flag, facing right", 0, 1, 1, 2, 1, 3.0f * 1.4f, -4.0f * 1.4f, -20.0f, 1.0f, 4},
        {"drop flag, facing left", 0, 1, 0, 3, 1, -3.0f * 1.4f, -4.0f * 1.4f, -20.0f, 1.0f, 4},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TearDown();
        SetUp();
        S(1).attacking = r.attacking;
        AttackData a;
        a.damage = 1.0f;
        a.dropsItem = r.dropsItem;
        a.attackFacing = r.facing;
        a.knockBackX = 3.0f;
        a.knockBackY = -4.0f;
        Hit(a, r.owner);
        EXPECT_EQ(S(1).burstPoints, r.burst);
        ASSERT_EQ(ItemList::GetInstance()->Count(), r.items);
        // With no item expected there is nothing to read from the list; the burst points and the
        // count have been checked by now.
        if (r.items == 0) continue;
        const ItemDataClass* item = ItemList::GetInstance()->First();
        // The item is bound to the attacker's team, so the owner given to Hit must come back as
        // its target.
        EXPECT_EQ(item->target, r.owner);
        EXPECT_EQ(item->kind, ItemDataClass::kFivePoints);
        EXPECT_FLOAT_EQ(item->vx, r.vx);
        EXPECT_FLOAT_EQ(item->vy, r.vy);
        EXPECT_FLOAT_EQ(item->x, 400.0f);
        EXPECT_FLOAT_EQ(item->y, 200.0f + r.dy);
        EXPECT_FLOAT_EQ(item->z, 200.0f + r.dz);
    }
}

TEST_F(MeleeNumbers, BurstAtThirtyTwoPointsOnAFlyingReaction)
{
    struct Row {
        uint16_t before, given;
        uint8_t pending;
        uint16_t after;
    };
    // The threshold is met at exactly 32: 30 + 2 bursts, while 20 + 11 = 31 is kept. A burst
    // empties the counter instead of carrying the rest over, so 0 + 40 ends at 0 and not at 8.
    const Row rows[] = {{30, 2, 1, 0}, {31, 0, 0, 31}, {0, 40, 1, 0}, {20, 11, 0, 31}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.before + r.given);
        TearDown();
        SetUp();
        S(1).burstPoints = r.before;
        AttackData a;
        a.damage = 1.0f;
        // The launch brings the flying reaction on which a burst can happen; the row that starts
        // at 31 and is given nothing shows that flying alone does not cause one.
        a.launch = 1;
        a.burstPoints = r.given;
        a.knockBackY = -3.0f;
        Hit(a);
        EXPECT_EQ(S(1).burstPending, r.pending);
        EXPECT_EQ(S(1).burstPoints, r.after);
        bool mark = false;
        // The hit makes an effect of its own as well, so the whole list is searched for type 101
        // rather than its front.
        for (const auto& e : world.effects) mark = mark || e.type == 101;
        EXPECT_EQ(mark, r.pending != 0) << "effect 101 marks the burst";
    }
}

// The launch would send an unarmoured body flying, as the reception rows show. Here the body must
// keep standing, with the red tint as the visible answer and the full 10 taken.
TEST_F(MeleeNumbers, SuperArmourFlashesRedAndHolds)
{
    S(1).superArmour = 1;
    AttackData a;
    a.damage = 10.0f;
    a.ignoreDefence = 1;
    a.launch = 1;
    Hit(a);
    EXPECT_EQ(S(1).state, kStateStand);
    EXPECT_EQ(S(1).tintColour, 0xFF0000u);
    EXPECT_EQ(S(1).tintTimer, 21);
    EXPECT_NEAR(200.0f - S(1).vitality, 10.0f, 1e-4f) << "the damage is still taken";
}

// The count of 10000 lies far above the longest recovery used in these tests, 18 + 24 x 7 = 186
// frames. The extra lying time has to be wiped too, or the 50 frames preset here would still be
// waited out.
TEST_F(MeleeNumbers, InstantRecoveryFlag)
{
    AttackData a;
    a.damage = 1.0f;
    a.instantRecovery = 1;
    S(1).downExtra = 50;
    Hit(a);
    EXPECT_EQ(S(1).recoverCount, 10000);
    EXPECT_EQ(S(1).downExtra, 0);
}

// ---- The hit effect ----

TEST_F(MeleeNumbers, HitEffectKindAndPlace)
{
    struct Row {
        const char* name;
        uint16_t kind;
        float damage;
        float x1, x2, y1, y2;
        uint32_t rule;
        uint8_t facing;
        int expectKind;
        // Normally x and y are the middle of the attack box: x 395..425 gives 410, and y 150..170
        // gives 160, then 160 - 17 - 17 = 126. A box that spans the hurt rectangle on an axis uses
        // the rectangle's middle instead: 370..440 gives 400, not 405. The depth is the box's z2
        // plus e, 217 + 17 = 234; under rule 4 it is the body's z plus e, 200 + 17 = 217.
        float ex, ey, ez;
        uint8_t mirror;
    };
    // Body 1 at (400, 200, 200); hurt x 390..410, y 140..200; box z 182..217, so e = z2 - z = 17
    // (0 when the box spans the hurt rectangle's height); the effect goes to (x, y - e - 17, base + e).
    const Row rows[] = {
        {"kind 0 below 18 damage", 0, 17.9f, 395, 425, 150, 170, 0, 1, 0, 410.0f, 160.0f - 17.0f - 17.0f, 234.0f, 0},
        {"kind 0 at 18 damage is kind 1", 0, 18.0f, 395, 425, 150, 170, 0, 1, 1, 410.0f, 160.0f - 34.0f, 234.0f, 0},
        {"kind 2 stays", 2, 30.0f, 380, 400, 150, 170, 0, 0, 2, 390.0f, 160.0f - 34.0f, 234.0f, 1},
        {"box spanning the hurt x takes its middle", 0, 5.0f, 370, 440, 150, 170, 0, 1, 0, 400.0f, 126.0f, 234.0f, 0},
        {"box spanning the hurt y: no depth lift", 0, 5.0f, 395, 405, 100, 220, 0, 1, 0, 400.0f, 170.0f - 17.0f, 217.0f, 0},
        {"rule 4 bases the depth on the body", 0, 5.0f, 395, 405, 150, 170, 4, 1, 0, 400.0f, 126.0f, 217.0f, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TearDown();
        SetUp();
        AttackData a;
        a.damage = r.damage;
        a.effectKind = r.kind;
        // All six sides are given, since Hit fills in none of them once an x side is set.
        a.x1 = r.x1, a.x2 = r.x2, a.y1 = r.y1, a.y2 = r.y2, a.z1 = 182.0f, a.z2 = 217.0f;
        a.hitRule = r.rule;
        a.attackFacing = r.facing;
        Hit(a);
        // Must stop the test here, because front() on an empty list is undefined.
        ASSERT_FALSE(world.effects.empty());
        const auto& e = world.effects.front();
        EXPECT_EQ(e.type, r.expectKind);
        EXPECT_FLOAT_EQ(e.x, r.ex);
        EXPECT_FLOAT_EQ(e.y, r.ey);
        EXPECT_FLOAT_EQ(e.z, r.ez);
    }
}

// ---- Timers ----

TEST_F(MeleeNumbers, StunStatesLastFortyAndSixtyFramesAndTheStunIsForgottenTwentyLater)
{
    // Light and heavy stun share one course: the state runs out, the body stands, the hit count is
    // cleared at once, and the stun value lives on for a while. A further hit in that time
    // therefore adds to the old stun.
    struct Row {
        const char* name;
        uint8_t heavy;
        int32_t state;
        int frames;
    };
    const Row rows[] = {{"light stun", 0, kStateHitStun, 40}, {"heavy stun", 1, kStateHitStun2, 60}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TearDown();
        SetUp();
        AttackData a;
        a.damage = 5.0f;
        a.ignoreDefence = 1;
        a.heavyStun = r.heavy;
        a.attackFacing = 0;
        Hit(a);
        ASSERT_EQ(S(1).state, r.state);
        // Also proves that nothing else ends the stun early, since no input is given and no other
        // body is near.
        EXPECT_EQ(Stay(r.state, 100), r.frames);
        EXPECT_EQ(S(1).state, kStateStand);
        EXPECT_EQ(S(1).hitsTaken, 0);
        // The pass that stood the body up is the timer's first frame. The 18 passes below make it
        // 19, and the single pass after them is the 20th, which clears the value.
        EXPECT_EQ(S(1).stun, 5);
        // The clear timer of 20 starts with the frame that stands the body up.
        for (int f = 0; f < 18; ++f) Pass();
        EXPECT_EQ(S(1).stun, 5) << "still there on the 19th frame";
        Pass();
        EXPECT_EQ(S(1).stun, 0) << "forgotten on the 20th";
    }
}

TEST_F(MeleeNumbers, LightStunSlidesOneUnitOnEachOfTwoFrames)
{
    struct Row {
        uint8_t facing;
        float x1, x2;
        uint8_t pushFromCentre;
        float dx;
    };
    // Body 1 at x 400: an attack facing right pushes +1, left -1; from the centre, away from it.
    const Row rows[] = {{1, 380, 420, 0, 2.0f}, {0, 380, 420, 0, -2.0f}, {1, 300, 390, 1, 2.0f}, {0, 410, 500, 1, -2.0f}};
    // With pushFromCentre the side of the box decides: 300..390 has its middle at 345, left of the
    // body, and pushes it right by 2; 410..500 has its middle at 455 and pushes it left.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.dx);
        TearDown();
        SetUp();
        AttackData a;
        a.damage = 2.0f;
        a.attackFacing = r.facing;
        a.pushFromCentre = r.pushFromCentre;
        a.x1 = r.x1, a.x2 = r.x2, a.y1 = 140, a.y2 = 200, a.z1 = 182, a.z2 = 217;
        Hit(a);
        // More passes than the two that move the body, so a slide that went on would show as a
        // larger distance.
        for (int f = 0; f < 5; ++f) Pass();
        EXPECT_FLOAT_EQ(S(1).x, 400.0f + r.dx);
    }
}

TEST_F(MeleeNumbers, LyingTimeFollowsTheRecoveryRating)
{
    // r = 18 + 24 x the recovery index; after a burst the 120 extra frames start counting down on
    // the frame the recovery is reached, so the body is up 18 + 119 frames after it lay down.
    struct Row {
        int recovery;
        uint16_t burst;
        int lies;
    };
    // 18 + 24 x 1 = 42 and 18 + 24 x 3 = 90. The last row gives 40 burst points to the launch,
    // which passes 32 on a flying reaction and so bursts: 18 + 119 = 137.
    const Row rows[] = {{0, 0, 18}, {1, 0, 42}, {3, 0, 90}, {0, 40, 137}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.recovery * 1000 + r.burst);
        TearDown();
        SetUp();
        SetRatings(0, r.recovery);
        KnockDown(0.0f, r.burst);
        EXPECT_EQ(Stay(kStateDown, 400), r.lies);
        // The body gets up by way of kStateStep, not straight into standing, and the count returns
        // to -1, its idle value.
        EXPECT_EQ(S(1).state, kStateStep);
        EXPECT_EQ(S(1).recoverCount, -1);
    }
}

TEST_F(MeleeNumbers, MashingTakesTwelveOffPerButton)
{
    SetRatings(0, 3);  // 90 frames
    KnockDown();
    // Counted from 0, the total after each pass is 25, 26, 51, 52, 77, 78, 103. It goes past 90 on
    // the seventh pass, which is the fourth press. f is raised after that pass too, so it ends at
    // 7.
    int f = 0;
    // Both buttons newly pressed every other frame: 24 off per press pair plus the frame itself.
    for (; f < 200 && S(1).state == kStateDown; ++f) {
        // The empty word on odd frames releases the buttons. A button that is held is no new press
        // and would add nothing beyond the frame itself.
        const uint16_t w = (f % 2) == 0 ? static_cast<uint16_t>(kInputA | kInputB) : 0;
        Pass(0, w);
    }
    // Each two frames count 1 + 1 + 24 = 26: 90 is passed on the 7th frame pair's press.
    EXPECT_EQ(f, 7);
}

TEST_F(MeleeNumbers, MashingIsTakenBackInTheLastTwentyFiveFramesAfterAPress)
{
    // r = 90. One newly pressed button adds 12 (and the frame 1), taken back when r less the count
    // is below 26 after a press (downHits not 0), or whenever the recovery lock is set.
    struct Row {
        const char* name;
        int16_t count;
        uint16_t downHits;
        uint8_t lock;
        int16_t after;
    };
    // The limit is tested with the press already added: 50 + 13 = 63 leaves 27 of 90 and stands,
    // while 55 + 13 = 68 leaves 22, below 26, and loses its 12 again. The frame's own 1 stays in
    // both cases.
    const Row rows[] = {
        {"far from the end: counted", 50, 1, 0, 50 + 1 + 12},
        {"in the last 25 after a press: taken back", 55, 1, 0, 55 + 1},
        {"close to the end without a press: counted", 55, 0, 0, 55 + 1 + 12},
        {"locked: taken back", 10, 0, 1, 10 + 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TearDown();
        SetUp();
        SetRatings(0, 3);
        KnockDown();
        // Written after KnockDown, because falling and lying down set these values themselves.
        S(1).recoverCount = r.count;
        S(1).downHits = r.downHits;
        S(1).recoveryLock = r.lock;
        Pass(0, kInputA);
        // Were the body to get up, the count would be back at -1 and the comparison below would
        // say nothing about the press.
        ASSERT_EQ(S(1).state, kStateDown);
        EXPECT_EQ(S(1).recoverCount, r.after);
    }
}

TEST_F(MeleeNumbers, APressDealsSixLessThePressRatingAndAtLeastOne)
{
    // The press (B next to a lying body) hits on its frame 9 under rule 7: max(6 - rating 1, 1).
    struct Row {
        int rating;
        float damage;
    };
    // 6 - 4 = 2 and 6 - 5 = 1 follow the rating; 6 - 7 would be -1 and is raised to 1.
    for (const Row& r : {Row{0, 6.0f}, Row{4, 2.0f}, Row{5, 1.0f}, Row{7, 1.0f}}) {
        SCOPED_TRACE(r.rating);
        TearDown();
        SetUp();
        SetRatings(0, 7);  // lies long enough
        KnockDown(0.0f, 0, 2);
        ASSERT_EQ(S(1).defenceMode, 2);
        // Body 0 is put 20 to the left of the lying body and facing it, after the fall, so that B
        // starts a press instead of an ordinary attack.
        Place(0, 380.0f, 200.0f, 1);
        cm->GetData(0)->param.ratings[kRatingPress] = r.rating;
        // Read after the fall, so the launch's 1 is not counted as part of the press.
        const float before = S(1).vitality;
        Pass(kInputB);
        ASSERT_EQ(S(0).state, kStatePress);
        // Fourteen passes take the press beyond its hitting frame.
        for (int f = 0; f < 14; ++f) Pass();
        EXPECT_EQ(S(1).state, kStateDown);
        // Body 1 has defence index 0, which would turn 6 into 2. The whole 6 is expected, so a
        // rule-7 hit goes past the defence table.
        EXPECT_FLOAT_EQ(before - S(1).vitality, r.damage);
    }
}

TEST_F(MeleeNumbers, PressOnALyingBody)
{
    // A rule-7 hit on a body lying in defence mode 2: with r below 25 the recovery count moves by
    // r - 25; a hold time h sets it to r - h and locks the recovery; no knock-back y: the squash.
    struct Row {
        const char* name;
        int recovery;     // r = 18 + 24 x index
        uint16_t hold;
        int16_t before, after;
        uint8_t lock;
    };
    // In the first row 5 + 18 - 25 = -2, so the count has 20 frames to go instead of 13. With r =
    // 42 the count is left alone. A hold time overrides the old count: r 18 held for 10 gives 8,
    // and r 66 held for 30 gives 36, leaving exactly the hold time to run, with the lock stopping
    // mashing from shortening it.
    const Row rows[] = {
        {"r 18 stays down 7 longer", 0, 0, 5, 5 + 18 - 25, 0},
        {"r 42 is not kept down", 1, 0, 5, 5, 0},
        {"a hold time sets r - h", 0, 10, 5, 18 - 10, 1},
        {"a hold time on r 66", 2, 30, 5, 66 - 30, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TearDown();
        SetUp();
        SetRatings(0, r.recovery);
        KnockDown(0.0f, 0, 2);
        ASSERT_EQ(S(1).defenceMode, 2);
        // Set by hand so that the shift can be told from the frames already spent lying.
        S(1).recoverCount = r.before;
        AttackData a;
        a.damage = 12.0f;
        a.hitRule = 7;
        a.holdTime = r.hold;
        a.knockBackY = 0.0f;
        Hit(a);
        EXPECT_EQ(S(1).recoverCount, r.after);
        EXPECT_EQ(S(1).recoveryLock, r.lock);
        EXPECT_EQ(S(1).state, kStateDown);
        EXPECT_EQ(S(1).motionTimer, 1000) << "the squash";
        EXPECT_NEAR(200.0f - S(1).vitality, 1.0f + 12.0f, 1e-4f) << "the launch's 1, then rule 7's whole 12";
    }
}

TEST_F(MeleeNumbers, FlightBouncesOffAWallAtThreeQuartersSpeed)
{
    // The fixture's wall stands at x 800; body 1 flies right at 5 into it.
    Place(1, 760.0f, 200.0f, 0);
    AttackData a;
    a.damage = 1.0f;
    a.ignoreDefence = 1;
    a.launch = 1;
    a.attackFacing = 1;
    a.knockBackX = 5.0f;
    a.knockBackY = -6.0f;
    Hit(a);
    ASSERT_EQ(S(1).state, kStateBlownAway);
    // In this state scratch value 10 holds the sideways speed as a float, and 11 the vertical one.
    float vx = Action(1).ScratchFloat(10);
    // The loop stops on the first pass that leaves the speed not above 0, so the value compared is
    // the one set by the bounce. 40 units at 5 a frame take about 8 passes, well inside the limit.
    for (int f = 0; f < 30 && vx > 0.0f && S(1).state == kStateBlownAway; ++f) {
        Pass();
        vx = Action(1).ScratchFloat(10);
    }
    EXPECT_FLOAT_EQ(vx, 5.0f * -0.75f);
}

TEST_F(MeleeNumbers, AFallingBodyIsAnAttackOfItsWeight)
{
    // Two attacks a frame: (w + 14) x 3 that launches, and 2w + 8 under rule 7 for lying bodies.
    for (int16_t w : {int16_t{-1}, int16_t{0}, int16_t{1}}) {
        SCOPED_TRACE(w);
        TearDown();
        SetUp();
        cm->GetData(1)->param.weight = w;
        // The flag is what makes the flying body post attacks; it is set before the hit that
        // launches it.
        S(1).fallsAsAttack = 1;
        AttackData a;
        a.damage = 1.0f;
        a.launch = 1;
        a.knockBackY = -6.0f;
        Hit(a);
        ASSERT_EQ(S(1).state, kStateBlownAway);
        // The flight keeps the id of its attacks in scratch value 3. Both attacks of a frame share
        // it, and the loop below uses it to pass over anything else in the list.
        const uint16_t id = static_cast<uint16_t>(Action(1).scratch[3]);
        EXPECT_NE(id, 0);
        AttackList::GetInstance()->Clear();  // the entering frame's pair
        const uint16_t words[4] = {0, 0, 0, 0};
        // Simulate is used because it leaves the frame's attacks in the list to be read; they are
        // then cleared by hand.
        Simulate(words);
        float body = 0.0f, press = 0.0f;
        int n = 0;
        for (const AttackData* p = AttackList::GetInstance()->Head(); p != nullptr; p = p->next) {
            if (p->attackId != id) continue;
            ++n;
            // The two attacks differ in their rule: 7 marks the one for lying bodies. For weights
            // -1, 0 and 1 the launching one deals 39, 42 and 45, the other 6, 8 and 10.
            if (p->hitRule == 7)
                press = p->damage;
            else
                body = p->damage;
            EXPECT_EQ(p->strength, 3);
            EXPECT_FLOAT_EQ(p->counterBonus, 6.0f);
        }
        AttackList::GetInstance()->Clear();
        EXPECT_EQ(n, 2);
        EXPECT_FLOAT_EQ(body, (static_cast<float>(w) + 14.0f) * 3.0f);
        EXPECT_FLOAT_EQ(press, 2.0f * static_cast<float>(w) + 8.0f);
    }
}

TEST_F(MeleeNumbers, FrozenBodiesAreAttacksOfTheirWeight)
{
    // The ice flight (kind 5) posts (w + 14) x 2 that launches and 2w + 8 under rule 7 each frame in
    // the air; the ice block (kind 6) posts (w + 14) x 2 under rule 12 while not rising.
    for (int16_t w : {int16_t{-1}, int16_t{0}, int16_t{1}}) {
        SCOPED_TRACE(w);
        for (uint8_t kind : {uint8_t{5}, uint8_t{6}}) {
            SCOPED_TRACE(kind);
            TearDown();
            SetUp();
            cm->GetData(1)->param.weight = w;
            AttackData a;
            a.damage = 1.0f;
            a.launch = 1;
            a.flyingKind = kind;
            a.knockBackX = 0.0f;
            // The ice block posts nothing while rising, so it gets a small lift and soon starts to
            // fall; the ice flight posts while going up as well.
            a.knockBackY = kind == 5 ? -6.0f : -1.0f;
            a.landingDamage = 1.0f;
            Hit(a);
            ASSERT_EQ(S(1).state, kind == 5 ? kStateFrozen : kStateFrozen2);
            // The two frozen states keep the attack id in different scratch values, 2 for the
            // flight and 0 for the block.
            const uint16_t id = static_cast<uint16_t>(kind == 5 ? Action(1).scratch[2] : Action(1).scratch[0]);
            EXPECT_NE(id, 0);
            AttackList::GetInstance()->Clear();
            const uint16_t words[4] = {0, 0, 0, 0};
            float body = 0.0f, press = 0.0f;
            int n = 0, rule = -1;
            // Runs until the first frame that posts something and reads that frame alone, so n is
            // the number of attacks per frame. The limit of 40 ends a run in which none appear.
            for (int f = 0; f < 40 && n == 0; ++f) {
                Simulate(words);
                for (const AttackData* p = AttackList::GetInstance()->Head(); p != nullptr; p = p->next) {
                    if (p->attackId != id) continue;
                    ++n;
                    if (p->hitRule == 7) {
                        press = p->damage;
                    } else {
                        body = p->damage;
                        rule = p->hitRule;
                        EXPECT_EQ(p->launch, 1);
                    }
                    EXPECT_EQ(p->strength, 3);
                    EXPECT_FLOAT_EQ(p->counterBonus, 6.0f);
                }
                AttackList::GetInstance()->Clear();
            }
            // For weights -1, 0 and 1 the body attack deals 26, 28 and 30. The flight adds its
            // rule-7 partner, which the block does not have.
            EXPECT_EQ(n, kind == 5 ? 2 : 1);
            EXPECT_FLOAT_EQ(body, (static_cast<float>(w) + 14.0f) * 2.0f);
            if (kind == 5) {
                EXPECT_FLOAT_EQ(press, 2.0f * static_cast<float>(w) + 8.0f);
            } else {
                EXPECT_EQ(rule, 12);
            }
        }
    }
}

TEST_F(MeleeNumbers, ACarriedBodyRecoversThreeAFrame)
{
    struct Row {
        uint8_t lock;
        int16_t perFrame;
    };
    // The normal rate is 3 a frame; with the recovery lock set just the frame's own 1 is left.
    for (const Row& r : {Row{0, 3}, Row{1, 1}}) {
        SCOPED_TRACE(r.lock);
        TearDown();
        SetUp();
        SetRatings(0, 7);  // a long recovery: 186 frames
        CharaStatus& s = S(1);
        // The carried state is written by hand, without a lift, so the fields the lift would leave
        // behind are filled in too.
        s.state = kStateCarried;
        s.stateFrame = 5;
        s.recoverCount = 0;
        s.recoveryLock = r.lock;
        s.defenceMode = 1;
        s.airborne = 1;
        // Runs body 1 alone. A state number as the first argument enters that state, as the
        // knock-out test does; -1 lets the present one go on.
        cm->RunAction(-1, 1, -1);
        EXPECT_EQ(S(1).recoverCount, r.perFrame);
        cm->RunAction(-1, 1, -1);
        EXPECT_EQ(S(1).recoverCount, 2 * r.perFrame);
    }
}

TEST_F(MeleeNumbers, StandingThrowDamageAndLandingValue)
{
    // Damage max(6 - the thrower's attack rating, 1); landing value (w + 14) + 2w for the burden's
    // weight w; the thrown body loses the damage when it lands.
    struct Row {
        int attack;
        int16_t weight;
        int damage;
        float landing;
    };
    // Weight 1 gives 1 + 14 + 2 = 17 and weight -1 gives 13 - 2 = 11. Attack rating 7 would make
    // the damage -1, so it is raised to 1.
    for (const Row& r : {Row{0, 0, 6, 14.0f}, Row{3, 1, 3, 17.0f}, Row{7, -1, 1, 11.0f}}) {
        SCOPED_TRACE(r.attack);
        TearDown();
        SetUp();
        Place(0, 380.0f, 200.0f, 1);
        cm->GetData(0)->param.ratings[kRatingAttack] = r.attack;
        cm->GetData(1)->param.weight = r.weight;
        SetRatings(0, 7);
        // Both ends of the carry are set by hand: the thrower's carried value names body 1, and
        // body 1 is in the carried state.
        S(0).carried = 1;
        S(1).state = kStateCarried;
        S(1).stateFrame = 3;
        S(1).defenceMode = 0;  // as from the lift's fifth frame on
        S(1).airborne = 1;
        S(1).recoverCount = 0;
        // Together with recovery index 7 this keeps the burden from breaking free before it is
        // thrown.
        S(1).downExtra = 300;
        Pass();
        Pass(kInputA);
        ASSERT_EQ(S(0).state, kStateCarryThrow);
        ASSERT_TRUE(RunUntil(1, kStateThrown, 12));
        // The thrown state keeps the damage as a whole number in scratch value 0 and the landing
        // value as a float in 12.
        EXPECT_EQ(Action(1).scratch[0], r.damage);
        EXPECT_FLOAT_EQ(Action(1).ScratchFloat(12), r.landing);
        const float before = S(1).vitality;
        ASSERT_TRUE(RunUntil(1, kStateDown, 150));
        // The loss equals the damage alone. The landing value is not taken from the thrown body,
        // and its defence index 0 does not divide the damage.
        EXPECT_FLOAT_EQ(before - S(1).vitality, static_cast<float>(r.damage));
    }
}

TEST_F(MeleeNumbers, IceBlockBreaksOutAfterTheRecoveryAndNinety)
{
    // r = 18 + 24 x the recovery index + 90, counted on the ground from a running recovery count.
    int frames[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
        TearDown();
        SetUp();
        SetRatings(0, k);
        // Starts the count at once. At -1 it would wait for a button press, as the next test
        // shows, and the block would not break in the counted time.
        S(1).recoverCount = 0;
        AttackData a;
        a.damage = 1.0f;
        a.launch = 1;
        a.flyingKind = 6;
        a.knockBackX = 0.0f;
        a.knockBackY = -1.0f;
        Hit(a);
        ASSERT_EQ(S(1).state, kStateFrozen2);
        int f = 0;
        while (S(1).state == kStateFrozen2 && f < 400) {
            Pass();
            ++f;
        }
        EXPECT_EQ(S(1).state, 11) << "the immune leap";
        frames[k] = f;
    }
    // Comparing two recovery indices cancels the few frames spent in the air, so one step must be
    // exactly 24. The full length, 18 + 90 = 108, is checked with room for those frames.
    EXPECT_EQ(frames[1] - frames[0], 24);
    EXPECT_NEAR(frames[0], 108, 2);
}

TEST_F(MeleeNumbers, IceBlockLandsSlidingAtSixtyFiveHundredthsAndCountsPressesOnTheGround)
{
    // A block thrown up lands with vy 0 and slides on at 0.65 of its speed.
    AttackData a;
    a.damage = 1.0f;
    a.launch = 1;
    a.flyingKind = 6;
    a.attackFacing = 1;
    a.knockBackX = 2.0f;
    a.knockBackY = -2.0f;
    S(1).recoverCount = -1;
    Hit(a);
    ASSERT_EQ(S(1).state, kStateFrozen2);
    float before = Action(1).ScratchFloat(10);
    EXPECT_FLOAT_EQ(before, 2.0f);
    int f = 0;
    for (; f < 60 && S(1).airborne != 0; ++f) {
        // Taken before each pass, so after the loop it is the speed of the last airborne frame, to
        // be compared with the slide that follows the landing.
        before = Action(1).ScratchFloat(10);
        Pass();
    }
    ASSERT_EQ(S(1).airborne, 0);
    ASSERT_EQ(S(1).state, kStateFrozen2);
    EXPECT_FLOAT_EQ(before, 2.0f) << "no drag in the air";
    EXPECT_FLOAT_EQ(Action(1).ScratchFloat(10), 2.0f * 0.65f);
    EXPECT_FLOAT_EQ(Action(1).ScratchFloat(11), 0.0f);
    // Frozen from idle, the count waits for a press: one gives 11, a frame 1, a further press 12.
    EXPECT_EQ(S(1).recoverCount, -1);
    // From the idle -1 a press of one button leads to 11, which is -1 + 12 without the frame's own
    // 1. From then on each pass adds 1.
    Pass(0, kInputA);
    EXPECT_EQ(S(1).recoverCount, 11);
    Pass();
    EXPECT_EQ(S(1).recoverCount, 12);
    Pass(0, kInputB);
    EXPECT_EQ(S(1).recoverCount, 12 + 1 + 12);
    // Both buttons are released for one pass, which counts 1 and makes 26, so that the next word
    // holds two new presses. The total of 51 is still below 108, the shortest recovery of a block,
    // so the body stays frozen.
    Pass();
    Pass(0, kInputA | kInputB);
    EXPECT_EQ(S(1).recoverCount, 26 + 1 + 24) << "both buttons newly pressed";
    EXPECT_EQ(S(1).state, kStateFrozen2);
}

TEST_F(MeleeNumbers, LandingValueHurtsThroughTheDefenceTable)
{
    struct Row {
        int defence;
        float landing, loss;
    };
    // 12 at index 0 gives 12 / 3 = 4 and at index 5 gives 12 / 2 = 6. 2 / 3 would be below one and
    // is raised to 1.
    const Row rows[] = {{0, 12.0f, 4.0f}, {5, 12.0f, 6.0f}, {0, 2.0f, 1.0f}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.defence);
        TearDown();
        SetUp();
        SetRatings(r.defence, 0);
        KnockDown(r.landing);
        EXPECT_NEAR(200.0f - S(1).vitality, 1.0f + r.loss, 1e-4f) << "the launch's 1, then the landing";
    }
}

TEST_F(MeleeNumbers, BounceOnceAtTheGivenSpeedAndSpinFast)
{
    AttackData a;
    a.damage = 1.0f;
    a.launch = 1;
    a.knockBackY = -3.0f;
    a.bounceSpeed = -6.5f;
    Hit(a);
    int bounced = 0;
    float vy = 0.0f;
    for (int f = 0; f < 120 && S(1).state == kStateBlownAway; ++f) {
        const int16_t before = S(1).stateFrame;
        Pass();
        // A bounce stays in the same state but starts it anew, so it is seen as the state frame
        // falling back to 0. Asking for a frame above 0 before the pass keeps the first frame of
        // the flight from counting.
        if (S(1).state == kStateBlownAway && S(1).stateFrame == 0 && before > 0) {
            ++bounced;
            // Read on the very pass of the bounce, before gravity changes the speed again.
            vy = Action(1).ScratchFloat(11);
            EXPECT_EQ(Action(1).scratch[0], 3) << "the bounce spins fast";
            EXPECT_EQ(S(1).recoverCount, -1 + 30) << "the idle recovery count plus 30";
        }
    }
    EXPECT_EQ(bounced, 1);
    EXPECT_FLOAT_EQ(vy, -6.5f);
    EXPECT_EQ(S(1).state, kStateDown);
}

TEST_F(MeleeNumbers, KnockOutFadesDropsFiveItemsAtTenAndLeavesAtTwenty)
{
    S(1).vitality = 0.5f;
    // The dropped items go to the team that hit last, so each of them must have 2 as its target.
    S(1).lastAttackerTeam = 2;
    cm->RunAction(kStateKnockedOut, 1, -1);
    ASSERT_EQ(S(1).state, kStateKnockedOut);
    EXPECT_EQ(S(1).defenceMode, 1);
    for (int f = 1; f <= 20; ++f) {
        Pass();
        SCOPED_TRACE(f);
        if (f <= 19) {
            // The top byte of the colour is the opacity, which loses 10 a pass: 245 after the
            // first and 65 after the 19th.
            EXPECT_EQ(S(1).colour >> 24, static_cast<uint32_t>(255 - 10 * f));
            // Entering the state already ran its first frame, so the ninth pass is frame 10, where
            // the five items appear. In the same way the body goes inactive on pass 19, which is
            // frame 20.
            EXPECT_EQ(ItemList::GetInstance()->Count(), f < 9 ? 0 : 5);
            EXPECT_EQ(S(1).active, f < 19 ? 1 : 0);
        }
    }
    // The knocked-out body is moved far away from the field as it leaves.
    EXPECT_FLOAT_EQ(S(1).y, -10000.0f);
    int statUp = 0;
    for (const ItemDataClass* i = ItemList::GetInstance()->First(); i != nullptr; i = i->next) {
        EXPECT_EQ(i->target, 2);
        statUp += i->kind == ItemDataClass::kStatUp ? 1 : 0;
    }
    // One of the five items is the stat-up kind.
    EXPECT_EQ(statUp, 1);
}

TEST_F(MeleeNumbers, RecoveryLeapIsImmuneForTwentyFrames)
{
    S(1).y = -100.0f;  // high above the floor: the leap lasts
    S(1).airborne = 1;
    cm->RunAction(11, 1, -1);
    ASSERT_EQ(S(1).state, 11);
    EXPECT_EQ(S(1).defenceMode, 4);
    EXPECT_EQ(S(1).tintColour, 0xFFFFFFu);
    EXPECT_EQ(S(1).tintTimer, 29) << "30, less the entering frame's tick";
    EXPECT_EQ(Action(1).attackAllowed, 0);
    // These 19 passes reach frame 19, still in defence mode 4. The next one ends the immunity and
    // allows attacks again in the same frame.
    for (int f = 1; f < 20; ++f) Pass();
    EXPECT_EQ(S(1).defenceMode, 4) << "frame 19";
    Pass();
    EXPECT_EQ(S(1).defenceMode, 0) << "frame 20";
    EXPECT_EQ(Action(1).attackAllowed, 1);
}

}  // namespace
