// The race course tables (guarded by checksums worked out from the written tables), the goal test
// at its edges, and the weapons placed at a section start with their draws.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "arms/ArmsList.h"
#include "chara/CharaManager.h"
#include "chara/CharaStatus.h"
#include "events/RaceSections.h"
#include "TestSupport.h"
#include "platform/GameRandom.h"
#include "platform/OffscreenDevice.h"
#include "platform/TexData.h"
#include <string>

namespace {

// Sum over the table's numbers in reading order of (position + 1) x value: a slip of one number, or
// two numbers swapped, changes it.
struct Checksum {
    // With the values 3 and 5 the sum is 1 x 3 + 2 x 5 = 13; swapped they give 11.
    double sum = 0.0;
    int count = 0;
    // The count goes up before the multiplication, so the first number has weight 1. With weight 0
    // a slip in it would go unseen.
    void Add(double v) { sum += static_cast<double>(++count) * v; }
};

TEST(RaceSectionTables, EntryTableMatchesTheWrittenTable)
{
    Checksum c;
    for (uint32_t v = 0; v < 2; ++v)
        for (int16_t s = 0; s < 13; ++s) {
            const RaceEntry& e = RaceSections::Entry(s, v);
            for (float f : {e.x, e.y, e.entryLow, e.entryHigh, e.exitLow, e.exitHigh}) c.Add(f);
        }
    // Two variants of 13 sections with 6 numbers each make 156. The reading order is part of the
    // checksum, so changing the loops or the field order needs a new sum even if the table stays
    // the same.
    EXPECT_EQ(c.count, 156);
    EXPECT_DOUBLE_EQ(c.sum, 2117300.0);
}

TEST(RaceSectionTables, GoalTableMatchesTheWrittenTable)
{
    Checksum c;
    for (uint32_t v = 0; v < 2; ++v)
        for (int16_t s = 0; s < 13; ++s) {
            const RaceGoal& g = RaceSections::Goal(s, v);
            // The casts give all six values one type, which the braced list needs in order to be
            // looped over.
            for (double f : {double(g.x), double(g.y), double(g.z), double(g.xSense), double(g.ySense), double(g.zSense)})
                c.Add(f);
        }
    EXPECT_EQ(c.count, 156);
    EXPECT_DOUBLE_EQ(c.sum, 2285389.0);
}

TEST(RaceSectionTables, WeaponSlotTableMatchesTheWrittenTable)
{
    Checksum c;
    for (uint32_t v = 0; v < 2; ++v)
        for (int16_t s = 0; s < 13; ++s)
            for (int16_t k = 0; k < 12; ++k) {
                RaceArmsSlot a{};
                // A refused slot has to stop the test here, or the zeros in a would go into the
                // sum as if they were table values.
                ASSERT_TRUE(RaceSections::ArmsPosition(s, v, k, a));
                for (float f : {a.x, a.y, a.z}) c.Add(f);
            }
    // 2 variants x 13 sections x 12 slots x 3 coordinates = 936.
    EXPECT_EQ(c.count, 936);
    EXPECT_DOUBLE_EQ(c.sum, 142663154.0);
}

TEST(RaceSectionTables, MapPictureTableMatchesTheWrittenTable)
{
    Checksum c;
    int pictures = 0;
    for (uint32_t v = 0; v < 2; ++v)
        for (int16_t s = 0; s < 13; ++s) {
            const RaceMapPicture& m = RaceSections::MapPicture(s, v);
            // Sections without a picture add nothing to the sum or to its positions, so giving one
            // a name shifts the weights of everything after it.
            if (m.name == nullptr) continue;
            ++pictures;
            for (int i = 0; i < m.cells; ++i)
                for (float f : {m.cell[i].x, m.cell[i].y, m.cell[i].w, m.cell[i].h}) c.Add(f);
        }
    EXPECT_EQ(pictures, 14);
    // 72 numbers at four a cell are 18 cells, spread over the 14 pictures.
    EXPECT_EQ(c.count, 72);
    EXPECT_DOUBLE_EQ(c.sum, 571539.0);
    EXPECT_STREQ(RaceSections::MapPicture(6, 0).name, "7mapobj.bmp");
    EXPECT_STREQ(RaceSections::MapPicture(0, 1).name, "kou1map02.bmp");
    // As ARGB these are opaque magenta for the plain course and opaque black for the variant.
    EXPECT_EQ(RaceSections::MapColourKey(0), 0xFFFF00FFu);
    EXPECT_EQ(RaceSections::MapColourKey(1), 0xFF000000u);
}

TEST(RaceSectionTables, OutsideSectionsTakeSectionZeroAndOtherVariantsTheVariantCourse)
{
    EXPECT_FLOAT_EQ(RaceSections::Entry(13, 0).x, 24.0f);
    // A section out of range falls back to section 0 of the same course, on the low side as well
    // as the high side; the variant is still respected.
    EXPECT_FLOAT_EQ(RaceSections::Goal(-1, 1).x, 1392.0f);
    EXPECT_FLOAT_EQ(RaceSections::Goal(9, 5).x, 64.0f);
    RaceArmsSlot a{};
    // Slots have no such fallback: outside 0 to 11 the call reports false.
    EXPECT_FALSE(RaceSections::ArmsPosition(0, 0, 12, a));
    EXPECT_FALSE(RaceSections::ArmsPosition(0, 0, -1, a));
    // Plain section 12 has the slots of section 0.
    RaceArmsSlot b{};
    for (int16_t k = 0; k < 12; ++k) {
        RaceSections::ArmsPosition(0, 0, k, a);
        RaceSections::ArmsPosition(12, 0, k, b);
        EXPECT_FLOAT_EQ(a.x, b.x);
        EXPECT_FLOAT_EQ(a.z, b.z);
    }
}

// ---- The goal test ----

struct GoalCase {
    // The position and the section go in; arrives and leftwards are what must come out. The
    // leftwards value counts only in rows that arrive.
    int16_t section;
    uint32_t variant;
    float x, y, z;
    bool arrives;
    uint8_t leftwards;
};

class RaceGoalTest : public ::testing::TestWithParam<GoalCase> {};

TEST_P(RaceGoalTest, Boundaries)
{
    const GoalCase& c = GetParam();
    CharaStatus st;
    st.x = c.x;
    st.y = c.y;
    st.z = c.z;
    // 7 is neither of the values that an arrival writes, so a miss that touched the flag would be
    // noticed, even if it wrote 0.
    st.goalLeft = 7;
    // The call has side effects besides its result: on arrival it sets out and goalLeft in the
    // status it was given, and on a miss it leaves both alone.
    EXPECT_EQ(RaceSections::CheckGoal(st, c.section, c.variant), c.arrives);
    EXPECT_EQ(st.out, c.arrives ? 1 : 0);
    EXPECT_EQ(st.goalLeft, c.arrives ? c.leftwards : 7);
    // Once arrived it never counts again.
    if (c.arrives) {
        // The second call uses the same position, so what turns it down is the out flag set by the
        // first.
        EXPECT_FALSE(RaceSections::CheckGoal(st, c.section, c.variant));
    }
}

// Most groups pair a point that arrives with one just over an edge. In plain section 4, y -112
// with z 392 arrives, while -111.9 or 392.1 alone is enough to miss. Up is negative, so a y of at
// most -112 means being high enough.
INSTANTIATE_TEST_SUITE_P(
    Sections, RaceGoalTest,
    ::testing::Values(
        GoalCase{0, 0, 1280.0f, 0, 300, false, 0},         // x must pass strictly
        GoalCase{0, 0, 1280.01f, -500, 9999, true, 0},     // y and z not tested
        GoalCase{4, 0, 1271, -112, 392, true, 0},          // at most: both edges count
        GoalCase{4, 0, 1271, -111.9f, 300, false, 0},      // running below the ledge
        GoalCase{4, 0, 1271, -150, 392.1f, false, 0},      // too near
        GoalCase{6, 0, 700, 50, 312, true, 0},             // z only
        GoalCase{6, 0, 700, 0, 313, false, 0},
        GoalCase{9, 0, 437, -448, 672, true, 0},
        GoalCase{1, 1, 1313, 0, 0, true, 0},               // at least
        GoalCase{1, 1, 1313, -0.1f, 0, false, 0},          // in the air above the goal
        GoalCase{2, 1, 421, 640, 3, true, 0},
        GoalCase{2, 1, 421, 639, 3, false, 0},
        GoalCase{9, 1, 63.9f, -128, 304, true, 1},         // leftwards: the goal-sense flag
        GoalCase{9, 1, 64, -128, 304, false, 0},
        GoalCase{9, 1, 100, -128, 304, false, 0},
        GoalCase{9, 1, 10, -127, 304, false, 0},
        GoalCase{10, 1, 789, -160, 272, true, 0},
        GoalCase{11, 1, 1281, 5, 0, true, 0},
        GoalCase{11, 1, 1281, 4.9f, 0, false, 0},
        GoalCase{3, 7, 1281, 32, 0, true, 0}),             // any non-zero variant: the variant course
    [](const ::testing::TestParamInfo<GoalCase>& info) {
        // The row index keeps the names apart where rows share a section and a variant.
        return "section" + std::to_string(info.param.section) + "_variant" + std::to_string(info.param.variant) +
               "_row" + std::to_string(info.index);
    });

// ---- Weapons at a section start ----

class RaceArms : public ::testing::Test {
protected:
    // Weapons in hand lower the number placed, so the characters must start empty-handed and the
    // list must start empty.
    void SetUp() override
    {
        CharaManager::GetInstance()->Setup();
        ArmsList::GetInstance()->Clear();
    }
    void TearDown() override
    {
        CharaManager::GetInstance()->Setup();
        ArmsList::GetInstance()->Clear();
    }
    // The pointers are borrowed from the list, so they should be used before its next Clear.
    static std::vector<ArmsDataClass*> Placed()
    {
        std::vector<ArmsDataClass*> out;
        for (ArmsDataClass* a = ArmsList::GetInstance()->First(); a != nullptr; a = a->next)
            out.push_back(a);
        return out;
    }
};

// The kind draw as the rules give it, worked on a copy of the generator.
uint16_t ReferenceKind(uint16_t& drinks, int& draws)
{
    // A rejected draw starts over with a fresh number from 0 to 7. One pass is accepted with 6/8 +
    // 1/24 + 1/24 = 5/6, so each of the kinds 0 to 5 comes out at (1/8) / (5/6) = 15 % and kind 6
    // at (1/24) / (5/6) = 5 %.
    for (;;) {
        int k = GameRandom::Next() % 8;
        ++draws;
        if (k == 6) {
            ++draws;
            if (GameRandom::Next() % 3 != 0) continue;
        }
        if (k == 7) {
            // The cap is tested before the second draw, so a refused fifth drink uses up one
            // random number and not two. Swapping these lines would change the generator's state
            // afterwards.
            if (drinks == 4) continue;
            ++draws;
            if (GameRandom::Next() % 3 != 0) continue;
            ++drinks;
        }
        return static_cast<uint16_t>(k);
    }
}

TEST_F(RaceArms, KindDrawsFollowTheRulesAndTheFifthDrinkNeverComes)
{
    int counts[8] = {};
    uint16_t drinks = 0, refDrinks = 0;
    for (uint32_t seed = 1; seed <= 4000; ++seed) {
        // Both counters are reset together. Without the reset four drinks would soon be reached,
        // and the drink branch would be shut for the rest of the seeds.
        if (seed % 50 == 0) drinks = refDrinks = 0;  // a new race now and then
        GameRandom::Seed(seed);
        int draws = 0;
        uint16_t expected = ReferenceKind(refDrinks, draws);
        const uint32_t after = GameRandom::State();
        // Seeding again puts the generator back where the reference began, so both work on the
        // same numbers.
        GameRandom::Seed(seed);
        uint16_t k = RaceSections::DrawArmsKind(drinks);
        ASSERT_EQ(k, expected) << seed;
        // The same kind could come from a different number of draws; the equal state shows that
        // the generator was also advanced equally far.
        ASSERT_EQ(GameRandom::State(), after) << seed;
        ASSERT_EQ(drinks, refDrinks);
        ASSERT_LE(drinks, 4);
        ++counts[k];
    }
    // Kinds 0..5 about 15 %, a wand about 5 %; drinks fewer still for the cap.
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(counts[k] / 4000.0, 0.15, 0.03) << k;
    EXPECT_NEAR(counts[6] / 4000.0, 0.05, 0.02);
    // A share is not checked, because the cap allows at most four drinks between two resets.
    EXPECT_GT(counts[7], 0);
    uint16_t full = 4;
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        GameRandom::Seed(seed);
        EXPECT_NE(RaceSections::DrawArmsKind(full), ArmsList::kDrink);
    }
}

TEST_F(RaceArms, FourWeaponsInFourSlotsWithTheStudRaised)
{
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        // The weapons of the seed before would otherwise be counted with the new ones.
        ArmsList::GetInstance()->Clear();
        GameRandom::Seed(seed);
        uint16_t drinks = 0;
        RaceSections::PlaceArms(3, 0, drinks);
        std::vector<ArmsDataClass*> placed = Placed();
        ASSERT_EQ(placed.size(), 4u) << seed;
        // A set drops duplicates, so four entries at the end mean that no two weapons share a
        // spot.
        std::set<std::pair<float, float>> spots;
        for (ArmsDataClass* a : placed) {
            spots.insert({a->x, a->z});
            EXPECT_EQ(a->pickable, 1);
            EXPECT_EQ(a->launchPending, 1);
            // Up is negative, so the -14 lifts the stud above the slot's own height.
            EXPECT_EQ(a->moving, 0);
            // Plain section 3's slots all lie at y 0.
            EXPECT_FLOAT_EQ(a->y, a->kind == ArmsList::kStud ? -14.0f : 0.0f);
        }
        EXPECT_EQ(spots.size(), 4u) << seed;
    }
}

TEST_F(RaceArms, HeldWeaponsReduceThePlacement)
{
    CharaManager* cm = CharaManager::GetInstance();
    // release() gives up the smart pointer's ownership, so the weapon passes to the character. It
    // is not in the list either, since Placed finds just the two new weapons below.
    cm->GetData(0)->HoldArms(ArmsList::GetInstance()->Create(ArmsList::kSword, 0, 0).release());
    cm->GetData(2)->HoldArms(ArmsList::GetInstance()->Create(ArmsList::kBall, 0, 0).release());
    GameRandom::Seed(11);
    uint16_t drinks = 0;
    RaceSections::PlaceArms(0, 1, drinks);
    std::vector<ArmsDataClass*> placed = Placed();
    // Four weapons less the two in hand leaves two to place.
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_FALSE(placed[0]->x == placed[1]->x && placed[0]->z == placed[1]->z);
    for (int i : {1, 3}) cm->GetData(i)->HoldArms(ArmsList::GetInstance()->Create(ArmsList::kBall, 0, 0).release());
    // The two weapons placed above must go, or the list could not show that the next call adds
    // none.
    ArmsList::GetInstance()->Clear();
    const uint32_t before = GameRandom::State();
    RaceSections::PlaceArms(0, 1, drinks);
    EXPECT_TRUE(Placed().empty());
    EXPECT_EQ(GameRandom::State(), before);  // nothing placed, nothing drawn
}

}  // namespace

// ---- Map pictures ----

TEST(RaceSectionMaps, EveryNamedPictureLoadsWithItsCellsAndOthersStayEmpty)
{
    ASSERT_TRUE(OffscreenDevice::Open());
    // The recorder has to exist before the first load in order to catch its messages; they are
    // checked after the last one.
    ErrorRecorder errors;
    for (uint32_t v = 0; v < 2; ++v)
        for (int16_t s = 0; s < 13; ++s) {
            SCOPED_TRACE(std::to_string(v) + "/" + std::to_string(s));
            // A new map for each section, so that an empty one cannot pass or fail on a texture
            // left from the section before.
            TexData map;
            // A section without a picture also counts as a successful load; it just leaves the map
            // without texture and cells.
            ASSERT_TRUE(RaceSections::LoadSectionMap(map, s, v));
            const RaceMapPicture& m = RaceSections::MapPicture(s, v);
            if (m.name == nullptr) {
                EXPECT_EQ(map.texture, nullptr);
                EXPECT_EQ(map.rectCount, 0u);
                continue;
            }
            ASSERT_NE(map.texture, nullptr);
            // Stops on a wrong count before the loop below reads map.rect by the table's number of
            // cells.
            ASSERT_EQ(map.rectCount, static_cast<uint32_t>(m.cells));
            for (int i = 0; i < m.cells; ++i) {
                EXPECT_FLOAT_EQ(map.rect[i].w, m.cell[i].w);
                // The picture holds every cell.
                EXPECT_LE(m.cell[i].x + m.cell[i].w, static_cast<float>(map.width));
                EXPECT_LE(m.cell[i].y + m.cell[i].h, static_cast<float>(map.height));
            }
        }
    EXPECT_TRUE(errors.texts.empty());
}
