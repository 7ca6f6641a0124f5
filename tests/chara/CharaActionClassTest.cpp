// The shared behaviour pieces: command checks from input histories, level tables, pending damage,
// the score chain, the default upkeep and the ledge checks.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "arms/ArmsDataClass.h"
#include "arms/ArmsList.h"
#include "chara/CharaActionClass.h"
#include "chara/CharaData.h"
#include "chara/FakeCharaWorld.h"

namespace {

// The short names let a history read as a row of buttons; several buttons in one frame are joined
// with |, so {R | D, D, R} is right with down now, down one frame ago, and right two frames ago.
constexpr uint16_t U = kInputUp, D = kInputDown, L = kInputLeft, R = kInputRight;
constexpr uint16_t B = kInputB, A = kInputA, J = kInputJump, DASH = kInputDash;

// A history with the given entries, newest first; the rest empty.
struct History {
    // Zero filling makes frames not listed read as no button. That matters for press checks: in
    // {J} the frame before is 0, so J counts as newly pressed, while {J, J} is held. The
    // constructor copies without a bounds check, so a list must not have more than
    // kInputHistorySize entries.
    uint16_t h[kInputHistorySize] = {};
    History(std::initializer_list<uint16_t> entries)
    {
        int i = 0;
        for (uint16_t e : entries) h[i++] = e;
    }
};

struct RunCase {
    const char* name;
    uint8_t facing;
    int state;
    // The list refers to elements stored elsewhere. Their lifetime is tied to the local table that
    // the braces fill, so a case must not be copied out and used after that table is gone.
    std::initializer_list<uint16_t> history;
    int expected;
};

// A double tap needs forward in the newest entry, then at least one frame without it, then forward
// again. The older tap may sit at index 9 (eight empty frames between) but not at index 10. Up or
// down in the gap is harmless, while the opposite direction breaks the tap. Asking with state 3
// returns 3 even with no input.
TEST(CharaCommandChecks, RunNeedsForwardDashOrADoubleTap)
{
    const RunCase cases[] = {
        {"asked run stays a run", 1, 3, {}, 3},
        {"forward not held", 1, 0, {0, R, 0, R}, -1},
        {"dash with forward", 1, 0, {R | DASH}, 3},
        {"dash without forward", 1, 0, {L | DASH}, -1},
        {"double tap right", 1, 0, {R, 0, R}, 3},
        {"double tap left facing left", 0, 0, {L, 0, L}, 3},
        {"up in the gap is allowed", 1, 0, {R, U, R}, 3},
        {"down in the gap is allowed", 1, 0, {R | D, D, R}, 3},
        {"left in the gap breaks it", 1, 0, {R, L, R}, -1},
        {"held forward is no tap", 1, 0, {R, R, R, R}, -1},
        {"first tap within nine frames", 1, 0, {R, 0, 0, 0, 0, 0, 0, 0, 0, R}, 3},
        {"first tap too old", 1, 0, {R, 0, 0, 0, 0, 0, 0, 0, 0, 0, R}, -1},
        {"tap backwards does not count", 1, 0, {R, 0, L}, -1},
    };
    for (const RunCase& c : cases) {
        CharaStatus s;
        // Facing decides which button is forward: 1 makes it right, 0 makes it left. It has to be
        // set before the check, since the same history gives another answer for the other facing.
        s.facing = c.facing;
        History h(c.history);
        EXPECT_EQ(CharaActionClass::CheckRun(s, h.h, c.state), c.expected) << c.name;
    }
}

TEST(CharaCommandChecks, WalkOnAnyDirection)
{
    CharaStatus s;
    // One status with its default facing serves for the four directions, so walking does not
    // depend on where the body looks. The temporary History lives until the end of the full
    // expression, long enough for the check to read the array.
    for (uint16_t d : {U, D, L, R, static_cast<uint16_t>(U | R)}) EXPECT_EQ(CharaActionClass::CheckWalk(s, History{d}.h), 1);
    EXPECT_EQ(CharaActionClass::CheckWalk(s, History{static_cast<uint16_t>(A | J)}.h), -1);
}

// cancel goes in as the third argument of CheckJump, jumpCancel is set on the action and
// stateFrame on the status; a case fails or passes by the three together.
struct JumpCase {
    const char* name;
    int cancel;
    uint8_t jumpCancel;
    int16_t stateFrame;
    std::initializer_list<uint16_t> history;
    int expected;
};

// With cancel 0, a fresh jump press or A and B together gives 5, where both presses must lie in
// the three newest frames: in {A | B, A | B, A | B, B} the press of B is at index 3 and too old.
// With cancel 1 and jumpCancel 0, the jump button is refused, and A with B passes at stateFrame 3
// but not at 4. With jumpCancel 1 the jump button passes at frame 4, yet not at 2.
TEST(CharaCommandChecks, JumpNormalAndStrictForms)
{
    const JumpCase cases[] = {
        {"jump newly pressed", 0, 0, 0, {J}, 5},
        {"jump held is no press", 0, 0, 0, {J, J}, -1},
        {"A and B together", 0, 0, 0, {A | B}, 5},
        {"A then B within three frames", 0, 0, 0, {A | B, A, 0}, 5},
        {"B pressed three frames ago is too old", 0, 0, 0, {A | B, A | B, A | B, B}, -1},
        {"A alone", 0, 0, 0, {A}, -1},
        {"cancel: jump button refused", 1, 0, 0, {J}, -1},
        {"cancel: A and B early", 1, 0, 3, {A | B}, 5},
        {"cancel: A and B late", 1, 0, 4, {A | B}, -1},
        {"cancel allowed late: jump button", 1, 1, 4, {J}, 5},
        {"cancel allowed but early: jump refused", 1, 1, 2, {J}, -1},
    };
    for (const JumpCase& c : cases) {
        // A new action for each case keeps a jumpCancel of 1 from leaking into the next row.
        CharaActionClass a;
        a.jumpCancel = c.jumpCancel;
        CharaStatus s;
        s.stateFrame = c.stateFrame;
        History h(c.history);
        EXPECT_EQ(a.CheckJump(s, h.h, c.cancel), c.expected) << c.name;
    }
    CharaActionClass a;
    // noJump outranks the input: the same history gives 5 in the first row of the table.
    a.noJump = 1;
    CharaStatus s;
    EXPECT_EQ(a.CheckJump(s, History{J}.h, 0), -1);
}

struct AttackCase {
    const char* name;
    int state;
    uint8_t airborne;
    int weapon;  // 0 none, 1 light, 2 heavy
    bool carrying;
    int expectA, expectB;
};

// The held thing is looked at together with airborne, and the state picks the running attacks 13
// and 17 for both 3 and 4. While a body is carried, A and B lead to the same state, 41 on the
// ground and 42 in the air.
TEST(CharaCommandChecks, AttacksByPlaceAndWhatIsHeld)
{
    const AttackCase cases[] = {
        {"stand", 0, 0, 0, false, 12, 16},
        {"run", 3, 0, 0, false, 13, 17},
        {"run stop", 4, 0, 0, false, 13, 17},
        {"light weapon", 0, 0, 1, false, 45, 52},
        {"heavy weapon", 0, 0, 2, false, 47, 54},
        {"carrying", 1, 0, 0, true, 41, 41},
        {"air", 6, 1, 0, false, 21, 22},
        {"air light weapon", 6, 1, 1, false, 46, 55},
        {"air heavy weapon", 6, 1, 2, false, 48, 53},
        {"air carrying", 6, 1, 0, true, 42, 42},
    };
    for (const AttackCase& c : cases) {
        CharaData rec;
        CharaActionClass a;
        a.attackAllowed = 1;
        rec.status.state = c.state;
        rec.status.airborne = c.airborne;
        // carried holds the index of the carried body, and -1 stands for none, so 0 would be a
        // real index.
        rec.status.carried = c.carrying ? 2 : -1;
        if (c.weapon != 0) {
            rec.heldArms = new ArmsDataClass;
            rec.heldArms->heavy = c.weapon == 2 ? 1 : 0;
        }
        EXPECT_EQ(a.CheckAttackA(rec, rec.status, History{A}.h), c.expectA) << c.name;
        // B is pressed one frame ago here and A in the newest frame above, which shows that a
        // press is still answered a little after it was made.
        EXPECT_EQ(a.CheckAttackB(rec, rec.status, History{0, B}.h), c.expectB) << c.name;
    }
    CharaData rec;
    CharaActionClass a;
    EXPECT_EQ(a.CheckAttackA(rec, rec.status, History{A}.h), -1) << "attacks not allowed";
    // From here on a single condition is wrong at a time. Attacks are allowed first, so that the
    // next -1 comes from attackLock; the lock is then lifted, so that the last -1 comes from the
    // age of the press, at index 3.
    a.attackAllowed = 1;
    rec.status.attackLock = 1;
    EXPECT_EQ(a.CheckAttackA(rec, rec.status, History{A}.h), -1) << "hit lock";
    rec.status.attackLock = 0;
    EXPECT_EQ(a.CheckAttackA(rec, rec.status, History{A, A, A, A, 0}.h), -1) << "pressed too long ago";
}

TEST(CharaCommandChecks, PickUpTakesTheWeaponAtTheFeet)
{
    ArmsList* list = ArmsList::GetInstance();
    // The weapon list is shared by the whole program, so weapons left by another test could
    // otherwise be found at the feet.
    list->Clear();
    auto* weapon = new ArmsDataClass;
    weapon->x = 105.0f;
    weapon->y = 200.0f;
    weapon->z = 50.0f;
    list->Add(weapon);
    CharaData rec;
    CharaActionClass a;
    rec.status.x = 100.0f;
    rec.status.y = 200.0f;
    rec.status.z = 50.0f;
    // The refusals have to come before the success, because a successful pick-up takes the weapon
    // out of the list and leaves nothing for a later check to find.
    EXPECT_EQ(a.CheckPickUp(rec, History{A, A}.h), -1) << "A held, not pressed";
    rec.status.airborne = 1;
    EXPECT_EQ(a.CheckPickUp(rec, History{A}.h), -1) << "in the air";
    rec.status.airborne = 0;
    EXPECT_EQ(a.CheckPickUp(rec, History{B}.h), 43);
    EXPECT_EQ(rec.heldArms, weapon);
    EXPECT_EQ(weapon->held, 1);
    EXPECT_EQ(list->Count(), 0);
    EXPECT_EQ(a.CheckPickUp(rec, History{B}.h), -1) << "hands full";
}

// ---- Level tables ----

struct LevelCase {
    int rating;
    uint16_t stat;
    uint16_t boost;
    // The fourth argument of GetAttackPower is 0 for the first column and 1 for the second; the
    // second is two lower in each row.
    int attackFlag0, attackFlag1;  // base 0
    float damageRate;               // of 10
    float defenceRate;              // of 30
    float throwSpeed;               // weight 0
};

// The index is rating minus boost minus stat, not below 0, and a lower index is stronger. Rating 3
// with boost 1 and stat 1 gives index 1: 10 damage becomes 17.5, and 30 is divided by 2.75.
TEST(CharaLevelTables, IndexFromRatingBoostAndStat)
{
    const LevelCase cases[] = {
        {0, 0, 0, 15, 13, 20.0f, 10.0f, 12.5f},
        {3, 0, 0, 9, 7, 12.5f, 30.0f / 2.3f, 7.5f},
        {3, 3, 0, 15, 13, 20.0f, 10.0f, 12.5f},
        {3, 1, 1, 13, 11, 17.5f, 30.0f / 2.75f, 11.0f},  // 3 - 1 - 1 = index 1
        {7, 0, 0, 5, 3, 5.0f, 30.0f / 1.8f, 4.5f},
        {9, 0, 0, 4, 2, 5.0f, 30.0f / 1.8f, 3.0f},  // index 9: +2, rates held at index 7
        {2, 5, 0, 15, 13, 20.0f, 10.0f, 12.5f},    // negative index raised to 0
    };
    for (const LevelCase& c : cases) {
        CharaActionClass a;
        a.levelBoost = c.boost;
        CharaStatus s;
        // Giving all stats the same value makes a row hold whichever stat a getter looks at. The
        // separate stats are told apart in the next test.
        for (uint16_t& st : s.stats) st = c.stat;
        EXPECT_EQ(a.GetAttackPower(c.rating, s, 0, 0), c.attackFlag0) << c.rating << "/" << c.stat;
        EXPECT_EQ(a.GetAttackPower(c.rating, s, 0, 1), c.attackFlag1) << c.rating << "/" << c.stat;
        EXPECT_FLOAT_EQ(a.GetDamageRate(c.rating, s, 10.0f), c.damageRate) << c.rating << "/" << c.stat;
        EXPECT_FLOAT_EQ(a.GetDefenceRate(c.rating, s, 30.0f), c.defenceRate) << c.rating << "/" << c.stat;
        EXPECT_FLOAT_EQ(a.GetThrowSpeed(c.rating, &s, 0), c.throwSpeed) << c.rating << "/" << c.stat;
    }
}

TEST(CharaLevelTables, EdgesOfDefenceAndThrow)
{
    CharaActionClass a;
    CharaStatus s;
    EXPECT_EQ(a.GetDefenceRate(0, s, 0.0f), 1.0f);
    // At index 0 the defence divisor is 3, so 2.0 would come to 0.67; the result is held at 1.0
    // from below, and an input of 0 gives 1.0 as well.
    EXPECT_EQ(a.GetDefenceRate(0, s, 2.0f), 1.0f);
    // k = index - weight + 3: below 0 or above 10 gives 3.0.
    EXPECT_EQ(a.GetThrowSpeed(0, &s, 4), 3.0f);
    // Here k is 0 - 3 + 3 = 0, the strongest throw. The next line reaches the other end with 8 - 1
    // + 3 = 10.
    EXPECT_EQ(a.GetThrowSpeed(0, &s, 3), 21.0f);
    EXPECT_EQ(a.GetThrowSpeed(8, &s, 1), 4.5f);
    EXPECT_EQ(a.GetThrowSpeed(8, &s, 0), 3.0f);
    // Without a status no stat counts.
    s.stats[1] = 2;
    EXPECT_EQ(a.GetThrowSpeed(2, nullptr, 0), 9.0f);
    // With the status, stats[1] = 2 lowers the index from 2 to 0, so k falls from 5 to 3 and the
    // speed rises from 9.0 to 12.5.
    EXPECT_EQ(a.GetThrowSpeed(2, &s, 0), 12.5f);
    EXPECT_EQ(a.GetLevelIndex(1, 4, s), 2);
    EXPECT_EQ(a.GetLevelIndex(2, 4, s), 4);
}

// ---- Pending damage and the score chain ----

int SegmentCount(const CharaStatus& s)
{
    int n = 0;
    for (const DamageGaugeSegment* g = s.damageGauge; g != nullptr; g = g->next) ++n;
    return n;
}

TEST(CharaDamageGauge, SegmentsWaitForAQuietStateThenDrain)
{
    CharaData rec;
    rec.status.vitality = 100.0f;
    rec.status.state = 31;  // flying after a hit
    // Segments are appended at the tail: the first one, 3.0, stays at the head and drains first.
    // Parity alternates along the list.
    CharaActionClass::AddDamageGauge(rec.status, 3.0f);
    CharaActionClass::AddDamageGauge(rec.status, 2.0f);
    ASSERT_EQ(SegmentCount(rec.status), 2);
    EXPECT_EQ(rec.status.damageGauge->parity, 1);
    EXPECT_EQ(rec.status.damageGauge->next->parity, 0);
    CharaStatus s;
    for (int i = 0; i < 100; ++i) {
        // The drain takes the record and a snapshot of it, so the snapshot is fetched again in
        // each frame; an old one would show the state before the last change.
        rec.GetStatus(s);
        CharaActionClass::DrainDamageGauge(rec, s);
    }
    EXPECT_EQ(rec.status.damageGauge->delay, 60) << "nothing counts before the body stands";
    rec.status.state = 0;
    // 59 quiet frames run the delay of 60 down without touching the amount. The first point goes
    // on the 60th.
    for (int i = 0; i < 59; ++i) {
        rec.GetStatus(s);
        CharaActionClass::DrainDamageGauge(rec, s);
    }
    EXPECT_EQ(rec.status.damageGauge->amount, 3.0f);
    int frames = 0;
    // The limit of 100 turns a gauge that does not empty into a failed count instead of an endless
    // loop.
    while (rec.status.damageGauge != nullptr && frames < 100) {
        rec.GetStatus(s);
        CharaActionClass::DrainDamageGauge(rec, s);
        ++frames;
    }
    // 3 frames for the first segment, then the second drains on (its delay ran alongside).
    EXPECT_EQ(frames, 5);
}

TEST(CharaDamageGauge, OvershootBelowZeroIsTrimmed)
{
    CharaStatus s;
    s.vitality = -3.0f;
    CharaActionClass::AddDamageGauge(s, 5.0f);
    ASSERT_NE(s.damageGauge, nullptr);
    EXPECT_EQ(s.damageGauge->amount, 2.0f);
    // With vitality at -3, a segment of 5 keeps 5 - 3 = 2, but one of 2 would be 2 - 3 = -1 and is
    // not added.
    CharaActionClass::AddDamageGauge(s, 2.0f);
    EXPECT_EQ(SegmentCount(s), 1) << "a segment wholly below zero is dropped";
    // The test frees the segment itself; one delete is enough because the list has just been
    // counted as one long.
    delete s.damageGauge;
}

TEST(CharaScoreChain, ChainsWithinFortyFramesAndResetsAtOneTwenty)
{
    CharaData rec;
    CharaStatus s;
    rec.status.pendingPoints = 10;
    rec.GetStatus(s);
    CharaActionClass::UpdateScoreChain(rec, s);
    EXPECT_EQ(rec.status.chainPoints, 10);
    for (int i = 0; i < 10; ++i) {
        rec.GetStatus(s);
        CharaActionClass::UpdateScoreChain(rec, s);
    }
    rec.status.pendingPoints = -5;
    rec.GetStatus(s);
    CharaActionClass::UpdateScoreChain(rec, s);
    // A change of sign starts a new chain: the value is -5 and not 10 - 5, although the total in
    // points does go from 10 to 5.
    EXPECT_EQ(rec.status.chainPoints, -5);
    EXPECT_EQ(rec.status.points, 5);
    rec.status.pendingPoints = -5;
    rec.GetStatus(s);
    CharaActionClass::UpdateScoreChain(rec, s);
    EXPECT_EQ(rec.status.chainPoints, -10);
    // The update that took the last points left the timer at 1, so 118 idle frames bring it to
    // 119, one short of the reset at 120.
    for (int i = 0; i < 118; ++i) {
        rec.GetStatus(s);
        CharaActionClass::UpdateScoreChain(rec, s);
    }
    EXPECT_EQ(rec.status.chainTimer, 119);
    rec.GetStatus(s);
    CharaActionClass::UpdateScoreChain(rec, s);
    EXPECT_EQ(rec.status.chainTimer, 0);
    EXPECT_EQ(rec.status.chainPoints, 0);
    EXPECT_EQ(rec.status.points, 0);
}

// Two calls count the timer of 2 down: the stun survives the first and is cleared by the second.
// The state changes between them, so the same two calls also show the sprites kept in state 12 and
// given back in state 0.
TEST(CharaUpkeep, DefaultPostActionClearsStunAndGivesBackSprites)
{
    CharaData rec;
    CharaActionClass a;
    rec.status.stun = 30;
    rec.status.stunClearTimer = 2;
    rec.status.spriteOwner = -3;
    rec.status.state = 12;
    a.PostAction(rec);
    EXPECT_EQ(rec.status.stun, 30);
    EXPECT_EQ(rec.status.spriteOwner, -3) << "kept while attacking";
    rec.status.state = 0;
    a.PostAction(rec);
    EXPECT_EQ(rec.status.stun, 0);
    EXPECT_EQ(rec.status.stunClearTimer, 0);
    EXPECT_EQ(rec.status.spriteOwner, -1);
}

TEST(CharaStageProbes, LedgeAndGround)
{
    FakeCharaWorld world;
    world.Load({{200.0f, 0.0f, 300.0f, 0.0f, 400.0f}}, {});
    CharaStatus s;
    s.x = 290.0f;
    s.y = 200.0f;
    s.z = 100.0f;
    StageMoveQuery q;
    q.Set(s.x, s.y, s.z, 0.0f, 0.0f, 0.0f);
    EXPECT_TRUE(CharaActionClass::FloorUnderMove(s, q));
    // The floor ends at x = 300. 290 + 15 - 6 = 299 is still over it, while 17 gives 301 and the
    // step leads off the ledge.
    q.Set(s.x, s.y, s.z, 15.0f, 0.0f, 0.0f);
    EXPECT_TRUE(CharaActionClass::FloorUnderMove(s, q)) << "x - 6 still over the floor";
    q.Set(s.x, s.y, s.z, 17.0f, 0.0f, 0.0f);
    EXPECT_FALSE(CharaActionClass::FloorUnderMove(s, q));
    // The query is the one just refused, so the different answer comes from airborne alone.
    s.airborne = 1;
    EXPECT_TRUE(CharaActionClass::FloorUnderMove(s, q)) << "in the air no fall is looked for";

    CharaActionClass a;
    // The fall of 8 from y = 195 would pass the floor at 200, so vy is cut to the 5 that remain.
    // At x = 310 the probe 6 to the left is at 304, past the edge, and nothing catches the body.
    q.Set(299.0f, 195.0f, 100.0f, 0.0f, 8.0f, 0.0f);
    EXPECT_TRUE(a.CheckGround(q, s)) << "x - 6 lands";
    EXPECT_EQ(q.vy, 5.0f);
    q.Set(310.0f, 195.0f, 100.0f, 0.0f, 8.0f, 0.0f);
    EXPECT_FALSE(a.CheckGround(q, s));
}

}  // namespace
