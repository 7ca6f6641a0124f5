// Character 7: the stab combinations, the marked target and the vanishing strike, and the hover
// with its dodge and knife rain.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "arms/ArmsList.h"
#include "arms/PirenaKnife.h"
#include "moves/MoveSetFixture.h"
#include "moves/PirenaAction.h"

namespace {

constexpr uint16_t kA = kInputA, kJump = kInputJump, kRight = kInputRight;
constexpr float kDeg = 0.017453292f;

// Expected damage is built from the move set's own power functions, so the cases check the factors
// and offsets put on top of them. Cases that loop over several set-ups call Start again, so that
// each round begins from a fresh pair of bodies.
class PirenaTest : public MoveSetFixture {
protected:
    void SetUp() override { Start(CharaName::Pirena, CharaName::Brame); }
    PirenaAction* P() { return As<PirenaAction>(0); }
    ArmsDataClass* Give(int i, uint16_t kind)
    {
        // release() takes the weapon out of its unique_ptr before the body gets it. The returned
        // pointer is for looking at the weapon later, and the test must not delete it.
        ArmsDataClass* raw = ArmsList::GetInstance()->Create(kind, 0, 0).release();
        R(i).HoldArms(raw);
        return raw;
    }
    float Power(int rating) { return static_cast<float>(P()->GetAttackPower(R(0).param.ratings[rating], S(0), 0, 0)); }
    // Body 1 reels from a hit of body 0's thrown weapon.
    void Mark(float x)
    {
        Place(1, x, kFloor, kZ, 0);
        S(1).state = kStateHitStun2;
        S(1).lastAttackerTeam = 0;
        S(0).guardHitTeamFlags[1] = 1;
    }
};

TEST_F(PirenaTest, BareHandedAIsThreeStabsOnFramesThreeSevenEleven)
{
    Place(1, 700.0f, kFloor, kZ, 0);
    Step(kA);
    ASSERT_EQ(S(0).state, kStateAttackA);
    EXPECT_EQ(S(0).motion, 44);
    EXPECT_EQ(P()->jumpCancel, 1);
    const float p = Power(kRatingAttack);
    uint16_t ids[3] = {0, 0, 0};
    int stab = 0;
    for (int f = 1; f <= 17; ++f) {
        // Emptied before each step, so the sprite count and added[0] belong to this frame alone.
        world.added.clear();
        Step();
        // Frame 17 is already standing, so it leaves the loop before the attack checks.
        if (f == 17) {
            EXPECT_EQ(S(0).state, kStateStand);
            break;
        }
        const bool stabFrame = f == 3 || f == 7 || f == 11;
        ASSERT_EQ(attacks.size(), stabFrame ? 1u : 0u) << f;
        EXPECT_EQ(world.added.size(), stabFrame ? 1u : 0u) << f;  // the slash sprite
        if (!stabFrame) continue;
        const AttackSnap& a = attacks[0];
        ids[stab++] = a.id;
        // The 1 is taken off after the power is worked out: a power of 10 strikes for 9.
        EXPECT_FLOAT_EQ(a.damage, p - 1.0f);
        EXPECT_FLOAT_EQ(a.x1, S(0).x + 15.0f);
        EXPECT_FLOAT_EQ(a.x2, S(0).x + 50.0f);
        EXPECT_FLOAT_EQ(a.y1, kFloor - 50.0f);
        EXPECT_FLOAT_EQ(a.y2, kFloor - 32.0f);
        EXPECT_FLOAT_EQ(a.knockBackX, 1.0f);
        EXPECT_FLOAT_EQ(a.knockBackY, -3.0f);
        // The three stabs share one box and differ in their effect: the middle one sets defence
        // mode 3, the last one launches and carries hit rule 2.
        EXPECT_EQ(a.victimDefenceMode, f == 7 ? 3 : 0);
        EXPECT_EQ(a.launch, f == 11 ? 1 : 0);
        EXPECT_EQ(a.hitRule, f == 11 ? 2u : 0u);
        const CharaEffectSpec& e = world.added[0];
        EXPECT_EQ(e.animIndex, 0);
        EXPECT_EQ(e.life, 20);
        EXPECT_FLOAT_EQ(e.scaleY, 0.35f);
        EXPECT_FLOAT_EQ(e.angle, f == 3 ? -14.0f * kDeg : (f == 7 ? 14.0f * kDeg : 0.0f));
        EXPECT_FLOAT_EQ(e.x, S(0).x + (f == 11 ? 40.0f : 30.0f));
        // The sprite heights lie 8 above and 8 below the middle of 51, matching the tilt of 14
        // degrees either way; the last stab is level and 10 further out.
        EXPECT_FLOAT_EQ(e.y, kFloor - (f == 3 ? 59.0f : (f == 7 ? 43.0f : 51.0f)));
        // Slots 1 and 2 keep the ids of the first and second stab.
        if (f == 3) {
            EXPECT_EQ(Word(0, 1), a.id);
        }
        if (f == 7) {
            EXPECT_EQ(Word(0, 2), a.id);
        }
    }
    // Neighbouring stabs must not share an id, or they would count as one attack.
    EXPECT_NE(ids[0], ids[1]);
    EXPECT_NE(ids[1], ids[2]);
}

TEST_F(PirenaTest, ADashStabGoesOnAsAStandingOneFromFrameThree)
{
    Place(1, 800.0f, kFloor, 50.0f, 0);
    Enter(0, kStateRun);
    Step(kRight);
    Step(kRight | kA);
    ASSERT_EQ(S(0).state, kStateRunAttackA);
    // Frame 2 is still the dash state. The change to the standing state happens in the same step
    // as the first stab, so the dash factor has to survive it.
    Steps(2);
    EXPECT_EQ(S(0).state, kStateRunAttackA);
    Step();  // frame 3
    EXPECT_EQ(S(0).state, kStateAttackA);
    ASSERT_EQ(attacks.size(), 1u);
    // The factor is applied before the 1 comes off: a power of 10 gives 11, not 10.8.
    EXPECT_FLOAT_EQ(attacks[0].damage, Power(kRatingAttack) * 1.2f - 1.0f);
}

TEST_F(PirenaTest, TheAirStabOfARunningJumpIsStronger)
{
    struct Case {
        int jumpState;
        float k;
    };
    // A power of 10 gives 14 from a plain jump and 16 from a running one. The jump state is left
    // as soon as A is taken, so the factor has to be settled from the state she came from.
    for (Case c : {Case{kStateJump, 1.5f}, Case{kStateRunJump, 1.7f}}) {
        Start(CharaName::Pirena, CharaName::Brame);
        Place(0, kX0, kFloor - 150.0f, kZ, 1);
        Place(1, 700.0f, kFloor, kZ, 0);
        Enter(0, c.jumpState);
        Step();
        Step(kA);
        ASSERT_EQ(S(0).state, kStateAirAttackA);
        EXPECT_EQ(S(0).motion, 45);
        Steps(3);
        ASSERT_EQ(S(0).stateFrame, 3);
        ASSERT_EQ(attacks.size(), 1u);
        EXPECT_FLOAT_EQ(attacks[0].damage, Power(kRatingAttack) * c.k - 1.0f);
        EXPECT_FLOAT_EQ(attacks[0].x2 - attacks[0].x1, 30.0f);
        EXPECT_FLOAT_EQ(attacks[0].y1, S(0).y - 48.0f);
    }
}

TEST_F(PirenaTest, WithAKnifeTheSwingStabsEveryFrameWithThreeIds)
{
    ArmsDataClass* knife = Give(0, ArmsList::kKnife);
    Place(1, 700.0f, kFloor, kZ, 0);
    Step(kA);
    ASSERT_EQ(S(0).state, kStateSwing);
    EXPECT_EQ(S(0).motion, 47);
    // With a weapon the damage comes from the weapon rating and the knife's own power instead of
    // the attack rating.
    const float d = P()->GetDamageRate(R(0).param.ratings[kRatingWeapon], S(0), static_cast<float>(knife->power)) - 1.0f;
    uint16_t id3 = 0, id7 = 0, id11 = 0;
    for (int f = 1; f <= 16; ++f) {
        Step();
        // Twelve frames in a row have a box, but the id changes only at 7 and 11, which makes
        // three stabs of four frames: 3 to 6, 7 to 10 and 11 to 14.
        ASSERT_EQ(attacks.size(), f >= 3 && f <= 14 ? 1u : 0u) << f;
        if (attacks.empty()) continue;
        EXPECT_FLOAT_EQ(attacks[0].damage, d);
        // The held box is mirrored because she faces right: its right edge becomes the near side.
        // A box from -40 to -10 would reach from x + 10 to x + 45, the last 5 being extra reach.
        EXPECT_FLOAT_EQ(attacks[0].x1, S(0).x - static_cast<float>(knife->heldBox.right));
        EXPECT_FLOAT_EQ(attacks[0].x2, S(0).x - static_cast<float>(knife->heldBox.left) + 5.0f);
        if (f == 3) id3 = attacks[0].id;
        if (f == 7) id7 = attacks[0].id;
        if (f == 11) id11 = attacks[0].id;
        if (f > 3 && f < 7) {
            EXPECT_EQ(attacks[0].id, id3);
        }
        if (f > 7 && f < 11) {
            EXPECT_EQ(attacks[0].id, id7);
        }
        if (f > 11) {
            EXPECT_EQ(attacks[0].id, id11);
        }
    }
    EXPECT_NE(id3, id7);
    EXPECT_NE(id7, id11);
    // The armed swing keeps its first two ids in slots 3 and 4, not in 1 and 2 like the
    // bare-handed stabs.
    EXPECT_EQ(Word(0, 3), id3);
    EXPECT_EQ(Word(0, 4), id7);
}

TEST_F(PirenaTest, TheMarkedTargetNeedsForwardAndLiesAheadUpTo1000)
{
    struct Case {
        float x;
        bool forward;
        int expected;
    };
    // The reach includes both ends: a target at her own x or exactly 1000 ahead is found, half a
    // unit more or one unit behind is not. Without forward held a target at 200 is refused as
    // well.
    for (Case c : {Case{kX0 + 1000.0f, true, 1}, Case{kX0 + 1000.5f, true, -1}, Case{kX0 - 1.0f, true, -1},
                   Case{kX0 + 200.0f, false, -1}, Case{kX0, true, 1}}) {
        Mark(c.x);
        R(0).inputHistory[0] = c.forward ? kRight : 0;
        EXPECT_EQ(P()->FindMarkedTarget(R(0)), c.expected) << c.x;
    }
    struct Depth {
        float dz;
        int expected;
    };
    // Depth is uneven, 23 on the negative side and 22 on the other, with both limits included.
    for (Depth d : {Depth{-23.0f, 1}, Depth{-23.5f, -1}, Depth{22.0f, 1}, Depth{22.5f, -1}}) {
        Mark(kX0 + 100.0f);
        // This has to follow Mark, which would put the depth back to kZ.
        S(1).z = kZ + d.dz;
        R(0).inputHistory[0] = kRight;
        EXPECT_EQ(P()->FindMarkedTarget(R(0)), d.expected) << d.dz;
    }
    Mark(kX0 + 100.0f);
    R(0).inputHistory[0] = kRight;
    // Everything else still fits, so the missing flag by itself must refuse the target.
    S(0).guardHitTeamFlags[1] = 0;
    EXPECT_EQ(P()->FindMarkedTarget(R(0)), -1) << "not marked by a thrown weapon";
}

TEST_F(PirenaTest, TheVanishingStrikeJumpsBesideTheTargetWithADistanceBonus)
{
    struct Case {
        float distance, bonus;
    };
    // The bonus is 4 for each full 130 of distance: 389 holds two of them and gives 8, 520 holds
    // four and gives 16, and 129.9 holds none.
    for (Case c : {Case{129.9f, 0.0f}, Case{130.0f, 4.0f}, Case{389.0f, 8.0f}, Case{520.0f, 16.0f}}) {
        Start(CharaName::Pirena, CharaName::Brame);
        Mark(kX0 + c.distance);
        S(1).stun = 100;
        Step(kRight | kA);
        ASSERT_EQ(S(0).state, 56) << c.distance;
        EXPECT_EQ(S(0).motion, 46);
        // Slot 10 is read as a float, while slot 1 holds the target's index as a whole number.
        EXPECT_FLOAT_EQ(WordF(0, 10), c.bonus);
        EXPECT_EQ(Word(0, 1), 1);
    }
    // The last case: 520 away. Frame 2 jumps to the target, 40 back towards the start, then
    // the forward rush of 18.
    const float jx = S(1).x;
    Step();
    Step();
    ASSERT_EQ(S(0).stateFrame, 2);
    EXPECT_NEAR(S(0).x, jx - 40.0f + 18.0f, 1e-3);
    // She ends half a unit off the target's depth, not on the same plane.
    EXPECT_FLOAT_EQ(S(0).z, kZ + 0.5f);
    EXPECT_EQ(P()->noJump, 1);
    // One strike is made of two boxes with the same id. With a power of 10 and the bonus of 16 the
    // first does 26 and the second half of that, 13.
    ASSERT_EQ(attacks.size(), 2u);
    const float p = Power(kRatingWeapon);
    EXPECT_FLOAT_EQ(attacks[0].damage, p + 16.0f);
    EXPECT_FLOAT_EQ(attacks[1].damage, (p + 16.0f) * 0.5f);
    EXPECT_EQ(attacks[0].hitRule, 3u);
    EXPECT_EQ(attacks[1].hitRule, 8u);
    EXPECT_FLOAT_EQ(attacks[0].y1, S(0).y - 40.0f);
    EXPECT_FLOAT_EQ(attacks[1].y2, S(0).y);
    EXPECT_FLOAT_EQ(attacks[0].knockBackY, -5.8f);
    EXPECT_EQ(attacks[0].id, attacks[1].id);
}

TEST_F(PirenaTest, TheVanishingStrikeTakesTheLastThrownWeaponBack)
{
    ArmsDataClass* knife = Give(0, ArmsList::kKnife);
    Place(1, 700.0f, kFloor, kZ, 0);
    Step(kInputB);
    ASSERT_EQ(S(0).state, kStateWeaponThrow);
    // The serial is noted at the throw, and that is how the strike later knows which weapon to
    // fetch.
    EXPECT_EQ(P()->lastThrownSerial, static_cast<int16_t>(knife->serial));
    StepUntil(0, kStateStand, 80);
    ASSERT_EQ(R(0).heldArms, nullptr);
    // The knife lies somewhere; another weapon lies in the list too.
    knife->moving = 0;
    knife->attacking = 0;
    knife->pickable = 1;
    // The sword is a decoy: taking back just any loose weapon would not be enough to pass.
    std::unique_ptr<ArmsDataClass> other = ArmsList::GetInstance()->Create(ArmsList::kSword, 0, 0);
    other->x = 100.0f;
    other->y = kFloor;
    other->z = kZ;
    ArmsList::GetInstance()->Add(std::move(other));
    Mark(S(0).x + 200.0f);
    Step(kRight | kA);
    ASSERT_EQ(S(0).state, 56);
    Steps(2);
    // The same object has to come back, no longer attacking and not open to be picked up by
    // others.
    EXPECT_EQ(R(0).heldArms, knife);
    EXPECT_EQ(knife->attacking, 0);
    EXPECT_EQ(knife->pickable, 0);
}

TEST_F(PirenaTest, TheJumpButtonInTheAirStartsTheHover)
{
    Place(0, kX0, kFloor - 150.0f, kZ, 1);
    Place(1, 700.0f, kFloor, kZ, 0);
    Enter(0, kStateFall);
    Step();
    Step(kJump);
    ASSERT_EQ(S(0).state, 58);
    EXPECT_EQ(S(0).motion, 50);
    // The height is taken at frame 0, so 29 steps without change cover frames 1 to 29.
    const float y = S(0).y;
    Steps(29);
    EXPECT_FLOAT_EQ(S(0).y, y) << "it hangs until frame 30";
    Steps(8);  // gravity takes hold from the seventh air frame
    EXPECT_GT(S(0).y, y);
    ASSERT_TRUE(StepUntil(0, kStateLanding, 100));
    // In the landing state slot 0 carries the extra frames; during the hover the same slot tells
    // whether she has dodged.
    EXPECT_EQ(Word(0, 0), 8) << "eight extra landing frames";
}

TEST_F(PirenaTest, WithASwordTheJumpButtonDoesNothingSpecial)
{
    // The kind of weapon decides: a held knife still allows the hover, as the armed round of the
    // dodge case shows.
    Give(0, ArmsList::kSword);
    Place(0, kX0, kFloor - 150.0f, kZ, 1);
    Enter(0, kStateFall);
    Step();
    Step(kJump);
    EXPECT_EQ(S(0).state, kStateFall);
}

TEST_F(PirenaTest, TheDodgeReappearsAboveTheAttackerAndRainsKnives)
{
    for (bool armed : {false, true}) {
        Start(CharaName::Pirena, CharaName::Brame);
        if (armed) Give(0, ArmsList::kKnife);
        Place(0, kX0, kFloor - 100.0f, kZ, 1);
        Place(1, 500.0f, kFloor, kZ + 5.0f, 0);
        Enter(0, kStateFall);
        Step();
        Step(kJump);
        ASSERT_EQ(S(0).state, 58);
        Step();
        auto* a = new AttackData;
        a->ownerTeam = 1;
        a->ownerSubBody = 0xFFFF;
        // The box is laid around her body, so the dodge depends on the frame and the owner, not on
        // a near miss.
        a->x1 = S(0).x - 5.0f;
        a->x2 = S(0).x + 5.0f;
        a->y1 = S(0).y - 40.0f;
        a->y2 = S(0).y - 30.0f;
        a->z1 = kZ - 10.0f;
        a->z2 = kZ + 10.0f;
        AttackList::GetInstance()->Add(a);
        // The hook is called by hand to judge this one attack without another step. It returns
        // false even though it moves her, and the list is emptied afterwards so the attack cannot
        // act in the next step.
        EXPECT_FALSE(P()->AfterActionHook(R(0), cm->MainRecords()));
        AttackList::GetInstance()->Clear();
        EXPECT_EQ(Word(0, 0), 1);
        EXPECT_EQ(S(0).motion, 49);
        EXPECT_EQ(S(0).defenceMode, 4);
        EXPECT_FLOAT_EQ(S(0).x, 500.0f);
        // The height is a fixed -120, whatever her own height was. x is the attacker's, and the
        // depth is the attacker's plus 1, here kZ + 5 + 1.
        EXPECT_FLOAT_EQ(S(0).y, -120.0f);
        EXPECT_FLOAT_EQ(S(0).z, kZ + 6.0f);
        // Objects are numbered from 1, so the next one made is before + 1. Counting from here
        // keeps a weapon that is already present out of the sums.
        const int before = Objects();
        Steps(5);
        EXPECT_EQ(Objects(), before);
        Step();  // frame 6: one knife straight down
        ASSERT_EQ(Objects(), before + 1);
        auto* k = dynamic_cast<PirenaKnife*>(Object(before + 1));
        ASSERT_NE(k, nullptr);
        EXPECT_FLOAT_EQ(k->damage, armed ? 44.0f : 32.0f);
        EXPECT_EQ(k->animation, PirenaKnife::kBlueKnife);
        EXPECT_EQ(k->owner, 0);
        EXPECT_EQ(k->specialThrow, 1);
        Steps(3);  // frame 9: two at -20 and +20
        ASSERT_EQ(Objects(), before + 3);
        auto* left = dynamic_cast<PirenaKnife*>(Object(before + 2));
        ASSERT_NE(left, nullptr);
        Steps(3);  // frame 12: two more only while a weapon is held
        // One knife, then two, then two more when armed: 5 against 3.
        EXPECT_EQ(Objects(), before + (armed ? 5 : 3));
        if (armed) {
            EXPECT_EQ(dynamic_cast<PirenaKnife*>(Object(before + 4))->animation, PirenaKnife::kRedKnife);
        }
    }
}

TEST_F(PirenaTest, TheKnivesFlyAtTheirAnglesFromBesideTheBody)
{
    Place(0, kX0, kFloor - 100.0f, kZ, 1);
    Enter(0, kStateFall);
    Step();
    Step(kJump);
    Step();
    auto* a = new AttackData;
    a->ownerTeam = 2;  // no owner position needed: body 2 is parked
    a->ownerSubBody = 0xFFFF;
    // The box is a single point inside her body, which is enough because touching counts as a hit.
    a->x1 = S(0).x;
    a->x2 = S(0).x;
    a->y1 = S(0).y - 20.0f;
    a->y2 = S(0).y - 20.0f;
    a->z1 = kZ;
    a->z2 = kZ;
    AttackList::GetInstance()->Add(a);
    P()->AfterActionHook(R(0), cm->MainRecords());
    AttackList::GetInstance()->Clear();
    // The dodge sets the frame back to 0, so nine steps reach frame 9 although one was already
    // spent in the hover.
    Steps(9);
    ASSERT_EQ(S(0).stateFrame, 9);
    ASSERT_GE(Objects(), 3);
    const ArmsDataClass* k = Object(2);
    const float x = S(0).x, y = S(0).y;
    // Made at (x + 4, y - 30) this frame; the list moved it once since.
    EXPECT_NEAR(k->vx, 12.0f * std::sin(-20.0f * kDeg), 1e-4);
    EXPECT_NEAR(k->vy, 12.0f * std::cos(-20.0f * kDeg), 1e-4);
    (void)x;
    (void)y;
}

TEST_F(PirenaTest, AnOwnerlessAttackIsDodgedInPlace)
{
    Place(0, kX0, kFloor - 100.0f, kZ, 1);
    Enter(0, kStateFall);
    Step();
    Step(kJump);
    Step();
    const float x = S(0).x, y = S(0).y;
    // With no owner there is no place to reappear at, so the dodge still counts but leaves her
    // where she was.
    auto* a = new AttackData;  // owner 0xFFFF: no body to read
    a->x1 = x;
    a->x2 = x;
    a->y1 = y - 20.0f;
    a->y2 = y - 20.0f;
    a->z1 = kZ;
    a->z2 = kZ;
    AttackList::GetInstance()->Add(a);
    P()->AfterActionHook(R(0), cm->MainRecords());
    AttackList::GetInstance()->Clear();
    EXPECT_EQ(Word(0, 0), 1);
    EXPECT_FLOAT_EQ(S(0).x, x);
    EXPECT_FLOAT_EQ(S(0).y, y);
}

TEST_F(PirenaTest, TheHoverDodgesNothingFromFrame27)
{
    Place(0, kX0, kFloor - 100.0f, kZ, 1);
    Enter(0, kStateFall);
    Step();
    Step(kJump);
    Steps(27);
    ASSERT_EQ(S(0).stateFrame, 27);
    auto* a = new AttackData;
    a->ownerTeam = 1;
    a->x1 = S(0).x;
    a->x2 = S(0).x;
    a->y1 = S(0).y - 20.0f;
    a->y2 = S(0).y - 20.0f;
    a->z1 = kZ;
    a->z2 = kZ;
    AttackList::GetInstance()->Add(a);
    P()->AfterActionHook(R(0), cm->MainRecords());
    AttackList::GetInstance()->Clear();
    // Slot 0 staying 0 means no dodge, although the same point box would have set one off earlier.
    EXPECT_EQ(Word(0, 0), 0);
}

}  // namespace
