// The numbered effects' own numbers, each row's expected value taken from the effect catalogue:
// set, animation, life, fade start, scale, scale step, colour and pivot of each spawned effect, and
// what the scripted random draws make of the spark streaks, the smoke and the motes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "FakeEffectWorld.h"
#include "platform/GameRandom.h"
#include "world/CharaEffect.h"
#include "world/EffectManager.h"

namespace {

constexpr float kDeg = 0.01745328f;

class EffectNumbers : public ::testing::Test {
protected:
    void SetUp() override
    {
        m->Clear();
        GameRandom::ClearScript();
        GameRandom::Seed(99);
    }
    void TearDown() override
    {
        GameRandom::ClearScript();
        m->Clear();
    }
    // The effects in the order they were made (equal depths put the newest first).
    std::vector<const EffectData*> Made() const
    {
        std::vector<const EffectData*> v;
        for (const auto& e : m->Effects()) v.insert(v.begin(), e.get());
        return v;
    }
    EffectManager* m = EffectManager::GetInstance();
    FakeEffectWorld bodies;
};

struct SingleRow {
    uint32_t type;
    int32_t variant;
    int16_t set, anim, life, fadeStart;
    float scaleX, scaleY, stepX, stepY, maxX, maxY;
    uint32_t colour;
};

// Types that make one effect without random draws.
const SingleRow kSingles[] = {
    {2, 0, 0, 2, 15, 10, 1.0f, 1.0f, 0.5f, 0.5f, 0.0f, 0.0f, 0xFFFFFFFFu},
    {3, 0, 0, 3, 15, 10, 1.0f, 1.0f, 0.5f, 0.5f, 0.0f, 0.0f, 0xFFFFFFFFu},
    {4, 0, 0, 4, 30, 20, 0.0f, 0.0f, 0.25f, 0.25f, 1.0f, 1.0f, 0xFFFFFFFFu},
    {4, 1, 0, 4, 30, 20, 0.0f, 0.0f, 0.25f, 0.25f, 1.0f, 1.0f, 0xFFB070FFu},
    {5, 0, 0, 5, 30, 20, 0.0f, 0.4f, 0.1f, 0.0f, 0.0f, 0.0f, 0xFFFFFFFFu},
    {5, 2, 0, 5, 30, 20, 0.0f, 0.4f, 0.1f, 0.0f, 0.0f, 0.0f, 0xFFB070FFu},
    {6, 0, 0, 6, 50, 30, 0.05f, 0.05f, 0.05f, 0.05f, 1.0f, 1.0f, 0xFFFFFFFFu},
    {10, 0, 0, 10, 40, 20, 1.0f, 1.0f, 0.02f, 0.02f, 0.0f, 0.0f, 0xFFFFFFFFu},
    {17, 0, 0, 17, 1, 1, 0.34f, 0.34f, 0.0f, 0.0f, 0.0f, 0.0f, 0xFFA0A0A0u},
    {17, 1, 0, 17, 1, 1, 0.55f, 0.55f, 0.0f, 0.0f, 0.0f, 0.0f, 0xFFA0A0A0u},
};

TEST_F(EffectNumbers, SingleEffectTypes)
{
    for (const SingleRow& r : kSingles) {
        SCOPED_TRACE(r.type * 10 + static_cast<uint32_t>(r.variant));
        m->Clear();
        m->SetEffect(r.type, 100.0f, 50.0f, 200.0f, 0, 0, r.variant, 0);
        const std::vector<const EffectData*> e = Made();
        ASSERT_EQ(e.size(), 1u);
        const EffectData& d = *e[0];
        EXPECT_EQ(d.setIndex, r.set);
        EXPECT_EQ(d.animIndex, r.anim);
        EXPECT_EQ(d.life, r.life);
        EXPECT_EQ(d.fadeStart, r.fadeStart);
        const float sx = d.xform ? d.xform->scaleX : 1.0f;
        const float sy = d.xform ? d.xform->scaleY : 1.0f;
        EXPECT_FLOAT_EQ(sx, r.scaleX);
        EXPECT_FLOAT_EQ(sy, r.scaleY);
        EXPECT_FLOAT_EQ(d.scaleStep[0], r.stepX);
        EXPECT_FLOAT_EQ(d.scaleStep[1], r.stepY);
        EXPECT_FLOAT_EQ(d.scaleMax[0], r.maxX);
        EXPECT_FLOAT_EQ(d.scaleMax[1], r.maxY);
        EXPECT_EQ(d.color, r.colour);
    }
}

TEST_F(EffectNumbers, SparkBurstPartsAndStreaksFromTheirDraws)
{
    // Type 0: core, ring, glow, six streaks (phi, a, b, l each), five dots (phi, a, b, l each).
    std::initializer_list<int> script = {
        30,                         // theta = 45 + 30
        90, 5, 10, 12,              // streak 1: phi 90, a 5, b 10, l 12
        1000, 29, 44, 26,           // streak 2: phi 1000 % 360 = 280, a 29 % 15 = 14, b 44 % 15 = 14, l 0
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // streaks 3 to 6
        180, 7, 3, 5,               // dot 1: phi 180, a 7, b 3, l 5
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // dots 2 to 5
    };
    GameRandom::Script(script);
    m->SetEffect(0, 100.0f, 50.0f, 200.0f, 0, 0, 0, 0);
    EXPECT_EQ(GameRandom::ScriptLeft(), 0);
    const std::vector<const EffectData*> e = Made();
    ASSERT_EQ(e.size(), 14u);
    // The core.
    EXPECT_EQ(e[0]->setIndex, 0);
    EXPECT_EQ(e[0]->life, 10);
    EXPECT_EQ(e[0]->fadeStart, 5);
    EXPECT_FLOAT_EQ(e[0]->scaleStep[0], 0.05f);
    EXPECT_EQ(e[0]->seSlot, 6);
    EXPECT_EQ(e[0]->seFrame, 1);
    // The ring: half-deep fade, grey, at theta.
    EXPECT_EQ(e[1]->life, 13);
    EXPECT_EQ(e[1]->fadeStart, 6);
    EXPECT_EQ(e[1]->color, 0xFF808080u);
    EXPECT_EQ(e[1]->fadeDepth, 128u);
    EXPECT_FLOAT_EQ(e[1]->xform->scaleX, 0.25f);
    EXPECT_FLOAT_EQ(e[1]->xform->scaleY, 0.15f);
    EXPECT_FLOAT_EQ(e[1]->scaleStep[1], 0.03f);
    EXPECT_NEAR(e[1]->xform->angle, 75.0f * kDeg, 1e-5f);
    EXPECT_FLOAT_EQ(e[1]->xform->pivotX, 62.0f);
    // The glow.
    EXPECT_EQ(e[2]->animIndex, 3);
    EXPECT_EQ(e[2]->life, 15);
    EXPECT_EQ(e[2]->fadeStart, 9);
    EXPECT_FLOAT_EQ(e[2]->scaleStep[0], 0.075f);
    EXPECT_FLOAT_EQ(e[2]->scaleStep[1], 0.045f);
    // Streak 1: vel (-(2 + 0.1 x 5) sin 90, (2 + 0.1 x 10) cos 90), life 13 + 12.
    EXPECT_EQ(e[3]->animIndex, 7);
    EXPECT_NEAR(e[3]->vel[0], -2.5f, 1e-4f);
    EXPECT_NEAR(e[3]->vel[1], 0.0f, 1e-4f);
    EXPECT_EQ(e[3]->life, 25);
    EXPECT_EQ(e[3]->fadeStart, 7);
    EXPECT_FLOAT_EQ(e[3]->xform->scaleY, 0.3f);
    EXPECT_FLOAT_EQ(e[3]->scaleStep[0], 0.025f);
    // Streak 2: phi 280, a 14, b 14, l 0.
    EXPECT_NEAR(e[4]->vel[0], -(2.0f + 1.4f) * std::sin(280.0f * kDeg), 1e-4f);
    EXPECT_NEAR(e[4]->vel[1], (2.0f + 1.4f) * std::cos(280.0f * kDeg), 1e-4f);
    EXPECT_EQ(e[4]->life, 13);
    // Dot 1: phi 180, a 7, b 3, l 5: vel (-(1.7) sin 180, (1.3) cos 180), life 18, fade 6.
    EXPECT_EQ(e[9]->animIndex, 10);
    EXPECT_NEAR(e[9]->vel[0], 0.0f, 1e-4f);
    EXPECT_NEAR(e[9]->vel[1], -1.3f, 1e-4f);
    EXPECT_EQ(e[9]->life, 18);
    EXPECT_EQ(e[9]->fadeStart, 6);
    EXPECT_FLOAT_EQ(e[9]->xform->scaleX, 0.5f);
}

TEST_F(EffectNumbers, SmokeAndMoteFromTheirDraws)
{
    struct Row {
        uint32_t type;
        std::initializer_list<int> draws;
        int16_t life;
        float scale, step, vy, x, y, spin;
        uint32_t blend;
    };
    // Smoke: l, g, s, v; life 30 + l, step (100 - g) x 0.00004, scale (50 - s) x 0.01 + 0.5,
    // vy -((100 - v) x 0.01 + 0.005). Mote: l, dx, dy, v, w, sign; x + 12 - dx, y - (12 - dy),
    // vy -0.5 - 0.1 v, spin (w + 3) degrees, negative for an odd sign.
    const Row rows[] = {
        {15, {5, 20, 10, 40}, 35, 0.9f, 80 * 0.00004f, -(60 * 0.01f + 0.005f), 100, 50, 0, 2},
        {14, {19, 99, 49, 99}, 49, 0.51f, 1 * 0.00004f, -(1 * 0.01f + 0.005f), 100, 50, 0, 4},
        {15, {20, 100, 50, 100}, 30, 1.0f, 100 * 0.00004f, -(100 * 0.01f + 0.005f), 100, 50, 0, 2},
        {16, {7, 20, 3, 4, 2, 1}, 37, 1.0f, -0.5f / 37.0f, -0.9f, 92, 41, -5.0f * kDeg, 2},
        {16, {0, 0, 11, 0, 4, 2}, 30, 1.0f, -0.5f / 30.0f, -0.5f, 112, 49, 7.0f * kDeg, 2},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.type);
        m->Clear();
        GameRandom::Script(r.draws);
        m->SetEffect(r.type, 100.0f, 50.0f, 200.0f, 0, 0, 0, 0);
        EXPECT_EQ(GameRandom::ScriptLeft(), 0);
        const std::vector<const EffectData*> e = Made();
        ASSERT_EQ(e.size(), 1u);
        const EffectData& d = *e[0];
        EXPECT_EQ(d.life, r.life);
        EXPECT_EQ(d.fadeStart, 0);
        if (r.type != 16) {
            EXPECT_FLOAT_EQ(d.xform->scaleX, r.scale);
            EXPECT_FLOAT_EQ(d.xform->pivotX, 36.5f);
        } else {
            EXPECT_FLOAT_EQ(d.xform->pivotX, 6.0f);
        }
        EXPECT_FLOAT_EQ(d.scaleStep[0], r.step);
        EXPECT_NEAR(d.vel[1], r.vy, 1e-5f);
        EXPECT_FLOAT_EQ(d.pos[0], r.x);
        EXPECT_FLOAT_EQ(d.pos[1], r.y);
        EXPECT_NEAR(d.spin, r.spin, 1e-6f);
        EXPECT_EQ(d.blend, r.blend);
        if (r.type == 14) {
            EXPECT_EQ(d.color, 0x60606060u);
            const auto* c = dynamic_cast<const CharaEffect*>(&d);
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->colorFadeDepth, 96u);
        }
    }
}

TEST_F(EffectNumbers, GrowthStopsAtItsBound)
{
    // Type 4 grows 0.25 a frame from 0 up to its bound of 1.
    m->SetEffect(4, 100.0f, 50.0f, 200.0f, 0, 0, 0, 0);
    const EffectData& d = *m->Effects().front();
    const float expected[6] = {0.25f, 0.5f, 0.75f, 1.0f, 1.0f, 1.0f};
    for (float e : expected) {
        m->Update();
        EXPECT_FLOAT_EQ(d.xform->scaleX, e);
        EXPECT_FLOAT_EQ(d.xform->scaleY, e);
    }
}

TEST_F(EffectNumbers, AlphaFadeSteps)
{
    // step = fadeDepth / (life - fadeStart) (integer); alpha = 255 - step x (age - fadeStart), with
    // the age before the update's Advance: after n updates the alpha is that of age n - 1.
    struct Row {
        int16_t life, fadeStart;
        uint32_t depth;
        int age;  // updates run
        uint32_t alpha;
    };
    const Row rows[] = {{10, 5, 255, 6, 255}, {10, 5, 255, 7, 255 - 51}, {10, 5, 255, 10, 255 - 204},
                        {13, 6, 128, 8, 255 - 18}, {13, 6, 128, 13, 255 - 108}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.age);
        m->Clear();
        m->SetEffect(2, 100.0f, 50.0f, 200.0f, 0, 0, 0, 0);
        EffectData& d = *m->Effects().front();
        d.life = r.life;
        d.fadeStart = r.fadeStart;
        d.fadeDepth = r.depth;
        for (int a = 0; a < r.age; ++a) m->Update();
        ASSERT_EQ(m->Effects().size(), 1u);
        EXPECT_EQ(d.age, r.age);
        EXPECT_EQ(d.color >> 24, r.alpha);
    }
}

}  // namespace
