// The numbered effects: how many effects and random draws each type makes, the order of the draws,
// and the placing of the debris, motes, stat-up marks and the closing-in ring.
#include <gtest/gtest.h>

#include <cmath>

#include "FakeEffectWorld.h"
#include "platform/GameRandom.h"
#include "world/DropBouncEffect.h"
#include "world/EffectManager.h"

namespace {

// How many draws lead from one generator state to another.
int DrawsBetween(uint32_t from, uint32_t to)
{
    // Replays the generator from the first state and compares before each step, so equal states
    // give 0 and the longest distance found is 999 draws; -1 means the target was not met. The
    // generator is left wherever the search stopped, so a caller that needs its state must put it
    // back.
    GameRandom::SetState(from);
    for (int n = 0; n < 1000; ++n) {
        if (GameRandom::State() == to) return n;
        GameRandom::Next();
    }
    return -1;
}

class NumberedEffect : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The manager is one shared instance, so effects left by an earlier test would spoil the
        // counts and the places in the list.
        m->Clear();
        GameRandom::Seed(1234);
    }
    // Runs before the fixture's members are destroyed, so the list is emptied while the fake
    // bodies are still installed.
    void TearDown() override { m->Clear(); }
    EffectManager* m = EffectManager::GetInstance();
    FakeEffectWorld bodies;  // the stat-up marks follow body 0
};

}  // namespace

TEST_F(NumberedEffect, EffectsAndDrawsPerType)
{
    struct Case {
        uint32_t type;
        size_t effects;
        int draws;
    };
    // Columns are type, effects made and draws taken. Numbers such as 21, 99 and 102 must make
    // nothing and also leave the generator untouched.
    const Case cases[] = {
        {0, 14, 45}, {1, 14, 45}, {2, 1, 0},  {3, 1, 0},  {4, 1, 0},   {5, 1, 0},   {6, 1, 0},  {9, 1, 0},
        {10, 1, 0},  {13, 1, 0},  {14, 1, 4}, {15, 1, 4}, {16, 1, 6},  {17, 1, 0},  {18, 1, 7}, {19, 1, 7},
        {20, 1, 7},  {21, 0, 0},  {99, 0, 0}, {100, 4, 0}, {101, 3, 12}, {102, 0, 0}, {0xFFFFFFFF, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        m->Clear();
        uint32_t before = GameRandom::State();
        m->SetEffect(c.type, 100, 50, 200, 0, 0, 0, 0);
        uint32_t after = GameRandom::State();
        EXPECT_EQ(m->Effects().size(), c.effects);
        EXPECT_EQ(DrawsBetween(before, after), c.draws);
        // The count above moved the generator, so this puts it back to where SetEffect left it.
        GameRandom::SetState(after);
    }
}

TEST_F(NumberedEffect, DebrisTakesItsDrawsInOrder)
{
    // Variant 7 has no figures of its own below and must come out with those of variant 0.
    for (int32_t variant : {0, 1, 2, 7}) {
        SCOPED_TRACE(variant);
        m->Clear();
        uint32_t start = GameRandom::State();
        // These seven draws are taken ahead in the expected order, then the state is rewound so
        // SetEffect meets the same values. Swapping two lines here changes which field each draw
        // is checked against.
        int l = GameRandom::Next();
        int dx = GameRandom::Next();
        int dy = GameRandom::Next();
        int a = GameRandom::Next();
        int b = GameRandom::Next();
        int w = GameRandom::Next();
        int sign = GameRandom::Next();
        GameRandom::SetState(start);
        m->SetEffect(18, 100, 50, 200, 0, -1, variant, 0);
        ASSERT_EQ(m->Effects().size(), 1u);
        // The cast is unchecked and relies on type 18 making a DropBouncEffect; the size check
        // above keeps front() off an empty list.
        const auto* e = static_cast<const DropBouncEffect*>(m->Effects().front().get());
        int base = variant == 1 ? 15 : variant == 2 ? 8 : 10;
        float hs = variant == 1 ? 5.5f : variant == 2 ? 3.0f : 4.0f;
        int hn = variant == 1 ? 110 : variant == 2 ? 60 : 80;
        // With variant 1 and l = 47 the life is 15 + 47 % 30 = 32.
        EXPECT_EQ(e->life, base + l % (2 * base));
        EXPECT_FLOAT_EQ(e->pos[0], 100.0f + static_cast<float>(12 - dx % 24));
        // With dy % 12 from 0 to 11 the piece starts 12 to 1 above y 50, never level with it,
        // while x may fall on either side of 100.
        EXPECT_FLOAT_EQ(e->pos[1], 50.0f - static_cast<float>(12 - dy % 12));
        EXPECT_FLOAT_EQ(e->vel[0], hs - 0.1f * static_cast<float>(a % hn));
        float spin = static_cast<float>(w % 25 + 5) * 0.01745328f;
        EXPECT_FLOAT_EQ(e->spin, (sign & 1) ? -spin : spin);
        EXPECT_FLOAT_EQ(e->accel[2], 0.22f);
        float vs = variant == 1 ? -8.0f : variant == 2 ? -4.5f : -6.0f;
        int vn = variant == 1 ? 60 : variant == 2 ? 30 : 40;
        // For variant 0 this runs from -6.0 to -2.1, so the piece starts out against the positive
        // accel[2].
        EXPECT_FLOAT_EQ(e->vel[1], 0.1f * static_cast<float>(b % vn) + vs);
    }
}

TEST_F(NumberedEffect, ClosingRingStartsOnTheDiagonals)
{
    m->SetEffect(100, 0, 0, 40, 1, -1, 0, 0);
    ASSERT_EQ(m->Effects().size(), 4u);
    // All four share the depth: the last made comes first in the list.
    const EffectData* first = m->Effects().back().get();
    // 25.456 on both axes is a distance of 36 along the diagonal, and 1.4142 on both is a speed of
    // 2 pointing back at the centre.
    EXPECT_NEAR(first->pos[0], 25.456f, 1e-3);
    EXPECT_NEAR(first->pos[1], -25.456f, 1e-3);
    EXPECT_NEAR(first->vel[0], -1.4142f, 1e-4);
    EXPECT_NEAR(first->vel[1], 1.4142f, 1e-4);
    // The call passes 1 for mirror, yet this piece must hold 0.
    EXPECT_EQ(first->mirror, 0);
    EXPECT_EQ(first->setIndex, 1);
    EXPECT_EQ(first->life, 25);
    const EffectData* last = m->Effects().front().get();
    EXPECT_NEAR(last->xform->angle, 270 * 0.01745328f, 1e-5);
}

TEST_F(NumberedEffect, SparkBurstOrderAndSound)
{
    uint32_t start = GameRandom::State();
    // Peeks at the first draw, an angle of 45 to 134 degrees, and rewinds so the burst draws it
    // again for the ring checked below.
    int theta = 45 + GameRandom::Next() % 90;
    GameRandom::SetState(start);
    m->SetEffect(0, 10, 20, 30, 1, 2, 0, 0);
    // Every piece shares the depth, so the list holds them newest first: the core is last.
    const EffectData* core = m->Effects().back().get();
    EXPECT_EQ(core->setIndex, 0);
    EXPECT_EQ(core->animIndex, 0);
    EXPECT_EQ(core->seSlot, 6);
    EXPECT_EQ(core->seFrame, 1);
    EXPECT_EQ(core->mirror, 1);
    EXPECT_EQ(core->body, 2);
    // One step in from the back is the second piece made, right after the core.
    auto it = std::next(m->Effects().rbegin());
    const EffectData* ring = it->get();
    EXPECT_EQ(ring->color, 0xFF808080u);
    EXPECT_EQ(ring->fadeDepth, 128u);
    EXPECT_FLOAT_EQ(ring->xform->angle, static_cast<float>(theta) * 0.01745328f);
    EXPECT_EQ(ring->seFrame, -1);
}

TEST_F(NumberedEffect, SmokeAndMoteForms)
{
    m->SetEffect(14, 0, 0, 0, 0, -1, 0, 0);
    // The pointer is borrowed from the list, so it must not be used after the next Clear; each
    // form fetches its own.
    const EffectData* smoke = m->Effects().front().get();
    EXPECT_EQ(smoke->blend, 4u);
    EXPECT_EQ(smoke->color, 0x60606060u);
    EXPECT_EQ(smoke->fadeStart, 0);
    EXPECT_LT(smoke->vel[1], 0.0f);
    m->Clear();
    m->SetEffect(17, 0, 0, 0, 0, -1, 1, 90);
    const EffectData* flash = m->Effects().front().get();
    EXPECT_FLOAT_EQ(flash->xform->scaleX, 0.55f);
    // The last argument is taken as degrees and kept in radians.
    EXPECT_FLOAT_EQ(flash->xform->angle, 90 * 0.01745328f);
    EXPECT_EQ(flash->life, 1);
    m->Clear();
    m->SetEffect(4, 0, 0, 0, 0, -1, 1, 0);
    EXPECT_EQ(m->Effects().front()->color, 0xFFB070FFu);
}
