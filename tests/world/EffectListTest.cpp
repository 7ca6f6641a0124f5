// The effect list: depth order and ties, the update pass with removal and spawning, delays, frame
// choice over an animation's durations, and the fades of the effect kinds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <list>

#include "FakeEffectWorld.h"

#include "world/CharaEffect.h"
#include "world/CommonEffect.h"
#include "world/DropBouncEffect.h"
#include "world/EffectManager.h"
#include "world/PowUpChara.h"
#include "world/PowUpEffect.h"
#include "world/StageHolder.h"

namespace {

// Starts and ends each test with an empty list.
class EffectList : public ::testing::Test {
protected:
    void SetUp() override { m->Clear(); }
    void TearDown() override { m->Clear(); }

    EffectData* AddAt(float z, int16_t tag)
    {
        auto* e = new EffectData();
        e->pos[2] = z;
        e->setIndex = tag;
        m->Add(e);
        return e;
    }
    std::vector<int16_t> Tags() const
    {
        std::vector<int16_t> t;
        for (const auto& e : m->Effects()) t.push_back(e->setIndex);
        return t;
    }

    EffectManager* m = EffectManager::GetInstance();
};

EffectAnim Durations(std::initializer_list<int> d)
{
    EffectAnim a;
    uint16_t cell = 0;
    for (int v : d) a.frames.push_back({cell++, static_cast<uint16_t>(v)});
    return a;
}

}  // namespace

TEST_F(EffectList, DepthOrderPutsTheNewestFirstAmongEqualDepths)
{
    AddAt(10, 1);
    AddAt(10, 2);
    AddAt(5, 3);
    AddAt(20, 4);
    AddAt(10, 5);
    m->Add(static_cast<EffectData*>(nullptr));
    EXPECT_EQ(Tags(), (std::vector<int16_t>{3, 5, 2, 1, 4}));
    m->Clear();
    EXPECT_TRUE(m->Effects().empty());
    AddAt(1, 6);
    EXPECT_EQ(Tags(), (std::vector<int16_t>{6}));
}

TEST_F(EffectList, UpdateRemovesFinishedEffectsAndKeepsTheRest)
{
    for (int life : {1, 3, 2}) {
        auto* e = new CommonEffect();
        e->life = static_cast<int16_t>(life);
        e->fadeStart = static_cast<int16_t>(life);
        e->setIndex = static_cast<int16_t>(life);
        m->Add(e);
    }
    // An effect of life L is updated L times and removed at the next update.
    m->Update();
    EXPECT_EQ(m->Effects().size(), 3u);
    m->Update();
    EXPECT_EQ(Tags(), (std::vector<int16_t>{2, 3}));
    m->Update();
    EXPECT_EQ(Tags(), (std::vector<int16_t>{3}));
    m->Update();
    m->Update();
    EXPECT_TRUE(m->Effects().empty());
}

TEST_F(EffectList, DelayHoldsTheBaseEffectBack)
{
    EffectData* e = AddAt(0, 0);
    e->delay = 3;
    for (int i = 0; i < 3; ++i) {
        EXPECT_GT(e->delay, 0);
        m->Update();
    }
    EXPECT_LE(e->delay, 0);
    EXPECT_EQ(e->age, 0);
    EXPECT_EQ(e->animClock, 0xFFFF);
    m->Update();
    EXPECT_EQ(e->age, 1);
    EXPECT_EQ(e->animClock, 0);
}

TEST_F(EffectList, FrameChoice)
{
    EffectAnim a = Durations({2, 2, 2});
    const int expected[] = {0, 0, 1, 1, 2, 2, 0, 0};
    for (int c = 0; c < 8; ++c) EXPECT_EQ(EffectSet::ChooseFrame(a, static_cast<uint16_t>(c)), expected[c]) << c;
    EXPECT_EQ(EffectSet::ChooseFrame(a, 0xFFFF), 0);
    // Durations adding up to nothing cannot hang the choice; no frames at all draw nothing.
    EXPECT_EQ(EffectSet::ChooseFrame(Durations({0, 0}), 7), 0);
    EXPECT_EQ(EffectSet::ChooseFrame(EffectAnim{}, 7), -1);
    // A held still stays on its frame.
    EXPECT_EQ(EffectSet::ChooseFrame(Durations({10000}), 9999), 0);
    EXPECT_EQ(EffectSet::ChooseFrame(Durations({17, 10000}), 16), 0);
    EXPECT_EQ(EffectSet::ChooseFrame(Durations({17, 10000}), 17), 1);
}

TEST_F(EffectList, AlphaFadeOfACommonEffect)
{
    auto* e = new CommonEffect();
    e->life = 10;
    e->fadeStart = 5;
    m->Add(e);
    std::vector<uint32_t> alpha;
    for (int i = 0; i < 10; ++i) {
        m->Update();
        alpha.push_back(e->color >> 24);
    }
    EXPECT_EQ(alpha[5], 255u);  // age 5
    EXPECT_EQ(alpha[6], 204u);
    EXPECT_EQ(alpha[9], 51u);  // age 9
    EXPECT_EQ(e->color & 0xFFFFFF, 0xFFFFFFu);
    m->Update();
    EXPECT_TRUE(m->Effects().empty());
}

TEST_F(EffectList, CharaEffectFadesByBlendMode)
{
    struct Case {
        uint32_t blend;
        uint32_t colorFadeDepth;
        uint32_t fadeDepth;
        uint32_t atAge6;  // life 10, fadeStart 4: two frames into the fade
    };
    // Life 10, fadeStart 4, age 6: a colour depth of 200 falls by 200 / 6 * 2 = 66 to 134 (0x86);
    // without either depth the level falls by 255 / 6 * 2 = 84 to 171 (0xAB).
    const Case worked[] = {
        {1, 200, 0, 0x86FFFFFF},
        {4, 200, 0, 0x86868686},
        {2, 200, 0, 0xFF868686},
        {2, 0, 128, ((255u - 2 * (128u / 6)) << 24) | 0xFFFFFF},
        {1, 0, 0, 0xABFFFFFF},
        {4, 0, 0, 0xABABABAB},
    };
    for (const Case& c : worked) {
        SCOPED_TRACE(testing::Message() << "blend " << c.blend << " colour depth " << c.colorFadeDepth);
        m->Clear();
        auto* e = new CharaEffect();
        e->blend = c.blend;
        e->colorFadeDepth = c.colorFadeDepth;
        e->fadeDepth = c.fadeDepth;
        e->life = 10;
        e->fadeStart = 4;
        m->Add(e);
        for (int i = 0; i <= 6; ++i) m->Update();
        EXPECT_EQ(e->color, c.atAge6);
    }
}

// The colour fade follows its depth and span as they stand each pass, also when a behaviour changes
// them while the effect fades: life 10, fadeStart 4 -> span 6.
TEST_F(EffectList, CharaEffectColourFadeFollowsADepthOrLifeChangedMidFade)
{
    auto* e = new CharaEffect();
    e->blend = 2;
    e->colorFadeDepth = 200;
    e->life = 10;
    e->fadeStart = 4;
    m->Add(e);
    for (int i = 0; i <= 5; ++i) m->Update();  // age 5: 200 - 200 / 6 * 1 = 167
    EXPECT_EQ(e->color, 0xFFA7A7A7u);
    e->colorFadeDepth = 120;
    m->Update();  // age 6: 120 - 120 / 6 * 2 = 80
    EXPECT_EQ(e->color, 0xFF505050u);
    e->life = 12;  // span 8
    m->Update();  // age 7: 120 - 120 / 8 * 3 = 75
    EXPECT_EQ(e->color, 0xFF4B4B4Bu);
    e->colorFadeDepth = 200;
    e->life = 10;  // back to the first depth and span
    m->Update();  // age 8: 200 - 200 / 6 * 4 = 68
    EXPECT_EQ(e->color, 0xFF444444u);
}

TEST_F(EffectList, CharaEffectFadeInDelayAndSound)
{
    auto* e = new CharaEffect();
    e->life = 20;
    e->fadeStart = 20;
    e->fadeIn = 4;
    e->delay = 2;
    e->vel[0] = 3.0f;
    e->scaleStep[0] = 0.5f;
    e->seSlot = -1;
    e->seFrame = 0;
    m->Add(e);
    m->Update();
    m->Update();
    EXPECT_EQ(e->age, 0);
    EXPECT_EQ(e->pos[0], 0.0f);
    EXPECT_EQ(e->xform->scaleX, 1.0f);
    m->Update();  // age 0: level (0 + 1) / 4 * 255
    EXPECT_EQ(e->color, 0xFF3F3F3Fu);
    EXPECT_EQ(e->pos[0], 3.0f);
    m->Update();
    m->Update();
    m->Update();  // age 3: full
    EXPECT_EQ(e->color, 0xFFFFFFFFu);
}

TEST_F(EffectList, PowUpFollowsItsBodyAndCallsUpTheGlowAtAge20)
{
    FakeEffectWorld bodies;
    bodies.at[0] = 300;
    bodies.at[1] = 0;
    bodies.at[2] = 200;
    m->SetEffect(7, 0, 0, 200, 1, 1, 0, 0);
    ASSERT_EQ(m->Effects().size(), 1u);
    EffectData* mark = m->Effects().front().get();
    for (int i = 0; i < 20; ++i) m->Update();  // ages 0..19
    EXPECT_FLOAT_EQ(mark->pos[1], -88.0f);
    EXPECT_FLOAT_EQ(mark->pos[0], 300.0f);
    EXPECT_EQ(m->Effects().size(), 1u);
    bodies.at[0] = 310;  // the body moves: the mark goes with it
    m->Update();  // age 20
    EXPECT_FLOAT_EQ(mark->pos[0], 310.0f);
    EXPECT_FLOAT_EQ(mark->pos[1], -90.0f);
    ASSERT_EQ(m->Effects().size(), 2u);
    const EffectData* glow = m->Effects().front().get();
    EXPECT_EQ(glow->animIndex, 11);
    EXPECT_FLOAT_EQ(glow->pos[1], -93.0f);
    EXPECT_EQ(glow->age, 0);  // spawned in front of the mark: it waits for the next pass
    m->Update();
    EXPECT_FLOAT_EQ(glow->pos[1], -93.0f);
    EXPECT_EQ(glow->age, 1);
    // The mark ends at age 50, the glow (life 40) after it.
    for (int i = 0; i < 28; ++i) m->Update();
    EXPECT_EQ(m->Effects().size(), 2u);
    m->Update();
    EXPECT_EQ(m->Effects().size(), 1u);
    EXPECT_EQ(m->Effects().front()->animIndex, 11);
    for (int index : bodies.asked) EXPECT_EQ(index, 1) << "only its own body is asked for";
}

TEST_F(EffectList, PowUpNeedsABodyOfTheMainGroup)
{
    FakeEffectWorld bodies;
    for (int32_t body : {-1, 4, 70000}) {
        m->SetEffect(6, 0, 0, 0, 1, body, 0, 0);
        m->SetEffect(12, 0, 0, 0, 1, body, 0, 0);
    }
    EXPECT_TRUE(m->Effects().empty());
    EXPECT_TRUE(bodies.asked.empty()) << "indices outside 0..3 are never asked for";
    auto* e = new PowUpChara();
    e->body = -1;
    e->life = 40;
    m->Add(e);
    m->Update();
    EXPECT_TRUE(m->Effects().empty());
    // A body that has left: the mark made for it ends at its next update.
    m->SetEffect(7, 0, 0, 0, 1, 2, 0, 0);
    ASSERT_EQ(m->Effects().size(), 1u);
    bodies.count = 2;
    m->Update();
    EXPECT_TRUE(m->Effects().empty());
}

TEST_F(EffectList, DebrisBouncesOnTheFloor)
{
    StageHolder* h = StageHolder::GetInstance();
    h->Release();
    h->Create(1);
    StageObject floor;
    floor.type = StageType::BoxFloor;
    floor.y = 100;
    floor.InitParams();
    float xEnd = 1000, zEnd = 1000;
    std::memcpy(&floor.params[0], &xEnd, 4);
    std::memcpy(&floor.params[1], &zEnd, 4);
    h->Current()->objects.push_back(floor);
    auto* e = new DropBouncEffect();
    e->life = 100;
    e->fadeStart = 100;
    e->pos[0] = 50;
    e->pos[1] = 95;
    e->pos[2] = 50;
    e->vel[0] = 2;
    e->vel[1] = 10;
    m->Add(e);
    m->Update();
    EXPECT_FLOAT_EQ(e->vel[1], -8.0f);
    EXPECT_FLOAT_EQ(e->vel[0], 1.8f);
    EXPECT_FLOAT_EQ(e->pos[1], 87.0f);
    h->Release();
}

namespace {

// An effect that drifts in depth each pass by its own step, so that the list stops being sorted.
class DriftingEffect : public EffectData {
public:
    explicit DriftingEffect(float step) : step_(step) {}
    bool Update() override
    {
        pos[2] += step_;
        return true;
    }

private:
    float step_;
};

// Where the rule puts an effect of depth z: before the first, in list order, whose depth is not
// less than z.
size_t RulePlace(const std::vector<float>& depths, float z)
{
    size_t i = 0;
    while (i < depths.size() && depths[i] < z) ++i;
    return i;
}

}  // namespace

// Hundreds of effects, added between passes in which they drift up and down in depth (some by
// not-a-number), land exactly where the rule says in the list as it stands, however long it is.
TEST_F(EffectList, CrowdedListKeepsTheRuleOfItsOrderWhileDepthsMove)
{
    std::vector<float> depths;  // the list as the rule builds it
    std::vector<int16_t> tags;
    std::vector<float> steps;
    uint32_t seed = 7;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    int16_t tag = 0;
    for (int pass = 0; pass < 12; ++pass) {
        for (int k = 0; k < 70; ++k) {
            float z = static_cast<float>(next() % 300);
            if (next() % 97 == 0) z = std::nanf("");
            if (next() % 5 == 0 && !depths.empty()) z = depths[next() % depths.size()];  // ties
            const float step = static_cast<float>(static_cast<int>(next() % 9) - 4);
            auto* e = new DriftingEffect(step);
            e->pos[2] = z;
            e->setIndex = ++tag;
            const size_t at = RulePlace(depths, z);
            depths.insert(depths.begin() + static_cast<ptrdiff_t>(at), z);
            tags.insert(tags.begin() + static_cast<ptrdiff_t>(at), tag);
            steps.insert(steps.begin() + static_cast<ptrdiff_t>(at), step);
            m->Add(e);
        }
        ASSERT_EQ(Tags(), tags) << "after the adds of pass " << pass;
        m->Update();
        for (size_t i = 0; i < depths.size(); ++i) depths[i] += steps[i];
    }
    EXPECT_EQ(m->Effects().size(), 840u);
}

namespace {

// What the list holds of an effect in the model below.
struct Modelled {
    float z;
    int16_t tag;
    float step;
    int life;
    float childZ;  // not a number: spawns nothing
};

// An effect that drifts, ends after its life and may, in its first pass, add a child effect at a
// depth of its own choosing (in front of the walk or behind it).
class SpawningEffect : public EffectData {
public:
    SpawningEffect(const Modelled& m, const std::function<void(float, int16_t)>& spawn)
        : step_(m.step), childZ_(m.childZ), spawn_(spawn)
    {
        pos[2] = m.z;
        setIndex = m.tag;
        life = static_cast<int16_t>(m.life);
    }
    bool Update() override
    {
        pos[2] += step_;
        if (!std::isnan(childZ_)) {
            spawn_(childZ_, static_cast<int16_t>(-setIndex));
            childZ_ = std::nanf("");
        }
        return --life > 0;
    }

private:
    float step_;
    float childZ_;
    std::function<void(float, int16_t)> spawn_;
};

}  // namespace

// Effects that end and effects that add others during the pass, some of them behind the walk: the
// adds made between passes still land where the rule says.
TEST_F(EffectList, AddsDuringAndBetweenPassesKeepTheRuleAsEffectsEnd)
{
    std::list<Modelled> model;
    auto place = [&model](const Modelled& e) {
        auto it = model.begin();
        while (it != model.end() && it->z < e.z) ++it;
        model.insert(it, e);
    };
    std::function<void(float, int16_t)> spawn = [&](float z, int16_t t) {
        m->Add(new SpawningEffect(Modelled{z, t, 0.0f, 3, std::nanf("")}, spawn));
    };
    auto tagsOfModel = [&model] {
        std::vector<int16_t> tags;
        for (const Modelled& e : model) tags.push_back(e.tag);
        return tags;
    };
    uint32_t seed = 11;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    int16_t tag = 0;
    for (int pass = 0; pass < 20; ++pass) {
        for (int k = 0; k < 40; ++k) {
            Modelled e{static_cast<float>(next() % 200), ++tag, static_cast<float>(static_cast<int>(next() % 7) - 3),
                       static_cast<int>(1 + next() % 25), std::nanf("")};
            if (next() % 6 == 0) e.childZ = static_cast<float>(next() % 200);
            place(e);
            m->Add(new SpawningEffect(e, spawn));
        }
        ASSERT_EQ(Tags(), tagsOfModel()) << "after the adds of pass " << pass;
        // The pass as the rule makes it: in list order; an effect added by one that stays, right
        // behind it, is walked in the same pass; one added by an effect that ends is not.
        for (auto it = model.begin(); it != model.end();) {
            const auto following = std::next(it);
            it->z += it->step;
            if (!std::isnan(it->childZ)) {
                place(Modelled{it->childZ, static_cast<int16_t>(-it->tag), 0.0f, 3, std::nanf("")});
                it->childZ = std::nanf("");
            }
            if (--it->life > 0) {
                ++it;
            } else {
                model.erase(it);
                it = following;
            }
        }
        m->Update();
        ASSERT_EQ(Tags(), tagsOfModel()) << "after pass " << pass;
    }
    EXPECT_GT(m->Effects().size(), 100u);
}

namespace {

// One row of the walk table: the list before the pass (tag i + 1 at depth depths[i]), the effect
// that adds one during its update (by tag) and at what depth, which effects end in this pass, and
// what the rule gives: the order after the pass and the effects the pass walked.
struct WalkCase {
    const char* name;
    std::vector<float> depths;
    int16_t adder;
    float addedDepth;
    std::vector<int16_t> ending;
    std::vector<int16_t> order;   // the added effect is tag 99
    std::vector<int16_t> walked;  // in walk order
};

// Notes its walk, adds an effect in its first pass when it is the adder, and stays or ends as the row says.
class WalkedEffect : public EffectData {
public:
    WalkedEffect(int16_t tag, float z, const WalkCase& row, std::vector<int16_t>& walked)
        : row_(row), walked_(walked)
    {
        setIndex = tag;
        pos[2] = z;
    }
    bool Update() override
    {
        walked_.push_back(setIndex);
        if (setIndex == row_.adder && !added_) {
            added_ = true;
            EffectManager::GetInstance()->Add(new WalkedEffect(99, row_.addedDepth, row_, walked_));
        }
        for (int16_t t : row_.ending)
            if (t == setIndex) return false;
        return true;
    }

private:
    const WalkCase& row_;
    std::vector<int16_t>& walked_;
    bool added_ = false;
};

class EffectWalk : public ::testing::TestWithParam<WalkCase> {
protected:
    void SetUp() override { EffectManager::GetInstance()->Clear(); }
    void TearDown() override { EffectManager::GetInstance()->Clear(); }
};

// The list before each pass is 1, 2, 3, 4 at depths 10, 20, 30, 40 unless the row says otherwise.
const WalkCase kWalkCases[] = {
    {"BehindTheWalkWithNothingEndedBefore", {10, 20, 30, 40}, 3, 15, {}, {1, 99, 2, 3, 4}, {1, 2, 3, 4}},
    {"BehindTheWalkIntoThePlaceAnEndedOneLeft", {10, 20, 30, 40}, 3, 15, {2}, {1, 99, 3, 4}, {1, 2, 3, 4}},
    {"FirstOfAllBehindTheWalk", {10, 20, 30, 40}, 2, 5, {1}, {99, 2, 3, 4}, {1, 2, 3, 4}},
    {"RightBeforeTheEffectBeingUpdated", {10, 20, 30, 40}, 3, 25, {}, {1, 2, 99, 3, 4}, {1, 2, 3, 4}},
    {"RightBeforeTheUpdatedOneThatEnds", {10, 20, 30, 40}, 3, 25, {1, 3}, {2, 99, 4}, {1, 2, 3, 4}},
    {"RightBehindOneThatStaysIsWalkedNow", {10, 20, 30, 40}, 2, 25, {}, {1, 2, 99, 3, 4}, {1, 2, 99, 3, 4}},
    {"RightBehindOneThatEndsWaitsForTheNextPass", {10, 20, 30, 40}, 2, 25, {2}, {1, 99, 3, 4}, {1, 2, 3, 4}},
    {"FartherOnIsWalkedEvenWhenTheAdderEnds", {10, 20, 30, 40}, 2, 35, {2}, {1, 3, 99, 4}, {1, 2, 3, 99, 4}},
    {"AtTheEndAfterTheLastWhichStays", {10, 20, 30, 40}, 4, 50, {}, {1, 2, 3, 4, 99}, {1, 2, 3, 4, 99}},
    {"AtTheEndAfterTheLastWhichEnds", {10, 20, 30, 40}, 4, 50, {4}, {1, 2, 3, 99}, {1, 2, 3, 4}},
    {"NotANumberGoesFirst", {10, 20, 30, 40}, 3, std::nanf(""), {1}, {99, 2, 3, 4}, {1, 2, 3, 4}},
    {"AfterEndedOnesOnEitherSide", {10, 20, 30, 40, 50}, 3, 45, {2, 3, 4}, {1, 99, 5}, {1, 2, 3, 4, 99, 5}},
};

}  // namespace

// An effect added during the pass lands where the rule places it in the list as the walk leaves
// it (the effects ended so far gone, the one being updated still there), and is walked in the same
// pass only when it lands ahead of the walk, not right behind an effect that ends.
TEST_P(EffectWalk, AnAddDuringThePassLandsAndIsWalkedAsTheRuleSays)
{
    const WalkCase& row = GetParam();
    EffectManager* m = EffectManager::GetInstance();
    std::vector<int16_t> walked;
    for (size_t i = 0; i < row.depths.size(); ++i)
        m->Add(new WalkedEffect(static_cast<int16_t>(i + 1), row.depths[i], row, walked));
    m->Update();
    std::vector<int16_t> order;
    for (const auto& e : m->Effects()) order.push_back(e->setIndex);
    EXPECT_EQ(order, row.order);
    EXPECT_EQ(walked, row.walked);
    // The next pass walks every effect left, in list order, and adds between passes land by the rule.
    walked.clear();
    m->Update();
    std::vector<int16_t> survivors;
    for (const auto& e : m->Effects()) survivors.push_back(e->setIndex);
    std::vector<int16_t> expected;
    for (int16_t t : row.order) {
        bool ends = t != 99 && std::find(row.ending.begin(), row.ending.end(), t) != row.ending.end();
        if (!ends) expected.push_back(t);
    }
    EXPECT_EQ(walked, row.order);
    EXPECT_EQ(survivors, expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, EffectWalk, ::testing::ValuesIn(kWalkCases),
                         [](const ::testing::TestParamInfo<WalkCase>& i) { return std::string(i.param.name); });

namespace {

// One row of the table below: the list before a pass (tag i + 1 at depth(i), drifting by drift(i)
// in the pass, every endEvery-th one ending in it), then the adds made after the pass, in order.
struct AfterPassCase {
    const char* name;
    int count;
    float (*depth)(int i);
    float (*drift)(int i);
    int endEvery;  // 0: none ends
    std::vector<float> adds;
};

// Drifts by its step in its pass and ends there when told to.
class PassedEffect : public EffectData {
public:
    PassedEffect(int16_t tag, float z, float step, bool ends) : step_(step), ends_(ends)
    {
        setIndex = tag;
        pos[2] = z;
    }
    bool Update() override
    {
        pos[2] += step_;
        return !ends_;
    }

private:
    float step_;
    bool ends_;
};

float Rising(int i) { return 2.0f * static_cast<float>(i); }
float Falling(int i) { return 500.0f - 3.0f * static_cast<float>(i); }
float Level(int) { return 10.0f; }
float NotANumberAtFive(int i) { return i == 5 ? std::nanf("") : 10.0f * static_cast<float>(i); }
float Still(int) { return 0.0f; }
float Scatter(int i) { return static_cast<float>((i * 37) % 11) - 5.0f; }

std::vector<float> Spread(int n, int mul, int mod)
{
    std::vector<float> v;
    for (int k = 0; k < n; ++k) v.push_back(static_cast<float>((k * mul) % mod));
    return v;
}

const AfterPassCase kAfterPassCases[] = {
    {"AFewEffectsEveryAddAmongThem", 10, Rising, Still, 0, {5, 95, 200, 3, 3}},
    {"PastTheFirstFewTheRestAreSearchedToo", 100, Rising, Still, 0, {150, 1, 190, 60, 3, 400}},
    {"FirstFewThenFarThenFirstFewAgain", 80, Falling, Scatter, 0, {499, 300, 498, 20, 497, 1000}},
    {"ExactlyTheFirstFewAndDeeperThanAll", 32, Rising, Still, 0, {1000, 1000, -1, 62}},
    {"NotANumberGoesFirst", 50, Rising, Still, 0, {std::nanf(""), 40, std::nanf(""), 99}},
    {"AnEffectThatIsNotANumberTakesTheAddsAfterIt", 60, NotANumberAtFive, Still, 0, {100, 2, 45, 590}},
    {"EveryEffectEnded", 40, Rising, Still, 1, {3, 1, 2}},
    {"DriftedOutOfOrderWithEndedOnes", 150, Falling, Scatter, 4, Spread(60, 53, 520)},
    {"TiesPutTheNewestFirst", 60, Level, Still, 0, {10, 10, 10, 11, 9}},
    {"ManyAddsGrowTheListPastTheSpans", 40, Rising, Scatter, 3, Spread(200, 29, 90)},
};

std::vector<int16_t> Tags(const EffectManager& m)
{
    std::vector<int16_t> t;
    for (const auto& e : m.Effects()) t.push_back(e->setIndex);
    return t;
}

class EffectAfterPass : public ::testing::TestWithParam<AfterPassCase> {
protected:
    void SetUp() override { EffectManager::GetInstance()->Clear(); }
    void TearDown() override { EffectManager::GetInstance()->Clear(); }
};

}  // namespace

// After a pass, in which the effects drift out of order and some end, adds land where the rule puts
// them in the list as the pass left it, wherever that is and however many come.
TEST_P(EffectAfterPass, AddsLandWhereTheRuleSays)
{
    const AfterPassCase& row = GetParam();
    EffectManager* m = EffectManager::GetInstance();
    std::vector<float> depths, steps;
    std::vector<int16_t> tags;
    std::vector<bool> ending;
    for (int i = 0; i < row.count; ++i) {
        const bool ends = row.endEvery != 0 && i % row.endEvery == 0;
        const float z = row.depth(i);
        const auto at = static_cast<ptrdiff_t>(RulePlace(depths, z));
        depths.insert(depths.begin() + at, z);
        steps.insert(steps.begin() + at, row.drift(i));
        tags.insert(tags.begin() + at, static_cast<int16_t>(i + 1));
        ending.insert(ending.begin() + at, ends);
        m->Add(new PassedEffect(static_cast<int16_t>(i + 1), z, row.drift(i), ends));
    }
    ASSERT_EQ(Tags(*m), tags);
    m->Update();
    // The pass keeps the order of those that stay.
    std::vector<float> left;
    std::vector<int16_t> leftTags;
    for (size_t i = 0; i < depths.size(); ++i) {
        if (ending[i]) continue;
        left.push_back(depths[i] + steps[i]);
        leftTags.push_back(tags[i]);
    }
    depths = left;
    tags = leftTags;
    ASSERT_EQ(Tags(*m), tags);
    int16_t tag = 1000;
    for (float z : row.adds) {
        const size_t at = RulePlace(depths, z);
        depths.insert(depths.begin() + static_cast<ptrdiff_t>(at), z);
        tags.insert(tags.begin() + static_cast<ptrdiff_t>(at), ++tag);
        m->Add(new PassedEffect(tag, z, 0.0f, false));
        ASSERT_EQ(Tags(*m), tags) << "after the add of tag " << tag << " at depth " << z;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, EffectAfterPass, ::testing::ValuesIn(kAfterPassCases),
                         [](const ::testing::TestParamInfo<AfterPassCase>& i) { return std::string(i.param.name); });
