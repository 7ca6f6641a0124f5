// The burning rock's life: the rise with smoke every second frame and the turning sprite, the burst at
// frame 33 into twelve fragments in a flattened ring, the fragments' fall, embers on landing or on a
// hit while falling, removal low down, its two kinds of attack and its shadow.
#include <gtest/gtest.h>

#include <cmath>

#include "FakeArmsWorld.h"
#include "arms/ArmsList.h"
#include "arms/Ashspire.h"

namespace {

// Follows the rock from its throw to the burst or the embers, and does the same for its fragments,
// which are of the same class with the fragment flag set. Most tests throw one into the shared
// list and call Update, then read the fake world's effects, sounds and attacks. The others call a
// single method on a rock of their own. An Update that ends a rock also deletes it, so values
// needed afterwards are copied first.
class AshspireTest : public ::testing::Test {
protected:
    void SetUp() override { list->Clear(); }
    void TearDown() override { list->Clear(); }
    // As the jumping attack throws it.
    Ashspire* Throw(float x, float y, float vy, uint8_t facing = 1)
    {
        auto a = std::make_unique<Ashspire>();
        a->kind = 50;
        a->bodyBox = {-18, -18, 18, 18};
        a->strength = 2;
        a->damage = 36.0f;
        a->vy = vy;
        // The attack id is how a hit is traced back: CheckOwnHit compares it with the id in the
        // pass's records.
        a->attackId = 900;
        a->attacking = 1;
        a->moving = 1;
        a->animation = 4;
        a->facing = facing;
        a->x = x;
        a->y = y;
        a->z = 10.0f;
        a->transform.scaleX = 0.5f;
        a->transform.scaleY = 0.5f;
        a->owner = 1;
        a->owner2 = 0xFFFF;
        a->effectSet = world.commonSheets;
        Ashspire* raw = a.get();
        list->Add(std::move(a));
        return raw;
    }
    std::vector<Ashspire*> Fragments() const
    {
        std::vector<Ashspire*> out;
        // The cast is unchecked and holds only because these tests put nothing but rocks into the
        // list.
        for (ArmsDataClass* o = list->First(); o; o = o->next) out.push_back(static_cast<Ashspire*>(o));
        return out;
    }
    FakeArmsWorld world;
    ArmsList* list = ArmsList::GetInstance();
};

TEST_F(AshspireTest, ItRisesSmokingEveryOtherFrameAndBurstsAtFrame33)
{
    Ashspire* a = Throw(300.0f, -16.0f, -1.3f);
    DrawCounter count;
    for (int f = 1; f <= 33; ++f) {
        list->Update();
        ASSERT_EQ(list->Count(), 1);
        // The big rock rises at a constant speed without gravity: after 33 frames it is at -16 -
        // 42.9 = -58.9.
        EXPECT_NEAR(a->y, -16.0f - 1.3f * static_cast<float>(f), 1e-3f);
        // The angle grows by 24 degrees a frame and is not wrapped, so it reaches 792 degrees at
        // frame 33.
        EXPECT_NEAR(a->transform.angle, static_cast<float>(f) * 24.0f * kArmsDegree, 1e-4f);
    }
    EXPECT_EQ(world.added.size(), 17u);  // frames 0, 2, ..., 32
    // Seventeen puffs of smoke take two draws each, one for each speed.
    EXPECT_EQ(count.Count(), 34);
    EXPECT_EQ(world.posted.size(), 33u);
    EXPECT_TRUE(world.sounds.empty());
    const ArmsEffect& smoke = world.added[0];
    EXPECT_EQ(smoke.animation, 0);
    EXPECT_EQ(smoke.mirror, 1);
    EXPECT_EQ(smoke.life, 36);
    EXPECT_EQ(smoke.fadeStart, 20);
    EXPECT_EQ(smoke.fadeIn, 4);
    EXPECT_EQ(smoke.fadeInLevel, 128u);
    EXPECT_EQ(smoke.fadeLevel, 128u);
    EXPECT_EQ(smoke.colour, 0xFF808080u);
    EXPECT_FLOAT_EQ(smoke.transform.scaleX, 1.0f);
    EXPECT_FLOAT_EQ(smoke.scaleSpeedX, -0.05f);
    EXPECT_LE(smoke.vx, 1.0f);
    // The draw runs from 0 to 19 in tenths and is taken from 1.0, so the lowest speed is 1.0 - 1.9
    // = -0.9.
    EXPECT_GE(smoke.vx, -0.9f - 1e-5f);
    EXPECT_LE(smoke.vy, 0.0f);

    // The burst deletes the rock, so its height is kept here to compare with the fragments'.
    float y = a->y;
    list->Update();  // the burst
    std::vector<Ashspire*> frags = Fragments();
    ASSERT_EQ(frags.size(), 12u);
    ASSERT_EQ(world.sounds.size(), 1u);
    EXPECT_EQ(world.sounds[0], 42);
    for (size_t n = 0; n < frags.size(); ++n) {
        const Ashspire* f = frags[n];
        // The fragments stand 30 degrees apart in list order: number 3 is at 90 degrees, with vx
        // about 0 and vz 0.728.
        float k = static_cast<float>(n * 30) * kArmsDegree;
        EXPECT_EQ(f->fragment, 1);
        EXPECT_FLOAT_EQ(f->damage, 7.0f);
        EXPECT_EQ(f->bodyBox.right, 8);
        EXPECT_EQ(f->bodyBox.top, -8);
        EXPECT_EQ(f->owner, 1);
        EXPECT_EQ(f->effectSet, world.commonSheets);
        EXPECT_FLOAT_EQ(f->transform.scaleX, 0.25f);
        EXPECT_FLOAT_EQ(f->transform.pivotX, 46.0f);
        EXPECT_FLOAT_EQ(f->vx, std::cos(k) * 2.6f);
        // The depth speed is 2.6 * 0.28 = 0.728, which flattens the ring.
        EXPECT_FLOAT_EQ(f->vz, std::sin(k) * 0.728f);
        // The rock was the last object: the list remembered no follower, so they start next pass.
        EXPECT_FLOAT_EQ(f->vy, -1.0f);
        EXPECT_FLOAT_EQ(f->y, y);
        EXPECT_EQ(f->flightFrames, 0);
        // Each fragment needs an attack id of its own to be told apart in the hit check. Only
        // neighbours are compared here.
        if (n > 0) {
            EXPECT_NE(f->attackId, frags[n - 1]->attackId);
        }
    }
}

TEST_F(AshspireTest, TheBurstDrawsOneAngleEachThenTheFragmentsSmoke)
{
    Ashspire* a = Throw(300.0f, -100.0f, -1.3f);
    // Starting the count at 33 skips the rise, so the next Update is the burst.
    a->flightFrames = 33;
    DrawCounter count;
    list->Update();
    EXPECT_EQ(count.Count(), 12);
    // No smoke comes with the burst, because 33 is odd and smoke needs an even count.
    EXPECT_TRUE(world.added.empty());
    list->Update();
    // The new fragments start at count 0, which is even, so all twelve smoke at once with two
    // draws each.
    EXPECT_EQ(count.Count(), 12 + 12 * 2);
    EXPECT_EQ(world.added.size(), 12u);
    // Unlike the big rock, a fragment gains 0.12 of downward speed each frame.
    EXPECT_FLOAT_EQ(static_cast<Ashspire*>(list->First())->vy, -1.0f + 0.12f);
    for (const ArmsEffect& e : world.added) {
        // A fragment's smoke has half the size and half the shrinking rate of the big rock's.
        EXPECT_FLOAT_EQ(e.transform.scaleX, 0.5f);
        EXPECT_FLOAT_EQ(e.scaleSpeedX, -0.025f);
        EXPECT_GE(e.vx, -0.4f - 1e-5f);
        EXPECT_LE(e.vx, 0.5f);
    }
}

TEST_F(AshspireTest, SmokeAndEmbersDrawTheirSpeedsXThenY)
{
    struct Case {
        uint8_t fragment;
        bool embers;
        int modX;
        float baseX, baseY, stepY;
        int modY;
    };
    const Case cases[] = {{0, false, 20, 1.0f, 0.0f, -0.1f, 10}, {1, false, 10, 0.5f, 0.0f, -0.1f, 10},
                          {0, true, 60, 3.0f, -0.5f, -0.1f, 10}};
    for (const Case& c : cases) {
        world.added.clear();
        // The generator is seeded twice with the same number: first to work out the expected
        // draws, then to let the rock make the same ones.
        GameRandom::Seed(4242);
        // Two separate statements fix the order, x before y. Exchanged draws would give other
        // speeds in the checks below.
        int rx = GameRandom::Next() % c.modX;
        int ry = GameRandom::Next() % c.modY;
        GameRandom::Seed(4242);
        Ashspire a;
        a.effectSet = world.commonSheets;
        a.fragment = c.fragment;
        if (c.embers) {
            a.finished = 1;
            a.flightFrames = 1;  // no smoke this frame
            // Move returns false when the rock has ended, and a finished rock throws its embers in
            // that same call.
            EXPECT_FALSE(a.Move());
        } else {
            a.Animate();
        }
        ASSERT_GE(world.added.size(), 1u);
        EXPECT_FLOAT_EQ(world.added[0].vx, c.baseX - static_cast<float>(rx) * 0.1f);
        // With a draw of 9, smoke rises at -0.9 and embers at -0.5 - 0.9 = -1.4.
        EXPECT_FLOAT_EQ(world.added[0].vy, c.baseY + static_cast<float>(ry) * c.stepY);
    }
}

TEST_F(AshspireTest, AFragmentFallsLandsAndEndsInEmbersTheFrameAfter)
{
    Ashspire* f = Throw(300.0f, -20.0f, -1.0f);
    f->fragment = 1;
    f->bodyBox = {-8, -8, 8, 8};
    f->vx = 2.0f;
    int frames = 0;
    // The limit of 100 frames keeps a fragment that never lands from hanging the test.
    while (f->finished == 0 && frames < 100) {
        list->Update();
        frames++;
    }
    ASSERT_EQ(f->finished, 1);
    // vy runs -0.88, -0.76, ...: it rises about 3.2 and falls back 20 + 3.2 units.
    EXPECT_GT(frames, 20);
    // Landing puts the fragment exactly on the floor at 0, whatever the last step would have
    // overshot.
    EXPECT_FLOAT_EQ(f->y, 0.0f);
    // Landing itself is silent: the sound comes with the embers one frame later.
    EXPECT_TRUE(world.sounds.empty());
    world.added.clear();
    // The count has to be read before the Update, which deletes the fragment.
    bool smokes = f->flightFrames % 2 == 0;  // the trail comes before the move
    DrawCounter count;
    list->Update();
    EXPECT_EQ(list->Count(), 0);
    // Four embers take two draws each, and a last puff of smoke adds two more on an even frame.
    EXPECT_EQ(count.Count(), 8 + (smokes ? 2 : 0));
    ASSERT_EQ(world.added.size(), smokes ? 5u : 4u);
    ASSERT_EQ(world.sounds.size(), 1u);
    EXPECT_EQ(world.sounds[0], 42);
    // The smoke is made first, so dropping the first entry leaves the four embers.
    if (smokes) world.added.erase(world.added.begin());
    for (const ArmsEffect& e : world.added) {
        EXPECT_EQ(e.animation, 1);
        EXPECT_EQ(e.life, 34);
        EXPECT_EQ(e.fadeStart, 10);
        // Embers start at size 0 and grow, while smoke starts at full size and shrinks.
        EXPECT_FLOAT_EQ(e.transform.scaleX, 0.0f);
        EXPECT_FLOAT_EQ(e.scaleSpeedY, 0.055f);
        EXPECT_EQ(e.colour, 0xFF808080u);
        EXPECT_EQ(e.fadeLevel, 128u);
        EXPECT_LE(e.vx, 3.0f);
        EXPECT_GE(e.vx, -2.9f - 1e-5f);
        EXPECT_LE(e.vy, -0.5f);
        EXPECT_GE(e.vy, -1.4f - 1e-5f);
    }
}

TEST_F(AshspireTest, ABigRockThatMeetsTheFloorAlsoEndsInEmbers)
{
    Ashspire* a = Throw(300.0f, -5.0f, 4.0f);
    list->Update();
    // The first move ends at -1, still above the floor, and the second would reach 3, so this one
    // lands.
    list->Update();
    EXPECT_EQ(a->finished, 1);
    list->Update();
    EXPECT_EQ(list->Count(), 0);
    EXPECT_EQ(world.sounds.size(), 1u);
}

TEST_F(AshspireTest, WithoutFloorItIsRemovedAt200WithoutEmbers)
{
    world.hasFloor = false;
    Ashspire* f = Throw(300.0f, 190.0f, 5.0f);
    f->fragment = 1;
    list->Update();
    // The first move ends near 195 and the second passes 200, where the fragment is dropped
    // without the embers and sound of a landing.
    list->Update();
    EXPECT_EQ(list->Count(), 0);
    EXPECT_TRUE(world.sounds.empty());
}

TEST_F(AshspireTest, WallsOnlyCutTheSpeed)
{
    world.hasFloor = false;
    world.walls = {320.0f};
    Ashspire* f = Throw(310.0f, -100.0f, -1.0f);
    f->fragment = 1;
    f->bodyBox = {-8, -8, 8, 8};
    f->vx = 6.0f;
    list->Update();
    EXPECT_EQ(list->Count(), 1);
    // A full step would put the right edge at 310 + 6 + 8 = 324, past the wall at 320, so x stops
    // at 320 - 8 = 312.
    EXPECT_FLOAT_EQ(f->x, 312.0f);
    // The stored speed stays at 6: the wall shortens the step of this frame and neither spends nor
    // turns the fragment.
    EXPECT_FLOAT_EQ(f->vx, 6.0f);
}

TEST_F(AshspireTest, OnlyAFallingRockIsSpentByAHit)
{
    struct Case {
        float vy;
        bool hit;
        uint8_t finished;
    };
    // Falling means a speed above 0, so a rock hanging at exactly 0.0 goes on after a hit. The
    // last case shows that falling alone does not spend it.
    for (Case c : {Case{-1.0f, true, 0}, Case{0.0f, true, 0}, Case{0.5f, true, 1}, Case{0.5f, false, 0}}) {
        list->Clear();
        Ashspire* a = Throw(300.0f, -100.0f, c.vy);
        ArmsAttackView v;
        v.attackId = 900;
        // The hit is entered in the third slot, so the check has to look beyond the first.
        if (c.hit) v.bodiesHit[2] = 3;
        world.pass = {v};
        list->CheckOwnHit();
        EXPECT_EQ(a->finished, c.finished) << c.vy << " " << c.hit;
    }
}

TEST_F(AshspireTest, BigRockAndFragmentAttacks)
{
    world.hasFloor = false;
    Ashspire* a = Throw(300.0f, -100.0f, -1.3f, 0);
    a->throwRating = 2;
    list->Update();
    ASSERT_EQ(world.posted.size(), 1u);
    ArmsAttack big = world.posted[0];
    EXPECT_FLOAT_EQ(big.damage, 36.0f);
    EXPECT_FLOAT_EQ(big.stun, 6.0f);
    EXPECT_EQ(big.strength, 2);
    EXPECT_EQ(big.attackId, 900);
    EXPECT_EQ(big.ownerTeam, 1);
    EXPECT_EQ(big.facing, 0);
    EXPECT_EQ(big.objectFlag, 1);
    EXPECT_EQ(big.launch, 1);
    EXPECT_FLOAT_EQ(big.x1, 300.0f - 18.0f);
    EXPECT_FLOAT_EQ(big.x2, 300.0f + 18.0f);
    EXPECT_FLOAT_EQ(big.y1, a->y - 18.0f);
    // The big rock reaches 8 to each side of z 10, so 2 to 18. A fragment reaches 16, so -6 to 26.
    EXPECT_FLOAT_EQ(big.z1, 2.0f);
    EXPECT_FLOAT_EQ(big.z2, 18.0f);
    EXPECT_EQ(big.effectKind, 0);
    EXPECT_FLOAT_EQ(big.knockX, 1.6f);
    EXPECT_FLOAT_EQ(big.knockY, -2.7f);
    // The same object is turned into a fragment, so the changes in the second attack come from the
    // flag alone and not from box or damage.
    a->fragment = 1;
    list->Update();
    ArmsAttack frag = world.posted[1];
    EXPECT_EQ(frag.launch, 0);
    EXPECT_FLOAT_EQ(frag.z1, -6.0f);
    EXPECT_FLOAT_EQ(frag.z2, 26.0f);
    EXPECT_EQ(frag.effectKind, 1);
    EXPECT_FLOAT_EQ(frag.knockX, 2.2f);
    EXPECT_FLOAT_EQ(frag.knockY, -4.0f);
}

TEST_F(AshspireTest, TheShadowFadesWithHeight)
{
    struct Case {
        float y;
        uint32_t colour;
        int alpha;
    };
    // The height is taken from the alpha and the result held at 0: 255 - 100 = 155, 255 - 300
    // gives 0, and 128 - 100 = 28. A height of 0.5 is cut to 0, so 255 stays.
    const Case cases[] = {{-100.0f, 0xFFFFFFFFu, 155}, {-300.0f, 0xFFFFFFFFu, 0}, {-0.5f, 0xFFFFFFFFu, 255},
                          {-100.0f, 0x80FFFFFFu, 28}};
    const float camera[2] = {0.0f, 0.0f};
    for (Case c : cases) {
        world.draws.clear();
        world.blendModes.clear();
        Ashspire a;
        a.effectSet = world.commonSheets;
        a.y = c.y;
        a.z = 10.0f;
        a.facing = 1;
        a.DrawShadow(camera, c.colour);
        ASSERT_EQ(world.draws.size(), 1u);
        const auto& d = world.draws[0];
        // The alpha is repeated in all four bytes, so 155 becomes 0x9B9B9B9B and the colour fades
        // along with it.
        EXPECT_EQ(d.sprite.colour, static_cast<uint32_t>(c.alpha) * 0x01010101u) << c.y;
        EXPECT_EQ(d.sprite.mode, 13u);
        // The shadow lies on the ground: its place is z 10 + 24 = 34 in every case, and the rock's
        // height does not move it.
        EXPECT_FLOAT_EQ(d.sprite.screenY, 34.0f);
        EXPECT_FLOAT_EQ(d.sprite.depth, 1.0f);
        EXPECT_FLOAT_EQ(d.transform.scaleX, 0.9f);
        EXPECT_FLOAT_EQ(d.transform.scaleY, 0.35f);
        EXPECT_FLOAT_EQ(d.transform.angle, 0.0f);
        ASSERT_EQ(world.blendModes.size(), 2u);
        EXPECT_EQ(world.blendModes[0], 4u);
        EXPECT_EQ(world.blendModes[1], 1u);
    }
    Ashspire hidden;
    hidden.effectSet = world.commonSheets;
    hidden.hidden = 1;
    // Emptied because the last case left its draw here, which would hide whether the hidden rock
    // drew anything.
    world.draws.clear();
    hidden.DrawShadow(camera, 0xFFFFFFFFu);
    EXPECT_TRUE(world.draws.empty());
}

}  // namespace
