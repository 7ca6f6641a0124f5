// The move-set kit: command timing and gates, attack records, ids, gauge items, the once-only
// missing-sheet report, the state recipes and the factory's tables.
#include <gtest/gtest.h>

#include <type_traits>
#include <vector>

#include "arms/ShinkouItemClass.h"
#include "chara/CharaRaceAction.h"
#include "chara/CharaTinkonAction.h"
#include "chara/CreateCharaAction.h"
#include "moves/MoveSetAction.h"
#include "moves/MoveSetFixture.h"

// Exercises the MoveKit checks and the MoveSetAction recipes on two kinds of bench. Plain tests
// hand a bare CharaData and a made-up input history straight to a check, while MoveSetKitBodies
// tests call Start first and work on body 0 of the melee. The recipe tests skip the pass loop:
// they call a handler of their own RecipeAction once with the state to enter, then with -1 for
// each further frame. Status is kept in the body's record between calls, and ids and speed in the
// action's scratch words.
static_assert(std::has_virtual_destructor_v<CharaActionClass>, "move sets are freed through the base");

namespace {

constexpr uint16_t A = kInputA, B = kInputB, D = kInputDown;

// History newest first; entries not given are 0.
struct LandingCase {
    const char* name;
    uint16_t h[4];
    uint16_t button;
    // The state to enter, or -1 when the check refuses.
    int expected;
};

// A press counts when one of words 0 to 2 has the button and the next older word lacks it. So {A,
// A, A, 0} passes, its edge being in word 2 against the empty word 3, while {A, A, A, A} has no
// edge in reach and {0, 0, 0, A} was pressed one word too early.
const LandingCase kLandingCases[] = {
    {"A new in word 0", {A, 0, 0, 0}, A, 62},
    {"A new in word 1", {A, A, 0, 0}, A, 62},
    {"A new in word 2", {A, A, A, 0}, A, 62},
    {"A held through word 3 is not new", {A, A, A, A}, A, -1},
    {"A released in word 0, pressed in word 1", {0, A, 0, 0}, A, 62},
    {"A pressed only in word 3", {0, 0, 0, A}, A, -1},
    {"B does not serve the A check", {B, 0, 0, 0}, A, -1},
    {"B new in word 0", {B, 0, 0, 0}, B, 62},
    {"B new in word 2", {0, 0, B, 0}, B, 62},
    {"A does not serve the B check", {A, 0, 0, 0}, B, -1},
    {"nothing", {0, 0, 0, 0}, B, -1},
};

}  // namespace

TEST(MoveSetKit, LandingPressTiming)
{
    // Owner -1 and carried -1 are the values that pass the gate, so timing alone decides each
    // case.
    CharaData rec;
    rec.status.spriteOwner = -1;
    rec.status.carried = -1;
    for (const LandingCase& c : kLandingCases) {
        SCOPED_TRACE(c.name);
        uint16_t h[kInputHistorySize] = {};
        for (int k = 0; k < 4; ++k) h[k] = c.h[k];
        EXPECT_EQ(MoveKit::CheckLandingPress(rec, rec.status, h, c.button), c.expected);
    }
}

TEST(MoveSetKit, LandingGateRefusesExtraBodiesHandsCarryAndFlash)
{
    uint16_t h[kInputHistorySize] = {A};
    struct Gate {
        const char* name;
        int8_t owner;
        int16_t carried;
        int16_t lock;
        int expected;
    };
    // The first row passes, and each refusing row changes one value of it. The last row shows that
    // a lock below zero does not block: 1 refuses, 0 and -3 pass.
    const Gate gates[] = {
        {"main body", -1, -1, 0, 62},     {"extra body", 0, -1, 0, -1},   {"sheet borrowed", -2, -1, 0, -1},
        {"carrying", -1, 2, 0, -1},       {"flashing", -1, -1, 1, -1},     {"flash over", -1, -1, -3, 62},
    };
    for (const Gate& g : gates) {
        SCOPED_TRACE(g.name);
        CharaData rec;
        rec.status.spriteOwner = g.owner;
        rec.status.carried = g.carried;
        rec.status.attackLock = g.lock;
        EXPECT_EQ(MoveKit::CheckLandingA(rec, rec.status, h), g.expected);
        // The history holds only A, so the B check must refuse even in the rows where the gate is
        // open.
        EXPECT_EQ(MoveKit::CheckLandingB(rec, rec.status, h), -1);
    }
}

TEST(MoveSetKit, AttackIdsAreFreshAndNeverZero)
{
    AttackList* list = AttackList::GetInstance();
    // The counter belongs to the shared list, so it is reset before the count as well as after it;
    // otherwise ids used by earlier tests would shift the expected 1 and 2.
    list->Reset();
    EXPECT_EQ(MoveKit::NewAttackId(), 1);
    EXPECT_EQ(MoveKit::NewAttackId(), 2);
    // The counter holds the last id given, so 29999 makes the next one 30000, the highest.
    list->SetCounter(29999);
    EXPECT_EQ(MoveKit::NewAttackId(), 29999 + 1);
    // After 30000 the ids start again at 1, never at 0.
    EXPECT_EQ(MoveKit::NewAttackId(), 1);
    list->Reset();
}

class MoveSetKitBodies : public MoveSetFixture {};

// Builds three records from one spec to separate what the facing changes from what the fixed
// values override.
TEST_F(MoveSetKitBodies, AttackRecordMirrorsTheBoxAndTakesPowerAndStun)
{
    Start(CharaName::Tavra, CharaName::Qyv);
    CharaData& rec = R(0);
    rec.param.ratings[1] = 3;  // level index 3: power 9
    // A copy, so the facing can be flipped for each record without turning the body itself.
    CharaStatus st = rec.status;
    MoveKit::MoveAttack spec;
    spec.id = 1234;
    // Picks ratings[1], set to 3 above: power 9 times the factor 2 gives the damage of 18.
    spec.rating = 1;
    spec.factor = 2.0f;
    spec.x1 = -3.0f;
    spec.x2 = 38.0f;
    spec.y1 = -80.0f;
    spec.y2 = -20.0f;
    spec.launch = 1;
    spec.flyingKind = 4;
    spec.knockBackX = 1.0f;
    spec.knockBackY = -9.0f;
    spec.effectKind = 1;
    st.facing = 1;
    // The caller owns the returned record. It stays in a unique_ptr and is not added to the attack
    // list, which would free it as well.
    std::unique_ptr<AttackData> right(MoveKit::MakeAttack(*A(0), rec, st, spec));
    EXPECT_EQ(right->attackId, 1234);
    EXPECT_EQ(right->ownerTeam, rec.param.team);
    EXPECT_EQ(right->ownerSubBody, static_cast<uint16_t>(rec.param.subBody));
    EXPECT_FLOAT_EQ(right->damage, 18.0f);
    EXPECT_FLOAT_EQ(right->counterBonus, 5.0f);
    EXPECT_FLOAT_EQ(right->x1, st.x - 3.0f);
    EXPECT_FLOAT_EQ(right->x2, st.x + 38.0f);
    EXPECT_FLOAT_EQ(right->y1, st.y - 80.0f);
    EXPECT_FLOAT_EQ(right->y2, st.y - 20.0f);
    // The spec sets no depth, so these are its defaults, and they are not symmetric: 18 on one
    // side of the body's z and 17 on the other.
    EXPECT_FLOAT_EQ(right->z1, st.z - 18.0f);
    EXPECT_FLOAT_EQ(right->z2, st.z + 17.0f);
    EXPECT_EQ(right->attackFacing, 1);
    EXPECT_EQ(right->launch, 1);
    EXPECT_EQ(right->flyingKind, 4u);
    EXPECT_EQ(right->effectKind, 1);
    st.facing = 0;
    std::unique_ptr<AttackData> left(MoveKit::MakeAttack(*A(0), rec, st, spec));
    // Facing left negates the two x offsets and also swaps them, which keeps x1 the smaller edge.
    // With the body at 300 the box runs from 297 to 338 facing right and from 262 to 303 facing
    // left.
    EXPECT_FLOAT_EQ(left->x1, st.x - 38.0f);
    EXPECT_FLOAT_EQ(left->x2, st.x + 3.0f);
    EXPECT_EQ(left->attackFacing, 0);
    // Fixed damage and stun, the opposite facing, no mirroring.
    spec.fixedDamage = 25.0f;
    // The rating and factor are still set in the spec, but the fixed values win: 25 instead of 18.
    // Facing is still 0 here, so the unmirrored box starts at x - 3 as it did facing right, and
    // the opposite facing gives 1.
    spec.fixedStun = 6.0f;
    spec.mirror = false;
    spec.oppositeFacing = true;
    std::unique_ptr<AttackData> fixed(MoveKit::MakeAttack(*A(0), rec, st, spec));
    EXPECT_FLOAT_EQ(fixed->damage, 25.0f);
    EXPECT_FLOAT_EQ(fixed->counterBonus, 6.0f);
    EXPECT_FLOAT_EQ(fixed->x1, st.x - 3.0f);
    EXPECT_EQ(fixed->attackFacing, 1);
}

TEST_F(MoveSetKitBodies, PowerTableByLevelIndex)
{
    Start(CharaName::Tavra);
    // Indices 8 and 9 both give 4, so the power stops falling there instead of running off the
    // table.
    const int expected[10] = {15, 13, 11, 9, 8, 7, 6, 5, 4, 4};
    for (int rating = 0; rating < 10; ++rating)
        EXPECT_EQ(A(0)->GetAttackPower(rating, S(0), 0, 0), expected[rating]) << rating;
}

TEST_F(MoveSetKitBodies, GaugeItemsDrawThreeEachInXYZOrder)
{
    Start(CharaName::Tavra);
    // Three draws make one item: x is draw / 100 - 0.75, y is -4.5 - draw / 100 and z is draw /
    // 100 - 0.4. The first item takes 149, 0, 79 and gets 0.74, -4.5, 0.39; the second takes 0,
    // 199, 0. Each triple mixes low and high values, so drawing the axes in another order would
    // fail.
    GameRandom::Script({149, 0, 79, 0, 199, 0});
    ResetDraws();
    MoveKit::ThrowGaugeItems(2, 9, 1, nullptr, 100.0f, 150.0f, 200.0f);
    EXPECT_EQ(Draws(), 6u);
    ASSERT_EQ(Items(), 2);
    // The list keeps the order of throwing, so its head is the item made from the first three
    // draws.
    const ItemDataClass* first = ItemList::GetInstance()->First();
    ASSERT_NE(dynamic_cast<const ShinkouItemClass*>(first), nullptr);
    EXPECT_FLOAT_EQ(first->vx, 0.74f);
    EXPECT_FLOAT_EQ(first->vy, -4.5f);
    EXPECT_FLOAT_EQ(first->vz, 0.39f);
    EXPECT_EQ(first->kind, 9);
    EXPECT_EQ(first->target, 1);
    EXPECT_FLOAT_EQ(first->x, 100.0f);
    EXPECT_FLOAT_EQ(first->y, 150.0f);
    EXPECT_FLOAT_EQ(first->z, 200.0f);
    const ItemDataClass* second = first->next;
    ASSERT_NE(second, nullptr);
    EXPECT_FLOAT_EQ(second->vx, -0.75f);
    EXPECT_FLOAT_EQ(second->vy, -6.49f);
    EXPECT_FLOAT_EQ(second->vz, -0.4f);
}

TEST_F(MoveSetKitBodies, MissingSheetIsReportedOnceNotEveryFrame)
{
    Start(CharaName::Tavra);
    // Start runs without a drawing device and may leave messages of its own, which would spoil the
    // count.
    errors.texts.clear();
    R(0).spritesLeft.reset();
    R(0).spritesRight.reset();
    // The draw fails every time, but only the first failure writes a message.
    for (int f = 0; f < 5; ++f) EXPECT_FALSE(MoveKit::DrawBodyCell(R(0), nullptr, 0xFFFFFFFF, nullptr));
    EXPECT_EQ(errors.texts.size(), 1u);
    if (!errors.texts.empty()) {
        EXPECT_EQ(errors.texts[0], u"NULLポインタ");
    }
    // Another character's missing sheet is its own report.
    EXPECT_TRUE(MoveKit::ReportMissingSheet(CharaName::Qyv, 0));
    EXPECT_FALSE(MoveKit::ReportMissingSheet(CharaName::Qyv, 0));
    EXPECT_EQ(errors.texts.size(), 2u);
}

// A move set of the kit's recipes for the recipe tests: 62 leaps (+2, -4), 64 dashes at 3.
class RecipeAction : public MoveSetAction {
public:
    // With a state number the call enters and then goes straight on to the fall and the move, so
    // the body has already travelled when the entry call returns. With -1 BeginSpecial returns
    // false and only the frame's work is done.
    void StateSpecial62(CharaData& record, int newState) override
    {
        CharaStatus status;
        if (BeginSpecial(record, status, newState, 44, kEntryAirborne)) {
            SetForwardVelocity(status, 2.0f, -4.0f);
            // Taken after BeginSpecial, because the entry clears the scratch words and would wipe
            // an id stored earlier.
            scratch[0] = MoveKit::NewAttackId();
        }
        ApplyFall();
        // False means the move has ended the state, for example by landing, and the record already
        // holds the new one. Returning here keeps the local status from being written over it. The
        // 8 is passed on to the landing.
        if (!SpecialAirMove(record, status, 8)) return;
        record.SetStatus(status);
    }
    void StateSpecial64(CharaData& record, int newState) override
    {
        CharaStatus status;
        // The id goes into word 1 because this entry leaves word 0 to the caller.
        if (BeginSpecial(record, status, newState, 46, kEntryKeepWord0)) scratch[1] = MoveKit::NewAttackId();
        // Forward gives the speed the sign of the facing, so 3 is +3 when facing right. As in the
        // leap, false means another state has taken over.
        if (!SpecialGroundMove(record, status, MoveKit::Forward(status, 3.0f), 0.0f, true)) return;
        record.SetStatus(status);
    }
};

TEST_F(MoveSetKitBodies, EntryRecipeClearsScratchAndSetsTheState)
{
    Start(CharaName::Tavra);
    RecipeAction action;
    CharaData& rec = R(0);
    // Fills the words with values that are not zero, so that a cleared word can be told from an
    // untouched one.
    for (int w = 0; w < 20; ++w) action.scratch[w] = 1000 + w;
    rec.status.attacking = 0;
    action.StateSpecial62(rec, 62);
    EXPECT_EQ(rec.status.state, 62);
    EXPECT_EQ(rec.status.motion, 44);
    EXPECT_EQ(rec.status.attacking, 1);
    EXPECT_EQ(rec.status.airborne, 1);
    EXPECT_EQ(rec.status.stateFrame, 0);
    // Word 0 is left out because it takes the new id, and words from 10 up because the speed is
    // kept there.
    for (int w = 1; w < 10; ++w) EXPECT_EQ(action.scratch[w], 0) << w;
    EXPECT_NE(action.scratch[0], 0);
    // Entered twice: a new id each time.
    const int32_t first = action.scratch[0];
    action.StateSpecial62(rec, 62);
    EXPECT_NE(action.scratch[0], first);
    // Word 0 kept where the entry asks (a command check's target).
    action.scratch[0] = 3;
    // The leap has left the body in the air, so it is put back on the floor before the ground
    // recipe starts.
    Place(0, kX0, kFloor, kZ, 1);
    action.StateSpecial64(rec, 64);
    EXPECT_EQ(action.scratch[0], 3);
    EXPECT_NE(action.scratch[1], 0);
    EXPECT_EQ(rec.status.airborne, 0);
}

TEST_F(MoveSetKitBodies, AirborneRecipeFallsAndLandsWithExtraFrames)
{
    Start(CharaName::Tavra);
    RecipeAction action;
    CharaData& rec = R(0);
    action.StateSpecial62(rec, 62);
    // Entry frame: vy -4 halved once on the first airborne frame.
    EXPECT_FLOAT_EQ(rec.status.y, kFloor - 2.0f);
    EXPECT_FLOAT_EQ(rec.status.x, kX0 + 2.0f);
    // Starts at 1 for the entry call. The limit of 200 ends the loop if the body never lands, and
    // the state check below then fails.
    int frames = 1;
    while (rec.status.state == 62 && frames < 200) {
        action.StateSpecial62(rec, -1);
        ++frames;
    }
    EXPECT_EQ(rec.status.state, kStateLanding);
    EXPECT_EQ(action.scratch[0], 8);  // the landing's extra frames
    EXPECT_FLOAT_EQ(rec.status.y, kFloor);
    EXPECT_EQ(rec.status.airborne, 0);
    // Rises at -2 for frames 0..5, then gravity 0.22 from the seventh airborne frame.
    EXPECT_GT(frames, 12);
}

TEST_F(MoveSetKitBodies, AirborneRecipeBouncesOffAWall)
{
    Start(CharaName::Tavra);
    RecipeAction action;
    CharaData& rec = R(0);
    // At 2 a frame from 821 the body needs four frames to pass the wall at 828, within the six
    // calls made here.
    Place(0, kWallRight - 7.0f, kFloor, kZ, 1);
    rec.status.bumpArmed = 1;
    const float vitality = rec.status.vitality;
    action.StateSpecial62(rec, 62);
    for (int f = 0; f < 5 && rec.status.state == 62; ++f) action.StateSpecial62(rec, -1);
    EXPECT_LT(action.Vx(), 0.0f);
    // The leap's +2 comes back as -1.5, so the bounce turns the body round and takes some speed,
    // and it costs 2 vitality.
    EXPECT_FLOAT_EQ(action.Vx(), -1.5f);
    EXPECT_FLOAT_EQ(rec.status.vitality, vitality - 2.0f);
}

TEST_F(MoveSetKitBodies, GroundRecipeRunsOffALedgeIntoTheFall)
{
    Start(CharaName::Tavra);
    // Must follow Start, which loads the full floor and the walls. From 300 at 3 a frame the body
    // reaches 309 in three frames and is past the edge at 310 in the fourth.
    world.Load({{kFloor, 0.0f, 310.0f, 0.0f, 400.0f}}, {});
    RecipeAction action;
    CharaData& rec = R(0);
    action.StateSpecial64(rec, 64);
    for (int f = 0; f < 20 && rec.status.state == 64; ++f) action.StateSpecial64(rec, -1);
    EXPECT_EQ(rec.status.state, kStateFall);
    EXPECT_FLOAT_EQ(action.ScratchFloat(10), 3.0f);  // the dash's speed handed over
}

// Unlike the leap, which bounces and loses vitality, the dash ends in the blown away state and
// costs 5 points. From 824 it passes the wall on its second frame.
TEST_F(MoveSetKitBodies, GroundRecipeCrashesIntoAWall)
{
    Start(CharaName::Tavra);
    RecipeAction action;
    CharaData& rec = R(0);
    Place(0, kWallRight - 4.0f, kFloor, kZ, 1);
    rec.status.bumpArmed = 1;
    const int16_t points = rec.status.pendingPoints;
    action.StateSpecial64(rec, 64);
    for (int f = 0; f < 5 && rec.status.state == 64; ++f) action.StateSpecial64(rec, -1);
    EXPECT_EQ(rec.status.state, kStateBlownAway);
    EXPECT_EQ(rec.status.pendingPoints, points - 5);
}

TEST(MoveSetKitFactory, RaceAndTinkonTablesPerCharacter)
{
    for (int id = 0; id < kCharaCount; ++id) {
        SCOPED_TRACE(id);
        std::unique_ptr<CharaActionClass> slot;
        // The same slot is filled three times, so each call also frees the action before it
        // through the base pointer.
        CreateCharaAction(slot, id, kEventRace);
        EXPECT_NE(dynamic_cast<CharaRaceAction*>(slot.get()), nullptr);
        CreateCharaAction(slot, id, kEventTinkon);
        EXPECT_NE(dynamic_cast<CharaTinkonAction*>(slot.get()), nullptr);
        CreateCharaAction(slot, id, kEventMelee);
        // A cast to the base of the family also accepts a character's own subclass; it fails for
        // an empty slot or an action of another event.
        EXPECT_NE(dynamic_cast<CharaGrappleAction*>(slot.get()), nullptr);
    }
}

namespace {

constexpr uint16_t N = 0;

struct DownDownCase {
    const char* name;
    // As long as the case needs, up to kInputHistorySize words; the rest of the history stays
    // neutral.
    std::vector<uint16_t> newestFirst;
    int8_t owner;
    // The state asked for without pad input, or -1 for none.
    int requested;
    int expected;
};

}  // namespace

TEST(MoveSetKit, DownDownSpecialTimingAndGate)
{
    // Down must be newly pressed twice inside the window, however long each tap is held. A must be
    // new in word 0 itself: {A, A, N, ...} is refused here, though the landing check would still
    // take it. A request needs no input at all, as the last row passes on an empty history.
    const DownDownCase cases[] = {
        {"down, neutral, down, neutral with A new", {static_cast<uint16_t>(D | A), N, D, N}, -1, -1, 64},
        {"the taps spread over the window", {A, N, N, D, D, N, N, D, N}, -1, -1, 64},
        {"A held, not new", {A, A, N, D, N, D}, -1, -1, -1},
        {"B instead of A", {B, N, D, N, D}, -1, -1, -1},
        {"one tap only", {A, N, D, N, N, N}, -1, -1, -1},
        {"the second tap past the 22 words", {A, N, D, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, D},
         -1, -1, -1},
        {"an extra body", {A, N, D, N, D}, 0, -1, -1},
        {"a computer player's request", {N}, -1, 64, 64},
    };
    CharaGrappleAction action;
    for (const DownDownCase& c : cases) {
        SCOPED_TRACE(c.name);
        CharaData rec;
        rec.status.spriteOwner = c.owner;
        rec.status.carried = -1;
        uint16_t h[kInputHistorySize] = {};
        for (size_t k = 0; k < c.newestFirst.size(); ++k) h[k] = c.newestFirst[k];
        EXPECT_EQ(MoveKit::CheckDownDownSpecial(action, rec, rec.status, h, c.requested), c.expected);
    }
}
