// The plainest general effect (the lane smoke and shadows) passes through every frame of its life
// exactly as a general effect made the same way does.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "world/CharaEffect.h"
#include "world/EffectManager.h"
#include "world/SmokeEffect.h"

namespace {

struct SmokeCase {
    const char* name;
    int16_t life;
    float scale;
    uint32_t colour;
    uint32_t fadeFrom;
    float vel[3];
    float scaleAccel;
    float angle;
    int16_t delay;
};

const SmokeCase kSmokeCases[] = {
    {"LaneShadow", 4, 0.7f, 0xFF202020u, 32, {0, 0, 0}, 0.0f, 0.0f, 0},
    {"RisingSmokeDriftingLeft", 35, 0.7f, 0xFF303030u, 48, {-0.315f, -2.1f, 0}, -0.0012f, 2.0943f, 0},
    {"RisingSmokeStraightUp", 35, 0.7f, 0xFF303030u, 48, {0, -2.1f, 0}, -0.0012f, 0.0f, 0},
    {"DarkSmoke", 30, 0.7f, 0xFF0C0C0Cu, 12, {0, -2.1f, 0}, -0.0012f, 0.0f, 0},
    {"TwoFramesOfLife", 2, 1.0f, 0xFFFFFFFFu, 200, {1, 1, 1}, 0.0f, 0.0f, 0},
    {"FadeLevelPastAByte", 9, 0.5f, 0xFF101010u, 300, {0, 0.5f, 0.25f}, 0.01f, 1.0f, 0},
    {"ShrinksPastNothing", 35, 0.2f, 0xFF303030u, 48, {0.1f, -2.1f, 0}, -0.05f, 0.5f, 0},
    {"WaitsOutADelay", 6, 0.7f, 0xFF202020u, 32, {0, -1, 0}, -0.0012f, 0.0f, 3},
    {"VelocityNotANumber", 5, 0.7f, 0xFF202020u, 32, {std::nanf(""), 0, 0}, 0.0f, 0.0f, 0},
};

// The general effect as the lanes made it before: the same fields set one by one.
CharaEffect* General(const SmokeCase& c)
{
    auto* e = new CharaEffect();
    e->setTable = nullptr;
    e->setTableCount = 1;
    e->animIndex = 1;
    e->pos[0] = 100.0f;
    e->pos[1] = 82.5f;
    e->pos[2] = 1.0f;
    e->life = c.life;
    e->fadeStart = 1;
    e->Xform().scaleX = c.scale;
    e->Xform().scaleY = c.scale;
    e->color = c.colour;
    e->colorFadeDepth = c.fadeFrom;
    return e;
}

void Shape(CharaEffect& e, const SmokeCase& c)
{
    for (int i = 0; i < 3; ++i) e.vel[i] = c.vel[i];
    e.scaleAccel[0] = e.scaleAccel[1] = c.scaleAccel;
    e.Xform().angle = c.angle;
    e.Xform().pivotX = 25.0f;
    e.delay = c.delay;
}

// Every field an effect keeps, bit for bit (floats by their bits, so -0 and NaNs count).
std::vector<uint32_t> State(const CharaEffect& e)
{
    auto f = [](float v) { return std::bit_cast<uint32_t>(v); };
    const Transform2D& t = *e.xform;
    return {f(e.vel[0]), f(e.vel[1]), f(e.vel[2]), static_cast<uint32_t>(e.setIndex), static_cast<uint32_t>(e.animIndex),
            e.mirror, e.age, e.animClock, e.drawFlags, e.blend, static_cast<uint32_t>(e.body),
            static_cast<uint32_t>(e.life), static_cast<uint32_t>(e.fadeStart), e.overlay,
            static_cast<uint32_t>(e.delay), static_cast<uint32_t>(e.seSlot), static_cast<uint32_t>(e.seFrame),
            f(e.scaleStep[0]), f(e.scaleStep[1]), f(e.scaleMax[0]), f(e.scaleMax[1]), f(e.spin), f(e.pos[0]),
            f(e.pos[1]), f(e.pos[2]), e.drawSize != nullptr, e.color, e.fadeDepth, f(e.accel[0]), f(e.accel[1]),
            f(e.accel[2]), e.colorFadeDepth, f(e.scaleAccel[0]), f(e.scaleAccel[1]), e.fadeIn, e.fadeInPeak,
            e.stopOnFloor, f(t.scaleX), f(t.scaleY), f(t.angle), f(t.pivotX), f(t.pivotY), f(t.offsetX),
            f(t.offsetY), f(t.edgePin), t.orderFlags, t.pivotFlags, f(t.spare), f(t.tilt)};
}

class SmokeLife : public ::testing::TestWithParam<SmokeCase> {};

}  // namespace

TEST_P(SmokeLife, EveryFrameEqualsTheGeneralEffectsAndItEndsWithIt)
{
    const SmokeCase& c = GetParam();
    std::unique_ptr<CharaEffect> general(General(c));
    Shape(*general, c);
    std::unique_ptr<CharaEffect> smoke(new SmokeEffect(nullptr, 1, 100.0f, 82.5f, 1.0f, c.life, c.scale, c.colour, c.fadeFrom));
    Shape(*smoke, c);
    ASSERT_EQ(State(*smoke), State(*general)) << "as made";
    int frames = 0;
    for (bool going = true; going && frames < 200; ++frames) {
        going = general->Update();
        ASSERT_EQ(smoke->Update(), going) << "frame " << frames;
        ASSERT_EQ(State(*smoke), State(*general)) << "frame " << frames;
    }
    EXPECT_EQ(frames, c.delay + c.life + 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, SmokeLife, ::testing::ValuesIn(kSmokeCases),
                         [](const ::testing::TestParamInfo<SmokeCase>& i) { return std::string(i.param.name); });

// The lane shadow's colour: level 32 falling by 32 / 3 per frame after the first, under a full alpha.
TEST(SmokeEffect, TheLaneShadowDarkensByItsStepAndEndsAfterFourFrames)
{
    SmokeEffect e(nullptr, 0, 0.0f, 0.0f, 1.0f, 4, 0.7f, 0xFF202020u, 32);
    std::vector<uint32_t> colours;
    while (e.Update()) colours.push_back(e.color);
    EXPECT_EQ(colours, (std::vector<uint32_t>{0xFF202020u, 0xFF202020u, 0xFF161616u, 0xFF0C0C0Cu}));
    EXPECT_EQ(e.drawFlags, 3u);
    EXPECT_EQ(e.setTableCount, 1);
}

namespace {

class SmokeInThePass : public ::testing::TestWithParam<SmokeCase> {
protected:
    void SetUp() override { EffectManager::GetInstance()->Clear(); }
    void TearDown() override { EffectManager::GetInstance()->Clear(); }
};

// Notes its walk and adds one plain effect at `addAt` in its first pass.
class Adder : public EffectData {
public:
    Adder(float z, float addAt, std::vector<int>& walked, int tag) : addAt_(addAt), walked_(walked), tag_(tag)
    {
        pos[2] = z;
    }
    bool Update() override
    {
        walked_.push_back(tag_);
        if (!added_) {
            added_ = true;
            auto* e = new Adder(addAt_, addAt_, walked_, tag_ + 100);
            e->added_ = true;
            EffectManager::GetInstance()->Add(e);
        }
        return true;
    }

private:
    float addAt_;
    std::vector<int>& walked_;
    int tag_;
    bool added_ = false;
};

}  // namespace

// In the effect pass's list the smoke takes the same steps as the general effect beside it, pass
// by pass, and both leave the list in the same pass.
TEST_P(SmokeInThePass, TheListsPassTakesTheGeneralEffectsSteps)
{
    const SmokeCase& c = GetParam();
    EffectManager* m = EffectManager::GetInstance();
    CharaEffect* general = General(c);
    Shape(*general, c);
    auto* smoke = new SmokeEffect(nullptr, 1, 100.0f, 82.5f, 1.0f, c.life, c.scale, c.colour, c.fadeFrom);
    Shape(*smoke, c);
    m->Add(general);
    m->Add(smoke);
    int passes = 0;
    while (!m->Effects().empty() && passes < 200) {
        m->Update();
        ++passes;
        if (m->Effects().size() != 2u) break;
        ASSERT_EQ(State(*smoke), State(*general)) << "pass " << passes;
    }
    EXPECT_TRUE(m->Effects().empty()) << "one of them outlived the other, pass " << passes;
    EXPECT_EQ(passes, c.delay + c.life + 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, SmokeInThePass, ::testing::ValuesIn(kSmokeCases),
                         [](const ::testing::TestParamInfo<SmokeCase>& i) { return std::string(i.param.name); });

// Smoke around effects that add during the pass: each smoke is walked once, an add behind the walk
// waits for the next pass and one right behind the effect that made it is walked now.
TEST(SmokeEffect, SmokeBesideAddsDuringThePassIsWalkedOnceInListOrder)
{
    EffectManager* m = EffectManager::GetInstance();
    m->Clear();
    std::vector<int> walked;
    auto smokeAt = [m](float z) {
        auto* s = new SmokeEffect(nullptr, 1, 0.0f, 0.0f, z, 10, 0.7f, 0xFF303030u, 48);
        m->Add(s);
        return s;
    };
    SmokeEffect* a = smokeAt(10);
    m->Add(new Adder(20, 15, walked, 1));  // adds behind the walk
    SmokeEffect* d = smokeAt(30);
    m->Add(new Adder(40, 45, walked, 2));  // adds right behind itself
    SmokeEffect* g = smokeAt(50);
    m->Update();
    std::vector<float> depths;
    for (const auto& e : m->Effects()) depths.push_back(e->pos[2]);
    EXPECT_EQ(depths, (std::vector<float>{10, 15, 20, 30, 40, 45, 50}));
    EXPECT_EQ(walked, (std::vector<int>{1, 2, 102}));
    for (const SmokeEffect* s : {a, d, g}) EXPECT_EQ(s->age, 1) << s->pos[2];
    m->Update();
    EXPECT_EQ(walked, (std::vector<int>{1, 2, 102, 101, 1, 2, 102}));
    for (const SmokeEffect* s : {a, d, g}) EXPECT_EQ(s->age, 2) << s->pos[2];
    m->Clear();
}
