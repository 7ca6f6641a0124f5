// Character 15's summoned objects: the bowl's light, beam and motes, its four leaning beam records with
// ids renewed every three frames and linked to the last, the patch's hit frames and id renewal, the
// orb's flight without attacks, the branch's rise and its end on a hit, and the treasures their hits light.
#include <gtest/gtest.h>

#include <cmath>

#include "FakeArmsWorld.h"
#include "arms/ArmsList.h"
#include "arms/Firepelt.h"
#include "arms/Jadetwigs.h"
#include "arms/ShellcharmOrb.h"
#include "arms/StoneGoblet.h"

namespace {

// Drives each summoned object through the ArmsList singleton and reads back what it left in
// FakeArmsWorld: posted attacks, added effects and lit treasures. A helper or test fills in an
// object, hands it to the list and keeps a raw pointer to watch it; one list->Update() is one
// frame, and CheckOwnHit() compares the object's id with the records a test puts in world.pass.
// The list outlives a single test, so it is emptied before and after each one, while the world is
// new for each test. Expected values follow from the positions, speeds and ids set here, so
// changing a helper's number moves the figures in the tests.
class SummonedTest : public ::testing::Test {
protected:
    void SetUp() override { list->Clear(); }
    void TearDown() override { list->Clear(); }
    // The list owns the bowl once it is added, and the returned pointer dies with the update or
    // Clear that removes it. Tests may read through it only while the list still holds the bowl.
    StoneGoblet* Bowl(float tiltDegrees)
    {
        auto b = std::make_unique<StoneGoblet>();
        b->kind = BulletArmsClass::kProjectileKind;
        b->damage = 1.0f;
        b->attackId = 0;
        // Consecutive ids make the slot readable from a posted attack: id 115 can only have come
        // from slot 15.
        for (int i = 0; i < StoneGoblet::kBeamIds; ++i) b->beamIds[i] = static_cast<uint16_t>(100 + i);
        b->attacking = 1;
        b->moving = 1;
        b->specialThrow = 1;
        b->animation = 10;
        b->x = 300.0f;
        b->y = -12.0f;
        b->z = 20.0f;
        b->facing = 1;
        b->owner = 1;
        b->owner2 = 0xFFFF;
        b->transform.pivotX = b->transform.pivotY = 46.0f;
        b->transform.scaleX = b->transform.scaleY = 0.6f;
        b->transform.angle = tiltDegrees * kArmsDegree;
        // The top byte starts at zero, so whatever shows there later was put in by the bowl's own
        // fade.
        b->colour = 0x00FFFFFFu;
        b->effectSet = world.commonSheets;
        StoneGoblet* raw = b.get();
        list->Add(std::move(b));
        return raw;
    }
    // Ownership is as for Bowl. The first id is drawn from the world's counter, so ids the patch
    // draws later follow it by one each, which the renewal test relies on.
    Firepelt* Patch()
    {
        auto p = std::make_unique<Firepelt>();
        p->kind = BulletArmsClass::kProjectileKind;
        p->damage = 18.0f;
        p->bodyBox = {-6, -10, 6, 0};
        p->attackId = world.NextAttackId();
        p->attacking = 1;
        p->moving = 1;
        p->specialThrow = 1;
        p->drawMode = 5;
        p->animation = 15;
        p->x = 380.0f;
        p->y = 0.0f;
        p->z = 30.0f;
        p->facing = 0;
        p->owner = 1;
        p->owner2 = 0xFFFF;
        p->colour = 0x00FFFFFFu;
        p->effectSet = world.commonSheets;
        Firepelt* raw = p.get();
        list->Add(std::move(p));
        return raw;
    }
    FakeArmsWorld world;
    ArmsList* list = ArmsList::GetInstance();
};

}  // namespace

// Runs a bowl for its whole life. The frame counter reads n after update n, so the first column is
// posted by the sixth update; the cap of 100 only stops a bowl that never ends from hanging the
// test.
TEST_F(SummonedTest, AnUprightBowlShinesAStraightColumnFromFrameSixToFiftyFour)
{
    StoneGoblet* b = Bowl(0.0f);
    std::vector<int> attackFrames;
    int frames = 0;
    int16_t lastIndex = -1;
    while (list->Count() == 1 && frames < 100) {
        size_t before = world.posted.size();
        // Read before the update because the last update destroys the bowl. The value left after
        // the loop is therefore the index the bowl held when 60 updates were done.
        lastIndex = b->beamIndex;
        list->Update();
        ++frames;
        size_t made = world.posted.size() - before;
        if (made) {
            EXPECT_EQ(made, 4u);
            attackFrames.push_back(b->flightFrames);
        }
    }
    EXPECT_EQ(frames, 61);  // removed at flight frame 60
    // An assertion rather than an expectation, since front() and back() on an empty vector are
    // undefined.
    ASSERT_EQ(attackFrames.size(), 49u);
    EXPECT_EQ(attackFrames.front(), 6);
    EXPECT_EQ(attackFrames.back(), 54);
    // The first frame's column: four 20 x 50 boxes 60 apart, the first id, no link.
    for (int k = 0; k < 4; ++k) {
        const ArmsAttack& a = world.posted[static_cast<size_t>(k)];
        EXPECT_EQ(a.attackId, 100);
        EXPECT_EQ(a.linkedId, 0xFFFF);
        EXPECT_FLOAT_EQ(a.x1, 290.0f);
        EXPECT_FLOAT_EQ(a.x2, 310.0f);
        // Box k has its foot at -12 - 60k and its top 50 higher, which leaves gaps of 10: box 0
        // spans -62 to -12 and box 3 spans -242 to -192.
        EXPECT_FLOAT_EQ(a.y1, -62.0f - 60.0f * static_cast<float>(k));
        EXPECT_FLOAT_EQ(a.y2, -12.0f - 60.0f * static_cast<float>(k));
        EXPECT_FLOAT_EQ(a.z1, 6.0f);
        EXPECT_FLOAT_EQ(a.z2, 34.0f);
        EXPECT_EQ(a.facing, 1);
        // An upright column has no side to push towards, so the push goes out from the centre; the
        // tilted case expects 0 here.
        EXPECT_EQ(a.pushFromCentre, 1);
        EXPECT_EQ(a.noCounter, 1);
        EXPECT_EQ(a.launch, 1);
        EXPECT_EQ(a.blowKind, 3u);
        EXPECT_EQ(a.hitRule, 2u);
        EXPECT_EQ(a.victimDefence, 3);
        EXPECT_EQ(a.effectKind, 0);
        EXPECT_FLOAT_EQ(a.damage, 1.0f);
        EXPECT_FLOAT_EQ(a.stun, 8.0f);
        EXPECT_FLOAT_EQ(a.knockX, 0.3f);
        EXPECT_FLOAT_EQ(a.knockY, -5.1f);
    }
    // Ids: 100 on flight frames 6..9, then a new one every three frames, each linked to the one before.
    for (size_t i = 0; i < attackFrames.size(); ++i) {
        // Four records are posted per attacking frame, so i * 4 is the first box of frame i.
        const ArmsAttack& a = world.posted[i * 4];
        int f = attackFrames[i];
        // Integer division gives the slot: frames 10 to 12 give 1, frame 13 gives 2 and frame 54
        // gives 47 / 3 = 15, so the last attack carries id 115.
        uint16_t expect = static_cast<uint16_t>(100 + (f <= 9 ? 0 : (f - 7) / 3));
        EXPECT_EQ(a.attackId, expect) << f;
        EXPECT_EQ(a.linkedId, expect == 100 ? 0xFFFF : expect - 1) << f;
    }
    // The index goes on rising after the attacks stop at frame 54: by the same formula, frame 60
    // gives 53 / 3 = 17.
    EXPECT_EQ(lastIndex, 17);
}

// The sign of the tilt decides both the lean and the facing of the push. The bowl's own facing is
// 1 in both cases, so the 0 expected for -12 degrees must come from the tilt.
TEST_F(SummonedTest, ATiltedBowlLeansItsColumnAndPushesThatWay)
{
    struct Case {
        float tilt;
        float step;
        uint8_t facing;
    };
    for (Case c : {Case{12.0f, 17.0f, 1}, Case{-12.0f, -17.0f, 0}}) {
        // Six updates leave the previous bowl alive, and it would go on posting beside the new one
        // and spoil the count of four.
        list->Clear();
        world.posted.clear();
        Bowl(c.tilt);
        for (int f = 0; f < 6; ++f) list->Update();
        ASSERT_EQ(world.posted.size(), 4u);
        for (int k = 0; k < 4; ++k) {
            const ArmsAttack& a = world.posted[static_cast<size_t>(k)];
            // The lowest box stays over the bowl and each higher one shifts by a further step:
            // 290, 307, 324, 341 for a tilt of 12, and 290, 273, 256, 239 for -12.
            EXPECT_FLOAT_EQ(a.x1, 290.0f + c.step * static_cast<float>(k)) << c.tilt << " " << k;
            EXPECT_EQ(a.facing, c.facing);
            EXPECT_EQ(a.pushFromCentre, 0);
        }
    }
}

// Effects come one update later than the first attack: six updates add none, and the seventh adds
// all three. The random numbers are then replayed to predict the mote exactly.
TEST_F(SummonedTest, TheBowlFadesInAndShowsItsLightBeamAndMotes)
{
    StoneGoblet* b = Bowl(12.0f);
    DrawCounter draws;
    list->Update();
    EXPECT_EQ(b->colour, 0x0BFFFFFFu);
    for (int f = 1; f < 6; ++f) list->Update();
    EXPECT_EQ(b->colour, 0x40FFFFFFu);
    EXPECT_TRUE(world.added.empty());
    list->Update();  // flight frame 6
    ASSERT_EQ(world.added.size(), 3u);  // light, beam, first mote
    const ArmsEffect& light = world.added[0];
    EXPECT_EQ(light.animation, 11);
    EXPECT_EQ(light.mirror, 1);
    EXPECT_FLOAT_EQ(light.transform.scaleX, 0.0f);
    EXPECT_FLOAT_EQ(light.scaleSpeedX, 0.1f);
    EXPECT_FLOAT_EQ(light.scaleMaxY, 0.5f);
    EXPECT_EQ(light.life, 55);
    EXPECT_EQ(light.fadeStart, 50);
    EXPECT_FLOAT_EQ(light.transform.pivotX, 62.0f);
    EXPECT_FLOAT_EQ(light.transform.angle, b->transform.angle);
    EXPECT_EQ(light.colour, 0xFF808080u);
    EXPECT_EQ(light.fadeLevel, 128u);
    const ArmsEffect& beam = world.added[1];
    EXPECT_EQ(beam.animation, 12);
    EXPECT_FLOAT_EQ(beam.transform.pivotY, 174.0f);
    EXPECT_FLOAT_EQ(beam.transform.offsetY, -168.0f);
    EXPECT_FLOAT_EQ(beam.transform.scaleX, 1.0f);
    EXPECT_EQ(beam.life, 55);
    EXPECT_EQ(beam.fadeLevel, 128u);
    // A mote every third frame from 6 to 45: five draws each, in the order x, life, x speed, y speed, spin.
    EXPECT_EQ(draws.Count(), 5);
    // The replay matches only if the calls come in the mote's own order with the same ranges. Each
    // declarator is evaluated in turn, so the order is fixed; merging the calls into one argument
    // list would lose that.
    GameRandom::Seed(12345);
    int rx = GameRandom::Next() & 63, r = GameRandom::Next() % 30, rvx = GameRandom::Next() % 10;
    int rvy = GameRandom::Next() % 25, rs = GameRandom::Next() % 6;
    const ArmsEffect& m = world.added[2];
    EXPECT_EQ(m.animation, 13);
    // The offset runs from 0 to 63, so a mote starts between x 269 and 332, around the bowl at
    // 300.
    EXPECT_FLOAT_EQ(m.x, 332.0f - static_cast<float>(rx));
    EXPECT_EQ(m.life, r + 60);
    // The fade starts 20 frames before the end whatever life was drawn, as r goes into both
    // figures.
    EXPECT_EQ(m.fadeStart, r + 40);
    EXPECT_FLOAT_EQ(m.vx, 0.5f - static_cast<float>(rvx) * 0.1f);
    EXPECT_FLOAT_EQ(m.vy, -1.0f - static_cast<float>(rvy) * 0.1f);
    EXPECT_FLOAT_EQ(m.spin, static_cast<float>(3 - rs) * kArmsDegree);
    EXPECT_FLOAT_EQ(m.transform.scaleX, 0.5f);
    EXPECT_FLOAT_EQ(m.transform.pivotX, 14.0f);
    EXPECT_EQ(m.fadeLevel, 128u);
    GameRandom::Seed(12345);
    DrawCounter all;
    // These 54 updates complete the 61 of a bowl's life. The total then holds the light, the beam
    // and 14 motes, the first of which was counted above.
    for (int f = 7; f < 61; ++f) list->Update();
    EXPECT_EQ(list->Count(), 0);
    EXPECT_EQ(all.Count(), 13 * 5);  // motes at 9, 12, ..., 45
    EXPECT_EQ(world.added.size(), 2u + 14u);
}

// After eight updates the bowl still uses its first id, 100, so the records below must carry that
// number to count as its own.
TEST_F(SummonedTest, ABeamHitLightsTheOwnersSecondTreasureAndTheLastIdStays)
{
    StoneGoblet* b = Bowl(0.0f);
    for (int f = 0; f < 8; ++f) list->Update();
    ArmsAttackView miss, hit;
    // The right id alone is not enough: this record names no body, so nothing may light.
    miss.attackId = 100;
    hit.attackId = 100;
    hit.bodiesHit[0] = 3;
    world.pass = {miss};
    list->CheckOwnHit();
    EXPECT_TRUE(world.treasures.empty());
    // The record without a body comes first, so the search has to go on past it to find the hit.
    world.pass = {miss, hit};
    list->CheckOwnHit();
    ASSERT_EQ(world.treasures.size(), 1u);
    EXPECT_EQ(world.treasures[0], (std::pair<uint16_t, int>{1, 2}));
    // The id in use never runs past the last slot.
    b->beamIndex = 19;
    // Frame 9 is one on which the index normally goes up, so a Move() here would step past slot 19
    // if nothing held it.
    b->flightFrames = 9;
    b->Move();
    EXPECT_EQ(b->beamIndex, 19);
}

// The patch posts two boxes on each hit frame, from 6 to 138 in steps of 6, which makes 23 frames.
// It then stays without attacking until the update that finds the counter at 156, the 157th.
TEST_F(SummonedTest, APatchHitsEverySixFramesWithAnIdRenewedEveryTwelveAndEndsAt156)
{
    Firepelt* p = Patch();
    uint16_t firstId = p->attackId;
    std::vector<int> frames;
    int n = 0;
    while (list->Count() == 1 && n < 300) {
        size_t before = world.posted.size();
        list->Update();
        ++n;
        if (world.posted.size() != before) {
            EXPECT_EQ(world.posted.size() - before, 2u);
            // Reached only when something was posted, which the removing update does not do, so
            // the pointer is still good here.
            frames.push_back(p->flightFrames);
        }
        if (n == 3) {
            EXPECT_EQ(p->colour, 0x80FFFFFFu);
        }
        if (n == 1) {
            EXPECT_EQ(p->colour, 0x38FFFFFFu);
        }
    }
    EXPECT_EQ(n, 157);
    ASSERT_EQ(frames.size(), 23u);
    EXPECT_EQ(frames.front(), 6);
    EXPECT_EQ(frames.back(), 138);
    const ArmsAttack& a = world.posted[0];
    const ArmsAttack& b = world.posted[1];
    EXPECT_EQ(a.attackId, firstId);
    // Two records per hit frame put frame 12 at index 2, frame 18 at 4 and frame 24 at 6. The id
    // changes on every second hit frame, so 12 and 18 share one.
    EXPECT_EQ(world.posted[2].attackId, firstId + 1);  // flight frame 12
    EXPECT_EQ(world.posted[4].attackId, firstId + 1);  // 18
    EXPECT_EQ(world.posted[6].attackId, firstId + 2);  // 24
    EXPECT_EQ(a.hitRule, 0u);
    EXPECT_EQ(b.hitRule, 10u);
    // The two boxes differ in depth as well as in rule: about z 30 the first reaches 18 back and
    // 17 forward, the second 16 each way.
    EXPECT_FLOAT_EQ(a.z1, 12.0f);
    EXPECT_FLOAT_EQ(a.z2, 47.0f);
    EXPECT_FLOAT_EQ(b.z1, 14.0f);
    EXPECT_FLOAT_EQ(b.z2, 46.0f);
    EXPECT_FLOAT_EQ(a.x1, 374.0f);
    EXPECT_FLOAT_EQ(a.x2, 386.0f);
    EXPECT_FLOAT_EQ(a.y1, -10.0f);
    EXPECT_FLOAT_EQ(a.y2, 0.0f);
    EXPECT_FLOAT_EQ(a.damage, 18.0f);
    EXPECT_FLOAT_EQ(a.stun, 6.0f);
    EXPECT_EQ(a.objectFlag, 1);
    EXPECT_EQ(a.pushFromCentre, 1);
    EXPECT_EQ(a.launch, 1);
    EXPECT_EQ(a.effectKind, 0);
    EXPECT_FLOAT_EQ(a.knockX, 2.0f);
    EXPECT_FLOAT_EQ(a.knockY, -2.0f);
    EXPECT_EQ(a.poisonTime, 0);
}

// A patch can touch its own owner, and that must not count as a hit. Adding body 2 to the same
// record lights the treasure although the owner is still listed first.
TEST_F(SummonedTest, APatchLightsTheThirdTreasureOnlyThroughAnotherBody)
{
    Firepelt* p = Patch();
    for (int f = 0; f < 6; ++f) list->Update();
    ArmsAttackView rec;
    rec.attackId = p->attackId;
    rec.bodiesHit[0] = 1;  // its owner
    world.pass = {rec};
    list->CheckOwnHit();
    EXPECT_TRUE(world.treasures.empty());
    world.pass[0].bodiesHit[1] = 2;
    list->CheckOwnHit();
    ASSERT_EQ(world.treasures.size(), 1u);
    EXPECT_EQ(world.treasures[0], (std::pair<uint16_t, int>{1, 3}));
}

// The flight frame handled by update n is n - 1, so the turn at flight frame 40 shows after update
// 41.
TEST_F(SummonedTest, AnOrbSlowsDartsAtFrameFortyFadesAndNeverAttacks)
{
    auto o = std::make_unique<ShellcharmOrb>();
    ShellcharmOrb* orb = o.get();
    const float b = 48.0f * kArmsDegree;
    o->vx = 6.0f * std::sin(b);
    o->vy = 6.0f * std::cos(b);
    o->x = 200.0f;
    o->y = -40.0f;
    o->angle = -3.0f * kArmsDegree;
    o->dartAngle = 123.0f * kArmsDegree;
    o->moving = 1;
    o->facing = 1;
    o->effectSet = world.commonSheets;
    list->Add(std::move(o));
    world.hasFloor = true;
    // The wall at 210 lies in the orb's path, which starts at 200 and covers about 4.5 a frame.
    // With the floor also on, the query count at the end shows that neither is ever asked about.
    world.walls = {210.0f};
    int n = 0;
    float vx4 = 0, vx5 = 0, vx30 = 0, lastAngle = 0;
    while (list->Count() == 1 && n < 100) {
        list->Update();
        ++n;
        // Leaves before the orb is read again, as the update that empties the list has destroyed
        // it. The removing update is still counted, hence 61.
        if (list->Count() == 0) break;
        lastAngle = orb->transform.angle;
        if (n == 5) vx4 = orb->vx;
        if (n == 6) vx5 = orb->vx;
        if (n == 30) vx30 = orb->vx;
        if (n == 31) {
            EXPECT_FLOAT_EQ(orb->vx, vx30);  // the slowing ends with flight frame 29
        }
        if (n == 51) {
            // The same sum gives 1555 - 26 x 50 = 255 one update earlier, so update 51 is the
            // first to fall below full.
            EXPECT_EQ(orb->colour, 0xE5FFFFFFu);  // 1555 - 26 x 51 = 229
        }
        if (n == 50) {
            EXPECT_EQ(orb->colour, 0xFFFFFFFFu);
        }
        if (n == 41) {
            // The dart replaces the slowed speed with one of length 1 along dartAngle; the cosine
            // of 123 degrees is negative, so it goes upwards.
            EXPECT_FLOAT_EQ(orb->vx, std::sin(123.0f * kArmsDegree));
            EXPECT_FLOAT_EQ(orb->vy, std::cos(123.0f * kArmsDegree));
        }
    }
    EXPECT_EQ(n, 61);
    EXPECT_FLOAT_EQ(vx4, 6.0f * std::sin(b));
    EXPECT_FLOAT_EQ(vx5, vx4 * 0.78f);
    // Sixty turns of -3 degrees make -180. They are added up in floats, so a tolerance is used.
    EXPECT_NEAR(lastAngle, -60.0f * 3.0f * kArmsDegree, 1e-4f);
    EXPECT_TRUE(world.posted.empty());
    EXPECT_EQ(world.wallQueries + world.floorQueries, 0);
}

// A hit ends the branch in two steps: CheckOwnHit() notices it and the next Update() removes the
// object. Both calls are needed before the list is empty.
TEST_F(SummonedTest, ABranchRisesHittingEverySixthFrameUntilItsFirstHit)
{
    auto j = std::make_unique<Jadetwigs>();
    Jadetwigs* twig = j.get();
    j->damage = 10.0f;
    j->attackId = 9;
    j->attacking = 1;
    j->moving = 1;
    j->vy = -4.8f;
    j->x = 250.0f;
    j->y = 0.0f;
    j->z = 40.0f;
    j->bodyBox = {-6, -16, 6, 16};
    j->owner = 0;
    j->owner2 = 0xFFFF;
    list->Add(std::move(j));
    std::vector<int> at;
    for (int n = 1; n <= 13; ++n) {
        size_t before = world.posted.size();
        list->Update();
        if (world.posted.size() != before) at.push_back(n);
    }
    EXPECT_EQ(at, (std::vector<int>{6, 12}));
    const ArmsAttack& a = world.posted[0];
    EXPECT_EQ(a.hitRule, 12u);
    EXPECT_FLOAT_EQ(a.z1, 20.0f);
    EXPECT_FLOAT_EQ(a.z2, 60.0f);
    EXPECT_FLOAT_EQ(a.x1, 244.0f);
    // Only the height is compared, because the branch has already risen by the sixth update and
    // both edges have moved with it.
    EXPECT_FLOAT_EQ(a.y2 - a.y1, 32.0f);
    EXPECT_FLOAT_EQ(a.knockX, 0.6f);
    EXPECT_FLOAT_EQ(a.knockY, -4.6f);
    EXPECT_FLOAT_EQ(a.stun, 6.0f);
    EXPECT_EQ(a.launch, 1);
    // Update 13 is not a striking one, so no attack box may be left up.
    EXPECT_EQ(twig->attackBoxValid, 0);
    EXPECT_NEAR(twig->y, -4.8f * 13.0f, 1e-3f);
    ArmsAttackView rec;
    rec.attackId = 9;
    world.pass = {rec};
    list->CheckOwnHit();
    list->Update();
    EXPECT_EQ(list->Count(), 1);
    // Slots 0 and 1 keep their defaults, so the body has to be found beyond the first slot.
    world.pass[0].bodiesHit[2] = 3;
    list->CheckOwnHit();
    list->Update();
    EXPECT_EQ(list->Count(), 0);

    // Without a hit it goes once it is above y -600.
    auto k = std::make_unique<Jadetwigs>();
    k->moving = 1;
    k->vy = -4.8f;
    // Two steps of 4.8 straddle the limit: -599.8 is still inside and -604.6 is past it.
    k->y = -595.0f;
    list->Add(std::move(k));
    list->Update();
    EXPECT_EQ(list->Count(), 1);
    list->Update();
    EXPECT_EQ(list->Count(), 0);
}
