// Character 22 on a flat floor: the forward attack and its frames (the dash's extra damage, the
// weapon-touching reach, the scatter of two small flowers with the attack's id once per attack), the
// ordinary attack without forward, and the landing special's three planted flowers.
#include <gtest/gtest.h>

#include "MoveSetFixture.h"
#include "chara/AttackData.h"
#include "arms/FendHimawariClass.h"
#include "moves/FendAction.h"

namespace {

// Bits of the input word. Body 0 faces right in these tests, so kRight is the forward direction.
constexpr uint16_t kRight = 8, kA = 0x20;

// Body 1 starts at x 700, beyond the 72 and 80 units the attack reaches ahead, so nothing connects
// unless a test places it nearer.
class FendTest : public MoveSetFixture {
protected:
    void SetUp() override
    {
        Start(CharaName::Fend, CharaName::Tavra);
        Place(1, 700.0f, kFloor, kZ, 0);
    }
    // Dereferences the cast unchecked, which is why the first test asserts that the move set
    // really is a FendAction.
    FendAction& F() { return *As<FendAction>(0); }
    // Asks the move set itself for the power, so the expected damages are factors of it and hold
    // whatever the character's rating is.
    float Power() { return static_cast<float>(A(0)->GetAttackPower(R(0).param.ratings[0], S(0), 0, 0)); }
    FendHimawariClass* Flower(int n) { return dynamic_cast<FendHimawariClass*>(Object(n)); }
};

TEST_F(FendTest, TheForwardAttackHitsOnFrames13To17AndReachesWeaponsFrom9To19)
{
    ASSERT_NE(As<FendAction>(0), nullptr);
    // Enter takes no input word, so forward has to be in the history beforehand; without it the
    // entry chooses the ordinary attack.
    PrimeHistory(0, {kRight});
    Enter(0, kStateAttackA);
    ASSERT_EQ(S(0).state, kStateAttackA);
    EXPECT_EQ(S(0).motion, 44);
    EXPECT_EQ(F().forwardAttack, 1);
    EXPECT_EQ(F().flowerPending, 1);
    // Word 1 holds the id of the damaging hit and word 2 that of the weapon-touching reach. They
    // must differ, because the records are told apart by id alone.
    const uint16_t idA = static_cast<uint16_t>(Word(0, 1)), idB = static_cast<uint16_t>(Word(0, 2));
    EXPECT_NE(idA, idB);
    std::vector<int> aFrames, bFrames;
    for (int f = 1; f <= 33; ++f) {
        Step(kRight);
        // Frame 33 is left out because the attack ends there, in the stand.
        if (f < 33) {
            ASSERT_EQ(S(0).state, kStateAttackA) << f;
        }
        const auto a = AttacksWithId(idA);
        const auto b = AttacksWithId(idB);
        if (!a.empty()) {
            aFrames.push_back(f);
            EXPECT_FLOAT_EQ(a[0].damage, Power() * 1.8f);
            EXPECT_FLOAT_EQ(a[0].x1, S(0).x - 16.0f);
            EXPECT_FLOAT_EQ(a[0].x2, S(0).x + 72.0f);
            EXPECT_FLOAT_EQ(a[0].y1, S(0).y - 38.0f);
            EXPECT_FLOAT_EQ(a[0].y2, S(0).y - 10.0f);
            EXPECT_EQ(a[0].flyingKind, 3u);
            EXPECT_EQ(a[0].victimDefenceMode, 3);
            EXPECT_FLOAT_EQ(a[0].knockBackX, 1.4f);
            EXPECT_FLOAT_EQ(a[0].knockBackY, -6.1f);
        }
        if (!b.empty()) {
            bFrames.push_back(f);
            // The reach does no damage and goes 8 units further ahead than the hit, 80 against 72.
            EXPECT_FLOAT_EQ(b[0].damage, 0.0f);
            EXPECT_EQ(b[0].hitRule, 11u);
            EXPECT_EQ(b[0].strength, 2);
            EXPECT_FLOAT_EQ(b[0].x2, S(0).x + 80.0f);
        }
    }
    // The hit's frames are compared as a whole list, so one too many or too few fails; for the
    // reach, the first and last frames are compared.
    EXPECT_EQ(aFrames, (std::vector<int>{13, 14, 15, 16, 17}));
    EXPECT_EQ(bFrames.front(), 9);
    EXPECT_EQ(bFrames.back(), 19);
    EXPECT_EQ(S(0).state, kStateStand);
}

TEST_F(FendTest, WithoutForwardItIsTheOrdinaryAttack)
{
    Enter(0, kStateAttackA);
    EXPECT_EQ(F().forwardAttack, 0);
    EXPECT_EQ(F().flowerPending, 0);
}

TEST_F(FendTest, FromARunItHitsHarderAndCountsAsADashForThreeFrames)
{
    // The entry reads the state being left, so the run must be set before Enter to get the run
    // attack.
    S(0).state = kStateRun;
    PrimeHistory(0, {kRight});
    Enter(0, kStateAttackA);
    EXPECT_EQ(S(0).state, kStateRunAttackA);
    EXPECT_FLOAT_EQ(WordF(0, 10), 2.0f);
    Steps(2, kRight);
    EXPECT_EQ(S(0).state, kStateRunAttackA);
    Step(kRight);
    EXPECT_EQ(S(0).state, kStateAttackA);
    // The frame count carries on through the change of state: 2 + 1 + 10 steps make frame 13, the
    // first on which the hit is out. The run factor still applies there, giving 1.8 x 1.2 = 2.16
    // times the power.
    Steps(10, kRight);
    const auto a = AttacksWithId(static_cast<uint16_t>(Word(0, 1)));
    ASSERT_EQ(a.size(), 1u);
    EXPECT_FLOAT_EQ(a[0].damage, Power() * 1.8f * 1.2f);
}

TEST_F(FendTest, AConnectionScattersTwoSmallFlowersWithTheAttacksIdOnce)
{
    // 40 ahead lies within the hit's 72, so the attack connects on its first frame, 13.
    Place(1, kX0 + 40.0f, kFloor, kZ, 0);
    PrimeHistory(0, {kRight});
    Enter(0, kStateAttackA);
    const uint16_t idA = static_cast<uint16_t>(Word(0, 1));
    Steps(13, kRight);
    ASSERT_EQ(Objects(), 2);
    EXPECT_EQ(F().flowerPending, 0);
    for (int n = 1; n <= 2; ++n) {
        FendHimawariClass* f = Flower(n);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->attackId, idA);
        EXPECT_EQ(f->small, 1);
        EXPECT_FLOAT_EQ(f->damage, 8.0f);
        EXPECT_EQ(f->owner, 0);
        EXPECT_EQ(f->facing, 1);
        EXPECT_EQ(f->spriteSheet, R(0).GetSpriteSet2());
    }
    // Frames 14 to 17 are the rest of the hit, when a second scatter could happen. The check is an
    // upper bound, so a flower that has already gone does not fail it.
    Steps(4, kRight);
    EXPECT_LE(Objects(), 2);  // once per attack
}

TEST_F(FendTest, TheLandingSpecialPlantsThreeFlowers)
{
    Enter(0, kStateLanding);
    Step(kA);
    ASSERT_EQ(S(0).state, 62);
    EXPECT_EQ(S(0).motion, 45);
    // One id per flower: word 0 for the big one, word 1 for the left and word 2 for the right.
    const uint16_t w0 = static_cast<uint16_t>(Word(0, 0)), w1 = static_cast<uint16_t>(Word(0, 1)),
                   w2 = static_cast<uint16_t>(Word(0, 2));
    // The step that pressed A was the entry, frame 0, so these four end on frame 4, one short of
    // the first flower.
    Steps(4);
    EXPECT_EQ(Objects(), 0);
    Step();  // frame 5
    ASSERT_EQ(Objects(), 1);
    FendHimawariClass* big = Flower(1);
    EXPECT_EQ(big->planted, 1);
    EXPECT_EQ(big->canSeed, 0);
    EXPECT_EQ(big->small, 0);
    EXPECT_EQ(big->attackId, w0);
    EXPECT_FLOAT_EQ(big->damage, 13.0f);
    EXPECT_EQ(big->pickable, 0);
    EXPECT_EQ(big->strength, 2);
    EXPECT_EQ(big->throwRating, R(0).param.ratings[kRatingThrow]);
    Steps(3);  // frame 8
    ASSERT_EQ(Objects(), 3);
    FendHimawariClass* left = Flower(2);
    FendHimawariClass* right = Flower(3);
    EXPECT_EQ(left->facing, 0);
    EXPECT_EQ(right->facing, 1);
    // Made in the action pass, they made their one jump aside in the same pass's weapon update.
    EXPECT_FLOAT_EQ(left->x, kX0 - 47.0f);
    EXPECT_FLOAT_EQ(right->x, kX0 + 47.0f);
    EXPECT_FLOAT_EQ(left->vx, 0.0f);
    EXPECT_EQ(left->attackId, w1);
    EXPECT_EQ(right->attackId, w2);
    // Each side flower is linked to the others' ids, never its own: the left one holds the big
    // flower's, then the right's.
    EXPECT_EQ(left->linkedIds[0], w0);
    EXPECT_EQ(left->linkedIds[1], w2);
    EXPECT_EQ(right->linkedIds[1], w1);
    EXPECT_EQ(left->canSeed, 1);
    for (FendHimawariClass* side : {left, right}) {
        EXPECT_EQ(side->small, 1);
        EXPECT_EQ(side->pickable, 0);
        EXPECT_EQ(side->planted, 1);
        EXPECT_FLOAT_EQ(side->damage, 13.0f);
    }
    EXPECT_EQ(left->spriteSheet, R(0).GetSpriteSet());
    EXPECT_EQ(right->spriteSheet, R(0).GetSpriteSet2());
    Step();
    EXPECT_FLOAT_EQ(left->x, kX0 - 47.0f);  // the jump is made once
    while (S(0).stateFrame < 50 && S(0).state == 62) Step();
    EXPECT_EQ(S(0).state, 62);
    EXPECT_EQ(S(0).stateFrame, 50);
    Step();
    EXPECT_EQ(S(0).state, kStateStand) << "frame 51";
}

// The scatter when only the weapon-touching reach was marked by a weapon; the flowers as made,
// before the weapon list moves them.
TEST_F(FendTest, AWeaponMarkingTheReachAlsoScattersTheFlowers)
{
    PrimeHistory(0, {kRight});
    Enter(0, kStateAttackA);
    const uint16_t idA = static_cast<uint16_t>(Word(0, 1)), idB = static_cast<uint16_t>(Word(0, 2));
    // Stops one frame before the reach first appears on frame 9.
    Steps(8, kRight);
    ASSERT_EQ(S(0).stateFrame, 8);
    // Entering with -1 keeps the attack going for one pass and leaves its records in the list,
    // where Find can get them and the mark can be set by hand.
    Enter(0, -1);  // frame 9: the reach is posted
    AttackData* reach = AttackList::GetInstance()->Find(idB);
    ASSERT_NE(reach, nullptr);
    // With the reach out but unmarked, the check must leave the flowers pending, or the marked
    // call below would make none.
    F().CheckOwnHit(R(0));
    EXPECT_EQ(Objects(), 0) << "not marked: no flowers";
    reach->struckMark = 1;
    F().CheckOwnHit(R(0));
    ASSERT_EQ(Objects(), 2);
    EXPECT_EQ(F().flowerPending, 0);
    for (int n = 1; n <= 2; ++n) {
        FendHimawariClass* f = Flower(n);
        ASSERT_NE(f, nullptr);
        // The flowers take the hit's id even though it was the reach that was marked.
        EXPECT_EQ(f->attackId, idA);
        EXPECT_FLOAT_EQ(f->x, S(0).x);
        EXPECT_FLOAT_EQ(f->y, S(0).y - 21.0f);
        EXPECT_FLOAT_EQ(f->z, S(0).z);
        // The speed grows with the flower's number: 2.6 for the first and 5.2 for the second, so
        // they spread apart.
        EXPECT_FLOAT_EQ(f->vx, static_cast<float>(n) * 2.6f);  // forwards, facing right
        EXPECT_FLOAT_EQ(f->vy, -0.5f);
        EXPECT_EQ(f->strength, 2);
        EXPECT_EQ(f->launchPending, 1);
        EXPECT_EQ(f->throwRating, R(0).param.ratings[kRatingThrow]);
    }
    // The mark is still set here, so it is the cleared flowerPending that prevents a second pair.
    F().CheckOwnHit(R(0));
    EXPECT_EQ(Objects(), 2) << "once per attack";
    // The attack list is a shared instance, so the record marked by hand is removed before
    // anything else reads it.
    AttackList::GetInstance()->Clear();
}

TEST_F(FendTest, AForwardAttackOnAReelingBodyTakesNoPickUp)
{
    struct Case {
        bool reeling;
        uint8_t guard;
    };
    // Both cases put body 1 at the same spot and differ only in its reeling, so that alone decides
    // the guard. Start runs anew each time so nothing carries over from the first case.
    for (Case c : {Case{true, 1}, Case{false, 0}}) {
        Start(CharaName::Fend, CharaName::Tavra);
        Place(1, kX0 + 40.0f, kFloor, kZ, 0);
        if (c.reeling) {
            S(1).state = kStateHitStun2;
            S(1).stun = 200;
        }
        PrimeHistory(0, {kRight});
        Enter(0, kStateAttackA);
        // Read straight after the entry, before any further step: the guard is decided as the
        // attack begins.
        EXPECT_EQ(A(0)->noPickUp, c.guard) << c.reeling;
    }
}

}  // namespace
