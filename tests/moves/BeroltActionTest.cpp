// Character 25's move set on the flat bench: the charge of 119 and 120 frames, the tackle's frames,
// boxes, speed and refusals, its gauge items and the two of a victim that goes down, the summoning at
// a full gauge and its lights, the hover glide and its end, hits that end it, the steered pillar with
// its aim, marker and drop, the ring of four in the hover mode, and the halo's brightness.
#include <gtest/gtest.h>

#include <cmath>

#include "arms/GreatpoleClass.h"
#include "chara/CharaId.h"
#include "moves/BeroltAction.h"
#include "moves/MoveSetFixture.h"

namespace {

constexpr uint16_t kA = kInputA, kB = kInputB, kD = kInputDown, kU = kInputUp, kL = kInputLeft, kR = kInputRight;

class BeroltTest : public MoveSetFixture {
protected:
    BeroltAction* Berolt() { return As<BeroltAction>(0); }
    // Effects of her own sheet with an animation, since the last clear.
    int Effects(int16_t anim) const
    {
        int n = 0;
        for (const CharaEffectSpec& e : world.added)
            if (e.animIndex == anim && e.sheets != nullptr) n++;
        return n;
    }
    // Puts her in the hover glide (state 60) on the ground under her.
    void StartHover()
    {
        Enter(0, 60);
        ASSERT_EQ(S(0).state, 60);
        ASSERT_TRUE(Berolt()->Hovering());
    }
    // The hover height is measured from height 0, where the melee field's floor lies.
    void FloorAtZero()
    {
        world.Load({{0.0f, 0.0f, 852.0f, 0.0f, 400.0f}},
                   {{0, 24.0f, 0.0f, 400.0f, 0.0f, -400.0f}, {0, 828.0f, 0.0f, 400.0f, 0.0f, -400.0f}});
        Place(0, kX0, 0.0f, kZ, 1);
        S(0).airborne = 0;
    }
    float Power() { return static_cast<float>(A(0)->GetAttackPower(R(0).param.ratings[kRatingAttack], S(0), 0, 0)); }
};

TEST_F(BeroltTest, TheFactoryMakesHerMoveSetInTheMelee)
{
    Start(CharaName::Berolt);
    ASSERT_NE(Berolt(), nullptr);
    EXPECT_EQ(Berolt()->hoverTimer, BeroltAction::kHoverOff);
    EXPECT_EQ(Berolt()->chargeFrames, 0);
}

TEST_F(BeroltTest, HoldingAFor119FramesGivesNothingAnd120TheTackle)
{
    struct Case {
        int held;
        int expected;
    };
    for (Case c : {Case{119, 0}, Case{120, 58}, Case{300, 58}}) {
        Start(CharaName::Berolt);
        Steps(c.held, kA);
        ASSERT_NE(S(0).state, 58) << c.held;
        EXPECT_EQ(Berolt()->chargeFrames, c.held) << c.held;
        Step(0);
        EXPECT_EQ(S(0).state, c.expected) << c.held;
        EXPECT_EQ(Berolt()->chargeFrames, 0);
    }
}

TEST_F(BeroltTest, TheTackleIsRefusedInTheAirAndFromAnAttack)
{
    Start(CharaName::Berolt);
    Place(0, kX0, kFloor - 40.0f, kZ, 1);
    Enter(0, kStateFall);
    Enter(0, 58);
    EXPECT_EQ(S(0).state, kStateFall);
    Start(CharaName::Berolt);
    Step(kA);  // attack A
    ASSERT_EQ(S(0).state, kStateAttackA);
    Enter(0, 58);
    EXPECT_EQ(S(0).state, kStateAttackA);
    for (int from : {kStateWalk, kStateRun}) {
        Start(CharaName::Berolt);
        Enter(0, from);
        Enter(0, 58);
        EXPECT_EQ(S(0).state, 58) << from;
    }
}

TEST_F(BeroltTest, TheTackleFramesSpeedArmourAndStrikes)
{
    Start(CharaName::Berolt);
    Enter(0, 58);
    ASSERT_EQ(S(0).state, 58);
    EXPECT_EQ(S(0).motion, 44);
    const uint16_t id = static_cast<uint16_t>(Word(0, BeroltAction::kTackleId));
    EXPECT_NE(id, 0);
    std::vector<int> strikeFrames;
    float x20 = 0.0f;
    for (int f = 1; f <= 72; ++f) {
        Step();
        ASSERT_EQ(S(0).state, 58) << f;
        EXPECT_EQ(S(0).stateFrame, f);
        EXPECT_EQ(S(0).superArmour, (f >= 3 && f < 50) ? 1 : 0) << f;
        if (f == 20) x20 = S(0).x;
        if (f == 21) {
            EXPECT_FLOAT_EQ(S(0).x, x20 + 8.0f);
        }
        if (f == 61) {
            EXPECT_EQ(S(0).motion, 45);
        }
        std::vector<AttackSnap> own = AttacksWithId(id);
        if (!own.empty()) {
            strikeFrames.push_back(f);
            ASSERT_EQ(own.size(), 1u);
            const AttackSnap& a = own[0];
            EXPECT_FLOAT_EQ(a.damage, Power() * 2.6f);
            EXPECT_FLOAT_EQ(a.stun, 8.0f - static_cast<float>(R(0).param.ratings[kRatingAttack]));
            EXPECT_EQ(a.launch, 1);
            EXPECT_EQ(a.flyingKind, 4u);
            EXPECT_EQ(a.effectKind, 1);
            EXPECT_FLOAT_EQ(a.x1, S(0).x + 12.0f);
            EXPECT_FLOAT_EQ(a.x2, S(0).x + 38.0f);
            EXPECT_FLOAT_EQ(a.y1, S(0).y - 58.0f);
            EXPECT_FLOAT_EQ(a.y2, S(0).y - 40.0f);
            EXPECT_FLOAT_EQ(a.z1, kZ - 18.0f);
            EXPECT_FLOAT_EQ(a.z2, kZ + 17.0f);
            EXPECT_FLOAT_EQ(a.knockBackX, 5.2f);
            EXPECT_FLOAT_EQ(a.knockBackY, -3.3f);
            EXPECT_EQ(a.ownerTeam, 0);
        }
    }
    ASSERT_EQ(strikeFrames.size(), 40u);
    EXPECT_EQ(strikeFrames.front(), 21);
    EXPECT_EQ(strikeFrames.back(), 60);
    // 8 a frame for frames 21 to 60, then x 0.82 a frame.
    float x = S(0).x;
    EXPECT_NEAR(x, x20 + 40.0f * 8.0f + 8.0f * (0.82f - std::pow(0.82f, 13.0f)) / 0.18f, 0.05f);
    Step();
    EXPECT_EQ(S(0).state, kStateStand);  // frame 73
}

TEST_F(BeroltTest, HoldingAAgainCutsTheDashToFrame61)
{
    Start(CharaName::Berolt);
    Enter(0, 58);
    Steps(30);
    Step(kA);
    EXPECT_EQ(S(0).stateFrame, 61);
    EXPECT_EQ(S(0).motion, 45);
}

TEST_F(BeroltTest, TheTackleThrowsAGaugeItemPerBodyHitAndAVictimDownTwoMore)
{
    Start(CharaName::Berolt, CharaName::Brame);
    Place(1, kX0 + 200.0f, kFloor, kZ, 0);
    Enter(0, 58);
    int firstItems = -1;
    for (int f = 0; f < 60 && firstItems < 0; ++f) {
        Step();
        if (Items() > 0) firstItems = Items();
    }
    ASSERT_EQ(firstItems, 1);
    ItemDataClass* it = ItemList::GetInstance()->First();
    ASSERT_NE(it, nullptr);
    EXPECT_EQ(it->kind, 13);
    EXPECT_EQ(it->target, 0);
    EXPECT_EQ(it->textureSource, R(0).effectSets[0].get());
    // The victim is knocked flying and goes down: two more, from where it lies.
    bool down = false;
    for (int f = 0; f < 200 && !down; ++f) {
        Step();
        down = S(1).state == kStateDown;
    }
    ASSERT_TRUE(down);
    Steps(2);
    EXPECT_GE(Items(), 2);
    // Every item flies back to her and fills her gauge.
    Steps(300);
    EXPECT_EQ(S(0).gauge, 3);
}

TEST_F(BeroltTest, AFullGaugeSummonsThePillarsOnlyOnTheGround)
{
    Start(CharaName::Berolt);
    Place(0, kX0, kFloor - 60.0f, kZ, 1);
    Enter(0, kStateFall);
    S(0).gauge = 32;
    Step();
    EXPECT_NE(S(0).state, 59);
    for (int f = 0; f < 60 && S(0).airborne != 0; ++f) {
        Step();
        if (S(0).airborne != 0) {
            EXPECT_NE(S(0).state, 59);
        }
    }
    // The frame she lands the summoning starts.
    EXPECT_EQ(S(0).state, 59);
}

TEST_F(BeroltTest, TheSummoningRisesShowsItsLightsAndStartsTheHover)
{
    Start(CharaName::Berolt);
    FloorAtZero();
    S(0).gauge = 32;
    world.added.clear();
    Step();
    ASSERT_EQ(S(0).state, 59);
    EXPECT_EQ(S(0).motion, 48);
    EXPECT_EQ(S(0).defenceMode, 4);
    for (int f = 1; f < 60; ++f) {
        Step();
        ASSERT_EQ(S(0).state, 59) << f;
        EXPECT_FLOAT_EQ(S(0).y, std::max(-8.0f, -1.0f * static_cast<float>(f + 1)));  // up to 8 above 0
    }
    // Three sparks a frame on frames 0 to 33, the glow from 34, a second glow on frame 40.
    EXPECT_EQ(Effects(5), 34);
    EXPECT_EQ(Effects(6), 34);
    EXPECT_EQ(Effects(7), 34);
    EXPECT_EQ(Effects(8), 26 + 1);
    for (const CharaEffectSpec& e : world.added) {
        if (e.animIndex == 5) {
            EXPECT_EQ(e.life, 1);
            EXPECT_FLOAT_EQ(e.pivotX, 70.0f);
            EXPECT_EQ(e.mirror, 1);
        }
        if (e.animIndex == 8 && e.life == 20) {
            EXPECT_EQ(e.fadeStart, 10);
            EXPECT_EQ(e.fadeFromGrey, 128u);
        }
    }
    const CharaEffectSpec& first = world.added[0];
    EXPECT_FLOAT_EQ(first.x, kX0 - 2.0f);  // P + (sin 0 x 200, cos 0 x 200)
    EXPECT_FLOAT_EQ(first.y, -1.0f - 43.0f + 200.0f);  // she rose 1 on frame 0
    Step();
    EXPECT_EQ(S(0).state, 60);
    EXPECT_EQ(Berolt()->hoverTimer, BeroltAction::kHoverFrames - 1);
    EXPECT_EQ(S(0).airborne, 1);
    EXPECT_EQ(S(0).superArmour, 1);
    EXPECT_EQ(S(0).gauge, 0);
}

TEST_F(BeroltTest, TheHoverGlidesBothWaysKeepsTheGaugeEmptyAndEnds)
{
    Start(CharaName::Berolt);
    StartHover();
    float x = S(0).x;
    Step(kR);
    EXPECT_FLOAT_EQ(S(0).x, x + 1.5f);
    EXPECT_EQ(S(0).facing, 1);
    Step(kL | kU);
    EXPECT_FLOAT_EQ(S(0).x, x + 1.5f - 1.125f);
    EXPECT_FLOAT_EQ(S(0).z, kZ - 1.125f);
    EXPECT_EQ(S(0).facing, 0);
    S(0).gauge = 20;
    Step();
    EXPECT_EQ(S(0).gauge, 0);
    EXPECT_EQ(Berolt()->noJump, 1);
    EXPECT_FLOAT_EQ(S(0).y, kFloor - 4.0f);  // rising 1.0 a frame toward 8 up
    Berolt()->hoverTimer = 2;
    Step();
    EXPECT_EQ(S(0).state, 60);
    Step();
    EXPECT_EQ(S(0).state, 61);
    EXPECT_FALSE(Berolt()->Hovering());
    EXPECT_EQ(S(0).defenceMode, 4);
    Steps(7);
    EXPECT_EQ(S(0).state, 61);
    Step();
    EXPECT_EQ(S(0).state, kStateFall);
}

TEST_F(BeroltTest, TheGlideNeverLeavesTheFloor)
{
    Start(CharaName::Berolt);
    world.Load({{kFloor, 0.0f, 852.0f, 0.0f, 400.0f}}, {});
    Place(0, 820.0f, kFloor, kZ, 1);
    StartHover();
    Steps(30, kR);
    // The step is made only while a floor lies 6 ahead of where it ends.
    EXPECT_LE(S(0).x + 6.0f, 852.0f);
    EXPECT_GT(S(0).x + 6.0f, 852.0f - 1.5f);
    EXPECT_EQ(S(0).state, 60);
}

TEST_F(BeroltTest, AHitEndsTheHover)
{
    for (int state : {kStateHitStun, kStateHitStun2, kStateBlownAway}) {
        Start(CharaName::Berolt);
        StartHover();
        AttackData hit;
        hit.knockBackX = 1.0f;
        hit.knockBackY = -2.0f;
        CharaData* all = cm->MainRecords();
        if (state == kStateHitStun) A(0)->StateHitStun(R(0), all, state, &hit);
        if (state == kStateHitStun2) A(0)->StateHitStun2(R(0), all, state, &hit);
        if (state == kStateBlownAway) A(0)->StateBlownAway(R(0), all, state, &hit);
        EXPECT_FALSE(Berolt()->Hovering()) << state;
    }
}

TEST_F(BeroltTest, TheSteeredPillarAimsMarksAndDrops)
{
    Start(CharaName::Berolt);
    PrimeHistory(0, {0, kD, 0});
    Step(kD | kB);
    ASSERT_EQ(S(0).state, 64);
    EXPECT_EQ(S(0).motion, 46);
    EXPECT_FLOAT_EQ(WordF(0, BeroltAction::kAimX), kX0 + 64.0f);
    EXPECT_FLOAT_EQ(WordF(0, BeroltAction::kAimZ), kZ + 1.0f);  // the entry frame aims with its down
    world.added.clear();
    Steps(10, kB | kR);
    EXPECT_FLOAT_EQ(WordF(0, BeroltAction::kAimX), kX0 + 64.0f + 20.0f);
    Steps(5, kB | kD);
    EXPECT_FLOAT_EQ(WordF(0, BeroltAction::kAimZ), kZ + 6.0f);
    int markers = 0;
    for (const CharaEffectSpec& e : world.added) {
        if (e.animIndex != 1) continue;
        markers++;
        EXPECT_EQ(e.colour, 0xC8000000u);
        EXPECT_EQ(e.blend, 1u);
        EXPECT_EQ(e.latePass, 1);
        EXPECT_FLOAT_EQ(e.scaleX, 0.76f);
        EXPECT_FLOAT_EQ(e.scaleY, 0.35f);
        EXPECT_FLOAT_EQ(e.y, 0.0f);
    }
    EXPECT_EQ(markers, 15);
    EXPECT_EQ(Objects(), 0);
    Step(0);  // let go after frame 12
    ASSERT_EQ(Objects(), 1);
    auto* p = dynamic_cast<GreatpoleClass*>(Object(1));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(S(0).motion, 47);
    EXPECT_FLOAT_EQ(p->damage, 44.0f);
    EXPECT_EQ(p->kind, 100);
    EXPECT_EQ(p->strength, 2);
    EXPECT_EQ(p->bodyBox.left, -19);
    EXPECT_EQ(p->bodyBox.right, 22);
    EXPECT_EQ(p->bodyBox.top, -96);
    EXPECT_EQ(p->owner, 0);
    EXPECT_EQ(p->effectSet, R(0).effectSets[0].get());
    EXPECT_FLOAT_EQ(p->x, kX0 + 84.0f);
    EXPECT_FLOAT_EQ(p->z, kZ + 6.0f);
    EXPECT_FLOAT_EQ(p->vy, 21.0f);
    // Counter 1 at the drop; at 43 she stands.
    Steps(41);
    EXPECT_EQ(S(0).state, 64);
    Step();
    EXPECT_EQ(S(0).state, kStateStand);
    EXPECT_EQ(Objects(), 1);  // no ring outside the hover mode
}

TEST_F(BeroltTest, InTheHoverModeFourMorePillarsFallWhereNoWallStandsBetween)
{
    struct Case {
        float x;
        int pillars;
    };
    // The ring reaches 70 x sin 45 = 49.5 either side of the aim; the wall stands at 828.
    for (Case c : {Case{400.0f, 5}, Case{828.0f - 64.0f - 30.0f, 3}}) {
        Start(CharaName::Berolt);
        Place(0, c.x, kFloor, kZ, 1);
        StartHover();
        Steps(13, kB);
        ASSERT_EQ(S(0).state, 64);
        EXPECT_EQ(S(0).motion, 50);
        Step(0);
        ASSERT_EQ(Objects(), 1);
        Steps(10);
        EXPECT_EQ(Objects(), 1);
        Step();
        EXPECT_EQ(Objects(), c.pillars) << c.x;
        for (int n = 2; n <= Objects(); ++n) {
            auto* p = dynamic_cast<GreatpoleClass*>(Object(n));
            ASSERT_NE(p, nullptr);
            EXPECT_FLOAT_EQ(p->damage, 22.0f);
            EXPECT_EQ(p->bodyBox.left, -17);
            EXPECT_EQ(p->bodyBox.right, 20);
        }
        Steps(40);
        EXPECT_EQ(S(0).state, 60);
    }
}

TEST_F(BeroltTest, TheHaloBrightness)
{
    struct Case {
        int phase, brightness;
    };
    for (Case c : {Case{0, 128}, Case{10, 112}, Case{39, 65}, Case{40, 128}, Case{49, 128}})
        EXPECT_EQ(BeroltAction::HaloBrightness(c.phase), c.brightness) << c.phase;
}

TEST_F(BeroltTest, TheComputerPlayersTackleRequestAndTheMemberBodies)
{
    Start(CharaName::Berolt);
    uint16_t h[kInputHistorySize] = {};
    EXPECT_EQ(Berolt()->CheckSpecialCommand3(R(0), S(0), h, 58), 58);
    EXPECT_EQ(Berolt()->CheckSpecialCommand3(R(0), S(0), h, 64), -1);
    EXPECT_EQ(Berolt()->CheckSpecialCommand3(R(0), S(0), h, -1), -1);
    CharaStatus member = S(0);
    member.spriteOwner = 1;
    EXPECT_EQ(Berolt()->CheckSpecialCommand3(R(0), member, h, 58), -1);
    // A computer player's request for 64 takes the down-down check at once; a weapon refuses it.
    EXPECT_EQ(Berolt()->CheckSpecialCommand(R(0), S(0), h, 64), 64);
    EXPECT_EQ(Berolt()->CheckSpecialCommand(R(0), member, h, 64), -1);
}

TEST_F(BeroltTest, AnAirborneBodyCannotStartTheTackleEvenFromStand)
{
    Start(CharaName::Berolt);
    S(0).airborne = 1;
    Enter(0, 58);
    EXPECT_NE(S(0).state, 58);
}

TEST_F(BeroltTest, TheTacklesGaugeItemStartsInFrontOfHer)
{
    Start(CharaName::Berolt, CharaName::Brame);
    Place(1, kX0 + 200.0f, kFloor, kZ, 0);
    Enter(0, 58);
    for (int f = 0; f < 60 && Items() == 0; ++f) Step();
    ASSERT_EQ(Items(), 1);
    const ItemDataClass* it = ItemList::GetInstance()->First();
    // Made 48 ahead of her this pass, then moved once by its own speed (below 0.8 a frame).
    EXPECT_NEAR(it->x, S(0).x + 48.0f, 1.0f);
    EXPECT_NEAR(it->z, kZ, 1.0f);
}

TEST_F(BeroltTest, ATackleInTheHoverModeReturnsToTheGlideWithoutRenewingIt)
{
    Start(CharaName::Berolt);
    StartHover();
    Steps(10);
    Step(kA);
    ASSERT_EQ(S(0).state, 58);
    EXPECT_EQ(S(0).motion, 52);
    EXPECT_EQ(S(0).superArmour, 1);
    const uint16_t before = Berolt()->hoverTimer;
    ASSERT_TRUE(StepUntil(0, 60, 80));
    EXPECT_LT(Berolt()->hoverTimer, before);
    EXPECT_GT(Berolt()->hoverTimer, before - 80);
}

// A tackle started from the glide while up or down is held moves only in x, whatever is held
// during it.
TEST_F(BeroltTest, ATackleFromTheGlideKeepsItsDepth)
{
    for (const uint16_t dir : {kU, kD}) {
        Start(CharaName::Berolt);
        StartHover();
        Steps(3, dir);
        const float z = S(0).z;
        ASSERT_NE(z, kZ) << "the glide moves in depth";
        Step(static_cast<uint16_t>(kA | dir));
        ASSERT_EQ(S(0).state, 58);
        float x = S(0).x;
        bool movedX = false;
        for (int f = 1; f < 80; ++f) {
            Step(dir);
            if (S(0).state != 58) break;  // back in the glide, which steers in depth again
            EXPECT_FLOAT_EQ(S(0).z, z) << "frame " << f << " dir " << dir;
            if (S(0).x != x) movedX = true;
            x = S(0).x;
        }
        EXPECT_TRUE(movedX);
    }
}

}  // namespace
