// Character 44 on a flat floor: the uppercut and its flow into the leap, the leap that rises about 98,
// hangs and dives, the kick records (and their follow-up form after the uppercut), the catch and who
// can be caught, the ride, the perch with its dust and draws, the throw that marks the body, and the
// knock-downs, fall and vanishing that release her marks.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "MoveSetFixture.h"
#include "chara/CreateCharaAction.h"
#include "moves/ZagAction.h"

namespace {

// Takes body 0 through the uppercut and state 64, in which word 2 is 0 for the leap and dive and 1
// for the perch, with stateFrame starting again at 0 in between. Word 1 holds the id of the
// current attack, and word 3 that of the uppercut the leap came from, or -1. For a catch, Launch()
// first sends the victim flying and KickHit() then reports a hit from frame 28 on; further passes
// lead to the landing and to the throw on frame 52. The last tests follow downsLeft and the
// victim's spriteOwner until her marks are released.
float Power(int rating)
{
    // Ratings outside 0 to 7 add nothing to the base of 2, and the range test keeps them from
    // indexing the table. Rating 0 gives 2 + 13 = 15, rating 7 gives 5.
    static const int kTable[8] = {13, 11, 9, 7, 6, 5, 4, 3};
    return static_cast<float>(2 + (rating >= 0 && rating < 8 ? kTable[rating] : 0));
}

class ZagTest : public MoveSetFixture {
protected:
    void SetUp() override { Start(CharaName::Zag, CharaName::Qel); }
    ZagAction& Z() { return *As<ZagAction>(0); }
    int Rating() { return R(0).param.ratings[0]; }
    // Body i knocked flying by team `team`.
    void Launch(int i, uint16_t team = 0)
    {
        AttackData hit;
        hit.knockBackX = 0.2f;
        hit.knockBackY = -6.0f;
        hit.ownerTeam = team;
        A(i)->StateBlownAway(R(i), cm->MainRecords(), kStateBlownAway, &hit);
        // The team is written to the body as well as to the record, so both agree on who knocked
        // it flying; the catch depends on that.
        S(i).lastAttackerTeam = team;
    }
    // Her kick reported a hit this pass: the catch check runs.
    void KickHit()
    {
        auto* a = new AttackData;
        // The made-up record carries the id in word 1, the same one her real kick records bear, so
        // it passes for her current kick.
        a->attackId = static_cast<uint16_t>(Word(0, 1));
        a->bodiesHit[1] = 1;  // any of the three entries
        AttackList::GetInstance()->Add(a);
        // Called directly instead of through a pass, so neither body moves between the hit and the
        // catch.
        Z().CheckOwnHit(R(0));
        // Emptied again so that the made-up record does not reach the next pass.
        AttackList::GetInstance()->Clear();
    }
    std::vector<AttackSnap> Own() const
    {
        std::vector<AttackSnap> out;
        for (const AttackSnap& a : attacks)
            if (a.ownerTeam == 0) out.push_back(a);
        return out;
    }
};

TEST_F(ZagTest, TheUppercutFlowsIntoTheLeap)
{
    Enter(0, kStateAttackA2);
    ASSERT_EQ(S(0).state, kStateAttackA2);
    EXPECT_EQ(S(0).motion, 7);
    EXPECT_EQ(S(0).attacking, 1);
    // Kept now because the leap puts a fresh id into word 1 and moves this one to word 3.
    const uint16_t id = static_cast<uint16_t>(Word(0, 1));
    for (int f = 1; f < 12; ++f) {
        Step();
        ASSERT_EQ(S(0).state, kStateAttackA2) << f;
        // Frame 5 is the only one of the uppercut that strikes.
        if (f != 5) {
            EXPECT_TRUE(Own().empty()) << f;
            continue;
        }
        ASSERT_EQ(Own().size(), 1u);
        const AttackSnap a = Own()[0];
        EXPECT_EQ(a.id, id);
        // With rating 0 this is 15 x 1.8 = 27.
        EXPECT_FLOAT_EQ(a.damage, Power(Rating()) * 1.8f);
        EXPECT_FLOAT_EQ(a.stun, 8.0f - static_cast<float>(Rating()));
        EXPECT_EQ(a.victimDefenceMode, 3);
        EXPECT_EQ(a.launch, 1);
        EXPECT_EQ(a.dropsItem, 1);
        EXPECT_EQ(a.effectKind, 1);
        EXPECT_FLOAT_EQ(a.x1, S(0).x);
        EXPECT_FLOAT_EQ(a.x2, S(0).x + 52.0f);
        EXPECT_FLOAT_EQ(a.y1, S(0).y - 70.0f);
        EXPECT_FLOAT_EQ(a.y2, S(0).y - 32.0f);
        EXPECT_FLOAT_EQ(a.knockBackX, 0.5f);
        EXPECT_FLOAT_EQ(a.knockBackY, -7.8f);
    }
    Step();  // frame 12
    EXPECT_EQ(S(0).state, 64);
    EXPECT_EQ(S(0).motion, 44);
    EXPECT_EQ(Word(0, 3), id);  // the leap remembers the uppercut
    EXPECT_NE(static_cast<uint16_t>(Word(0, 1)), id);
}

TEST_F(ZagTest, FromARunTheUppercutHitsHarderAndMovesOn)
{
    Start(CharaName::Zag);
    // Set before Enter, as the uppercut takes its extra damage and its forward movement from the
    // run it comes out of.
    S(0).state = kStateRun;
    PrimeHistory(0, {kInputDown});
    Enter(0, kStateAttackA2);
    Steps(5);
    ASSERT_EQ(Own().size(), 1u);
    EXPECT_FLOAT_EQ(Own()[0].damage, Power(Rating()) * 2.0f);
    // Stops at frame 11, because frame 12 would already be the leap. The eleven passes hold ten
    // moves: 2.0 x 10 = 20 in x and, with down in the history, 1.0 x 10 = 10 in depth.
    Steps(6);
    EXPECT_FLOAT_EQ(S(0).x, kX0 + 2.0f * 10);
    EXPECT_FLOAT_EQ(S(0).z, kZ + 1.0f * 10);
}

TEST_F(ZagTest, TheLeapRisesHangsAndDives)
{
    Start(CharaName::Zag);
    Enter(0, 64);
    ASSERT_EQ(S(0).state, 64);
    // -1 marks a leap that did not come out of an uppercut; its kick then uses hit rule 0.
    EXPECT_EQ(Word(0, 3), -1);
    const uint16_t id = static_cast<uint16_t>(Word(0, 1));
    Steps(4);
    EXPECT_EQ(S(0).airborne, 0);
    Step();  // frame 5
    EXPECT_EQ(S(0).airborne, 1);
    EXPECT_EQ(S(0).defenceMode, 1);
    // y grows downwards, so the highest point of the leap is the smallest y.
    float top = S(0).y;
    for (int f = 6; f < 28; ++f) {
        Step();
        top = std::min(top, S(0).y);
        // Defence mode 1 lasts from the take-off on frame 5 through frame 12 and is gone on frame
        // 13.
        if (f == 12) {
            EXPECT_EQ(S(0).defenceMode, 1);
        }
        if (f == 13) {
            EXPECT_EQ(S(0).defenceMode, 0);
        }
        // The rise is over by frame 24, and she stays still in height for four frames, 24 to 27,
        // until the dive.
        if (f >= 24) {
            EXPECT_FLOAT_EQ(WordF(0, 11), 0.0f) << f;  // hanging
        }
        EXPECT_TRUE(Own().empty()) << f;
    }
    EXPECT_LT(top, kFloor - 97.0f);
    EXPECT_GT(top, kFloor - 100.0f);
    Step();  // frame 28: the dive
    // Both dive speeds are set at once on frame 28, without a run-up, and the first kick record
    // comes on the same frame.
    EXPECT_FLOAT_EQ(WordF(0, 11), 10.0f);
    EXPECT_FLOAT_EQ(WordF(0, 10), 6.7f);
    ASSERT_EQ(Own().size(), 1u);
    const AttackSnap a = Own()[0];
    EXPECT_EQ(a.id, id);
    EXPECT_FLOAT_EQ(a.damage, 2.0f * Power(Rating()));
    EXPECT_EQ(a.hitRule, 0u);
    EXPECT_EQ(a.launch, 1);
    EXPECT_EQ(a.effectKind, 1);
    EXPECT_FLOAT_EQ(a.x1, S(0).x + 20.0f);
    EXPECT_FLOAT_EQ(a.x2, S(0).x + 40.0f);
    EXPECT_FLOAT_EQ(a.y1, S(0).y - 30.0f);
    EXPECT_FLOAT_EQ(a.y2, S(0).y);
    EXPECT_FLOAT_EQ(a.knockBackX, 0.0f);
    EXPECT_FLOAT_EQ(a.knockBackY, -1.0f);
    ASSERT_TRUE(StepUntil(0, kStateLanding, 20));  // nothing caught: she simply lands
}

TEST_F(ZagTest, AfterTheUppercutTheKickReachesThroughItsHold)
{
    Start(CharaName::Zag);
    Enter(0, kStateAttackA2);
    // Has to be read before the loop, since the leap replaces word 1.
    const uint16_t cut = static_cast<uint16_t>(Word(0, 1));
    while (!(S(0).state == 64 && S(0).stateFrame == 28)) Step();
    ASSERT_EQ(Own().size(), 1u);
    // Out of the uppercut the kick changes from hit rule 0 to 2 and names the uppercut's id as its
    // key. It also loses a tenth of its damage: with rating 0, 30 x 0.9 = 27.
    EXPECT_EQ(Own()[0].hitRule, 2u);
    EXPECT_EQ(Own()[0].lockKey0, cut);
    EXPECT_FLOAT_EQ(Own()[0].damage, 2.0f * Power(Rating()) * 0.9f);
}

TEST_F(ZagTest, WhoTheKickCatches)
{
    struct Case {
        uint16_t knockedBy;
        int16_t subBody;
        bool flying;
        bool caught;
    };
    // The first case meets every condition: flying, knocked there by her own team, and no
    // sub-body. Each of the others breaks just one of them, so a failure points to the check
    // concerned.
    const Case cases[] = {{0, -1, true, true}, {2, -1, true, false}, {0, 0, true, false}, {0, -1, false, false}};
    for (const Case& c : cases) {
        Start(CharaName::Zag, CharaName::Qel);
        Enter(0, 64);
        while (S(0).stateFrame < 28) Step();
        // The launch has to come before KickHit, because the check looks at the victim's state at
        // that moment.
        if (c.flying) Launch(1, c.knockedBy);
        R(1).param.subBody = c.subBody;
        KickHit();
        EXPECT_EQ(S(0).carried, c.caught ? 1 : -1) << c.knockedBy << " " << c.subBody << " " << c.flying;
        if (c.caught) {
            EXPECT_EQ(S(1).state, kStateCarried);
            EXPECT_EQ(S(1).defenceMode, 4);
            // The carried motion depends on whether the two face the same way: 18 if they do, 17
            // if they face each other or away.
            EXPECT_EQ(S(1).motion, S(1).facing == S(0).facing ? 18 : 17);
            EXPECT_EQ(S(1).motionTimer, 2000);
            EXPECT_EQ(S(1).liftBlock, 1);
            EXPECT_EQ(S(1).recoveryLock, 1);
        }
    }
    // Of two, the highest body number.
    Start(CharaName::Zag, CharaName::Qel);
    // Start was given only two characters, so the third body has to be switched on before it can
    // be launched and caught.
    S(2).active = 1;
    Enter(0, 64);
    while (S(0).stateFrame < 28) Step();
    Launch(1);
    Launch(2);
    KickHit();
    EXPECT_EQ(S(0).carried, 2);
}

TEST_F(ZagTest, TheRideThePerchAndTheThrow)
{
    Enter(0, 64);
    while (S(0).stateFrame < 28) Step();
    Launch(1);
    KickHit();
    ASSERT_EQ(S(0).carried, 1);
    Step();
    // Riding it down: below and ahead of her, turned.
    EXPECT_NEAR(S(1).x, S(0).x + 24.0f, 1e-3f);
    EXPECT_NEAR(S(1).y, S(0).y + 36.0f, 1e-3f);
    // On the ride the body is kept 0.1 nearer the viewer than she is; on the perch this turns into
    // 0.1 behind her.
    EXPECT_NEAR(S(1).z, S(0).z + 0.1f, 1e-4f);
    ASSERT_NE(R(1).transform, nullptr);
    EXPECT_EQ(R(1).transform->pivotFlags, 3u);
    // 45 degrees in radians; only the size is checked, not which way the body is turned.
    EXPECT_NEAR(std::fabs(R(1).transform->angle), 45.0f * 0.01745328f, 1e-5f);
    EXPECT_EQ(S(0).defenceMode, 4);
    EXPECT_TRUE(Own().empty());  // no more kicks once it is caught
    int guard = 0;
    // The guard ends the loop after 30 passes, so a ride that never lands fails at the check below
    // instead of running on for good.
    while (Word(0, 2) == 0 && guard++ < 30) {
        // Cleared on every pass, so that after the loop the effects and draws are those of the
        // landing pass alone.
        world.added.clear();
        ResetDraws();
        Step();
    }
    ASSERT_EQ(Word(0, 2), 1);
    EXPECT_EQ(S(0).stateFrame, 0);
    EXPECT_EQ(S(0).motion, 3);
    // The landing: ten puffs (six draws each), then frame 0 of the perch: two puffs and a fragment.
    EXPECT_EQ(Draws(), 10u * 6 + 2 * 6 + 5);
    // Ten landing puffs, then two perch puffs, then the fragment, so entries 0, 10 and 12 are the
    // first of each kind.
    EXPECT_EQ(world.added.size(), 13u);
    EXPECT_EQ(world.added[0].colour, 0xFF606060u);
    EXPECT_EQ(world.added[10].colour, 0xFF404040u);
    EXPECT_EQ(world.added[12].blend, 1u);
    EXPECT_NEAR(S(1).x, S(0).x, 1e-3f);
    EXPECT_NEAR(S(1).z, S(0).z - 0.1f, 1e-4f);
    // The ride's turn is dropped on landing; the perched body is drawn upright.
    EXPECT_EQ(R(1).transform, nullptr);
    for (int f = 1; f < 52; ++f) {
        world.added.clear();
        ResetDraws();
        Step();
        ASSERT_EQ(S(0).state, 64) << f;
        // Two puffs of six draws make 12 on an ordinary frame; every tenth frame adds a fragment
        // with five more. A change in the number or order of draws would shift all random numbers
        // that follow.
        EXPECT_EQ(Draws(), f % 10 == 0 ? 17u : 12u) << f;
        EXPECT_EQ(S(1).state, kStateCarried);
        EXPECT_EQ(S(1).defenceMode, 4);
        EXPECT_LE(S(1).recoverCount, 1);  // held at 0 (its own frame may follow hers)
    }
    cm->RunAction(-1, 0, -1);  // frame 52, the throw, before the pass resolves it
    ASSERT_EQ(S(0).stateFrame, 52);
    EXPECT_EQ(S(0).carried, -1);
    EXPECT_EQ(S(0).defenceMode, 0);
    // From here on both bodies are on their own: the carry is undone, and each has a knock-back
    // record of its own waiting.
    EXPECT_EQ(S(0).recoverCount, 200);
    EXPECT_EQ(Z().downsLeft, 2);
    EXPECT_EQ(S(1).spriteOwner, 0);  // drawn with her sheets from now on
    EXPECT_EQ(S(1).defenceMode, 0);
    EXPECT_EQ(S(1).liftBlock, 0);
    // Both records are read while still queued, before the list is cleared and the next passes
    // run.
    const AttackData* away = S(1).queuedAttacks;
    const AttackData* back = S(0).queuedAttacks;
    ASSERT_NE(away, nullptr);
    ASSERT_NE(back, nullptr);
    EXPECT_FLOAT_EQ(away->knockBackY, -6.9f);
    EXPECT_FLOAT_EQ(back->knockBackY, -9.0f);
    for (const AttackData* a : {away, back}) {
        // The throw itself costs no vitality; the records serve only to send the two bodies
        // flying.
        EXPECT_FLOAT_EQ(a->damage, 0.0f);
        EXPECT_EQ(a->noImmediateDamage, 1);
        EXPECT_EQ(a->counterProof, 1);
        EXPECT_EQ(a->launch, 1);
        EXPECT_EQ(a->flyingKind, 3u);
        EXPECT_FLOAT_EQ(a->knockBackX, 1.6f);
    }
    EXPECT_NE(away->attackId, back->attackId);
    // The facings are opposite, so she and the thrown body fly apart. She goes higher, with -9.0
    // against -6.9.
    EXPECT_EQ(away->attackFacing, 1);
    EXPECT_EQ(back->attackFacing, 0);
    EXPECT_EQ(away->ownerTeam, 0);
    EXPECT_EQ(back->ownerTeam, kNoOwner);
    AttackList::GetInstance()->Clear();
    Steps(2);
    EXPECT_EQ(S(0).state, kStateBlownAway);
    EXPECT_EQ(S(1).state, kStateBlownAway);
}

TEST_F(ZagTest, TheDustFollowsItsDraws)
{
    Enter(0, 64);
    while (S(0).stateFrame < 28) Step();
    Launch(1);
    KickHit();
    // The first landing puff: x 110, z 100, speed 40, slowing 10, rise 37, life 26.
    GameRandom::Script({10, 30, 20, 5, 7, 13});
    // The ride draws no numbers, so the six scripted above are still there for the first landing
    // puff. The list is emptied on each pass to leave only the landing's effects.
    while (Word(0, 2) == 0) {
        world.added.clear();
        Step();
    }
    ASSERT_EQ(world.added.size(), 13u);
    const CharaEffectSpec& p = world.added[0];
    EXPECT_FLOAT_EQ(p.x, S(0).x + 45.0f);
    EXPECT_FLOAT_EQ(p.y, S(0).y - 14.0f);
    EXPECT_NEAR(p.z, S(0).z + 4.0f + 0.32f * 20.0f, 1e-4f);
    EXPECT_FLOAT_EQ(p.vx, 2.0f);  // right of her: outwards to the right
    // The slowing is a share of the puff's own speed and works against it: 2.0 gives -0.09.
    EXPECT_NEAR(p.ax, -0.045f * 2.0f, 1e-6f);
    EXPECT_FLOAT_EQ(p.vy, -2.0f);
    EXPECT_EQ(p.life, 21);
    EXPECT_EQ(p.fadeStart, 5);
    EXPECT_FLOAT_EQ(p.scaleX, 0.45f);
    EXPECT_FLOAT_EQ(p.scaleStepX, 0.15f);
    EXPECT_FLOAT_EQ(p.scaleMaxX, 1.0f);
    EXPECT_EQ(p.fadeFromGrey, 64u);
    EXPECT_EQ(p.mirror, 1);
    EXPECT_EQ(p.animIndex, 0);
    while (S(0).stateFrame < 9) Step();
    // Frame 10: two perched puffs (z 60 this time; x moved on by twice the speed), then a fragment.
    GameRandom::Script({100, 10, 0, 0, 0, 0, 50, 50, 30, 9, 36, 25, 60, 5, 2, 10, 20});
    world.added.clear();
    // This one pass uses all seventeen scripted numbers, six for each puff and five for the
    // fragment. That is why the script is set only once frame 9 is over.
    Step();
    ASSERT_EQ(world.added.size(), 3u);
    const CharaEffectSpec& left = world.added[0];
    EXPECT_FLOAT_EQ(left.vx, 0.0f);  // speed 4 - 0.1 x 40: still
    EXPECT_NEAR(left.z, S(0).z + 4.0f + 0.32f * 40.0f, 1e-4f);
    const CharaEffectSpec& right = world.added[1];
    EXPECT_FLOAT_EQ(right.vx, 3.0f);
    // The puff's speed of 3.0 counts twice in its start, 3.0 x 2 = 6, on top of the 5.
    EXPECT_FLOAT_EQ(right.x, S(0).x + 5.0f + 6.0f);
    EXPECT_EQ(right.colour, 0xFF404040u);
    EXPECT_EQ(right.life, 33);
    const CharaEffectSpec& bit = world.added[2];
    EXPECT_FLOAT_EQ(bit.x, S(0).x);
    EXPECT_FLOAT_EQ(bit.y, S(0).y - 50.0f);
    EXPECT_FLOAT_EQ(bit.z, S(0).z + 10.0f);
    EXPECT_FLOAT_EQ(bit.vx, -2.0f);
    EXPECT_FLOAT_EQ(bit.vy, -4.5f);
    // The pull works against the upward 4.5: applied once a frame it uses this up after 4.5 / 0.15
    // = 30 frames, so the fragment turns downwards within its life of 40.
    EXPECT_FLOAT_EQ(bit.ay, 0.15f);
    EXPECT_EQ(bit.animIndex, 3);
    EXPECT_EQ(bit.life, 40);
    EXPECT_EQ(bit.fadeStart, 10);
    EXPECT_EQ(bit.blend, 1u);
    // The last scripted number, 20, is an angle in degrees.
    EXPECT_NEAR(bit.angle, 20.0f * 0.01745328f, 1e-6f);
    EXPECT_FLOAT_EQ(bit.pivotX, 15.0f);
}

TEST_F(ZagTest, HoldingHerFacingSwapsTheThrow)
{
    Enter(0, 64);
    while (S(0).stateFrame < 28) Step();
    Launch(1);
    KickHit();
    while (Word(0, 2) == 0) Step();
    while (S(0).stateFrame < 51) Step();
    // Pushed after frame 51, so the key is the newest input when frame 52 makes the throw.
    R(0).PushInput(kInputRight, -1);  // she faces right
    cm->RunAction(-1, 0, -1);
    ASSERT_NE(S(1).queuedAttacks, nullptr);
    // The reverse of the plain throw, where the victim's record has facing 1 and her own 0.
    EXPECT_EQ(S(1).queuedAttacks->attackFacing, 0);
    EXPECT_EQ(S(0).queuedAttacks->attackFacing, 1);
}

TEST_F(ZagTest, TwoKnockDownsReleaseHerMarks)
{
    // Sets by hand what the throw leaves behind: the victim drawn with her sheets and two
    // knock-downs to go.
    S(1).spriteOwner = 0;
    Z().downsLeft = 2;
    Enter(0, kStateCarried);  // only state 33 counts
    EXPECT_EQ(Z().downsLeft, 2);
    EXPECT_EQ(Z().downEntered, 0);  // cleared at the end of the frame
    Enter(0, kStateDown);
    EXPECT_EQ(Z().downsLeft, 1);
    Steps(3);  // lying on: no more counts
    EXPECT_EQ(Z().downsLeft, 1);
    EXPECT_EQ(S(1).spriteOwner, 0);
    // She has to leave the state first, because only entering it counts, not lying in it.
    Enter(0, kStateStand);
    Enter(0, kStateDown);
    EXPECT_EQ(Z().downsLeft, 0);
    // For team 0 the released mark is 254, which is -2 in a signed byte. It no longer names her,
    // but the body has not yet gone back to its own look.
    EXPECT_EQ(S(1).spriteOwner, -2);  // released (254 - team)
    S(1).state = kStateAttackA2;  // in an attack it keeps her look
    cm->RunAction(-1, 1, -1);
    EXPECT_EQ(S(1).spriteOwner, -2);
    // Once body 1 is out of its attack, its next frame turns the released mark into -1.
    Enter(1, kStateStand);
    EXPECT_EQ(S(1).spriteOwner, -1);
}

TEST_F(ZagTest, FallingOrVanishingReleasesAtOnce)
{
    struct Case {
        bool fall;
    };
    for (Case c : {Case{true}, Case{false}}) {
        Start(CharaName::Zag, CharaName::Qel);
        S(1).spriteOwner = 0;
        Z().downsLeft = 2;
        if (c.fall) {
            S(0).y = 215.0f;  // fallen below the stage (210), falling
            S(0).airborne = 1;
            Enter(0, kStateFall);
        } else {
            Enter(0, kStateKnockedOut);
        }
        // Both ways skip the count: it drops from 2 to 0 in one go, without a second knock-down.
        EXPECT_EQ(Z().downsLeft, 0) << c.fall;
        // Only the link to her is ruled out, since the mark may read -2 or already -1, depending
        // on whether body 1 has had its turn.
        EXPECT_NE(S(1).spriteOwner, 0) << c.fall;
    }
}

TEST(ZagFactory, OnlyTheMeleeMakesHerMoveSet)
{
    std::unique_ptr<CharaActionClass> slot;
    CreateCharaAction(slot, CharaName::Zag, kEventMelee);
    EXPECT_NE(dynamic_cast<ZagAction*>(slot.get()), nullptr);
    // The same slot is filled again, so the melee move set from the first call must not be left in
    // it.
    CreateCharaAction(slot, CharaName::Zag, kEventRace);
    EXPECT_EQ(dynamic_cast<ZagAction*>(slot.get()), nullptr);
}

}  // namespace
